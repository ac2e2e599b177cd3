// The item mall's data side: the goods lists and their drop rules, the featured lists, the
// room check on copies of the bag and the home, the cart payment through the points balance,
// the bonus purchase, the server's reports, and cut messages that change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/PlayerStateNeighbours.h"
#include "mall_fixture.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"

namespace mall_testing {
namespace {

// Builds n potion offers that differ only in their goods number, 1 to n. Number 0 is left out
// because an entry carrying it is dropped on loading, which would upset the counts expected by the
// callers.
std::vector<TOffer> Many(int n, uint8_t category, uint8_t mark = 0) {
  std::vector<TOffer> offers;
  for (int i = 1; i <= n; ++i) {
    TOffer o;
    o.Category = category;
    o.GoodsNumber = static_cast<uint16_t>(i);
    o.Mark = mark;
    offers.push_back(o);
  }
  return offers;
}

// Sends more entries than a list has room for and counts what is left. Categories 3 and 4 share
// one list, whose room differs by side: 132 on the points side, 120 on the bonus side. So 121
// entries of category 4 all stay on the first side and lose one on the second.
TEST_F(MallTest, EachListKeepsItsRoomOnBothSides) {
  struct TRow {
    uint8_t category;
    int sent;
    int list;
    int pointsKept;
    int bonusKept;
  };
  const TRow rows[] = {
      {1, 49, THL_ShoppingManager::kCategory1, 48, 48},
      {2, 49, THL_ShoppingManager::kCategory2, 48, 48},
      {3, 133, THL_ShoppingManager::kCategory34, 132, 120},
      {4, 121, THL_ShoppingManager::kCategory34, 121, 120},
      {5, 25, THL_ShoppingManager::kCategory5, 24, 24},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.category));
    // A load replaces the side's lists and does not add to them: the row for category 4 finds 121
    // in the list that held 132 a row earlier.
    LoadPoints(Many(row.sent, row.category));
    LoadBonus(Many(row.sent, row.category));
    EXPECT_EQ(mall.ListCount(THL_ShoppingManager::kPointsSide, row.list), row.pointsKept);
    EXPECT_EQ(mall.ListCount(THL_ShoppingManager::kBonusSide, row.list), row.bonusKept);
  }
}

// The first four offers each break one rule: an item missing from the table, an item barred from
// sale, goods number 0, and category 6. A bad entry is skipped alone, so the good one behind them
// still arrives.
TEST_F(MallTest, BadEntriesAreDroppedOneByOne) {
  TOffer unknown, noSale, noNumber, sixth, good;
  unknown.ItemId = kUnknown;
  noSale.ItemId = kNoSale;
  noNumber.GoodsNumber = 0;
  sixth.Category = 6;
  good.GoodsNumber = 9;
  LoadPoints({unknown, noSale, noNumber, sixth, good});
  const auto& list = mall.Points[THL_ShoppingManager::kCategory1];
  ASSERT_EQ(list.size(), 1u);
  // Number 9 tells the survivor apart, since the dropped offers carry 0 or the default 1.
  EXPECT_EQ(list[0].GoodsNumber, 9);
  EXPECT_EQ(list[0].Listed, 1);
  EXPECT_EQ(mall.CurrentPage, 1);
}

// A mark puts an offer on the featured list as well as on its category's list. The same three
// offers are sent to both sides, so the difference in the results comes from the side's own rule
// for mark 4.
TEST_F(MallTest, FeaturedOffers) {
  TOffer special;
  special.Category = 4;
  special.Mark = 4;
  special.GoodsNumber = 1;
  TOffer plain;
  plain.Category = 2;
  plain.GoodsNumber = 2;
  TOffer hot;
  hot.Category = 5;
  hot.Mark = 2;
  hot.GoodsNumber = 3;
  LoadPoints({special, plain, hot});
  LoadBonus({special, plain, hot});
  // These are references to the manager's lists, so the size checked at the end is that of the
  // reloaded list.
  const auto& points = mall.Points[THL_ShoppingManager::kFeatured];
  const auto& bonus = mall.Bonus[THL_ShoppingManager::kFeatured];
  ASSERT_EQ(points.size(), 2u) << "mark 4 of categories 3/4 on the points side, never mark 0";
  EXPECT_EQ(points[0].GoodsNumber, 1);
  EXPECT_EQ(points[1].GoodsNumber, 3);
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus[0].GoodsNumber, 3);
  // 40 offers in each of two categories stay below the 48 a category list holds, so 80 marked
  // offers reach the featured list and the 60 left show its own limit.
  std::vector<TOffer> marked = Many(40, 1, 1);
  for (const TOffer& o : Many(40, 2, 3)) marked.push_back(o);
  LoadPoints(marked);
  EXPECT_EQ(points.size(), 60u);
}

