// What a home's utensils hold: goods put on sale, withdrawn and sold, the capsule machines,
// the cupboards, beds and vehicle cases, the display platform, the home warehouse and the
// player's stores; the storage and bed windows' requests and refusals. A cut message changes
// nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "housing/GoodsItems.h"
#include "housing/HomeStores.h"
#include "housing/StoreForms.h"
#include "housing/UtensilManage.h"
#include "housing/housing_fixture.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemWindows.h"
#include "items/RE_GarageForm.h"
#include "items/RE_ItemGrid.h"
#include "items/VehicleForms.h"
#include "items/se_ItemObject.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"
#include "ui/se_RowRecord.h"

namespace housing_testing {
namespace home_stores {
namespace {

using testing_support::HexBytes;

constexpr uint16_t kStall = 39059;     // selling utensil, kind 1
constexpr uint16_t kVending = 39058;   // vending machine
constexpr uint16_t kCupboard = 39018;  // five places
constexpr uint16_t kBigCupboard = 39019;
constexpr uint16_t kTwoBed = 39012;
constexpr uint16_t kCarCase = 39069;
constexpr uint16_t kDisplay = 39001;
constexpr uint16_t kIceBox = 39023;
constexpr uint16_t kStove = 39132;
constexpr uint16_t kPledge = 39015;       // the fixture's carrying table is the pledge box's id
constexpr uint16_t kFood = 20001;         // category 23
constexpr uint16_t kStew = 20002;         // category 28, not stackable
constexpr uint16_t kSoup = 20003;         // category 28, stackable
constexpr uint16_t kPledgeThing = 20004;  // category 21

std::vector<TItemRecord> Extra() {
  auto piece = [](uint16_t id, uint8_t kind) {
    TItemRecord r = Furniture(id, 1, 1, 1, 0, 9100, 9101);
    r.Kind = kind;
    return r;
  };
  // Kind 130 is what separates the stew from the soup of the same category: the stove takes the
  // soup and refuses the stew.
  TItemRecord stew = PlainItem(kStew, 28);
  stew.Kind = 130;  // never stacks
  return {piece(kStall, 0),
          piece(kVending, 111),
          piece(kCupboard, 109),
          piece(kBigCupboard, 109),
          piece(kTwoBed, 108),
          piece(kCarCase, 0),
          piece(kDisplay, 0),
          piece(kIceBox, 0),
          piece(kStove, 0),
          PlainItem(kFood, 23),
          stew,
          PlainItem(kSoup, 28),
          PlainItem(kPledgeThing, 21)};
}

// A 50-byte item block of `item`.
std::string Block(uint16_t item, uint8_t count = 1) {
  std::string b(kGoodsBlockSize, '\0');
  b[0] = static_cast<char>(item & 0xFF);
  b[1] = static_cast<char>(item >> 8);
  // The third byte is the count, which the file's storage tests read back from the cell.
  b[2] = static_cast<char>(count);
  return b;
}

class HomeStoresTest : public HomeTest {
 protected:
  // The home is laid out by message once the item table and the grid are ready. The members
  // declared below are already built when this body runs, so `stores` and the globals can be used
  // here.
  HomeStoresTest() {
    items.Load(FurnitureTable(Extra()));
    grid.StandardSetup(&items);
    // Pieces by number: 1 stall, 2 vending machine, 3 cupboard, 4 bed, 5 car case, 6 display,
    // 7 ice box, 8 stove case, 9 pledge box, 10 big cupboard.
    Dispatch(Sub(4, Long(kOwner) + Entry(1, Piece(kStall, 30, 30)) +
                        Entry(2, Piece(kVending, 32, 30)) + Entry(3, Piece(kCupboard, 34, 30)) +
                        Entry(4, Piece(kTwoBed, 36, 30)) + Entry(5, Piece(kCarCase, 38, 30)) +
                        Entry(6, Piece(kDisplay, 40, 30)) + Entry(7, Piece(kIceBox, 30, 34)) +
                        Entry(8, Piece(kStove, 32, 34)) + Entry(9, Piece(kPledge, 34, 34)) +
                        Entry(10, Piece(kBigCupboard, 37, 34))));
    // Puts the slot numbers of the first 50 bag cells to zero, so each test starts from the same
    // bag.
    for (int slot = 1; slot <= 50; ++slot) bag.Slots[static_cast<size_t>(slot)].SlotNo = 0;
  }

  TGdUtensil& Sprite(uint16_t number) {
    return UtensilManage.Utensils[UtensilManage.FindByNumber(number)];
  }

  // Goods on sale (21): seller, index, utensil, place, bag slot, count, price, block.
  static std::string GoodsOn(int32_t seller, uint16_t index, uint16_t number, uint8_t place,
                             uint8_t bagSlot, uint8_t count, int32_t price, uint16_t item) {
    // The casts put place, bag slot and count into single bytes, while index and utensil are
    // words; the price comes before the block.
    return Sub(21, Long(seller) + Word(index) + Word(number) + std::string(1, char(place)) +
                       std::string(1, char(bagSlot)) + std::string(1, char(count)) + Long(price) +
                       Block(item));
  }
  static std::string Bytes(std::initializer_list<uint8_t> b) {
    return std::string(b.begin(), b.end());
  }

