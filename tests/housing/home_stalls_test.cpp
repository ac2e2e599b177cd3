// Selling from a home: the price window, the buy window, the vending machine's rows, the
// capsule machine's two windows and the stall case with its showcase message. Requests carry
// their bytes; refusals are notices and send nothing; a cut message changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "housing/EggMachineForms.h"
#include "housing/GoodsItems.h"
#include "housing/HL_StallCaseForm.h"
#include "housing/HomeStalls.h"
#include "housing/HomeStores.h"
#include "housing/TH_StallItemInFurForm.h"
#include "housing/TH_VendingMachine.h"
#include "housing/UtensilManage.h"
#include "housing/housing_fixture.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "support/big5_literal.h"
#include "ui/se_Editor.h"

namespace housing_testing {
namespace home_stalls {
namespace {

using testing_support::HexBytes;
using testing_support::TNoticeShown;

constexpr uint16_t kStall = 39059;     // selling utensil, kind 1
constexpr uint16_t kVending = 39058;   // vending machine
constexpr uint16_t kShowcase = 39086;  // selling utensil, kind 3
constexpr uint16_t kCapsule = 39057;   // capsule machine
constexpr uint16_t kFood = 20001;      // category 23, stackable
constexpr uint16_t kDrink = 20002;     // category 23
constexpr uint16_t kSword = 20010;     // wearable, slot 1
// In hexadecimal the id is 0x000927C1, so it goes out low byte first as C1 27 09 00, which is how
// the buyer's requests below name the seller.
constexpr int32_t kNeighbour = 600001;

// The item table has to hold a record for each id the tests put on sale, or the category, kind and
// effect checks would have nothing to read. The two foods share category 23, so they differ by id
// alone when the stall case compares kinds.
std::vector<TItemRecord> Extra() {
  auto piece = [](uint16_t id, uint8_t kind) {
    TItemRecord r = Furniture(id, 1, 1, 1, 0, 9100, 9101);
    r.Kind = kind;
    return r;
  };
  // Effect values are stored with 100 added: the sword's 120 is described as "+20" in
  // VendingRowsDescribeTheGoods. Category 10 also makes it the item that the showcase refuses.
  TItemRecord sword = PlainItem(kSword, 10);
  sword.EquipSlot = 1;
  sword.Effect1 = 210;
  sword.Effect1Value = 120;
  return {piece(kStall, 0),
          piece(kVending, 111),
          piece(kShowcase, 0),
          piece(kCapsule, 0),
          PlainItem(kFood, 23),
          PlainItem(kDrink, 23),
          sword};
}

// The id fills the first two bytes, low byte first, so kFood (20001, 0x4E21) begins 21 4E. The
// rest stays zero, which is why purchases show zero bytes after the item.
std::string Block(uint16_t item) {
  std::string b(kGoodsBlockSize, '\0');
  b[0] = static_cast<char>(item & 0xFF);
  b[1] = static_cast<char>(item >> 8);
  return b;
}

// Building from a list keeps zero bytes, which a string made from a C literal would lose at the
// first one.
std::string Bytes(std::initializer_list<uint8_t> b) {
  return std::string(b.begin(), b.end());
}

// Goods on sale (62/21): seller, index, utensil, place, bag slot, count, price, block.
std::string GoodsOn(int32_t seller, uint16_t index, uint16_t number, uint8_t place, uint8_t bagSlot,
                    uint8_t count, int32_t price, uint16_t item) {
  // The one-byte fields must stay in the order place, bag slot, count, and the price comes before
  // the block; a swap would still have the right length and be read as other values.
  return Sub(21, Long(seller) + Word(index) + Word(number) + Bytes({place, bagSlot, count}) +
                     Long(price) + Block(item));
}

// 62/58 kind 1: owner, index, the 9-byte record.
std::string CaseRecord(int32_t owner, uint8_t index, uint8_t number, uint8_t place, uint16_t item,
                       uint8_t count, int32_t price) {
  // The nine bytes are number, place, item (2), count and price (4). The index is a single byte
  // here, while CaseSold sends it as a word.
  return Sub(58, Bytes({1}) + Long(owner) + Bytes({index, number, place}) + Word(item) +
                     Bytes({count}) + Long(price));
}

// 62/58 kind 2: owner, index, count sold, utensil number.
std::string CaseSold(int32_t owner, uint16_t index, uint8_t sold, uint16_t number) {
  // The index is two bytes wide, so a value such as 0x0101 can be sent; the last test uses it to
  // show that the high byte is not dropped.
  return Sub(58, Bytes({2}) + Long(owner) + Word(index) + Bytes({sold}) + Word(number));
}

// Pieces by number: 1 stall, 2 vending machine, 3 showcase, 6 capsule machine; the home of
// `owner` (the player's own by default).
class HomeStallsTest : public HomeTest {
 protected:
  // Members are built before this body runs, so the stores, the windows and the globals that point
  // to them are in place when LayOut dispatches its message. Level 30 passes the level 25 rule and
  // the money covers the ordinary purchases; tests that need a refusal lower them.
  HomeStallsTest() {
    items.Load(FurnitureTable(Extra()));
    grid.StandardSetup(&items);
    player.Level = 30;
    player.Money = 1000000;
    InstallHomeStallLinks();
    LayOut(kOwner);
  }

