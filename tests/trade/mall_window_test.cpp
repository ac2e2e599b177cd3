// The item mall window, its cart and box windows and its two corners: tabs, sides and pages,
// adding to the cart, trying on, the game corner's requests, the cart's counts and deletions,
// the box contents, and the forge corner's checks, questions and results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/Se_TalkMsgFormPlus.h"
#include "items/ReadLuckyBag.h"
#include "mall_fixture.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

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
  window.TabClick(2);
  EXPECT_EQ(window.PageCount(), 2);
  EXPECT_TRUE(window.NextPageButton->Animating);
  EXPECT_FALSE(window.PrevPageButton->Animating);
  window.NextPage();
  EXPECT_EQ(mall.CurrentPage, 2);
  EXPECT_NE(window.RowGoods(1), nullptr);
  EXPECT_EQ(window.RowGoods(2), nullptr) << "the second page shows one row";
  EXPECT_FALSE(window.NextPageButton->Animating);
  EXPECT_TRUE(window.PrevPageButton->Animating);
  window.SetSide(THL_ShoppingManager::kBonusSide);
  EXPECT_EQ(mall.CurrentPage, 2) << "a side change keeps the page";
  EXPECT_FALSE(window.TabButtons[6]->Visible);
  EXPECT_FALSE(window.TabButtons[7]->Visible);
  EXPECT_TRUE(window.BuyButtons[1]->Visible);
  EXPECT_FALSE(window.CartButtons[1]->Visible);
  window.TabClick(3);
  EXPECT_EQ(mall.CurrentPage, 1) << "a tab change goes to page 1";
  window.SetSide(THL_ShoppingManager::kPointsSide);
  window.TabClick(7);
  EXPECT_EQ(window.CurrentTab, 7);
  EXPECT_FALSE(window.CartButtons[1]->Visible);
  window.SetSide(THL_ShoppingManager::kBonusSide);
  EXPECT_EQ(window.CurrentTab, 1);
}

TEST_F(MallWindowTest, AddingToTheCart) {
  window.TabClick(2);
  window.AddRowToCart(1);
  EXPECT_EQ(LastNotice().Text, "已將 [Potion] 加入購物車"_b5);
  EXPECT_TRUE(cart.Visible);
  EXPECT_FALSE(window.Visible) << "the cart and the mall exclude each other";
  window.Show();
  for (int i = 2; i <= 7; ++i) window.AddRowToCart(1);
  EXPECT_EQ(mall.CartLength, 7);
  EXPECT_EQ(mall.CartCounts[7], 1) << "a repeated offer is an entry of its own";
  window.Show();
  window.AddRowToCart(1);
  EXPECT_EQ(LastNotice().Text, "購物車已滿"_b5);
  EXPECT_EQ(mall.CartLength, 7);
}

TEST_F(MallWindowTest, TryingOnAndTakingOff) {
  window.TabClick(3);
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
  window.TabClick(6);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"暫不開放"_b5, 1000}));
  EXPECT_NE(window.CurrentTab, 6);
  Receive("4B 07 01");
  window.TabClick(6);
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
  window.TabClick(2);
  window.AddRowToCart(1);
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
    window.TabClick(7);
    mall.PointsBalance = 100;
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
  window.ForgeCellClick(10);
  EXPECT_EQ(window.ForgeSlot, 10);
  EXPECT_EQ(window.ForgeCost, 3);
  window.ForgeCellClick(10);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"已鎖定"_b5, 1000}));
  Put(11, 18071);
  window.ForgeCellClick(11);
  EXPECT_EQ(LastNotice(),
            (testing_support::TNoticeShown{"Odd" + std::string("不可鍛造"_b5), 3000}));
  EXPECT_EQ(window.ForgeSlot, 0);
  Put(12, kSword, 1, 200);
  window.ForgeCellClick(12);
  EXPECT_EQ(LastNotice().Text, "已達鍛造上限"_b5);
  window.ForgeCellClick(10);
  stores.Bag[10].ForgeLevel = 200;
  window.ForgeSend();
  EXPECT_EQ(LastNotice().Text, "已達鍛造上限"_b5);
  EXPECT_TRUE(sent.empty());
}

TEST_F(ForgeTest, EnhanceLevels) {
  Put(1, 13060);
  window.ForgeCellClick(1);
  EXPECT_TRUE(window.EnhanceMode);
  EXPECT_EQ(window.EnhanceLevelText, "+3");
  for (uint16_t top : {uint16_t{18069}, uint16_t{11146}}) {
    SCOPED_TRACE(top);
    Put(2, top);
    window.ForgeCellClick(2);
    window.ForgeConfirm();
    EXPECT_EQ(LastNotice().Text, "已達強化上限"_b5);
    EXPECT_FALSE(service.Visible);
  }
  for (int slot = 1; slot <= 50; ++slot) {
    int at = slot;
    bag.PlaceItem(kToken, 1, at);
  }
  window.ForgeCellClick(1);
  window.ForgeConfirm();
  EXPECT_EQ(LastNotice().Text, "物品欄已滿"_b5);
}

TEST_F(ForgeTest, TokensThenPoints) {
  Put(10, kSword, 1, 4);
  Put(20, kToken, 3);
  window.ForgeCellClick(10);
  window.ForgeConfirm();
  ASSERT_TRUE(service.Visible);
  service.OkClick();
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
  service.OkClick();
  EXPECT_EQ(sent.size(), 4u);
  Receive("4B 06 02");
  window.ForgeConfirm();
  EXPECT_EQ(sent.size(), 5u) << "asked once, then on with points";
  Receive("4B 06 01 33 09 00");
  EXPECT_EQ(stores.Bag[10].ForgeLevel, 5) << "a slot outside the bag changes nothing";
}

}  // namespace
}  // namespace mall_testing
