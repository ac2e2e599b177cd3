// The drop and use rules of the grid windows and the character window's own items: the
// rules' refusals with their notices and times, the requests they send, and the entries of
// the windows they hand the item to.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "common/error_log_watch.h"
#include "common/scoped_global.h"
#include "equip_fixture.h"
#include "items/BagOperations.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/ItemUseNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"

namespace grid_rules_test {

namespace {

using bag_fixture::kBlock2x2;
using bag_fixture::kPotion;
using bag_fixture::TNotice;
using equip_fixture::kHat;
using testing_support::ScopedGlobal;

// The values matter. Many of these items share category 9 and kind 0 in their records, so only the
// id can tell the rules which is which. The ids 2001 to 2008 are instead set apart by fields of
// their records, such as the category, the kind or the flags. The enum is unscoped so that its
// names convert to item ids without a cast.
enum : uint16_t {
  kKey = 30334,
  kLockedBox = 34268,
  kBox = 30256,
  kPointBox = 34078,
  kLuckyBag = 30340,
  kBoat = 48017,  // a water vehicle
  kCar = 48013,
  kForgetItem = 34089,  // forgetting on the player
  kPetForgetItem = 34137,
  kOX = 34378,
  kRename = 2001,
  kCategory26 = 2002,
  kTimedSaddleItem = 34157,
  kMedal = 34166,
  kSpeedUp = 34168,
  kMarriage = 34196,
  kNotUsable = 2003,
  kFurniture = 2004,
  kStone = 2005,
  kUtensil = 2006,
  kPart = 2007,
  kTent = 36002,
  kPlaceBox = 34028,
  kTargetItem = 34273,            // used on a clicked target (special use kind 2)
  kAttackStrength = 34236,        // a timed strengthening of the attack (state group 3)
  kMagicDefenceStrength = 34265,  // of the magic defence (state group 6)
  kCupboardItem = 39019,
  kPetCage = 34517,
  kHairDye = 2008,  // kind 56
};

// Fixes the size at 1 x 1 and the fourth value at 8. kNotUsable differs from the category 9, kind
// 0 items here by having 0 in that place, and its use is refused.
TItemRecord Usable(uint16_t id, uint8_t category, uint8_t kind) {
  TItemRecord r = bag_fixture::Item(id, category, kind, 8, 1, 1);
  return r;
}

std::vector<TItemRecord> AllRecords() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  for (const TItemRecord& item : bag_fixture::Records()) r.push_back(item);
  for (const TItemRecord& item : {Usable(kKey, 9, 0),
                                  Usable(kLockedBox, 9, 0),
                                  Usable(kBox, 9, 0),
                                  Usable(kPointBox, 9, 0),
                                  Usable(kLuckyBag, 9, 0),
                                  Usable(kBoat, 39, 0),
                                  Usable(kCar, 39, 0),
                                  Usable(kForgetItem, 9, 0),
                                  Usable(kPetForgetItem, 9, 0),
                                  Usable(kOX, 9, 0),
                                  Usable(kRename, 9, 154),
                                  Usable(kHairDye, 9, 56),
                                  Usable(kCategory26, 26, 0),
                                  Usable(kTimedSaddleItem, 9, 0),
                                  Usable(kMedal, 9, 0),
                                  Usable(kSpeedUp, 9, 0),
                                  Usable(kMarriage, 9, 0),
                                  bag_fixture::Item(kNotUsable, 9, 0, 0, 1, 1),
                                  bag_fixture::Item(kFurniture, 30, 0, 0, 1, 1),
                                  Usable(kUtensil, 29, 0),
                                  Usable(kPart, 28, 0),
                                  Usable(kTent, 9, 0),
                                  Usable(kPlaceBox, 9, 0),
                                  Usable(kTargetItem, 9, 0),
                                  Usable(kAttackStrength, 9, 0),
                                  Usable(kMagicDefenceStrength, 9, 0),
                                  Usable(kCupboardItem, 9, 0),
                                  Usable(kPetCage, 9, 0),
                                  Usable(kStone, 9, 0)}) {
    r.push_back(item);
  }
  // Changes the last record, so kStone must stay at the end of the list above; an item added after
  // it would get the flag in its place.
  r.back().Flags = 0x20;  // not to be stored
  return r;
}

// Runs the character window against recorded requests, notices and questions. The entries to other
// windows start empty, and a test fills in just those it needs. A question is not answered on the
// spot: its callback is kept in yes_ or chosen_, and the test calls it when it wants the answer
// given, which also lets it check that nothing happens before.
class GridRulesTest : public equip_fixture::EquipTest {
 protected:
  GridRulesTest() {
    table_.Load(datwriters::MakeItemDat(AllRecords()));
    InstallBagOperationMessages(connect_);
    InstallItemUseRuleMessages(connect_);
    form_ = std::make_unique<TSe_EquipForm2>();
    formGlobal_ = std::make_unique<ScopedGlobal<TSe_EquipForm2*>>(Se_EquipForm2, form_.get());
    form_->SetVisible(true);
    // Runs after the member initialisers have emptied the seams, so these two handlers stay in
    // place. The callback for a refusal is dropped: a test says no by not calling yes_.
    ItemUseNeighbours.AskQuestion = [this](const std::string& text, std::function<void()> yes,
                                           std::function<void()>) {
      questions_.push_back(text);
      yes_ = std::move(yes);
    };
    ItemRuleNeighbours.AskChoice = [this](const std::string& title, const std::string&,
                                          std::function<void(int)> chosen) {
      questions_.push_back(title);
      chosen_ = std::move(chosen);
    };
  }

