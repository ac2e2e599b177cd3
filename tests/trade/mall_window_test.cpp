// The item mall window, its cart and box windows and its two corners: tabs, sides and pages,
// adding to the cart, trying on, the game corner's requests, the cart's counts and deletions,
// the box contents, and the forge corner's checks, questions and results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "characters/DZ_WHumManage.h"
#include "common/equip_look_fakes.h"
#include "common/golden_frame.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/LookPreviews.h"
#include "items/ReadLuckyBag.h"
#include "mall_fixture.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"
#include "world/AC_Npc.h"

namespace mall_testing {
namespace {

class MallWindowTest : public MallTest {
 public:
  MallWindowTest() {
    std::vector<TOffer> offers;
    for (int i = 1; i <= 13; ++i) {
      TOffer o;
      o.Category = 2;
      o.GoodsNumber = static_cast<uint16_t>(i);
      offers.push_back(o);
    }
    TOffer hat;
    hat.ItemId = kHat;
    hat.Category = 1;
    hat.GoodsNumber = 20;
    offers.push_back(hat);
    LoadPoints(offers);
    LoadBonus(offers);
    window.Show();
  }

  // The notice box lies over the top of the mall: a click goes past it once it timed out.
  void NoticeGone() {
    for (int i = 0; i < 500 && notices.Visible; ++i) h.Frame();
  }
  // The side buttons overlap at their rounded ends, where the points button lies on top: the
  // bonus button is pressed past the overlap.
  TPoint OnBonusButton() const {
    const TRect r = window.BonusButton->GetScreenRect();
    return {r.Right - 10, r.Top + 10};
  }

  // The service question box holds the screen modal from its creation until it is hidden;
  // the frames of these tests draw the windows under it.
  void DrawFrame() {
    service.Hide();
    h.Frame();
  }

