// The two capsule windows: the capsules each takes, the marks on the tool's and the capsule's
// bag cells, OK with and without room in the bag, and the requests' bytes.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "equip_fixture.h"
#include "items/CapsuleForms.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "support/big5_literal.h"

namespace capsule_forms_test {

namespace {

using bag_fixture::kPotion;
using bag_fixture::TNotice;
using testing_support::ScopedGlobal;

// Ids for the made-up item table: two openers that act as tools, and capsules that differ in
// category and linked item, the two properties the windows' choices are tested on.
enum : uint16_t {
  kItemOpener = 34270,
  kFurnitureOpener = 34556,
  kCarCapsule = 2400,    // category 39, stands for item 2410
  kBareCapsule = 2401,   // category 39 without a linked item
  kChairCapsule = 2402,  // furniture, stands for 2411
  kVehicleCapsule = 48019,
};

// LinkedItem is set after the fixture builds the record. Passing 0 makes a capsule that stands for
// nothing, which the item window must refuse.
TItemRecord Capsule(uint16_t id, uint8_t category, uint16_t linked) {
  TItemRecord r = bag_fixture::Item(id, category, 0, 8, 1, 1);
  r.LinkedItem = linked;
  return r;
}

// The fixtures' own records go in beside the capsules, because the tests also need kPotion, both
// as a wrong item and as filler for the bag.
std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
  for (const TItemRecord& item :
       {bag_fixture::Item(kItemOpener, 9, 0, 8, 1, 1),
        bag_fixture::Item(kFurnitureOpener, 9, 0, 8, 1, 1), Capsule(kCarCapsule, 39, 2410),
        Capsule(kBareCapsule, 39, 0), Capsule(kChairCapsule, 30, 2411),
        Capsule(kVehicleCapsule, 39, 2412)}) {
    r.push_back(item);
  }
  return r;
}

class CapsuleFormsTest : public equip_fixture::EquipTest {
 protected:
  // Member initialisers run before this body, so useSeams_ and ruleSeams_ have already emptied the
  // neighbour tables when JoinCapsuleSeams fills them. Joining any earlier would lose the entries
  // the tests call.
  CapsuleFormsTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallCapsuleMessages(connect_);
    JoinCapsuleSeams();
    bag_ = std::make_unique<TSe_EquipForm2>();
    // Made in the body because it needs the finished bag window. Declared after bag_, it is
    // destroyed first, so the global does not outlive the window it points to.
    bagGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, bag_.get());
    Put(13, kItemOpener, 1);
    Put(14, kCarCapsule, 1);
    Put(15, kBareCapsule, 1);
    Put(16, kChairCapsule, 1);
    Put(17, kVehicleCapsule, 1);
    // A second capsule of the same kind as slot 14, so that swapping one for the other changes the
    // slot but not the item id.
    Put(18, kCarCapsule, 1);
    Put(19, kFurnitureOpener, 1);
  }
  // The lock code of a bag slot: 0 is unmarked, 26 is the item capsule window's mark and 32 the
  // furniture window's.
  uint8_t Mark(int slot) const { return stores_.BagLocks[static_cast<size_t>(slot)].LockCode; }

  std::unique_ptr<TSe_EquipForm2> bag_;
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> bagGlobal_;
  TCapsuleForm items_;
  TFurnitureCapsuleForm furniture_;
  // These globals are declared after the windows they point to, so they are released before the
  // windows are destroyed.
  ScopedGlobal<TCapsuleForm*> itemsGlobal_{CapsuleForm, &items_};
  ScopedGlobal<TFurnitureCapsuleForm*> furnitureGlobal_{FurnitureCapsuleForm, &furniture_};
  ScopedGlobal<TItemRuleNeighbours> ruleSeams_{ItemRuleNeighbours, {}};
  ScopedGlobal<TItemUseNeighbours> useSeams_{ItemUseNeighbours, {}};
};

