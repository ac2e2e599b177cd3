// Map NPCs, pets and players between their movement steps: timed visibility, taken cells,
// wandering and patrols, trails, warps, teams, and the player's keyboard walk.
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/path_fixture.h"
#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "world/AC_Npc.h"

namespace player_classes_test {

namespace {

using testing_support::PathTest;

// Each notice is stored as its text, a slash and its duration in milliseconds, so one string
// comparison covers both. The figure callbacks are set to their defaults before and after each
// test, so one test's changes don't reach the next.
class PlayerClassesTest : public PathTest {
 protected:
  // As a member this is built before the constructor body runs, so the System callback set there
  // goes into the fresh set of notice callbacks.
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  PlayerClassesTest() {
    FigureNeighbours = DefaultFigureNeighbours();
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      notices.push_back(text + "/" + std::to_string(ms));
    };
  }
  ~PlayerClassesTest() override { FigureNeighbours = DefaultFigureNeighbours(); }

  // Steps an NPC until it sets off, then puts it on its target; the points it went to.
  static std::vector<TPoint> Walk(TMapNpc& npc, int legs) {
    std::vector<TPoint> out;
    for (int k = 0; k < legs; ++k) {
      // Update chooses the next target. Putting the NPC on it and setting Arrived stands in for
      // the walk, so each round gives one leg of the route without movement steps.
      npc.Update();
      out.push_back({npc.TargetX, npc.TargetY});
      npc.PosX = npc.TargetX;
      npc.PosY = npc.TargetY;
      npc.Arrived = 1;
    }
    return out;
  }
  // A cell covers 20 by 20 pixels, X first: the point (600, 300) lies in cell (30, 15).
  uint8_t Cell(int32_t i, int32_t j) const {
    return Map->WalkGrid[static_cast<size_t>(i)][static_cast<size_t>(j)];
  }