  // `bag` refers into `stores`, and each ScopedGlobal points to the object declared just above it.
  // Since members go in reverse order, the pointer holders are gone before the objects.
  TPlayerStores stores;
  TThingStore<kBagSlots>& bag = stores.Bag;
  ScopedGlobal<TPlayerStores*> g10{PlayerStores, &stores};
  TThingManage things;
  ScopedGlobal<TThingManage*> g11{ThingManage, &things};
  TRE_ItemGrid bagGrid{&items, 50, 50};
  ScopedGlobal<TRE_ItemGrid*> g12{ItemGrid, &bagGrid};
};

TEST_F(HomeStoresTest, StoreRequestsHaveTheirBytes) {
  auto& cupboard = h.AddWindow<TTH_UseCupboardForm>();
  auto& bed = h.AddWindow<TTH_UseBedForm>();
  auto& ice = h.AddWindow<THL_IceBoxForm>();
  auto& pledge = h.AddWindow<THL_PledgeBoxForm>();
  auto& bookcase = h.AddWindow<TTH_UseBookCaseForm>();
  auto& desk = h.AddWindow<TTH_UseBookDeskForm>();
  // SedMessage is called with numbers alone, so these globals are its way to the windows that hold
  // the rest of the request.
  ScopedGlobal<TTH_UseCupboardForm*> w1{TH_UseCupboardForm, &cupboard};
  ScopedGlobal<TTH_UseBedForm*> w2{TH_UseBedForm, &bed};
  ScopedGlobal<THL_IceBoxForm*> w3{HL_IceBoxForm, &ice};
  ScopedGlobal<THL_PledgeBoxForm*> w4{HL_PledgeBoxForm, &pledge};
  ScopedGlobal<TTH_UseBookCaseForm*> w5{TH_UseBookCaseForm, &bookcase};
  ScopedGlobal<TTH_UseBookDeskForm*> w6{TH_UseBookDeskForm, &desk};
  struct Row {
    uint8_t major, sub;
    int32_t variant;
    std::function<void()> fill;
    const char* bytes;
  };
  // Cupboard, bed, bookcase and desk keep the bytes ready in RequestText, and they follow the
  // major and sub numbers unchanged. The chests keep separate fields: the variant goes first, then
  // the piece, the cell and, when something is put in, the bag slot. Variant 2 takes out and so
  // has no slot.
  const std::vector<Row> rows = {
      {62, 41, 0,
       [&] {
         cupboard.RequestText = Bytes({5, 0, 12, 3});
       },
       "3E 29 05 00 0C 03"},
      {62, 42, 0,
       [&] {
         cupboard.RequestText = Bytes({5, 0, 3});
       },
       "3E 2A 05 00 03"},
      {62, 43, 0,
       [&] {
         bed.RequestText = Bytes({8, 0, 2});
       },
       "3E 2B 08 00 02"},
      {62, 44, 0,
       [&] {
         bed.RequestText = Bytes({8, 0, 1});
       },
       "3E 2C 08 00 01"},
      {62, 52, 1, [&] { ice.FurnitureRecord = 6, ice.PutCell = 3, ice.PutBagSlot = 12; },
       "3E 34 01 06 03 0C"},
      {62, 52, 2, [&] { ice.FurnitureRecord = 6, ice.PutCell = 3; }, "3E 34 02 06 03"},
      {62, 52, 7, [&] { pledge.FurnitureRecord = 9, pledge.PutCell = 12, pledge.PutBagSlot = 5; },
       "3E 34 07 09 0C 05"},
      {5, 9, 0,
       [&] {
         bookcase.RequestText = Bytes({12, 3});
       },
       "05 09 0C 03"},
      {5, 10, 0, [&] { bookcase.RequestText = Bytes({3}); }, "05 0A 03"},
      {5, 11, 0,
       [&] {
         desk.RequestText = Bytes({12, 3});
       },
       "05 0B 0C 03"},
      {5, 12, 0, [&] { desk.RequestText = Bytes({3}); }, "05 0C 03"},
  };
  // Each row fills its window just before the call, because several rows share one window and
  // overwrite the text of the row before.
  for (const Row& row : rows) {
    row.fill();
    sent.clear();
    connect.SedMessage(row.major, row.sub, row.variant);
    ASSERT_EQ(sent.size(), 1u) << int{row.sub};
    EXPECT_EQ(sent[0], HexBytes(row.bytes)) << int{row.sub};
  }
}

TEST_F(HomeStoresTest, GoodsGoOnSaleAndLeaveWhenSoldOut) {
  Dispatch(GoodsOn(kOwner, 3, 1, 2, 7, 5, 12345, kFood));
  // A reference into the table, so the checks after the later messages see the new values.
  const TStallGoods& g = UtensilManage.StallGoods[3];
  EXPECT_EQ(g.GoodsItem, kFood);
  EXPECT_EQ(g.GoodsCount, 5);
  EXPECT_EQ(g.Price, 12345);
  EXPECT_EQ(g.SellerSlot, 7);
  // The link is stored under the place, 2, and holds the goods index, 3. The same message marks
  // the seller's bag cell 7 busy, so the goods cannot be used twice while they are on sale.
  EXPECT_EQ(Sprite(1).Links[2], 3);
  EXPECT_EQ(stores.BagLocks[7].Busy[2], 1);
  // 2 of 5 sold: three left, the link stays.
  Dispatch(Sub(24, Long(kOwner) + Word(3) + Bytes({2}) + Word(1)));
  EXPECT_EQ(g.GoodsCount, 3);
  EXPECT_EQ(Sprite(1).Links[2], 3);
  // The rest sold: emptied, the link cleared and the seller's bag cell free again.
  Dispatch(Sub(24, Long(kOwner) + Word(3) + Bytes({3}) + Word(1)));
  EXPECT_EQ(g.GoodsItem, 0);
  EXPECT_EQ(g.GoodsCount, 0);
  EXPECT_EQ(Sprite(1).Links[2], 0);
  EXPECT_EQ(stores.BagLocks[7].Busy[2], 0);
}

TEST_F(HomeStoresTest, GoodsIndexesBeyondTheTablesChangeNothing) {
  // Index 51 is too high for the stall and 21 for the vending machine, which has the smaller
  // table. Place 11 is beyond the ten links, and the capsule records 61 and 0 lie outside on
  // either side.
  const std::vector<std::string> messages = {
      GoodsOn(kOwner, 51, 1, 2, 7, 5, 100, kFood),
      GoodsOn(kOwner, 21, 2, 2, 7, 5, 100, kFood),
      GoodsOn(kOwner, 3, 1, 11, 7, 5, 100, kFood),
      Sub(22, Long(kOwner) + Word(51) + Word(1)),
      Sub(22, Long(kOwner) + Word(21) + Word(2)),
      Sub(24, Long(kOwner) + Word(60) + Bytes({1}) + Word(1)),
      Sub(31, Long(kOwner) + Word(1) + Bytes({1}) + Word(kFood) + Bytes({1, 61})),
      Sub(31, Long(kOwner) + Word(1) + Bytes({1}) + Word(kFood) + Bytes({1, 0})),
  };
  for (const std::string& m : messages) {
    Dispatch(m);
    // The links and the bag lock are looked at together, since a message must not lock bag cell 7
    // and then fail to place the goods.
    for (int i = 1; i <= 10; ++i)
      EXPECT_EQ(Sprite(1).Links[static_cast<size_t>(i)], 0) << HexBytes(m);
    EXPECT_EQ(stores.BagLocks[7].Busy[2], 0);
  }
}

TEST_F(HomeStoresTest, AVisitorsGoodsWithdrawnCloseTheBuyWindow) {
  bool hidden = false;
  // The hook answers for utensil 2 and place 4 only, so the window is hidden because exactly those
  // goods went. `hidden` is captured by reference, which makes the hooks usable only while this
  // test runs.
  HousingLinks.BuyWindowShownFor = [](uint16_t number, uint8_t place) {
    return number == 2 && place == 4;
  };
  HousingLinks.HideBuyWindow = [&] { hidden = true; };
  Dispatch(GoodsOn(777, 5, 2, 4, 9, 1, 50, kFood));
  EXPECT_EQ(UtensilManage.VendingGoods[5].GoodsItem, kFood);
  // Seller 777 is not the player, so the goods are linked like any others but the player's own bag
  // cell 9 is not locked.
  EXPECT_EQ(Sprite(2).Links[4], 5);
  EXPECT_EQ(stores.BagLocks[9].Busy[2], 0);  // not the player's goods
  Dispatch(Sub(22, Long(777) + Word(5) + Word(2)));
  EXPECT_EQ(UtensilManage.VendingGoods[5].GoodsItem, 0);
  EXPECT_EQ(Sprite(2).Links[4], 0);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(LastNotice().Text, "玩家已將物品回收了"_b5);
}

TEST_F(HomeStoresTest, RefusalsAreNotices) {
  Dispatch(Sub(25, Bytes({5})));
  EXPECT_EQ(LastNotice(),
            (testing_support::TNoticeShown{"您櫥櫃的空間已用完，無法再放入物品"_b5, 2000}));
  // Codes 8 and 0 have no text. The number of notices is compared, because the last notice would
  // still be the one for code 5.
  const size_t shown = Notices().size();
  Dispatch(Sub(25, Bytes({8})));
  Dispatch(Sub(25, Bytes({0})));
  EXPECT_EQ(Notices().size(), shown);
}

// With a price set, message 62/33 takes one capsule, 3 down to 2. With the price at zero the same
// message empties the whole place, though two were left.
TEST_F(HomeStoresTest, CapsulesOfAFreeMachineGoAtOnce) {
  Dispatch(Sub(31, Long(kOwner) + Word(1) + Bytes({2}) + Word(kFood) + Bytes({3, 4})));
  EXPECT_EQ(Sprite(1).Links[2], 4);
  EXPECT_EQ(UtensilManage.CapsuleRecords[4].Count, 3);
  Sprite(1).CapsulePrice = 10;
  Dispatch(Sub(33, Word(1) + Bytes({2})));
  EXPECT_EQ(UtensilManage.CapsuleRecords[4].Count, 2);
  Sprite(1).CapsulePrice = 0;
  Dispatch(Sub(33, Word(1) + Bytes({2})));
  EXPECT_EQ(Sprite(1).Links[2], 0);
  EXPECT_EQ(UtensilManage.CapsuleRecords[4].ItemId, 0);
}

// Message 62/41 names the utensil, the place in it and the record in the home's table. The link
// under place 3 therefore holds record 7, and 62/42 needs both to undo it.
TEST_F(HomeStoresTest, StorageTakesAFreePlaceOnly) {
  Dispatch(Sub(41, Word(3) + Bytes({3, 7}) + Block(kFood, 2)));
  EXPECT_EQ(Sprite(3).Links[3], 7);
  EXPECT_EQ(UtensilManage.CupboardRecords[7].ItemId, kFood);
  // Place 3 is taken: a second item for it changes nothing.
  Dispatch(Sub(41, Word(3) + Bytes({3, 8}) + Block(kStew)));
  // Neither the link nor record 8 may change, or the home would hold an item that no place leads
  // to.
  EXPECT_EQ(Sprite(3).Links[3], 7);
  EXPECT_EQ(UtensilManage.CupboardRecords[8].ItemId, 0);
  Dispatch(Sub(42, Word(3) + Bytes({3, 7})));
  EXPECT_EQ(Sprite(3).Links[3], 0);
  EXPECT_EQ(UtensilManage.CupboardRecords[7].ItemId, 0);
}

// The home's cupboard space, which the drop rules ask before a cupboard utensil goes on
// sale: room while at most 40 of the 50 records are taken, whatever window is open.
TEST_F(HomeStoresTest, TheCupboardSpaceEndsWithTheFortyFirstRecord) {
  // The records start empty here and are changed by hand, with no window open.
  ScopedGlobal<std::array<TUtensilHolding, 51>> records{UtensilManage.CupboardRecords, {}};
  EXPECT_TRUE(UtensilManage.HasCupboardRoom());
  for (size_t record = 1; record <= 40; ++record)
    UtensilManage.CupboardRecords[record].UtensilNumber = 3;
  EXPECT_TRUE(UtensilManage.HasCupboardRoom());
  // The forty-first taken record is number 50, the last one, so the count has to run through the
  // whole table and not stop at the first gap.
  UtensilManage.CupboardRecords[50].UtensilNumber = 10;
  EXPECT_FALSE(UtensilManage.HasCupboardRoom());
  UtensilManage.CupboardRecords[50] = {};
  // Entry 0 is filled while 40 others are taken; if it were counted, the answer would be no.
  UtensilManage.CupboardRecords[0].UtensilNumber = 3;  // not a record
  EXPECT_TRUE(UtensilManage.HasCupboardRoom());
}

TEST_F(HomeStoresTest, TheDisplayWindowNeedsAVehicleCase) {
  // The request to open the display is answered with a notice once the only vehicle case has been
  // removed from the home.
  Dispatch(Sub(2, Word(5)));  // the car case goes
  Dispatch(Sub(54, Bytes({1})));
  EXPECT_EQ(LastNotice().Text, "展示平台需搭配車庫使用"_b5);
}

TEST_F(HomeStoresTest, TheExhibitIsPlacedAndAnnounced) {
  // The message gives the owner, two words, the platform's number 6 and the item. The exhibit's X
  // is worked out from the platform's own position plus 68, so it depends on the piece already
  // being laid out.
  Dispatch(Sub(55, Long(kOwner) + Word(1) + Word(0) + Word(6) + Word(kFood)));
  EXPECT_EQ(UtensilManage.ExhibitItem, kFood);
  EXPECT_EQ(UtensilManage.ExhibitNumber, 6);
  EXPECT_EQ(UtensilManage.ExhibitMapX, Sprite(6).WorldX + 68);
  EXPECT_EQ(UtensilManage.ExhibitShown, 1);
  EXPECT_EQ(LastNotice().Text, "已在展示平台放置物品"_b5);
  // Item 0 in the same message means that the exhibit is taken down, which has a notice of its
  // own.
  Dispatch(Sub(55, Long(kOwner) + Word(0) + Word(0) + Word(6) + Word(0)));
  EXPECT_EQ(LastNotice().Text, "已在展示平台取下物品"_b5);
}

TEST_F(HomeStoresTest, WarehouseItemsKeepTheirAttributesInOrder) {
  TRe_GarageForm& garage = h.AddWindow<TRe_GarageForm>();
  ScopedGlobal<TRe_GarageForm*> g{Re_GarageForm, &garage};
  // One entry of 31 bytes and the list word: 34 bytes after the major.
  std::string entry = Bytes({4}) + Word(kStew) + Bytes({1});
  // The fields have values that differ from one another, so two that were swapped or shifted by a
  // byte would show up. After the id and count come 11 bytes, the time (8) and another 8, which
  // with the first four makes 31.
  entry += Bytes({11, 12, 13}) + Long(0x14141414) + Word(0x1515) + Word(0x1616);
  const double when = 45000.5;
  entry += std::string(reinterpret_cast<const char*>(&when), 8);
  entry += Bytes({18, 19}) + Word(0x1A1A) + Bytes({21, 22}) + Word(0x1717);
  const std::string list = Sub(7, entry + Word(0xBEEF));
  // One byte for the sub number, 31 for the entry and 2 for the list word.
  ASSERT_EQ(list.size(), 34u);
  Dispatch(list);
  EXPECT_EQ(UtensilManage.WarehouseListWord, 0xBEEF);
  const TThing* t = nullptr;
  // The test does not assume which storeroom slot was chosen; it asks the garage window slot by
  // slot for the stew and then reads the item from the same slot of the store.
  for (int slot = 1; slot <= 50 && t == nullptr; ++slot)
    if (garage.FindItemSlot(kStew, slot) == slot) t = &stores.Storeroom[slot];
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Condition, 11);
  EXPECT_EQ(t->Attr2, 12);
  EXPECT_EQ(t->Attr3, 13);
  EXPECT_EQ(t->Attr6, 0x14141414u);
  EXPECT_EQ(t->Attr7, 0x1515);
  EXPECT_EQ(t->Attr8, 0x1616);
  EXPECT_EQ(t->StartTime, when);
  EXPECT_EQ(t->ForgeLevel, 18);
  EXPECT_EQ(t->Attr11, 19);
  EXPECT_EQ(t->LookItemId, 0x1A1A);
  EXPECT_EQ(t->SaddleLevel, 21);
  EXPECT_EQ(t->Attr14, 22);
  // This field is the last on the wire although it is numbered among the others, so it is the one
  // most easily misplaced if the reading order changes.
  EXPECT_EQ(t->Attr15, 0x1717);
}

TEST_F(HomeStoresTest, ABedKeepsAPetAndGivesItBack) {
  std::string figure(kFigureRecordSize, '\0');
  // The id is stored low byte first: 21 01 reads as 0x0121.
  figure[0] = static_cast<char>(0x21);  // NPC 0x0121
  figure[1] = static_cast<char>(0x01);
  // A name of 18 bytes: 17 are kept, cut before the half character at the end.
  const std::string name = std::string("ABCDEFGHIJKLMNOP") + std::string("中"_b5);
  figure[2] = static_cast<char>(name.size());
  figure.replace(3, name.size(), name);
  figure[27] = 12;  // level
  // Utensil 4, place 2 and record 5, followed by the pet's whole figure record. The link under the
  // place leads to the record that keeps it.
  Dispatch(Sub(43, Word(4) + Bytes({2, 5}) + figure));
  EXPECT_EQ(Sprite(4).Links[2], 5);
  EXPECT_EQ(UtensilManage.BedPlaces[5].UtensilNumber, 4);
  // Place 3 lies beyond the two places of the bed.
  Dispatch(Sub(43, Word(4) + Bytes({3, 6}) + figure));
  EXPECT_EQ(Sprite(4).Links[3], 0);
  // A partner slot outside 1..4 empties the place and rebuilds no one.
  Dispatch(Sub(44, Word(4) + Bytes({2, 5, 9})));
  // The place is freed even though partner slot 9 is refused; the two are separate steps.
  EXPECT_EQ(Sprite(4).Links[2], 0);
  EXPECT_EQ(UtensilManage.BedPlaces[5].UtensilNumber, 0);
  Dispatch(Sub(43, Word(4) + Bytes({1, 5}) + figure));
  // The message that gives the pet back has no figure in it. Id, level and name must therefore
  // come from the record kept since the pet was put to rest.
  Dispatch(Sub(44, Word(4) + Bytes({1, 5, 2})));
  ASSERT_NE(player.Pet(2), nullptr);
  EXPECT_EQ(player.Pet(2)->Id, 0x0121);
  EXPECT_EQ(player.Pet(2)->Level, 12);
  EXPECT_EQ(player.Pet(2)->Name, "ABCDEFGHIJKLMNOP");
}

TEST_F(HomeStoresTest, StoreUpdatesFillThePlayersStores) {
  auto& ice = h.AddWindow<THL_IceBoxForm>();
  ScopedGlobal<THL_IceBoxForm*> w{HL_IceBoxForm, &ice};
  // Record 7 is the ice box, so the open window shows the store that operation 1 fills, and its
  // cells follow the updates.
  ice.FurnitureRecord = 7;
  ice.Show();
  Dispatch(Sub(57, Bytes({1, 3}) + Word(kFood) + Bytes({2})));
  EXPECT_EQ(player.HomeStores[1][3].ItemId, kFood);
  EXPECT_EQ(ice.Cells[3]->ItemId, kFood);
  EXPECT_EQ(ice.Cells[3]->Count, 2);
  // A set with no pieces: the store takes the id, the cell keeps what it showed.
  Dispatch(Sub(57, Bytes({1, 4}) + Word(kSoup) + Bytes({0})));
  EXPECT_EQ(player.HomeStores[1][4].ItemId, kSoup);
  EXPECT_EQ(ice.Cells[4]->ItemId, 0);
  // Operation 2 clears the cell of the store that operation 1 fills, and needs only the cell
  // number.
  Dispatch(Sub(57, Bytes({2, 3})));
  EXPECT_EQ(player.HomeStores[1][3].ItemId, 0);
  EXPECT_EQ(ice.Cells[3]->ItemId, 0);
  // Cells beyond the store, and unknown operations, change nothing.
  Dispatch(Sub(57, Bytes({7, 26}) + Word(kPledgeThing) + Bytes({1})));
  Dispatch(Sub(57, Bytes({1, 11}) + Word(kFood) + Bytes({1})));
  Dispatch(Sub(57, Bytes({11, 1}) + Word(kFood) + Bytes({1})));
  // The same operation with cell 25 is accepted, which shows that 26 failed because of its cell.
  // The ice box store ends at 10 in the same way, so 11 is refused.
  Dispatch(Sub(57, Bytes({7, 25}) + Word(kPledgeThing) + Bytes({1})));
  EXPECT_EQ(player.PledgeStore[25].ItemId, kPledgeThing);
  for (int i = 1; i <= 10; ++i)
    if (i != 4) EXPECT_EQ(player.HomeStores[1][static_cast<size_t>(i)].ItemId, 0) << i;
}

TEST_F(HomeStoresTest, CutMessagesChangeNothing) {
  // The figure is filled with ones, so a partly read record would leave something other than zero
  // behind.
  std::string figure(kFigureRecordSize, '\x01');
  const std::vector<std::string> whole = {
      GoodsOn(kOwner, 3, 1, 2, 7, 5, 100, kFood),
      Sub(22, Long(kOwner) + Word(3) + Word(1)),
      Sub(24, Long(kOwner) + Word(3) + Bytes({1}) + Word(1)),
      Sub(31, Long(kOwner) + Word(1) + Bytes({2}) + Word(kFood) + Bytes({3, 4})),
      Sub(41, Word(3) + Bytes({3, 7}) + Block(kFood)),
      Sub(43, Word(4) + Bytes({1, 5}) + figure),
      Sub(47, Word(5) + Bytes({1, 1}) + Block(kFood)),
      Sub(55, Long(kOwner) + Word(1) + Word(0) + Word(6) + Word(kFood)),
      Sub(57, Bytes({1, 3}) + Word(kFood) + Bytes({2})),
  };
  for (const std::string& m : whole) {
    // Each message is cut at every length short of the whole, so a handler that stores one field
    // before it has read the next would be caught. The whole message is not sent, and the expected
    // state stays all zero.
    for (size_t cut = 1; cut < m.size(); ++cut) {
      Dispatch(m.substr(0, cut));
      for (int n = 1; n <= 6; ++n)
        for (int i = 1; i <= 10; ++i)
          ASSERT_EQ(Sprite(static_cast<uint16_t>(n)).Links[static_cast<size_t>(i)], 0)
              << HexBytes(m) << " " << cut;
      ASSERT_EQ(UtensilManage.StallGoods[3].GoodsItem, 0);
      ASSERT_EQ(UtensilManage.ExhibitItem, 0);
      ASSERT_EQ(player.HomeStores[1][3].ItemId, 0);
    }
  }
}

// --- the windows ---

class StoreWindowsTest : public HomeStoresTest {
 protected:
  // One item for each rule: a stew that does not stack, a pledge item, three soups that do stack,
  // and an ordinary food.
  StoreWindowsTest() {
    bag[12].SetItem(kStew, 1, {});
    bag[5].SetItem(kPledgeThing, 1, {});
    bag[6].SetItem(kSoup, 3, {});
    bag[7].SetItem(kFood, 1, {});
  }
  TTH_UseCupboardForm& cupboard = h.AddWindow<TTH_UseCupboardForm>();
  THL_IceBoxForm& ice = h.AddWindow<THL_IceBoxForm>();
  THL_PledgeBoxForm& pledge = h.AddWindow<THL_PledgeBoxForm>();
  ScopedGlobal<TTH_UseCupboardForm*> w1{TH_UseCupboardForm, &cupboard};
  ScopedGlobal<THL_IceBoxForm*> w3{HL_IceBoxForm, &ice};
  ScopedGlobal<THL_PledgeBoxForm*> w4{HL_PledgeBoxForm, &pledge};
};

TEST_F(StoreWindowsTest, ATakenCupboardPlaceGivesWayToAFreeOne) {
  // Place 4 is left open between taken ones, so the search for a free place cannot succeed by
  // taking the next or the last.
  for (uint8_t p : {1, 2, 3, 5}) Dispatch(Sub(41, Word(3) + Bytes({p, p}) + Block(kFood)));
  cupboard.Kind = 1;
  cupboard.UtensilNumber = 3;
  cupboard.Show();
  sent.clear();
  cupboard.PutFromBag(12, 2);
  ASSERT_EQ(sent.size(), 1u);
  // Place 2 was asked for, but the request names place 4. The bag slot 12 (0C) stands before it.
  EXPECT_EQ(sent[0], HexBytes("3E 29 03 00 0C 04"));
  // The answer for place 4 has to arrive before the cupboard counts as full; sending the request
  // alone fills nothing.
  Dispatch(Sub(41, Word(3) + Bytes({4, 4}) + Block(kFood)));
  sent.clear();
  cupboard.PutFromBag(12, 2);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "已經滿了，無法再放入了"_b5);
}

TEST_F(StoreWindowsTest, AFivePlaceCupboardFillsFivePlaces) {
  // The kind decides how many cells may be used: kind 1 ends at 5 and kind 2 at 10. SetCell
  // ignores the cells beyond that, and they keep item 0.
  for (const auto& [kind, number, last] : {std::tuple{1, 3, 5}, std::tuple{2, 10, 10}}) {
    cupboard.Kind = static_cast<uint8_t>(kind);
    cupboard.UtensilNumber = static_cast<uint16_t>(number);
    cupboard.Show();
    for (int cell = 1; cell <= 10; ++cell) {
      cupboard.SetCell(cell, Block(kFood));
      EXPECT_EQ(cupboard.Cells[static_cast<size_t>(cell)]->ItemId, cell <= last ? kFood : 0)
          << kind << " " << cell;
    }
  }
}

TEST_F(StoreWindowsTest, ACupboardCellCarriesTheStoredItemsAttributes) {
  std::string b = Block(kFood, 4);
  // Writes a value low byte first at a position counted from 1, which is how the block's fields
  // are numbered; take one off for the index into the string.
  const auto put = [&b](int position, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
      b[static_cast<size_t>(position - 1 + k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
  };
  put(4, 120, 1);
  put(13, 77, 4);
  put(21, 20003, 2);
  put(24, 0x0102, 2);
  put(26, 20002, 2);
  put(36, 5, 1);
  put(37, 0x21, 1);
  put(38, 20004, 2);
  put(40, 2, 1);
  put(41, 1, 1);
  const double start = 45123.25;
  // Index 27 is position 28. The eight bytes reach position 35, right before the forge level at
  // 36.
  std::memcpy(b.data() + 27, &start, sizeof start);
  cupboard.Kind = 1;
  cupboard.UtensilNumber = 3;
  cupboard.Show();
  cupboard.SetCell(2, b);
  const TCY_EquipImage& cell = *cupboard.Cells[2];
  EXPECT_EQ(cell.ItemId, kFood);
  EXPECT_EQ(cell.Count, 4);
  EXPECT_EQ(cell.Condition, 120);
  EXPECT_EQ(cell.Attr7, 0x0102);
  EXPECT_EQ(cell.StartTime, start);
  EXPECT_EQ(cell.ForgeLevel, 5);
  EXPECT_EQ(cell.Attr11, 0x21);
  EXPECT_EQ(cell.LookItemId, 20004);
  EXPECT_EQ(cell.SaddleLevel, 2);
  EXPECT_EQ(cell.Attr14, 1);
  // Some values do not fit the cell image and are kept beside it under the same cell number, so
  // both have to be filled and cleared together.
  const TItemAttributes& kept = cupboard.CellAttributes[2];
  EXPECT_EQ(kept.Attr6, 77u) << "the used amount";
  EXPECT_EQ(kept.Attr8, 20002) << "the inlay";
  EXPECT_EQ(kept.Attr15, 20003) << "the contents";
  // Emptied, the cell forgets them; a cut block fills what it holds and no more.
  cupboard.ClearCell(2);
  EXPECT_EQ(cell.ItemId, 0);
  EXPECT_EQ(cell.ForgeLevel, 0);
  EXPECT_EQ(cell.StartTime, 0);
  EXPECT_EQ(cupboard.CellAttributes[2].Attr8, 0);
  // Twenty bytes still hold the condition at position 4 and the four bytes from position 13. What
  // starts at 21 or later is missing and reads as zero, not as the value from before.
  cupboard.SetCell(2, b.substr(0, 20));
  EXPECT_EQ(cell.ItemId, kFood);
  EXPECT_EQ(cell.Condition, 120);
  EXPECT_EQ(cell.ForgeLevel, 0);
  EXPECT_EQ(cupboard.CellAttributes[2].Attr6, 77u);
  EXPECT_EQ(cupboard.CellAttributes[2].Attr15, 0);
}

// The start time comes as raw bytes, so it may be an infinity or no number at all. Both are turned
// into 0, which keeps them out of later reckoning with dates.
TEST(StoredItemAttributes, ATimeThatIsNoDateReadsAsNone) {
  std::string b(kGoodsBlockSize, '\0');
  for (const double start :
       {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    std::memcpy(b.data() + 27, &start, sizeof start);
    EXPECT_EQ(StoredItemAttributes(b).StartTime, 0);
  }
  EXPECT_EQ(StoredItemAttributes({}).Condition, 0);
}

TEST_F(StoreWindowsTest, ChestsTakeTheirOwnItemsAndCells) {
  struct Row {
    uint8_t record;  // the piece's number
    bool pledgeBox;
    uint8_t bagSlot;
    int cell;
    const char* sent;  // empty: nothing
    std::string notice;
  };
  // The ice box and the stove each have their own rule for what goes in, and the pledge box takes
  // cell 12 since it has more than ten. A wrong item gets a notice, while a cell out of range, 12
  // for the ice box or 0 for the pledge box, is dropped in silence. The stove sends variant 3 and
  // the pledge box variant 7.
  const std::vector<Row> rows = {
      {7, false, 12, 3, "", "此物品無法存放置"_b5},  // a stew is no ice box food
      {8, false, 12, 3, "", "此物品無法存放置"_b5},  // a stew that cannot stack: not on the stove
      {8, false, 6, 3, "3E 34 03 08 03 06", ""},
      {7, false, 7, 12, "", ""},  // ice box food, but beyond the ten cells
      {9, true, 5, 12, "3E 34 07 09 0C 05", ""},
      {9, true, 5, 0, "", ""},
  };
  for (const Row& row : rows) {
    // The cast gives both arms the base type, so the reference binds to the real window and does
    // not copy it.
    TChestForm& form = row.pledgeBox ? static_cast<TChestForm&>(pledge) : ice;
    form.FurnitureRecord = row.record;
    form.Show();
    sent.clear();
    // The count is taken before the attempt, because the last notice may still be that of an
    // earlier row.
    const size_t notices = Notices().size();
    form.PutFromBag(row.bagSlot, row.cell);
    if (*row.sent) {
      ASSERT_EQ(sent.size(), 1u) << int{row.record};
      EXPECT_EQ(sent[0], HexBytes(row.sent));
    } else {
      EXPECT_TRUE(sent.empty()) << int{row.record} << " " << row.cell;
    }
    if (!row.notice.empty()) {
      EXPECT_EQ(LastNotice().Text, row.notice) << int{row.record};
    } else {
      EXPECT_EQ(Notices().size(), notices);
    }
  }
}

TEST_F(StoreWindowsTest, LayoutsFollowTheKindShown) {
  struct Row {
    std::function<void()> show;
    const TSe_FixedForm* form;
    int32_t w, h;
    const TCY_EquipImage* cell;
    int32_t left, top;
  };
  auto& bed = h.AddWindow<TTH_UseBedForm>();
  const auto cupboardOf = [&](uint8_t kind) {
    // `kind` is captured by copy: the returned function is called later, when the parameter no
    // longer exists.
    return [&, kind] {
      cupboard.Kind = kind;
      cupboard.UtensilNumber = kind == 1 ? 3 : 10;
      cupboard.Show();
    };
  };
  const auto iceOf = [&](uint8_t record) {
    return [&, record] {
      ice.FurnitureRecord = record;
      ice.Show();
    };
  };
  // Cells stand five to a row and 34 pixels apart. Cell 7 is the second in the second row, so its
  // left is 19 + 34, and cell 25 of the pledge box is the fifth of the fifth row, which gives four
  // steps both ways. The expected sizes are those of the kind just shown, as one window serves two
  // pieces.
  const std::vector<Row> rows = {
      {cupboardOf(1), &cupboard, 209, 155, cupboard.Cells[1], 18, 73},
      {cupboardOf(2), &cupboard, 209, 179, cupboard.Cells[6], 18, 98},
      {iceOf(7), &ice, 225, 199, ice.Cells[1], 27, 64},
      {iceOf(8), &ice, 209, 179, ice.Cells[7], 19 + 34, 98},
      {[&] { pledge.Show(); }, &pledge, 215, 249, pledge.Cells[25], 24 + 34 * 4, 43 + 34 * 4},
      {[&] { bed.Show(); }, &bed, 472, 254, nullptr, 0, 0},
  };
  for (const Row& row : rows) {
    row.show();
    EXPECT_TRUE(row.form->Visible) << row.form->Name;
    EXPECT_EQ(row.form->Width, row.w) << row.form->Name;
    EXPECT_EQ(row.form->Height, row.h) << row.form->Name;
    if (row.cell != nullptr) {
      EXPECT_TRUE(row.cell->Visible) << row.form->Name;
      EXPECT_EQ(row.cell->Left, row.left) << row.form->Name;
      EXPECT_EQ(row.cell->Top, row.top) << row.form->Name;
    }
  }
  // A five-place cupboard hides its second row; the ice box shows its make button alone.
  cupboardOf(1)();
  EXPECT_FALSE(cupboard.Cells[6]->Visible);
  iceOf(7)();
  EXPECT_TRUE(ice.MakeButton->Visible);
  iceOf(8)();
  EXPECT_FALSE(ice.MakeButton->Visible);
  // The bed's panels: the player's at (243, 26 + 37 i), the bed's at (21, 26 + 37 i).
  EXPECT_EQ(bed.PetPanels[1]->Left, 243);
  EXPECT_EQ(bed.PetPanels[2]->Top, 26 + 37 * 2);
  // Panels 1 to 5 are in the player's column and 6 onwards in the bed's; panel 9 is the bed's
  // fourth, which puts it at 26 + 37 x 4.
  EXPECT_EQ(bed.PetPanels[6]->Left, 21);
  EXPECT_EQ(bed.PetPanels[9]->Top, 26 + 37 * 4);
  // A piece that is no chest hides the window.
  iceOf(3)();
  EXPECT_FALSE(ice.Visible);
}

// --- the bed ---

class BedWindowTest : public HomeStoresTest {
 protected:
  // Three pets with ids 101 to 103 are carried in slots 1 to 3, which leaves one of the four slots
  // free. The bed is piece 4 with two places.
  BedWindowTest() {
    for (int slot = 1; slot <= 3; ++slot) {
      player.AddPet(slot, 100 + slot);
      player.Pet(slot)->PetFlag = 1;
      player.Pet(slot)->PetKey = static_cast<uint8_t>(slot);
    }
    bed.Capacity = 2;
    bed.UtensilNumber = 4;
  }
  // Puts a pet to rest through the real message. Its id is 90 plus the record, so it cannot be
  // mistaken for one of the carried pets.
  void Rest(uint8_t place, uint8_t record) {
    std::string figure(kFigureRecordSize, '\0');
    figure[0] = static_cast<char>(90 + record);
    Dispatch(Sub(43, Word(4) + Bytes({place, record}) + figure));
  }
  // A point inside row `row` (0-based) of a list where the screen shows it now.
  static TPoint OnRow(const TRe_ImgListItem& list, int32_t row) {
    // The position is asked from the list each time, so the click still hits after the rows have
    // moved.
    const TPoint slot = list.GetRowPos(row);
    return {slot.X + 40, slot.Y + 10};
  }
  TTH_UseBedForm& bed = h.AddWindow<TTH_UseBedForm>();
  ScopedGlobal<TTH_UseBedForm*> w{TH_UseBedForm, &bed};
};

// One pet rests in a bed for two, so a single tick is allowed and the second would be one too
// many. Ticks already made count as well as pets already there.
TEST_F(BedWindowTest, TicksAreRefusedWhenTheBedOrTheBagIsFull) {
  Rest(1, 1);
  bed.Show();
  ASSERT_EQ(bed.PetList->RowMarks.size(), 3u);
  ASSERT_EQ(bed.BedList->RowMarks.size(), 1u);
  h.ClickAt(OnRow(*bed.PetList, 0).X, OnRow(*bed.PetList, 0).Y);
  EXPECT_EQ(bed.PetList->RowMarks[0], 1);
  h.ClickAt(OnRow(*bed.PetList, 1).X, OnRow(*bed.PetList, 1).Y);
  EXPECT_EQ(bed.PetList->RowMarks[1], 0);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"存放空間不夠"_b5, 2000}));
  // Three pets carried and two resting: the second take-back tick is one too many.
  Rest(2, 2);
  // The message about the second pet came after Show, and the lists are refreshed so that its row
  // exists before the click.
  bed.RefreshLists();
  h.ClickAt(OnRow(*bed.BedList, 0).X, OnRow(*bed.BedList, 0).Y);
  EXPECT_EQ(bed.BedList->RowMarks[0], 1);
  h.ClickAt(OnRow(*bed.BedList, 1).X, OnRow(*bed.BedList, 1).Y);
  EXPECT_EQ(bed.BedList->RowMarks[1], 0);
  EXPECT_EQ(LastNotice().Text, "身上空間不夠"_b5);
}

TEST_F(BedWindowTest, TheRiddenPetAndAPetOnSaleStayOut) {
  bed.Show();
  player.RidingPet = 1;
  player.Pet(1)->Ridden = 1;
  if (player.FindRiddenPet() == 1) {
    h.ClickAt(OnRow(*bed.PetList, 0).X, OnRow(*bed.PetList, 0).Y);
    EXPECT_EQ(bed.PetList->RowMarks[0], 0);
    EXPECT_EQ(LastNotice().Text, "騎乘中的寵物不得存放"_b5);
  }
  // The riding marks are taken off on both the player and the pet, or they would get in the way of
  // the stall rule tested next.
  player.RidingPet = 0;
  player.Pet(1)->Ridden = 0;
  bed.PetList->SetSelectMode(1);
  h.ClickAt(OnRow(*bed.PetList, 1).X, OnRow(*bed.PetList, 1).Y);
  ASSERT_EQ(bed.PetList->RowMarks[1], 1);
  // The tick was allowed when it was made, so the refusal has to come from a second check when the
  // button is pressed.
  player.Pet(2)->StallPrice = 500;  // put on the stall after the tick
  sent.clear();
  h.ClickOn(*bed.DepositButton);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "寵物擺攤販賣中,無法操作"_b5);
  player.Pet(2)->StallPrice = 0;
  h.ClickOn(*bed.DepositButton);
  ASSERT_EQ(sent.size(), 1u);
  // Sub 43 (2B) names the bed and pet 2, the ticked one. The tick outlived the refusal, so a
  // second press is enough.
  EXPECT_EQ(sent[0], HexBytes("3E 2B 04 00 02"));
}

