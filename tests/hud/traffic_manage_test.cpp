// Vehicles put out in the scene: the fifty slots, the wear limit and the scene's replies.
#include "hud/CH_TrafficManage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_WHumManage.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "characters/WorldPKManage.h"
#include "common/game_screen.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Reset.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"
#include "world/NJ_TrafficData.h"

namespace traffic_manage_test {

namespace {

using testing_support::HexBytes;
using testing_support::ScopedGlobal;

// Puts one manager behind the TrafficManage global and hooks the vehicle messages to a private
// connection, so a hex string given to Dispatch runs through the real handlers and changes
// manage_. Tests then read manage_ directly.
class TrafficManageTest : public ::testing::Test {
 protected:
  TrafficManageTest() {
    TrafficManage = &manage_;
    InstallVehicleSceneMessages(connect_);
  }
  ~TrafficManageTest() override {
    // The body of a destructor runs before the members go, so the global is cleared while manage_
    // still exists. The settings table is not a member; left filled, the entry for 48201 would
    // reach later tests.
    TrafficManage = nullptr;
    ClearTrafficSettingDatas();
  }
  void Dispatch(const std::string& hex) { testing_support::DispatchHex(connect_, hex); }

  // Members are built from top to bottom: the fake clock is in place before the manager and the
  // connection are constructed, and is taken down after them.
  platform::FakeClock clock_;
  platform::ScopedClock scopedClock_{clock_};
  CH_TTrafficManage manage_;
  TFConnect connect_;
};

// The expected limits fit the grade to the power of 1.3, rounded up, times 1800. Grade 2 gives
// about 2.46, so 3 and 5400; grade 10 gives about 19.95, so 20 and 36000; grade 255 ends at 1345
// steps.
TEST_F(TrafficManageTest, TheWearLimitGrowsWithTheGradeToThePowerOf1Point3) {
  struct Case {
    uint8_t grade;
    double limit;
  } cases[] = {{0, 0}, {1, 1800}, {2, 5400}, {3, 9000}, {10, 36000}, {255, 1345 * 1800.0}};
  // The braces turn the uint8_t into an int, since a stream would print it as a character.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(VehicleWearLimit(c.grade), c.limit) << int{c.grade};
  EXPECT_TRUE(VehicleBroken(5400, 2));  // at the limit
  EXPECT_FALSE(VehicleBroken(5399, 2));
  // Grade 0 has a limit of 0, and a wear of 0 would already be at it; -1 lies below and so does
  // not count as broken.
  EXPECT_FALSE(VehicleBroken(-1, 0));
}

// Slots count from 1, which leaves 0 free to mean "none" in FindFreeSlot and FindVehicle. The
// object number rises with the slot and ends at 3499 for slot 50, so slot 49 stands at 3498; the
// right press test relies on that mapping.
TEST_F(TrafficManageTest, SlotsTakeObjectNumbersUpTo3499AndHoldFifty) {
  for (int slot = 1; slot <= 49; ++slot) EXPECT_TRUE(manage_.PlaceVehicle(slot, 7, 48007, 0, 0, 1));
  EXPECT_EQ(manage_.FindFreeSlot(), 50);
  EXPECT_TRUE(manage_.PlaceVehicle(50, 8, 48008, 400, 300, 12));
  ASSERT_NE(manage_.PlacedIn(50), nullptr);
  EXPECT_EQ(manage_.PlacedIn(50)->ObjectNo, 3499);
  EXPECT_EQ(manage_.PlacedIn(50)->VehicleState, 1);
  EXPECT_EQ(manage_.PlacedIn(50)->Kind, kVehicleFigureKind);
  EXPECT_EQ(manage_.PlacedIn(0), nullptr);
  EXPECT_EQ(manage_.PlacedIn(51), nullptr);
  EXPECT_EQ(manage_.FindFreeSlot(), 0);
  // With no slot free the call is refused and the vehicle already in slot 50 stays, as the search
  // for owner 8 below shows.
  EXPECT_FALSE(manage_.PlaceVehicle(50, 9, 48009, 0, 0, 2));  // fifty are out
  EXPECT_EQ(manage_.PlacedCount, 50);

  EXPECT_EQ(manage_.FindVehicle(8, 48008), 50);
  EXPECT_TRUE(manage_.HasPlacedVehicle(8, 48008));
  manage_.RemoveVehicle(8, 48008);
  EXPECT_EQ(manage_.PlacedCount, 49);
  EXPECT_EQ(manage_.PlacedIn(50), nullptr);
  EXPECT_EQ(manage_.FindFreeSlot(), 50);
  // Removing a vehicle that is not there must leave PlacedCount alone, or the count would drift
  // away from the slots really filled.
  manage_.RemoveVehicle(8, 48008);  // gone already
  EXPECT_EQ(manage_.PlacedCount, 49);

  manage_.Reset();
  EXPECT_EQ(manage_.PlacedCount, 0);
  EXPECT_EQ(manage_.FindFreeSlot(), 1);
}

// 9000000 is the highest owner id the lookup accepts. PlaceVehicle takes 9000001 as well, but
// FindVehicle answers 0 for it, and RemoveVehicle leaves it standing, so the count stays at 1.
TEST_F(TrafficManageTest, OnlyPlayerIdsFindTheirVehicles) {
  ASSERT_TRUE(manage_.PlaceVehicle(3, 9000001, 48007, 0, 0, 1));
  EXPECT_EQ(manage_.FindVehicle(9000001, 48007), 0);
  manage_.RemoveVehicle(9000001, 48007);
  EXPECT_EQ(manage_.PlacedCount, 1);
  ASSERT_TRUE(manage_.PlaceVehicle(4, 9000000, 48007, 0, 0, 1));
  EXPECT_EQ(manage_.FindVehicle(9000000, 48007), 4);
}

TEST_F(TrafficManageTest, TheVehicleTakesItsKindsSettings) {
  // The text alternates a setting's name with its value. It describes 48201 alone, whose row below
  // gets its mask, three seats and way kind 2 from here; the other rows do not appear in the text.
  LoadTrafficSettingText(
      "MaxTrafficTool\r\n1\r\nTrafficID\r\n48201\r\nTrafficCapacity\r\n3\r\n"
      "TrafficWayKind\r\n2\r\nMaskPic\r\n1\r\nTrafficSpeedAdd\r\n0.5\r\n");
  struct Case {
    uint16_t item;
    uint8_t kind, mask, small, seats, way;
  } cases[] = {
      {48007, 1, 1, 0, 2, 1},  {48008, 2, 0, 0, 1, 1},  {48009, 3, 1, 1, 2, 1},
      {48006, 10, 0, 1, 4, 2}, {48018, 17, 0, 1, 4, 3}, {48043, 22, 0, 0, 1, 3},
      {48201, 23, 1, 0, 3, 2},
  };
  for (const Case& c : cases) {
    // A fresh object for each row, so no value of the previous item can make the next row pass.
    CH_TTrafficTool vehicle(0);
    vehicle.SetVehicle(77, c.item);
    EXPECT_EQ(vehicle.Id, c.item);
    EXPECT_EQ(vehicle.OwnerId, 77);
    EXPECT_EQ(vehicle.GetKind(), c.kind) << c.item;
    EXPECT_EQ(vehicle.MaskFlag, c.mask) << c.item;
    EXPECT_EQ(vehicle.SmallVehicle, c.small) << c.item;
    EXPECT_EQ(vehicle.Seats, c.seats) << c.item;
    EXPECT_EQ(vehicle.WayKind, c.way) << c.item;
  }
}

// A scene list replaces what was out before: the vehicle put in slot 9 is gone afterwards, and the
// count is 1. A record takes 16 bytes, little endian: slot, owner (4), item (2), x (4), y (4), bag
// slot. 87BB is therefore BB87 hex, or 48007. The last record has 15 bytes, lacking its bag slot.
TEST_F(TrafficManageTest, TheScenesVehiclesFillTheirSlotsAndSkipTheRest) {
  manage_.PlaceVehicle(9, 5, 48007, 0, 0, 1);
  // Slot 2, owner 7, item 48007, at (400, 300), bag slot 12; slot 0 and slot 51 skipped;
  // a cut last record is no record.
  Dispatch(
      "17 66"
      " 02 07000000 87BB 90010000 2C010000 0C"
      " 00 08000000 88BB 00000000 00000000 01"
      " 33 08000000 88BB 00000000 00000000 01"
      " 05 09000000 89BB 00000000 00000000");
  EXPECT_EQ(manage_.PlacedCount, 1);
  const CH_TTrafficTool* vehicle = manage_.PlacedIn(2);
  ASSERT_NE(vehicle, nullptr);
  EXPECT_EQ(vehicle->OwnerId, 7);
  EXPECT_EQ(vehicle->Id, 48007);
  EXPECT_EQ(vehicle->MapX, 400);
  EXPECT_EQ(vehicle->MapY, 300);
  EXPECT_EQ(vehicle->OwnerBagSlot, 12);
  EXPECT_EQ(manage_.PlacedIn(5), nullptr);
}

// The message names a vehicle by owner and item, not by slot. The cut one ends inside the two-byte
// item, so it must be dropped whole and not matched on the owner alone.
TEST_F(TrafficManageTest, ARemovedVehicleLeavesItsSlotAndACutOneChangesNothing) {
  manage_.PlaceVehicle(2, 7, 48007, 0, 0, 1);
  Dispatch("0F 16 07000000 87");  // cut
  EXPECT_NE(manage_.PlacedIn(2), nullptr);
  Dispatch("0F 16 07000000 87BB");
  EXPECT_EQ(manage_.PlacedIn(2), nullptr);
  EXPECT_EQ(manage_.PlacedCount, 0);
}

// Asks through the FigureNeighbours hooks that InstallTrafficManage fills, as the figure code
// would. The three ScopedGlobals come first so that the hooks are put back when the test ends.
TEST_F(TrafficManageTest, ARiderSitsOnItsDriversVehicle) {
  ScopedGlobal<TFigureNeighbours> figures{FigureNeighbours};
  ScopedGlobal<TSceneNeighbours> scene{SceneNeighbours};
  ScopedGlobal<TFlowSteps<TResetStep>> reset{ResetSteps};
  InstallTrafficManage();
  ClearCreationEntries();
  TPlayer player;
  ScopedGlobal<TPlayer*> own{g_Player, &player};
  player.Id = 7;
  player.ScreenX = 100;
  player.ScreenY = 200;
  player.BodyType = 1;
  // The riding frames are 18 to 25, one for each of eight directions, so the direction is the
  // frame less 18.
  player.Frame = 18;  // riding, facing 0
  player.SeatKind = 1;
  auto vehicle = std::make_unique<CH_TTrafficTool>(0);
  vehicle->SetVehicle(7, 48007);  // kind 1
  player.Vehicle = std::move(vehicle);

  int32_t x = 0, y = 0;
  // Holding a vehicle object is not enough: until VehicleState is 2 the seat is refused and the
  // kind reads 0.
  EXPECT_FALSE(FigureNeighbours.VehicleSeat(player, x, y));  // not seated yet
  EXPECT_EQ(FigureNeighbours.VehicleKind(player), 0);
  player.VehicleState = 2;
  ASSERT_TRUE(FigureNeighbours.VehicleSeat(player, x, y));
  EXPECT_EQ(x, 100);
  // The seat for this kind, direction and body lies 5 below the driver's screen position of (100,
  // 200), with no shift to the side.
  EXPECT_EQ(y, 205);
  EXPECT_EQ(FigureNeighbours.VehicleKind(player), 1);
  EXPECT_EQ(FigureNeighbours.VehicleWayKind(player), 1);
  EXPECT_DOUBLE_EQ(FigureNeighbours.VehicleSpeedBonus(player), 0.03);

  // A vehicle whose driver is nowhere seats nobody.
  static_cast<CH_TTrafficTool&>(*player.Vehicle).OwnerId = 8;
  // The seat is worked out from the driver, found by OwnerId. Player 7 still holds the object, but
  // owner 8 matches no figure here, so there is no position to give.
  EXPECT_FALSE(FigureNeighbours.VehicleSeat(player, x, y));
}

// Seats go to the leader first and then to the members in team order. Item 48007 has two: player 7
// takes seat 1, member 20 takes seat 2, and member 21 finds none left and must end on foot.
TEST_F(TrafficManageTest, ALeaderRidesWithTheMembersItsSeatsHoldAndLeavesWithThemAll) {
  ScopedGlobal<TFigureNeighbours> figures{FigureNeighbours};
  TPlayer player;
  ScopedGlobal<TPlayer*> own{g_Player, &player};
  player.Id = 7;
  player.BodyType = 1;
  CreateHumManage();
  std::vector<TPlayers*> members;
  for (const int32_t id : {20, 21}) {
    TJoinRecord record{};
    record.Id = id;
    record.BodyType = 2;
    record.Name = "M";
    // A member needs a world record first; AddWorldFigure then makes the scene figure from that
    // id, and SceneHuman gives the pointer whose seat is checked below.
    WHumManage->AddFromRecord(record);
    members.push_back(SceneHuman(g_HumManage->AddWorldFigure(id)));
    ASSERT_NE(members.back(), nullptr);
  }
  player.TeamRole = 1;
  player.TeamCount = 2;
  // Team members count from 1, so index 0 is left untouched.
  player.TeamMembers[1].Id = 20;
  player.TeamMembers[2].Id = 21;
  members[1]->VehicleState = 2;  // seated before: the full vehicle puts it down
  members[1]->SeatKind = 3;

  // Player 7 on item 48007 (kind 1, two seats, ridden); a record for nobody; a cut record.
  Dispatch("17 73 07000000 87BB 63000000 87BB 0700");
  EXPECT_EQ(player.VehicleState, 2);
  EXPECT_EQ(player.SeatKind, 1);
  EXPECT_EQ(player.VehicleItem, 48007);
  EXPECT_GE(player.Frame, 18);  // the riding group
  EXPECT_LE(player.Frame, 25);
  ASSERT_NE(player.Vehicle, nullptr);
  // The vehicle object takes over its rider's object number in place of one from the scene slots.
  EXPECT_EQ(player.Vehicle->ObjectNo, player.ObjectNo);
  EXPECT_EQ(members[0]->SeatKind, 2);
  EXPECT_EQ(members[0]->VehicleState, 2);
  ASSERT_NE(members[0]->Vehicle, nullptr);
  // The member holds a vehicle object of its own, but with the driver's id as owner. That id is
  // what the seat lookup follows, so both riders are placed from the same driver.
  EXPECT_EQ(static_cast<CH_TTrafficTool&>(*members[0]->Vehicle).OwnerId, 7);
  EXPECT_EQ(members[1]->SeatKind, 0);
  EXPECT_EQ(members[1]->VehicleState, 0);
  EXPECT_EQ(members[1]->Vehicle, nullptr);

  // Getting off names the bag slot and the driver alone; the members' seats have to be cleared
  // from that one message.
  Dispatch("0F 0B 03 07000000");
  EXPECT_EQ(player.VehicleState, 0);
  EXPECT_EQ(player.SeatKind, 0);
  EXPECT_EQ(player.Vehicle, nullptr);
  EXPECT_EQ(members[0]->VehicleState, 0);
  EXPECT_EQ(members[0]->Vehicle, nullptr);
  // The world records and the human manager outlive the test body unless released, and the figures
  // here would be met by the next test.
  WHumManage->ClearAll();
  FreeHumManage();
}

// Pins which fields feed which request. Sub 7 takes bag slot and item from the vehicle in
// SelectedSlot (12 is 0C), subs 8, 9, 10 and 14 take the pending pair (50 is 32, 48201 is 49 BC),
// and sub 13 sends ReportedOwnerId, low byte first.
TEST_F(TrafficManageTest, RequestsCarryTheSelectedOrPendingVehicle) {
  // The session flag is raised for this test and put back after it.
  ScopedGlobal<bool> open{SessionOpen, true};
  std::vector<std::string> sent;
  connect_.SetSendSink([&sent](std::string m) { sent.push_back(testing_support::ToHex(m)); });
  connect_.SedMessage(15, 7, 0);  // nothing selected: nothing sent
  EXPECT_TRUE(sent.empty());
  manage_.PlaceVehicle(5, 7, 48007, 0, 0, 12);
  manage_.SelectedSlot = 5;
  manage_.PendingBagSlot = 50;
  manage_.PendingItemId = 48201;
  manage_.ReportedOwnerId = 0x01020304;
  for (const uint8_t sub : {7, 8, 9, 10, 13, 14}) connect_.SedMessage(15, sub, 0);
  EXPECT_EQ(sent,
            (std::vector<std::string>{"0F 07 0C 87 BB", "0F 08 32 49 BC", "0F 09 32 49 BC",
                                      "0F 0A 32 49 BC", "0F 0D 04 03 02 01", "0F 0E 32 49 BC"}));
}

// The first byte here is the owner's bag slot, valid from 1 to 50, and not a scene slot as in the
// scene list. The client picks the scene slot itself: slot 1 is taken, so the two good messages
// land in 2 and 3.
TEST_F(TrafficManageTest, APutOutVehicleTakesTheFirstFreeSlotWhenItsFieldsHold) {
  manage_.PlaceVehicle(1, 9, 48009, 0, 0, 1);
  Dispatch("0F 0C 00 07000000 87BB 90010000 2C010000");  // bag slot 0
  Dispatch("0F 0C 33 07000000 87BB 90010000 2C010000");  // bag slot 51
  Dispatch("0F 0C 03 00000000 87BB 90010000 2C010000");  // no player and no vehicle item
  Dispatch("0F 0C 03 07000000 87BB 90010000 2C0100");    // cut
  EXPECT_EQ(manage_.PlacedCount, 1);
  // 32 hex is 50, the highest bag slot accepted. 15/18 in the next line has the same layout as
  // 15/12.
  Dispatch("0F 0C 32 07000000 87BB 90010000 2C010000");
  Dispatch("0F 12 01 08000000 88BB 0A000000 0B000000");
  ASSERT_NE(manage_.PlacedIn(2), nullptr);
  EXPECT_EQ(manage_.PlacedIn(2)->OwnerBagSlot, 50);
  EXPECT_EQ(manage_.PlacedIn(2)->MapY, 300);
  ASSERT_NE(manage_.PlacedIn(3), nullptr);
  EXPECT_EQ(manage_.PlacedIn(3)->OwnerId, 8);
}

// The recall carries nothing but a bag slot. The item is read from the own bag at that slot and
// paired with the player's id, so bag slot 3 leads to the vehicle in scene slot 4.
TEST_F(TrafficManageTest, ARecalledVehicleLeavesTheSceneByItsBagSlot) {
  TPlayer player;
  ScopedGlobal<TPlayer*> own{g_Player, &player};
  player.Id = 7;
  TPlayerStores stores;
  ScopedGlobal<TPlayerStores*> bag{PlayerStores, &stores};
  stores.Bag[3].ItemId = 48007;
  manage_.PlaceVehicle(4, 7, 48007, 0, 0, 3);
  Dispatch("0F 0D 33");  // bag slot 51
  Dispatch("0F 0D 00");
  EXPECT_EQ(manage_.PlacedCount, 1);
  Dispatch("0F 0D 03");
  EXPECT_EQ(manage_.PlacedIn(4), nullptr);
}

// The local player with a bag of two vehicles (48007, grade 2; 48009) and an item table.
class TrafficBagTest : public TrafficManageTest {
 protected:
  // Runs once the members below are built, so the ScopedGlobals have already kept the old hooks
  // when InstallTrafficManage overwrites them.
  TrafficBagTest() {
    TItemRecord cart;
    cart.Id = 48007;
    cart.Category = kVehicleItemCategory;
    cart.SubIndex = 2;
    // Copied from the cart, so both share the category and grade 2.
    TItemRecord boat = cart;
    boat.Id = 48009;
    items_.Load(datwriters::MakeItemDat({cart, boat}));
    player_.Id = 7;
    // A cell is 20 units wide: 1000 / 20 = 50.
    player_.PosX = 1000;  // cell 50
    player_.PosY = 1000;
    stores_.Bag[3].ItemId = 48007;
    stores_.Bag[3].Count = 1;
    stores_.Bag[4].ItemId = 48009;
    stores_.Bag[4].Count = 1;
    map_.GridColumns = 100;
    map_.GridRows = 100;
    connect_.SetSendSink([this](std::string m) { sent_.push_back(testing_support::ToHex(m)); });
    InstallTrafficManage();
    ClearCreationEntries();
  }
  // The bag slot's vehicle state: 0 when not out, 1 when put out in the scene, 2 when ridden. It
  // is returned by reference so that a test can also set it.
  uint8_t& State(int slot) { return stores_.BagLocks[static_cast<size_t>(slot)].VehicleCell; }

  ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
  ScopedGlobal<TSceneNeighbours> scene_{SceneNeighbours};
  ScopedGlobal<TItemRuleNeighbours> rules_{ItemRuleNeighbours};
  ScopedGlobal<TWalkNeighbours> walk_{WalkNeighbours};
  ScopedGlobal<TFlowSteps<TResetStep>> reset_{ResetSteps};
  ScopedGlobal<bool> open_{SessionOpen, true};
  // Each object below stands before the ScopedGlobal that points at it. Destruction runs in
  // reverse, so the global is restored while the object is still alive; keep that order when
  // adding a pair.
  TFItem items_;
  ScopedGlobal<TFItem*> itemTable_{FItem, &items_};
  TPlayer player_;
  ScopedGlobal<TPlayer*> own_{g_Player, &player_};
  TPlayerStores stores_;
  ScopedGlobal<TPlayerStores*> bag_{PlayerStores, &stores_};
  TMap map_;
  ScopedGlobal<TMap*> mapGlobal_{Map, &map_};
  ScopedGlobal<TFConnect*> connectGlobal_{FConnect, &connect_};
  std::vector<std::string> sent_;
};

// The player is in cell 50, so the last cell within six is 56 and the water at 57 is out of reach.
// Grid values 2 and 8 both count as water.
TEST_F(TrafficBagTest, WaterCountsWithinSixCellsInBothAxes) {
  map_.WalkGrid[57][57] = 2;
  EXPECT_FALSE(ItemRuleNeighbours.WaterWithin(6));
  map_.WalkGrid[56][56] = 8;
  EXPECT_TRUE(ItemRuleNeighbours.WaterWithin(6));
  map_.WalkGrid[56][56] = 3;  // neither 2 nor 8
  EXPECT_FALSE(ItemRuleNeighbours.WaterWithin(6));
  player_.PosX = 0;  // cells outside the grid hold no water
  player_.PosY = 0;
  EXPECT_FALSE(ItemRuleNeighbours.WaterWithin(6));
}

// Follows one vehicle through its bag slot: a request goes out, but the state changes with the
// reply. Put out gives 1, boarded gives 2, and left or recalled gives 0.
TEST_F(TrafficBagTest, AVehicleIsPutOutRiddenLeftAndRecalledThroughTheBagSlot) {
  ItemRuleNeighbours.PlaceVehicle(3);
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 09 03 87 BB"});
  Dispatch("0F 0C 03 07000000 87BB E8030000 E8030000");
  EXPECT_EQ(State(3), 1);
  EXPECT_TRUE(ItemRuleNeighbours.VehiclePlaced(48007));
  EXPECT_EQ(ItemRuleNeighbours.VehiclesInScene(), 1);

  Dispatch("0F 0A 03 07000000 87BB");
  EXPECT_EQ(State(3), 2);
  EXPECT_TRUE(ItemRuleNeighbours.Riding());
  EXPECT_EQ(ItemRuleNeighbours.RiddenItemId(), 48007);
  EXPECT_EQ(ItemRuleNeighbours.VehiclesInScene(), 0);  // ridden, it leaves the slots

  // Wear: past the limit of grade 2 (5,400) it stops at the limit; a slot not ridden, a cut
  // message and another player change nothing.
  Dispatch("0F 0E 03 07000000 FFFF0000 0900");
  // FFFF0000 is 65535, cut down to the 5400 that grade 2 allows. The second number, 9, is stored
  // as it came.
  EXPECT_EQ(stores_.Bag[3].Attr6, 5400u);
  EXPECT_EQ(stores_.Bag[3].Attr8, 9);
  Dispatch("0F 0E 04 07000000 01000000 0100");
  Dispatch("0F 0E 03 08000000 01000000 0100");
  Dispatch("0F 0E 03 07000000 01000000 01");
  EXPECT_EQ(stores_.Bag[3].Attr6, 5400u);

  // Getting off does not put the vehicle back in the scene; that takes a message of its own, which
  // is why the next step dispatches 15/12 again.
  Dispatch("0F 0B 03 07000000");
  EXPECT_EQ(State(3), 0);
  EXPECT_FALSE(ItemRuleNeighbours.Riding());

  sent_.clear();
  Dispatch("0F 0C 03 07000000 87BB E8030000 E8030000");
  // Using the item of a vehicle already out asks it back with sub 0A, where PlaceVehicle at the
  // start asked it out with sub 09.
  ItemRuleNeighbours.UseVehicleItem(3, 48007);
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 0A 03 87 BB"});
  Dispatch("0F 0D 03");
  EXPECT_EQ(State(3), 0);
  EXPECT_EQ(ItemRuleNeighbours.VehiclesInScene(), 0);
}

TEST_F(TrafficBagTest, ScenesTheBagDoesNotKnowForbidVehicles) {
  for (const uint16_t scene : {10079, 10095, 12064, 12065, 12766, 10073}) {
    player_.SceneId = scene;
    ItemRuleNeighbours.PlaceVehicle(3);
  }
  EXPECT_TRUE(sent_.empty());
  // Back in a scene where vehicles are allowed, so that the bag slot, one past the last, is the
  // sole reason for the refusal.
  player_.SceneId = 10001;
  ItemRuleNeighbours.PlaceVehicle(51);
  EXPECT_TRUE(sent_.empty());
}

// LeaveVehicle asks to put the ridden vehicle out. It needs a bag slot in state 2, a free scene
// slot and no such vehicle of the player out already; each part breaks one of these before the
// last call meets them all.
TEST_F(TrafficBagTest, TheRiddenVehicleIsLeftStandingUnlessTheSceneIsFullOrItIsOutAlready) {
  player_.VehicleItem = 48007;
  manage_.LeaveVehicle(player_);  // no slot ridden
  EXPECT_TRUE(sent_.empty());
  State(3) = 2;
  for (int slot = 1; slot <= 50; ++slot) manage_.PlaceVehicle(slot, 9, 48009, 0, 0, 1);
  manage_.LeaveVehicle(player_);
  manage_.Reset();
  // One own 48007 is out with 49 slots free, so it is the duplicate that stops the request here
  // and not a lack of room.
  manage_.PlaceVehicle(8, 7, 48007, 0, 0, 3);
  manage_.LeaveVehicle(player_);
  EXPECT_TRUE(sent_.empty());
  manage_.Reset();
  manage_.LeaveVehicle(player_);
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 08 03 87 BB"});
}

TEST_F(TrafficBagTest, ARightPressOnAnyonesVehicleAsksItBack) {
  CreateHumManage();
  manage_.PlaceVehicle(50, 99, 48009, 0, 0, 17);  // another player's
  // Object 3499 is slot 50. The request then carries that vehicle's bag slot 17 (11 hex) and item
  // 48009 (89 BB).
  g_HumManage->SetPointedObject(3499);
  manage_.RightClickVehicle();
  EXPECT_EQ(manage_.SelectedSlot, 50);
  EXPECT_EQ(manage_.PlacedIn(50)->Highlighted, 1);
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 0A 11 89 BB"});

  // A running puzzle game holds the recall.
  sent_.clear();
  {
    ScopedGlobal<TMapNeighbours> map{MapNeighbours};
    MapNeighbours.PuzzleActive = [] { return true; };
    manage_.RightClickVehicle();
    EXPECT_TRUE(sent_.empty());
  }
  // 3498 belongs to slot 49, where nothing stands. Pointing away from the vehicle also takes the
  // highlight off slot 50, checked at the end.
  g_HumManage->SetPointedObject(3498);  // an empty slot
  manage_.RightClickVehicle();
  g_HumManage->SetPointedObject(1);  // a figure
  manage_.RightClickVehicle();
  EXPECT_TRUE(sent_.empty());
  EXPECT_EQ(manage_.PlacedIn(50)->Highlighted, 0);
  FreeHumManage();
}

}  // namespace

// The player's notices as the box holds them, and its clicks on vehicles put out.
class TrafficRideTest : public TrafficBagTest {
 protected:
  TrafficRideTest() {
    CreateHumManage();
    player_.ObjectNo = 1;
  }
  ~TrafficRideTest() override { FreeHumManage(); }
  // Text of the newest notice in the box; the tests expect an empty string after ClearLines, which
  // is how "no notice" is checked.
  std::string LastNotice() const { return testing_support::LastNotice(box_).Text; }

