// Movement, facing, poses and the animation step of a figure on the fake clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "figure_fixture.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace motion_test {

namespace {

using testing_support::FigureTest;

// Moves figures on a fake clock: a test sets a position and a target, advances the clock, calls
// UpdateAndStep or one of its smaller steps, and reads back position, pose and arrival. The plain
// pace is 0.16 pixels per millisecond along the straight line to the target. A pose is a group
// base plus a direction from 0 to 7, with walking at 0, standing at 8 and riding at 18; directions
// 0, 2, 4 and 6 are up, left, down and right. The player's own step also moves the map view, so
// the fixture sets up a map and the screen size in globals shared by the tests.
constexpr int32_t kGameMasterId = 120;  // account kind 105

// The map is 4000 by 4000 and the screen 800 by 600, so the half sizes 400 and 300 are the points
// the view tests place the player around.
class MotionTest : public FigureTest {
 protected:
  MotionTest() {
    map_ = std::make_unique<TMap>(800, 600);
    map_->Width = 4000;
    map_->Height = 4000;
    Map = map_.get();
    MapPlayer = TMapPlayerView{};
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
  }
  // The destructor body runs before the members are destroyed, so Map is cleared while the map it
  // points at still exists.
  ~MotionTest() override {
    Map = nullptr;
    MapPlayer = TMapPlayerView{};
  }

  // Another player standing at a map point and walking to a target.
  TPlayers& Walker(int32_t x, int32_t y, int32_t targetX, int32_t targetY) {
    // Each call replaces slot 1 and destroys the figure that was there, so a reference from an
    // earlier call must not be used after the next one.
    g_Humans[1] = std::make_unique<TPlayers>(1);
    TPlayers& figure = *g_Humans[1];
    figure.Kind = kKindOtherPlayer;
    figure.SetMapPosition(x, y);
    figure.TargetX = targetX;
    figure.TargetY = targetY;
    figure.Arrived = 0;
    figure.Frame = 0;
    return figure;
  }

