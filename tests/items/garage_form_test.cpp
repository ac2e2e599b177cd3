// The warehouse window: where its requests go with and without the place search, their
// bytes, the server's additions and removals, its frames and its layout.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "equip_fixture.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/RE_GarageForm.h"
#include "items/Se_EquipForm2.h"
#include "support/big5_literal.h"

namespace garage_form_test {

namespace {

using bag_fixture::kBlock2x2;
using bag_fixture::kPotion;
using bag_fixture::kSword;
using bag_fixture::TNotice;
using testing_support::ScopedGlobal;

constexpr uint16_t kWide = 2100;  // 6 x 1: wider than any frame

// Joins the equipment items, the bag items and kWide into one table, so that a test can put items
// of all three sources into the same bag or warehouse.
std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
  r.push_back(bag_fixture::Item(kWide, 8, 0, 0, 6, 1));
  return r;
}

// Puts a real bag window and a real warehouse window behind the globals BagWindow and
// Re_GarageForm for one test. Members are destroyed in reverse order, so keep each scoped global
// declared after the window it points to: it then ends before that window is deleted.
class GarageFormTest : public equip_fixture::EquipTest {
 protected:
  GarageFormTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallGarageMessages(connect_);
    bag_ = std::make_unique<TSe_EquipForm2>();
    bagGlobal_ = std::make_unique<ScopedGlobal<TRe_ItemGridForm*>>(BagWindow, bag_.get());
    garage_ = std::make_unique<TRe_GarageForm>();
    garageGlobal_ = std::make_unique<ScopedGlobal<TRe_GarageForm*>>(Re_GarageForm, garage_.get());
    // Comes back as the last two bytes of the warehouse requests below, low byte first: 12 is "0C
    // 00".
    garage_->UtensilNumber = 12;
  }
  static std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a plain char of 0x80 or more could be negative, and c >> 4 would
    // then index before the digits.
    for (const unsigned char c : bytes) {
      if (!out.empty()) out += ' ';
      out += digits[c >> 4];
      out += digits[c & 15];
    }
    return out;
  }
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const std::string& m : sent_) out.push_back(Hex(m));
    return out;
  }
  // Fills the bag's grid from the bag as the character window does every frame.
  void SyncBag() { bag_->SyncFromBag(); }
  // Writing through this reference bypasses the window's own methods, so a test that then looks at
  // the cells calls RefreshCells first.
  TThing& Ware(int slot) { return stores_.Storeroom[slot]; }

  std::unique_ptr<TSe_EquipForm2> bag_;
  std::unique_ptr<ScopedGlobal<TRe_ItemGridForm*>> bagGlobal_;
  std::unique_ptr<TRe_GarageForm> garage_;
  std::unique_ptr<ScopedGlobal<TRe_GarageForm*>> garageGlobal_;
  // Starts with empty entries and confines to one test what JoinGarageSeams fills in.
  ScopedGlobal<TThrowThingNeighbours> throwSeams_{ThrowThingNeighbours, {}};
};

TEST_F(GarageFormTest, StoreGoesToTheDestinationOrItsFirstFittingNeighbour) {
  Put(3, kPotion, 4);
  EXPECT_TRUE(garage_->StoreItem(3, 7, false, 1));
  // 62/7 with bag slot 3, warehouse slot 7, the last argument 1 and the number 12 in two bytes.
  EXPECT_EQ(Sent(), std::vector<std::string>{"3E 07 03 07 01 0C 00"});

  // A 2 x 2 at slot 5 (the last column) does not fit; slot 4 does.
  sent_.clear();
  Put(1, kBlock2x2, 1);
  // The third argument switches the place search on. Without it a destination that does not fit is
  // refused; with it the request and MoveTo carry the slot that was found, 4, and not the 5 that
  // was asked for.
  EXPECT_FALSE(garage_->StoreItem(1, 5, false, 1));
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(garage_->StoreItem(1, 5, true, 1));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3E 07 01 04 01 0C 00"});
  EXPECT_EQ(garage_->MoveFrom, 1);
  EXPECT_EQ(garage_->MoveTo, 4);

  // With every neighbour taken nothing is sent.
  sent_.clear();
  // Slot 5 itself stays free, but a 2 x 2 cannot start in the last column, and one starting at 3,
  // 4, 8 or 9 would cover at least one of these taken slots.
  for (int slot : {3, 4, 8, 9, 10}) garage_->AddItemAt(kPotion, 1, 0, {}, slot);
  EXPECT_FALSE(garage_->StoreItem(1, 5, true, 1));
  EXPECT_TRUE(sent_.empty());
  // An empty bag slot or one outside the bag stores nothing.
  EXPECT_FALSE(garage_->StoreItem(2, 20, true, 1));
  EXPECT_FALSE(garage_->StoreItem(0, 20, true, 1));
  EXPECT_FALSE(garage_->StoreItem(51, 20, true, 1));
  EXPECT_TRUE(sent_.empty());
}