  THL_ShoppingForm& window = h.AddWindow<THL_ShoppingForm>();
  THL_ShoppingCarForm& cart = h.AddWindow<THL_ShoppingCarForm>();
  TArticleInfoForm& article = h.AddWindow<TArticleInfoForm>();
  TSe_TalkMsgFormPlus& service = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<THL_ShoppingForm*> w1{ShoppingForm, &window};
  ScopedGlobal<THL_ShoppingCarForm*> w2{ShoppingCarForm, &cart};
  ScopedGlobal<TArticleInfoForm*> w3{ArticleInfoForm, &article};
  ScopedGlobal<TSe_TalkMsgFormPlus*> w4{ServiceTalkMsgForm, &service};
};

TEST_F(MallWindowTest, PagesTabsAndSides) {
  h.ClickOn(*window.TabButtons[2]);
  EXPECT_EQ(window.PageCount(), 2);
  EXPECT_TRUE(window.NextPageButton->Animating);
  EXPECT_FALSE(window.PrevPageButton->Animating);
  window.NextPage();
  EXPECT_EQ(mall.CurrentPage, 2);
  EXPECT_NE(window.RowGoods(1), nullptr);
  EXPECT_EQ(window.RowGoods(2), nullptr) << "the second page shows one row";
  EXPECT_FALSE(window.NextPageButton->Animating);
  EXPECT_TRUE(window.PrevPageButton->Animating);
  h.ClickAt(OnBonusButton().X, OnBonusButton().Y);
  EXPECT_EQ(mall.CurrentPage, 2) << "a side change keeps the page";
  EXPECT_FALSE(window.TabButtons[6]->Visible);
  EXPECT_FALSE(window.TabButtons[7]->Visible);
  EXPECT_TRUE(window.BuyButtons[1]->Visible);
  EXPECT_FALSE(window.CartButtons[1]->Visible);
  h.ClickOn(*window.TabButtons[3]);
  EXPECT_EQ(mall.CurrentPage, 1) << "a tab change goes to page 1";
  h.ClickOn(*window.PointsButton);
  h.ClickOn(*window.TabButtons[7]);
  EXPECT_EQ(window.CurrentTab, 7);
  EXPECT_FALSE(window.CartButtons[1]->Visible);
  h.ClickAt(OnBonusButton().X, OnBonusButton().Y);
  EXPECT_EQ(window.CurrentTab, 1);
}

TEST_F(MallWindowTest, AddingToTheCart) {
  h.ClickOn(*window.TabButtons[2]);
  h.ClickOn(*window.CartButtons[1]);
  EXPECT_EQ(LastNotice().Text, "已將 [Potion] 加入購物車"_b5);
  EXPECT_TRUE(cart.Visible);
  EXPECT_FALSE(window.Visible) << "the cart and the mall exclude each other";
  for (int i = 2; i <= 7; ++i) {
    window.Show();
    NoticeGone();
    h.ClickOn(*window.CartButtons[1]);
  }
  EXPECT_EQ(mall.CartLength, 7);
  EXPECT_EQ(mall.CartCounts[7], 1) << "a repeated offer is an entry of its own";
  window.Show();
  NoticeGone();
  h.ClickOn(*window.CartButtons[1]);
  EXPECT_EQ(LastNotice().Text, "購物車已滿"_b5);
  EXPECT_EQ(mall.CartLength, 7);
}

TEST_F(MallWindowTest, TryingOnAndTakingOff) {
  h.ClickOn(*window.TabButtons[3]);
  window.TryOnRow(1);
  EXPECT_EQ(LastNotice().Text, "試穿 [Hat]"_b5);
  EXPECT_EQ(window.TriedItems[1], kHat);
  EXPECT_EQ(window.TryBonus[THL_ShoppingForm::kDef], -2);
  window.TryOnRow(1);
  EXPECT_EQ(LastNotice().Text, "已將試穿的 [Hat] 卸下了"_b5);
  EXPECT_EQ(window.TriedItems[1], 0);
  EXPECT_EQ(window.TryBonus[THL_ShoppingForm::kDef], 0);
}

TEST_F(MallWindowTest, TheGameCorner) {
  h.ClickOn(*window.TabButtons[6]);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"暫不開放"_b5, 1000}));
  EXPECT_NE(window.CurrentTab, 6);
  Receive("4B 07 01");
  h.ClickOn(*window.TabButtons[6]);
  EXPECT_EQ(window.CurrentTab, 6);
  window.GameClick(1);
  window.GameClick(10);
  EXPECT_EQ(sent, (std::vector<std::string>{"4B 04 15", "4B 04 06"}));
  Receive("4B 07 02");
  window.Hide();
  window.Show();
  EXPECT_EQ(LastNotice().Text, "暫不開放"_b5);
  EXPECT_EQ(window.CurrentTab, 1);
}

TEST_F(MallWindowTest, RowTexts) {
  TMallGoods pack;
  pack.ItemId = kPotion;
  pack.Category = 4;
  pack.Quantity = 10;
  EXPECT_EQ(MallGoodsName(pack, 12), "Potion(10" + std::string("個"_b5) + ")");
  TMallGoods sofa;
  sofa.ItemId = kSofa;
  sofa.Category = 4;
  sofa.Quantity = 3;
  EXPECT_EQ(MallGoodsName(sofa, 12), "Sofa(3" + std::string("個"_b5) + ")");
  pack.Quantity = 100;
  EXPECT_EQ(MallGoodsName(pack, 12), "Potion      (100" + std::string("個"_b5) + ")")
      << "a suffix that would break over the line starts the next";
  EXPECT_EQ(MallCartName(pack), "Potion  (100" + std::string("個"_b5) + ")");
  sofa.ItemId = kHat;
  EXPECT_EQ(MallCartName(sofa), "Hat     (3" + std::string("個"_b5) + ")") << "five bytes are left";
  sofa.Category = 1;
  EXPECT_EQ(MallCartName(sofa), "Hat") << "no suffix, no padding";
  EXPECT_EQ(MallGoodsDescription(kPotion, 40), "Hp+50");
  EXPECT_EQ(MallGoodsDescription(kSword, 40), "需求等級"_b5 + "50, ATK+5");
  EXPECT_EQ(MallGoodsDescription(kHat, 40), "DEF-2");
  EXPECT_EQ(MallGoodsDescription(kBlock, 40), "");
}