TEST_F(BedWindowTest, TheBedsPanelShowsTheRestingPetsStoredGauges) {
  std::string figure(kFigureRecordSize, '\0');
  figure[0] = 101;                       // NPC 101
  // HP is two bytes, low first: 2C 01 is 0x012C, or 300.
  figure[13] = static_cast<char>(0x2C);  // HP 300
  figure[14] = 0x01;
  figure[15] = 40;  // SP
  figure[27] = 12;  // level
  figure[302] = 1;  // reborn once
  const TMiniPetValues v = RestingPetValues(figure);
  EXPECT_EQ(v.NpcId, 101);
  EXPECT_EQ(v.HP, 300);
  EXPECT_EQ(v.SP, 40);
  EXPECT_EQ(v.Level, 12);
  EXPECT_EQ(v.Rebirth, 1);
  // The greatest HP is not in the bytes set here, so only its sign is checked.
  EXPECT_GE(v.MaxHP, 0);
  // An empty or cut record shows nothing.
  EXPECT_EQ(RestingPetValues(std::string(kFigureRecordSize, '\0')).NpcId, 0);
  // Fourteen bytes end between the two halves of HP, which then reads 0x2C, or 44. The level at 27
  // is missing and reads 0.
  const TMiniPetValues cut = RestingPetValues(figure.substr(0, 14));
  EXPECT_EQ(cut.NpcId, 101);
  EXPECT_EQ(cut.HP, 0x2C) << "only the byte that came";
  EXPECT_EQ(cut.Level, 0);
}

