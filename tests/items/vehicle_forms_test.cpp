// The vehicle service windows: their layouts, refusals and requests' bytes, and the replies
// that fill them.
#include "items/VehicleForms.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/error_log_watch.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "equip_fixture.h"
#include "items/ItemRuleNeighbours.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"

namespace vehicle_forms_test {

namespace {

using bag_fixture::TNotice;
using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Messages carry these ids low byte first: 48007 is BB87, seen as 87 BB, and 30001 is 7531, seen
// as 31 75.
enum : uint16_t {
  kCart = 48007,     // vehicle kind 1, repair cost 4, burns kFuelA
  kFreeFix = 48008,  // vehicle kind 2, repair cost 0
  kFuelA = 30001,
  kFuelB = 30002,
  kTank = kFuelTankItem,
  kStone = 30003,
};

std::vector<TItemRecord> Records() {
  std::vector<TItemRecord> r = equip_fixture::EquipRecords();
  TItemRecord cart = bag_fixture::Item(kCart, 39, 0, 0, 1, 1);
  cart.Name = "長長長長長長車"_b5;  // the 14 bytes a name may have
  cart.Effect1Value = kStone;       // not a fuel: the second fuel counts
  cart.Effect2Value = kFuelA;
  r.push_back(cart);
  // No effect values are set, so this vehicle has no fuel at all, which the tank test relies on
  // for its refusal.
  r.push_back(bag_fixture::Item(kFreeFix, 39, 0, 0, 1, 1));
  // The third argument, 121, is what sets the two fuels apart from kStone, which has 0 there.
  r.push_back(bag_fixture::Item(kFuelA, 9, 121, 0, 1, 1));
  r.push_back(bag_fixture::Item(kFuelB, 9, 121, 0, 1, 1));
  r.push_back(bag_fixture::Item(kTank, 9, 0, 0, 1, 1));
  r.push_back(bag_fixture::Item(kStone, 9, 0, 0, 1, 1));
  return r;
}

class VehicleFormsTest : public equip_fixture::EquipTest {
 protected:
  VehicleFormsTest() {
    table_.Load(datwriters::MakeItemDat(Records()));
    InstallVehicleWindowMessages(connect_);
    // Members are built before this body runs, so ruleSeams_ has already emptied
    // ItemRuleNeighbours and the joined handlers stay in place until the test ends.
    JoinVehicleWindowSeams();
    // The question is recorded and its answer kept, so a test can change the player's state
    // between asking and calling yes_.
    ItemNeighbours.AskTimed = [this](const std::string& text, int32_t ms,
                                     std::function<void()> yes) {
      timed_.push_back({text, ms});
      yes_ = std::move(yes);
    };
  }
  uint8_t Mark(int slot) const { return stores_.BagLocks[static_cast<size_t>(slot)].LockCode; }
  // The major is passed separately, so the hex given here starts at the minor, while the recorded
  // sent messages start with 17.
  TDispatch Rev23(const std::string& hex) {
    const std::string bytes = HexBytes(hex);
    return connect_.RevMessage(23, bytes);
  }
  std::string Last() const { return sent_.empty() ? std::string() : sent_.back(); }