TEST_F(MallWindowTest, CartCounts) {
  TOffer bulk;
  bulk.Category = 3;
  bulk.GoodsNumber = 1;
  TOffer pack;
  pack.Category = 4;
  pack.Quantity = 10;
  pack.GoodsNumber = 2;
  LoadPoints({bulk, pack});
  mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory34][0]);
  mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory34][1]);
  cart.RefreshCounts();
  cart.Show();
  TSe_Editor& editor = *cart.CountEditors[1];
  EXPECT_FALSE(editor.ReadOnly);
  editor.SetText("75");
  cart.Update();
  EXPECT_EQ(editor.Text, "50");
  EXPECT_EQ(mall.CartCounts[1], 50);
  editor.SetText("");
  cart.Update();
  EXPECT_EQ(editor.Text, "0");
  EXPECT_EQ(mall.CartCounts[1], 0);
  EXPECT_EQ(mall.CartTotal, 10) << "only the pack counts";
  EXPECT_EQ(cart.CountEditors[2]->Text, "10");
  EXPECT_TRUE(cart.CountEditors[2]->ReadOnly);
  cart.DeleteRow(1);
  cart.DeleteRow(1);
  EXPECT_EQ(LastNotice().Text, "已將 [Potion] 自購物車刪除"_b5);
  EXPECT_EQ(mall.CartLength, 0);
  cart.Update();
  EXPECT_EQ(mall.CartTotal, 0);
  for (int r = 1; r <= THL_ShoppingCarForm::kRows; ++r) {
    EXPECT_FALSE(cart.DeleteButtons[static_cast<size_t>(r)]->Visible);
    EXPECT_FALSE(cart.CountEditors[static_cast<size_t>(r)]->Visible);
  }
}

TEST_F(MallWindowTest, PayingTwiceAsksOnce) {
  h.ClickOn(*window.TabButtons[2]);
  h.ClickOn(*window.CartButtons[1]);
  cart.Pay();
  cart.Show();
  cart.Pay();
  EXPECT_EQ(sent, std::vector<std::string>{"22 01 01"});
  EXPECT_FALSE(cart.Visible);
}

TEST_F(MallWindowTest, BoxContents) {
  article.ShowBox(kBox);
  EXPECT_TRUE(article.Visible);
  EXPECT_EQ(article.WindowWidth, 207 + 3 * 130);
  EXPECT_EQ(article.Cells[1].ItemId, 34105);
  EXPECT_EQ(article.ViewMode, TArticleInfoForm::kItems);
  article.Hide();
  article.ShowBox(kUnknown);
  EXPECT_FALSE(article.Visible);
  TReadLuckyBag bags;
  ScopedGlobal<TReadLuckyBag*> g{ReadLuckyBag, &bags};
  const auto bag = [](int items) {
    std::string contents(1, '\x01');
    for (int i = 0; i < items; ++i) contents += std::string("\x31\x75\x02", 3);
    return contents;
  };
  bags.OnMessage(kUnknown, bag(41));
  article.ShowBox(kUnknown);
  EXPECT_TRUE(article.Visible);
  EXPECT_EQ(article.WindowWidth, 207 + 4 * 130);
  article.Hide();
  bags.OnMessage(kUnknown, bag(42));
  article.ShowBox(kUnknown);
  EXPECT_FALSE(article.Visible) << "more than 41 entries are not shown";
  article.ShowBox(kPetBox);
  EXPECT_EQ(article.ViewMode, TArticleInfoForm::kPets);
  EXPECT_EQ(article.Cells[1].ItemId, 30240);
}

