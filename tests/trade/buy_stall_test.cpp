// The buyer's window of an item stall: the goods the server lists, the units chosen, the bag
// and money checks and the purchase request.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "characters/FigureMessageNeighbours.h"
#include "common/golden_frame.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_BasicConnect.h"
#include "platform/clock.h"
#include "samplefolder/sample_folder.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "trade/RE_BuyItemStallForm.h"
#include "trade_fixture.h"
#include "ui/se_RowRecord.h"
#include "ui/se_ScrollButton.h"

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

// A right click on a chosen cell gives its units back to their row.
TEST_F(BuyStallTest, ARightClickOnAChosenCellGivesTheUnitsBack) {
  Receive(StallGoods(kTraderId, 0, {{1, kHerb, 50, 10}, {2, kPotion, 5, 10}}));
  buy.SelectUnits(0, 30);
  buy.SelectUnits(1, 2);
  const TRect cell = buy.ChosenCells[1]->GetScreenRect();
  const int32_t x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
  h.Move(x, y);
  h.Frame();
  h.Press(kMouseRight, x, y);
  h.Release(kMouseRight, x, y);
  EXPECT_EQ(buy.Rows[0].Count, 50);
  EXPECT_EQ(buy.Chosen[1].Row, -1);
  EXPECT_EQ(buy.Chosen[2].Count, 2);
  EXPECT_EQ(buy.Total(), 20);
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
  MiniGameNeighbours.RunningOp = [] { return uint8_t{1}; };
  buy.Buy();
  EXPECT_EQ(LastNotice(), (TNoticeSeen{"目前禁止此功能"_b5, 1200}));
  ItemNeighbours = {};
  MiniGameNeighbours = {};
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

// A row's name carries the refine level; its description joins the parts the item has: the
// effects with the modifier nibbles and the refine and inlay bonuses, the level limit, the
// uses left and the time left in front, the condition (a container's content before it), the
// inlay, the seal resistance and the item's own text; some categories show their own text
// alone.
TEST_F(BuyStallTest, TheRowsDescribeTheGoods) {
  constexpr uint16_t kBlade = 20021, kArmour = 20022, kRing = 20023, kGem = 30021;
  constexpr uint16_t kBottle = 30022, kTonic = 30023, kSealer = 30024, kBag = 34194;
  constexpr uint16_t kBadge = 20024;
  TItemRecord blade = Item(kBlade, "Blade", 0, 1, 1);
  blade.EquipSlot = 1;
  blade.Effect1 = 210;
  blade.Effect1Value = 120;
  blade.Effect2 = 250;
  blade.Effect2Value = 130;
  blade.Level = 30;
  TItemRecord armour = Item(kArmour, "Armour", 0, 1, 1);
  armour.EquipSlot = 2;
  armour.Effect1 = 211;
  armour.Effect1Value = 110;
  armour.Effect2 = 207;
  armour.Effect2Value = 150;
  TItemRecord ring = Item(kRing, "Ring", 0, 1, 1);
  ring.EquipSlot = 4;
  ring.TimeLimit = 30;
  ring.Description = "RING";
  TItemRecord gem = Item(kGem, "Gem", 52, 1, 1);
  gem.SubIndex = 3;
  TItemRecord bottle = Item(kBottle, "Bottle", 0, 1, 1);
  bottle.Kind = 151;
  bottle.Effect1 = 25;
  bottle.Effect1Value = 1100;
  TItemRecord tonic = Item(kTonic, "Tonic", 0, 1, 1);
  tonic.Kind = 130;
  tonic.UseCount = 5;
  tonic.Description = "TONIC";
  TItemRecord sealer = Item(kSealer, "Sealer", 23, 1, 1);
  sealer.Kind = 145;
  sealer.Effect1Value = 115;
  TItemRecord bag = Item(kBag, "Bag", 0, 1, 1);
  bag.EquipSlot = 9;
  TItemRecord badge = Item(kBadge, "Badge", 20, 1, 1);
  badge.EquipSlot = 1;
  badge.Effect1 = 210;
  badge.Effect1Value = 120;
  badge.Description = "BADGE";
  // The badge again in the other categories that show their own text alone.
  constexpr uint8_t kOwnTextCategories[] = {21, 22, 37, 38};
  std::vector<TItemRecord> records{
      Item(kHerb, "Herb", 0, 1, 1), blade, armour, ring, gem, bottle, tonic, sealer, bag, badge};
  for (size_t k = 0; k < std::size(kOwnTextCategories); ++k) {
    TItemRecord other = badge;
    other.Id = static_cast<uint16_t>(kBadge + 1 + k);
    other.Category = kOwnTextCategories[k];
    records.push_back(other);
  }
  table.Load(datwriters::MakeItemDat(records));
  const double now = 46000.5;
  const auto good = [](uint16_t id, const std::function<void(TItemAttributes&)>& set = {}) {
    TStallGood g;
    g.ItemId = id;
    g.Count = 1;
    if (set) set(g.Attributes);
    return g;
  };
  const struct {
    const char* name;
    TStallGood good;
    std::string shown;
    std::string text;
  } rows[] = {
      {"one raised effect, refined and inlaid: J 2 x 3 and A 2 x 2",
       good(kBlade,
            [](TItemAttributes& a) {
              a.ForgeLevel = 2;
              a.Attr8 = kGem;
            }),
       "Blade+2", "ATK:+20+6+4 " + "限等30 狀況:完好 鑲入:Gem"_b5},
      {"the modifier nibbles", good(kBlade, [](TItemAttributes& a) { a.Attr11 = 0x30; }), "Blade",
       "ATK:+23 " + "限等30 狀況:完好"_b5},
      {"both raised: A is the level; worn",
       good(kArmour,
            [](TItemAttributes& a) {
              a.ForgeLevel = 2;
              a.Condition = static_cast<uint8_t>(-60);
            }),
       "Armour+2", "DEF:+10+2, MaxHp:+50+2 " + "狀況:堪用"_b5},
      {"condition -56", good(kArmour, [](TItemAttributes& a) { a.Condition = 200; }), "Armour",
       "DEF:+10, MaxHp:+50 " + "狀況:耗損"_b5},
      {"condition -1", good(kArmour, [](TItemAttributes& a) { a.Condition = 255; }), "Armour",
       "DEF:+10, MaxHp:+50 " + "狀況:毀壞"_b5},
      {"a refill bottle: what is left", good(kBottle, [](TItemAttributes& a) { a.Attr6 = 250; }),
       "Bottle", "Hp: 750/1000"},
      {"uses left in front", good(kTonic, [](TItemAttributes& a) { a.Condition = 100; }), "Tonic",
       "(次數: 3次) TONIC"_b5},
      {"time left in front", good(kRing, [now](TItemAttributes& a) { a.StartTime = now - 0.25; }),
       "Ring", "(時效:1天) 狀況:完好 RING"_b5},
      {"time not yet running", good(kRing, [now](TItemAttributes& a) { a.StartTime = now + 1; }),
       "Ring", "(時效:1天6小時) 狀況:完好 RING"_b5},
      {"the last hour", good(kRing, [now](TItemAttributes& a) { a.StartTime = now - 29.5 / 24; }),
       "Ring", "(時效:1小時內) 狀況:完好 RING"_b5},
      {"run out", good(kRing, [now](TItemAttributes& a) { a.StartTime = now - 2; }), "Ring",
       "(時效:已損壞) 狀況:完好 RING"_b5},
      {"a start date that is no number",
       good(kRing, [](TItemAttributes& a) { a.StartTime = std::nan(""); }), "Ring",
       "(時效:已損壞) 狀況:完好 RING"_b5},
      {"a start date far ahead", good(kRing, [](TItemAttributes& a) { a.StartTime = 1e300; }),
       "Ring", "(時效:1天6小時) 狀況:完好 RING"_b5},
      {"seal resistance", good(kSealer), "Sealer", ":+15 " + std::string("(抗封印效果:15%)"_b5)},
      {"a container's content before its condition",
       good(kBag,
            [](TItemAttributes& a) {
              a.Attr15 = kHerb;
              a.ForgeLevel = 1;
            }),
       "Bag", "內容:Herb+1 狀況:完好"_b5},
      {"category 20: the own text alone", good(kBadge), "Badge", "BADGE"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StallGoodName(table, row.good), row.shown);
    EXPECT_EQ(StallGoodDescription(table, row.good, now), row.text);
  }
  EXPECT_EQ(StallGoodDescription(table, good(9999), now), "");
  for (size_t k = 0; k < std::size(kOwnTextCategories); ++k) {
    SCOPED_TRACE(int{kOwnTextCategories[k]});
    EXPECT_EQ(StallGoodDescription(table, good(static_cast<uint16_t>(kBadge + 1 + k)), now),
              "BADGE");
  }

  // The window's rows: the card's name twice, then each good's icon, name and description.
  platform::FakeClock clock(now);
  platform::ScopedClock scoped(clock);
  Receive(StallGoods(kTraderId, 500, {{1, kBlade, 1, 10}, {2, kTonic, 1, 10}}));
  ASSERT_EQ(buy.RowTexts.size(), 3u);
  EXPECT_EQ(buy.RowTexts[0].Name, "星砂儲值卡30天"_b5);
  EXPECT_EQ(buy.RowTexts[0].Description, buy.RowTexts[0].Name);
  EXPECT_EQ(buy.RowTexts[1].Name, "Blade");
  EXPECT_EQ(buy.RowTexts[1].Description, "ATK:+20 " + "限等30 狀況:完好"_b5);
  EXPECT_EQ(buy.RowTexts[1].Icon, table.GetIconIndex(kBlade));
  EXPECT_EQ(buy.RowTexts[2].Description, "(次數: 5次) TONIC"_b5);
}

// A press in the goods list and the click that follows choose the row under the mouse; a
// click with no press in the list since, or below the last row, chooses nothing.
TEST_F(BuyStallTest, AClickInTheListChoosesTheRowUnderIt) {
  Receive(StallGoods(kTraderId, 0, {{1, kHerb, 5, 10}, {2, kPotion, 5, 10}}));
  const TPoint at = buy.GetScreenPos();
  const int32_t x = at.X + 26 + 100;
  const int32_t second = at.Y + 82 + 56 + 10;
  EXPECT_EQ(buy.RowAt(x, at.Y + 82), 0);
  EXPECT_EQ(buy.RowAt(x, second), 1);
  EXPECT_EQ(buy.RowAt(x, at.Y + 82 + 2 * 56), -1);
  EXPECT_EQ(buy.RowAt(at.X + 20, second), -1);
  h.Frame();
  h.Move(x, second);
  h.Frame();
  h.LeftClick(x, second);
  EXPECT_EQ(buy.SelectedRow, 1);
  EXPECT_EQ(buy.Rows[1].Count, 4);
  ASSERT_EQ(buy.Chosen[1].Row, 1);
  // The click alone, with no press in the list, does nothing.
  buy.ListClick();
  EXPECT_EQ(buy.Rows[1].Count, 4);
}

// Five 56-pixel rows show at a time in the 292-pixel list: the sixth (the card and five
// goods) is reached by the wheel or by the list's scroll bar, drawn in the last slot, chosen
// by a click there, and its purchase carries that good's key and check value.
TEST_F(BuyStallTest, TheSixthRowIsScrolledToChosenAndBought) {
  constexpr int32_t kSixthPrice = 1234567;  // seven digits: drawn in 0xF800
  const std::string stall = StallGoods(kTraderId, 500,
                                       {{1, kHerb, 5, 10},
                                        {2, kPotion, 5, 10},
                                        {3, kHerb, 5, 10},
                                        {4, kPotion, 5, 10},
                                        {7, kPotion, 5, kSixthPrice, 9},
                                        {8, kHerb, 5, 10}});
  const TPoint at = buy.GetScreenPos();
  const int32_t x = at.X + 26 + 100;
  const int32_t lastSlot = at.Y + 82 + 4 * 56 + 10;
  const TRect lastPrice = Bounds(at.X + 26 + 292, at.Y + 82 + 4 * 56, 61, 56);
  const auto sixthPriceShown = [&] {
    h.ClearScreen();
    h.Frame();
    return h.CountPixels(lastPrice, 0xF800) > 0;
  };
  const TRect bar = buy.GoodsBar->GetScreenRect();
  const struct {
    const char* name;
    std::function<void()> scroll;
  } ways[] = {
      // The wheel goes to the list that took the focus with a click (here on the card).
      {"the wheel after a click in the list",
       [&] {
         h.Move(x, at.Y + 82 + 10);
         h.Frame();
         h.LeftClick(x, at.Y + 82 + 10);
         h.Wheel(false);
       }},
      // Held, the press pages down once the bar's repeat time has passed.
      {"a press on the bar's rail under its thumb",
       [&] {
         h.Move(bar.Left + 2, bar.Bottom - 4);
         h.Frame();
         h.Press(kMouseLeft, bar.Left + 2, bar.Bottom - 4);
         for (int frame = 0; frame < 6; ++frame) h.Frame();
         h.Release(kMouseLeft, bar.Left + 2, bar.Bottom - 4);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Receive(stall);
    ASSERT_EQ(buy.Rows.size(), 6u);
    EXPECT_EQ(buy.RowAt(x, lastSlot), 4);
    // The strip under the fifth slot holds no row.
    EXPECT_EQ(buy.RowAt(x, at.Y + 82 + 5 * 56 + 4), -1);
    EXPECT_FALSE(sixthPriceShown());
    way.scroll();
    h.Frame();
    EXPECT_EQ(buy.GoodsList->TopIndex, 1);
    EXPECT_EQ(buy.RowAt(x, lastSlot), 5);
    EXPECT_TRUE(sixthPriceShown());
  }
  player.Money = 2000000;
  h.Move(x, lastSlot);
  h.Frame();
  h.LeftClick(x, lastSlot);
  EXPECT_EQ(buy.SelectedRow, 5);
  ASSERT_EQ(buy.Chosen[1].Row, 5);
  EXPECT_EQ(buy.Rows[5].Count, 4);
  sent.clear();
  buy.Buy();
  EXPECT_EQ(sent, std::vector<std::string>{"17 21 E8 03 00 00 07 01 32 75 09 00 00 00"});
}

// The rows as the buyer sees them, over the sample folder's labelled placeholder skins: the
// card's row first, then goods with their icons and the units left in the corner, the name
// with its refine mark, the description and the price in the colour of its digits; scrolled
// one row down to the last good, whose row is lit as the one chosen (its units one fewer).
TEST_F(BuyStallTest, TheRowsAsTheBuyerSeesThem) {
  const samplefolder::TSampleContext context{folder.path(), {}, {}};
  std::string error;
  EXPECT_TRUE(samplefolder::WriteToolkitFiles(context, &error)) << error;
  EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
  EXPECT_TRUE(samplefolder::WriteTradeFiles(context, &error)) << error;
  h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
  h.UseRenderedFont();
  h.AddSolidPicture("901", 32, 32, 0xC04040);
  h.AddSolidPicture("902", 32, 32, 0x40A040);
  h.AddSolidPicture("903", 32, 32, 0x4060C0);
  TItemRecord blade = Item(kSword, "鐵劍"_b5, 0, 1, 1);
  blade.EquipSlot = 1;
  blade.Effect1 = 210;
  blade.Effect1Value = 130;
  blade.Level = 20;
  blade.Icon = 901;
  TItemRecord herb = Item(kHerb, "藥草"_b5, 0, 1, 1);
  herb.Icon = 902;
  herb.Description = "治療小傷"_b5;
  herb.UseCount = 5;
  TItemRecord potion = Item(kPotion, "紅藥水"_b5, 0, 1, 1);
  potion.Icon = 903;
  potion.Effect1 = 25;
  potion.Effect1Value = 150;
  table.Load(datwriters::MakeItemDat({blade, herb, potion}));
  // The window made over the loaded skins, in place of the fixture's.
  TRe_BuyItemStallForm& shown = h.AddWindow<TRe_BuyItemStallForm>();
  ScopedGlobal<TRe_BuyItemStallForm*> shownGlobal{Re_BuyItemStallForm, &shown};
  TMessageWriter m(std::string{23, 33});
  m.Long(kTraderId).Long(30).Long(0).Long(500).Byte(0);
  const auto good = [&m](uint8_t key, uint16_t item, uint8_t count, int32_t price, uint8_t refine) {
    m.Byte(key).Word(item).Byte(count).Byte(0).Long(price);
    m.Bytes(std::string(12, '\0')).Byte(refine).Bytes(std::string(5, '\0'));
    m.Long(0).Word(0).Long(0).Word(0);
  };
  good(1, kSword, 1, 1200, 3);
  good(2, kHerb, 20, 10, 0);
  good(3, kPotion, 5, 35000, 0);
  good(4, kHerb, 3, 123456, 0);
  good(5, kPotion, 2, 9999999, 0);
  Receive(ToHex(m.Take()));
  ASSERT_EQ(shown.Rows.size(), 6u);
  shown.GoodsList->ScrollTo(1);
  shown.SelectedRow = 5;
  shown.SelectUnits(5, 1);
  h.ClearScreen();
  h.Frame();
  testing_support::ExpectGoldenFrame({h.back.Pixels, h.back.Pixels + 800 * 600}, "stall_buyer_rows",
                                     0x489a9c4bf1702380);
}

}  // namespace
}  // namespace trade_testing