  // A drag from `from` released over `to` (none: the world), grabbed at (gx, gy).
  void Drop(TCY_EquipImage* from, TSe_GrBasic* to, int32_t gx = 5, int32_t gy = 5) {
    form_->SyncFromBag();
    drag_.PickUp(from);
    drag_.PicIndex = 1;
    drag_.Visible = true;
    drag_.GrabX = gx;
    drag_.GrabY = gy;
    form_->DropOnGrid(drag_, to);
  }
  TCY_EquipImage* BagCell(int slot) { return form_->Cells[static_cast<size_t>(slot)]; }
  // A cell of another window with its role and slot.
  TCY_EquipImage* Cell(uint8_t role, int slot) {
    auto cell = std::make_unique<TCY_EquipImage>();
    cell->SetRole(role, 255);
    cell->Tag = slot;
    others_.push_back(std::move(cell));
    return others_.back().get();
  }
  void Use(int slot) {
    form_->SyncFromBag();
    form_->UseCellItem(slot);
  }
  std::vector<TNotice> Notices() const { return notices_; }

  TSe_DragItem drag_;
  std::unique_ptr<TSe_EquipForm2> form_;
  std::unique_ptr<ScopedGlobal<TSe_EquipForm2*>> formGlobal_;
  std::vector<std::unique_ptr<TCY_EquipImage>> others_;
  // These are declared after form_, so they end before the window is destroyed. Each one starts
  // empty, which keeps handlers set by one test out of the next.
  ScopedGlobal<TItemWindowNeighbours> windowSeams_{ItemWindowNeighbours, {}};
  ScopedGlobal<TItemRuleNeighbours> ruleSeams_{ItemRuleNeighbours, {}};
  ScopedGlobal<TItemUseNeighbours> useSeams_{ItemUseNeighbours, {}};
  ScopedGlobal<TThrowThingNeighbours> throwSeams_{ThrowThingNeighbours, {}};
  std::function<void(int)> chosen_;
};

// A grab point of 40 lies in the second column and second row of the block, as cells are 34 pixels
// apart. The head is then one column and one row before the cell dropped on: 13 - 1 - 5 = 7. For
// slot 2 it would be -4, so nothing is sent. The block goes to 24 (0x18) in the second case
// because at 20 it would start in the last column, and at 19 it would cover the potion.
TEST_F(GridRulesTest, BagDropsMoveByTheGrabbedCell) {
  Put(31, kBlock2x2, 1);
  Put(20, kPotion, 3);
  Put(21, kPotion, 4);
  struct Case {
    const char* name;
    int from;
    int to;
    int32_t grab;
    std::string sent;
  };
  const std::vector<Case> cases = {
      // Grabbed at its lower-right cell and dropped on slot 13: the head lands on 7.
      {"lower-right grab", 31, 13, 40, Bytes({0x17, 0x0A, 0x1F, 0x01, 0x07})},
      // Onto a different item the offset is dropped: the item goes to that cell.
      // (the bag manager then finds the nearest place from slot 20 where the block fits).
      {"onto another item", 31, 20, 40, Bytes({0x17, 0x0A, 0x1F, 0x01, 0x18})},
      // A head that would lie before slot 1 moves nothing.
      {"head before slot 1", 31, 2, 40, ""},
      {"same item stacks", 21, 20, 5, Bytes({0x17, 0x0A, 0x15, 0x01, 0x14})},
  };
  for (const Case& c : cases) {
    sent_.clear();
    Drop(BagCell(c.from), BagCell(c.to), c.grab, c.grab);
    // The drag must be over in each case, also when the drop was refused; otherwise the item would
    // stay on the cursor.
    EXPECT_EQ(drag_.Source.get(), nullptr) << c.name;
    if (c.sent.empty()) {
      EXPECT_TRUE(sent_.empty()) << c.name;
    } else {
      ASSERT_EQ(sent_.size(), 1u) << c.name;
      EXPECT_EQ(sent_[0], c.sent) << c.name;
    }
  }
}

// The target is the world, where a drag of the same potion with a picture would send a throw
// request. The missing picture is thus the one thing that stops it, and the drag still ends.
TEST_F(GridRulesTest, DropsWithoutAPictureOrHiddenDoNothing) {
  Put(20, kPotion, 3);
  form_->SyncFromBag();
  drag_.PickUp(BagCell(20));
  drag_.PicIndex = -1;
  drag_.Visible = true;
  form_->DropOnGrid(drag_, nullptr);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(drag_.Source.get(), nullptr);
}

// Mouse modes 12 and 20 turn a drop into a question for the count. The box gets both slots, and no
// move is sent until it is answered.
TEST_F(GridRulesTest, SplitModeOpensTheCountBoxAndMovesNothing) {
  TForm1 form{nullptr};
  ScopedGlobal<TForm1*> formGlobal{Form1, &form};
  TCY_ThrowThingNumMenu box;
  ScopedGlobal<TCY_ThrowThingNumMenu*> boxGlobal{CY_ThrowThingNumMenu, &box};
  Put(20, kPotion, 9);
  for (const uint8_t mode : {12, 20}) {
    form.MouseMode = mode;
    // Cleared for each mode, so that a box opened in the first round cannot make the second one
    // pass.
    box.Kind = 0;
    Drop(BagCell(20), BagCell(25));
    EXPECT_NE(box.Kind, 0) << int{mode};
    EXPECT_EQ(box.SourceSlot, 20);
    EXPECT_EQ(box.TargetSlot, 25);
    EXPECT_TRUE(sent_.empty());
  }
}

TEST_F(GridRulesTest, WindowTargetsCheckInOrder) {
  Put(5, kPotion, 9);
  Put(6, kPotion, 10);
  Put(7, kBlock2x2, 1);
  Put(12, kStone, 1);
  Put(13, kCar, 1);
  // Captured by reference, so the end of the test can fill the machine by setting this to 0.
  int machineFree = 3;
  std::vector<std::string> taken;
  // The handlers write down what they are given instead of storing anything, so each case can
  // check which window got the item, from which slot and into which cell.
  auto& n = ItemRuleNeighbours;
  n.CapsuleMachineFreeCell = [&] { return machineFree; };
  n.CapsuleMachinePut = [&](int s, int t) {
    taken.push_back("machine " + std::to_string(s) + " " + std::to_string(t));
  };
  n.CupboardStore = [&](uint8_t s, int t) {
    taken.push_back("cupboard " + std::to_string(s) + " " + std::to_string(t));
  };
  n.CarCaseFreeSlot = [] { return 1; };
  n.CarCasePut = [&](uint8_t s, int t) {
    taken.push_back("case " + std::to_string(s) + " " + std::to_string(t));
  };
  struct Case {
    const char* name;
    TCY_EquipImage* from;
    TCY_EquipImage* to;
    std::vector<TNotice> notices;
    std::vector<std::string> taken;
  };
  const std::vector<Case> cases = {
      {"nine units refused",
       BagCell(5),
       Cell(12, 2),
       {{"轉蛋機中每樣物品數量最少需為10個"_b5, 2000}},
       {}},
      {"ten units pass", BagCell(6), Cell(12, 2), {}, {"machine 6 2"}},
      {"machine from the warehouse",
       Cell(11, 3),
       Cell(12, 2),
       {{"此功能僅支援身上的物品"_b5, 1500}},
       {}},
      {"warehouse to a cupboard",
       Cell(11, 3),
       Cell(13, 1),
       {{"此功能僅支援身上的物品"_b5, 1500}},
       {}},
      {"cupboard takes 1 x 1 only",
       BagCell(7),
       Cell(13, 1),
       {{"物品過大，無法擺放販售"_b5, 1000}},
       {}},
      {"cupboard refuses flag 0x20", BagCell(12), Cell(13, 1), {{"此物品不能存放"_b5, 2000}}, {}},
      {"cupboard stores", BagCell(6), Cell(13, 4), {}, {"cupboard 6 4"}},
      {"vehicle case wants vehicles",
       BagCell(6),
       Cell(16, 1),
       {{"交通工具才可以放置"_b5, 2000}},
       {}},
      {"vehicle case takes a car", BagCell(13), Cell(16, 2), {}, {"case 13 2"}},
      {"a bag lock stops", BagCell(6), Cell(13, 4), {}, {}},
  };
  for (const Case& c : cases) {
    notices_.clear();
    taken.clear();
    // The same drop as "cupboard stores", so the lock alone makes the difference. It stops the
    // item silently: no notice is expected either. The lock is lifted again at once to keep it
    // away from other drops.
    const bool locked = std::string(c.name) == "a bag lock stops";
    if (locked) stores_.BagLocks[6].Busy[1] = 1;
    Drop(c.from, c.to);
    if (locked) stores_.BagLocks[6].Busy[1] = 0;
    EXPECT_EQ(notices_, c.notices) << c.name;
    EXPECT_EQ(taken, c.taken) << c.name;
    EXPECT_EQ(drag_.Source.get(), nullptr) << c.name;
  }
  // A full machine refuses before anything else.
  machineFree = 0;
  notices_.clear();
  // Ten units from slot 6 passed above, so the refusal can come only from the full machine.
  Drop(BagCell(6), Cell(12, 2));
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"已經滿了，無法再放入了"_b5, 2000}}));
}