  // Sends the list of pieces as message 62/4, so the home is filled by the same path as in play.
  // Calling it again with another owner turns the player into a visitor, as BuyWindowTest does.
  void LayOut(int32_t owner) {
    Dispatch(Sub(4, Long(owner) + Entry(1, Piece(kStall, 30, 30)) +
                        Entry(2, Piece(kVending, 32, 30)) + Entry(3, Piece(kShowcase, 34, 30)) +
                        Entry(6, Piece(kCapsule, 36, 30))));
  }

  // Looks the piece up anew on each call, so it still finds the right entry after a second LayOut.
  // The reference lets a test write fields such as CapsulePrice directly.
  TGdUtensil& Sprite(uint16_t number) {
    return UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  }

  // Writes the cell directly, with default attributes, instead of going through a message.
  void PutInBag(int slot, uint16_t item, int count) {
    bag.Slots[static_cast<size_t>(slot)].SetItem(item, count, {});
  }

  // The capsule machine 6 with `places` places of `count` units (record r for place r).
  void FillMachine(int places, uint8_t count) {
    // The counter is sent both as the place and as the record, so it is eight bits wide; `places`
    // must stay below 255 or it would wrap before the loop ends. The tests use 3 and 9.
    for (uint8_t p = 1; p <= places; ++p)
      Dispatch(Sub(31, Long(kOwner) + Word(6) + Bytes({p}) + Word(kFood) + Bytes({count, p})));
  }

  // Swapping hands over the requests and leaves `sent` empty, so what is counted next starts from
  // nothing.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    out.swap(sent);
    return out;
  }

  // Each object is declared before the ScopedGlobal that points to it. Members are destroyed in
  // reverse order, so the pointer holder goes first and the object after it; keep that order when
  // adding a pair.
  TPlayerStores stores;
  TThingStore<kBagSlots>& bag = stores.Bag;
  ScopedGlobal<TPlayerStores*> g10{PlayerStores, &stores};
  TThingManage things;
  ScopedGlobal<TThingManage*> g11{ThingManage, &things};
  TRE_ItemGrid bagGrid{&items, 50, 50};
  ScopedGlobal<TRE_ItemGrid*> g12{ItemGrid, &bagGrid};
  // Yes/no questions appear in this window; the tests answer by clicking its OkButton.
  TSe_TalkMsgFormPlus& talk = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> g13{UtensilTalkMsgForm, &talk};