  // The harness must stand before box_, a reference to a window it adds, and before the global
  // that points at that window.
  testing_support::UIHarness h_;
  TRe_TalkMsgFormPlus_1& box_ = h_.AddWindow<TRe_TalkMsgFormPlus_1>();
  ScopedGlobal<TRe_TalkMsgFormPlus_1*> boxGlobal_{Re_TalkMsgFormPlus_1, &box_};
};

// Each row breaks one condition on a state that would otherwise let the player ride, and expects
// its own notice and no request. The vehicle stands where the player does, so distance matters in
// the distance rows alone.
TEST_F(TrafficRideTest, ARideIsRefusedInOrderAndOtherwiseAsked) {
  manage_.PlaceVehicle(5, 7, 48007, 1000, 1000, 3);  // kind 1: two seats
  const struct {
    const char* name;
    std::function<void(TPlayer&, TMap&)> set;
    std::string notice;
  } cases[] = {
      {"stall", [](TPlayer& p, TMap&) { p.ItemStall = 1; }, "擺攤中，不能乘坐交通工具"_b5},
      {"bathing", [](TPlayer& p, TMap&) { p.Bathing = 1; }, "洗澡中，無法使用交通工具"_b5},
      {"fishing", [](TPlayer& p, TMap&) { p.Fishing = 1; }, "正在釣魚中，取消動作"_b5},
      {"gathering", [](TPlayer& p, TMap&) { p.AutoGather = 1; }, "自動採集中，取消動作"_b5},
      {"cell", [](TPlayer&, TMap& m) { m.WalkGrid[51][51] = 4; }, "此地禁止使用交通工具"_b5},
      {"transformed", [](TPlayer& p, TMap&) { p.TransformNpcId = 3; }, "變身不可使用交通工具"_b5},
      {"100 right", [](TPlayer& p, TMap&) { p.PosX = 1100; }, "距離太遠"_b5},
      {"150 above", [](TPlayer& p, TMap&) { p.PosY = 850; }, "距離太遠"_b5},
      {"100 below", [](TPlayer& p, TMap&) { p.PosY = 1100; }, "距離太遠"_b5},
      {"riding", [](TPlayer& p, TMap&) { p.VehicleState = 2; }, "已乘坐交通工具"_b5},
      {"another's", [](TPlayer& p, TMap&) { p.Id = 8; }, "ID不符無法使用"_b5},
      {"two members",
       [](TPlayer& p, TMap&) {
         // A leader with two members needs three seats, and kind 1 has two.
         p.TeamRole = 1;
         p.TeamCount = 2;
       },
       "乘載人數已達上限"_b5},
  };
  // Run before each row, so that a condition set by the row before cannot answer first with its
  // own notice.
  const auto reset = [this] {
    player_.Id = 7;
    player_.PosX = 1000;
    player_.PosY = 1000;
    player_.ItemStall = 0;
    player_.Bathing = 0;
    player_.Fishing = 0;
    player_.AutoGather = 0;
    player_.TransformNpcId = 0;
    player_.VehicleState = 0;
    player_.TeamRole = 0;
    player_.TeamCount = 0;
    for (auto& column : map_.WalkGrid) column.fill(0);
  };
  for (const auto& c : cases) {
    reset();
    c.set(player_, map_);
    box_.ClearLines();
    manage_.RideRequest(5);
    EXPECT_EQ(LastNotice(), c.notice) << c.name;
    EXPECT_TRUE(sent_.empty()) << c.name;
  }
  reset();
  // The reach is longer upwards: 149 above is still accepted, while 150 above and 100 below or to
  // the right are too far.
  player_.PosY = 851;  // 149 above
  player_.TeamRole = 1;
  // Leader and one member fill the two seats exactly, the largest party still let on.
  player_.TeamCount = 1;
  manage_.RideRequest(4);  // nothing out there
  EXPECT_TRUE(sent_.empty());
  box_.ClearLines();
  THuman& vehicle = *manage_.PlacedIn(5);
  // Goes through the hook with the figure instead of the slot number, and must end in the same
  // request as RideRequest.
  FigureNeighbours.RideVehicle(vehicle);
  EXPECT_EQ(LastNotice(), "");
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 07 03 87 BB"});
}

// Steps from shore to boat and back. The click asks the boat out, the reply puts it out, boarding
// makes the player ride, and a click towards land then moves the player ashore and recalls the
// boat.
TEST_F(TrafficRideTest, ARepeatedClickAtTheWatersEdgeAsksTheWaterVehicleOutAndBackIn) {
  TItemRecord cart;
  cart.Id = 48007;
  cart.Category = kVehicleItemCategory;
  cart.SubIndex = 2;  // the grade the wear limit grows with
  TItemRecord raft = cart;
  raft.Id = 48009;  // kind 3: not a water vehicle
  TItemRecord boat = cart;
  boat.Id = 48006;  // kind 10: a water vehicle with four seats
  items_.Load(datwriters::MakeItemDat({cart, raft, boat}));
  stores_.Bag[5].ItemId = 48006;
  stores_.Bag[5].Count = 1;
  // On foot on dry ground at cell (50, 50), the click's goal a water cell two cells right.
  player_.StartCellX = 50;
  player_.StartCellY = 50;
  player_.GoalCellX = 52;
  player_.GoalCellY = 50;
  for (auto& column : map_.WalkGrid) column.fill(0);
  // The goal cell (52, 50) is looked up one further on in both axes, at [53][51]. The manager
  // keeps that pair as its water cell.
  map_.WalkGrid[53][51] = 2;
  // A refusal must leave nothing pending, or the valid click after it would send no request.
  player_.TransformNpcId = 3;
  WalkNeighbours.WaterEdgeVehicle(player_);
  EXPECT_EQ(LastNotice(), "變身不可使用交通工具"_b5);
  EXPECT_TRUE(sent_.empty());
  player_.TransformNpcId = 0;
  WalkNeighbours.WaterEdgeVehicle(player_);
  // Of the three vehicles in the bag the boat in slot 5 is chosen, since the kinds in slots 3 and
  // 4 are not for water.
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 0E 05 86 BB"});
  EXPECT_EQ(manage_.WaterCellX, 53);
  EXPECT_EQ(manage_.WaterCellY, 51);
  WalkNeighbours.WaterEdgeVehicle(player_);  // pending: asked once
  EXPECT_EQ(sent_.size(), 1u);

  // 15/18 puts it out and boards; afloat, a repeated click towards a dry goal steps onto
  // the first dry entry near the player and puts the boat away.
  ASSERT_EQ(connect_.RevMessage(15, testing_support::HexBytes("12 05 07 00 00 00 86 BB "
                                                              "E8 03 00 00 E8 03 00 00")),
            TDispatch::kHandled);
  // Boarding is called directly with owner, item and bag slot, in place of the server's reply. It
  // also ends the pending state that held back the repeated click.
  manage_.BoardVehicle(7, 48006, 5);
  EXPECT_EQ(manage_.WaterBoardPending, 0);
  ASSERT_EQ(player_.VehicleState, 2);
  for (int x = 48; x <= 53; ++x)
    for (int y = 48; y <= 53; ++y) map_.WalkGrid[x][y] = 2;
  // The one dry cell among the water around the player, and so the one it must step onto.
  map_.WalkGrid[49][52] = 0;
  player_.StartCellX = 50;
  player_.StartCellY = 50;
  player_.GoalCellX = 40;
  player_.GoalCellY = 40;
  sent_.clear();
  WalkNeighbours.WaterEdgeVehicle(player_);
  // A cell's position is its index times 20: 49 gives 980 and 52 gives 1040.
  EXPECT_EQ(player_.PosX, 980);
  EXPECT_EQ(player_.PosY, 1040);
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 0A 05 86 BB"});
}

// Contrasts two messages with the same layout. 15/12 for the own vehicle closes the bag; 15/18
// leaves it open and goes straight on to a ride request, moving the player first if a water cell
// was noted.
TEST_F(TrafficRideTest, PutOutByTheServerTheOwnVehicleClosesTheBagOrIsBoardedFromTheWater) {
  TRe_ItemGridForm& bag = h_.AddWindow<TRe_ItemGridForm>();
  ScopedGlobal<TRe_ItemGridForm*> bagGlobal{BagWindow, &bag};
  bag.Show();
  Dispatch("0F 0C 04 08000000 89BB E8030000 E8030000");  // another player's
  EXPECT_TRUE(bag.Visible);
  Dispatch("0F 0C 03 07000000 87BB E8030000 E8030000");
  EXPECT_FALSE(bag.Visible);
  EXPECT_EQ(State(3), 1);

  // 15/18: the bag stays; the player stands on the water cell it asked from and boards.
  bag.Show();
  // Cell (40, 45) is position (800, 900), the same place the message gives as 20030000 and
  // 84030000.
  manage_.WaterCellX = 40;
  manage_.WaterCellY = 45;
  Dispatch("0F 12 04 07000000 89BB 20030000 84030000");
  EXPECT_TRUE(bag.Visible);
  EXPECT_EQ(State(4), 1);
  EXPECT_EQ(player_.PosX, 800);
  EXPECT_EQ(player_.PosY, 900);
  // A water cell of 0 means none is noted; it is used up here so that a later message does not
  // move the player again.
  EXPECT_EQ(manage_.WaterCellX, 0);
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 07 04 89 BB"});
  // Unasked, it moves nobody.
  sent_.clear();
  // Empties the scene so that the same vehicle can be put out a second time, now with no water
  // cell noted.
  manage_.Reset();
  Dispatch("0F 12 04 07000000 89BB 20030000 84030000");
  EXPECT_EQ(player_.PosX, 800);
  EXPECT_EQ(sent_, std::vector<std::string>{"0F 07 04 89 BB"});
}

// A breakdown takes an effect slot, plays its lights, and then reports the owner by sub 0D and
// frees the slot. Slots count from 1, and FindEffectSlot answers 0 when none is free.
TEST_F(TrafficRideTest, ABreakdownShowsForAnOwnerHereAndIsReportedOnce) {
  TPlayers& other = g_HumManage->FigureInSlot(1);
  other.Id = 30;
  Dispatch("0F 0F 63000000 87BB");  // nobody here
  // The message for owner 99 used no slot, as no figure with that id is here.
  EXPECT_EQ(manage_.FindEffectSlot(), 1);
  Dispatch("0F 0F 07000000 87");  // cut
  EXPECT_EQ(manage_.Breakdowns[1].Active, 0);
  Dispatch("0F 0F 07000000 87BB");
  EXPECT_EQ(manage_.Breakdowns[1].Active, 1);
  EXPECT_EQ(LastNotice(), "此交通工具已損壞"_b5);
  box_.ClearLines();
  // 1E hex is 30, the other figure's id. Together with the player's own breakdown these fill the
  // slots.
  for (int n = 2; n <= kVehicleBreakdowns; ++n) Dispatch("0F 0F 1E000000 89BB");
  EXPECT_EQ(LastNotice(), "") << "another's breakdown is only shown";
  // All five show with their lights running: a sixth is dropped.
  for (int n = 1; n <= kVehicleBreakdowns; ++n) manage_.Breakdowns[n].Light.Number = 1;
  EXPECT_EQ(manage_.FindEffectSlot(), 0);
  Dispatch("0F 0F 1E000000 89BB");
  // Still the first owner, 7: the message that found no slot did not overwrite an effect in
  // progress.
  EXPECT_EQ(manage_.Breakdowns[1].OwnerToReport, 7);

  // Once the lights have played, each picture reports its owner once.
  for (int n = 1; n <= kVehicleBreakdowns; ++n) manage_.Breakdowns[n].Light.Number = 0;
  std::vector<uint16_t> pixels(size_t{64} * 64);
  const TDrawTarget target = PackedTarget(pixels.data(), 64, 64);
  // The first draw finds the lights ended and sends the reports in slot order, 7 and then 30 four
  // times. The second must add none.
  manage_.DrawDamageEffects(target);
  manage_.DrawDamageEffects(target);
  EXPECT_EQ(sent_,
            (std::vector<std::string>{"0F 0D 07 00 00 00", "0F 0D 1E 00 00 00", "0F 0D 1E 00 00 00",
                                      "0F 0D 1E 00 00 00", "0F 0D 1E 00 00 00"}));
  EXPECT_EQ(manage_.FindEffectSlot(), 1);
  // A new scene list clears them all.
  Dispatch("17 66");
  for (int n = 1; n <= kVehicleBreakdowns; ++n) EXPECT_EQ(manage_.Breakdowns[n].Active, 0);
}

// Only pet slots that exist are accepted: 5 is refused, as are an unknown figure and a cut
// message, before slot 2 is taken.
TEST_F(TrafficRideTest, AFigureRidesItsPetAndGetsOff) {
  TPlayers& other = g_HumManage->FigureInSlot(1);
  other.Id = 30;
  // Twelve two-byte numbers, read as item and Attr7 in turn for six equipment slots. Slot 6
  // therefore gets the last pair, 11 and 12.
  const std::string items = "0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00";
  Dispatch("0F 10 05 1E000000 10270000 " + items);  // pet slot 5
  Dispatch("0F 10 02 63000000 10270000 " + items);  // nobody
  Dispatch("0F 10 02 1E000000 10270000 0100");      // cut
  EXPECT_EQ(other.RidingPet, 0);
  Dispatch("0F 10 02 1E000000 10270000 " + items);
  EXPECT_EQ(other.RidingPet, 1);
  EXPECT_EQ(other.RiddenPetSlot, 2);
  // The rider's own shadow goes while it is on the pet and comes back when it gets off.
  EXPECT_EQ(other.Shadow, 0);
  ASSERT_NE(other.Pets[2], nullptr);
  EXPECT_EQ(other.Pets[2]->Ridden, 1);
  EXPECT_EQ(other.Pets[2]->Equip[6].ItemId, 11);
  EXPECT_EQ(other.Pets[2]->Equip[6].Attr7, 12u);

  Dispatch("0F 11 1E000000");
  EXPECT_EQ(other.RidingPet, 0);
  EXPECT_EQ(other.RiddenPetSlot, 0);
  EXPECT_EQ(other.Shadow, 1);
  // Getting off clears the mark but keeps the pet object in its slot.
  EXPECT_EQ(other.Pets[2]->Ridden, 0);
}

// The two hooks write into one list, so the order of marking and clearing is checked as well.
// Figure 30 riding and getting off leaves it empty, and so does a bad pet slot of the own player.
TEST_F(TrafficRideTest, OnlyThePlayersOwnPetRideMarksTheTeamWindow) {
  std::vector<int> marks;  // a pet slot marked, 0 all cleared
  FigureNeighbours.MarkTeamPetRide = [&](uint8_t petSlot) { marks.push_back(petSlot); };
  FigureNeighbours.ClearTeamPetMarks = [&] { marks.push_back(0); };
  TPlayers& other = g_HumManage->FigureInSlot(1);
  other.Id = 30;
  const std::string items = "0100 0200 0300 0400 0500 0600 0700 0800 0900 0A00 0B00 0C00";
  Dispatch("0F 10 02 1E000000 10270000 " + items);
  Dispatch("0F 11 1E000000");
  EXPECT_TRUE(marks.empty());
  Dispatch("0F 10 05 07000000 10270000 " + items);  // pet slot 5
  EXPECT_TRUE(marks.empty());
  Dispatch("0F 10 03 07000000 10270000 " + items);
  Dispatch("0F 11 07000000");
  EXPECT_EQ(marks, (std::vector<int>{3, 0}));
  EXPECT_EQ(player_.RidingPet, 0);
}

// The entry makes its vehicle through the NewVehicleObject hook, which depends on the fixture's
// InstallTrafficManage. Ids 500 and -1 get none, and with the hook empty 120 must get none either,
// without failing.
TEST_F(TrafficBagTest, AGameMastersPkEntryComesWithItsVehicleObject) {
  const TWorldPKPlayers master(120);  // an id of account kind 105
  ASSERT_NE(master.Vehicle, nullptr);
  // The entry holds a base pointer; the cast shows that the hook made the traffic class, which
  // other code casts to.
  EXPECT_NE(dynamic_cast<const CH_TTrafficTool*>(master.Vehicle.get()), nullptr);
  EXPECT_EQ(TWorldPKPlayers(500).Vehicle, nullptr);
  EXPECT_EQ(TWorldPKPlayers(-1).Vehicle, nullptr);
  FigureNeighbours.NewVehicleObject = nullptr;
  EXPECT_EQ(TWorldPKPlayers(120).Vehicle, nullptr);
}

// Both answers depend on the owner's figure, found by id. Player 7 is the one figure here, so
// owner 8 yields no mask and facing 0.
TEST_F(TrafficManageTest, TheMaskShowsByKindAndFrameAndTheFacingFollowsTheOwner) {
  TPlayer player;
  ScopedGlobal<TPlayer*> own{g_Player, &player};
  player.Id = 7;
  const struct {
    uint16_t item;  // kind
    int32_t owner;
    uint8_t frame;
    bool mask;
  } cases[] = {
      {48007, 7, 21, true},   // kind 1
      {48007, 7, 19, false},  // kind 1 leaning out: 19, 20, 24, 25
      {48007, 7, 20, false}, {48007, 7, 24, false},
      {48007, 7, 25, false}, {48011, 7, 19, true},  // kind 11 keeps its mask on every frame
      {48008, 7, 21, false},                        // kind 2 has none
      {48011, 8, 21, false},                        // its owner is not here
  };
  for (const auto& c : cases) {
    CH_TTrafficTool vehicle(0);
    vehicle.SetVehicle(c.owner, c.item);
    player.Frame = c.frame;
    EXPECT_EQ(vehicle.IsMaskDrawn(), c.mask) << c.item << " " << int{c.frame};
  }
  CH_TTrafficTool vehicle(0);
  vehicle.SetVehicle(7, 48007);
  player.Frame = 21;  // riding, direction 3
  player.Arrived = 1;
  // Frame 21 is direction 3, and an owner that has arrived adds 8, giving 11. While it is still
  // moving the plain direction is used.
  EXPECT_EQ(vehicle.GetVehicleFacing(), 11);
  player.Arrived = 0;
  EXPECT_EQ(vehicle.GetVehicleFacing(), 3);
  vehicle.OwnerId = 8;
  EXPECT_EQ(vehicle.GetVehicleFacing(), 0);
}

}  // namespace traffic_manage_test
