// The buyer's window of an item stall: the goods the server lists, the units chosen, the bag
// and money checks and the purchase request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/FigureMessageNeighbours.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_BasicConnect.h"
#include "support/big5_literal.h"
#include "trade/RE_BuyItemStallForm.h"
#include "trade_fixture.h"

namespace trade_testing {
namespace {

struct TGoodSpec {
  uint8_t key = 0;
  uint16_t item = 0;
  uint8_t count = 0;
  int32_t price = 0;
  int32_t check = 0;
};

// 23/33 from the server: owner, card days, points, price and kind, then 39-byte goods.
std::string StallGoods(int32_t owner, int32_t cardPrice, const std::vector<TGoodSpec>& goods,
                       int32_t days = 30) {
  TMessageWriter m(std::string{23, 33});
  m.Long(owner).Long(days).Long(0).Long(cardPrice).Byte(0);
  for (const TGoodSpec& g : goods) {
    m.Byte(g.key).Word(g.item).Byte(g.count).Byte(0).Long(g.price);
    m.Bytes(std::string(18, '\0'));
    m.Long(g.check).Word(0).Long(0).Word(0);
  }
  return ToHex(m.Take());
}

class BuyStallTest : public TradeTest {
 public:
  BuyStallTest() { InstallBuyItemStall(); }
  ~BuyStallTest() override {
    FigureMessageNeighbours = {};
    ThrowThingNeighbours = {};
  }

  TRe_BuyItemStallForm& buy = h.AddWindow<TRe_BuyItemStallForm>();
  ScopedGlobal<TRe_BuyItemStallForm*> w8{Re_BuyItemStallForm, &buy};
};

TEST_F(BuyStallTest, APurchaseGoesOutWholeWithTheCheckValue) {
  Receive(StallGoods(kTraderId, 0, {{5, kHerb, 10, 30, 7}}));
  ASSERT_TRUE(buy.Visible);
  EXPECT_EQ(buy.OwnerName, "Trader");
  buy.SelectUnits(0, 2);
  sent.clear();
  buy.Buy();
  EXPECT_EQ(sent, std::vector<std::string>{"17 21 E8 03 00 00 05 02 31 75 07 00 00 00"});
  EXPECT_FALSE(buy.Visible);
}

TEST_F(BuyStallTest, TheCardRowComesFirstAndTheRowsEndAtAnUnknownItem) {
  Receive(StallGoods(kTraderId, 500,
                     {{1, kHerb, 5, 10},
                      {2, kPotion, 5, 10},
                      {3, kHerb, 1, 10},
                      {4, kPotion, 1, 10},
                      {6, kHerb, 1, 10},
                      {7, kHerb, 1, 10}}));
  ASSERT_EQ(buy.Rows.size(), 6u);  // the card and five goods; the sixth good is ignored
  EXPECT_EQ(buy.Rows[0].SlotKey, 99);
  EXPECT_EQ(buy.Rows[0].Count, 1);
  EXPECT_EQ(buy.Rows[0].Price, 500);
  Receive(StallGoods(kTraderId, 0, {{1, kHerb, 5, 10}, {2, 9999, 5, 10}, {3, kPotion, 5, 10}}));
  ASSERT_EQ(buy.Rows.size(), 2u);
  EXPECT_EQ(buy.Rows[1].ItemId, 0);
  // A cut good is no good.
  const std::string whole = StallGoods(kTraderId, 0, {{1, kHerb, 5, 10}});
  Receive(whole.substr(0, whole.size() - 3));
  EXPECT_EQ(buy.Rows.size(), 0u);
}

TEST_F(BuyStallTest, UnitsAreChosenUpToWhatRemains) {
  Receive(StallGoods(kTraderId, 0, {{1, kHerb, 50, 10}, {2, kPotion, 5, 99999999}}));
  buy.SelectUnits(0, 30);
  buy.SelectUnits(0, 30);  // only 20 remain: refused
  EXPECT_EQ(buy.Chosen[1].Count, 30);
  EXPECT_EQ(buy.Rows[0].Count, 20);
  buy.SelectUnits(0, 20);
  EXPECT_EQ(buy.Chosen[1].Count, 50);
  EXPECT_EQ(buy.Rows[0].Count, 0);
  // Eight-digit prices go one unit at a time.
  buy.SelectUnits(1, 2);
  EXPECT_EQ(buy.Chosen[2].Row, -1);
  buy.SelectUnits(1, 1);
  buy.SelectUnits(1, 1);
  EXPECT_EQ(buy.Chosen[2].Count, 2);
  EXPECT_EQ(buy.Total(), 50 * 10 + int64_t{2} * 99999999);
  buy.ReturnUnits(1);
  EXPECT_EQ(buy.Rows[0].Count, 50);
  EXPECT_EQ(buy.Chosen[1].Row, -1);
}

TEST_F(BuyStallTest, TheTotalIsCheckedInSixtyFourBits) {
  std::vector<TGoodSpec> goods;
  for (uint8_t k = 1; k <= 5; ++k) goods.push_back({k, kHerb, 50, 90000000});
  Receive(StallGoods(kTraderId, 0, goods));
  // One unit at a time above 99,999,998 does not hold here: 90,000,000 goes in fifties.
  for (int row = 0; row < 5; ++row) buy.SelectUnits(row, 50);
  EXPECT_EQ(buy.Total(), int64_t{5} * 50 * 90000000);
  player.Money = 99999999;
  sent.clear();
  buy.Buy();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"身上金錢不足夠"_b5, 1200}));
  EXPECT_EQ(sent, std::vector<std::string>{});
  EXPECT_TRUE(buy.Request.empty());
}