TEST_F(GridRulesTest, WorldDropsThrowOneUnitOrRefuse) {
  Put(20, kPotion, 4);
  Put(21, kCar, 1);
  stores_.Bag[21].Attr7 = 1;  // put out in the scene
  // The stack holds 4, but a plain drop throws a single unit. Slot 20 is 0x14 in the request.
  Drop(BagCell(20), nullptr);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x03, 0x14, 0x01, 0x01}));
  sent_.clear();
  Drop(BagCell(21), nullptr);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(notices_.back(), (TNotice{"此物品不可丟棄"_b5, 2000}));
  // A warehouse item stays.
  Drop(Cell(11, 4), nullptr);
  EXPECT_EQ(notices_.back(), (TNotice{"倉庫物品不得丟至地上！"_b5, 1500}));
  // In a fight nothing is thrown.
  player_.InFight = 1;
  Drop(BagCell(20), nullptr);
  EXPECT_TRUE(sent_.empty());
  player_.InFight = 0;
  // A home of the player's own refuses things made in batches by their kind.
  ItemRuleNeighbours.InOwnHome = [] { return true; };
  Drop(BagCell(20), nullptr);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(notices_.back(), (TNotice{"一般物品不得丟在家裡地上"_b5, 3000}));
}

// The offset of the grabbed cell counts in both directions between bag and warehouse: 13 becomes 7
// either way. The two drops whose head would lie before slot 1 must not reach the handlers at all,
// so just two moves are recorded.
TEST_F(GridRulesTest, WarehouseHeadsStayInsideTheWarehouse) {
  std::vector<std::string> moves;
  ThrowThingNeighbours.WarehouseStore = [&](uint8_t s, uint8_t t, int) {
    moves.push_back("store " + std::to_string(s) + " " + std::to_string(t));
  };
  ThrowThingNeighbours.WarehouseTakeOut = [&](uint8_t s, uint8_t t, int) {
    moves.push_back("out " + std::to_string(s) + " " + std::to_string(t));
  };
  Put(31, kBlock2x2, 1);
  Drop(BagCell(31), Cell(11, 13), 40, 40);
  Drop(BagCell(31), Cell(11, 3), 40, 40);  // the head would be slot -3
  Drop(Cell(11, 9), BagCell(13), 40, 40);
  Drop(Cell(11, 9), BagCell(1), 40, 40);  // before slot 1
  EXPECT_EQ(moves, (std::vector<std::string>{"store 31 7", "out 9 7"}));
}

