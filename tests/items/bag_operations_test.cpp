// Taking, splitting, counting and finding bag items, and the bag messages 23/9 and 23/10.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bag_fixture.h"
#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/ItemUseNeighbours.h"
#include "net/DZ_Connect.h"
#include "picwriters/pic_writers.h"
#include "shell/DZ_DebugMemo.h"
#include "support/big5_literal.h"

namespace bag_operations_test {
namespace {

using namespace bag_fixture;

// Drives the bag functions both directly and through incoming messages of major 23, over the
// stores, grid and item table that BagTest supplies. The send sink appends each outgoing message
// to sent_, so requests can be compared byte for byte. A change is checked where it has to agree:
// the bag slot's pieces, the grid cell with the same number, and the slot's lock marks.
class BagOperationsTest : public BagTest {
 protected:
  BagOperationsTest() {
    // The table is loaded again with one more record, because the search test needs an item marked
    // kLeaveFightItem beside the usual ones.
    std::vector<TItemRecord> records = Records();
    records.push_back(Item(kLeaveFightItem, 9, 0, 0, 1, 1));
    table_.Load(datwriters::MakeItemDat(records));
    memo_.SetEcho(false);
    connect_.SetContext(TMessageContext().SetMemo(&memo_));
    connect_.SetSendSink([this](std::string m) { sent_.push_back(m); });
    InstallBagOperationMessages(connect_);
    ItemNeighbours.HotKeyBagChanged = [this] { ++hotKeyReads_; };
  }
  // Looks at all three kinds of mark, so a clean-up that resets just the lock code and leaves a
  // busy flag or the vehicle cell still fails.
  bool Unmarked(int slot) const {
    const TBagCellLock& lock = stores_.BagLocks[static_cast<size_t>(slot)];
    return !lock.AnyBusy() && lock.LockCode == 0 && lock.VehicleCell == 0;
  }
  // Puts the sub number in front of the fields as one byte: Receive(9, "\x04\x01") hands over 09
  // 04 01 under major 23.
  TDispatch Receive(uint8_t sub, const std::string& fields) {
    return connect_.RevMessage(23, std::string(1, static_cast<char>(sub)) + fields);
  }

  // Members are destroyed in reverse order, so the memo outlives the connection that was given its
  // address, and the guards over the globals go before the objects those globals point to.
  TDebugMemo memo_;
  TFConnect connect_;
  testing_support::ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  testing_support::ScopedGlobal<bool> session_{SessionOpen, true};
  TPlayer player_;
  testing_support::ScopedGlobal<TPlayer*> playerGlobal_{g_Player, &player_};
  std::vector<std::string> sent_;
  int hotKeyReads_ = 0;
};

TEST_F(BagOperationsTest, AddingFillsTheStackThenFreeSlotsAndAFullBagSaysSoOnce) {
  // The bag ends with 120 pieces: slot 4's stack of 30 filled, then two free slots.
  Put(4, kPotion, 30);
  // Of the 90 pieces, 20 top up slot 4, 50 fill slot 1 and the last 20 go to slot 2.
  EXPECT_EQ(AddItemToBag(kPotion, 90, 0, {}), 90);
  EXPECT_EQ(Bag(4).Count, 50);
  EXPECT_EQ(Bag(1).Count, 50);
  EXPECT_EQ(Bag(2).Count, 20);
  // Swords close the remaining slots, so the next call finds no room at all. Three pieces are
  // refused, yet one notice appears.
  for (int slot = 1; slot <= kBagSlots; ++slot)
    if (Bag(slot).Count == 0) Put(slot, kSword, 1);
  EXPECT_EQ(AddItemToBag(kSword, 3, 0, {}), 0);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"身上物品己達上限,無法再新增"_b5, 2000}}));
}

