// Bag slots, the bag grid's occupancy, the lock check and putting items into and taking them
// out of the bag.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "bag_fixture.h"
#include "support/big5_literal.h"

namespace bag_test {
namespace {

using namespace bag_fixture;

// One SetItem call on one slot: what it holds beforehand, what is offered, how many pieces the
// call reports as taken and the count afterwards. A held id of 0 leaves the slot empty at the
// start.
struct SetItemCase {
  const char* name;
  uint16_t held;
  int heldCount;
  uint16_t id;
  int count;
  int taken;
  int after;
};

TEST_F(BagTest, SetItemStacksUpToFiftyAndHoldsOneOfAnythingElse) {
  // The return value is what went in, not what was asked: 45 + 10 stops at 50 and reports 5. An
  // unstackable item offered to a slot with the same item reports 1 while the count stays 1; a
  // different item reports 0 and leaves the holder alone.
  const SetItemCase cases[] = {
      {"stack 45 + 10", kPotion, 45, kPotion, 10, 5, 50},
      {"full stack", kPotion, 50, kPotion, 3, 0, 50},
      {"empty slot, stackable", 0, 0, kPotion, 30, 30, 30},
      {"empty slot, stackable past 50", 0, 0, kPotion, 70, 50, 50},
      {"non-stackable asks 7", 0, 0, kSword, 7, 1, 1},
      {"non-stackable over itself", kSword, 1, kSword, 5, 1, 1},
      {"another item in the slot", kSword, 1, kPotion, 5, 0, 1},
      {"item id 0", 0, 0, 0, 5, 0, 0},
      {"count 0", 0, 0, kPotion, 0, 0, 0},
  };
  for (const SetItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh slot for each case keeps one case's leftovers out of the next.
    TThing thing(4);
    if (c.held != 0) thing.SetItem(c.held, c.heldCount, {});
    EXPECT_EQ(thing.SetItem(c.id, c.count, {}), c.taken);
    EXPECT_EQ(thing.Count, c.after);
    EXPECT_EQ(thing.SlotNo, 4);
  }
}

TEST_F(BagTest, SetItemKeepsTheAttributesOfAPieceWithBrokenAsTheHighestCondition) {
  TItemAttributes a;
  a.Condition = 255;
  a.ForgeLevel = 3;
  a.LookItemId = 303;
  a.StartTime = 46000.5;
  TThing thing(1);
  thing.SetItem(kSword, 1, a);
  // A condition of 255 is stored as 250, the upper bound; the other attributes are kept as given.
  EXPECT_EQ(thing.Condition, 250);
  EXPECT_EQ(thing.ForgeLevel, 3);
  EXPECT_EQ(thing.LookItemId, 303);
  EXPECT_EQ(thing.StartTime, 46000.5);
  EXPECT_EQ(thing.GetName(), "I300");
}

TEST_F(BagTest, TakeCountTakesWhatIsThereAndClearsAnEmptiedSlot) {
  TThing thing(9);
  thing.SetItem(kPotion, 20, {});
  thing.SetItemStallMark(500);
  EXPECT_EQ(thing.TakeCount(5), 5);
  EXPECT_EQ(thing.Count, 15);
  // Asking for 40 yields the 15 that are left. Emptying the slot also resets its id, stall mark
  // and icon index, but the slot number stays, because it names the place and not the item.
  EXPECT_EQ(thing.TakeCount(40), 15);
  EXPECT_EQ(thing.ItemId, 0);
  EXPECT_EQ(thing.ItemStallMark, 0);
  EXPECT_EQ(thing.IconIndex, -1);
  EXPECT_EQ(thing.SlotNo, 9);
  EXPECT_EQ(thing.TakeCount(1), 0);
  EXPECT_EQ(thing.GetName(), "");
}

TEST_F(BagTest, GridBlocksFitInsideTheColumnsAndRows) {
  struct Case {
    const char* name;
    int slot;
    uint16_t id;
    int fits;
  };
  // Five columns by ten rows, numbered row by row: slot s lies in column (s - 1) % 5 + 1 and row
  // (s - 1) / 5. Slot 41 is thus row 8, and three rows from there would need row 10, while slot 36
  // in row 7 ends exactly on row 9.
  const Case cases[] = {
      {"2 x 3 at slot 4: columns 4..5, rows 0..2", 4, kBlock2x3, 1},
      {"2 x 3 at slot 5 needs column 6", 5, kBlock2x3, 0},
      {"2 x 3 at slot 41 needs row 10", 41, kBlock2x3, 0},
      {"2 x 3 at slot 36 ends on row 9", 36, kBlock2x3, 1},
      {"2 x 2 at slot 44", 44, kBlock2x2, 1},
      {"unknown item", 1, kUnknownItem, 0},
      {"slot 0", 0, kPotion, 0},
      {"slot 51", 51, kPotion, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid_.FitsAt(c.slot, c.id, 1, 0), c.fits);
  }
  Put(9, kSword, 1);  // column 4, row 1: inside the 2 x 3 block at slot 4
  // The block would cover 4, 5, 9, 10, 14 and 15, so one sword on cell 9 is enough to refuse it.
  EXPECT_EQ(grid_.FitsAt(4, kBlock2x3, 1, 0), 0);
}

TEST_F(BagTest, AStackTakesWhatItHasRoomFor) {
  Put(7, kPotion, 45);
  // FitsAt answers with a number of pieces, not yes or no: 45 in the cell leaves room for 5 of the
  // 10. A different id gets 0, whatever room the stack has.
  EXPECT_EQ(grid_.FitsAt(7, kPotion, 10, 0), 5);
  EXPECT_EQ(grid_.FitsAt(7, kSpPotion, 1, 0), 0);
  Put(7, kPotion, 5);
  EXPECT_EQ(grid_.At(7).Count, 50);
  EXPECT_EQ(grid_.FitsAt(7, kPotion, 1, 0), 0);
  // A non-stackable item never joins a cell of the same id.
  Put(8, kSword, 1);
  // The grid is stricter here than TThing::SetItem, which reports 1 for a sword offered to a
  // sword.
  EXPECT_EQ(grid_.FitsAt(8, kSword, 1, 0), 0);
}

TEST_F(BagTest, PlaceItemWithoutASlotTakesTheFirstPlaceWhereAllUnitsFit) {
  Put(3, kPotion, 45);
  int slot = 0;
  // Slot 3 has room for 5 and is passed over, because the search wants a place for all 10. The
  // slot argument works both ways: 0 asks for a search, and the place found is written back, so it
  // must be set again before the next call.
  EXPECT_EQ(grid_.PlaceItem(kPotion, 10, slot), 10);
  EXPECT_EQ(slot, 1);
  // At a given slot only what fits goes in.
  slot = 3;
  EXPECT_EQ(grid_.PlaceItem(kPotion, 10, slot), 5);
  EXPECT_EQ(grid_.At(3).Count, 50);
}

TEST_F(BagTest, RemoveItemWorksOnTheHeadOfABlockOnly) {
  Put(1, kBlock2x2, 1);  // cells 1, 2, 6, 7
  // Cell 7 belongs to the block but is not its head, and cell 3 is empty; both are refused and the
  // block stays whole.
  EXPECT_FALSE(grid_.RemoveItem(7, 1));
  EXPECT_FALSE(grid_.RemoveItem(3, 1));
  EXPECT_EQ(grid_.At(6).Owner, 1);
  EXPECT_TRUE(grid_.RemoveItem(1, 1));
  // Removing the last piece resets all four cells. Had a covered one kept its owner, the space
  // would stay blocked by an item that is gone.
  for (const int cell : {1, 2, 6, 7}) EXPECT_EQ(grid_.At(cell), TRE_ItemGrid::Cell{});
  Put(5, kPotion, 30);
  // A partial removal lowers the count and keeps the cell occupied.
  EXPECT_TRUE(grid_.RemoveItem(5, 10));
  EXPECT_EQ(grid_.At(5).Count, 20);
}

TEST_F(BagTest, TheSmallGridEndsAtRowFour) {
  // 25 cells make five rows, 0 to 4. A two-row item therefore fits at slot 16 in row 3, but not at
  // slot 21 in row 4.
  TRE_ItemGrid small(&table_, kStackLimit, 25);
  EXPECT_EQ(small.Capacity, 25);
  EXPECT_EQ(small.FitsAt(21, kPotion, 1, 0), 1);
  EXPECT_EQ(small.FitsAt(21, kBlock1x2, 1, 0), 0);
  EXPECT_EQ(small.FitsAt(16, kBlock1x2, 1, 0), 1);
  EXPECT_EQ(small.FindFreeSlot(kBlock2x3), 1);
  // The first number past the end: a given slot is checked against this grid's own capacity, not
  // the bag's 50.
  int slot = 26;
  EXPECT_EQ(small.PlaceItem(kPotion, 1, slot), 0);
}

TEST_F(BagTest, AMoveInsideTheGridIgnoresTheItemsOwnBlock) {
  Put(1, kBlock2x2, 1);
  // A 2 x 2 block at slot 2 covers 2, 3, 7 and 8, and the item itself still stands on 2 and 7.
  // Naming its head, slot 1, as the last argument leaves those cells out of the check.
  EXPECT_EQ(grid_.FitsAt(2, kBlock2x2, 1, 0), 0);
  EXPECT_EQ(grid_.FitsAt(2, kBlock2x2, 1, 1), 1);
}

TEST_F(BagTest, CopyToCopiesTheCellsOnly) {
  Put(4, kBlock2x3, 1);
  TRE_ItemGrid other(&table_, kStackLimit, kBagSlots);
  EXPECT_TRUE(grid_.CopyTo(&other));
  // Cell 15 is the last one covered by the block at 4, so the covered cells are copied with their
  // owner and not just the head. Cell 20 lies one row below it.
  EXPECT_EQ(other.At(15).Owner, 4);
  EXPECT_EQ(other.At(20).Owner, 0);
  EXPECT_FALSE(grid_.CopyTo(nullptr));
}

TEST_F(BagTest, EveryLockCodeRefusesWithItsTextAndTime) {
  struct Case {
    uint8_t code;
    std::string text;
    int32_t ms;
  };
  const std::string locked = "物品鎖定中,無法執行操作"_b5;
  // Codes without a text of their own share the general lock text. The time depends on the code as
  // well: 2000 ms up to 10, and 1000 ms from 11 on in these cases.
  const std::vector<Case> cases = {
      {1, "物品合成選取中，無法執行這個動作"_b5, 2000},
      {2, "物品交易選取中，無法執行這個動作"_b5, 2000},
      {3, locked, 2000},
      {4, "物品擺攤選取中，無法執行這個動作"_b5, 2000},
      {5, "物品銀行選取中，無法執行這個動作"_b5, 2000},
      {6, "物品快遞選取中，無法執行這個動作"_b5, 2000},
      {7, locked, 2000},
      {8, locked, 2000},
      {9, "釣桿使用中，無法執行這個動作"_b5, 2000},
      {10, "自動遙控器使用中，無法執行這個動作"_b5, 2000},
      {11, "物品修復選取中，無法執行這個動作"_b5, 1000},
      {12, locked, 1000},
      {13, "物品拆卸選取中，無法執行這個動作"_b5, 1000},
      {14, locked, 1000},
      {15, locked, 1000},
      {16, locked, 1000},
      {31, locked, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Notices pile up across calls, so the list is emptied to make the count of one belong to this
    // code.
    notices_.clear();
    stores_.BagLocks[12].LockCode = c.code;
    EXPECT_EQ(manage_.CheckSlotLocked(12, true, 0), c.code);
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], (TNotice{c.text, c.ms}));
  }
}

TEST_F(BagTest, TheLockCheckIgnoresOneCodeAndSlotsOutsideTheBag) {
  stores_.BagLocks[3].LockCode = 4;
  // The last argument names a code to overlook, so a caller can work on slots that it locked
  // itself.
  EXPECT_EQ(manage_.CheckSlotLocked(3, true, 4), 0);
  // With false the code is still returned, but no notice is shown.
  EXPECT_EQ(manage_.CheckSlotLocked(3, false, 0), 4);
  EXPECT_EQ(manage_.CheckSlotLocked(2, true, 0), 0);
  // 255 marks a slot number outside 1 to 50, which keeps it apart from 0 for an unlocked slot. No
  // notice appears even though one was allowed.
  EXPECT_EQ(manage_.CheckSlotLocked(0, true, 0), 255);
  EXPECT_EQ(manage_.CheckSlotLocked(51, true, 0), 255);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(BagTest, SearchesSkipBusySlots) {
  Put(2, kPotion, 50);
  Put(3, kPotion, 20);
  Put(4, kPotion, 10);
  stores_.BagLocks[3].Busy[1] = 1;
  EXPECT_FALSE(manage_.IsSlotFree(3));
  EXPECT_FALSE(manage_.IsSlotFree(0));
  EXPECT_FALSE(manage_.IsSlotFree(51));
  EXPECT_EQ(manage_.FindItemSlot(kPotion, false), 2);
  // The flag asks for a stack with room: slot 2 is full and slot 3 is busy, which leaves slot 4.
  // Without the flag the full stack in slot 2 will do.
  EXPECT_EQ(manage_.FindItemSlot(kPotion, true), 4);
  EXPECT_EQ(manage_.FindKindSlot(25, true), 4);
  EXPECT_EQ(manage_.FindItemSlot(kSword, false), 0);
  EXPECT_EQ(manage_.CountFreeSlots(), 47);
  // A block at 1 would cover the potions in 2, starts at 2 to 4 are taken, and 5 is the last
  // column. Slot 6, covering 6, 7, 11 and 12, is the first that works.
  EXPECT_EQ(manage_.FindFreeGridSlot(kBlock2x2), 6);
  EXPECT_EQ(manage_.FindItem30334Slot(), 0);
  EXPECT_FALSE(manage_.IsUsedStateA(kPotion));
  EXPECT_FALSE(manage_.IsUsedStateB(kPotion));
}

TEST_F(BagTest, StoreSearchesFindEmptySlotsAndStacksWithRoom) {
  EXPECT_EQ(manage_.FindEmptyCastleSlot(), 1);
  stores_.CastleWare[1].SetItem(kPotion, 50, {});
  stores_.CastleWare[2].SetItem(kPotion, 10, {});
  // The three extra stores are searched alike: lowest slot first, and 0 when nothing matches.
  // Slots 1 and 2 are held here, so 3 is the first empty one.
  EXPECT_EQ(manage_.FindEmptyCastleSlot(), 3);
  EXPECT_EQ(manage_.FindCastleItemSlot(kPotion, false), 1);
  EXPECT_EQ(manage_.FindCastleItemSlot(kPotion, true), 2);
  EXPECT_EQ(manage_.FindCastleItemSlot(kSword, false), 0);
  stores_.SecondWare[50].SetItem(kSword, 1, {});
  EXPECT_EQ(manage_.FindSecondItemSlot(kSword, false), 50);
  for (int slot = 1; slot <= kWebSaleSlots; ++slot) stores_.WebSale[slot].SetItem(kSword, 1, {});
  EXPECT_EQ(manage_.FindEmptySaleSlot(), 0);
  EXPECT_EQ(manage_.FindSaleItemSlot(kSword, true), 1);
  EXPECT_EQ(manage_.FindEmptySecondSlot(), 1);
}

TEST_F(BagTest, AddingStacksFillsTheStackThenFreeSlots) {
  Put(4, kPotion, 30);
  EXPECT_EQ(AddItemToBag(kPotion, 90, 0, {}), 90);
  EXPECT_EQ(Bag(4).Count, 50);
  EXPECT_EQ(Bag(1).Count, 50);
  EXPECT_EQ(Bag(2).Count, 20);
  // The grid has to follow the bag slot, since placing goes by the grid.
  EXPECT_EQ(grid_.At(2).Count, 20);
  EXPECT_TRUE(stores_.BagChanged);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(BagTest, AFullBagSaysSoOnceAndKeepsWhatItPlaced) {
  for (int slot = 1; slot <= kBagSlots; ++slot) Put(slot, kSword, 1);
  // Slot 50 is freed in the grid and in the bag; clearing just one would leave the two out of
  // step.
  grid_.RemoveItem(50, 1);
  Bag(50).Clear();
  // One sword lands in slot 50, and the two refused ones neither undo it nor bring a notice each.
  EXPECT_EQ(AddItemToBag(kSword, 3, 0, {}), 1);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (TNotice{"身上物品己達上限,無法再新增"_b5, 2000}));
}

TEST_F(BagTest, AGivenSlotTakesOnePassOnly) {
  Put(6, kPotion, 45);
  // Slot 6 takes 5 and the other 5 stay with the caller. With a slot given there is no search for
  // another place, and no notice about a full bag.
  EXPECT_EQ(AddItemToBag(kPotion, 10, 6, {}), 5);
  EXPECT_EQ(Bag(6).Count, 50);
  EXPECT_EQ(Bag(1).Count, 0);
  // A slot holding another item takes nothing and the loop ends.
  EXPECT_EQ(AddItemToBag(kSword, 1, 6, {}), 0);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(BagTest, ALargeStackIntoANearlyFullBagFillsWhatRoomThereIsAndKeepsTheGridInStep) {
  for (int slot = 1; slot <= kBagSlots; ++slot) Put(slot, kSword, 1);
  grid_.RemoveItem(20, 1);
  Bag(20).Clear();
  grid_.RemoveItem(7, 1);
  Bag(7).Clear();
  Put(7, kPotion, 49);
  // The room is 1 piece in slot 7 and 50 in slot 20, so 51 of the 255 go in.
  EXPECT_EQ(AddItemToBag(kPotion, 255, 0, {}), 51);
  EXPECT_EQ(Bag(7).Count, 50);
  EXPECT_EQ(Bag(20).Count, 50);
  EXPECT_EQ(grid_.At(7).Count, 50);
  EXPECT_EQ(grid_.At(20).Count, 50);
  EXPECT_EQ(notices_.size(), 1u);
  // An item the table does not know finds no place in the grid and changes nothing.
  notices_.clear();
  // Slot 33 is opened so that the refusal comes from the unknown item and not from a full bag.
  grid_.RemoveItem(33, 1);
  Bag(33).Clear();
  EXPECT_EQ(AddItemToBag(kUnknownItem, 5, 0, {}), 0);
  EXPECT_EQ(Bag(33).Count, 0);
  EXPECT_EQ(grid_.At(33).Owner, 0);
  // A given slot out of the bag's range, or a count of 0 or below, takes nothing.
  for (const auto& [slot, count] : std::vector<std::pair<int, int>>{
           {-1, 5}, {kBagSlots + 1, 5}, {INT32_MIN, 5}, {33, 0}, {33, INT32_MIN}}) {
    EXPECT_EQ(AddItemToBag(kPotion, count, slot, {}), 0) << slot << " " << count;
  }
  EXPECT_EQ(Bag(33).Count, 0);
}

TEST_F(BagTest, TheExtraBagsTakeAnItemAsTheBagDoesEachInItsOwnSlots) {
  // A stack with room first, then free slots, passing over a slot held by another item.
  stores_.CastleWare[3].SetItem(kPotion, 45, {});
  stores_.CastleWare[2].SetItem(kSword, 1, {});
  // Of 60 pieces, 5 complete slot 3, 50 fill slot 1 and the last 5 skip the sword in slot 2 and
  // land in slot 4.
  EXPECT_EQ(AddItemToExtraBag({kPotion, 60, {}}), 60);
  EXPECT_EQ(stores_.CastleWare[3].Count, 50);
  EXPECT_EQ(stores_.CastleWare[1].Count, 50);
  EXPECT_EQ(stores_.CastleWare[4].Count, 5);
  // One piece of anything else per slot, with the record's attributes.
  TItemAttributes worn;
  worn.Condition = 7;
  EXPECT_EQ(AddItemToSecondExtraBag({kSword, 2, worn}), 2);
  EXPECT_EQ(stores_.SecondWare[1].ItemId, kSword);
  EXPECT_EQ(stores_.SecondWare[2].Condition, 7);
  EXPECT_EQ(stores_.SecondWare[3].Count, 0);
  // A full bag keeps the rest, quietly; no piece goes to another store or the bag.
  for (int slot = 1; slot < kWebSaleSlots; ++slot) stores_.WebSale[slot].SetItem(kSword, 1, {});
  // One free slot limits the 255 pieces to 50. The caller learns about the rest from the return
  // value alone, as no notice is shown.
  EXPECT_EQ(AddItemToThirdExtraBag({kPotion, 255, {}}), 50);
  EXPECT_EQ(stores_.WebSale[kWebSaleSlots].Count, 50);
  EXPECT_EQ(AddItemToThirdExtraBag({kPotion, 1, {}}), 0);
  EXPECT_EQ(AddItemToExtraBag({0, 5, {}}), 0);
  EXPECT_EQ(manage_.FindItemSlot(kPotion, false), 0);
  EXPECT_EQ(stores_.Storeroom.FirstEmpty(), 1);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(BagTest, FoldingItemIdsReachesTheBagTheBankAndTheTwoLargeExtraBags) {
  // The unary plus turns the lambda into a plain function pointer. Ids other than kPotion come
  // back unchanged.
  const auto fold = +[](uint16_t id) -> uint16_t { return id == kPotion ? kSword : id; };
  stores_.Bag[1].SetItem(kPotion, 1, {});
  stores_.CastleWare[50].SetItem(kPotion, 1, {});
  stores_.SecondWare[7].SetItem(kPotion, 1, {});
  stores_.Bank[3].ItemId = kPotion;
  stores_.WebSale[1].SetItem(kPotion, 1, {});
  stores_.Storeroom[1].SetItem(kPotion, 1, {});
  FoldStoredItemIds(stores_, fold);
  EXPECT_EQ(stores_.Bag[1].ItemId, kSword);
  EXPECT_EQ(stores_.CastleWare[50].ItemId, kSword);
  EXPECT_EQ(stores_.SecondWare[7].ItemId, kSword);
  EXPECT_EQ(stores_.Bank[3].ItemId, kSword);
  // These two stores are left out of the folding and keep the old id.
  EXPECT_EQ(stores_.WebSale[1].ItemId, kPotion);
  EXPECT_EQ(stores_.Storeroom[1].ItemId, kPotion);
}

TEST_F(BagTest, TakingGoesSlotAfterSlotSkippingBusySlotsAndClearsEmptiedMarks) {
  Put(1, kPotion, 10);
  Put(2, kPotion, 10);
  Put(3, kPotion, 10);
  stores_.BagLocks[2].Busy[0] = 1;
  stores_.BagLocks[1].LockCode = 3;
  // Slot 1 gives 10, busy slot 2 is passed over and slot 3 gives 5. A lock code does not hold
  // pieces back here, only the busy flag does, and the code is cleared once slot 1 is empty.
  EXPECT_EQ(TakeItemFromBag(kPotion, 15), 15);
  EXPECT_EQ(Bag(1).Count, 0);
  EXPECT_EQ(stores_.BagLocks[1].LockCode, 0);
  EXPECT_EQ(grid_.At(1).Owner, 0);
  EXPECT_EQ(Bag(2).Count, 10);
  EXPECT_EQ(Bag(3).Count, 5);
  // A hostile count ends when no slot gives anything.
  EXPECT_EQ(TakeItemFromBag(kPotion, 0xFFFFFFFFu), 5);
}

}  // namespace
}  // namespace bag_test