  std::unique_ptr<TMap> map_;
};

TEST_F(MotionTest, AFigureAtItsTargetArrivesWithNoTimePassed) {
  TPlayers& figure = Walker(100, 100, 100, 100);
  // 6 is walking group 0 with direction 6; arriving keeps the direction and changes the group,
  // giving 8 + 6 = 14.
  figure.Frame = 6;  // walking, facing right
  figure.UpdateAndStep();
  EXPECT_EQ(figure.Arrived, 1);
  EXPECT_EQ(figure.Frame, 14) << "standing, still facing right";
  EXPECT_EQ(figure.StepX, 0);
  EXPECT_EQ(figure.StepY, 0);
}

TEST_F(MotionTest, AStepFollowsTheStraightLine) {
  TPlayers& figure = Walker(0, 0, 300, 400);
  clock.Advance(125);  // 0.16 x 125 = 20 pixels
  figure.UpdateAndStep();
  // The way is 500 pixels long (300, 400), so 20 pixels split into 20 x 300 / 500 = 12 and 20 x
  // 400 / 500 = 16.
  EXPECT_EQ(figure.StepX, 12);
  EXPECT_EQ(figure.StepY, 16);
  EXPECT_EQ(figure.PosX, 12);
  EXPECT_EQ(figure.PosY, 16);
  EXPECT_EQ(figure.ScreenX, 12);
  EXPECT_EQ(figure.Arrived, 0);

  TPlayers& back = Walker(300, 400, 0, 0);
  clock.Advance(125);
  back.UpdateAndStep();
  EXPECT_EQ(back.StepX, -12);
  EXPECT_EQ(back.StepY, -16);
}

TEST_F(MotionTest, AGameMasterWalksAtOnePaceWhateverItRides) {
  // Both bonuses are large on purpose: if the game master took them, its step would be hundreds of
  // pixels instead of 24.
  FigureNeighbours.MountSpeedBonus = [](const THuman&) { return 1.0; };
  FigureNeighbours.VehicleSpeedBonus = [](const THuman&) { return 2.0; };
  TPlayers& master = Walker(0, 0, 1000, 0);
  master.Id = kGameMasterId;
  clock.Advance(100);
  master.UpdateAndStep();
  EXPECT_EQ(master.StepX, 24) << "(0.16 + 0.08) x 100";

  TPlayers& rider = Walker(0, 0, 1000, 0);
  rider.Id = 5000;
  clock.Advance(10);
  rider.UpdateAndStep();
  // 3.16 x 10 is 31.6, so the expected 32 also shows that the step is rounded, not cut.
  EXPECT_EQ(rider.StepX, 32) << "(0.16 + 1 + 2) x 10";
}

TEST_F(MotionTest, ArrivalStandsRidesOrKeepsTheHeldWalkGoing) {
  // 100 ms is worth 16 pixels but the target is 3 away, so this step ends the walk, and a mounted
  // figure then takes the riding group instead of standing.
  TPlayers& rider = Walker(0, 0, 3, 0);
  rider.OnMount = 1;
  clock.Advance(100);
  rider.UpdateAndStep();
  EXPECT_EQ(PoseGroup(rider.Frame), 18);
  EXPECT_EQ(rider.Arrived, 1);

  HeldWalk = 1;  // the main form's: the player follows the mouse
  g_Player->Kind = kKindPlayer;
  g_Player->SetMapPosition(100, 100);
  g_Player->TargetX = 101;
  g_Player->Arrived = 0;
  // Reaching the target ends the jump even though the held mouse keeps the walk itself going.
  g_Player->Jumping = 1;
  clock.Advance(100);
  g_Player->UpdateAndStep();
  EXPECT_EQ(g_Player->PosX, 101);
  EXPECT_EQ(g_Player->Arrived, 0) << "the held mouse keeps the player walking";
  EXPECT_EQ(g_Player->Jumping, 0);

  TPlayers& other = Walker(0, 0, 2, 0);
  clock.Advance(100);
  other.UpdateAndStep();
  EXPECT_EQ(other.Arrived, 1) << "other figures stop whatever the player's mouse does";
  // HeldWalk is a global that this fixture does not reset, so the test puts it back itself.
  HeldWalk = 0;
}

// The view's follow mode decides which screen axes move with the player's step.
TEST_F(MotionTest, ThePlayersScreenFollowsTheViewMode) {
  // Each row gives the screen position before the step, the step, and the screen position wanted
  // after it. mapMoves tells whether PosX takes the step too.
  struct Case {
    const char* name;
    uint16_t scene;
    int32_t screenX, screenY;
    int32_t stepX, stepY;
    int32_t wantScreenX, wantScreenY;
    bool mapMoves;
  };
  // In scene 1 the axis on which the player stands past the half screen (500 over 400, or 400 over
  // 300) stays fixed on screen. In scene 12056 the screen follows until a margin of 10 pixels:
  // from 790 a step right is held, but from 789 it still goes to 801, because the position before
  // the step is what counts.
  const Case cases[] = {
      {"mode 0: the screen moves both ways", 1, 100, 100, 12, 16, 112, 116, true},
      {"mode 1: the view takes x", 1, 500, 100, 12, 16, 500, 116, true},
      {"mode 2: the view takes y", 1, 100, 400, 12, 16, 112, 400, true},
      {"mode 3: nothing moves", 1, 500, 400, 12, 16, 500, 400, false},
      {"right margin", 12056, 790, 100, 12, 0, 790, 100, true},
      {"inside the right margin", 12056, 789, 100, 12, 0, 801, 100, true},
      {"left margin", 12056, 10, 100, -12, 0, 10, 100, true},
      {"inside the left margin", 12056, 11, 100, -12, 0, -1, 100, true},
      {"bottom margin", 12056, 100, 590, 0, 12, 100, 590, true},
      {"top margin", 12056, 100, 10, 0, -12, 100, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapPlayer.SetScene(c.scene);
    map_->ViewX = 1000;
    map_->ViewY = 1000;
    g_Player->Kind = kKindPlayer;
    g_Player->ScreenX = c.screenX;
    g_Player->ScreenY = c.screenY;
    // Map position is view position plus screen position; every row starts with the two in
    // agreement.
    g_Player->PosX = 1000 + c.screenX;
    g_Player->PosY = 1000 + c.screenY;
    g_Player->StepX = c.stepX;
    g_Player->StepY = c.stepY;
    g_Player->ApplyStep();
    EXPECT_EQ(g_Player->ScreenX, c.wantScreenX);
    EXPECT_EQ(g_Player->ScreenY, c.wantScreenY);
    // The map position takes the step even where the screen axis is held, except in mode 3, where
    // ApplyStep leaves it alone.
    EXPECT_EQ(g_Player->PosX, 1000 + c.screenX + (c.mapMoves ? c.stepX : 0));
    // The new position is also published to MapPlayer, so the two must agree after the step.
    EXPECT_EQ(MapPlayer.MapPosition().X, g_Player->PosX);
  }
}

TEST_F(MotionTest, TheViewFollowsTheStepJustComputed) {
  MapPlayer.SetScene(1);
  map_->ViewX = 1000;
  map_->ViewY = 1000;
  g_Player->Kind = kKindPlayer;
  // With the view at 1000 this is screen point (500, 100): past the half width, so the view takes
  // x, and above the half height, so the screen takes y.
  g_Player->SetMapPosition(1500, 1100);
  g_Player->TargetX = 1800;
  g_Player->TargetY = 1500;
  g_Player->Arrived = 0;
  clock.Advance(125);
  g_Player->UpdateAndStep();
  // The target is (300, 400) away, so 125 ms give (12, 16). The step has to reach MapPlayer before
  // the view moves; otherwise ViewX would lag one frame behind.
  EXPECT_EQ(MapPlayer.Step(), (TPoint{12, 16}));
  EXPECT_EQ(map_->ViewX, 1012) << "the view took this frame's step, not the last one";
  EXPECT_EQ(g_Player->ScreenX, 500);
  EXPECT_EQ(g_Player->ScreenY, 116);
  EXPECT_EQ(g_Player->PosX, 1512);
}

TEST_F(MotionTest, DirectionToBySlope) {
  struct Case {
    int32_t dx, dy;
    uint8_t want;
  };
  // The slope decides: more than 2 down for 1 across is vertical, at most 1 down for 4 across is
  // horizontal, and the rest is diagonal. With 1000 across, 2001 gives 4 and 2000 gives 5, while
  // 250 gives 6 and 251 gives 5.
  const Case cases[] = {
      {0, 10, 4},      {0, -10, 0},     {10, 0, 6},     {-10, 0, 2},
      {-10, 10, 3},    {-10, -10, 1},   {10, 10, 5},    {10, -10, 7},
      {1000, 2001, 4}, {1000, 2000, 5}, {1000, 250, 6}, {1000, 251, 5},
      {-1000, 250, 2}, {4, 1, 6},       {1, 2, 5},      {0, 0, 2},
  };
  THuman figure(-2);
  figure.Frame = 10;  // standing, facing left: kept for equal points
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    EXPECT_EQ(figure.DirectionTo({100, 100}, {100 + c.dx, 100 + c.dy}), c.want);
  }
}

TEST_F(MotionTest, FacingTheTargetKeepsThePoseGroup) {
  THuman figure(-2);
  figure.Frame = 8;
  figure.PosX = 100;
  figure.TargetX = 50;
  figure.TargetY = 0;
  figure.FaceMoveTarget();
  // The target lies to the left, so standing group 8 plus direction 2 gives 10.
  EXPECT_EQ(figure.Frame, 10);
  figure.Frame = 26;
  figure.FaceMoveTarget();
  EXPECT_EQ(figure.Frame, 26) << "a two-direction pose faces left for the upper half";
  // Standing on its target, a two-direction pose facing right keeps facing right.
  figure.TargetX = figure.PosX;
  figure.TargetY = figure.PosY;
  figure.Frame = 27;
  figure.FaceMoveTarget();
  EXPECT_EQ(figure.Frame, 27);
}

TEST_F(MotionTest, UpdateCellReadsTheGridUnderTheFigure) {
  map_->GridColumns = 5;
  map_->GridRows = 5;
  // The grid is indexed by column and then row, counted from 1.
  map_->WalkGrid[1][1] = 7;
  map_->WalkGrid[2][1] = 9;
  map_->WalkGrid[5][1] = 3;
  struct Case {
    int32_t x;
    uint8_t want;
    int32_t cellX;
  };
  // Cells are 20 pixels wide and a position rounds up: 1 to 20 is cell 1 and 21 is cell 2. Zero
  // and negative positions give cell 0. At 101 the cell is 6, past the five columns, so the byte
  // returned is 0 although CellX still becomes 6.
  const Case cases[] = {{20, 7, 1}, {21, 9, 2}, {0, 0, 0}, {-30, 0, 0}, {100, 3, 5}, {101, 0, 6}};
  THuman figure(-2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    figure.ScreenX = c.x;
    figure.ScreenY = 20;
    EXPECT_EQ(figure.UpdateCell(), c.want);
    EXPECT_EQ(figure.CellX, c.cellX);
  }
}

TEST_F(MotionTest, AWalkingFigureTakesTheFloorUnlessItsBitZeroIsSet) {
  map_->GridColumns = 100;
  map_->GridRows = 100;
  // The whole grid gets one value, so the result does not depend on which cell the figure has
  // reached.
  for (auto& column : map_->WalkGrid) column.fill(8);
  TPlayers& swimmer = Walker(100, 10, 300, 10);
  clock.Advance(100);
  swimmer.UpdateAndStep();
  EXPECT_EQ(swimmer.CellAttr, 8);
  // 8 has bit 0 clear and was taken; 1 has it set, so CellAttr keeps the 8 from the step before.
  for (auto& column : map_->WalkGrid) column.fill(1);
  clock.Advance(100);
  swimmer.UpdateAndStep();
  EXPECT_EQ(swimmer.CellAttr, 8) << "a blocked cell's byte is not taken as the floor";
}

TEST_F(MotionTest, TheJumpArcPeaksHalfWay) {
  struct Case {
    int32_t distance;
    int32_t height;
  };
  // The distance is what is left to the target out of a jump of 100. The arc is symmetric, so 25
  // and 75 left both lift the figure by 66.
  const Case cases[] = {{0, 0}, {25, 66}, {50, 83}, {75, 66}, {100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    THuman figure(-2);
    figure.Jumping = 1;
    figure.JumpLength = 100;
    figure.ScreenY = 300;
    figure.TargetX = c.distance;
    figure.ApplyJumpArc();
    // Screen y grows downwards, so the lift is subtracted: at half way 300 - 83 = 217. JumpBaseY
    // keeps the ground line of 300.
    EXPECT_EQ(figure.ScreenY, 300 - c.height);
    EXPECT_EQ(figure.JumpedY, 300 - c.height);
    EXPECT_EQ(figure.JumpBaseY, 300);
  }
  THuman held(-2);
  held.Jumping = 1;
  // With JumpHold set the arc is not applied, even at the half way point where the lift would be
  // 83.
  held.JumpHold = 1;
  held.JumpLength = 100;
  held.TargetX = 50;
  held.ScreenY = 300;
  held.ApplyJumpArc();
  EXPECT_EQ(held.ScreenY, 300);
}

TEST_F(MotionTest, FrameIntervalsByPose) {
  struct Case {
    const char* name;
    uint8_t arrived;
    uint8_t actionRunning;
    uint8_t actionCode;
    uint32_t interval;
  };
  const Case cases[] = {
      {"standing", 1, 0, 0, 230},
      {"walking", 0, 0, 0, 100},
      {"action 38", 1, 1, 38, 110},
      {"action 34 without a set", 1, 1, 34, 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    THuman figure(-2);
    figure.Arrived = c.arrived;
    figure.ActionRunning = c.actionRunning;
    figure.ActionCode = c.actionCode;
    // Starting the stamp at the present makes the elapsed time exact: one millisecond short of the
    // interval keeps frame 0, and the last millisecond moves to frame 1.
    figure.AnimStamp = clock.Now();
    uint8_t index = 0;
    clock.Advance(c.interval - 1);
    EXPECT_EQ(figure.NextAnimFrame(index, kNoFrame, 4), 0);
    clock.Advance(1);
    EXPECT_EQ(figure.NextAnimFrame(index, kNoFrame, 4), 1);
  }
}

TEST_F(MotionTest, ARiddenPetKeepsItsRidersPace) {
  // Any look or kind other than 33 and 9 gives 0, so a result of 40 shows that the pet's own
  // values were passed on.
  FigureNeighbours.RiddenPetInterval = [](uint16_t look, uint8_t kind) {
    return look == 33 && kind == 9 ? 40u : 0u;
  };
  TFollowNpc& pet = OwnPet(1, testing_support::kPlainNpc);
  pet.Ridden = 1;
  pet.BodyLook = 33;
  pet.NpcKind = 9;
  // The same id on both sides ties the pet to the player, whose Arrived then decides which
  // interval is used.
  pet.OwnerId = g_Player->Id = 77;
  g_Player->Arrived = 0;
  EXPECT_EQ(pet.AnimInterval(), 40u);
  g_Player->Arrived = 1;
  EXPECT_EQ(pet.AnimInterval(), 230u) << "a standing rider's pet stands at its own pace";
}

TEST_F(MotionTest, PoseTwentySixHoldsOutsideAFightAndLoopsInOne) {
  for (const uint8_t fight : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(fight);
    THuman figure(-2);
    figure.InFight = fight;
    figure.Frame = 26;
    // Index 2 is the last of three frames, so the next step shows the difference: outside a fight
    // it is kept in HeldFrame, in a fight the index wraps to 0.
    uint8_t index = 2;
    clock.Advance(230);
    const uint8_t shown = figure.NextAnimFrame(index, kNoFrame, 3);
    if (fight == 0) {
      EXPECT_EQ(shown, 2);
      EXPECT_EQ(figure.HeldFrame, 2);
      clock.Advance(230);
      EXPECT_EQ(figure.NextAnimFrame(index, kNoFrame, 3), 2) << "held";
    } else {
      EXPECT_EQ(shown, 0);
      EXPECT_EQ(figure.HeldFrame, kNoFrame);
    }
  }
  THuman forced(-2);
  uint8_t index = 0;
  // A frame number in place of kNoFrame is shown at once and written back to the index, with no
  // wait for the clock.
  EXPECT_EQ(forced.NextAnimFrame(index, 3, 8), 3);
  EXPECT_EQ(index, 3);
}

TEST_F(MotionTest, SetPoseCarriesTheDirection) {
  THuman figure(-2);
  figure.ActionCode = 8;
  figure.Frame = 14;
  // Pose 26 has two directions: 26 for the left or upper half and 27 for the other. Frame 14 has
  // direction 6, hence 27.
  EXPECT_EQ(figure.SetPose(26), 27);
  // The call before stored 27 as the frame, which no longer holds the exact direction; it is read
  // back as 5, so 8 + 5 = 13.
  EXPECT_EQ(figure.SetPose(8), 13) << "the lower half of two directions faces down-right";
  EXPECT_EQ(figure.SetPose(99), 99);

  THuman fourFrames(-2);
  fourFrames.FigureForm = 12;
  fourFrames.ActionCode = 8;
  fourFrames.Frame = 1;
  EXPECT_EQ(fourFrames.SetPose(34), 3);
  EXPECT_EQ(fourFrames.ActionCode, 8);

  THuman transformed(-2);
  transformed.TransformNpcId = testing_support::kPlainNpc;  // pose kind 0
  transformed.ActionCode = 8;
  transformed.Frame = 10;
  EXPECT_EQ(transformed.SetPose(46), 49);

  THuman rider(-2);
  rider.OnMount = 1;
  rider.Frame = 12;
  rider.ActionCode = 8;
  // Frame 12 is 8 + 4, and the riding group gives 18 + 4 = 22. The fight flag that cancels riding
  // below is the player's, not the rider's.
  EXPECT_EQ(rider.SetPose(8), 22);
  g_Player->InFight = 1;
  EXPECT_EQ(rider.SetPose(8), 12) << "in a fight the mount gives no riding pose";
}

TEST_F(MotionTest, IdlePoseGroupAndSpeedReset) {
  THuman figure(-2);
  EXPECT_EQ(figure.IdlePoseGroup(), 8);
  figure.Arrived = 0;
  EXPECT_EQ(figure.IdlePoseGroup(), 0);
  figure.OnMount = 1;
  EXPECT_EQ(figure.IdlePoseGroup(), 18);
  // Attribute 2 under the figure outranks the mount, so the group falls back from riding to
  // walking.
  figure.CellAttr = 2;
  EXPECT_EQ(figure.IdlePoseGroup(), 0);

  figure.MoveSpeed = 0.5;
  EXPECT_TRUE(figure.ResetMoveSpeed());
  EXPECT_EQ(figure.MoveSpeed, 0.16);
  EXPECT_EQ(figure.AreaKind, 1);
}

TEST_F(MotionTest, MoveAllStepsEveryFigureOfTheScene) {
  CreateHumManage();
  // The manager has to exist before its TopIndex can be set to cover slot 1.
  TPlayers& walker = Walker(0, 0, 1000, 0);
  g_HumManage->TopIndex = 1;
  g_MapNpcs[1] = std::make_unique<TMapNpc>(1501);
  g_MapNpcs.Count = 1;
  TMapNpc& npc = *g_MapNpcs[1];
  npc.SetMapPosition(0, 0);
  npc.TargetY = 1000;
  npc.Arrived = 0;
  clock.Advance(100);
  g_HumManage->MoveAll();
  // 100 ms at 0.16 give 16 pixels, for the world figure to the right and for the map NPC
  // downwards.
  EXPECT_EQ(walker.PosX, 16);
  EXPECT_EQ(npc.PosY, 16);
  g_MapNpcs[1].reset();
  FreeHumManage();
}

}  // namespace

namespace {

// Positions the server may send anywhere never overflow a step.
TEST_F(MotionTest, FarOffPositionsAndHugeSpeedsStayInRange) {
  // The distance on each axis is 4,294,967,295, more than a signed 32-bit number can hold, so the
  // difference must be taken in a wider type.
  TPlayers& figure = Walker(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN);
  figure.MoveSpeed = 1e6;
  clock.Advance(100000);
  figure.UpdateAndStep();
  figure.UpdateAndStep();
  EXPECT_EQ(figure.PosX, INT32_MAX);
  EXPECT_EQ(figure.PosY, INT32_MIN);
  // Wrapped to 32 bits this difference would be -1 and point left (2); the true one points right
  // (6).
  EXPECT_EQ(figure.DirectionTo({INT32_MIN, 0}, {INT32_MAX, 0}), 6);
  figure.ScreenX = INT32_MAX;
  // Rounding the largest screen position up to a cell must not overflow; it lies outside the grid
  // and gives 0.
  EXPECT_EQ(figure.UpdateCell(), 0);
}

}  // namespace

}  // namespace motion_test