  // The windows are declared before the scoped globals that point to them, so on destruction the
  // globals are restored first.
  THL_FixTrafficForm repair_;
  TStoreTankForm tank_;
  TUseCarCaseForm case_;
  TUseApronForm apron_;
  TParkForm park_;
  ScopedGlobal<THL_FixTrafficForm*> repairGlobal_{HL_FixTrafficForm, &repair_};
  ScopedGlobal<TStoreTankForm*> tankGlobal_{StoreTankForm, &tank_};
  ScopedGlobal<TUseCarCaseForm*> caseGlobal_{UseCarCaseForm, &case_};
  ScopedGlobal<TUseApronForm*> apronGlobal_{UseApronForm, &apron_};
  ScopedGlobal<TParkForm*> parkGlobal_{ParkForm, &park_};
  ScopedGlobal<TItemRuleNeighbours> ruleSeams_{ItemRuleNeighbours, {}};
  std::vector<TNotice> timed_;
  std::function<void()> yes_;
};

TEST_F(VehicleFormsTest, Layouts) {
  EXPECT_EQ(repair_.Width, 253);
  EXPECT_EQ(repair_.Height, 313);
  // Centred on an 800 wide screen with integer division: 547 / 2 gives 273.
  EXPECT_EQ(repair_.Left, (800 - 253) / 2);
  EXPECT_EQ(repair_.Cell->Name, "FixTrafficSpace");
  EXPECT_EQ(repair_.Cell->Role, 21);
  EXPECT_EQ(repair_.Cell->Width, 167);

  EXPECT_EQ(tank_.Width, 215);
  EXPECT_EQ(tank_.Height, 300);
  // Columns are 34 apart and rows 57: column 5 lies at 23 + 4 x 34 = 159 and row 4 at 51 + 3 x 57
  // = 222. The tag is row x 10 + column, which PutItem and TakeOut later split again.
  struct TankCell {
    int row, column, x, y, tag;
  } tankCells[] = {
      {1, 1, 23, 51, 11}, {1, 5, 159, 51, 15}, {4, 1, 23, 222, 41}, {4, 5, 159, 222, 45}};
  for (const TankCell& c : tankCells) {
    const TCY_EquipImage* cell = tank_.CellAt(c.row, c.column);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Left, c.x);
    EXPECT_EQ(cell->Top, c.y);
    EXPECT_EQ(cell->Tag, c.tag);
    EXPECT_EQ(cell->Role, 42);
    EXPECT_EQ(cell->Width, 32);
  }
  EXPECT_EQ(tank_.CellAt(5, 1), nullptr);
  EXPECT_EQ(tank_.CellAt(1, 6), nullptr);