TEST_F(CapsuleFormsTest, LayoutAndPlaceBesideTheCharacterWindow) {
  for (TCapsuleForm* w :
       {static_cast<TCapsuleForm*>(&items_), static_cast<TCapsuleForm*>(&furniture_)}) {
    EXPECT_EQ(w->Width, 243);
    EXPECT_EQ(w->Height, 343);
    EXPECT_EQ(w->Cell->Left, 40);
    EXPECT_EQ(w->Cell->Top, 100);
    EXPECT_EQ(w->Cell->Width, 167);
    EXPECT_EQ(w->Cell->Height, 167);
  }
  EXPECT_EQ(items_.Cell->Name, "Capsule");
  EXPECT_EQ(items_.Cell->Role, 34);
  EXPECT_EQ(furniture_.Cell->Name, "FurnitureCapsule");
  EXPECT_EQ(furniture_.Cell->Role, 43);

  bag_->Left = 100;
  bag_->Top = 40;
  bag_->Width = 360;
  // The window opens against the bag's right edge: 100 + 360 gives Left 460, and Top is the bag's
  // own 40.
  Call(ItemUseNeighbours.OpenCapsule, uint8_t{13});
  EXPECT_TRUE(items_.Visible);
  EXPECT_EQ(items_.Left, 460);
  EXPECT_EQ(items_.Top, 40);
  EXPECT_EQ(Mark(13), 26);
  // Past the screen's edge both windows move left so that it ends at 780.
  bag_->Left = 300;
  // The bag would now end at 300 + 360 = 660 and the window at 660 + 243 = 903. Ending at 780 puts
  // the window at 537 and the bag at 177, still edge to edge.
  Call(ItemUseNeighbours.OpenFurnitureCapsule, uint8_t{19});
  EXPECT_EQ(furniture_.Left + furniture_.Width, 780);
  EXPECT_EQ(bag_->Left + bag_->Width, furniture_.Left);
  EXPECT_EQ(Mark(19), 32);
}

TEST_F(CapsuleFormsTest, EachWindowTakesItsOwnCapsules) {
  Call(ItemUseNeighbours.OpenCapsule, uint8_t{13});
  Call(ItemUseNeighbours.OpenFurnitureCapsule, uint8_t{19});
  struct Case {
    const char* name;
    TCapsuleForm* window;
    int slot;
    uint16_t item;
    std::vector<TNotice> notices;
    // The slot expected in CapsuleSlot after the drop; 0 means nothing was taken.
    uint8_t chosen;
  };
  const std::vector<Case> cases = {
      {"an item capsule", &items_, 14, kCarCapsule, {}, 14},
      {"without a linked item", &items_, 15, kBareCapsule, {{"此物無法放置"_b5, 1000}}, 0},
      {"a vehicle capsule", &items_, 17, kVehicleCapsule, {{"此物無法放置"_b5, 1000}}, 0},
      {"furniture in the item window", &items_, 16, kChairCapsule, {{"此物無法放置"_b5, 1000}}, 0},
      {"furniture", &furniture_, 16, kChairCapsule, {}, 16},
      {"an item capsule in the furniture window",
       &furniture_,
       14,
       kCarCapsule,
       {{"此物無法放置"_b5, 1000}},
       0},
      {"a slot holding something else", &items_, 14, kPotion, {}, 0},
  };
  // Both windows stay open and share the bag's locks, so each round first takes out its window's
  // capsule. Otherwise the mark left on slot 14 by the first case would add a lock notice to a
  // later one.
  for (const Case& c : cases) {
    notices_.clear();
    c.window->RemoveCapsule();
    // In the last case the id passed is a potion while slot 14 holds a capsule. Such a mismatch is
    // dropped without a notice, unlike a capsule of the wrong sort.
    c.window->DropPiece(c.slot, c.item);
    EXPECT_EQ(notices_, c.notices) << c.name;
    EXPECT_EQ(c.window->CapsuleSlot, c.chosen) << c.name;
    EXPECT_EQ(c.window->Cell->ItemId, c.chosen != 0 ? c.item : 0) << c.name;
  }
  // In a fight nothing is taken.
  items_.RemoveCapsule();
  player_.InFight = 1;
  items_.DropPiece(14, kCarCapsule);
  EXPECT_EQ(notices_.back(), (TNotice{"戰鬥中不可修復裝備"_b5, 1000}));
  EXPECT_EQ(items_.CapsuleSlot, 0);
}