  // The fixture holds references to windows added to the harness, and the globals below let the
  // code under test reach the same six objects.
  TTH_StallItemInFurForm& price = h.AddWindow<TTH_StallItemInFurForm>();
  TTH_BuyitemFOrm& buy = h.AddWindow<TTH_BuyitemFOrm>();
  TTH_VendingmachineForm& vending = h.AddWindow<TTH_VendingmachineForm>();
  TTH_SellEggMachineForm& sell = h.AddWindow<TTH_SellEggMachineForm>();
  TTH_BuyEggMachineForm& turn = h.AddWindow<TTH_BuyEggMachineForm>();
  THL_StallCaseForm& stallCase = h.AddWindow<THL_StallCaseForm>();
  ScopedGlobal<TTH_StallItemInFurForm*> w1{TH_StallItemInFurForm, &price};
  ScopedGlobal<TTH_BuyitemFOrm*> w2{TH_BuyitemFOrm, &buy};
  ScopedGlobal<TTH_VendingmachineForm*> w3{TH_VendingmachineForm, &vending};
  ScopedGlobal<TTH_SellEggMachineForm*> w4{TH_SellEggMachineForm, &sell};
  ScopedGlobal<TTH_BuyEggMachineForm*> w5{TH_BuyEggMachineForm, &turn};
  ScopedGlobal<THL_StallCaseForm*> w6{HL_StallCaseForm, &stallCase};
};

// Requests begin with 3E (62) and the sub number, and numbers follow low byte first. With price
// 12345 (0x3039) the last four bytes read 39 30 00 00, and bag slot 12 reads 0C.
TEST_F(HomeStallsTest, RequestsHaveTheirBytes) {
  PutInBag(12, kFood, 5);
  struct Row {
    std::function<void()> act;
    const char* bytes;
  };
  // The mode, the goods place and the price are set after Show, so whatever Show sets up cannot
  // replace them before Confirm reads them.
  const auto priceFor = [&](uint8_t mode, uint8_t place) {
    price.UtensilNumber = 6;
    price.ItemId = kFood;
    price.BagSlot = 12;
    price.Count = 5;
    price.Show();
    price.Mode = mode;
    price.GoodsPlace = place;
    price.SetPrice(12345);
    price.Confirm();
  };
  // Mode 0 sends sub 21 (15) and mode 1 sends sub 24 (18) with the goods place added at the end.
  // Pausing is sub 32 (20) with a price of zero. The stall case's sub 58 (3A) starts with an
  // operation byte and gives the utensil number in one byte, not two.
  const std::vector<Row> rows = {
      {[&] { priceFor(0, 0); }, "3E 15 06 00 21 4E 0C 05 39 30 00 00"},
      {[&] { priceFor(1, 2); }, "3E 18 06 00 21 4E 0C 05 39 30 00 00 02"},
      {[&] {
         sell.UtensilNumber = 6;
         sell.AddItem(3, 12);
       },
       "3E 1F 06 00 03 0C"},
      {[&] { sell.PauseSale(); }, "3E 20 06 00 00 00 00 00"},
      {[&] {
         stallCase.UtensilNumber = 6;
         stallCase.PutGoods(12, THL_StallCaseForm::kNewGoods, 12345);
       },
       "3E 3A 01 06 0C 39 30 00 00"},
  };
  for (const Row& row : rows) {
    sent.clear();
    row.act();
    // The size has to be asserted first, because reading sent[0] from an empty list would be
    // undefined.
    ASSERT_EQ(sent.size(), 1u) << row.bytes;
    EXPECT_EQ(sent[0], HexBytes(row.bytes));
  }
}

// An empty box is treated like a typed zero: the same notice, no request, and the window stays
// open for another try.
TEST_F(HomeStallsTest, APriceOfNothingIsRefusedAndTheArrowsStayInRange) {
  price.Show();
  for (const char* typed : {"0", ""}) {
    price.PriceBox->SetText(typed);
    sent.clear();
    price.Confirm();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(LastNotice(), (TNoticeShown{"賣價輸入錯誤，請重新輸入"_b5, 1000}));
    EXPECT_TRUE(price.Visible);
  }
  // Stepping up from the highest price leaves 99999999, so the upper limit holds at the arrow
  // itself.
  price.SetPrice(kHighestGoodsPrice);
  price.PriceUp();
  EXPECT_EQ(price.PriceBox->Text, "99999999");
  // The lower end works differently: right after stepping down from 0 the editor reads -1, and it
  // is Draw that puts "0" back. Code reading the price between the two must be ready for the
  // negative value.
  price.SetPrice(0);
  price.PriceDown();
  EXPECT_EQ(price.EditorPrice(), -1);
  price.Draw();
  EXPECT_EQ(price.PriceBox->Text, "0");
}

// The capsule windows lay the frame of their ten places and the panel of the price under
// them.
TEST_F(HomeStallsTest, TheCapsuleWindowsDrawTheirPlacesFrameAndPricePanel) {
  const uint16_t frame = testing_support::UIHarness::PixelOf(0x00F800);
  const uint16_t panel = testing_support::UIHarness::PixelOf(0x0000F8);
  // The pictures are added before the windows of this test are created, so they are there whether
  // a window looks them up when it is made or when it draws. The two plain colours tell frame and
  // panel apart in a single pixel.
  h.AddSolidPicture("Panel_itemGr_10_1", 176, 74, 0x00F800);
  h.AddSolidPicture("Panel27", 90, 18, 0x0000F8);
  TEggMachineForm& owners = h.AddWindow<TTH_SellEggMachineForm>();
  TEggMachineForm& customers = h.AddWindow<TTH_BuyEggMachineForm>();
  for (TEggMachineForm* window : {&owners, &customers}) {
    // Both windows are hidden first, so the one not being tested cannot cover the pixels that are
    // read.
    owners.SetVisible(false);
    customers.SetVisible(false);
    window->SetVisible(true);
    h.Frame();
    ASSERT_TRUE(window->Visible);
    EXPECT_EQ(h.Pixel(window->Left + 22, window->Top + 132), frame) << window->Name;
    EXPECT_EQ(h.Pixel(window->Left + 106, window->Top + 95), panel) << window->Name;
  }
}

// Two rules are met one after the other: the sword fails on what it is, and the food then fails
// because no record is free. Both refusals leave the window open and send nothing.
TEST_F(HomeStallsTest, ShowcaseGoodsNeedAFoodAndAFreeRecord) {
  PutInBag(12, kSword, 1);
  price.UtensilNumber = 3;
  price.ItemId = kSword;
  price.BagSlot = 12;
  price.Show();
  price.Mode = TTH_StallItemInFurForm::kShowcaseMode;
  price.SetPrice(100);
  price.Confirm();
  EXPECT_EQ(LastNotice().Text, "此物品無法存放置"_b5);
  EXPECT_TRUE(price.Visible);
  // Only the window's ItemId changes, while bag cell 12 still holds the sword. The different
  // notice that follows shows that the check goes by the window's item.
  price.ItemId = kFood;
  // Showcase records count from 1 to 4; entry 0 is not filled, yet the showcase is already full.
  for (int i = 1; i <= 4; ++i) player.ShowcaseRecords[static_cast<size_t>(i)].ItemId = kDrink;
  price.Confirm();
  EXPECT_EQ(LastNotice().Text, "你沒有足夠的空間可以販售了！"_b5);
  EXPECT_TRUE(Sent().empty());
}

// Here the player visits the neighbour's home. Goods 3 lie on utensil 1 at place 2: 60 units at
// 100 each, from the seller's bag slot 7.
class BuyWindowTest : public HomeStallsTest {
 protected:
  // The base has already laid out the player's own home, so this second layout has to come before
  // the goods, which carry the neighbour as seller.
  BuyWindowTest() {
    LayOut(kNeighbour);
    Dispatch(GoodsOn(kNeighbour, 3, 1, 2, 7, 60, 100, kFood));
  }
};

TEST_F(BuyWindowTest, TheQuantityIsClampedInItsOrder) {
  struct Row {
    int available;
    int32_t unitPrice;
    const char* typed;
    int quantity;
  };
  // Asking for 9 of 7 gives 7, and 60 of 60 gives 50, the most in one purchase. At the highest
  // price, 99999999, the quantity falls to 1, yet one below it 5 are allowed. That row costs far
  // more than the fixture's 1000000, so the money is not part of this clamp.
  const Row rows[] = {
      {7, 100, "9", 7},       {60, 100, "60", 50}, {60, 99999999, "5", 1},
      {60, 99999998, "5", 5}, {7, 100, "0", 0},    {0, 100, "3", 0},
  };
  for (const Row& row : rows) {
    buy.Show();
    buy.Available = static_cast<uint8_t>(row.available);
    buy.UnitPrice = row.unitPrice;
    buy.QuantityBox->SetText(row.typed);
    EXPECT_EQ(buy.ClampedQuantity(), row.quantity) << row.typed << " of " << row.available;
  }
}

TEST_F(BuyWindowTest, StallGoodsAreBoughtWithTheirBlockValues) {
  // A left click opens the window because the goods are another player's; on the player's own
  // goods it does nothing.
  StallGoodsItem(3).Click();
  ASSERT_TRUE(buy.Visible);
  EXPECT_EQ(buy.Mode, TTH_BuyitemFOrm::kStallMode);
  EXPECT_EQ(buy.Available, 60);
  buy.QuantityBox->SetText("2");
  buy.Buy();
  ASSERT_EQ(sent.size(), 1u);
  // After sub 23 (17) come the seller, the goods index 3 as a word and the quantity 2. The last
  // six bytes are 21 4E, the item, and four that are zero in this block. The price of 100 is not
  // sent, unlike in a showcase purchase.
  EXPECT_EQ(sent[0], HexBytes("3E 17 C1 27 09 00 03 00 02 21 4E 00 00 00 00"));
  EXPECT_FALSE(buy.Visible);
}

TEST_F(BuyWindowTest, RefusalsSendNothing) {
  StallGoodsItem(3).Click();
  buy.QuantityBox->SetText("2");
  // One below the limit of 25, and the goods and money are otherwise fine, so the level alone
  // causes this refusal.
  player.Level = 24;
  buy.Buy();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"玩家等級未滿25級！"_b5, 2000}));
  player.Level = 30;
  // 43 x 99,999,998 wraps in 32 bits to about five million: the total is counted in 64.
  player.Money = kHighestGoodsPrice;
  // 43 x 99,999,998 is 4,299,999,914, and less 2^32 that leaves 5,032,618, which the money would
  // cover: a 32-bit total would let the purchase through. Fifty available units keep 43 from being
  // clamped, and a price one below the highest avoids the limit of one unit.
  buy.Available = 50;
  buy.UnitPrice = 99999998;
  buy.QuantityBox->SetText("43");
  EXPECT_EQ(buy.Total(), int64_t{43} * 99999998);
  buy.Buy();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"金錢不足"_b5, 2000}));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(buy.Visible);
}