TEST_F(BagOperationsTest, RemovingTakesSlotAfterSlotAndAnEmptiedSlotLosesItsMarks) {
  Put(3, kPotion, 5);
  Put(9, kPotion, 50);
  stores_.BagLocks[3].Busy[0] = 1;  // held by a window: removal by id takes it all the same
  stores_.BagLocks[3].LockCode = 4;
  // Slot 3 gives its 5 pieces and slot 9 the other 7, leaving 43 there.
  EXPECT_EQ(RemoveItemFromBag(kPotion, 12), 12);
  EXPECT_EQ(Bag(3).Count, 0);
  EXPECT_TRUE(Unmarked(3));
  EXPECT_EQ(Bag(9).Count, 43);
  EXPECT_EQ(grid_.At(3).Owner, 0);
  EXPECT_EQ(grid_.At(9).Count, 43);
  EXPECT_EQ(RemoveItemFromBag(kPotion, 1'000), 43);
  EXPECT_EQ(CountItem(kPotion), 0);
  // The first call changed two slots and the second one, so the hook does not run once per changed
  // slot.
  EXPECT_EQ(hotKeyReads_, 2);
}

TEST_F(BagOperationsTest, TakingFiveOfFiveClearsTheCellsMarks) {
  Put(7, kPotion, 5);
  stores_.BagLocks[7].LockCode = 9;
  stores_.BagLocks[7].VehicleCell = 1;
  // A partial take leaves 2 pieces, and the marks stay with them. The next call asks for 5, gets
  // those 2, and only then are the marks cleared.
  EXPECT_EQ(TakeFromBagSlot(7, 3), 3);
  EXPECT_EQ(stores_.BagLocks[7].LockCode, 9);
  EXPECT_EQ(TakeFromBagSlot(7, 5), 2);
  EXPECT_TRUE(Unmarked(7));
  EXPECT_EQ(grid_.At(7).Owner, 0);
  // Slots run from 1 to 50; a number outside that range gives 0 pieces.
  for (const int slot : {0, 51, -1}) EXPECT_EQ(TakeFromBagSlot(slot, 1), 0);
}

TEST_F(BagOperationsTest, SplittingChecksItsSlotsAndCountsAndKeepsTheAttributes) {
  TItemAttributes a;
  a.Condition = 9;
  a.StartTime = 2.5;
  Put(1, kPotion, 30);
  Bag(1).StartTime = 2.5;
  Put(2, kSword, 1, a);
  Put(3, kPotion, 45);
  struct Case {
    int from, count, to;
  };
  // In order: source below the range, target above it, 31 pieces out of 30, no pieces, a slot onto
  // itself, onto another item, 45 + 6 past the stack limit of 50, and an empty source.
  for (const Case c : {Case{0, 1, 5}, Case{1, 1, 51}, Case{1, 31, 5}, Case{1, 0, 5}, Case{1, 1, 1},
                       Case{1, 1, 2}, Case{1, 6, 3}, Case{6, 1, 7}}) {
    EXPECT_FALSE(SplitBagStack(c.from, c.count, c.to)) << c.from << " " << c.count << " " << c.to;
  }
  EXPECT_EQ(Bag(1).Count, 30);
  EXPECT_TRUE(SplitBagStack(1, 10, 5));
  EXPECT_EQ(Bag(1).Count, 20);
  EXPECT_EQ(Bag(5).ItemId, kPotion);
  EXPECT_EQ(Bag(5).Count, 10);
  EXPECT_EQ(Bag(5).StartTime, 2.5);
  // The new stack carries the number of the slot it lands in, not that of slot 1 it was copied
  // from.
  EXPECT_EQ(Bag(5).SlotNo, 5);
  EXPECT_EQ(grid_.At(5).Count, 10);
  EXPECT_EQ(grid_.At(1).Count, 20);
  // 45 + 5 reaches exactly 50 and is allowed, where 6 pieces were refused above.
  EXPECT_TRUE(SplitBagStack(1, 5, 3));
  EXPECT_EQ(Bag(3).Count, 50);
  // Splitting off the whole count amounts to a move: the source empties, its grid cell is freed
  // and the sword's condition travels along.
  EXPECT_TRUE(SplitBagStack(2, 1, 10));
  EXPECT_EQ(Bag(2).Count, 0);
  EXPECT_EQ(Bag(10).Condition, 9);
  EXPECT_EQ(grid_.At(2).Owner, 0);
  EXPECT_EQ(grid_.At(10).Owner, 10);
}

TEST_F(BagOperationsTest, NextSlotSkipsALockedSlotOnlyForTheMarkedItem) {
  Put(2, kLeaveFightItem, 1);
  Put(6, kLeaveFightItem, 1);
  Put(3, kPotion, 4);
  Put(8, kPotion, 6);
  // One slot of either item gets the same busy flag, so the different answers below come from the
  // item and not from the mark.
  stores_.BagLocks[2].Busy[1] = 1;
  stores_.BagLocks[3].Busy[1] = 1;
  EXPECT_EQ(NextBagSlotOf(kLeaveFightItem, 0), 6);
  EXPECT_EQ(NextBagSlotOf(kPotion, 0), 3);
  // The search starts after the given slot, and 0 means that no further slot was found. Feeding
  // each result back in therefore walks through 3, 8 and then stops.
  EXPECT_EQ(NextBagSlotOf(kPotion, 3), 8);
  EXPECT_EQ(NextBagSlotOf(kPotion, 8), 0);
  EXPECT_EQ(NextBagSlotOf(kPotion, 50), 0);
  // The counts follow the same rule: the busy potions are included, 4 + 6, while the busy
  // kLeaveFightItem in slot 2 is left out.
  EXPECT_EQ(CountItem(kPotion), 10);
  EXPECT_EQ(CountItem(kLeaveFightItem), 1);
  EXPECT_EQ(CountFreeBagSlots(), 46);
}

TEST_F(BagOperationsTest, TheServerTakesPiecesOutOfASlotAndAnEmptiedSlotLosesItsMarks) {
  Put(4, kPotion, 5);
  stores_.BagLocks[4].LockCode = 9;
  // The fields are slot and count. The explicit length matters in these strings, since a zero byte
  // would otherwise end the literal early.
  EXPECT_EQ(Receive(9, std::string("\x04\x01", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bag(4).Count, 4);
  EXPECT_EQ(grid_.At(4).Count, 4);
  EXPECT_EQ(stores_.BagLocks[4].LockCode, 9);
  EXPECT_EQ(Receive(9, std::string("\x04\x00", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bag(4).Count, 4);
  const int reads = hotKeyReads_;
  // Nine pieces are asked of the four that are left: the slot simply empties, and with it go the
  // grid cell and the lock code.
  EXPECT_EQ(Receive(9, std::string("\x04\x09", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bag(4).Count, 0);
  EXPECT_EQ(grid_.At(4).Owner, 0);
  EXPECT_TRUE(Unmarked(4));
  EXPECT_EQ(hotKeyReads_, reads + 1);
  // A slot that holds nothing stays empty.
  EXPECT_EQ(Receive(9, std::string("\x04\x01", 2)), TDispatch::kHandled);
  EXPECT_EQ(Bag(4).Count, 0);
}

TEST_F(BagOperationsTest, TheExpressPlacesAreReleasedWhileTheSlotStillHoldsItsPieces) {
  Put(6, kPotion, 1);
  // Starts at a value no slot count has, so a hook that was never called cannot pass for one that
  // saw an empty slot.
  int countSeen = -1;
  const testing_support::ScopedGlobal release(ItemUseNeighbours.ReleaseExpressSlot,
                                              [&](uint8_t slot) { countSeen = Bag(slot).Count; });
  EXPECT_EQ(Receive(9, std::string("\x06\x01", 2)), TDispatch::kHandled);
  // The hook must run before the pieces are taken; afterwards it would read 0 here.
  EXPECT_EQ(countSeen, 1);
  EXPECT_EQ(Bag(6).Count, 0);
}

TEST_F(BagOperationsTest, TheServersSlotCountAndMoveChangeOnlySlotsOfTheBag) {
  Put(4, kPotion, 20);
  // Slot, count and target slot: 5 of the 20 pieces go from slot 4 to slot 9.
  EXPECT_EQ(Receive(10, std::string("\x04\x05\x09", 3)), TDispatch::kHandled);
  EXPECT_EQ(Bag(4).Count, 15);
  EXPECT_EQ(Bag(9).Count, 5);
  const std::vector<TThing> before(stores_.Bag.Slots.begin(), stores_.Bag.Slots.end());
  for (const char* m : {"\x00\x05", "\x33\x05", "\xFF\x01"})
    EXPECT_EQ(Receive(9, std::string(m, 2)), TDispatch::kHandled);
  // Source 0, target 51, 16 pieces of the 15 held, and source 255. These messages have their full
  // length, so they count as handled even though they move nothing.
  for (const char* m : {"\x00\x01\x09", "\x04\x01\x33", "\x04\x10\x09", "\xFF\x01\x01"})
    EXPECT_EQ(Receive(10, std::string(m, 3)), TDispatch::kHandled);
  for (int slot = 1; slot <= kBagSlots; ++slot)
    EXPECT_EQ(Bag(slot).Count, before[static_cast<size_t>(slot)].Count) << slot;
}

TEST_F(BagOperationsTest, ACutMessageChangesNothing) {
  Put(4, kPotion, 20);
  EXPECT_EQ(Receive(9, std::string("\x04", 1)), TDispatch::kShort);
  // Slot and count have arrived and only the target is absent; a handler that took pieces before
  // reading all its fields would change slot 4.
  EXPECT_EQ(Receive(10, std::string("\x04\x05", 2)), TDispatch::kShort);
  EXPECT_EQ(Receive(212, std::string("\x01\x04\x64\x00", 4)), TDispatch::kShort);
  EXPECT_EQ(Bag(4).Count, 20);
}

TEST_F(BagOperationsTest, CancellingTheItemTargetSendsTheLeaveAndClearsItsMark) {
  Put(5, kPotion, 1);
  stores_.BagLocks[5].LockCode = 9;
  stores_.TargetItemPending = true;
  stores_.TargetItemSlot = 5;
  stores_.TargetItemMode = 2;
  player_.Fishing = 1;
  // The leave is the session family's request, a head alone.
  connect_.RegisterBuilder(23, 54, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  CancelItemTarget();
  EXPECT_EQ(sent_, std::vector<std::string>{std::string("\x17\x36")});
  EXPECT_EQ(stores_.BagLocks[5].LockCode, 0);
  EXPECT_FALSE(stores_.TargetItemPending);
  EXPECT_EQ(stores_.TargetItemSlot, 0);
  EXPECT_EQ(stores_.TargetItemMode, 0);
  EXPECT_EQ(player_.Fishing, 0);
}

TEST_F(BagOperationsTest, AnEquipmentSlotTakesAPackedRecordWithItsIcon) {
  std::vector<TItemRecord> records = Records();
  records[5].Icon = 2300;  // the sword
  table_.Load(datwriters::MakeItemDat(records));
  TSe_CachePicDB cache;
  // The picture is registered under the icon number written in decimal, the name by which the
  // equipment slot is expected to find it.
  cache.RegisterBmpStream(picwriters::MakeBmp24(1, 1, {7}), "2300", true, 0);
  testing_support::ScopedGlobal useCache(CachePicDB, &cache);

  TItemRecordFields packed;
  packed.ItemId = kSword;
  packed.Count = 1;
  // The attributes have different values, so two fields copied crosswise would show up below.
  TItemAttributes& a = packed.Attributes;
  a.Condition = 9;
  a.Attr2 = 2;
  a.Attr3 = 3;
  a.Attr7 = 0x1234;
  a.StartTime = 45000.5;
  a.ForgeLevel = 4;
  a.Attr11 = 11;
  a.LookItemId = kRing;
  a.SaddleLevel = 13;
  a.Attr14 = 14;
  SetEquipFromPacked(player_, 3, packed);
  const TEquip& e = player_.Equip[3];
  EXPECT_EQ(e.ItemId, kSword);
  EXPECT_EQ(e.Condition, 9);
  EXPECT_EQ(e.Attr2, 2);
  EXPECT_EQ(e.Attr3, 3);
  EXPECT_EQ(e.Attr7, 0x1234);
  EXPECT_EQ(e.StartTime, 45000.5);
  EXPECT_EQ(e.ForgeLevel, 4);
  EXPECT_EQ(e.Attr11, 11);
  EXPECT_EQ(e.LookItemId, kRing);
  EXPECT_EQ(e.SaddleLevel, 13);
  EXPECT_EQ(e.Attr14, 14);
  EXPECT_EQ(e.PicIndex, cache.GetPicIndex("2300"));
  // Equality alone would also hold if both lookups failed in the same way.
  EXPECT_GE(e.PicIndex, 0);
  // Only the slot is written: the figure's look and its other slots stay as they were.
  EXPECT_EQ(player_.Equip[2].ItemId, 0);
  EXPECT_EQ(player_.EquipSkills[3], 0);

  // Slots outside 0..6 change nothing, whatever the record says.
  for (const int slot : {-1, 7, 255}) SetEquipFromPacked(player_, slot, packed);
  for (int slot = 0; slot < kEquipSlots; ++slot)
    EXPECT_EQ(player_.Equip[static_cast<size_t>(slot)].ItemId, slot == 3 ? kSword : 0) << slot;

  // An empty record empties the slot; an item the table does not know has no icon of its own.
  SetEquipFromPacked(player_, 3, TItemRecordFields{});
  EXPECT_EQ(player_.Equip[3].ItemId, 0);
  EXPECT_EQ(player_.Equip[3].Condition, 0);
}

}  // namespace
}  // namespace bag_operations_test