  std::vector<std::string> notices;
};

TEST_F(PlayerClassesTest, HidingForGoodNeverEndsByTimeAnyOtherTimeDoes) {
  TMapNpc npc(1501);
  npc.Id = 14002;
  // The value 65535000 means hidden with no end and gives state 2, while any other time used here
  // gives state 4, hidden until the time is up. Even 100,000,000 ms later the first must not have
  // ended.
  npc.HideForTime(65535000);
  EXPECT_EQ(npc.VisState, 2);
  clock.fake.Advance(100'000'000);
  EXPECT_FALSE(npc.UpdateVisibility());
  EXPECT_EQ(npc.VisState, 2);
  npc.HideForTime(500);
  EXPECT_EQ(npc.VisState, 4);
  // One millisecond before the end the NPC is still hidden; at exactly 500 it is shown and in
  // state 1. A timed showing ends the other way, in state 2, which has no end.
  clock.fake.Advance(499);
  EXPECT_FALSE(npc.UpdateVisibility());
  clock.fake.Advance(1);
  EXPECT_TRUE(npc.UpdateVisibility());
  EXPECT_EQ(npc.VisState, 1);
  npc.ShowForTime(300);
  clock.fake.Advance(300);
  EXPECT_FALSE(npc.UpdateVisibility());
  EXPECT_EQ(npc.VisState, 2);
}

TEST_F(PlayerClassesTest, TheWideNpcTakesItsBlockAndTheCellTwoRowsBelow) {
  TMapNpc npc(1501);
  // Position (1000, 1200) is cell (50, 60). This id takes the 3 by 3 block around it and also cell
  // (50, 62), each marked 4. Freeing is checked on a larger area, so a cell left behind at the rim
  // would be noticed.
  npc.Id = 15166;
  npc.PosX = 20 * 50;
  npc.PosY = 20 * 60;
  npc.BlockCell();
  for (int32_t i = 49; i <= 51; ++i)
    for (int32_t j = 59; j <= 61; ++j) EXPECT_EQ(Cell(i, j), 4) << i << "," << j;
  EXPECT_EQ(Cell(50, 62), 4);
  EXPECT_EQ(Cell(50, 63), 0);
  EXPECT_EQ(Cell(52, 60), 0);
  npc.UnblockCell();
  for (int32_t i = 48; i <= 52; ++i)
    for (int32_t j = 58; j <= 63; ++j) EXPECT_EQ(Cell(i, j), 0);
}

TEST_F(PlayerClassesTest, AStandingNpcTakesItsCellsWithItWhenPlaced) {
  TMapNpc npc(1501);
  npc.Id = 14002;
  npc.WalkMode = 1;
  npc.PosX = 200;
  npc.PosY = 200;
  npc.BlockCell();
  // Moving from (200, 200) to (400, 200) must free cell (10, 10) before the block around (20, 10)
  // is taken; otherwise the old place would stay closed to walkers.
  npc.PlaceAt(400, 200);
  EXPECT_EQ(Cell(10, 10), 0);
  EXPECT_EQ(Cell(20, 10), 4);
  EXPECT_EQ(Cell(20, 9), 4);
  // The server sends it off: its cells are free, its speed in eighths.
  npc.WalkToByServer(600, 300, 12);
  EXPECT_EQ(Cell(20, 10), 0);
  EXPECT_DOUBLE_EQ(npc.MoveSpeed, 0.24);
  EXPECT_EQ(npc.PathPoints[1], (TPoint{600, 300}));
  // It walks there and, at the end of its one point, takes its new cells.
  EXPECT_EQ(Walk(npc, 2), (std::vector<TPoint>{{600, 300}, {600, 300}}));
  EXPECT_EQ(Cell(30, 15), 4);
}

TEST_F(PlayerClassesTest, AWanderingNpcGoesBackToItsCornerBeforeEachTwentyNinePoints) {
  TMapNpc npc(1501);
  npc.WalkMode = 3;
  npc.AreaX = 1000;
  npc.AreaY = 2000;
  npc.AreaW = 300;
  npc.AreaH = 200;
  npc.NewWanderPoints();
  // Starting at index 1, a round is 29 points in the area and then the corner, so the corner is
  // leg 30 and leg 60, at indexes 29 and 59.
  npc.PathIndex = 1;
  const std::vector<TPoint> legs = Walk(npc, 60);
  EXPECT_EQ(legs[29], (TPoint{1000, 2000}));
  EXPECT_EQ(legs[59], (TPoint{1000, 2000}));
  for (int k = 0; k < 60; ++k) {
    if (k == 29 || k == 59) continue;
    // The area is half open: X runs from 1000 up to 1299, since 1000 + 300 is already outside. The
    // two corner legs are left out because they were compared exactly above.
    EXPECT_GE(legs[static_cast<size_t>(k)].X, 1000);
    EXPECT_LT(legs[static_cast<size_t>(k)].X, 1300);
  }
}

TEST_F(PlayerClassesTest, ABackAndForthPatrolWalksOutAndBackThroughPointZero) {
  TMapNpc npc(1501);
  npc.WalkMode = 4;
  npc.SubMode = 2;
  for (int k = 0; k <= 3; ++k) npc.PathPoints[static_cast<size_t>(k)] = {100 * k, 0};
  // PathCount is the highest index, not the number of points: 3 stands for points 0 to 3. Point 0
  // comes after the way out as well as after the way back, so the route reads 1 2 3 0 3 2 1 0 and
  // starts over.
  npc.PathCount = 3;
  const auto x = [](std::initializer_list<int> order) {
    std::vector<TPoint> out;
    for (int k : order) out.push_back({100 * k, 0});
    return out;
  };
  EXPECT_EQ(Walk(npc, 12), x({1, 2, 3, 0, 3, 2, 1, 0, 1, 2, 3, 0}));
  // A patrol waits at each point as long as that point says.
  npc.PointWaits[1] = 500;
  npc.PathIndex = 1;
  npc.ArrivalTime = 0;
  npc.Update();
  // The wait of 500 ms at point 1 holds the first Update back; the index moves to 2 once the clock
  // has gone on by that time.
  EXPECT_EQ(npc.PathIndex, 1);
  clock.fake.Advance(500);
  npc.Update();
  EXPECT_EQ(npc.PathIndex, 2);
}

TEST_F(PlayerClassesTest, AStoppedNpcStays) {
  TMapNpc npc(1501);
  npc.WalkMode = 3;
  npc.PathCount = 30;
  // StopWalk keeps Update from choosing a point, so the index stays 0 although a path of 30 is
  // set. ResumeWalk needs nothing else: the next Update goes to point 1.
  npc.StopWalk();
  npc.Update();
  EXPECT_EQ(npc.PathIndex, 0);
  EXPECT_EQ(npc.Arrived, 1);
  npc.ResumeWalk();
  npc.Update();
  EXPECT_EQ(npc.PathIndex, 1);
}

TEST_F(PlayerClassesTest, ATrailPointOnlyAfterTwentyPixels) {
  TPlayers figure(1);
  figure.Trail[0] = {100, 100};
  // The figure is 19 pixels off in X and 19 in Y. That is about 27 in a straight line, yet no
  // point is added, so each axis is measured by itself. At 20 in X the new point goes to index 0
  // and the old one moves to 1.
  figure.PosX = 119;
  figure.PosY = 81;
  figure.Update();
  EXPECT_EQ(figure.Trail[0], (TPoint{100, 100}));
  figure.PosX = 120;
  figure.Update();
  EXPECT_EQ(figure.Trail[0], (TPoint{120, 81}));
  EXPECT_EQ(figure.Trail[1], (TPoint{100, 100}));
}

TEST_F(PlayerClassesTest, APlayerWalksItsPathAndItsPetFollowsTheTrail) {
  TPlayers figure(1);
  figure.Pets[1]->Present = 1;
  figure.CurPetId = 12001;
  figure.CurPetSlot = 1;
  figure.PathCount = 3;
  // Point 1 is the start of the path, so the first Update already heads for point 2. Setting
  // Arrived by hand later lets the next Update go on to point 3.
  figure.PathPoints[1] = {0, 0};
  figure.PathPoints[2] = {200, 0};
  figure.PathPoints[3] = {200, 200};
  figure.Trail[2] = {40, 40};
  figure.Update();
  EXPECT_EQ(figure.PathIndex, 2);
  EXPECT_EQ(TPoint(figure.TargetX, figure.TargetY), TPoint(200, 0));
  EXPECT_EQ(figure.Frame, 6) << "facing right";
  // The pet's path ends on its owner's trail point 2, not on the owner's own place, which keeps it
  // some way behind.
  EXPECT_EQ(figure.Pets[1]->PathPoints[2], (TPoint{40, 40}));
  EXPECT_EQ(figure.Pets[1]->PathCount, 2);
  figure.Arrived = 1;
  figure.Update();
  EXPECT_EQ(TPoint(figure.TargetX, figure.TargetY), TPoint(200, 200));
}

TEST_F(PlayerClassesTest, AWarpScattersTheTrailAndBringsThePets) {
  TPlayers figure(1);
  figure.MoveSpeed = 0.3;
  figure.Frame = 5;
  // Two random numbers go to each of the five trail points, as offsets from (100, 100): 1 and 2
  // make point 0 (101, 102), 5 and 6 make point 2 (105, 106), 9 and 29 make point 4 (109, 129).
  // Pet 2 stands on point 2.
  clock.fake.ScriptRandom({1, 2, 3, 4, 5, 6, 7, 8, 9, 29});
  Map->WalkGrid[5][5] = 8;
  figure.WarpTo(100, 100);
  EXPECT_EQ(figure.CellAttr, 8);
  EXPECT_EQ(figure.Trail[0], (TPoint{101, 102}));
  EXPECT_EQ(figure.Trail[4], (TPoint{109, 129}));
  EXPECT_EQ(TPoint(figure.Pets[2]->PosX, figure.Pets[2]->PosY), TPoint(105, 106));
  EXPECT_EQ(figure.Pets[2]->PathPoints[2], (TPoint{105, 106}));
  EXPECT_DOUBLE_EQ(figure.Pets[2]->MoveSpeed, 0.3);
  // Frame 5 becomes 13, eight more, and the pets take the same frame.
  EXPECT_EQ(figure.Frame, 13) << "standing, facing as before";
  EXPECT_EQ(figure.Pets[2]->Frame, 13);
}

TEST_F(PlayerClassesTest, ALeaderFarOffScreenIsPlacedAndItsFollowingPlayerWithIt) {
  TPlayer player;
  g_Player = &player;
  player.TeamRole = 2;
  // The player follows because his leader id is that of the figure. The leader's target at X 5000
  // is too far to walk, so both are put there at once, and index 2 of 2 leaves the player no old
  // path to walk.
  player.TeamLeaderId = 500;
  TPlayers leader(1);
  leader.Id = 500;
  leader.TargetX = 5000;
  leader.TargetY = 300;
  leader.Update();
  EXPECT_EQ(TPoint(leader.PosX, leader.PosY), TPoint(5000, 300));
  EXPECT_EQ(TPoint(player.PosX, player.PosY), TPoint(5000, 300));
  EXPECT_EQ(player.PathCount, 2);
  EXPECT_EQ(player.PathIndex, 2);
  // The global points at a local object, so it has to be cleared before that object goes out of
  // scope.
  g_Player = nullptr;
}

TEST_F(PlayerClassesTest, AWalkingLeaderGivesItsMembersItsTrail) {
  TPlayer player;
  g_Player = &player;
  player.Id = 77;
  CreateHumManage();
  TPlayers& leader = *(g_Humans[3] = std::make_unique<TPlayers>(3));
  leader.Id = 500;
  g_HumManage->UpdateTop();
  leader.TeamRole = 1;
  leader.TeamCount = 1;
  leader.TeamMembers[1].Id = 77;
  // Trail point 0 equals the leader's place, so Update adds no new point and point 1 stays (333,
  // 444). That is the point the first member gets as the end of its path.
  leader.Trail[0] = {300, 300};
  leader.Trail[1] = {333, 444};
  leader.Arrived = 0;
  leader.TargetX = leader.PosX = 300;
  leader.TargetY = leader.PosY = 300;
  leader.Update();
  EXPECT_EQ(player.PathCount, 2);
  EXPECT_EQ(player.PathPoints[2], (TPoint{333, 444}));
  // The figure goes before the manager is freed, and the player pointer is cleared last, because
  // later tests would otherwise find globals pointing at dead objects.
  g_Humans[3].reset();
  FreeHumManage();
  g_Player = nullptr;
}

TEST_F(PlayerClassesTest, KeyboardWalkingInAStallShowsTheNoticeEachTime) {
  TPlayer player;
  player.ItemStall = 1;
  player.KeyboardWalk();
  // A second key press gives the notice again, so nothing may hold back a repeated text, and
  // neither call may leave a path.
  player.KeyboardWalk();
  const std::string notice = "擺攤中不可以移動"_b5 + "/1500";
  EXPECT_EQ(notices, (std::vector<std::string>{notice, notice}));
  EXPECT_EQ(player.PathCount, 0);
}

TEST_F(PlayerClassesTest, KeyboardWalkPlansFacesAndTakesTheLastPoint) {
  TPlayer player;
  // The wall in column 12 covers rows 5 to 15 and cuts the straight way along row 10 from column 8
  // to 16, so the path must bend and needs at least three points.
  WallColumn(12, 5, 15);
  Aim(player, 8, 10, 16, 10);
  player.KeyboardWalk();
  ASSERT_GE(player.PathCount, 3);
  EXPECT_EQ(TPoint(player.TargetX, player.TargetY), PointOf(16, 10));
  // The assertion above makes n - 1 a valid index. The target is the last point straight away, and
  // PrevFrame is the direction of the last leg, not of the first.
  const size_t n = static_cast<size_t>(player.PathCount);
  EXPECT_EQ(player.PrevFrame, player.DirectionTo(player.PathPoints[n - 1], player.PathPoints[n]));
  // A stall leave clears the stall.
  player.ItemStall = 1;
  player.StallTitle = "abc";
  player.StallSignPic = 4;
  player.LeaveItemStall();
  EXPECT_FALSE(player.RunsStall());
  EXPECT_EQ(player.StallSignPic, -1);
  EXPECT_TRUE(player.StallTitle.empty());
}

}  // namespace

namespace {

TEST_F(PlayerClassesTest, AMountTakesItsNpcsPictureSetAndKind) {
  TNpcRecord horse;
  horse.Id = 14500;
  horse.PictureNumber = 321;
  horse.BodyKind = 3;
  TFNpc npcs;
  npcs.Load(datwriters::MakeNpcDat({horse}));
  FNpc = &npcs;
  THorse mount;
  mount.SetNpc(14500);
  EXPECT_EQ(mount.NpcId, 14500);
  EXPECT_EQ(mount.PictureSet, 321);
  EXPECT_EQ(mount.MountKind, 3);
  // An id outside the table's range takes nothing from it.
  mount.SetNpc(70000);
  EXPECT_EQ(mount.PictureSet, 0);
  FNpc = nullptr;
}

}  // namespace

}  // namespace player_classes_test
