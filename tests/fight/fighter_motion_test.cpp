// A fighter's own frame step on the fake clock: the way along its waypoints, the small
// motions (turning, recoil, trail, drift, dash, jump back), the points beside it by its
// facing, the pose panel's wait, and the field's frame step.
#include <gtest/gtest.h>

#include <memory>

#include "fight/DZ_Fight.h"
#include "platform/clock.h"

namespace fighter_motion_test {

namespace {

class FighterMotionTest : public ::testing::Test {
 protected:
  FighterMotionTest() : scoped_(clock_) {
    g_FightField = std::make_unique<TFightField>(0);
    fighter_ = g_FightField->Fighter(1);
    fighter_->Present = 1;
    fighter_->Row = 1;
    fighter_->Col = 1;
    fighter_->Side = 2;
    Stand(300, 400);
  }
  ~FighterMotionTest() override { g_FightField.reset(); }
  void Stand(int32_t x, int32_t y) {
    fighter_->ScreenX = fighter_->TargetX = fighter_->PosX = x;
    fighter_->ScreenY = fighter_->TargetY = fighter_->PosY = y;
    fighter_->MoveTick = clock_.GetTickCount();
  }
  void Face(bool right) {
    fighter_->PoseGroupCode = 16;
    fighter_->Pose = right ? 17 : 16;
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TFightHum* fighter_ = nullptr;
};

TEST_F(FighterMotionTest, TheFighterWalksItsWaypointsAndStopsOnEach) {
  fighter_->Waypoints[1] = {336, 400};
  fighter_->Waypoints[2] = {336, 436};
  fighter_->WaypointCount = 3;
  clock_.Advance(50);  // 0.36 px/ms: 18 pixels
  fighter_->Update();
  EXPECT_EQ(fighter_->WaypointIndex, 2);
  EXPECT_EQ(fighter_->TargetX, 336);
  EXPECT_EQ(fighter_->ScreenX, 318);
  EXPECT_EQ(fighter_->Arrived, 0);
  EXPECT_EQ(fighter_->PosX, 318);  // the map position follows
  clock_.Advance(100);             // 36 pixels would pass the point: it stands on it
  fighter_->Update();
  EXPECT_EQ(fighter_->ScreenX, 336);
  EXPECT_EQ(fighter_->Arrived, 1);
  fighter_->Update();  // on the point: the next one
  EXPECT_EQ(fighter_->WaypointIndex, 3);
  EXPECT_EQ(fighter_->TargetY, 436);
  clock_.Advance(50);
  fighter_->Update();
  EXPECT_EQ(fighter_->ScreenY, 418);

  // A diagonal moves the longer axis by the step and the other by the ratio.
  Stand(0, 0);
  fighter_->WalkTo(100, 50, false);
  EXPECT_EQ(fighter_->Lifted, 1);
  EXPECT_EQ(fighter_->LiftDistance, 112);
  clock_.Advance(100);
  fighter_->Update();
  EXPECT_EQ(fighter_->ScreenX, 36);
  EXPECT_EQ(fighter_->ScreenY, 18);
  clock_.Advance(1000);
  fighter_->Update();
  EXPECT_EQ(fighter_->ScreenX, 100);
  EXPECT_EQ(fighter_->Lifted, 0);
  fighter_->WalkTo(100, 50, false);  // no way to go: no lift
  EXPECT_EQ(fighter_->Lifted, 0);
  fighter_->PlaceAt(5, 6, false);
  EXPECT_EQ(fighter_->MoveMode, 3);
  EXPECT_EQ(fighter_->ScreenX, 5);
}

TEST_F(FighterMotionTest, PointsBesideTheFighterByItsFacing) {
  struct Case {
    bool right;
    int type;
    TPoint point;
  } cases[] = {
      {true, 1, {310, 400}}, {false, 1, {290, 400}}, {true, 2, {290, 400}}, {false, 2, {310, 400}},
      {true, 3, {307, 393}}, {false, 3, {293, 407}}, {true, 4, {293, 407}}, {false, 4, {307, 393}},
  };
  for (const Case& c : cases) {
    Face(c.right);
    EXPECT_EQ(fighter_->OffsetPoint(c.type, 10), c.point) << c.right << " " << c.type;
  }
  EXPECT_FALSE(fighter_->OffsetPoint(5, 10).has_value());
  // An eight-direction pose faces right for directions above 3.
  fighter_->PoseGroupCode = 8;
  fighter_->Pose = 12;
  EXPECT_TRUE(fighter_->FacesRight());
  fighter_->Pose = 11;
  EXPECT_FALSE(fighter_->FacesRight());
  // The cell's point, facing by the row: cell (1, 1) at (185, 329), rows 1 and 2 face right.
  Face(false);
  EXPECT_EQ(fighter_->CellOffsetPoint(1, 10), (TPoint{195, 329}));
  fighter_->Row = 3;
  EXPECT_EQ(fighter_->CellOffsetPoint(1, 10), (TPoint{555, 329}));
}

TEST_F(FighterMotionTest, TurningCyclesThroughTheGroupsDirections) {
  const auto cycle = [&](uint8_t group) {
    fighter_->PoseGroupCode = group;
    fighter_->Pose = group;
    fighter_->SetMotion(1);
    std::vector<int> seen;
    for (int n = 0; n < 9; ++n) {
      clock_.Advance(80);
      fighter_->MotionStep();
      seen.push_back(fighter_->Pose - group);
    }
    return seen;
  };
  EXPECT_EQ(cycle(8), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
  EXPECT_EQ(cycle(16), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST_F(FighterMotionTest, TheRecoilIsDrawnBackwardEveryOtherStep) {
  Face(true);
  fighter_->SetMotion(2);
  EXPECT_EQ(fighter_->DrawX, 300);
  std::vector<int32_t> drawn;
  for (int n = 0; n < 4; ++n) {
    clock_.Advance(80);
    fighter_->MotionStep();
    drawn.push_back(fighter_->DrawX);
  }
  EXPECT_EQ(drawn, (std::vector<int32_t>{288, 300, 288, 300}));
  EXPECT_EQ(fighter_->ScreenX, 300);
}

TEST_F(FighterMotionTest, TheTrailShiftsEvery40MsStandingAndEvery30PixelsMoving) {
  fighter_->SetMotion(3);
  clock_.Advance(39);
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->Trail[0], (TPoint{}));
  clock_.Advance(1);
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->Trail[0], (TPoint{300, 400}));
  fighter_->Arrived = 0;
  fighter_->ScreenX = 329;
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->Trail[1], (TPoint{}));
  fighter_->ScreenX = 330;
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->Trail[0], (TPoint{330, 400}));
  EXPECT_EQ(fighter_->Trail[1], (TPoint{300, 400}));
  fighter_->SetMotion(0);  // leaving the trail clears it
  EXPECT_EQ(fighter_->Trail[1], (TPoint{}));
}

TEST_F(FighterMotionTest, TheDriftReaches57Pixels) {
  Face(false);
  fighter_->SetMotion(4);
  for (int n = 0; n < 30; ++n) {
    clock_.Advance(20);
    fighter_->MotionStep();
  }
  EXPECT_EQ(fighter_->MotionCounter, 21);
  EXPECT_EQ(fighter_->Trail[1], (TPoint{300 - 57, 400}));
  EXPECT_EQ(fighter_->Trail[0], (TPoint{300, 400}));
}

TEST_F(FighterMotionTest, TheDashEndsOnItsFourteenthStep) {
  // Cell (3, 1) stands at (565, 329): from (300, 400) h = round(274.35) / 2 = 137.
  fighter_->StartDash(3, 1);
  std::vector<TPoint> moving;
  std::vector<TPoint> second;
  int steps = 0;
  while (fighter_->FightMotion == 5 && steps < 20) {
    clock_.Advance(40);
    fighter_->MotionStep();
    ++steps;
    moving.push_back(fighter_->Trail[1]);
    second.push_back(fighter_->Trail[2]);
  }
  EXPECT_EQ(steps, 14);
  // The middle point and the two points h / 3 = 45 and 90 from it along the line.
  const TPoint middle{432, 365};
  EXPECT_EQ(moving[0], middle);
  EXPECT_EQ(second[0], middle);
  // Along the line: 45 / 1.0353 = 43.5 -> 43 across, 0.2679 * 45 / 1.0353 = 11.6 -> 12 up.
  EXPECT_EQ(moving[1], (TPoint{475, 353}));
  EXPECT_EQ(second[1], (TPoint{389, 377}));
  EXPECT_EQ(moving[5], moving[1]);
  EXPECT_EQ(moving[6], (TPoint{519, 342}));
  EXPECT_EQ(second[6], (TPoint{345, 388}));
  EXPECT_EQ(moving[12], moving[6]);
  EXPECT_EQ(fighter_->ScreenX, 300);  // the fighter itself does not move
}

TEST_F(FighterMotionTest, TheJumpBackGoesFiftyPixelsAndReturns) {
  Face(true);
  fighter_->SetMotion(6);
  clock_.Advance(100);  // 24 pixels back
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->Trail[1], (TPoint{276, 400}));
  EXPECT_EQ(fighter_->Trail[2], (TPoint{276, 400}));  // 24 from point 2: an after-image
  clock_.Advance(100);
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->Trail[1], (TPoint{252, 400}));
  EXPECT_EQ(fighter_->Trail[2], (TPoint{252, 400}));
  EXPECT_EQ(fighter_->Trail[3], (TPoint{276, 400}));
  clock_.Advance(100);
  fighter_->MotionStep();  // lands on the goal: the way back
  EXPECT_EQ(fighter_->Trail[1], (TPoint{250, 400}));
  EXPECT_EQ(fighter_->MotionPhase, 1);
  clock_.Advance(1000);
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->Trail[1], (TPoint{300, 400}));
  EXPECT_EQ(fighter_->MotionPhase, 2);
  fighter_->ScreenX = 999;
  fighter_->MotionStep();
  EXPECT_EQ(fighter_->FightMotion, 0);
  EXPECT_EQ(fighter_->ScreenX, 300);
}