// The block covers 1, 2, 6 and 7 and would cover 2, 3, 7 and 8 after the move. Slots 2 and 7 are
// its own, so the move must pass even without the place search.
TEST_F(GarageFormTest, MovingInsideIgnoresTheItemsOwnBlock) {
  garage_->AddItemAt(kBlock2x2, 1, 0, {}, 1);
  EXPECT_TRUE(garage_->MoveInWarehouse(1, 2, false, 1));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3E 08 01 02 01 0C 00"});
}

// Unlike storing, taking out does not give up when the search finds no room: with all bag slots
// taken the request still goes out with the slot asked for, 7.
TEST_F(GarageFormTest, TakeOutGoesToTheFirstPlaceWhenNoNeighbourFits) {
  for (int slot = 1; slot <= kBagSlots; ++slot) Put(slot, kSword, 1);
  // The swords were put into the bag's data only; the window's grid learns of them here.
  SyncBag();
  garage_->AddItemAt(kPotion, 2, 0, {}, 1);
  EXPECT_TRUE(garage_->TakeOut(1, 7, true, 1));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3E 09 01 07 01 0C 00"});
  // An empty warehouse slot takes nothing out.
  sent_.clear();
  EXPECT_FALSE(garage_->TakeOut(2, 7, true, 1));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(GarageFormTest, ServerAdditionsAndRemovals) {
  garage_->AddItem(kPotion, 3, 1, {});
  EXPECT_EQ(Ware(1).ItemId, kPotion);
  EXPECT_EQ(Ware(1).Count, 3);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (TNotice{"得到 3 個 I100"_b5, 1500}));
  garage_->AddItemAt(kBlock2x2, 1, 0, {}, 2);
  // The block's head is at slot 2. Slot 3 is covered by it but is not its head, so asking with 3
  // gives 0, as does 51, which lies past the warehouse.
  EXPECT_EQ(garage_->FindItemSlot(kBlock2x2, 0), 2);
  EXPECT_EQ(garage_->FindItemSlot(kBlock2x2, 3), 0);
  EXPECT_EQ(garage_->FindItemSlot(kBlock2x2, 51), 0);

  // Slots outside 1..50 change nothing.
  garage_->AddItemAt(kPotion, 1, 0, {}, 51);
  garage_->AddItemAt(kPotion, 1, 0, {}, -1);
  garage_->RemoveAt(0, 1);
  garage_->RemoveAt(51, 1);
  EXPECT_EQ(Ware(1).Count, 3);

  // A block that does not fit leaves the array untouched.
  garage_->AddItemAt(kBlock2x2, 1, 0, {}, 5);
  EXPECT_EQ(Ware(5).ItemId, 0);

  // Removal by item id takes 2 of the 3 units; removal by slot then takes the last one, which must
  // leave the slot empty and not an item with count 0.
  garage_->RemoveItem(kPotion, 2);
  EXPECT_EQ(Ware(1).Count, 1);
  garage_->RemoveAt(1, 1);
  EXPECT_TRUE(Ware(1).IsEmpty());
  EXPECT_TRUE(garage_->StoreItem(0, 0, false, 0) == false);
}