// HeadSlot takes the cell dropped on, the grabbed column and row, and the number of slots; 0 means
// no valid head. So 13 - 1 - 5 gives 7, 6 - 1 - 5 gives 0, and 30 is refused where there are 25
// slots. BasePoints knows the stages 0 to 12 and answers -1 past them.
TEST_F(GridRulesTest, HeadSlotsAndBasePoints) {
  using item_rules::HeadSlot;
  EXPECT_EQ(HeadSlot(13, 1, 1, 50), 7);
  EXPECT_EQ(HeadSlot(6, 1, 1, 50), 0);
  EXPECT_EQ(HeadSlot(50, 0, 0, 50), 50);
  EXPECT_EQ(HeadSlot(30, 0, 0, 25), 0);
  EXPECT_EQ(item_rules::BasePoints(0), 0);
  EXPECT_EQ(item_rules::BasePoints(12), 48);
  EXPECT_EQ(item_rules::BasePoints(13), -1);
  EXPECT_EQ(item_rules::BasePoints(255), -1);
  // The wear limit ceil(1.3^L) x 1,800, up to grade 255 without overflow.
  EXPECT_FALSE(item_rules::VehicleWornOut(1799, 0));
  EXPECT_TRUE(item_rules::VehicleWornOut(1800, 0));
  EXPECT_FALSE(item_rules::VehicleWornOut(3599, 1));
  EXPECT_TRUE(item_rules::VehicleWornOut(3600, 1));
  EXPECT_FALSE(item_rules::VehicleWornOut(INT32_MAX, 255));
  using item_rules::TPetForget;
  // With 40 and 3 held fixed, the first value alone decides: 0 has nothing to forget, and the step
  // from Basic to AskAdd lies between 23 and 24.
  EXPECT_EQ(item_rules::PetForgetRule(0, 40, 3), TPetForget::NoPoints);
  EXPECT_EQ(item_rules::PetForgetRule(23, 40, 3), TPetForget::Basic);
  EXPECT_EQ(item_rules::PetForgetRule(24, 40, 3), TPetForget::AskAdd);
}

TEST_F(GridRulesTest, UseFamiliesSendTheirRequests) {
  Put(9, kLockedBox, 1);
  Put(10, kBox, 1);
  Put(11, kPointBox, 1);
  Put(14, kCategory26, 1);
  Put(15, kLuckyBag, 1);
  Put(16, kRename, 1);
  Put(17, kNotUsable, 1);
  Put(18, kFurniture, 1);
  struct Case {
    const char* name;
    int slot;
    std::string sent;
    std::vector<TNotice> notices;
  };
  const std::vector<Case> cases = {
      {"locked box without its key", 9, "", {{"需要紫金鑰匙才能開啟"_b5, 2000}}},
      {"box", 10, Bytes({0x17, 0x4B, 0x0A, 0x00}), {}},
      {"point box", 11, Bytes({0x17, 0x4A, 0x0B}), {}},
      {"category 26", 14, Bytes({0x17, 0x78, 0x0E}), {}},
      {"lucky bag", 15, Bytes({0x17, 0x80, 0x0F, 0x00}), {}},
      {"rename", 16, Bytes({0x17, 0xB5, 0x10}), {}},
      {"no slot byte", 17, "", {{"此物品不可使用"_b5, 2000}}},
      {"furniture", 18, "", {{"此物品請拖放到住宅中使用"_b5, 2000}}},
  };
  // Notices are compared as a whole list, so a use that sends its request must also stay without a
  // notice, and a refused one must send nothing.
  for (const Case& c : cases) {
    sent_.clear();
    notices_.clear();
    Use(c.slot);
    EXPECT_EQ(notices_, c.notices) << c.name;
    if (c.sent.empty()) {
      EXPECT_TRUE(sent_.empty()) << c.name;
    } else {
      ASSERT_EQ(sent_.size(), 1u) << c.name;
      EXPECT_EQ(sent_[0], c.sent) << c.name;
    }
  }
  // With the key the locked box names it.
  Put(12, kKey, 1);
  sent_.clear();
  // The same box as in the first case. The last byte now holds the key's bag slot, 12 (0x0C),
  // where the box that needs no key sends 0.
  Use(9);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x4B, 0x09, 0x0C}));
}

// A dye used from the bag hands its slot to the dye window and sends nothing.
TEST_F(GridRulesTest, ADyeOpensTheDyeWindowWithItsSlot) {
  Put(19, kHairDye, 1);
  std::vector<int> dyed;
  ItemUseNeighbours.UseDye = [&dyed](uint8_t slot) { dyed.push_back(slot); };
  sent_.clear();
  Use(19);
  EXPECT_EQ(dyed, std::vector<int>{19});
  EXPECT_TRUE(sent_.empty());
}