TEST_F(FighterMotionTest, ThePosePanelWaits) {
  EXPECT_FALSE(fighter_->TrySetPose(30, 5, 500));
  EXPECT_EQ(fighter_->Pose, 30);
  EXPECT_EQ(fighter_->PoseValue, 5);
  clock_.Advance(499);
  EXPECT_TRUE(fighter_->TrySetPose(31, 6, 500));
  EXPECT_EQ(fighter_->Pose, 30);
  clock_.Advance(1);
  EXPECT_FALSE(fighter_->TrySetPose(31, 6, 500));
  EXPECT_EQ(fighter_->Pose, 31);
}

TEST_F(FighterMotionTest, TheFrameStepMovesFightersAndSkipsTheReplacedSlotsNumbersOnce) {
  TFightField& field = *g_FightField;
  field.AttackFrame = 3;
  field.AttackTickTime = clock_.GetTickCount();
  TFightField::AddNumber(*fighter_, "5", 3, 300, 400, 300, 200, 0.12, 8);
  fighter_->TargetX = 400;
  field.ReplacedSlot = 1;
  clock_.Advance(250);
  field.AttackTick();
  EXPECT_EQ(field.AttackFrame, 0);
  EXPECT_EQ(fighter_->ScreenX, 390);
  EXPECT_EQ(field.ReplacedSlot, 0);
  EXPECT_EQ(fighter_->Numbers[0]->Y, 400);  // its numbers wait this frame
  clock_.Advance(100);
  field.AttackTick();
  EXPECT_EQ(field.AttackFrame, 0);
  EXPECT_EQ(fighter_->Numbers[0]->Y, 400 - 42);
}

}  // namespace

}  // namespace fighter_motion_test