TEST_F(BedWindowTest, AMarkIsNotListedButCountsForTheTakeBack) {
  Rest(1, 1);
  // 250 is no bed record but a mark in the link byte. It gets no row, though it still takes up a
  // link that is not zero.
  Sprite(4).Links[2] = 250;
  bed.Show();
  EXPECT_EQ(bed.BedList->RowMarks.size(), 1u);
  EXPECT_EQ(bed.PlaceRecordOf(1), 1);
  // With a second row the mark would be the second non-zero link byte: no record.
  bed.BedList->AddRow(" ", "", "0");
  EXPECT_EQ(bed.PlaceRecordOf(2), 0);
  // With both rows ticked nothing goes out, not even for the first row, which does have a record.
  // Once the second tick is gone, record 1 is asked for alone.
  bed.BedList->RowMarks[0] = 1;
  bed.BedList->RowMarks[1] = 1;
  sent.clear();
  h.ClickOn(*bed.TakeBackButton);
  EXPECT_TRUE(sent.empty());
  bed.BedList->RowMarks[1] = 0;
  h.ClickOn(*bed.TakeBackButton);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], HexBytes("3E 2C 04 00 01"));
}

TEST_F(BedWindowTest, AnyPetMessageRefreshesTheOpenWindow) {
  bed.Show();
  EXPECT_EQ(bed.BedList->RowMarks.size(), 0u);
  std::string figure(kFigureRecordSize, '\0');
  figure[0] = 91;
  // Record and link are written directly, without a message, so the new row can only come from
  // RefreshBedWindow. Both are needed: the link leads from the bed to the record.
  UtensilManage.BedPlaces[1] = {4, 1, 91, 0, figure};
  Sprite(4).Links[1] = 1;
  RefreshBedWindow();
  EXPECT_EQ(bed.BedList->RowMarks.size(), 1u);
}

