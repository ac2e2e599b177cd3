// The plier window: which pieces its cell takes, the marks it keeps on the piece's and the
// plier's bag cells, request 23/86 and the server's answers 23/143 and 23/150.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "equip_fixture.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/MK_plierForm.h"
#include "items/Se_EquipForm2.h"
#include "support/big5_literal.h"

namespace plier_form_test {

namespace {

using bag_fixture::kPotion;
using bag_fixture::kSword;
using bag_fixture::TNotice;
using testing_support::ScopedGlobal;

enum : uint16_t {
  kPlier = 34152,
  kCrystal = 2200,      // level byte 25
  kHighCrystal = 2201,  // level byte 26
};

// The level byte is written through r.back(), so each SubIndex line must directly follow the push
// of its crystal. 25 and 26 lie on either side of the limit that mode 2 enforces.
std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
  r.push_back(bag_fixture::Item(kPlier, 9, 0, 8, 1, 1));
  r.push_back(bag_fixture::Item(kCrystal, 9, 0, 0, 1, 1));
  r.back().SubIndex = 25;
  r.push_back(bag_fixture::Item(kHighCrystal, 9, 0, 0, 1, 1));
  r.back().SubIndex = 26;
  return r;
}

class PlierFormTest : public equip_fixture::EquipTest {
 protected:
  PlierFormTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallPlierMessages(connect_);
    bag_ = std::make_unique<TSe_EquipForm2>();
    bagGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, bag_.get());
    plier_ = std::make_unique<TMK_plierForm>();
    plierGlobal_ = std::make_unique<ScopedGlobal<TMK_plierForm*>>(MK_plierForm, plier_.get());
    // Joined after the seam members have started empty and after both window globals are set; the
    // tests then open the plier through the joined seam.
    JoinPlierSeams();
    Put(1, kPlier, 1);
    Put(3, kSword, 1, WithCrystal(kCrystal));
    Put(4, kSword, 1, WithCrystal(kHighCrystal));
    Put(5, kSword, 1);
  }
  // Attr8 holds the item number of the crystal set in a piece, and 0 means there is none. Slot 5
  // gets a sword without one for the refusal case.
  static TItemAttributes WithCrystal(uint16_t crystal) {
    TItemAttributes a;
    a.Attr8 = crystal;
    return a;
  }
  uint8_t Mark(int slot) const { return stores_.BagLocks[static_cast<size_t>(slot)].LockCode; }
  // The first argument is the plier's bag slot, here fixed at 1, and the second is the mode.
  void OpenWith(uint8_t mode) { Call(ItemUseNeighbours.OpenPlier, uint8_t{1}, mode); }

  // Each window is declared before the guard of its global. Destruction runs backwards, so the
  // global is restored before the window it points to is deleted.
  std::unique_ptr<TSe_EquipForm2> bag_;
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> bagGlobal_;
  std::unique_ptr<TMK_plierForm> plier_;
  std::unique_ptr<ScopedGlobal<TMK_plierForm*>> plierGlobal_;
  ScopedGlobal<TItemRuleNeighbours> ruleSeams_{ItemRuleNeighbours, {}};
  ScopedGlobal<TItemUseNeighbours> useSeams_{ItemUseNeighbours, {}};
};

TEST_F(PlierFormTest, OpensBesideTheCharacterWindowAndMarksThePlier) {
  // An unusual top is chosen so that the plier window can match it only by taking it from the bag
  // window.
  bag_->Top = 77;
  OpenWith(2);
  EXPECT_TRUE(plier_->Visible);
  EXPECT_EQ(plier_->Left, 200);
  EXPECT_EQ(plier_->Top, 77);
  EXPECT_EQ(plier_->Width, 175);
  EXPECT_EQ(plier_->Height, 183);
  EXPECT_EQ(plier_->Cell->Left, 70);
  EXPECT_EQ(plier_->Cell->Top, 71);
  EXPECT_EQ(plier_->PlierMode, 2);
  EXPECT_EQ(Mark(1), kPlierMark);
  // Another plier moves the mark.
  Put(2, kPlier, 1);
  Call(ItemUseNeighbours.OpenPlier, uint8_t{2}, uint8_t{1});
  EXPECT_EQ(Mark(1), 0);
  EXPECT_EQ(Mark(2), kPlierMark);
  // A slot outside the bag opens nothing.
  Call(ItemUseNeighbours.OpenPlier, uint8_t{51}, uint8_t{1});
  EXPECT_EQ(plier_->PlierSlot, 2);
}