// With no goods the current page is 0, yet the page count is still 1, and the loaded flag is set
// just as for a filled list.
TEST_F(MallTest, AnEmptyListStillCountsAsLoaded) {
  LoadPoints({});
  EXPECT_EQ(mall.CurrentPage, 0);
  EXPECT_EQ(mall.PointsListLoaded, 1);
  EXPECT_EQ(mall.PageCount(THL_ShoppingManager::kFeatured), 1);
}

// Calls the loader directly, without the message handler in front of it. A cut found midway clears
// the lists, the cart, the balance and the total, and leaves the side marked as not loaded.
TEST_F(MallTest, AListCutInsideItsEntriesUndoesTheSide) {
  LoadPoints(Many(3, 1));
  TMallGoods g = mall.Points[THL_ShoppingManager::kCategory1][0];
  mall.AddToCart(g);
  mall.PointsBalance = 500;
  mall.CartTotal = 10;
  std::string cut = ListBytes(Many(3, 1));
  // Three entries make 33 bytes: sub-code, two bytes of count and 30 of goods. Dropping four
  // leaves the third entry with 6 of its 10 bytes, and the two whole entries before it must go
  // too.
  cut.resize(cut.size() - 4);
  mall.LoadPointGoods(cut);
  EXPECT_EQ(mall.ListCount(0, THL_ShoppingManager::kCategory1), 0);
  EXPECT_EQ(mall.CartLength, 0);
  EXPECT_EQ(mall.PointsBalance, 0);
  EXPECT_EQ(mall.CartTotal, 0);
  EXPECT_EQ(mall.PointsListLoaded, 0);
}

// Through the handler a short message is refused before it touches anything, unlike the direct
// loader call above. The balances start at 77 and 5 so that a partly read message would show: the
// cut 4B 03 carries a balance of 1.
TEST_F(MallTest, CutMessagesChangeNothing) {
  LoadPoints(Many(2, 1));
  mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory1][0]);
  mall.PointsBalance = 77;
  mall.BonusBalance = 5;
  const std::vector<std::string> cut = {
      "4B 01 03 00" + OfferHex(TOffer{}),
      "4B 01 02",
      "4B 02 05 00" + OfferHex(TOffer{}),
      "4B 03 01 00 00 00",
      "4B 04 31 75 01 01",
      "4B 05",
      "4B 08 01",
      "4B 09 00 00",
      "4B 0A FF FF",
      "4B 0B 01 00 31",
      "4B 06",
      "4B 07",
      "4B 06 01 05",
  };
  for (const std::string& hex : cut) {
    SCOPED_TRACE(hex);
    Receive(hex);
    EXPECT_EQ(mall.ListCount(0, THL_ShoppingManager::kCategory1), 2);
    EXPECT_EQ(mall.CartLength, 1);
    EXPECT_EQ(mall.PointsBalance, 77);
    EXPECT_EQ(mall.BonusBalance, 5);
  }
  EXPECT_TRUE(Notices().empty());
}