// The figure is the player's own after a reset; each tried piece writes its looks into the
// figure's pattern and taking it off gives the player's look back, whatever else is worn.
TEST_F(MallWindowTest, TheFigureWearsTheTriedPieces) {
  ScopedGlobal<decltype(WorldItemFacts.Looks)> looks{WorldItemFacts.Looks};
  testing_support::FakeItemSlotsAndLooks({}, 0);
  ScopedGlobal<TLookDrawer> drawer{LookDrawer};
  CreateRoleShows(0, 0);
  std::vector<std::pair<testing_support::LookPatternDigits, uint8_t>> drawn;
  LookDrawer = [&drawn](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
    drawn.emplace_back(figure.LookPattern, figure.Frame);
    return true;
  };
  player.BodyType = 1;
  for (size_t d = 0; d < player.LookPattern.size(); ++d) player.LookPattern[d] = 9;
  window.ResetFigure();
  const testing_support::LookPatternDigits own = window.Figure->LookPattern;
  EXPECT_EQ(own, player.LookPattern);
  h.ClickOn(*window.TabButtons[3]);
  window.TryOnRow(1);
  const testing_support::LookPatternDigits hat = window.Figure->LookPattern;
  EXPECT_NE(hat, own) << "the hat's looks are written";
  DrawFrame();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().first, hat);
  EXPECT_EQ(drawn.back().second, 17) << "tab 3 stands the figure in pose 1";
  window.TurnFigure(1);
  DrawFrame();
  EXPECT_EQ(drawn.back().second, 16) << "past the pose's last frame the turn wraps";
  window.TryOnRow(1);
  EXPECT_EQ(window.Figure->LookPattern, own) << "taken off: the player's own look again";
  window.ResetFigure();
  EXPECT_EQ(window.Figure->LookPattern, own);
  FreeRoleShows();
}

// The panel: the player's values, and beside a changed one the value without the player's own
// equipment with the tried change, red up and blue down; normal while the own clothes show.
TEST_F(MallWindowTest, TheTryOnPanelShowsTheChanges) {
  player.ServerAttack = 60;
  player.ServerDefense = 30;
  player.HP = 80;
  player.MaxHP = 100;
  player.Equip[3].ItemId = kSword;  // ATK +5 of the player's own
  window.ResetFigure();
  auto lines = window.TryOnStats();
  EXPECT_EQ(lines[0].Value, "80/100");
  EXPECT_EQ(lines[2].Label, "ATK");
  EXPECT_EQ(lines[2].Value, "60");
  EXPECT_EQ(lines[2].Change, "");
  h.ClickOn(*window.TabButtons[3]);
  window.TryOnRow(1);  // the hat: DEF -2
  lines = window.TryOnStats();
  EXPECT_EQ(lines[3].Label, "DEF");
  EXPECT_EQ(lines[3].Change, "30-2");
  EXPECT_EQ(lines[3].Colour, 0x001F);
  mall.TryOnFlag = 1;
  EXPECT_EQ(window.TryOnStats()[3].Colour, 0xFFFF) << "the player's own clothes: normal colour";
  mall.TryOnFlag = 0;
  window.TryBonus[THL_ShoppingForm::kAtk] = 7;
  window.TryBonus[THL_ShoppingForm::kMaxHp] = 20;
  lines = window.TryOnStats();
  EXPECT_EQ(lines[2].Change, "55+7") << "the sword's own ATK taken out";
  EXPECT_EQ(lines[2].Colour, 0xF800);
  EXPECT_EQ(lines[0].Change, "80/120");
}

