// The forage window: the bone's use and its refusals, the pet it picks, the cells' drop
// zones, requests 23/88 and 23/91 and the server's answers 23/146, 23/147 and 23/152, and the
// remembered items of User\<id>Forage.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/PetMessageNeighbours.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "equip_fixture.h"
#include "items/ForageForm.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "support/big5_literal.h"

namespace forage_form_test {

namespace {

using bag_fixture::kPotion;
using bag_fixture::kSpPotion;
using bag_fixture::kSword;
using bag_fixture::TNotice;
using testing_support::HexBytes;
using testing_support::ScopedGlobal;
using testing_support::ToHex;

std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
  r.push_back(bag_fixture::Item(kDogBone, 9, 0, 0, 1, 1));
  return r;
}

class ForageFormTest : public equip_fixture::EquipTest {
 protected:
  ForageFormTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallForageMessages(connect_);
    bag_ = std::make_unique<TSe_EquipForm2>();
    bagGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, bag_.get());
    form_ = std::make_unique<TForageForm>();
    formGlobal_ = std::make_unique<ScopedGlobal<TForageForm*>>(ForageForm, form_.get());
    Put(1, kDogBone, 2);
    Put(3, kPotion, 5);
    Put(4, kSword, 1);
    Put(5, kSpPotion, 2);
  }
  uint8_t Mark(int slot) const { return stores_.BagLocks[static_cast<size_t>(slot)].LockCode; }
  std::vector<std::string> Sent() const {
    std::vector<std::string> hex;
    for (const std::string& m : sent_) hex.push_back(ToHex(m));
    return hex;
  }

  testing_support::TempFolder folder_{true};
  std::unique_ptr<TSe_EquipForm2> bag_;
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> bagGlobal_;
  std::unique_ptr<TForageForm> form_;
  std::unique_ptr<ScopedGlobal<TForageForm*>> formGlobal_;
};

TEST_F(ForageFormTest, TheBoneOpensTheWindowWithTheFirstFreePet) {
  form_->StartForage(1);
  ASSERT_TRUE(form_->Visible);
  EXPECT_EQ(Mark(1), kForageMark);
  EXPECT_EQ(form_->PetSlot, 1);
  EXPECT_EQ(form_->PetName, "Pet1");
  form_->StartForage(1);
  EXPECT_EQ(notices_.back(), (TNotice{"狗骨頭已點選中"_b5, 2000}));
  form_->Reset();
  EXPECT_EQ(Mark(1), 0);
  EXPECT_FALSE(form_->Visible);
  // The first pet set to fight: the second is taken.
  player_.FightPetSlot = 1;
  form_->StartForage(1);
  EXPECT_EQ(form_->PetSlot, 2);
  form_->Reset();
  // The only pet set to fight: closed at once.
  player_.Pets[2].reset();
  form_->StartForage(1);
  EXPECT_FALSE(form_->Visible);
  EXPECT_EQ(notices_.back(), (TNotice{"無適合的寵物可派出"_b5, 2000}));
  EXPECT_EQ(Mark(1), 0);
  EXPECT_TRUE(sent_.empty());
}

// The first pet on sale in the pet stall or out on an express delivery stays home: the bone
// takes the next one.
TEST_F(ForageFormTest, APetInTheStallOrOnADeliveryIsPassedOver) {
  const int32_t first = player_.Pet(1)->Id;
  const struct {
    const char* what;
    bool inStall;
    int32_t courier;
    int expected;
  } cases[] = {{"in the stall", true, 0, 2},
               {"on a delivery", false, first, 2},
               {"another pet delivering", false, first + 100, 1},
               {"free", false, 0, 1}};
  for (const auto& c : cases) {
    ScopedGlobal<TSeam<bool(uint8_t)>> stall{PetMessageNeighbours.PetInStall};
    PetMessageNeighbours.PetInStall = [&c](uint8_t slot) { return c.inStall && slot == 1; };
    ScopedGlobal<TSeam<int32_t()>> express{ItemNeighbours.ExpressPetId};
    ItemNeighbours.ExpressPetId = [&c] { return c.courier; };
    form_->StartForage(1);
    EXPECT_EQ(form_->PetSlot, c.expected) << c.what;
    form_->Reset();
  }
}