// A search matches item, category and quantity together: the pack of 10 is not found as 9. Item 0
// is never a match, and before a list is loaded the answer is no.
TEST_F(MallTest, ListedGoods) {
  TOffer sofa;
  sofa.ItemId = kSofa;
  sofa.Category = 5;
  TOffer potionIn5;
  potionIn5.Category = 5;
  potionIn5.GoodsNumber = 2;
  TOffer pack;
  pack.Category = 4;
  pack.Quantity = 10;
  pack.GoodsNumber = 3;
  EXPECT_FALSE(mall.IsGoodsListed(kPotion, 4, 10)) << "no list yet";
  LoadPoints({sofa, potionIn5, pack});
  EXPECT_TRUE(mall.IsGoodsListed(kSofa, 5, 1));
  EXPECT_FALSE(mall.IsGoodsListed(kPotion, 5, 1)) << "category 5 finds furnishings only";
  EXPECT_TRUE(mall.IsGoodsListed(kPotion, 4, 10));
  EXPECT_FALSE(mall.IsGoodsListed(kPotion, 4, 9));
  EXPECT_FALSE(mall.IsGoodsListed(0, 4, 10));
}

TEST_F(MallTest, ASpecialOfferIsCheckedTwiceWithTheWholeProduct) {
  TOffer blocks;
  blocks.ItemId = kBlock;
  blocks.Quantity = 3;
  blocks.Mark = 4;
  LoadPoints({blocks});
  mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory1][0]);
  // Two packs of three blocks are 6 units, and mark 4 asks for that room twice, 12 in all. Ten
  // free places would do for a single check, so the refusal below proves the second one.
  mall.CartCounts[1] = 2;
  // Blocks of 1 x 2 in a bag of ten rows: 25 fit; the check needs 6 and then 6 more.
  for (int slot = 1; slot <= 30; ++slot) {
    int at = slot;
    bag.PlaceItem(kPotion, 1, at);
  }
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kBagFull) << "four rows left: 10 blocks";
  bag.Clear();
  for (int slot = 1; slot <= 20; ++slot) {
    int at = slot;
    bag.PlaceItem(kPotion, 1, at);
  }
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kFits) << "six rows: 15 blocks";
  // The check tries the goods on a copy, so the real bag must still hold one potion in slots 1 to
  // 20 and nothing beyond.
  for (int slot = 1; slot <= 50; ++slot) EXPECT_EQ(bag.At(slot).Count, slot <= 20 ? 1 : 0);
  // A count of 50 and a quantity of 6 is 300 units: the byte would wrap to 44.
  mall.Cart[1].ItemId = kPotion;
  mall.Cart[1].Quantity = 6;
  // Without mark 4 the units are checked once; doubled, even the 246 units below would not fit in
  // 250.
  mall.Cart[1].Mark = 0;
  mall.CartCounts[1] = 50;
  bag.Clear();
  for (int slot = 1; slot <= 45; ++slot) {
    int at = slot;
    bag.PlaceItem(kHat, 1, at);
  }
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kBagFull) << "five stacks hold 250";
  mall.CartCounts[1] = 41;
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kFits) << "246 units";
}

// A furnishing is measured against the home's furniture records, so the empty bag does not help
// once those are full. The balance request still goes out, but no order follows it.
TEST_F(MallTest, FurnishingsNeedAFreeRecordOfTheHome) {
  TOffer sofa;
  sofa.ItemId = kSofa;
  sofa.Category = 5;
  LoadPoints({sofa});
  mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory5][0]);
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kFits);
  FillHome();
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kNoFurnitureRoom);
  mall.AskToPay();
  Points(100);
  EXPECT_EQ(LastNotice().Text, "可存放家具的空間不足"_b5);
  EXPECT_EQ(sent, std::vector<std::string>{"22 01 01"});
}

TEST_F(MallTest, TheBonusSideChecksOneUnitOfItsSelection) {
  TOffer blocks;
  blocks.ItemId = kBlock;
  blocks.Quantity = 2;
  blocks.GoodsNumber = 7;
  LoadBonus({blocks});
  mall.Side = THL_ShoppingManager::kBonusSide;
  mall.BonusSelection = mall.Bonus[THL_ShoppingManager::kCategory1][0];
  LoadPoints({});
  // Leaves slots 41 and 46 to 50 free. A row has five slots, so 46 lies under 41 and only that
  // pair can take a 1 x 2 block.
  for (int slot = 1; slot <= 45; ++slot) {
    int at = slot;
    if (slot != 41) bag.PlaceItem(kPotion, 1, at);
  }
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kBagFull) << "room for one block of two";
  mall.BonusSelection.Quantity = 1;
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kFits);
  mall.BonusSelection.Mark = 4;
  EXPECT_EQ(mall.CheckRoom(), THL_ShoppingManager::kFits) << "never twice on this side";
}