TEST_F(BuyStallTest, GoodsThatDoNotFitTheBagSendNothing) {
  TRe_ItemGridForm bagWindow;
  ScopedGlobal<TRe_ItemGridForm*> bag{BagWindow, &bagWindow};
  int slot = 0;
  bagWindow.Grid.PlaceItem(kChest, 1, slot);
  slot = 0;
  bagWindow.Grid.PlaceItem(kChest, 1, slot);
  Receive(StallGoods(kTraderId, 0, {{1, kChest, 1, 10}}));
  buy.SelectUnits(0, 1);
  ClearNotices();
  sent.clear();
  buy.Buy();
  EXPECT_EQ(LastNotice(), TNoticeSeen{});
  EXPECT_EQ(sent, std::vector<std::string>{});
  EXPECT_TRUE(buy.Visible);
}

TEST_F(BuyStallTest, TheOwnersClosingClosesTheWindowAndTheLevelAndGameRules) {
  Receive(StallGoods(kTraderId, 0, {{1, kHerb, 5, 10}}));
  buy.SelectUnits(0, 1);
  player.Level = 24;
  buy.Buy();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"玩家等級未滿25級！"_b5, 2000}));
  player.Level = 40;
  ItemNeighbours.MiniGameOp = [] { return uint8_t{1}; };
  buy.Buy();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"目前禁止此功能"_b5, 1200}));
  ItemNeighbours = {};
  ClearNotices();
  Receive("17 20 E8 03 00 00");
  EXPECT_FALSE(buy.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"對方已經收攤"_b5, 2000}));
}

TEST_F(BuyStallTest, TheCountBoxBuysUnitsOfTheOpenRow) {
  Receive(StallGoods(kTraderId, 0, {{1, kHerb, 40, 10}}));
  buy.CountRow = 0;
  EXPECT_TRUE(ThrowThingNeighbours.StallShown());
  EXPECT_EQ(ThrowThingNeighbours.StallSelectedCount(), 40);
  ThrowThingNeighbours.StallPurchase(15);
  EXPECT_EQ(buy.Chosen[1].Count, 15);
  EXPECT_EQ(buy.Rows[0].Count, 25);
}

}  // namespace
}  // namespace trade_testing