// A target-cursor item sends nothing yet: it keeps its slot and kind for the next click on a
// target and turns the cursor; in a fight it is refused.
TEST_F(GridRulesTest, TargetCursorItemsWaitForTheirTarget) {
  TMouseInfo mouse;
  ScopedGlobal<TMouseInfo*> mouseGlobal{MouseInfo, &mouse};
  Put(21, kTargetItem, 1);
  Use(21);
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(BagTest::manage_.UseSlot, 21);
  EXPECT_EQ(BagTest::manage_.UseKind, 2);
  EXPECT_EQ(mouse.GameKind, 18);

  // Cleared so that the refused use can be seen to leave both alone; a slot kept from a refused
  // use would be spent on the next target clicked.
  BagTest::manage_.UseSlot = 0;
  mouse.GameKind = 0;
  player_.InFight = 1;
  Use(21);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(BagTest::manage_.UseSlot, 0);
  EXPECT_EQ(mouse.GameKind, 0);
  EXPECT_FALSE(notices_.empty());
}

// A timed strengthening is asked for by 23/119 variant 3 only while its 4-bit group of the
// player's strengthening mask (the code's hundreds) is clear, and never in a fight.
TEST_F(GridRulesTest, TimedStateItemsNeedTheirStateGroupClear) {
  Put(22, kAttackStrength, 1);
  Put(23, kMagicDefenceStrength, 1);
  struct Case {
    const char* name;
    int slot;
    uint32_t mask;
    uint8_t inFight;
    std::string sent;
    std::vector<TNotice> notices;
  };
  const std::vector<Case> cases = {
      {"attack, nothing running", 22, 0, 0, Bytes({0x17, 0x77, 0x03, 0x16}), {}},
      {"attack, another group running", 22, 0x00F0'0000, 0, Bytes({0x17, 0x77, 0x03, 0x16}), {}},
      {"attack, its group running", 22, 0x0000'0100, 0, "", {{"無法使用"_b5, 1000}}},
      {"attack, its group at level 15", 22, 0x0000'0F00, 0, "", {{"無法使用"_b5, 1000}}},
      {"group 6, its group running", 23, 0x0010'0000, 0, "", {{"無法使用"_b5, 1000}}},
      {"group 6, the attack running", 23, 0x0000'0100, 0, Bytes({0x17, 0x77, 0x03, 0x17}), {}},
      {"in a fight", 22, 0, 1, "", {{"戰鬥中無法使用"_b5, 1000}}},
  };
  for (const Case& c : cases) {
    sent_.clear();
    notices_.clear();
    player_.Effects.StrengthMask = c.mask;
    player_.InFight = c.inFight;
    Use(c.slot);
    EXPECT_EQ(notices_, c.notices) << c.name;
    if (c.sent.empty()) {
      EXPECT_TRUE(sent_.empty()) << c.name;
    } else {
      ASSERT_EQ(sent_.size(), 1u) << c.name;
      EXPECT_EQ(sent_[0], c.sent) << c.name;
    }
    // Checked after refusals and after sent requests alike, so that a later request cannot pick up
    // this item's slot.
    EXPECT_EQ(BagTest::manage_.PendingSlot, 0) << c.name << ": the slot is not kept";
  }
}

// The pet cage asks first; each yes toggles the cage window, and the pet picked there goes out
// with the bag slot of the cage.
TEST_F(GridRulesTest, APetCageOpensTheCageWindowThatSendsItsBagSlot) {
  TNJ_PetCage cage;
  ScopedGlobal<TNJ_PetCage*> cageGlobal{NJ_PetCage, &cage};
  ScopedGlobal<TPetMessageNeighbours> petSeams{PetMessageNeighbours, {}};
  // The cage window does not know which item opened it. It asks through this entry when a pet is
  // picked, so the slot kept at use time, 30, must still be there then.
  PetMessageNeighbours.ItemInUseSlot = [] { return ThingManage->UseSlot; };
  InstallPetWindowRequests(connect_);
  for (const int slot : {1, 2}) {
    player_.Pets[static_cast<size_t>(slot)]->PetFlag = 1;
    player_.Pets[static_cast<size_t>(slot)]->CageState = 1;
  }
  player_.CurPetSlot = 1;
  Put(30, kPetCage, 1);
  Use(30);
  ASSERT_FALSE(questions_.empty());
  EXPECT_EQ(questions_.back(), "寵物籠使用之後將會消失，確定使用？"_b5);
  EXPECT_FALSE(cage.Visible) << "nothing before the answer";
  EXPECT_EQ(BagTest::manage_.UseSlot, 30);
  EXPECT_EQ(BagTest::manage_.UseCount, 1);
  ASSERT_TRUE(yes_);
  yes_();
  EXPECT_TRUE(cage.Visible);
  yes_();
  EXPECT_FALSE(cage.Visible) << "a second yes closes it again";
  // The third yes opens the window again after the second closed it, so that the pet is picked in
  // an open window. Picking sends 23/182 with the cage's slot and the pet's slot, and closes it.
  yes_();
  sent_.clear();
  cage.PickPet(2);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0xB6, 30, 2}));
  EXPECT_FALSE(cage.Visible);
}

TEST_F(GridRulesTest, AFullBagRefusesBoxesAndBags) {
  // Potions fill the slots around 10 to 12, and the three items fill those, so no slot is free for
  // what a box would give.
  for (int slot = 1; slot <= 50; ++slot) {
    if (slot < 10 || slot > 12) Put(slot, kPotion, 1);
  }
  Put(10, kBox, 1);
  Put(11, kPointBox, 1);
  Put(12, kLuckyBag, 1);
  for (const int slot : {10, 11, 12}) {
    notices_.clear();
    Use(slot);
    ASSERT_EQ(notices_.size(), 1u) << slot;
    // Looks only for the words for the item bar, which the refusals share, and leaves the rest of
    // each text open.
    EXPECT_NE(notices_[0].Text.find("物品欄"_b5), std::string::npos) << slot;
  }
  EXPECT_TRUE(sent_.empty());
}

// Water is reported only for a search of 7 cells or more, so the boat's refusal shows that it
// looks less far than that. The car needs no water, and its wear of 1,800 is just at the limit of
// grade 0. Only the repaired car reaches PlaceVehicle; the refused uses must not.
TEST_F(GridRulesTest, VehiclesNeedWaterAndAWholeBody) {
  Put(20, kBoat, 1);
  Put(21, kCar, 1);
  std::vector<int> placed;
  ItemRuleNeighbours.PlaceVehicle = [&](uint8_t slot) { placed.push_back(slot); };
  ItemRuleNeighbours.WaterWithin = [](int cells) { return cells >= 7; };
  Use(20);
  EXPECT_EQ(notices_.back(), (TNotice{"離水面過遠，無法丟出"_b5, 2000}));
  stores_.Bag[21].Attr6 = 1800;
  Use(21);
  EXPECT_EQ(notices_.back(), (TNotice{"此交通工具已損壞"_b5, 2000}));
  stores_.Bag[21].Attr6 = 0;
  Use(21);
  EXPECT_EQ(placed, std::vector<int>{21});
}

// The choice is counted from 0, while the requests count from 1: choice 1 is sent as 2 in both the
// forgetting and the O-X request. Points can be forgotten only above the stage's base, so Str 4 on
// a base of 4 has none, while Con 9 has some and leads to the question.
TEST_F(GridRulesTest, ForgettingAndChoices) {
  Put(3, kForgetItem, 1);
  Put(9, kOX, 1);
  player_.FigureByte = 4;  // base 4
  player_.Str = 4;
  Use(3);
  ASSERT_TRUE(chosen_);
  chosen_(0);
  EXPECT_EQ(notices_.back(), (TNotice{"此能力沒有點數可以遺忘"_b5, 1500}));
  player_.Con = 9;
  chosen_(1);
  ASSERT_TRUE(yes_);
  sent_.clear();
  yes_();
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x53, 0x03, 0x01, 0x00, 0x02}));
  // A stage byte past the table refuses.
  player_.FigureByte = 13;
  notices_.clear();
  chosen_(1);
  EXPECT_EQ(notices_.back(), (TNotice{"此能力沒有點數可以遺忘"_b5, 1500}));
  // The O-X choice.
  sent_.clear();
  Use(9);
  chosen_(1);
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], Bytes({0x20, 0x04, 0x09, 0x02}));
  EXPECT_EQ(BagTest::manage_.PendingSlot, 0);
}