// Starts with one cart entry: price 100 at discount 50 charges 50. The tests below rely on that
// total: 30 + 20 points pay it, 49 do not. Item 30001 is 0x7531, so it shows as "31 75" in the
// messages.
class MallPayTest : public MallTest {
 public:
  MallPayTest() {
    TOffer potion;
    potion.ItemId = 30001;
    potion.GoodsNumber = 7;
    potion.Price = 100;
    potion.Discount = 50;
    LoadPoints({potion});
    mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory1][0]);
    mall.CartTotal = mall.CartSum();
  }
};

TEST_F(MallPayTest, TheBalanceArrivesAndTheOrderGoes) {
  mall.AskToPay();
  mall.AskToPay();
  EXPECT_EQ(sent, std::vector<std::string>{"22 01 01"}) << "a second press waits for the first";
  // The two amounts are added up, 30 + 20, and their arrival is what releases the waiting order.
  Points(30, 20);
  EXPECT_EQ(sent, (std::vector<std::string>{"22 01 01", "4B 01 01 31 75 01 01 07 00"}))
      << "a total equal to the balance passes";
  // Sending the order takes nothing off the balance; a later 4B 03 report brings the new amount.
  EXPECT_EQ(mall.PointsBalance, 50);
  EXPECT_EQ(mall.PurchasePending, 0);
  EXPECT_TRUE(mall.OrderText.empty());
}

TEST_F(MallPayTest, TooFewPointsStopTheOrder) {
  mall.AskToPay();
  Points(49);
  EXPECT_EQ(LastNotice().Text, "擁有點數不足，無法交易"_b5);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_EQ(mall.CartLength, 1);
}

// Adding an entry equal to one in the cart makes a second entry and does not raise the first one's
// count. The order's length byte says 2 although just one entry follows. When no entry has a
// count, nothing is sent and the cart is reported empty.
TEST_F(MallPayTest, EntriesOfCountZeroAreLeftOutButCounted) {
  mall.AddToCart(mall.Cart[1]);
  mall.CartCounts[2] = 0;
  mall.SendOrder(0);
  EXPECT_EQ(sent.back(), "4B 01 02 31 75 01 01 07 00");
  mall.CartCounts[1] = 0;
  sent.clear();
  mall.SendOrder(0);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"購物車清單是空的"_b5, 1500}));
}

// The points shop takes the points beside the mall and the games, not in their place: a cart
// waiting for its payment is paid while the shop is open.
TEST_F(MallPayTest, ThePointsMessageGoesToItsFirstTaker) {
  struct TRow {
    const char* name;
    bool pointsShop;
    bool pending;
    bool shown;
    bool game;
    bool told;
  };
  // The mall comes first, if a payment waits or its window is shown, then the prize game. The
  // remaining points are told as a notice only if nobody took them, and the points shop counts as
  // a taker there.
  const TRow rows[] = {
      {"points shop, payment waits", true, true, true, true, false},
      {"points shop, mall shown", true, false, true, true, false},
      {"points shop, prize game", true, false, false, true, false},
      {"points shop alone", true, false, false, false, false},
      {"payment waits", false, true, false, true, false},
      {"mall shown", false, false, true, true, false},
      {"prize game", false, false, false, true, false},
      {"nobody", false, false, false, false, true},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    int gameTook = 0;
    int shopTook = 0;
    // Both handlers hold references to this row's counters, so they are set again for every row
    // before the points arrive.
    PlayerStateNeighbours.PointsShopTakesPoints = [&](int32_t, bool) {
      shopTook += row.pointsShop ? 1 : 0;
      return row.pointsShop;
    };
    PlayerStateNeighbours.MiniGameTakesPoints = [&](int32_t) { return row.game && ++gameTook > 0; };
    mallShown = row.shown;
    mall.PurchasePending = row.pending ? 1 : 0;
    mall.PointsBalance = 0;
    sent.clear();
    notices.ClearLines();
    const size_t lines = ChatLines();
    Points(500);
    EXPECT_EQ(shopTook, row.pointsShop ? 1 : 0);
    EXPECT_EQ(mall.PointsBalance, row.pending || row.shown ? 500 : 0);
    EXPECT_EQ(sent.size(), row.pending ? 1u : 0u);
    EXPECT_EQ(gameTook, row.game && !row.pending && !row.shown ? 1 : 0);
    EXPECT_EQ(Notices(),
              row.told ? std::vector<std::string>{"剩餘點數:500"_b5} : std::vector<std::string>{});
    if (!row.told) EXPECT_EQ(ChatLines(), lines);
  }
}

