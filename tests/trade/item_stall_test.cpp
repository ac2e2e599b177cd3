// The own item stall: adding goods, the checks before the opening, the opening request, the
// closing, the sale reports and the cells kept in step with the bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_PopInfoForm.h"
#include "items/GdThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Game.h"
#include "stall_seams.h"
#include "support/big5_literal.h"
#include "trade/CY_TradeMenu.h"
#include "trade/RE_ItemStallForm.h"
#include "trade_fixture.h"
#include "ui/virtual_keys.h"

namespace trade_testing {
namespace {

class ItemStallTest : public TradeTest {
 public:
  ItemStallTest() {
    player.OnlineTimeEnough = true;
    PutInBag(15, kHerb, 5);
    PutInBag(1, kPotion, 3);
    stall.Show();
  }

  TRe_ItemStallForm& stall = h.AddWindow<TRe_ItemStallForm>();
  TCY_VendeCardMenu& card = h.AddWindow<TCY_VendeCardMenu>();
  ScopedGlobal<TRe_ItemStallForm*> w8{Re_ItemStallForm, &stall};
  ScopedGlobal<TCY_VendeCardMenu*> w9{CY_VendeCardMenu, &card};
};

TEST_F(ItemStallTest, TheOpeningRequestCarriesNameSignAndGoods) {
  h.ClickOn(*stall.Cells[15]);
  ASSERT_EQ(stall.Goods[1]->SlotKey, 15);
  EXPECT_EQ(stores.BagLocks[15].LockCode, 4);
  stall.Prices[1]->SetText("50");
  sent.clear();
  h.ClickOn(*stall.KeepButton);
  EXPECT_EQ(sent, std::vector<std::string>{"17 1E 08 AD D3 A4 48 B0 D3 A9 B1 01 0F 32 00 00 00"});
  // The bag cell's selection goes with the request; the server's 23/30 marks the slot.
  EXPECT_EQ(stores.BagLocks[15].LockCode, 0);
  // Until the server answers, the stall is not open: a second press asks again.
  stall.Draw();
  EXPECT_TRUE(stall.KeepButton->Visible);
  h.ClickOn(*stall.KeepButton);
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(player.LastItemStallName, "個人商店"_b5);
}

TEST_F(ItemStallTest, TheGoodsAreCheckedBeforeTheOpening) {
  const struct {
    const char* name;
    std::string price;
    bool good;
    std::string title;
    TNoticeSeen notice;
    bool sends;
  } cases[] = {
      {"priced 0", "0", true, "Shop", {"物品價格不可以為零"_b5, 1200}, false},
      {"priced below 0", "-3", true, "Shop", {"物品價格不可以小於零"_b5, 1200}, false},
      {"no number", "", true, "Shop", {}, false},
      {"no good", "50", false, "Shop", {}, false},
      {"no name", "50", true, "", {"請輸入店名"_b5, 1200}, false},
      {"a name of 14 bytes", "50", true, "ABCDEFGHIJKLMN", {}, true},
      {"a name of 15 bytes", "50", true, "ABCDEFGHIJKLMNO", {"店名長度過長"_b5, 1200}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stall.Cancel();
    stall.Show();
    if (c.good) h.ClickOn(*stall.Cells[15]);
    stall.Prices[1]->SetText(c.price);
    stall.NameBox->SetText(c.title);
    ClearNotices();
    sent.clear();
    h.ClickOn(*stall.KeepButton);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(sent.size(), c.sends ? 1u : 0u);
  }
}

TEST_F(ItemStallTest, TheOpeningRefusalsInTheirOrder) {
  const struct {
    const char* name;
    std::function<void(ItemStallTest&)> set;
    TNoticeSeen notice;
  } cases[] = {
      {"team fight scene",
       [](ItemStallTest& t) { t.player.SceneId = 12064; },
       {"團P場，不可擺攤"_b5, 2000}},
      {"PK field",
       [](ItemStallTest& t) { t.player.SceneId = 10097; },
       {"本場景無法使用此功能"_b5, 2000}},
      {"siege",
       [](ItemStallTest& t) { t.player.SceneId = 10068; },
       {"攻城戰場景不可擺攤"_b5, 2000}},
      {"bathing before fishing",
       [](ItemStallTest& t) {
         t.player.Bathing = 1;
         t.player.Fishing = 1;
       },
       {"洗澡中，無法擺攤"_b5, 2000}},
      {"fishing", [](ItemStallTest& t) { t.player.Fishing = 1; }, {"釣魚中，無法擺攤"_b5, 2000}},
      {"gathering",
       [](ItemStallTest& t) { t.player.AutoGather = 1; },
       {"自動採集中，無法擺攤"_b5, 2000}},
      {"in a team", [](ItemStallTest& t) { t.player.TeamRole = 2; }, {"組隊中不能擺攤"_b5, 2000}},
      {"a pet stall",
       [](ItemStallTest& t) { t.player.PetStall = 1; },
       {"你無法一次擺兩種以上的攤位"_b5, 2000}},
      {"riding", [](ItemStallTest& t) { t.player.RidingPet = 1; }, {"騎乘中，取消動作"_b5, 2000}},
      {"in a vehicle",
       [](ItemStallTest& t) { t.player.VehicleState = 2; },
       {"交通工具請先收起來才可以擺攤！"_b5, 2000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player.SceneId = 10501;
    player.Bathing = player.Fishing = player.AutoGather = player.TeamRole = 0;
    player.PetStall = player.RidingPet = player.VehicleState = 0;
    stall.Cancel();
    stall.Show();
    h.ClickOn(*stall.Cells[15]);
    stall.Prices[1]->SetText("50");
    c.set(*this);
    ClearNotices();
    sent.clear();
    h.ClickOn(*stall.KeepButton);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(sent, std::vector<std::string>{});
  }
}

TEST_F(ItemStallTest, GoodsThatMayNotGoOnTheStall) {
  const struct {
    const char* name;
    uint16_t item;
    std::function<void(TThing&)> set;
    TNoticeSeen notice;
    bool added;
  } cases[] = {
      {"not transferable", kBound, [](TThing&) {}, {"此物品不得轉讓"_b5, 2000}, false},
      {"unknown to the table", 9999, [](TThing&) {}, {"物品攤位不得販售此物品"_b5, 2000}, false},
      {"a look item",
       kHerb,
       [](TThing& t) { t.LookItemId = kPotion; },
       {"此物品不得轉讓"_b5, 2000},
       false},
      {"a crystal inlaid",
       kHerb,
       [](TThing& t) { t.Attr8 = kCrystal; },
       {"此物品不得轉讓"_b5, 2000},
       false},
      {"flag A", kHerb, [](TThing& t) { t.SaddleLevel = 1; }, {"此物品不得轉讓"_b5, 2000}, false},
      {"flag B", kHerb, [](TThing& t) { t.Attr14 = 1; }, {"此物品不得轉讓"_b5, 2000}, false},
      {"flag B on item 34515", kFlagBExempt, [](TThing& t) { t.Attr14 = 1; }, {}, true},
      {"plain", kHerb, [](TThing&) {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stall.Cancel();
    stall.Show();
    PutInBag(20, c.item, 1);
    c.set(stores.Bag[20]);
    ClearNotices();
    h.ClickOn(*stall.Cells[20]);
    EXPECT_EQ(LastNotice(), c.notice);
    EXPECT_EQ(stall.Goods[1]->SlotKey, c.added ? 20 : 0);
  }
}

TEST_F(ItemStallTest, TheOpenStallSendsNoMoreAndClosesWithItsRequest) {
  h.ClickOn(*stall.Cells[15]);
  stall.Prices[1]->SetText("50");
  h.ClickOn(*stall.KeepButton);
  Receive("17 1E 08 AD D3 A4 48 B0 D3 A9 B1 01 0F 32 00 00 00");
  // The opening answered: the handler marks the slot and starts the stall.
  player.ItemStall = 1;
  stall.StallOpened();
  EXPECT_FALSE(stall.Visible);
  EXPECT_TRUE(stall.Prices[1]->ReadOnly);
  stall.Show();
  EXPECT_EQ(stall.Goods[1]->SlotKey, 15);  // the open stall's window is not reset
  h.ClickOn(*stall.Cells[1]);
  EXPECT_EQ(stall.Goods[2]->SlotKey, 0);
  sent.clear();
  h.ClickOn(*stall.RevokeButton);
  EXPECT_EQ(sent, std::vector<std::string>{"17 1F"});
  EXPECT_FALSE(stall.Visible);
}

// The opening and the closing remember the stall's name and sign picture on the player, and
// the next opening of the window starts from them. A new player (the return to the login
// makes one) starts from the window's own name and picture 1.
TEST_F(ItemStallTest, TheNextOpeningStartsFromTheNameAndPictureThePlayerLastUsed) {
  stall.NameBox->SetText("Herbs");
  stall.NextPicture();
  stall.NextPicture();
  h.ClickOn(*stall.Cells[15]);
  stall.Prices[1]->SetText("50");
  h.ClickOn(*stall.KeepButton);
  EXPECT_EQ(player.LastItemStallName, "Herbs");
  EXPECT_EQ(player.LastItemStallPicture, 3);
  // No answer came and the window was cancelled: it opens reset, with that name and picture.
  stall.Cancel();
  stall.Show();
  EXPECT_EQ(stall.NameBox->Text, "Herbs");
  EXPECT_EQ(stall.Picture, 3);
  EXPECT_EQ(stall.Goods[1]->SlotKey, 0);
  // The closing of an open stall remembers what the window shows then.
  h.ClickOn(*stall.Cells[15]);
  stall.Prices[1]->SetText("50");
  h.ClickOn(*stall.KeepButton);
  player.ItemStall = 1;
  stall.StallOpened();
  stall.Show();
  stall.NextPicture();
  h.ClickOn(*stall.RevokeButton);
  EXPECT_EQ(player.LastItemStallPicture, 4);
  player.ItemStall = 0;
  stall.Show();
  EXPECT_EQ(stall.NameBox->Text, "Herbs");
  EXPECT_EQ(stall.Picture, 4);
  stall.Cancel();
  TPlayer next;
  ScopedGlobal<TPlayer*> nextPlayer{g_Player, &next};
  stall.Show();
  EXPECT_EQ(stall.NameBox->Text, "個人商店"_b5);
  EXPECT_EQ(stall.Picture, 1);
}

TEST_F(ItemStallTest, SalesAreReportedAndSoldOutGoodsLeaveTheirCells) {
  h.ClickOn(*stall.Cells[15]);
  h.ClickOn(*stall.Cells[1]);
  player.ItemStall = 1;
  // Two herbs sold: three remain, the good stays.
  stores.Bag[15].Count = 3;
  Receive("17 22 01 31 75 02 64 00 00 00 0F");
  EXPECT_EQ(LastChat().find("賣出 Herb2個"_b5) != std::string::npos, true) << LastChat();
  stall.Draw();
  EXPECT_EQ(stall.Goods[1]->SlotKey, 15);
  EXPECT_EQ(stall.Goods[1]->Count, 3);
  // The potions sold out: the cell is empty in the next frame.
  stores.Bag[1].Clear();
  Receive("17 22 01 32 75 03 2C 01 00 00 01");
  stall.Draw();
  EXPECT_EQ(stall.Goods[2]->SlotKey, 0);
  EXPECT_EQ(stall.Earned, 400);
  // A bag slot outside the bag, and a cut report, change nothing.
  Receive("17 22 01 31 75 01 0A 00 00 00 33");
  Receive("17 22 01 31 75");
  EXPECT_EQ(stall.Goods[1]->SlotKey, 15);
  EXPECT_EQ(stall.Earned, 410);
}

TEST_F(ItemStallTest, SignPicturesByNumber) {
  const struct {
    uint8_t number;
    const char* name;
  } cases[] = {{1, "Icon_ThingStall_L_1"},
               {2, "Icon_ThingStall_R_1"},
               {13, "Icon_ThingStall_L_7"},
               {14, "Icon_ThingStall_R_7"}};
  for (const auto& c : cases) EXPECT_EQ(ItemStallSignName(c.number), c.name);
  stall.Picture = 1;
  stall.PrevPicture();
  EXPECT_EQ(stall.Picture, TRe_ItemStallForm::PictureCount());
  stall.NextPicture();
  EXPECT_EQ(stall.Picture, 1);
}

// The arrows step the sign; the window shows the chosen sign's own part, centred on (84, 341).
TEST_F(ItemStallTest, TheArrowsShowTheChosenSignsPart) {
  constexpr uint32_t kPlate = 0x20C020;
  constexpr uint32_t kMiddle = 0xC02020;
  std::vector<uint32_t> sign(300 * 300, kPlate);
  // Sign 2's part starts at (124, 96) and is 90 x 90: its middle is (169, 141).
  for (int y = 136; y < 146; ++y)
    for (int x = 164; x < 174; ++x) sign[static_cast<size_t>(y * 300 + x)] = kMiddle;
  h.AddPicture("Icon_ThingStall_R_1", 300, 300, sign);
  ASSERT_EQ(stall.Picture, 1);
  h.ClickAt(stall.Left + 122 + 8, stall.Top + 330 + 8);
  ASSERT_EQ(stall.Picture, 2);
  h.ClearScreen(0);
  h.Frame();
  const int32_t x = stall.Left + 84;
  const int32_t y = stall.Top + 341;
  EXPECT_EQ(h.Pixel(x, y), UIHarness::PixelOf(kMiddle));
  EXPECT_EQ(h.Pixel(x - 45, y - 45), UIHarness::PixelOf(kPlate)) << "the part's top left";
  EXPECT_EQ(h.Pixel(x + 44, y + 44), UIHarness::PixelOf(kPlate)) << "the part's bottom right";
  EXPECT_NE(h.Pixel(x + 46, y), UIHarness::PixelOf(kPlate)) << "nothing beyond the part";
  EXPECT_NE(h.Pixel(x, y - 47), UIHarness::PixelOf(kPlate));
}

// Tab in a price box goes on to the next box whose cell holds a good, wrapping; a click in a
// box is where it goes on from.
TEST_F(ItemStallTest, TabGoesThroughTheFilledPriceBoxes) {
  h.ClickOn(*stall.Cells[15]);
  h.ClickOn(*stall.Cells[1]);
  ASSERT_EQ(stall.Goods[2]->SlotKey, 1);
  h.ClickOn(*stall.Prices[2]);
  const auto tab = [this] {
    h.Key(vk::Tab);
    h.KeyRelease(vk::Tab);
  };
  const auto typeInto = [this](const std::string& digit) {
    h.Key(vk::Back);
    h.Type(digit);
  };
  typeInto("7");
  EXPECT_EQ(stall.Prices[2]->Text, "7");
  tab();
  typeInto("8");
  EXPECT_EQ(stall.Prices[1]->Text, "8") << "the empty boxes 3 to 5 are passed over";
  tab();
  typeInto("9");
  EXPECT_EQ(stall.Prices[2]->Text, "9");
}

// The pop-up over a stall cell reads the good's bag slot, not the bag slot of the cell's
// number.
TEST_F(ItemStallTest, ThePopUpOverAStallCellDescribesItsGood) {
  InstallTradeSlotRecords();
  TItemAttributes inlaid;
  inlaid.Attr8 = kBlock;
  inlaid.Attr6 = 40;
  stores.Bag[15].Clear();
  stores.Bag[15].SetItem(kSword, 1, inlaid);
  PutInBag(1, kSword, 1);
  h.ClickOn(*stall.Cells[15]);
  ASSERT_EQ(stall.Goods[1]->SlotKey, 15);
  const TPopIcon icon = TSe_PopInfoForm::IconFields(*stall.Goods[1]);
  EXPECT_EQ(icon.Inlay, kBlock);
  EXPECT_EQ(icon.Used, 40);
  HudNeighbours.WindowSlotRecord = nullptr;
}

TEST_F(ItemStallTest, TheCancelFreesTheBagCellsAndARightClickTakesAGoodBack) {
  h.ClickOn(*stall.Cells[15]);
  h.ClickOn(*stall.Cells[1]);
  h.RightClickOn(*stall.Cells[15]);
  EXPECT_EQ(stall.Goods[1]->SlotKey, 0);
  EXPECT_EQ(stores.BagLocks[15].LockCode, 0);
  EXPECT_EQ(stores.BagLocks[1].LockCode, 4);
  stall.Cancel();
  EXPECT_EQ(stores.BagLocks[1].LockCode, 0);
  EXPECT_FALSE(stall.Visible);
}

// A right click on a stall cell takes its good off the stall and frees its bag cell.
TEST_F(ItemStallTest, ARightClickOnAStallCellTakesItsGoodOff) {
  h.ClickOn(*stall.Cells[15]);
  h.ClickOn(*stall.Cells[1]);
  const TRect cell = stall.Goods[2]->GetScreenRect();
  const int32_t x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
  h.Move(x, y);
  h.Frame();
  h.Press(kMouseRight, x, y);
  h.Release(kMouseRight, x, y);
  EXPECT_EQ(stall.Goods[2]->SlotKey, 0);
  EXPECT_EQ(stores.BagLocks[1].LockCode, 0);
  EXPECT_EQ(stall.Goods[1]->SlotKey, 15);
  EXPECT_EQ(stores.BagLocks[15].LockCode, 4);
}

TEST_F(ItemStallTest, TheCardOfferIsCheckedAndSent) {
  const struct {
    const char* number;
    const char* password;
    const char* price;
    TNoticeSeen notice;
    std::vector<std::string> sent;
  } cases[] = {
      {"1234567890",
       "0987654321",
       "500",
       {},
       {"17 27 0A 31 32 33 34 35 36 37 38 39 30 0A 30 39 38 37 36 35 34 33 32 31 F4 01 00 00"}},
      {"12345678901", "0987654321", "500", {"請輸入儲值卡卡號"_b5, 1200}, {}},
      {"1234567890123", "0987654321", "500", {"請輸入儲值卡卡號"_b5, 1200}, {}},
      {"123456789012", "09876543210", "500", {"請輸入儲值卡密碼"_b5, 1200}, {}},
      {"1234567890123456", "1234567890123456", "100", {}, {"17 27 10"}},
      {"1234567890", "0987654321", "99", {"販賣價格最少100金"_b5, 1200}, {}},
      {"1234567890", "0987654321", "", {"販賣價格最少100金"_b5, 1200}, {}},
      {"1234567890", "0987654321", "99999999", {}, {"17 27 0A"}},
      {"1234567890", "0987654321", "100000000", {"金額超過上限"_b5, 1200}, {}},
  };
  card.Show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    SCOPED_TRACE(c.price);
    card.NumberBox->SetText(c.number);
    card.PasswordBox->SetText(c.password);
    card.PriceBox->SetText(c.price);
    ClearNotices();
    sent.clear();
    card.Submit();
    EXPECT_EQ(LastNotice(), c.notice);
    ASSERT_EQ(sent.size(), c.sent.size());
    if (!c.sent.empty()) {
      EXPECT_EQ(sent[0].substr(0, c.sent[0].size()), c.sent[0]);
      // Sent: the number and the password leave the box, which stays open.
      EXPECT_EQ(card.NumberBox->Text, "0");
      EXPECT_EQ(card.PasswordBox->Text, "0");
      EXPECT_TRUE(card.Visible);
    }
  }
  EXPECT_TRUE(card.PasswordBox->Masked);
  // The offer's number and password never reach a log or the debug memo: its head alone.
  EXPECT_EQ(MessageForLog(HexBytes("17 27 0A 31 32 33 34 35 36 37 38 39 30 0A 30 39 38 37 36 35 "
                                   "34 33 32 31 F4 01 00 00")),
            "23/39 28: (withheld)");
  // A held card asks for the stall to close first.
  player.StallCardState = 2;
  card.NumberBox->SetText("1234567890");
  card.Submit();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"請先收攤,再擺攤賣儲值卡"_b5, 1200}));
}

TEST_F(ItemStallTest, TheServersCardCheckPutsTheCardOnTheStall) {
  const struct {
    std::string hex;
    TNoticeSeen notice;
  } refusals[] = {
      {"17 3A 02", {"帳號或密碼錯誤"_b5, 1200}},
      {"17 3A 03", {"卡己用過"_b5, 1200}},
      {"17 3A 04", {"伺服器忙碌中,暫無法交易"_b5, 1200}},
  };
  card.Show();
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.hex);
    ClearNotices();
    Receive(r.hex);
    EXPECT_EQ(LastNotice(), r.notice);
    EXPECT_EQ(player.StallCardState, 0);
    EXPECT_TRUE(card.Visible);
  }
  card.PriceBox->SetText("500");
  Receive("17 3A 01 1E 00 00 00 00 00 00 00 00");
  EXPECT_EQ(player.StallCardState, 2);
  EXPECT_FALSE(card.Visible);
  EXPECT_EQ(card.PriceBox->Text, "0");
  EXPECT_EQ(stall.Goods[1]->SlotKey, TRe_ItemStallForm::kCardKey);
  EXPECT_EQ(stall.Goods[1]->Hint, "星砂儲值卡30天"_b5);
  EXPECT_EQ(stall.Prices[1]->Text, "500");
  EXPECT_TRUE(stall.Prices[1]->ReadOnly);
  // A stall of the card alone opens without goods entries.
  sent.clear();
  h.ClickOn(*stall.KeepButton);
  EXPECT_EQ(sent, std::vector<std::string>{"17 1E 08 AD D3 A4 48 B0 D3 A9 B1 01"});
  // Taking the card off tells the server.
  sent.clear();
  stall.RemoveFromStall(1);
  EXPECT_EQ(sent, std::vector<std::string>{"17 1F"});
  EXPECT_EQ(player.StallCardState, 0);
}

TEST_F(ItemStallTest, CardNamesAndTheBoxThatStopsTheStallWindow) {
  EXPECT_EQ(StallCardName(0, 30, 0), "星砂儲值卡30天"_b5);
  EXPECT_EQ(StallCardName(0, 0, 500), "星砂儲值卡500點"_b5);
  EXPECT_EQ(StallCardName(1, 7, 0), "合作儲值卡7天"_b5);
  EXPECT_EQ(StallCardName(1, 0, 150), "合作儲值卡150點"_b5);
  // With the card box up the stall window does nothing.
  player.Level = 40;
  h.ClickOn(*stall.CardButton);
  EXPECT_TRUE(card.Visible);
  h.ClickOn(*stall.Cells[15]);
  EXPECT_EQ(stall.Goods[1]->SlotKey, 0);
  sent.clear();
  h.ClickOn(*stall.KeepButton);
  stall.Cancel();
  EXPECT_EQ(sent, std::vector<std::string>{});
  EXPECT_TRUE(stall.Visible);
  card.Hide();
  player.Level = 24;
  h.ClickOn(*stall.CardButton);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"未滿25級,不可擺設販賣"_b5, 1200}));
  EXPECT_FALSE(card.Visible);
}