// Sub 59 (3B) carries the owner, the record index as a word, the quantity and then the unit price
// 12345, so the request states the price the buyer saw.
TEST_F(BuyWindowTest, ShowcaseGoodsAreBoughtAtTheirPrice) {
  Dispatch(CaseRecord(kNeighbour, 1, 3, 1, kFood, 30, 12345));
  ASSERT_EQ(UtensilManage.ShowcaseGoods[1].GoodsItem, kFood);
  ShowcaseGoodsItem(1).Click();
  ASSERT_TRUE(buy.Visible);
  EXPECT_EQ(buy.Mode, TTH_BuyitemFOrm::kShowcaseMode);
  buy.QuantityBox->SetText("2");
  buy.Buy();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("3E 3B C1 27 09 00 01 00 02 39 30 00 00"));
}

// A smaller count only updates the open window, which then offers 20. A new price or withdrawn
// goods close it, so that the buyer has to look again before paying.
TEST_F(BuyWindowTest, TheOwnerChangingTheShowcaseTellsTheBuyer) {
  Dispatch(CaseRecord(kNeighbour, 1, 3, 1, kFood, 30, 12345));
  ShowcaseGoodsItem(1).Click();
  Dispatch(CaseRecord(kNeighbour, 1, 3, 1, kFood, 20, 12345));
  EXPECT_EQ(LastNotice().Text, "販售數量變更為"_b5 + std::string("20"));
  EXPECT_EQ(buy.Available, 20);
  Dispatch(CaseRecord(kNeighbour, 1, 3, 1, kFood, 20, 500));
  EXPECT_EQ(LastNotice().Text, "價格變更為"_b5 + std::string("500"));
  EXPECT_FALSE(buy.Visible);
  // The price change closed the window, so it is opened again to see what a withdrawal does. Item
  // 0 in the record is what marks the goods as taken back.
  ShowcaseGoodsItem(1).Click();
  Dispatch(CaseRecord(kNeighbour, 1, 3, 1, 0, 0, 500));
  EXPECT_EQ(LastNotice().Text, "屋主已回收販賣物品"_b5);
  EXPECT_FALSE(buy.Visible);
  EXPECT_EQ(UtensilManage.ShowcaseGoods[1].GoodsItem, 0);
  EXPECT_EQ(Sprite(3).Links[1], 0);
}