// One item for each outcome: the 2 x 2 gets a frame, the item six cells wide exceeds the limit of
// five, and the potion is too small to need one.
TEST_F(GarageFormTest, FramesOnlyForLargeItemsUpToFive) {
  Ware(1).SetItem(kBlock2x2, 1, {});
  Ware(11).SetItem(kWide, 1, {});
  Ware(21).SetItem(kPotion, 5, {});
  const auto frames = garage_->WarehouseFrames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Slot, 1);
  // The bag's frames are not drawn over warehouse cells.
  Put(1, kBlock2x2, 1);
  EXPECT_TRUE(garage_->BagFrames().empty());
}

TEST_F(GarageFormTest, CellsFollowTheArray) {
  Ware(1).SetItem(kBlock2x2, 1, {});
  Ware(3).SetItem(kPotion, 4, {});
  garage_->RefreshCells();
  // Cells are 32 pixels wide and 34 apart, so two of them span 34 + 32 = 66. Slot 2, hidden under
  // the block, keeps its single size and has no hint.
  EXPECT_EQ(garage_->Cells[1]->Width, 66);
  EXPECT_EQ(garage_->Cells[1]->Height, 66);
  EXPECT_EQ(garage_->Cells[1]->Hint, "I200");
  EXPECT_EQ(garage_->Cells[3]->Count, 4);
  EXPECT_EQ(garage_->Cells[2]->Width, 32);
  EXPECT_TRUE(garage_->Cells[2]->Hint.empty());
  EXPECT_EQ(garage_->Grid.FitsAt(2, kPotion, 1, 0), 0);  // under the 2 x 2
}

TEST_F(GarageFormTest, Layout) {
  EXPECT_EQ(garage_->Left, (800 - 209) / 2);
  EXPECT_EQ(garage_->Top, (600 - 461) / 2);
  EXPECT_EQ(garage_->Width, 209);
  EXPECT_EQ(garage_->Height, 461);
  EXPECT_FALSE(garage_->Visible);
  EXPECT_EQ(garage_->Cells[1]->Left, 19);
  EXPECT_EQ(garage_->Cells[1]->Top, 74);
  // Slot 50 is the fifth column of the tenth row, hence 4 and 9 steps of 34 pixels from the first
  // cell.
  EXPECT_EQ(garage_->Cells[50]->Left, 19 + 4 * 34);
  EXPECT_EQ(garage_->Cells[50]->Top, 74 + 9 * 34);
  EXPECT_EQ(garage_->Cells[7]->Role, 11);
  EXPECT_EQ(garage_->CloseButton->Left, (209 - 56) / 2);
  EXPECT_EQ(garage_->CloseButton->Top, 425);
  EXPECT_EQ(garage_->SmallClose->Left, 159);
  EXPECT_EQ(garage_->SmallClose->Top, 26);

  // The smaller grid still has cell objects past its capacity of 25, but they are hidden.
  TRe_ThingGrid25Form small;
  EXPECT_EQ(small.Left, 800 - 209);
  EXPECT_EQ(small.Top, 100);
  EXPECT_EQ(small.Cells[25]->Role, 15);
  EXPECT_TRUE(small.Cells[25]->Visible);
  EXPECT_FALSE(small.Cells[26]->Visible);
  EXPECT_EQ(small.Grid.Capacity, 25);
}

// Once joined, the entries that the drop rules and the count box call must act as the window does:
// the store sends the same bytes as StoreItem, and a slot outside the warehouse reads as empty.
TEST_F(GarageFormTest, DropRulesAndCountBoxReachTheWindow) {
  JoinGarageSeams();
  Put(3, kPotion, 4);
  ThrowThingNeighbours.WarehouseStore(3, 7, 1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"3E 07 03 07 01 0C 00"});
  Ware(9).SetItem(kPotion, 2, {});
  const TSlotHolding held = ThrowThingNeighbours.WarehouseSlot(9);
  EXPECT_EQ(held.ItemId, kPotion);
  EXPECT_EQ(held.Count, 2);
  EXPECT_EQ(ThrowThingNeighbours.WarehouseSlot(51).ItemId, 0);
}

}  // namespace

}  // namespace garage_form_test