class GoodsItemTest : public HomeStoresTest {
 protected:
  // The goods belong to the player and lie in the player's own home, so these tests see them as
  // the owner does.
  GoodsItemTest() { Dispatch(GoodsOn(kOwner, 3, 1, 2, 7, 5, 12345, kFood)); }
  TSe_TalkMsgFormPlus& talk = h.AddWindow<TSe_TalkMsgFormPlus>();
  ScopedGlobal<TSe_TalkMsgFormPlus*> d2{UtensilTalkMsgForm, &talk};
};

TEST_F(GoodsItemTest, OnlyTheOwnersRightClickAsksToStopSelling) {
  TStallInFurItem& goods = StallGoodsItem(3);
  sent.clear();
  // The owner's left click neither opens a buy window nor asks anything; it has to stay free for
  // lifting the goods.
  goods.Click();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(talk.Visible);
  goods.RightMouseUp({}, 0, 0);
  ASSERT_TRUE(talk.Visible);
  for (int i = 0; i < 10 && !talk.TextShown; ++i) h.Frame();
  h.ClickOn(*talk.OkButton);
  ASSERT_EQ(sent.size(), 1u);
  // Sub 22 (16) takes goods off the stall by index 3. The vending machine uses sub 25 for the same
  // purpose.
  EXPECT_EQ(sent[0], HexBytes("3E 16 03 00"));
  // In another player's home the right click asks nothing.
  talk.Hide();
  UtensilManage.OwnerId = 777;
  goods.RightMouseUp({}, 0, 0);
  EXPECT_FALSE(talk.Visible);
  // Empty goods do nothing at all.
  UtensilManage.OwnerId = kOwner;
  StallGoodsItem(4).RightMouseUp({}, 0, 0);
  EXPECT_FALSE(talk.Visible);
}