// The hovered row's item pop-up beside the row, raised on the lower rows, gone when no row is
// hovered; the long-description box only for long texts of items that are not equipment with
// effects.
TEST_F(MallWindowTest, HoveredRowsShowThePopupAndTheLongText) {
  TSe_PopInfoForm& popup = h.AddWindow<TSe_PopInfoForm>();
  ScopedGlobal<TSe_PopInfoForm*> p{Se_PopInfoForm, &popup};
  h.ui.Neighbours.PopupInfo = [](TSe_GrBasic* under) {
    if (Se_PopInfoForm) Se_PopInfoForm->Hover(under);
  };
  window.PixelHit = false;
  h.ClickOn(*window.TabButtons[2]);
  const TPoint at = window.GetScreenPos();
  const auto iconOf = [&](int row) { return TPoint{at.X + 245, at.Y + 40 * row + 28}; };
  DrawFrame();
  h.Move(iconOf(1).X, iconOf(1).Y);
  DrawFrame();
  DrawFrame();
  ASSERT_TRUE(popup.Visible) << "the toolkit's hover step keeps the mall's pop-up";
  EXPECT_EQ(popup.ShownObject(), &window);
  ASSERT_FALSE(popup.Text().Lines.empty());
  EXPECT_NE(popup.Text().Lines[0].find("Potion"), std::string::npos);
  EXPECT_EQ(window.HoveredRow, 1);
  h.Move(iconOf(9).X, iconOf(9).Y);
  DrawFrame();
  ASSERT_TRUE(popup.Visible);
  EXPECT_LE(popup.Top + popup.Height, at.Y + 40 * 9 + 22) << "raised over the row";
  h.Move(at.X + 300, at.Y + 530);
  DrawFrame();
  EXPECT_FALSE(popup.Visible);

  const std::string long60(60, 'a');
  struct TCase {
    std::string Text;
    uint8_t Slot;
    bool Shown;
  };
  for (const TCase& c :
       std::vector<TCase>{{std::string(56, 'a'), 0, false},
                          {long60, 0, true},
                          {long60, 3, false},
                          {std::string(54, 'a') + std::string("\xA4\x40", 2) + "b", 0, true}}) {
    SCOPED_TRACE(c.Text);
    TItemRecord r = Item(kPotion, "Potion", 0, 1, 1);
    r.Description = c.Text;
    r.EquipSlot = c.Slot;
    r.Effect1 = 25;
    r.Effect1Value = 150;
    table.Load(datwriters::MakeItemDat({r}));
    EXPECT_EQ(MallLongDescription(kPotion), c.Shown ? c.Text : std::string());
  }
  const TPoint text{at.X + 239 + 148 + 10, at.Y + 40 * 2 + 22};
  EXPECT_EQ(window.DescriptionRowAt(text.X, text.Y), 2);
  EXPECT_EQ(window.LongDescriptionAt(text.X, text.Y),
            std::string(54, 'a') + std::string("\xA4\x40", 2) + "b")
      << "every row of the potion reads the last table";
  EXPECT_EQ(window.DescriptionRowAt(text.X, at.Y + 40 * 13 + 30), 0);
  h.ui.Neighbours.PopupInfo = nullptr;
}

// A list that arrives while a row is hovered puts other goods in the row: the pop-up follows
// the goods, not the row's number.
TEST_F(MallWindowTest, TheHoveredRowsPopupFollowsANewList) {
  TSe_PopInfoForm& popup = h.AddWindow<TSe_PopInfoForm>();
  ScopedGlobal<TSe_PopInfoForm*> p{Se_PopInfoForm, &popup};
  h.ui.Neighbours.PopupInfo = [](TSe_GrBasic* under) {
    if (Se_PopInfoForm) Se_PopInfoForm->Hover(under);
  };
  window.PixelHit = false;
  h.ClickOn(*window.TabButtons[2]);
  const TPoint at = window.GetScreenPos();
  DrawFrame();
  h.Move(at.X + 245, at.Y + 40 + 28);
  DrawFrame();
  ASSERT_TRUE(popup.Visible);
  ASSERT_FALSE(popup.Text().Lines.empty());
  ASSERT_NE(popup.Text().Lines[0].find("Potion"), std::string::npos);
  TOffer block;
  block.ItemId = kBlock;
  block.Category = 2;
  LoadPoints({block});
  DrawFrame();
  ASSERT_TRUE(popup.Visible);
  ASSERT_FALSE(popup.Text().Lines.empty());
  EXPECT_NE(popup.Text().Lines[0].find("Block"), std::string::npos);
  // A sweep that only hides the windows (a client reset) leaves no pop-up that the row takes
  // for shown.
  popup.SetVisible(false);
  DrawFrame();
  EXPECT_TRUE(popup.Visible);
  h.ui.Neighbours.PopupInfo = nullptr;
}