  // Cells are numbered down the left side first, then down the right, so cell 2 is below cell 1
  // and cell 3 beside it.
  struct CaseCell {
    int cell, x, y;
  } caseCells[] = {{1, 19, 64}, {2, 19, 235}, {3, 190, 64}, {4, 190, 235}};
  for (const TVehicleCaseForm* w :
       {static_cast<const TVehicleCaseForm*>(&case_), static_cast<const TVehicleCaseForm*>(&apron_),
        static_cast<const TVehicleCaseForm*>(&park_)}) {
    EXPECT_EQ(w->Width, 380);
    EXPECT_EQ(w->Height, 451);
    // Index 0 exists only as a hidden placeholder, so the array index, the tag and the cell number
    // in messages are all the same.
    EXPECT_FALSE(w->Cells[0]->Visible);
    for (const CaseCell& c : caseCells) {
      EXPECT_EQ(w->Cells[c.cell]->Left, c.x);
      EXPECT_EQ(w->Cells[c.cell]->Top, c.y);
      EXPECT_EQ(w->Cells[c.cell]->Tag, c.cell);
      EXPECT_EQ(w->Cells[c.cell]->Width, 167);
    }
  }
  EXPECT_EQ(case_.Cells[1]->Name, "CarCase");
  EXPECT_EQ(case_.Cells[1]->Role, 16);
  EXPECT_EQ(apron_.Cells[1]->Role, 16);
  EXPECT_EQ(park_.Cells[1]->Name, "ParkCase");
  EXPECT_EQ(park_.Cells[1]->Role, 19);
}

TEST_F(VehicleFormsTest, TheRepairWindowTakesOnlyMendableVehicles) {
  Put(3, bag_fixture::kPotion, 1);
  Put(4, kFreeFix, 1);
  Put(5, kCart, 1, {.Attr6 = 700});
  Put(6, kCart, 1);
  stores_.BagLocks[6].Busy[0] = 1;
  struct Case {
    int slot;
    std::string notice;
    int32_t ms;
  } cases[] = {
      {3, "交通工具才可以放置"_b5, 2000},
      {4, "此交通工具無法修復"_b5, 1000},  // a kind whose cost is 0
      {6, "物品鎖定中,無法執行操作"_b5, 1000},
  };
  for (const Case& c : cases) {
    notices_.clear();
    // Called through the joined seam, which also proves that the seam leads to this window.
    Call(ItemRuleNeighbours.VehicleRepairTake, static_cast<uint8_t>(c.slot));
    EXPECT_EQ(notices_, (std::vector<TNotice>{{c.notice, c.ms}})) << c.slot;
    EXPECT_EQ(repair_.BagSlot, 0);
  }
  repair_.PutItem(40);  // empty
  repair_.PutItem(51);
  EXPECT_EQ(repair_.BagSlot, 0);

  Call(ItemRuleNeighbours.VehicleRepairTake, uint8_t{5});
  EXPECT_EQ(repair_.BagSlot, 5);
  EXPECT_EQ(repair_.CostText, "4");
  EXPECT_EQ(repair_.Cell->ItemId, kCart);
  // Wear is kept in Attr6 of the bag item and copied to the cell when the item is put in.
  EXPECT_EQ(repair_.Cell->VehicleWear, 700);
  // Code 7 marks the bag slot as lent to this window. TakeBack must reset it, or the item would
  // stay locked in the bag.
  EXPECT_EQ(Mark(5), 7);
  EXPECT_EQ(sounds_.back(), "sound\\wav0154.wav");
  repair_.TakeBack();
  EXPECT_EQ(repair_.BagSlot, 0);
  EXPECT_EQ(Mark(5), 0);
  EXPECT_EQ(repair_.Cell->ItemId, 0);
}

TEST_F(VehicleFormsTest, RepairAsksThenSendsWhenThePointsReachTheCost) {
  // Showing the window asks for the points (34/1), a request of the options' family, which
  // this connection does not install: dropped here on purpose.
  const testing_support::ScopedMissingBuilderAllowed optionsFamilyNotInstalled;
  Put(5, kCart, 1);
  repair_.PutItem(5);
  notices_.clear();
  repair_.AskRepair();  // wear 0
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"此交通工具不需要修復"_b5, 1000}}));
  EXPECT_TRUE(timed_.empty());

  // The wear is changed in the bag after the item was put in, so AskRepair has to read the bag
  // item and not the cell's copy.
  Bag(5).Attr6 = 900;
  repair_.AskRepair();
  ASSERT_EQ(timed_.size(), 1u);
  EXPECT_EQ(timed_[0].Ms, 10000);
  // A name of the most bytes a name has fills the 34-byte head exactly.
  EXPECT_EQ(timed_[0].Text,
            "[" + "長長長長長長車"_b5 + "] " + "修復所需遊戲點數:"_b5 + "4" + "點"_b5);

  // The balance is compared when the question is answered, not when it is asked. The same answer
  // fails with 3 points and passes with 4, so a balance equal to the cost is enough.
  player_.PointBalance = 3;
  notices_.clear();
  yes_();
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"擁有點數不足"_b5, 1000}}));
  EXPECT_TRUE(sent_.empty());

  player_.PointBalance = 4;
  repair_.Show();
  sent_.clear();
  yes_();
  // The request carries only the bag slot, not the cost.
  EXPECT_EQ(sent_, (std::vector<std::string>{HexBytes("17 5F 05")}));
  EXPECT_EQ(repair_.Pending, 1);
  EXPECT_FALSE(repair_.Visible);
  // Sending hides the window, and hiding would normally give the item back. Pending stops that, so
  // the slot stays locked until the result arrives, and an explicit TakeBack is ignored as well.
  EXPECT_EQ(repair_.BagSlot, 5) << "kept while the request is pending";
  repair_.TakeBack();
  EXPECT_EQ(repair_.BagSlot, 5);

  // Code 1 only marks the slot as busy; the repair is still open.
  EXPECT_EQ(Rev23("51 01"), TDispatch::kHandled);
  EXPECT_EQ(stores_.BagLocks[5].Busy[2], 1);
  EXPECT_EQ(Rev23("51 02 10 00"), TDispatch::kShort) << "a cut result changes nothing";
  EXPECT_EQ(repair_.Pending, 1);
  // Code 2 carries the new wear in four bytes, here 16. It releases everything the request held:
  // Pending, the window's slot, the lock mark and the busy flag.
  EXPECT_EQ(Rev23("51 02 10 00 00 00"), TDispatch::kHandled);
  EXPECT_EQ(Bag(5).Attr6, 16u);
  EXPECT_EQ(repair_.Pending, 0);
  EXPECT_EQ(repair_.BagSlot, 0);
  EXPECT_EQ(Mark(5), 0);
  EXPECT_EQ(stores_.BagLocks[5].Busy[2], 0);
  EXPECT_EQ(notices_.back(), (TNotice{"修復交通工具成功"_b5, 2000}));
  EXPECT_EQ(sounds_.back(), "sound\\wav0152.wav");

  // A request left unanswered when the work windows close lets the slot go.
  repair_.PutItem(5);
  Bag(5).Attr6 = 900;
  // This sends without asking first. From here TakeBack no longer works, so ClearPending is the
  // way to free the slot when no result comes.
  repair_.ConfirmRepair();
  ASSERT_EQ(repair_.Pending, 1);
  repair_.ClearPending();
  EXPECT_EQ(repair_.Pending, 0);
  EXPECT_EQ(repair_.BagSlot, 0);
  EXPECT_EQ(Mark(5), 0);
}