// A result names its entry by item, quantity, count and goods number. The cart holds counts 1, 2,
// 1, so a result for count 1 fits the first and third entries; removing the first leaves 2, 1. A
// failure tells the player and keeps the entry.
TEST_F(MallPayTest, ResultsTakeTheFirstOfEqualEntries) {
  mall.AddToCart(mall.Cart[1]);
  mall.CartCounts[2] = 2;
  mall.AddToCart(mall.Cart[1]);
  Receive("4B 04 31 75 01 01 07 00 01");
  ASSERT_EQ(mall.CartLength, 2);
  EXPECT_EQ(mall.CartCounts[1], 2) << "the first entry of count 1 went, the rest moved up";
  EXPECT_EQ(mall.CartCounts[2], 1);
  EXPECT_EQ(mall.CartChanged, 1);
  Receive("4B 04 31 75 01 01 07 00 00");
  EXPECT_EQ(LastNotice().Text, "購買 [Potion] 失敗"_b5);
  EXPECT_EQ(mall.CartLength, 2);
  Receive("4B 04 31 75 01 00 07 00 01");
  EXPECT_EQ(mall.CartLength, 2) << "count 0 names nothing";
}

// A report gives the new balance, then the charge. The balance is stored even when the charge is
// 0, but the chat stays silent. The sofa's report has a third line, on where furnishings are kept.
TEST_F(MallPayTest, PurchaseReports) {
  size_t lines = ChatLines();
  Receive("4B 03 " + Hex32(40) + " " + Hex32(0) + " 31 75 02");
  EXPECT_EQ(mall.PointsBalance, 40);
  EXPECT_EQ(ChatLines(), lines) << "nothing charged, nothing told";
  Receive("4B 03 " + Hex32(30) + " " + Hex32(10) + " 31 75 02");
  EXPECT_EQ(ChatFrom(lines).size(), 2u);
  lines = ChatLines();
  Receive("4B 09 " + Hex32(5) + " " + Hex32(10) + " " + Hex16(kSofa) + " 00");
  EXPECT_EQ(mall.BonusBalance, 5);
  const std::vector<std::string> told = ChatFrom(lines);
  ASSERT_EQ(told.size(), 3u);
  EXPECT_NE(told[0].find("購買 Sofa 成功，扣除紅利點數:10"_b5), std::string::npos);
  EXPECT_NE(told[1].find("傢俱已存放至帳棚提領區中"_b5), std::string::npos);
  EXPECT_NE(told[2].find("剩餘紅利點數:5"_b5), std::string::npos);
}

TEST_F(MallPayTest, RefusalsAndTheBonusBalance) {
  struct TRow {
    uint8_t reason;
    const char* notice;
    bool clears;
  };
  // Reasons 1 to 3 end the waiting purchase, the third without a word; reason 4 is unknown and
  // leaves it waiting.
  const TRow rows[] = {
      {1, "伺服器忙碌中", true}, {2, "跨年限定,目前無法購買", true}, {3, "", true}, {4, "", false}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.reason));
    notices.ClearLines();
    mall.PurchasePending = 1;
    Receive("4B 05 " + Hex8(row.reason));
    EXPECT_EQ(LastNotice().Text, codepage::Utf8ToBig5(row.notice));
    EXPECT_EQ(mall.PurchasePending, row.clears ? 0 : 1);
  }
  // System reminders also run in the chat's ticker, one entry a line, unwrapped and unfiltered.
  const auto& ticker = chat.TickerQueue;
  size_t lines = ticker.size();
  Receive("4B 08 " + Hex16(49999));
  ASSERT_EQ(ticker.size(), lines + 1);
  EXPECT_NE(ticker.back().find("剩餘紅利點數:49999"_b5), std::string::npos);
  lines = ticker.size();
  // 50000 is the first balance that adds the line about the limit; 49999 above gave one line only.
  Receive("4B 08 " + Hex16(50000));
  ASSERT_EQ(ticker.size(), lines + 2);
  EXPECT_NE(ticker[lines].find("剩餘紅利點數:50000"_b5), std::string::npos);
  EXPECT_NE(ticker.back().find("上限為60000"_b5), std::string::npos);
  ctrl.InGame = 0;
  lines = ticker.size();
  Receive("4B 08 " + Hex16(50001));
  EXPECT_EQ(ticker.size(), lines) << "out of the game nothing is told";
  EXPECT_EQ(mall.BonusBalance, 50001);
}