TEST_F(BuyWindowTest, TheVendingMachineSellsThroughItsRows) {
  // The fixture's 1000000 would not pay for one unit at 1234567, and the purchase would end in the
  // money refusal.
  player.Money = 5000000;
  Dispatch(GoodsOn(kNeighbour, 4, 2, 1, 7, 9, 1234567, kFood));
  OpenVendingWindow(2);
  vending.RebuildRows();
  // The window keeps five rows even with one place filled. Row 0 stands for place 1, and places
  // without goods give rows with item 0.
  ASSERT_EQ(vending.Rows.size(), 5u);
  EXPECT_EQ(vending.Rows[0].ItemId, kFood);
  EXPECT_EQ(vending.Rows[0].PriceColour, 0xF800);
  EXPECT_EQ(vending.Rows[1].ItemId, 0);
  vending.BuyRow(0);
  ASSERT_TRUE(buy.Visible);
  EXPECT_EQ(buy.Mode, TTH_BuyitemFOrm::kVendingMode);
  EXPECT_EQ(buy.Available, 9);
  buy.QuantityBox->SetText("1");
  buy.Buy();
  ASSERT_EQ(sent.size(), 1u);
  // Sub 26 (1A) has the same layout as the stall purchase: owner, index 4, quantity 1, then the
  // six bytes from the goods block.
  EXPECT_EQ(sent[0], HexBytes("3E 1A C1 27 09 00 04 00 01 21 4E 00 00 00 00"));
}

TEST_F(HomeStallsTest, TheOwnerTakesVendingGoodsOffSale) {
  Dispatch(GoodsOn(kOwner, 3, 2, 1, 7, 9, 100, kFood));
  OpenVendingWindow(2);
  // Rows count from 0 and places from 1, so row 1 is place 2.
  vending.AskStopSelling(1);
  EXPECT_FALSE(talk.Visible);  // place 2 is empty
  vending.AskStopSelling(0);
  ASSERT_TRUE(talk.Visible);
  sent.clear();
  // Frames run until the talk window has shown its text, and only then is the button clicked. The
  // limit of ten ends the wait if the text never completes, and the click or the size check then
  // fails instead of hanging.
  for (int i = 0; i < 10 && !talk.TextShown; ++i) h.Frame();
  h.ClickOn(*talk.OkButton);
  ASSERT_EQ(sent.size(), 1u);
  // Sub 25 (19) names the goods by their index 3 alone; neither the utensil nor the place is sent.
  EXPECT_EQ(sent[0], HexBytes("3E 19 03 00"));
  // A customer's click does nothing in the own home.
  vending.BuyRow(0);
  EXPECT_FALSE(buy.Visible);
}

// Goods of `item` with the block bytes `at` (position counted from 1) set.
TStallGoods Goods(uint16_t item, std::initializer_list<std::pair<int, uint8_t>> at = {}) {
  TStallGoods g;
  g.GoodsItem = item;
  // The block starts with the item in positions 1 and 2, so the listed changes should begin at
  // position 3 or the item would be overwritten.
  g.Block = Block(item);
  for (const auto& [position, value] : at)
    g.Block[static_cast<size_t>(position - 1)] = static_cast<char>(value);
  return g;
}