TEST_F(VehicleFormsTest, FuelGoesIntoTheRowThatTakesIt) {
  Put(7, kFuelA, 30);
  Put(8, kFuelB, 30);
  Put(9, kStone, 1);
  Put(10, kTank, 1);
  tank_.Open(10);
  ASSERT_TRUE(tank_.Visible);
  // A row holds at most 250, five cells of 50, so row 1 cannot take more of its fuel. Rows 3 and 4
  // are still empty.
  player_.TankRows[1] = {kFuelA, 250};
  player_.TankRows[2] = {kFuelB, 10};

  tank_.PutItem(9, 0);
  EXPECT_EQ(notices_.back(), (TNotice{"此物品無法存放置"_b5, 1000}));
  tank_.PutItem(7, 0);  // row 1 is full: the first empty row
  // The bytes after 17 86 01 are the tank's bag slot, the fuel's bag slot and the chosen row.
  EXPECT_EQ(Last(), HexBytes("17 86 01 0A 07 03"));
  tank_.PutItem(8, 0);
  // Row 2 already holds this fuel with room left, so it is preferred to the empty row 3.
  EXPECT_EQ(Last(), HexBytes("17 86 01 0A 08 02"));
  notices_.clear();
  // Cell tag 23 means row 2, column 3. Only the row matters, and a row chosen by hand is not
  // swapped for a fitting one.
  tank_.PutItem(7, 23);  // a cell of row 2, which holds the other fuel
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"非同種類物品不可置入"_b5, 1000}}));

  // Every row full or holding another fuel: nothing.
  player_.TankRows[3] = {kFuelB, 1};
  player_.TankRows[4] = {kFuelB, 1};
  sent_.clear();
  notices_.clear();
  tank_.PutItem(7, 0);
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(notices_.empty());
}

TEST_F(VehicleFormsTest, TankRowsShowFiftyPerCellAndTakeOutAsksForACell) {
  Put(10, kTank, 1);
  tank_.Open(10);
  // After DB come the code, the row, the fuel id in two bytes and the count. Only rows 1 to 4
  // exist.
  EXPECT_EQ(Rev23("DB 01 05 31 75 78"), TDispatch::kHandled);  // row 5: nothing
  EXPECT_EQ(Rev23("DB 03 01 31 75 78"), TDispatch::kHandled);  // code 3: nothing
  EXPECT_EQ(player_.TankRows[1].FuelId, 0);
  EXPECT_EQ(Rev23("DB 01 01 31 75"), TDispatch::kShort);
  EXPECT_EQ(Rev23("DB 01 01 31 75 78"), TDispatch::kHandled);  // 120 of fuel A
  EXPECT_EQ(player_.TankRows[1].Count, 120);
  EXPECT_EQ(sounds_.back(), "sound\\wav0152.wav");
  // A row's count is spread from the left in shares of 50, so 120 becomes 50, 50 and 20.
  const int shares[] = {50, 50, 20, 0, 0};
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(tank_.CellAt(1, c)->Count, shares[c - 1]) << c;
    EXPECT_EQ(tank_.CellAt(1, c)->ItemId, shares[c - 1] != 0 ? kFuelA : 0) << c;
  }
  tank_.TakeOut(11);
  // The last two bytes are the row and the amount in the clicked cell: 32 is 50, and 14 for the
  // third cell is 20.
  EXPECT_EQ(Last(), HexBytes("17 86 02 0A 01 32"));
  tank_.TakeOut(13);
  EXPECT_EQ(Last(), HexBytes("17 86 02 0A 01 14"));
  sent_.clear();
  tank_.TakeOut(14);  // an empty cell
  // Tag 51 would be row 5, which does not exist.
  tank_.TakeOut(51);
  EXPECT_TRUE(sent_.empty());

  // The tank leaving its slot closes the window.
  Bag(10).Clear();
  // The window notices that its tank is gone while drawing, so the slot may be emptied without
  // telling it.
  tank_.Draw();
  EXPECT_FALSE(tank_.Visible);
  EXPECT_EQ(tank_.CellAt(1, 1)->ItemId, 0);
}