// The pet box shows each pet as its figure with the NPC's name; a pet the NPC table does not
// hold keeps its item's icon.
TEST_F(MallWindowTest, ThePetBoxDrawsItsPetsAsFigures) {
  TItemRecord fox = Item(30240, "FoxEgg", 0, 1, 1);
  fox.Owner = 14001;
  table.Load(datwriters::MakeItemDat({fox}));
  TNpcRecord npc;
  npc.Id = 14001;
  npc.Name = "Fox";
  npc.PictureNumber = 120;
  TFNpc npcs;
  npcs.Load(datwriters::MakeNpcDat({npc}));
  ScopedGlobal<TFNpc*> n{FNpc, &npcs};
  ScopedGlobal<TLookDrawer> drawer{LookDrawer};
  CreateRoleShows(0, 0);
  std::vector<std::string> drawn;
  LookDrawer = [&drawn](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
    drawn.push_back(std::to_string(figure.Id) + " " + std::to_string(figure.ScreenX) + "," +
                    std::to_string(figure.ScreenY));
    return true;
  };
  article.ShowBox(kPetBox);
  ASSERT_EQ(article.ViewMode, TArticleInfoForm::kPets);
  DrawFrame();
  const TPoint at = article.GetScreenPos();
  ASSERT_EQ(drawn.size(), 1u) << "the other items give no pet the table holds";
  EXPECT_EQ(drawn[0], "14001 " + std::to_string(at.X + 12 + 16) + "," + std::to_string(at.Y + 62));
  FreeRoleShows();
}

// The window's pictures as solid blocks and its text in the rendered font, for the frames
// compared with their committed pictures.
class MallPicturesTest : public MallWindowTest {
 public:
  MallPicturesTest() {
    h.UseRenderedFont();
    h.AddSolidPicture("Form_Shopping_1", THL_ShoppingForm::kWidth, THL_ShoppingForm::kHeight,
                      0x203040);
    h.AddSolidPicture("Form_Shopping_2", 530, 480, 0x304050);
    h.AddSolidPicture("Form_TryClotheRoom_1", 200, 440, 0x403020);
    h.AddSolidPicture("Icon_Price_1", 16, 14, 0xE0C000);
    h.AddSolidPicture("Icon_NotThis", 40, 3, 0xFF0000);
    h.AddSolidPicture("Icon_OnSale", 16, 14, 0xFF8000);
    h.AddSolidPicture("Icon_Abate_8", 20, 12, 0xFF00FF);
    h.AddSolidPicture("Icon_Hot", 20, 12, 0x00FFFF);
    h.AddSolidPicture("Icon_PointMark", 16, 14, 0xFFFFFF);
    window.SetPicture("Form_Shopping_1", window.Left, window.Top, THL_ShoppingForm::kWidth,
                      THL_ShoppingForm::kHeight, false, 0, 0, 0, 0);
    window.PixelHit = false;
    TOffer sale;
    sale.Category = 2;
    sale.Discount = 80;
    sale.Price = 15;
    TOffer hot;
    hot.Category = 2;
    hot.Mark = 2;
    hot.GoodsNumber = 2;
    TOffer hat;
    hat.ItemId = kHat;
    hat.GoodsNumber = 3;
    LoadPoints({sale, hot, hat});
    mall.PointsBalance = 480;
    player.ServerDefense = 30;
    player.ServerAttack = 44;
    player.HP = 70;
    player.MaxHP = 90;
    window.Show();
    window.ResetFigure();
  }
  std::vector<uint16_t> Shot() const { return {h.back.Pixels, h.back.Pixels + 800 * 600}; }
};

// A discounted row: the price struck through, the sale mark with the charged price (12 of 15
// at 80 %) and the 80 % badge; the row beside it carries its mark instead.
TEST_F(MallPicturesTest, ADiscountedRow) {
  h.ClickOn(*window.TabButtons[2]);
  h.Move(5, 5);
  h.ClearScreen();
  DrawFrame();
  testing_support::ExpectGoldenFrame(Shot(), "mall_discounted_row", 0xc041542fe7403278);
}

// The try-on panel after the hat: DEF without the player's own equipment and the hat's -2,
// in blue.
TEST_F(MallPicturesTest, TheTryOnPanelsChangedStats) {
  h.ClickOn(*window.TabButtons[3]);
  window.TryOnRow(1);
  ASSERT_EQ(window.TriedItems[1], kHat);
  h.Move(5, 5);
  h.ClearScreen();
  DrawFrame();
  testing_support::ExpectGoldenFrame(Shot(), "mall_try_on_stats", 0x53dc9939179b6862);
}