TEST_F(CapsuleFormsTest, ASecondCapsuleMovesTheMarkAndTheRightClickTakesItOut) {
  Call(ItemUseNeighbours.OpenCapsule, uint8_t{13});
  Call(ItemRuleNeighbours.ItemCapsuleTake, uint8_t{14}, uint16_t{kCarCapsule});
  EXPECT_EQ(Mark(14), 26);
  // Taking slot 18 must release slot 14 in the same step, or the first capsule would stay locked
  // with no window using it.
  Call(ItemRuleNeighbours.ItemCapsuleTake, uint8_t{18}, uint16_t{kCarCapsule});
  EXPECT_EQ(Mark(14), 0);
  EXPECT_EQ(Mark(18), 26);
  EXPECT_EQ(items_.CapsuleSlot, 18);
  // The marked slot is refused by its lock.
  notices_.clear();
  items_.DropPiece(18, kCarCapsule);
  EXPECT_EQ(notices_.size(), 1u) << "the slot's own lock notice";
  items_.Cell->RightMouseUp({}, 0, 0);
  EXPECT_EQ(items_.CapsuleSlot, 0);
  EXPECT_EQ(items_.Cell->ItemId, 0);
  EXPECT_EQ(Mark(18), 0);
  EXPECT_EQ(Mark(13), 26) << "the tool stays in use";
}

TEST_F(CapsuleFormsTest, OkSendsToolThenCapsuleAndAFullBagKeepsTheChoice) {
  Call(ItemUseNeighbours.OpenCapsule, uint8_t{13});
  items_.Ok();
  EXPECT_TRUE(sent_.empty()) << "no capsule yet";
  items_.DropPiece(14, kCarCapsule);
  // Fills just the empty slots, so the tool in 13 and the capsule in 14 stay where the window
  // expects them.
  for (int slot = 1; slot <= 50; ++slot) {
    if (stores_.Bag[slot].Count == 0) Put(slot, kPotion, 1);
  }
  items_.Ok();
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(notices_.back(), (TNotice{"身上欄位不足一格，無法使用"_b5, 1000}));
  EXPECT_EQ(items_.CapsuleSlot, 14);
  EXPECT_TRUE(items_.Visible);

  // The bag store and the grid are separate records of what a slot holds, so freeing slot 50 means
  // clearing both.
  stores_.Bag[50] = TThing();
  grid_.RemoveItem(50, 1);
  // There is room now, so this refusal can come only from the fight.
  player_.InFight = 1;
  items_.Ok();
  EXPECT_EQ(notices_.back(), (TNotice{"戰鬥中不可使用"_b5, 1000}));
  player_.InFight = 0;
  items_.Ok();
  ASSERT_EQ(sent_.size(), 1u);
  // The bytes are 23 and 125 for the request, then the tool's slot 13 and the capsule's slot 14.
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x7D, 0x0D, 0x0E}));
  EXPECT_FALSE(items_.Visible);
  EXPECT_EQ(Mark(13), 0);
  EXPECT_EQ(Mark(14), 0);

  // The server took the capsule; a furniture capsule takes its place.
  stores_.Bag[14] = TThing();
  grid_.RemoveItem(14, 1);
  Put(14, kChairCapsule, 1);
  sent_.clear();
  // The seam gets a slot number and no item id, so slot 13 serves as the tool again. The request
  // differs from the item window's only in its second byte, 137 instead of 125.
  Call(ItemUseNeighbours.OpenFurnitureCapsule, uint8_t{13});
  furniture_.DropPiece(14, kChairCapsule);
  furniture_.Ok();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x89, 0x0D, 0x0E}));
}

TEST_F(CapsuleFormsTest, HidingClearsOnlyItsOwnMarks) {
  Call(ItemUseNeighbours.OpenCapsule, uint8_t{13});
  items_.DropPiece(14, kCarCapsule);
  // Here 13 is a lock code that happens to equal the slot number. Hide must compare the code with
  // its own 26 before clearing: slot 13 keeps the foreign mark, slot 14 loses its own.
  stores_.BagLocks[13].LockCode = 13;  // another window took the tool's slot meanwhile
  items_.Hide();
  EXPECT_EQ(Mark(13), 13);
  EXPECT_EQ(Mark(14), 0);
  EXPECT_EQ(items_.Cell->ItemId, 0);
  EXPECT_FALSE(items_.Visible);
}

}  // namespace

}  // namespace capsule_forms_test