TEST_F(ForageFormTest, DropZonesAndRefusals) {
  form_->StartForage(1);
  struct TCase {
    int slot;
    uint16_t item;
    TPoint at;
    int cell;  // the cell that takes it; 0 none
  };
  const TCase cases[] = {
      {3, kPotion, TPoint(50, 130), 1},   {5, kSpPotion, TPoint(125, 149), 3},
      {3, kPotion, TPoint(75, 130), 0},    // between cells 1 and 2
      {3, kPotion, TPoint(90, 150), 0},    // below the cells
      {4, kSword, TPoint(90, 130), 0},     // not stackable
      {3, kSpPotion, TPoint(90, 130), 0},  // the slot holds something else
      {60, kPotion, TPoint(90, 130), 0},   // no bag slot
  };
  for (const TCase& c : cases) {
    const auto before = form_->CellItems;
    form_->DropItem(c.slot, c.item, c.at);
    for (int n = 1; n <= TForageForm::kCells; ++n) {
      const uint16_t want = n == c.cell ? c.item : before[static_cast<size_t>(n)];
      EXPECT_EQ(form_->CellItems[static_cast<size_t>(n)], want) << c.at.X << "," << c.at.Y;
    }
  }
  EXPECT_EQ(notices_.back(), (TNotice{"無法放置此物品"_b5, 2000}));
  form_->ClearCellAt(TPoint(50, 130));
  EXPECT_EQ(form_->CellItems[1], 0);
}

// Cells 0, potion, 0: one 23/88 for the potion (one filled cell, round 1); found, nothing
// is left and the window resets. The items are remembered for the player.
TEST_F(ForageFormTest, OkSendsThePetForEachItemInTurn) {
  form_->StartForage(1);
  form_->DropItem(3, kPotion, TPoint(90, 130));
  form_->OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"17 58 01 01 64 00 01 01"});
  EXPECT_EQ(form_->ForageRunning, 1);
  EXPECT_TRUE(form_->PetForaging(1));
  EXPECT_FALSE(form_->PetForaging(2));
  EXPECT_FALSE(form_->Visible);
  EXPECT_EQ(Mark(1), kForageMark);
  EXPECT_EQ(sounds_.back(), "sound\\wav0152.wav");
  const TForageFileRead saved = LoadForageFile(player_.Id);
  EXPECT_EQ(saved.Records, 4);
  EXPECT_EQ(saved.Items, (TForageItems{0, 0, kPotion, 0}));
  form_->StartForage(1);
  EXPECT_EQ(notices_.back(), (TNotice{"找尋物品寵物已派出"_b5, 2000}));

  Rev(146, HexBytes("64 00"));  // cut: nothing changes
  EXPECT_EQ(form_->ForageRunning, 1);
  Rev(146, HexBytes("64 00 03"));
  EXPECT_EQ(notices_[notices_.size() - 1].Text, "Pet1找回3個I100"_b5);
  EXPECT_EQ(form_->ForageRunning, 0) << "nothing left: reset";
  EXPECT_EQ(Mark(1), 0);
  EXPECT_EQ(sent_.size(), 1u);

  // A second window remembers the potion in cell 2.
  form_->StartForage(1);
  EXPECT_EQ(form_->CellItems[2], kPotion);
}

TEST_F(ForageFormTest, TheEndAndTheBoneMarkFromTheServer) {
  form_->StartForage(1);
  form_->DropItem(3, kPotion, TPoint(50, 130));
  form_->DropItem(5, kSpPotion, TPoint(90, 130));
  form_->OkClick();
  ASSERT_EQ(form_->ForageRunning, 1);
  Rev(152, HexBytes("01"));
  EXPECT_EQ(form_->BoneMarks[1], 1);
  Rev(152, HexBytes("FF"));  // outside the bag: nothing
  Rev(147, HexBytes("01 09 02"));
  EXPECT_EQ(notices_.back(), (TNotice{"取消找尋"_b5, 2000}));
  EXPECT_EQ(form_->ForageRunning, 0);
  EXPECT_EQ(form_->BoneMarks[1], 0);
  EXPECT_EQ(Mark(1), 0);

  form_->StartForage(1);
  form_->DropItem(3, kPotion, TPoint(50, 130));
  form_->OkClick();
  sent_.clear();
  form_->CancelClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"17 5B"});
  Rev(147, HexBytes("01 01 01"));
  EXPECT_EQ(notices_.back(), (TNotice{"寵物找尋失敗"_b5, 2000}));
}

}  // namespace

}  // namespace forage_form_test