// Calls the request builders directly, with the manager's fields set by hand. Request 23/85 shows
// the field order: use slot 3, count 1, target 1, forgotten ability 2, added ability 5. Some
// requests take their slot from the variant instead, and 23/136 packs two values into it: 9 in the
// low byte and the pet's slot 1 in the next.
TEST_F(GridRulesTest, GoldenRequestBytes) {
  TThingManage& t = BagTest::manage_;
  t.PendingSlot = 9;
  t.KeySlot = 0;
  t.UseSlot = 3;
  t.UseCount = 1;
  t.UseTarget = 1;
  t.ForgetAbility = 2;
  t.AddAbility = 5;
  struct Case {
    uint8_t major;
    uint8_t sub;
    int32_t variant;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {23, 74, 0, Bytes({0x17, 0x4A, 0x09})},
      {23, 76, 9, Bytes({0x17, 0x4C, 0x09})},
      {23, 85, 0, Bytes({0x17, 0x55, 0x03, 0x01, 0x01, 0x02, 0x05})},
      {23, 119, 3, Bytes({0x17, 0x77, 0x03, 0x09})},
      {23, 119, 2, Bytes({0x17, 0x77, 0x02})},
      {23, 120, 0, Bytes({0x17, 0x78, 0x09})},
      {23, 128, 0, Bytes({0x17, 0x80, 0x09, 0x00})},
      {62, 34, 0, Bytes({0x3E, 0x22, 0x09})},
      {62, 50, 0, Bytes({0x3E, 0x32})},
      {23, 108, 9, Bytes({0x17, 0x6C, 0x09})},
      {23, 136, 9 | (1 << 8), Bytes({0x17, 0x88, 0x09, 0x01})},
  };
  for (const Case& c : cases) {
    sent_.clear();
    connect_.SedMessage(c.major, c.sub, c.variant);
    ASSERT_EQ(sent_.size(), 1u) << int{c.sub};
    EXPECT_EQ(sent_[0], c.bytes) << int{c.sub};
  }
  t.UseSlot = 9;
  sent_.clear();
  connect_.SedMessage(23, 181, 0);
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0xB5, 0x09})});
  // A slot outside the bag sends nothing.
  sent_.clear();
  connect_.SedMessage(23, 108, 51);
  // Not a slot but an unknown variant: 2 and 3 are built above, and 7 must send nothing rather
  // than a request with a made-up form.
  connect_.SedMessage(23, 119, 7);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(GridRulesTest, CharacterWindowItems) {
  Put(9, kSpeedUp, 1);
  Put(10, kMedal, 1);
  Put(11, kMarriage, 1);
  Put(12, kHat, 1);
  // Outside a home the making speed-up is refused even while something is made.
  ItemRuleNeighbours.MakingItem = [] { return true; };
  Use(9);
  EXPECT_EQ(notices_.back(), (TNotice{"只限於家中使用"_b5, 2000}));
  ItemRuleNeighbours.InHomeScene = [] { return true; };
  Use(9);
  EXPECT_EQ(sent_.back(), Bytes({0x17, 0x6C, 0x09}));
  // The medal in a fight: 23/107, then the fight's 50/2 (its own builder, which this
  // connection does not install: that request is dropped here on purpose).
  const testing_support::ScopedMissingBuilderAllowed fightFamilyNotInstalled;
  int finished = 0;
  ItemRuleNeighbours.FinishFighterInput = [&] { ++finished; };
  Use(10);
  EXPECT_EQ(notices_.back(), (TNotice{"戰鬥中才可以使用"_b5, 2000}));
  player_.InFight = 1;
  sent_.clear();
  Use(10);
  ASSERT_FALSE(sent_.empty());
  EXPECT_EQ(sent_[0], Bytes({0x17, 0x6B, 0x0A}));
  EXPECT_EQ(finished, 1);
  // Fight kinds 12..16 refuse every item.
  for (const uint8_t kind : {12, 13, 14, 15, 16}) {
    ItemRuleNeighbours.FightKind = [kind] { return kind; };
    Use(12);
    EXPECT_EQ(notices_.back().Text,
              kind >= 14 ? std::string("協力戰不可使用道具"_b5) : std::string("不可使用道具"_b5));
  }
  // Must be unset before the next use: left at 16, it would refuse the marriage item before its
  // own checks are reached.
  ItemRuleNeighbours.FightKind = nullptr;
  Use(11);
  EXPECT_EQ(notices_.back(), (TNotice{"戰鬥中不可使用"_b5, 2000}));
  player_.InFight = 0;
  Use(11);
  EXPECT_EQ(notices_.back(), (TNotice{"未婚不可使用"_b5, 2000}));
}