TEST_F(VehicleFormsTest, UsingTheTankFillsTheRiddenVehicle) {
  Put(10, kTank, 1);
  player_.TankRows[3] = {kFuelA, 40};
  struct Case {
    uint8_t fight;
    uint16_t ridden;
    std::string notice;
  } cases[] = {
      {1, kCart, "戰鬥中無法使用"_b5},
      {0, 0, "未搭乘交通工具，無法使用"_b5},
      {0, kFreeFix, "沒有對應可使用的燃料"_b5},
  };
  // The rows follow the order of the checks: fighting is refused even when riding a fitting
  // vehicle, then riding nothing, then a vehicle without fuel.
  for (const Case& c : cases) {
    player_.InFight = c.fight;
    player_.VehicleItem = c.ridden;
    notices_.clear();
    tank_.UseTank(10);
    EXPECT_EQ(notices_, (std::vector<TNotice>{{c.notice, 1000}}));
  }
  player_.InFight = 0;
  player_.VehicleItem = kCart;
  tank_.UseTank(9);  // not the tank
  EXPECT_TRUE(sent_.empty());
  tank_.UseTank(10);
  // Row 3 is found by the cart's second fuel, because its first effect value names an item that is
  // not a fuel.
  EXPECT_EQ(sent_, (std::vector<std::string>{HexBytes("17 86 03 0A 03")}));
}

TEST_F(VehicleFormsTest, TheStorageCaseInRestrainModeOnlyGivesBack) {
  // The record starts with the item id, low byte first, and is 50 bytes long in all.
  const std::string record = HexBytes("87 BB 01") + std::string(47, '\0');
  case_.Open(12, 39070, 0);
  EXPECT_FALSE(case_.Visible) << "not a storage case";
  // The last argument turns on the restrain mode that is switched off again further down.
  case_.Open(12, 39069, 1);
  ASSERT_TRUE(case_.Visible);
  case_.SetSlotItem(1, record);
  case_.SetSlotItem(2, record);
  // There is no cell 5, so this record is dropped.
  case_.SetSlotItem(5, record);
  case_.SetSlotItem(3, "w");  // too short
  EXPECT_EQ(case_.Cells[1]->ItemId, kCart);
  EXPECT_EQ(case_.FindFreeSlot(), 3);

  Put(5, kCart, 1);
  case_.PutItem(5, 1);  // taken: the free cell 3 is a give-back cell
  EXPECT_TRUE(sent_.empty());
  EXPECT_TRUE(notices_.empty());
  case_.PutItem(5, 3);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"該空間只具備提領功能"_b5, 2000}}));
  EXPECT_TRUE(sent_.empty());

  case_.RestrainMode = 0;
  // Cell 2 is taken, so the drop moves to free cell 3. The message gives the utensil number 12 in
  // two bytes, the bag slot and that cell.
  case_.PutItem(5, 2);
  EXPECT_EQ(sent_, (std::vector<std::string>{HexBytes("3E 2F 0C 00 05 03")}));

  // Taking out the cell whose display take-out is pending cancels that first.
  apron_.PendingCell = 2;
  sent_.clear();
  case_.TakeOut(2);
  // The order is fixed: the cancel goes out and clears the other window's PendingCell before the
  // take-out is sent, so one vehicle is never asked for twice.
  EXPECT_EQ(sent_, (std::vector<std::string>{HexBytes("3E 31 02 00 00 00 00 00 00 00 00 00"),
                                             HexBytes("3E 30 0C 00 02")}));
  EXPECT_EQ(apron_.PendingCell, 0);
  sent_.clear();
  case_.TakeOut(4);  // empty
  case_.TakeOut(0);
  EXPECT_TRUE(sent_.empty());
  case_.Hide();
  EXPECT_EQ(case_.RestrainMode, 0);
}

TEST_F(VehicleFormsTest, TheDisplayCaseTakesOutAndCancels) {
  apron_.Open(9, 39001, 0);
  ASSERT_TRUE(apron_.Visible);
  // Three bytes are enough for a record here, as the cell needs little more than the item id.
  apron_.SetSlotItem(4, HexBytes("87 BB 01"));
  apron_.TakeOut(3);  // nothing stored
  EXPECT_TRUE(sent_.empty());
  apron_.TakeOut(4);
  // The take-out names the utensil, then the cell, and PendingCell remembers the cell until it is
  // cancelled.
  EXPECT_EQ(sent_, (std::vector<std::string>{HexBytes("3E 31 09 00 04 00 00 00")}));
  EXPECT_EQ(apron_.PendingCell, 4);
  // Only the pending cell can be cancelled, so this sends nothing.
  apron_.CancelTakeOut(3);
  EXPECT_EQ(sent_.size(), 1u);
  apron_.CancelTakeOut(4);
  // The cancel shares its first two bytes with the take-out but is twelve bytes long instead of
  // eight, and starts with the cell.
  EXPECT_EQ(Last(), HexBytes("3E 31 04 00 00 00 00 00 00 00 00 00"));
  EXPECT_EQ(apron_.PendingCell, 0);
}