TEST_F(HomeStallsTest, VendingRowsDescribeTheGoods) {
  constexpr uint16_t kArmour = 20011;  // both effects grow
  constexpr uint16_t kShield = 20012;  // shooting resistance, in per cent
  constexpr uint16_t kTimed = 20013;   // a timed ring of 30 hours
  constexpr uint16_t kSealer = 20014;  // kind 145
  // The table is loaded again with four more records, because a description is put together from
  // the item's record and the bytes of the goods block.
  std::vector<TItemRecord> extra = Extra();
  TItemRecord armour = PlainItem(kArmour, 10);
  armour.EquipSlot = 2;
  // The values again carry 100 extra: 110 and 150 are described as +10 and +50, and the shield's
  // 105 as +5%.
  armour.Effect1 = 211;
  armour.Effect1Value = 110;
  armour.Effect2 = 207;
  armour.Effect2Value = 150;
  TItemRecord shield = PlainItem(kShield, 10);
  shield.EquipSlot = 3;
  shield.Effect1 = 100;
  shield.Effect1Value = 105;
  TItemRecord timed = PlainItem(kTimed, 10);
  timed.EquipSlot = 4;
  timed.TimeLimit = 30;
  timed.Description = "RING";
  TItemRecord sealer = PlainItem(kSealer, 23);
  // This record sets a value but no effect, so nothing stands before the colon in ":+15". Its kind
  // adds the second part, which repeats the 15 as a percentage.
  sealer.Kind = 145;
  sealer.Effect1Value = 115;
  extra.insert(extra.end(), {armour, shield, timed, sealer});
  items.Load(FurnitureTable(extra));
  // Times are doubles counted in days, so the .5 is noon and a quarter is six hours.
  const double now = 46000.5;
  struct Row {
    TStallGoods goods;
    double now;
    std::string text;
  };
  // The high nibble of the adjust byte belongs to the first effect: 0x30 gives 20 + 3 = 23, and
  // 0xA0 has nibble 10, which means -2 and gives 18. The wear word changes between 149 and 150,
  // still holds at 199, and is the last one at 250.
  const std::vector<Row> rows = {
      // One growing effect: the refine bonus is twice the level; nibble 3 adds 3.
      {Goods(kSword, {{kGoodsRefineByte, 2}}), now, "ATK:+20+4 " + "狀況:完好"_b5},
      {Goods(kSword, {{kGoodsAdjustByte, 0x30}}), now, "ATK:+23 " + "狀況:完好"_b5},
      {Goods(kSword, {{kGoodsAdjustByte, 0xA0}}), now, "ATK:+18 " + "狀況:完好"_b5},
      // Both grow: the level itself; the second part joins with ", ".
      {Goods(kArmour, {{kGoodsRefineByte, 2}, {kGoodsWearByte, 150}}), now,
       "DEF:+10+2, MaxHp:+50+2 " + "狀況:堪用"_b5},
      {Goods(kArmour, {{kGoodsWearByte, 199}}), now, "DEF:+10, MaxHp:+50 " + "狀況:堪用"_b5},
      {Goods(kArmour, {{kGoodsWearByte, 149}}), now, "DEF:+10, MaxHp:+50 " + "狀況:完好"_b5},
      {Goods(kArmour, {{kGoodsWearByte, 250}}), now, "DEF:+10, MaxHp:+50 " + "狀況:毀壞"_b5},
      {Goods(kShield), now, std::string("抗射擊力:+5% "_b5) + "狀況:完好"_b5},
      {Goods(kSealer), now, ":+15 " + std::string("(抗封印效果:15%)"_b5)},
  };
  for (const Row& row : rows)
    EXPECT_EQ(VendingDescription(row.goods, row.now), row.text) << row.goods.GoodsItem;
  // Time left: a start 6 hours ago leaves 24 hours, a start ahead the whole limit, the last
  // hour "1小時內", and a limit run out "已損壞".
  const auto timedAt = [&](double start) {
    TStallGoods g = Goods(kTimed);
    // The block is a string of bytes, so the double is copied in by memcpy; the position counts
    // from 1, hence the 1 taken off.
    std::memcpy(g.Block.data() + kGoodsStartTime - 1, &start, sizeof start);
    return VendingDescription(g, now);
  };
  EXPECT_NE(timedAt(now - 0.25).find("(時效:1天)"_b5), std::string::npos);
  EXPECT_NE(timedAt(now + 1).find("(時效:1天6小時)"_b5), std::string::npos);
  // 29.5 of the 30 hours are gone, which leaves half an hour. In the next check two days, or 48
  // hours, have passed the limit.
  EXPECT_NE(timedAt(now - 29.5 / 24).find("1小時內"_b5), std::string::npos);
  EXPECT_NE(timedAt(now - 2).find("已損壞"_b5), std::string::npos);
}

TEST(VendingRows, PriceColoursFollowTheDigits) {
  EXPECT_EQ(PriceColour(12345), 0x001F);
  EXPECT_EQ(PriceColour(1234567), 0xF800);
}

// The nibble is a sign bit and three bits of size, not two's complement: 15 means -7 where two's
// complement would give -1, and 8 is a negative zero that reads as 0.
TEST(VendingRows, AdjustNibblesAreSigned) {
  const std::pair<uint8_t, int32_t> rows[] = {{0, 0}, {7, 7}, {8, 0}, {9, -1}, {15, -7}};
  // The plus sign widens the byte to int, so a failure prints a number and not a character.
  for (const auto& [nibble, value] : rows) EXPECT_EQ(DecodeAdjustNibble(nibble), value) << +nibble;
}

// --- the capsule machine ---------------------------------------------------------------------

class CapsuleTest : public HomeStallsTest {
 protected:
  // The owner's window is open on machine 6 before each test, so messages about that machine also
  // reach an open window.
  CapsuleTest() {
    sell.UtensilNumber = 6;
    sell.Show();
  }
};

// Each step cures only the fault just reported, so the next notice comes from the next rule: ten
// filled places, then ten units in each, then no running sale.
TEST_F(CapsuleTest, SetUpNeedsTenFullPlacesAndNoSale) {
  FillMachine(9, 10);
  sell.PriceBox->SetText("1000");
  sell.SetPrice();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"轉蛋機未放滿十格"_b5, 1000}));
  // Place 10 gets 9 units, one too few, through record 10.
  Dispatch(Sub(31, Long(kOwner) + Word(6) + Bytes({10}) + Word(kFood) + Bytes({9, 10})));
  sell.SetPrice();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"轉蛋機中每樣物品數量最少需為10個"_b5, 2000}));
  UtensilManage.CapsuleRecords[10].Count = 10;
  // A price of 500 in message 62/32 means the machine is selling; zero in the same message pauses
  // it.
  Dispatch(Sub(32, Word(6) + Long(500)));
  sell.SetPrice();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"請先暫停販售，方可變更售價"_b5, 1000}));
  EXPECT_FALSE(talk.Visible);
  // Paused, the set-up asks and its yes sends the editor's price.
  Dispatch(Sub(32, Word(6) + Long(0)));
  sell.PriceBox->SetText("1000");
  sent.clear();
  sell.SetPrice();
  ASSERT_TRUE(talk.Visible);
  for (int i = 0; i < 10 && !talk.TextShown; ++i) h.Frame();
  h.ClickOn(*talk.OkButton);
  ASSERT_EQ(sent.size(), 1u);
  // The new price is 1000, or 0x03E8, sent as E8 03 00 00. It is the same sub 32 that pauses with
  // zero.
  EXPECT_EQ(sent[0], HexBytes("3E 20 06 00 E8 03 00 00"));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"轉蛋機設定成功"_b5, 1200}));
  EXPECT_FALSE(sell.Visible);
}