class ForgeTest : public MallWindowTest {
 public:
  ForgeTest() {
    for (uint16_t id : {uint16_t{13060}, uint16_t{18069}, uint16_t{11146}, uint16_t{11101}}) {
      TItemRecord r = Item(id, "E" + std::to_string(id), 0, 1, 1);
      r.EquipSlot = 1;
      r.Flags = kItemShopFlag;
      r.ValueWord = id == 13060 ? 20807 : id == 18069 ? 19651 : 19681;
      shop.push_back(r);
    }
    TItemRecord sword = Item(kSword, "Sword", 0, 1, 3);
    sword.EquipSlot = 3;
    sword.Effect1 = 210;
    sword.Effect1Value = 105;
    shop.push_back(sword);
    shop.push_back(Item(kToken, "Token", 0, 1, 1));
    shop.push_back(Item(18071, "Odd", 0, 1, 1));
    table.Load(datwriters::MakeItemDat(shop));
    h.ClickOn(*window.TabButtons[7]);
    mall.PointsBalance = 100;
  }
  // A point inside the forge corner's cell of bag slot `slot`: five 32-pixel cells a row,
  // 34 apart, from (274, 50) of the window.
  TPoint OnForgeCell(int slot) const {
    const TPoint at = window.GetScreenPos();
    return {at.X + 274 + 34 * ((slot - 1) % 5) + 5, at.Y + 50 + 34 * ((slot - 1) / 5) + 5};
  }
  void Put(int slot, uint16_t id, int count = 1, uint8_t forge = 0) {
    TItemAttributes a;
    a.ForgeLevel = forge;
    stores.Bag[slot].Clear();
    stores.Bag[slot].SetItem(id, count, a);
  }
  std::vector<TItemRecord> shop;
};

TEST_F(ForgeTest, SelectingRefusals) {
  Put(10, kSword, 1, 4);
  h.ClickAt(OnForgeCell(10).X, OnForgeCell(10).Y);
  EXPECT_EQ(window.ForgeSlot, 10);
  EXPECT_EQ(window.ForgeCost, 3);
  h.ClickAt(OnForgeCell(10).X, OnForgeCell(10).Y);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"已鎖定"_b5, 1000}));
  Put(11, 18071);
  h.ClickAt(OnForgeCell(11).X, OnForgeCell(11).Y);
  EXPECT_EQ(LastNotice(),
            (testing_support::TNoticeShown{"Odd" + std::string("不可鍛造"_b5), 3000}));
  EXPECT_EQ(window.ForgeSlot, 0);
  Put(12, kSword, 1, 200);
  NoticeGone();
  h.ClickAt(OnForgeCell(12).X, OnForgeCell(12).Y);
  EXPECT_EQ(LastNotice().Text, "已達鍛造上限"_b5);
  NoticeGone();
  h.ClickAt(OnForgeCell(10).X, OnForgeCell(10).Y);
  stores.Bag[10].ForgeLevel = 200;
  window.ForgeSend();
  EXPECT_EQ(LastNotice().Text, "已達鍛造上限"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ForgeTest, EnhanceLevels) {
  Put(1, 13060);
  h.ClickAt(OnForgeCell(1).X, OnForgeCell(1).Y);
  EXPECT_TRUE(window.EnhanceMode);
  EXPECT_EQ(window.EnhanceLevelText, "+3");
  for (uint16_t top : {uint16_t{18069}, uint16_t{11146}}) {
    SCOPED_TRACE(top);
    Put(2, top);
    h.ClickAt(OnForgeCell(2).X, OnForgeCell(2).Y);
    window.ForgeConfirm();
    EXPECT_EQ(LastNotice().Text, "已達強化上限"_b5);
    EXPECT_FALSE(service.Visible);
  }
  for (int slot = 1; slot <= 50; ++slot) {
    int at = slot;
    bag.PlaceItem(kToken, 1, at);
  }
  h.ClickAt(OnForgeCell(1).X, OnForgeCell(1).Y);
  window.ForgeConfirm();
  EXPECT_EQ(LastNotice().Text, "物品欄已滿"_b5);
}