TEST_F(GoodsItemTest, APressLiftsTheGoodsAndTheirReleaseLaysThemBack) {
  TSe_DragItem drag;
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
  ScopedGlobal<TSe_HInputDevice*> d1{InputDevice, &h.input};
  TStallInFurItem& goods = StallGoodsItem(3);
  // Drawing once before the press gives the goods their place on the screen, which the press is
  // measured from.
  goods.Render(h.input);
  sent.clear();
  // The press lands 5 and 7 pixels inside the goods, and the drag keeps that distance as its grab
  // point, so the picture does not jump to the pointer.
  goods.MouseDown(ssLeft, goods.Left + 5, goods.Top + 7);
  ASSERT_EQ(drag.Source.get(), &goods);
  EXPECT_EQ(drag.ItemId, kFood);
  EXPECT_EQ(drag.Tag, 1) << "the utensil's number";
  EXPECT_EQ(drag.GrabX, 5);
  EXPECT_EQ(drag.GrabY, 7);
  EXPECT_TRUE(drag.Visible);
  EXPECT_TRUE(drag.Held());
  EXPECT_EQ(goods.GoodsShown, 0);
  goods.Render(h.input);
  EXPECT_EQ(goods.GoodsShown, 0) << "hidden while held";
  EXPECT_FALSE(goods.Hovered);
  ASSERT_TRUE(drag.OnRelease);
  goods.SetVisible(false);  // as the drag item's move hides its source
  // The release lands on no target. The goods must then show again and the drag must forget its
  // source, with no request sent and the goods still on sale.
  drag.OnRelease(drag, nullptr);
  EXPECT_EQ(goods.GoodsShown, 1);
  EXPECT_TRUE(goods.Visible);
  EXPECT_EQ(drag.Source.get(), nullptr);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(UtensilManage.StallGoods[3].GoodsItem, kFood);
  drag.CancelDrag();

  // A drag that ends without its release (cancelled) shows them again at the next frame.
  goods.MouseDown(ssLeft, goods.Left, goods.Top);
  ASSERT_EQ(goods.GoodsShown, 0);
  drag.CancelDrag();
  // A cancelled drag does not call the release, so Render itself has to notice that the goods are
  // no longer held. Without that they would stay hidden.
  goods.Render(h.input);
  EXPECT_EQ(goods.GoodsShown, 1);
  // Empty goods are not lifted.
  StallGoodsItem(4).MouseDown(ssLeft, 0, 0);
  EXPECT_EQ(drag.Source.get(), nullptr);
  EXPECT_EQ(StallGoodsItem(4).GoodsShown, 1);
}