TEST_F(CapsuleTest, TakingBackWaitsForThePause) {
  FillMachine(3, 10);
  sell.PriceBox->SetText("1000");
  sent.clear();
  // The machine itself was never given a price here; the text "1000" in the box is enough to
  // refuse, and "0" is enough to allow.
  sell.TakeBack(3);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"請先暫停販售，方可取回物品"_b5, 1000}));
  EXPECT_TRUE(sent.empty());
  sell.PriceBox->SetText("0");
  sell.TakeBack(3);
  ASSERT_EQ(sent.size(), 1u);
  // Sub 35 (23) carries the machine's number and the place. Three places were filled, so place 4
  // below has nothing to give back.
  EXPECT_EQ(sent[0], HexBytes("3E 23 06 00 03"));
  sent.clear();
  sell.TakeBack(4);  // an empty place
  EXPECT_TRUE(sent.empty());
}

TEST_F(CapsuleTest, TheCustomerTurnsOnlyWhenAllowed) {
  LayOut(kNeighbour);
  Sprite(6).CapsulePrice = 1000;
  Sprite(6).CapsuleState = 1;
  for (uint8_t p = 1; p <= 10; ++p) {
    // FillMachine names the player as owner in its messages, so the neighbour's machine is filled
    // by hand. Record and link have to agree: Links[p] holds the number of the record for place p.
    UtensilManage.CapsuleRecords[p] = {6, p, kFood, 10, {}};
    Sprite(6).Links[p] = p;
  }
  sent.clear();
  UseCapsuleMachine(Sprite(6));
  ASSERT_TRUE(turn.Visible);
  ASSERT_EQ(sent.size(), 1u);
  // Opening the window sends sub 36 (24) at once, with the machine's number before the owner; the
  // turn itself, sub 33 (21), puts the owner first and adds the price 1000.
  EXPECT_EQ(sent[0], HexBytes("3E 24 06 00 C1 27 09 00"));
  player.Level = 24;
  turn.Turn();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"玩家等級未滿25級！"_b5, 2000}));
  player.Level = 30;
  // A price of zero means the machine is not running, and Turn checks it again at the click, so an
  // open window is no guarantee.
  Sprite(6).CapsulePrice = 0;
  turn.Turn();
  EXPECT_EQ(LastNotice(), (TNoticeShown{"這台轉蛋機暫時還沒啟動"_b5, 2000}));
  Sprite(6).CapsulePrice = 1000;
  sent.clear();
  turn.Turn();
  ASSERT_TRUE(talk.Visible);
  for (int i = 0; i < 10 && !talk.TextShown; ++i) h.Frame();
  h.ClickOn(*talk.OkButton);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("3E 21 C1 27 09 00 06 00 E8 03 00 00"));
  // A paused machine tells the customer and closes the window.
  Dispatch(Sub(32, Word(6) + Long(0)));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"此轉蛋機暫停使用中"_b5, 2000}));
  EXPECT_FALSE(turn.Visible);
  // A member who follows another leader gets nothing.
  player.TeamCount = 2;
  player.TeamLeaderId = 777;
  UseCapsuleMachine(Sprite(6));
  EXPECT_FALSE(turn.Visible);
}

// --- the stall case --------------------------------------------------------------------------

class StallCaseTest : public HomeStallsTest {
 protected:
  // Record 1 of the player's showcase starts with 230 units at 1000 each, 20 short of the 250 that
  // five cells of fifty can hold. Bag cell 12 has 40 more of the same food.
  StallCaseTest() {
    PutInBag(12, kFood, 40);
    Dispatch(CaseRecord(kOwner, 1, 3, 1, kFood, 230, 1000));
    stallCase.UtensilNumber = 3;
    stallCase.Show();
  }
};

TEST_F(StallCaseTest, TheRecordFillsCellsOfFifty) {
  EXPECT_EQ(player.ShowcaseRecords[1].Count, 230);
  EXPECT_EQ(UtensilManage.ShowcaseGoods[1].GoodsItem, kFood);
  EXPECT_EQ(Sprite(3).Links[1], 1);
  Dispatch(CaseRecord(kOwner, 1, 3, 1, kFood, 250, 1000));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(stallCase.Cells[static_cast<size_t>(i)]->Count, 50) << i;
  // 120 units spread as 50 + 50 + 20, and the last two cells must be emptied, since the previous
  // message had filled all five.
  Dispatch(CaseRecord(kOwner, 1, 3, 1, kFood, 120, 1000));
  const int expected[] = {50, 50, 20, 0, 0};
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(stallCase.Cells[static_cast<size_t>(i)]->Count, expected[i - 1]) << i;
}

TEST_F(StallCaseTest, AddingCarriesWhatStillFitsAndOnlyTheSameKind) {
  sent.clear();
  stallCase.AddGoods(12);
  ASSERT_EQ(sent.size(), 1u);
  // Of the 40 in the bag only 250 - 230 = 20 (14) are offered. The bytes after 3A are operation 2,
  // utensil 3, bag slot 12, record 1 and that count.
  EXPECT_EQ(sent[0], HexBytes("3E 3A 02 03 0C 01 14"));
  PutInBag(13, kDrink, 5);
  sent.clear();
  stallCase.AddGoods(13);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"非同種類物品不可置入"_b5, 1000}));
  EXPECT_TRUE(sent.empty());
}