TEST_F(PlierFormTest, DropRefusalsInOrder) {
  OpenWith(2);
  // The item is what the drop claims to carry, not what the slot holds. The second case names a
  // potion for slot 3, which holds a sword, and is refused without a notice.
  struct Case {
    const char* name;
    int slot;
    uint16_t item;
    uint8_t inFight;
    uint8_t lock;
    std::vector<TNotice> notices;
    uint8_t chosen;
  };
  const std::vector<Case> cases = {
      {"in a fight", 3, kSword, 1, 0, {{"戰鬥中不可修復裝備"_b5, 1000}}, 0},
      {"the slot holds something else", 3, kPotion, 0, 0, {}, 0},
      {"an empty slot", 9, kSword, 0, 0, {}, 0},
      {"locked by the repair window",
       3,
       kSword,
       0,
       11,
       {{"物品修復選取中，無法執行這個動作"_b5, 1000}},
       0},
      {"no crystal", 5, kSword, 0, 0, {{"此物品不需拆卸"_b5, 2000}}, 0},
      {"a high crystal in mode 2", 4, kSword, 0, 0, {{"無法拆卸高等魔晶石"_b5, 2000}}, 0},
      {"a crystal of level 25", 3, kSword, 0, 0, {}, 3},
  };
  for (const Case& c : cases) {
    notices_.clear();
    // Each case starts from an empty cell, so a slot chosen afterwards can come only from that
    // case's own drop.
    plier_->ClearCell();
    player_.InFight = c.inFight;
    stores_.BagLocks[static_cast<size_t>(c.slot)].LockCode = c.lock;
    plier_->DropItem(c.slot, c.item);
    EXPECT_EQ(notices_, c.notices) << c.name;
    EXPECT_EQ(plier_->ChosenSlot, c.chosen) << c.name;
    EXPECT_EQ(plier_->Cell->ItemId, c.chosen != 0 ? kSword : 0) << c.name;
    // The foreign lock is lifted again so that the later cases on slot 3 meet the crystal rules
    // and not the lock.
    if (c.lock != 0) stores_.BagLocks[static_cast<size_t>(c.slot)].LockCode = 0;
  }
  // The last case is the accepted one and nothing clears the cell after it, so its mark and choice
  // can still be checked here.
  EXPECT_EQ(Mark(3), kPlierMark);
  EXPECT_EQ(plier_->ChosenItem, kSword);
}

TEST_F(PlierFormTest, ANewPieceTakesTheCellAndARefusedOneLeavesItEmpty) {
  OpenWith(2);
  plier_->DropItem(3, kSword);
  ASSERT_EQ(plier_->ChosenSlot, 3);
  // The high crystal is refused after the piece before gave way.
  plier_->DropItem(4, kSword);
  EXPECT_EQ(plier_->ChosenSlot, 0);
  EXPECT_EQ(plier_->Cell->ItemId, 0);
  EXPECT_EQ(Mark(3), 0);
  EXPECT_EQ(Mark(4), 0);
  // In mode 1 the high crystal is taken.
  OpenWith(1);
  // The same piece in slot 4 that mode 2 has just refused: the crystal limit depends on the mode,
  // not on the piece alone.
  plier_->DropItem(4, kSword);
  EXPECT_EQ(plier_->ChosenSlot, 4);
  EXPECT_EQ(Mark(4), kPlierMark);
}

TEST_F(PlierFormTest, OkSendsWhenTheCrystalFitsAndEmptiesTheCellEitherWay) {
  OpenWith(1);
  // With an empty cell the button does nothing, so an accidental click costs no request.
  plier_->OkClick();
  EXPECT_TRUE(sent_.empty()) << "nothing chosen";
  plier_->DropItem(3, kSword);
  plier_->OkClick();
  ASSERT_EQ(sent_.size(), 1u);
  // 0x17 0x56 is request 23/86. The plier's slot and the mode are both 1 here, so these bytes
  // cannot tell the two apart; the second request below does.
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x56, 0x03, 0x01, 0x01}));
  EXPECT_EQ(sounds_, std::vector<std::string>{"sound\\wav0152.wav"});
  EXPECT_EQ(plier_->ChosenSlot, 0);
  EXPECT_EQ(plier_->Cell->ItemId, 0);
  EXPECT_EQ(Mark(3), 0);
  EXPECT_EQ(Mark(1), kPlierMark) << "the plier stays in use";

  // The piece's slot comes first, then the plier's, then the mode.
  plier_->Hide();
  // Slot 15 makes the plier's byte 0x0F, different from piece slot 4 and mode 1, which fixes the
  // order of the three bytes.
  Put(15, kPlier, 1);
  stores_.Bag[4] = TThing{};
  Put(4, kSword, 1, WithCrystal(kCrystal));
  Call(ItemUseNeighbours.OpenPlier, uint8_t{15}, uint8_t{1});
  plier_->DropItem(4, kSword);
  plier_->OkClick();
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1], Bytes({0x17, 0x56, 0x04, 0x0F, 0x01}));
  // The second plier is taken out and the window opened again on slot 1, so that the full bag
  // below is filled from a known state.
  stores_.Bag[15] = TThing{};
  OpenWith(1);

  // A full bag: the notice, the sound, the cell emptied, nothing sent.
  for (int slot = 6; slot <= 50; ++slot) Put(slot, kPotion, 1);
  Put(2, kPotion, 1);
  sent_.clear();
  sounds_.clear();
  notices_.clear();
  plier_->DropItem(3, kSword);
  plier_->OkClick();
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"最少要空出一格物品欄才可以使用"_b5, 2000}}));
  // The sound plays even though the full bag stops the request, and the piece's mark is released
  // as after a real send.
  EXPECT_EQ(sounds_.size(), 1u);
  EXPECT_EQ(plier_->Cell->ItemId, 0);
  EXPECT_EQ(Mark(3), 0);
}