// The update finds the potion again although its goods number went from 7 to 70, and takes over
// the new offer with the old count of 3. The block is no longer listed, so its entry goes and its
// count returns to 0.
TEST_F(MallPayTest, AnUpdateKeepsWhatIsStillListed) {
  TOffer potion;
  potion.ItemId = 30001;
  potion.GoodsNumber = 7;
  potion.Price = 100;
  potion.Discount = 50;
  TOffer block;
  block.ItemId = kBlock;
  block.GoodsNumber = 8;
  LoadPoints({potion, block});
  mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory1][0]);
  mall.AddToCart(mall.Points[THL_ShoppingManager::kCategory1][1]);
  mall.CartCounts[1] = 3;
  potion.GoodsNumber = 70;
  Receive(ListHex(2, {potion}));
  EXPECT_EQ(Notices(), (std::vector<std::string>{"物品清單更新了"_b5, "購物車已經重新整理了"_b5}));
  ASSERT_EQ(mall.CartLength, 1);
  EXPECT_EQ(mall.Cart[1].GoodsNumber, 70) << "the fresh offer, the old count";
  EXPECT_EQ(mall.CartCounts[1], 3);
  EXPECT_EQ(mall.CartCounts[2], 0);
  EXPECT_EQ(mall.CartChanged, 1);
}

// A bonus purchase sends its order at once, with no balance request before it. Sub-code 5 is the
// bonus order when sent, but a refusal when received.
TEST_F(MallPayTest, ABonusPurchase) {
  TOffer potion;
  potion.ItemId = 30001;
  potion.GoodsNumber = 7;
  LoadBonus({potion});
  mall.Side = THL_ShoppingManager::kBonusSide;
  mall.BonusSelection = mall.Bonus[THL_ShoppingManager::kCategory1][0];
  mall.PurchasePending = 1;
  mall.BuyWithBonus();
  EXPECT_EQ(sent, std::vector<std::string>{"4B 05 01 31 75 01 01 07 00"});
  EXPECT_EQ(mall.PurchasePending, 0);
  EXPECT_TRUE(mall.OrderText.empty());
  Receive(ListHex(11, {}));
  EXPECT_EQ(LastNotice().Text, "物品清單更新了"_b5);
  EXPECT_EQ(mall.ListCount(THL_ShoppingManager::kBonusSide, THL_ShoppingManager::kCategory1), 0);
}

// The charge is price times discount over 100. 13 at 50 is 6.5 and must give 7, where rounding
// halves to even would give 6. 65535 at 255 gives 167114.25, so the result needs more than 16
// bits.
TEST(MallPrices, HalvesRoundUp) {
  struct TRow {
    uint16_t price;
    uint8_t discount;
    int32_t charged;
  };
  const TRow rows[] = {{100, 100, 100}, {15, 50, 8},          {13, 50, 7},
                       {99, 33, 33},    {65535, 255, 167114}, {10, 0, 0}};
  for (const TRow& row : rows) {
    TMallGoods g;
    g.Price = row.price;
    g.Discount = row.discount;
    EXPECT_EQ(ChargedPrice(g), row.charged) << row.price << " " << int{row.discount};
  }
}

}  // namespace
}  // namespace mall_testing