// Both reasons to refuse hold at once. The lock is looked at first and ends the use, so exactly
// one notice may appear.
TEST_F(GridRulesTest, ALockedWornOutItemShowsOnlyTheLock) {
  Put(20, kCar, 1);
  stores_.Bag[20].Attr6 = 100000;
  stores_.BagLocks[20].LockCode = 1;
  Use(20);
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0].Text, LockRefusalOf(1).Text);
}

// The refusal depends on the making kind of the item: a utensil's notice names the item and points
// to the work table, and a small part has a text of its own. Neither is thrown.
TEST_F(GridRulesTest, HomeFloorRefusesByMakingKind) {
  Put(20, kUtensil, 1);
  Put(21, kPart, 1);
  ItemRuleNeighbours.InOwnHome = [] { return true; };
  Drop(BagCell(20), nullptr);
  EXPECT_EQ(notices_.back(), (TNotice{std::string("I2006") + "請放在工作平台中使用"_b5, 3000}));
  Drop(BagCell(21), nullptr);
  EXPECT_EQ(notices_.back(), (TNotice{"小型零件不得丟在家裡地上"_b5, 3000}));
  EXPECT_TRUE(sent_.empty());
}

// The row is (y - 20) / 60 rounded down, with y measured from the window's top: 79 gives 0, 80
// gives 1 and 150 gives 2. The lower edge of the last row still belongs to it, so 380 gives 5, and
// past it, at 381, the answer is 0.
TEST_F(GridRulesTest, VendingMachineRowsFollowTheMouse) {
  Put(20, kPotion, 5);
  TSe_FixedForm machine;
  std::vector<int> rows;
  ItemRuleNeighbours.VendingWindowTop = [&](const TSe_GrBasic* target, int32_t& top) {
    top = 100;
    return target == &machine;
  };
  ItemRuleNeighbours.OpenHouseStallEntry = [&](uint8_t, int row) { rows.push_back(row); };
  Drop(BagCell(20), &machine);
  EXPECT_EQ(notices_.back(), (TNotice{"你不是屋主，不能擺物品上來賣"_b5, 1000}));
  ItemRuleNeighbours.InOwnHome = [] { return true; };
  // Mouse Y minus the window's top: rows i lie within 60 i + 20 .. 60 i + 80.
  for (const int32_t y : {79, 80, 150, 350, 380, 381}) {
    // The mouse is at Top plus the grab offset, which Drop sets to 5. Taking 5 off here leaves the
    // mouse exactly y pixels below the window's top at 100.
    drag_.Top = 100 + y - 5;
    Drop(BagCell(20), &machine);
  }
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 5, 5, 0}));

  // The cupboard utensil is taken only while the home's cupboard space has room, whether
  // or not a cupboard window is open.
  Put(21, kCupboardItem, 1);
  bool cupboardFull = true;
  ItemRuleNeighbours.CupboardHasRoom = [&] { return !cupboardFull; };
  // Stays false throughout while CupboardHasRoom changes, so the outcome can follow only from the
  // latter.
  ItemRuleNeighbours.CupboardFull = [] { return false; };
  rows.clear();
  notices_.clear();
  drag_.Top = 100 + 150 - 5;
  Drop(BagCell(21), &machine);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"您櫥櫃的空間已用完，無法再放入傢俱"_b5, 1500}}));
  EXPECT_TRUE(rows.empty());
  cupboardFull = false;
  Drop(BagCell(21), &machine);
  EXPECT_EQ(rows, (std::vector<int>{2}));
  // Other items never ask about the cupboard.
  cupboardFull = true;
  Drop(BagCell(20), &machine);
  EXPECT_EQ(rows, (std::vector<int>{2, 2}));
}