// A connection dropped while the goods are held lets go of them: nothing stays lifted or
// armed for a release on the login screens, and the goods are shown again.
TEST_F(GoodsItemTest, AResetLetsGoOfLiftedGoods) {
  TSe_DragItem drag;
  ScopedGlobal<TSe_DragItem*> d0{DragItem, &drag};
  ScopedGlobal<TSe_HInputDevice*> d1{InputDevice, &h.input};
  // The step tables are global; holding them here keeps the step added below from reaching other
  // tests.
  ScopedGlobal<TFlowSteps<TResetStep>> resets{ResetSteps};
  ScopedGlobal<TFlowStepTables> flow{FlowSteps};
  // Cleared so that the run contains the held item's step and not those of other parts.
  ResetSteps.Clear();
  AddHeldItemSteps();
  TStallInFurItem& goods = StallGoodsItem(3);
  goods.Render(h.input);
  goods.MouseDown(ssLeft, goods.Left + 5, goods.Top + 7);
  ASSERT_TRUE(drag.Held());
  ResetSteps.Run([](TResetStep) {}, [](TResetStep s) { return s == TResetStep::kWindows; });
  EXPECT_FALSE(drag.Held());
  EXPECT_FALSE(drag.Visible);
  EXPECT_EQ(drag.Source.get(), nullptr);
  // The release handler must be gone too, as it would otherwise still refer to the goods when the
  // next button comes up.
  EXPECT_FALSE(drag.OnRelease);
  goods.Render(h.input);
  EXPECT_EQ(goods.GoodsShown, 1);
}

