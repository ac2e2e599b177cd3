// A fighter's motion on the fake clock: dash and walk speeds, the way out skipped when the
// base is the first point, the wait at a timed step left out on the way out and counted on
// the way back, the 35 ms pause between coinciding points, ghosts and their intervals, the
// height tracks, the move style from the NPC table, and steps read only inside their list.
#include <gtest/gtest.h>

#include <vector>

#include "common/scoped_global.h"
#include "datwriters/dat_writers.h"
#include "fight/CH_BattleMotion.h"
#include "fight/DZ_Fight.h"
#include "platform/clock.h"
#include "world/AC_Npc.h"

namespace battle_motion_test {

namespace {

using testing_support::ScopedGlobal;

class BattleMotionTest : public ::testing::Test {
 protected:
  // The NPC table starts empty; the one test that looks up move styles fills it.
  BattleMotionTest() : scoped_(clock_), npcs_(FNpc, &npcTable_) {}

  // A motion standing at (x, y) with step points and timed steps (speed, wait) filled.
  CH_TBattleMotion Motion(int32_t x, int32_t y, std::vector<TPoint> points,
                          std::vector<std::pair<double, int32_t>> steps = {}) {
    // With the scroll at zero, screen and ground coordinates are the same, which lets the tests
    // compare PosX and ScreenX with one number.
    CH_TBattleMotion motion;
    motion.SetScroll(0, 0);
    motion.SetScreenPoint(x, y);
    motion.HomeX = x;
    motion.HomeY = y;
    for (const TPoint& p : points) motion.StepPoints.push_back(p);
    motion.PointCount = static_cast<uint8_t>(points.size());
    for (const auto& [speed, wait] : steps) {
      motion.StepSpeeds.push_back(speed);
      motion.StepWaits.push_back(wait);
      // The step lists count from 1 with an entry already at index 0, so the size before the push
      // is the number of the new step. Step 1 gets pose 41 and frame 1, step 2 gets 42 and 2.
      motion.StepPoses.push_back(static_cast<uint8_t>(40 + motion.StepPoses.size()));
      motion.StepFrames.push_back(static_cast<uint8_t>(motion.StepFrames.size()));
    }
    motion.StepCount = static_cast<uint8_t>(steps.size());
    // Reset comes last, when the points, steps, counts and home are all in place.
    motion.Reset();
    return motion;
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TFNpc npcTable_;
  ScopedGlobal<TFNpc*> npcs_;
};

TEST_F(BattleMotionTest, ADashOutwardIsFasterThanAWalk) {
  struct TSpeedCase {
    uint8_t move;
    int32_t after100ms;
  };
  // At 100 ms a dash covers 0.8 x 100 = 80 pixels and a walk 0.6 x 100 = 60, both well short of
  // the point at 400, so the motion stays on leg 0. Move 3 does not travel at all.
  for (const TSpeedCase& c : {TSpeedCase{1, 80}, TSpeedCase{0, 60}, TSpeedCase{3, 0}}) {
    CH_TBattleMotion motion = Motion(0, 300, {{400, 300}});
    motion.ApproachMove = c.move;
    clock_.Advance(100);
    motion.MoveAlongPoints();
    EXPECT_EQ(motion.PosX, c.after100ms) << int(c.move);
    EXPECT_EQ(motion.ScreenX, c.after100ms);
    EXPECT_EQ(motion.Leg, 0);
  }
}

TEST_F(BattleMotionTest, TheWayOutSetsTheFightersPlaceSpeedAndPose) {
  TFightHum fighter(1);
  fighter.Present = 1;
  fighter.Kind = 1;
  fighter.Side = 1;
  fighter.Pose = 16;
  struct TPoseCase {
    const char* name;
    uint8_t move;
    int32_t homeX;  // the first step point is at x 400
    uint8_t pose;
    double speed;
    uint8_t frameLock;
  };
  // A walk takes its pose from the side the target lies on: from 0 to 400 is right, from 800 to
  // 400 is left. In the last row the home is the target, and the expected values are the ones the
  // fighter had before.
  const TPoseCase cases[] = {
      {"dash", 1, 0, 36, 0.8, 0},
      {"walk right", 0, 0, 65, 0.6, 255},
      {"walk left", 0, 800, 64, 0.6, 255},
      {"the base is the first point", 1, 400, 16, 0, 7},
  };
  for (const TPoseCase& c : cases) {
    CH_TBattleMotion motion = Motion(c.homeX, 300, {{400, 300}});
    motion.ApproachMove = c.move;
    motion.ApproachArc = 1;
    // Values no moving row expects are put back before each case, so a field left alone can be
    // told from one that was written.
    fighter.Pose = 16;
    fighter.FrameLock = 7;
    fighter.SetMoveSpeed(0);
    fighter.ScreenX = -1;
    clock_.Advance(100);
    // The motion moves first and the fighter is updated from it. When the home is the first point
    // this call already ends the way out, and OutwardStep then leaves the fighter as it is.
    motion.MoveAlongPoints();
    motion.OutwardStep(fighter, true);
    EXPECT_EQ(fighter.Pose, c.pose) << c.name;
    EXPECT_EQ(fighter.MoveSpeed, c.speed) << c.name;
    EXPECT_EQ(fighter.FrameLock, c.frameLock) << c.name;
    EXPECT_EQ(fighter.ScreenX, c.homeX == 400 ? -1 : motion.ScreenX) << c.name;
  }
}

TEST_F(BattleMotionTest, TheWaitAtAStepIsLeftOutOnTheWayOutAndCountedBack) {
  // The motion stands on its first point, so the way out has no length. The first timed step holds
  // for 300 ms and the speed of 0.5 applies to the 100 pixels to the second point.
  CH_TBattleMotion motion = Motion(100, 0, {{100, 0}, {200, 0}}, {{0.5, 300}, {0.5, 0}});
  motion.MoveAlongPoints();  // at the first point at once: the timed steps begin
  ASSERT_EQ(motion.Leg, 1);
  ASSERT_EQ(motion.PointIndex, 1);
  ASSERT_EQ(motion.Waiting, 1);
  // One millisecond short of the wait the step stays at 1. When the wait is over, its 300 ms are
  // kept in MoveDelayX to be taken off the travel time.
  clock_.Advance(299);
  motion.AdvanceStep();
  EXPECT_EQ(motion.StepIndex, 1);
  clock_.Advance(1);
  motion.AdvanceStep();
  EXPECT_EQ(motion.StepIndex, 2);
  EXPECT_EQ(motion.MoveDelayX, 300);
  clock_.Advance(100);
  motion.MoveAlongPoints();
  // 400 ms have passed in all; 400 - 300 = 100 ms at 0.5 gives 50 pixels, from 100 to 150.
  EXPECT_EQ(motion.PosX, 150) << "100 ms of moving at 0.5, not 400";

  // On the way back the time counts whole.
  motion.Leg = 2;
  // Return move 0 walks at 0.6. With SegmentSet cleared the way home is measured from 150, where
  // the motion stands.
  motion.ReturnMove = 0;
  motion.HomeX = 0;
  motion.SegmentSet = 0;
  // A delay of 300 would cancel the 100 ms that follow if it were still taken off. The full 100 ms
  // give 60 pixels, so the motion comes to 150 - 60 = 90.
  motion.MoveDelayX = 300;
  TFightHum fighter(1);
  clock_.Advance(100);
  motion.ReturnStep(fighter, false);
  EXPECT_EQ(motion.PosX, 90);
  EXPECT_EQ(fighter.ScreenX, 90);
}

TEST_F(BattleMotionTest, CoincidingPointsPauseTheCastOnly) {
  struct TPauseCase {
    const char* name;
    TPoint third;
    bool steady;
    double delay;
    uint32_t pause;
  };
  // The pause needs three things together: the plain mover, a second and third point that
  // coincide, and no delay left from a timed step. Each later row breaks one of them.
  const TPauseCase cases[] = {
      {"cast, next two points alike", {50, 0}, false, 0, 35},
      {"steady, next two points alike", {50, 0}, true, 0, 0},
      {"cast, points apart", {90, 0}, false, 0, 0},
      {"cast after a timed step", {50, 0}, false, 20, 0},
  };
  for (const TPauseCase& c : cases) {
    CH_TBattleMotion motion =
        Motion(0, 0, {{0, 0}, {50, 0}, c.third}, {{0.5, 0}, {0.5, 0}, {0.5, 0}});
    motion.MoveAlongPoints();  // at the first point: the timed steps begin
    ASSERT_EQ(motion.PointIndex, 1) << c.name;
    // The wait begun on reaching the first point is cleared, so the next call goes on to look at
    // the points ahead.
    motion.Waiting = 0;
    motion.MoveDelayX = c.delay;
    // The pause is taken on the fake clock itself, so it shows as ticks passing during the call,
    // though the test does not advance the clock.
    const uint32_t before = clock_.GetTickCount();
    if (c.steady) {
      motion.MoveAlongPointsSteady();
    } else {
      motion.MoveAlongPoints();
    }
    EXPECT_EQ(clock_.GetTickCount() - before, c.pause) << c.name;
  }
}

// Ghosts fill slots 1 to 10 in turn and then start over. Ghost n is dropped at x = 10n, so the
// eleventh puts 110 in slot 1 while slot 2 still holds 20.
TEST_F(BattleMotionTest, TheEleventhGhostTakesSlotOne) {
  TFightHum fighter(1);
  fighter.Pose = 36;
  CH_TBattleMotion motion = Motion(0, 0, {{400, 0}});
  for (int n = 1; n <= 11; ++n) {
    motion.PosX = n * 10;
    motion.DropGhost(fighter);
    // 50 ms is the interval of a walk out, so each call is due to leave a ghost.
    clock_.Advance(50);
  }
  EXPECT_EQ(motion.Ghosts[1].X, 110);
  EXPECT_EQ(motion.Ghosts[2].X, 20);
  EXPECT_EQ(motion.Ghosts[10].X, 100);
  EXPECT_EQ(motion.Ghosts[1].Pose, 36);
  EXPECT_EQ(motion.Ghosts[1].Alpha, 200);
  EXPECT_EQ(motion.Ghosts[1].FadeStep, 28);
}

TEST_F(BattleMotionTest, GhostIntervalsByLegAndSpeed) {
  struct TIntervalCase {
    const char* name;
    uint8_t leg;
    uint8_t move;
    double stepSpeed;
    int32_t interval;
    uint8_t fadeStep;
  };
  // The faster the movement, the closer together the ghosts and the quicker they fade: 60 ms with
  // 25, 50 with 28, 40 with 32. A timed step of speed 0 is grouped with the fast ones, not the
  // slow.
  const TIntervalCase cases[] = {
      {"walk out", 0, 0, 0, 50, 28},    {"dash out, raised", 0, 1, 0, 40, 32},
      {"dash back", 2, 1, 0, 40, 32},   {"slow step", 1, 0, 0.5, 60, 25},
      {"fast step", 1, 0, 1.5, 40, 32}, {"step of speed 0", 1, 0, 0, 40, 32},
  };
  for (const TIntervalCase& c : cases) {
    TFightHum fighter(1);
    CH_TBattleMotion motion = Motion(0, 0, {{0, 0}}, {{c.stepSpeed, 0}});
    motion.Leg = c.leg;
    motion.ApproachMove = motion.ReturnMove = c.move;
    motion.StepIndex = 1;
    motion.DropGhost(fighter);
    EXPECT_EQ(motion.GhostInterval, c.interval) << c.name;
    EXPECT_EQ(motion.Ghosts[1].FadeStep, c.fadeStep) << c.name;
    // On a timed step the ghost takes the pose of that step, 40 + 1, instead of the fighter's own.
    if (c.leg == 1) {
      EXPECT_EQ(motion.Ghosts[1].Pose, 41) << c.name;
    }
  }
}

TEST_F(BattleMotionTest, HeightTracksByMode) {
  struct TTrackCase {
    const char* name;
    uint8_t mode;
    uint8_t pointIndex;
    int32_t x, screenY;
    int32_t drawY;
    uint8_t trackStep;
  };
  // Mode 0 uses the larger of the screen's y and the first point's 100, so 60 becomes 100 and 160
  // stays. Modes 2 and 3 interpolate by x: halfway from (0, 100) to (100, 200) is 100 + 100 x 50 /
  // 100 = 150. Reaching the end at x 100 moves TrackStep on to 2.
  const TTrackCase cases[] = {
      {"never above the first point", 0, 0, 50, 60, 100, 1},
      {"below it", 0, 0, 50, 160, 160, 1},
      {"plain", 1, 0, 50, 60, 60, 1},
      {"pair not reached", 2, 0, 50, 60, 60, 1},
      {"pair halfway", 2, 1, 50, 60, 150, 1},
      {"pair end", 2, 2, 100, 60, 200, 2},
      {"track halfway", 3, 0, 50, 60, 150, 1},
      {"track end", 3, 0, 100, 60, 200, 2},
  };
  for (const TTrackCase& c : cases) {
    CH_TBattleMotion motion = Motion(0, 0, {{0, 100}, {100, 200}});
    motion.TrackMode = c.mode;
    // The pair names step points by number, counted from 1, and applies once PointIndex has
    // reached the first of them. Before that, mode 2 draws at the screen's y.
    motion.TrackPairFrom.push_back(1);
    motion.TrackPairTo.push_back(2);
    // The track has its own points, with its start at index 0, so a count of 1 means one stretch.
    // Mode 3 follows it even while PointIndex is 0.
    motion.TrackPoints = {{0, 100}, {100, 200}};
    motion.TrackPointCount = 1;
    motion.PointIndex = c.pointIndex;
    motion.PosX = motion.ScreenX = c.x;
    motion.ScreenY = c.screenY;
    motion.TrackHeight();
    EXPECT_EQ(motion.DrawX, c.x) << c.name;
    EXPECT_EQ(motion.DrawY, c.drawY) << c.name;
    EXPECT_EQ(motion.TrackStep, c.trackStep) << c.name;
  }
  // A track whose points are used up draws at the screen point.
  CH_TBattleMotion done = Motion(0, 0, {});
  done.TrackMode = 3;
  done.TrackPoints = {{0, 100}, {100, 200}};
  done.TrackPointCount = 1;
  // An index equal to the count means that no stretch is left to follow.
  done.TrackIndex = 1;
  done.ScreenY = 77;
  done.TrackHeight();
  EXPECT_EQ(done.DrawY, 77);
}

TEST_F(BattleMotionTest, TheMoveStyleComesFromTheNpcTable) {
  const auto npc = [](uint16_t id, uint8_t byte83, uint8_t byte34) {
    TNpcRecord r;
    r.Id = id;
    r.Name = "n";
    r.DirectionScheme = byte83;
    r.Byte34 = byte34;
    return r;
  };
  npcTable_.Load(datwriters::MakeNpcDat({npc(101, 0, 0), npc(102, 1, 0), npc(103, 2, 0),
                                         npc(104, 2, 1), npc(105, 2, 7), npc(106, 9, 0)}));
  struct TStyleCase {
    uint8_t kind;
    int32_t id;
    uint16_t transform;
    int style;
  };
  // Scheme 0 gives style 1 and scheme 1 gives style 2. Scheme 2 leaves it to Byte34, where 0 gives
  // 1, 1 gives 2 and 7 gives 0; scheme 9 gives 0 as well. The kind 4 row expects the style of its
  // own id 102, not that of its transform 101.
  const TStyleCase cases[] = {
      {1, 600001, 0, 1}, {2, 600002, 102, 2}, {6, 101, 0, 1}, {6, 102, 0, 2},   {6, 103, 0, 1},
      {6, 104, 0, 2},    {6, 105, 0, 0},      {6, 106, 0, 0}, {4, 102, 101, 2},
  };
  for (const TStyleCase& c : cases) {
    TFightHum fighter(1);
    fighter.Kind = c.kind;
    fighter.Id = c.id;
    fighter.TransformNpcId = c.transform;
    EXPECT_EQ(FighterMoveStyle(fighter), c.style) << c.id;
  }
}

TEST_F(BattleMotionTest, StepsAreReadOnlyInsideTheirList) {
  CH_TBattleMotion motion = Motion(0, 0, {{0, 0}, {30, 0}});  // points, no timed steps
  // With no timed steps, number 1 is already past the end; -1 and 255 probe below the list and at
  // the top of a byte-sized index.
  for (const int step : {-1, 0, 1, 2, 255}) {
    EXPECT_EQ(motion.StepPose(step), 0);
    EXPECT_EQ(motion.StepFrame(step), 0);
    EXPECT_EQ(motion.StepSpeed(step), 0);
    EXPECT_EQ(motion.StepWait(step), 0);
  }
  TFightHum fighter(1);
  // Runs the movers in turn over the empty step list for 400 ms. The home is the first point, so
  // the motion enters leg 1 at once and then finds no speed to carry it the 30 pixels to the next
  // one.
  for (int frame = 0; frame < 10; ++frame) {
    motion.MoveAlongPoints();
    motion.AdvanceStep();
    motion.DropGhost(fighter);
    motion.TrackHeight();
    clock_.Advance(40);
  }
  EXPECT_EQ(motion.Leg, 1);
  EXPECT_EQ(motion.PosX, 0) << "a step of no speed does not move";
}

// Both sets must carry the slot in their motion and in each light. The lights are numbered from 1
// to kFighterLights, so the loop includes its upper bound.
TEST(FightMotionSetTest, AFightersSetsBelongToItsSlot) {
  TFightHum fighter(7);
  for (const TFightMotionSet* set : {&fighter.MotionA, &fighter.MotionB}) {
    EXPECT_EQ(set->Motion.OwnerSlot, 7);
    for (int n = 1; n <= kFighterLights; ++n)
      EXPECT_EQ(set->Lights[static_cast<size_t>(n)].OwnerSlot, 7) << n;
    EXPECT_EQ(set->Sound.CueCount, 0);
  }
}

}  // namespace

}  // namespace battle_motion_test