// Choosing runs in two stages that share chosen_: the first answer picks the ability to forget,
// and the question that follows replaces the callback with one for the ability to add. A refused
// second answer leaves that callback in place, so the test can simply choose again. In the request
// the abilities count from 1: choices 0 and 4 are sent as 1 and 5.
TEST_F(GridRulesTest, PetForgettingAsksAndChecksInOrder) {
  Put(4, kPetForgetItem, 1);
  Use(4);
  EXPECT_EQ(notices_.back(), (TNotice{"此物品只能對寵物使用"_b5, 2000}));
  form_->SelectPage(1);
  TFollowNpc& pet = *player_.Pet(1);
  pet.Level = 19;
  Use(4);
  EXPECT_EQ(notices_.back(), (TNotice{"等級不足,無法使用"_b5, 2000}));
  pet.Level = 20;
  pet.Str = 0;
  Use(4);
  ASSERT_TRUE(chosen_);
  chosen_(0);
  EXPECT_EQ(notices_.back(), (TNotice{"此能力沒有點數可以遺忘"_b5, 1500}));
  pet.Str = 1;
  // At this value the ability can take no further point, so adding to it is refused until the test
  // lowers it to 5.
  pet.Agi = 602;
  chosen_(0);
  EXPECT_EQ(questions_.back(), "請選擇要增加的能力"_b5);
  chosen_(0);
  EXPECT_EQ(notices_.back(), (TNotice{"遺忘的能力和新增的能力相同"_b5, 1500}));
  chosen_(4);
  EXPECT_EQ(notices_.back(), (TNotice{"選擇增加的能力已達上限"_b5, 2000}));
  pet.Agi = 5;
  chosen_(4);
  EXPECT_EQ(questions_.back(), std::string("Pet1\r") + "遺忘的能力: Str(1->0)\r"_b5 +
                                   "增加的能力: Agi(5->6)\r"_b5 + "確定要使用了嗎?"_b5);
  sent_.clear();
  ASSERT_TRUE(yes_);
  yes_();
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x55, 0x04, 0x01, 0x01, 0x01, 0x05})});
  // A mercenary is refused.
  pet.Id = equip_fixture::kMercenaryPet;
  Use(4);
  EXPECT_EQ(notices_.back(), (TNotice{"此人無法使用!"_b5, 2000}));
}

// Page 1 makes the first pet the one the item acts on. Level 79 may still be raised and 80 may
// not. The request carries the item's slot 9 and the pet's slot 1.
TEST_F(GridRulesTest, SaddleReinforcementUpToLevel79) {
  Put(9, kTimedSaddleItem, 1);
  Use(9);
  EXPECT_EQ(notices_.back(), (TNotice{"此道具只能對寵物使用"_b5, 2000}));
  form_->SelectPage(1);
  TFollowNpc& pet = *player_.Pet(1);
  Use(9);
  EXPECT_EQ(notices_.back(), (TNotice{"身上沒有裝備任何馬鞍"_b5, 2000}));
  Wear(pet, equip_fixture::kSaddle);
  pet.Equip[6].SaddleLevel = 79;
  sent_.clear();
  Use(9);
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x88, 0x09, 0x01})});
  pet.Equip[6].SaddleLevel = 80;
  sent_.clear();
  Use(9);
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(notices_.back(), (TNotice{"此馬鞍已達強化上限"_b5, 2000}));
}

TEST_F(GridRulesTest, UsePlaceAndTentRefusalsInOrder) {
  Put(5, kPlaceBox, 1);
  Put(6, kTent, 1);
  auto& n = ItemRuleNeighbours;
  // All four reasons hold at first. Each round clears the one just reported, so the next notice
  // shows which check follows; a change in the order of the checks fails here.
  bool team = true, riding = true, fishing = true, stalling = true;
  n.InTeam = [&] { return team; };
  n.Riding = [&] { return riding; };
  n.Fishing = [&] { return fishing; };
  n.Stalling = [&] { return stalling; };
  const std::vector<std::pair<bool*, std::string>> order = {
      {&team, "組隊中不能使用"_b5},
      {&riding, "使用交通工具中,不可使用"_b5},
      {&fishing, "釣魚中,不可使用"_b5},
      {&stalling, "擺攤中,不可使用"_b5},
  };
  for (const auto& [flag, text] : order) {
    Use(5);
    EXPECT_EQ(notices_.back().Text, text);
    *flag = false;
  }
  sent_.clear();
  Use(5);
  EXPECT_EQ(sent_, std::vector<std::string>{Bytes({0x17, 0x4B, 0x05, 0x00})});
  // The tent: a stall first, then fishing, then a home.
  stalling = fishing = true;
  Use(6);
  EXPECT_EQ(notices_.back(), (TNotice{"擺攤中，無法使用帳篷"_b5, 1500}));
  stalling = false;
  Use(6);
  EXPECT_EQ(notices_.back(), (TNotice{"釣魚中，無法使用帳篷"_b5, 1500}));
  fishing = false;
  n.InHomeScene = [] { return true; };
  Use(6);
  // The notice ends with the item's name, so the test joins the text and "I36002".
  EXPECT_EQ(notices_.back().Text, "家裡不可使用"_b5 + "I36002");
}

}  // namespace

}  // namespace grid_rules_test