TEST_F(GoodsItemTest, ThePopupReadsTheGoodsBlock) {
  std::string b = Block(kFood, 5);
  // Positions count from 1 and values are stored low byte first, as in the cupboard test, since
  // stored items and goods on sale share this block.
  const auto put = [&b](int position, uint32_t value, int bytes) {
    for (int k = 0; k < bytes; ++k)
      b[static_cast<size_t>(position - 1 + k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
  };
  put(4, 200, 1);     // wear
  put(13, 1234, 4);   // used amount
  put(21, 20003, 2);  // contents
  put(26, 20002, 2);  // inlay
  put(36, 7, 1);      // refine level
  put(37, 0x92, 1);   // adjustment
  put(38, 20004, 2);  // look
  put(40, 3, 1);      // saddle level
  put(41, 1, 1);      // bound
  const double start = 45000.5;
  std::memcpy(b.data() + 27, &start, sizeof start);
  // The block is replaced behind the goods' back, so the popup has to read the table when asked
  // and not a copy from an earlier message.
  UtensilManage.StallGoods[3].Block = b;
  TStallInFurItem& goods = StallGoodsItem(3);
  goods.Render(h.input);
  const TPopIcon f = goods.PopFields();
  EXPECT_EQ(f.ItemId, kFood);
  EXPECT_EQ(f.Condition, 200);
  EXPECT_EQ(f.Used, 1234);
  EXPECT_EQ(f.Content, 20003);
  EXPECT_EQ(f.Inlay, 20002);
  EXPECT_EQ(f.Refine, 7);
  // The adjustment is passed on as the raw byte 0x92; its two nibbles are not split at this point.
  EXPECT_EQ(f.Bonus, 0x92);
  EXPECT_EQ(f.Look, 20004);
  EXPECT_EQ(f.Saddle, 3);
  EXPECT_EQ(f.Bound, 1);
  EXPECT_EQ(f.Acquired, start);
  EXPECT_EQ(f.Screen, Bounds(goods.Left, goods.Top, goods.Width, goods.Height));
  // A start time that is no date, and a cut block, read as nothing.
  const double notADate = std::numeric_limits<double>::quiet_NaN();
  std::memcpy(b.data() + 27, &notADate, sizeof notADate);
  UtensilManage.StallGoods[3].Block = b;
  EXPECT_EQ(goods.PopFields().Acquired, 0);
  // Thirty bytes hold only three of the eight bytes of the time, and none of position 36. A
  // partial time must read as 0 and not as a number made from three bytes.
  UtensilManage.StallGoods[3].Block = b.substr(0, 30);
  EXPECT_EQ(goods.PopFields().Refine, 0);
  EXPECT_EQ(goods.PopFields().Acquired, 0);
}

TEST_F(GoodsItemTest, TheLabelNamesTheGoodsAndTheirCount) {
  EXPECT_EQ(StallGoodsItem(3).LabelLine(), "I20001 x 5");
}

TEST(ExhibitItem, OffsetsMoveTheExhibit) {
  EXPECT_EQ(ExhibitOffset(48017), (TPoint{20, 20}));
  // An id without an offset of its own stays where it is.
  EXPECT_EQ(ExhibitOffset(12345), (TPoint{0, 0}));
  const TPoint plain = ExhibitPlace(12345, 400, 300, 32, 32);
  const TPoint moved = ExhibitPlace(48017, 400, 300, 32, 32);
  // The two places are compared with each other, so the check holds whatever the base position for
  // a 32 by 32 picture is.
  EXPECT_EQ(moved.X - plain.X, 20);
  EXPECT_EQ(moved.Y - plain.Y, 20);
}

TEST(ExhibitItem, TheTrainingBarsStepEveryFiveMillisecondsAndTurn) {
  TExhibitFurItem bars;
  bars.StepBars(5);
  EXPECT_EQ(bars.BarOffset, 1);
  bars.StepBars(7);  // not yet 5 ms
  EXPECT_EQ(bars.BarOffset, 1);
  uint32_t now = 10;
  // Eighteen steps from 10 to 95 raise the offset from 1 to 19, where the direction turns. The
  // next one, at 100, already goes down to 18.
  for (int i = 0; i < 18; ++i, now += 5) bars.StepBars(now);
  EXPECT_EQ(bars.BarOffset, 19);
  EXPECT_EQ(bars.BarFalling, 1);
  bars.StepBars(now);
  EXPECT_EQ(bars.BarOffset, 18);
}

TEST(GoodsLabel, PriceColoursByDigits) {
  // The colour depends on the number of digits from four to seven. Shorter and longer prices, zero
  // among them, share 0x0841.
  const std::vector<std::pair<int32_t, uint16_t>> rows = {
      {12345, 0x001F},   {123, 0x0841},      {1234, 0x0540}, {123456, 0xF81F},
      {1234567, 0xF800}, {12345678, 0x0841}, {0, 0x0841}};
  for (const auto& [price, colour] : rows) EXPECT_EQ(PriceColour(price), colour) << price;
}

}  // namespace
}  // namespace home_stores
}  // namespace housing_testing