TEST_F(ForgeTest, TokensThenPoints) {
  Put(10, kSword, 1, 4);
  Put(20, kToken, 3);
  h.ClickAt(OnForgeCell(10).X, OnForgeCell(10).Y);
  window.ForgeConfirm();
  ASSERT_TRUE(service.Visible);
  for (int i = 0; i < 10 && !service.TextShown; ++i) h.Frame();
  h.ClickOn(*service.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{"4B 03 0A"});
  Receive("4B 06 01 0A 05 01");
  EXPECT_EQ(LastNotice(),
            (testing_support::TNoticeShown{"[ Sword+4 ] " + std::string("鍛造成功"_b5), 3000}));
  EXPECT_EQ(stores.Bag[10].ForgeLevel, 5);
  EXPECT_TRUE(window.RepeatMode);
  stores.Bag[20].TakeCount(1);
  for (size_t i = 2; i <= 3; ++i) {
    window.ForgeConfirm();
    EXPECT_EQ(sent.size(), i) << "repeats go at once";
    Receive("4B 06 02");
    stores.Bag[20].TakeCount(1);
  }
  window.ForgeConfirm();
  EXPECT_EQ(sent.size(), 3u) << "the tokens are gone: asked first";
  for (int i = 0; i < 10 && !service.TextShown; ++i) h.Frame();
  h.ClickOn(*service.OkButton);
  EXPECT_EQ(sent.size(), 4u);
  Receive("4B 06 02");
  window.ForgeConfirm();
  EXPECT_EQ(sent.size(), 5u) << "asked once, then on with points";
  Receive("4B 06 01 33 09 00");
  EXPECT_EQ(stores.Bag[10].ForgeLevel, 5) << "a slot outside the bag changes nothing";
}

// The chosen bag slot carries the forge state while chosen; result 3 adds the busy mark, the
// next answer takes it away again and the cancel frees the slot.
TEST_F(ForgeTest, TheChosenSlotIsMarkedInTheBag) {
  Put(10, kSword, 1, 4);
  h.ClickAt(OnForgeCell(10).X, OnForgeCell(10).Y);
  const TBagCellLock& lock = stores.BagLocks[10];
  EXPECT_EQ(lock.LockCode, 8);
  EXPECT_FALSE(lock.AnyBusy());
  Receive("4B 06 03");
  EXPECT_EQ(lock.Busy[3], 4);
  Receive("4B 06 02");
  EXPECT_FALSE(lock.AnyBusy());
  EXPECT_EQ(lock.LockCode, 8) << "a forge result keeps the slot chosen";
  Put(11, kSword);
  h.ClickAt(OnForgeCell(11).X, OnForgeCell(11).Y);
  EXPECT_EQ(lock.LockCode, 0) << "another cell frees the first";
  EXPECT_EQ(stores.BagLocks[11].LockCode, 8);
  window.ForgeCancelButton->ClickFromCode();
  EXPECT_EQ(stores.BagLocks[11].LockCode, 0);
  h.ClickAt(OnForgeCell(11).X, OnForgeCell(11).Y);
  window.Hide();
  EXPECT_EQ(stores.BagLocks[11].LockCode, 0) << "hiding the mall clears the choice";
}

// The mall closed while a forge runs keeps the slot marked until the server answers; an
// answer that ends the forge then frees the slot, for no window is left to show the choice.
TEST_F(ForgeTest, AnAnswerAfterTheMallClosedFreesTheSlot) {
  for (const char* answer : {"4B 06 01 0A 05 01", "4B 06 02", "4B 06 04", "4B 06 05"}) {
    SCOPED_TRACE(answer);
    NoticeGone();
    window.Show();
    h.ClickOn(*window.TabButtons[7]);
    Put(10, kSword, 1, 4);
    h.ClickAt(OnForgeCell(10).X, OnForgeCell(10).Y);
    window.ForgeSend();
    ASSERT_TRUE(window.ForgePending);
    Receive("4B 06 03");
    window.Hide();
    EXPECT_EQ(stores.BagLocks[10].LockCode, 8) << "the forge under way keeps its slot";
    Receive(answer);
    EXPECT_FALSE(window.ForgePending);
    EXPECT_EQ(stores.BagLocks[10].LockCode, 0);
    EXPECT_FALSE(stores.BagLocks[10].AnyBusy());
    EXPECT_EQ(window.ForgeSlot, 0);
  }
}

}  // namespace
}  // namespace mall_testing