// Taking back cell 1 asks for its whole content, 50 (32), under operation 3. Setting the price it
// already has sends nothing, so no needless request goes out.
TEST_F(StallCaseTest, TakingBackAndChangingThePrice) {
  sent.clear();
  stallCase.TakeBack(1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("3E 3A 03 03 01 32"));
  sent.clear();
  stallCase.ChangePrice(1000);
  EXPECT_TRUE(sent.empty());
  stallCase.AskPrice();
  ASSERT_TRUE(price.Visible);
  EXPECT_EQ(price.Mode, TTH_StallItemInFurForm::kShowcaseMode);
  EXPECT_EQ(price.EditorPrice(), 1000);
  price.SetPrice(1000000);
  price.Confirm();
  ASSERT_EQ(sent.size(), 1u);
  // Operation 4 carries utensil 3, record 1 and 1000000, or 0x000F4240. The notice of the new
  // price comes only when the record arrives again with it.
  EXPECT_EQ(sent[0], HexBytes("3E 3A 04 03 01 40 42 0F 00"));
  Dispatch(CaseRecord(kOwner, 1, 3, 1, kFood, 230, 1000000));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"價格變更為"_b5 + std::string("1000000"), 1000}));
}

TEST_F(StallCaseTest, SellingTheWholeCountClearsTheRecordAndRefillsTheWindow) {
  // 230 - 30 leaves 200, exactly four full cells, so the fifth is emptied.
  Dispatch(CaseSold(kOwner, 1, 30, 3));
  EXPECT_EQ(player.ShowcaseRecords[1].Count, 200);
  EXPECT_EQ(UtensilManage.ShowcaseGoods[1].GoodsCount, 200);
  EXPECT_EQ(stallCase.Cells[5]->Count, 0);
  EXPECT_EQ(stallCase.Cells[4]->Count, 50);
  // 250 is more than the 200 left, and the sale then clears the record, the goods on show, the
  // link and the cells together.
  Dispatch(CaseSold(kOwner, 1, 250, 3));
  EXPECT_EQ(player.ShowcaseRecords[1].ItemId, 0);
  EXPECT_EQ(player.ShowcaseRecords[1].Count, 0);
  EXPECT_EQ(UtensilManage.ShowcaseGoods[1].GoodsItem, 0);
  EXPECT_EQ(Sprite(3).Links[1], 0);
  EXPECT_EQ(stallCase.Cells[1]->Count, 0);
}

TEST_F(StallCaseTest, OutsideAHomeASaleNeverWrapsTheCount) {
  // Away from the home the player's own records still have to follow the sales.
  player.SceneId = 1001;
  Dispatch(CaseSold(kOwner, 1, 200, 3));
  EXPECT_EQ(player.ShowcaseRecords[1].Count, 30);
  // Taking 255 from 30 in eight bits would wrap to 31 units; the sale must end at an empty record
  // instead.
  Dispatch(CaseSold(kOwner, 1, 255, 3));
  EXPECT_EQ(player.ShowcaseRecords[1].ItemId, 0);
  EXPECT_EQ(player.ShowcaseRecords[1].Count, 0);
}

TEST_F(StallCaseTest, IndexesOutsideTheFourRecordsAndCutMessagesChangeNothing) {
  // A copy, not a reference, so that it keeps the 230 units of record 1 to compare with.
  const auto before = player.ShowcaseRecords;
  // The indexes 0, 5 and 255 lie outside records 1 to 4, and 0x0101 would look like record 1 if
  // cut to one byte. The last message has an operation that an incoming 62/58 does not know.
  const std::vector<std::string> messages = {
      CaseRecord(kOwner, 0, 3, 1, kDrink, 9, 5),
      CaseRecord(kOwner, 5, 3, 1, kDrink, 9, 5),
      CaseRecord(kOwner, 255, 3, 1, kDrink, 9, 5),
      CaseSold(kOwner, 5, 1, 3),
      CaseSold(kOwner, 0x0101, 1, 3),
      Sub(58, Bytes({3, 1, 2, 3})),
  };
  std::vector<std::string> all = messages;
  for (const std::string& m :
       {CaseRecord(kOwner, 1, 3, 1, kDrink, 9, 5), CaseSold(kOwner, 1, 1, 3)})
    for (size_t cut = 1; cut < m.size(); ++cut) all.push_back(m.substr(0, cut));
  // The records are compared after each message, so a failure points to the message that caused
  // it, and a later one cannot hide it.
  for (const std::string& m : all) {
    Dispatch(m);
    for (int i = 1; i <= 4; ++i) {
      EXPECT_EQ(player.ShowcaseRecords[static_cast<size_t>(i)].ItemId,
                before[static_cast<size_t>(i)].ItemId)
          << m.size();
      EXPECT_EQ(player.ShowcaseRecords[static_cast<size_t>(i)].Count,
                before[static_cast<size_t>(i)].Count);
    }
  }
}

}  // namespace
}  // namespace home_stalls
}  // namespace housing_testing