// The keeper's board over its head: made by its first drawing with the keeper's id, drawn
// where the figure puts it (60 left of the figure, 30 above its height), the object a click
// goes to while the mouse is over it (asking for the keeper's goods), kept from frame to
// frame and freed when the stall ends; hidden, it is neither drawn nor pointed at.
TEST_F(ItemStallTest, TheKeepersBoardIsDrawnClickedAndFreed) {
  ScopedGlobal<TFigureNeighbours> figureSeams{FigureNeighbours};
  ScopedGlobal<TGroundNeighbours> groundSeams{GroundNeighbours};
  ScopedGlobal<TItemRuleNeighbours> ruleSeams{ItemRuleNeighbours};
  ScopedGlobal<TSe_HInputDevice*> device{InputDevice, &h.input};
  TGdThingManage ground;
  ScopedGlobal<TGdThingManage*> groundGlobal{GdThingManage, &ground};
  InstallItemStall();
  constexpr uint32_t kBoard = 0x3050A0;
  h.AddSolidPicture("panel_VenderName_1", 120, 24, kBoard);
  TPlayers& keeper = Trader();
  keeper.StartItemStall("Shop", 1);
  keeper.ScreenX = 400;
  keeper.ScreenY = 300;
  keeper.FigureHeight = 90;
  std::vector<uint16_t> pixels(800 * 600, 0);
  const TDrawTarget target{pixels.data(), 800, 600, 1600};
  const auto at = [&pixels](int32_t x, int32_t y) { return pixels[size_t(y) * 800 + size_t(x)]; };

  h.input.ClearStopObject();
  h.Move(350, 190);
  keeper.DrawStallSign(target);
  auto* sign = dynamic_cast<TVenderItem*>(keeper.StallSign.get());
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->OwnerId, kTraderId);
  EXPECT_EQ(at(340, 180), UIHarness::PixelOf(kBoard));
  EXPECT_EQ(at(459, 203), UIHarness::PixelOf(kBoard));
  EXPECT_EQ(at(339, 190), 0);
  EXPECT_EQ(at(460, 190), 0);
  EXPECT_EQ(h.input.FStopObject.get(), sign);
  sent.clear();
  h.input.Click();
  EXPECT_EQ(sent, std::vector<std::string>{"17 20 E8 03 00 00"});
  EXPECT_EQ(ground.ViewedStallOwner, kTraderId);

  // The next frame draws the same board; away from it the mouse points at nothing.
  h.input.ClearStopObject();
  h.Move(330, 190);
  keeper.DrawStallSign(target);
  EXPECT_EQ(keeper.StallSign.get(), sign);
  EXPECT_EQ(h.input.FStopObject.get(), nullptr);

  h.input.ClearStopObject();
  h.Move(350, 190);
  keeper.DrawStallSign(target);
  keeper.LeaveItemStall();
  EXPECT_EQ(keeper.StallSign, nullptr);
  EXPECT_EQ(h.input.FStopObject.get(), nullptr);

  keeper.StartItemStall("Shop", 1);
  GroundNeighbours.StallSignsHidden = [] { return true; };
  std::fill(pixels.begin(), pixels.end(), uint16_t{0});
  h.input.ClearStopObject();
  keeper.DrawStallSign(target);
  EXPECT_EQ(at(350, 190), 0);
  EXPECT_EQ(h.input.FStopObject.get(), nullptr);
  ForgetStallSeams();
}

}  // namespace
}  // namespace trade_testing