TEST_F(VehicleFormsTest, TheCarParkParksTakesOutAndTellsTheResult) {
  park_.UtensilNumber = 0x0102;
  Put(5, kCart, 1);
  Call(ItemRuleNeighbours.CarParkPark, uint8_t{5}, 2);
  EXPECT_EQ(Last(), HexBytes("17 5C 02 01 05 02"));

  // 23/153: four records of 11 bytes; a cut list changes nothing.
  const std::string cart = "87 BB 00 00 00 10 00 00 00 05 00";
  const std::string none = "00 00 00 00 00 00 00 00 00 00 00";
  EXPECT_EQ(Rev23("99 " + cart + none + cart), TDispatch::kShort);
  EXPECT_EQ(park_.Cells[1]->ItemId, 0);
  EXPECT_EQ(Rev23("99 " + cart + none + cart + none), TDispatch::kHandled);
  EXPECT_EQ(park_.Cells[1]->ItemId, kCart);
  EXPECT_EQ(park_.Cells[1]->VehicleWear, 16);
  EXPECT_EQ(park_.Cells[1]->VehicleFuel, 5);
  EXPECT_EQ(park_.Cells[2]->ItemId, 0);
  EXPECT_EQ(park_.FindFreeCell(), 2);

  // A drop on a taken cell goes to the first free one.
  Call(ItemRuleNeighbours.CarParkPark, uint8_t{5}, 1);
  EXPECT_EQ(Last(), HexBytes("17 5C 02 01 05 02"));
  // A single record uses the cell byte, here 5, which is outside 1 to 4 and is ignored. The next
  // two fill cells 2 and 4, and with 1 and 3 from the list the park is full.
  EXPECT_EQ(Rev23("9A 87 BB 00 00 05 00 00 00 00 00 00"), TDispatch::kHandled);  // cell 5
  EXPECT_EQ(Rev23("9A 87 BB 00 00 02 00 00 00 00 00 00"), TDispatch::kHandled);
  EXPECT_EQ(Rev23("9A 87 BB 00 00 04 00 00 00 00 00 00"), TDispatch::kHandled);
  EXPECT_TRUE(ItemRuleNeighbours.CarParkFull());
  notices_.clear();
  park_.Park(5, 1);
  EXPECT_EQ(notices_, (std::vector<TNotice>{{"已經滿了，無法再放入了"_b5, 2000}}));

  park_.TakeOut(3);
  EXPECT_EQ(Last(), HexBytes("17 5D 03 00"));

  // Results: the name and text held to 30 bytes, the take-out's head to 26.
  notices_.clear();
  EXPECT_EQ(Rev23("9B 01 87 BB 00 00"), TDispatch::kHandled);
  EXPECT_EQ(Rev23("9B 03 87 BB 00 00"), TDispatch::kHandled);
  EXPECT_EQ(Rev23("9B 03 87 BB"), TDispatch::kShort);
  ASSERT_EQ(notices_.size(), 2u);
  // The name's 14 bytes and the text's 16 make exactly 30, so the longest name still fits uncut.
  EXPECT_EQ(notices_[0].Text, std::string(CutBig5("長長長長長長車成功放置至停車場"_b5, 30)));
  EXPECT_EQ(notices_[0].Text.size(), 30u);
  // Here the head is 12 + 14 = 26 bytes, and the 4 bytes added after the cut bring it to 30.
  EXPECT_EQ(notices_[1].Text,
            std::string(CutBig5("從停車場提領長長長長長長車"_b5, 26)) + "成功"_b5);
  EXPECT_EQ(notices_[1].Text.size(), 30u);

  // Code 2 reports a full car park, while code 1 opens the window.
  EXPECT_EQ(Rev23("9D 02"), TDispatch::kHandled);
  EXPECT_EQ(notices_.back(), (TNotice{"停車場車位已滿"_b5, 1000}));
  EXPECT_EQ(Rev23("9D 01"), TDispatch::kHandled);
  EXPECT_TRUE(park_.Visible);
  EXPECT_EQ(Rev23("9C"), TDispatch::kHandled);
  // 9C empties the hidden cell 0 too.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(park_.Cells[i]->ItemId, 0) << i;
}

}  // namespace

}  // namespace vehicle_forms_test