TEST_F(PlierFormTest, OkRefusalsKeepTheChoice) {
  OpenWith(1);
  plier_->DropItem(3, kSword);
  // The piece is changed behind the window's back. The button looks at the bag again instead of
  // relying on the check made at the drop.
  stores_.Bag[3].Attr8 = 0;  // the crystal went meanwhile
  plier_->OkClick();
  EXPECT_EQ(notices_.back(), (TNotice{"無鑲嵌的武器或裝備"_b5, 2000}));
  EXPECT_TRUE(sounds_.empty());
  // Unlike the full bag, this refusal leaves the cell filled, so the player can try again without
  // a new drop.
  EXPECT_EQ(plier_->ChosenSlot, 3);
  player_.InFight = 1;
  // The crystal is put back so that the fight is the one reason left to refuse.
  stores_.Bag[3].Attr8 = kCrystal;
  plier_->OkClick();
  EXPECT_EQ(notices_.back(), (TNotice{"戰鬥中不可修復裝備"_b5, 1000}));
  EXPECT_TRUE(sent_.empty());
}

TEST_F(PlierFormTest, HidingClearsBothMarksAndTheMode) {
  OpenWith(2);
  plier_->DropItem(3, kSword);
  // A mark of another window on the plier's slot is not the window's to clear.
  plier_->Hide();
  EXPECT_FALSE(plier_->Visible);
  EXPECT_EQ(Mark(1), 0);
  EXPECT_EQ(Mark(3), 0);
  EXPECT_EQ(plier_->PlierSlot, 0);
  EXPECT_EQ(plier_->ChosenSlot, 0);
  EXPECT_EQ(plier_->PlierMode, 0);

  OpenWith(2);
  // Another window's code now stands on the plier's slot. Closing must compare the mark before
  // clearing it, or it would free a slot that is locked elsewhere.
  stores_.BagLocks[1].LockCode = 12;
  plier_->Close();
  EXPECT_EQ(Mark(1), 12);
  EXPECT_EQ(plier_->PlierMode, 2) << "Cancel keeps the mode";
}

TEST_F(PlierFormTest, TheDropRulesHandTheBagPieceToTheCell) {
  OpenWith(1);
  // The bag window's cells are filled from the stores here; without this, cell 3 would have no
  // sword to pick up.
  bag_->SyncFromBag();
  TSe_DragItem drag;
  drag.PickUp(bag_->Cells[3]);
  drag.PicIndex = 1;
  drag.Visible = true;
  // Goes the whole way from the bag cell through the drop rules to the plier cell, and ends in the
  // same choice as a direct DropItem(3, kSword).
  bag_->DropOnGrid(drag, plier_->Cell);
  EXPECT_EQ(plier_->ChosenSlot, 3);
}

TEST_F(PlierFormTest, ServerAnswers) {
  Put(6, kSword, 1, WithCrystal(kCrystal));
  // 23/143: kind, place (the bag), slot, condition.
  EXPECT_EQ(Rev(143, Bytes({1, 1, 6, 40, 0, 0, 0})), TDispatch::kHandled);
  EXPECT_EQ(notices_.back(), (TNotice{"I300" + "已拆卸"_b5, 1000}));
  EXPECT_EQ(stores_.Bag[6].Attr8, 0);
  EXPECT_EQ(stores_.Bag[6].Condition, 40);

  // Outside the bag, or a cut message, changes nothing.
  notices_.clear();
  Put(7, kSword, 1, WithCrystal(kCrystal));
  // The slots 51 and 0 lie just outside the bag. The third message has a valid slot but six bytes
  // instead of seven, so its condition is cut short.
  for (const std::string& m : {Bytes({1, 1, 51, 40, 0, 0, 0}), Bytes({1, 1, 0, 40, 0, 0, 0}),
                               Bytes({1, 1, 7, 40, 0, 0})}) {
    Rev(143, m);
  }
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(stores_.Bag[7].Attr8, kCrystal);
  // A condition update for another place names the piece but keeps its crystal.
  Rev(143, Bytes({1, 2, 7, 40, 0, 0, 0}));
  EXPECT_EQ(stores_.Bag[7].Attr8, kCrystal);

  notices_.clear();
  // The failure answer carries no data, so an empty body is complete and still counts as handled.
  EXPECT_EQ(Rev(150, ""), TDispatch::kHandled);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"拆卸失敗"_b5, 1000}}));
}

}  // namespace

}  // namespace plier_form_test
