/*
 * Drives the pictures, ground and actors of a film step by step under a fake clock, so that
 * movement and frames can be checked to the pixel. SetUp takes a block and puts the object on step
 * 0, Advance goes on to the next step, and MoveStep or MoveCamera moves it by the time that has
 * passed on the clock. An actor's Advance also reports sounds to a TMovieSoundCalls, which
 * SoundLog records as text. The last record of an actor is not walked to: reaching it sets
 * Stopped, so the walking tests use a LastStep of 2 or more.
 */
#include "graphics/FT_Movie_Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"

namespace FT_Movie_Object_test {

namespace {

// The clock is declared first because scoped_ is built from it; members are destroyed in reverse
// order, so scoped_ also goes before the clock does.
class MovieObjectTest : public ::testing::Test {
 protected:
  platform::FakeClock clock_;
  platform::ScopedClock scoped_{clock_};
};

// Records what the steps ask of the sounds; a looped sound gets the next slot from 5 on.
struct SoundLog final : TMovieSoundCalls {
  // A sound played once returns 0, which stands for no slot, so it can be neither stopped nor
  // replaced later.
  int32_t Play(int32_t number, bool looped, int32_t replaceSlot) override {
    calls.push_back((looped ? "loop " : "once ") + std::to_string(number) + " over " +
                    std::to_string(replaceSlot));
    return looped ? nextSlot++ : 0;
  }
  void Stop(int32_t slot) override { calls.push_back("stop " + std::to_string(slot)); }
  std::vector<std::string> calls;
  int32_t nextSlot = 5;
};

TMovieRoleStep Step(int32_t x, int32_t y, int32_t speed = 4) {
  TMovieRoleStep s;
  s.X = x;
  s.Y = y;
  s.SpeedKind = speed;
  s.Facing = kFacingFromMovement;
  return s;
}

TEST_F(MovieObjectTest, PictureWithTwoPlaysOfFourFramesThenGone) {
  Tft_Picture picture;
  TMoviePictureBlock block;
  block.Rows = 4;
  block.Columns = 1;
  block.FrameInterval = 100;
  block.PlayCount = 2;
  block.Steps.resize(1);
  picture.SetUp(block);
  std::vector<int32_t> shown;
  for (int i = 0; i < 10; ++i) {
    shown.push_back(picture.FrameToDraw());
    // An interval of 100 ms is over only when more than 100 ms have passed; advancing by exactly
    // 100 would leave the frame unchanged.
    clock_.Advance(101);
  }
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 1, 2, 3, 4, 0, 0}));
}

TEST_F(MovieObjectTest, HeldFrameCountsNoPlays) {
  Tft_Picture picture;
  TMoviePictureBlock block;
  block.Rows = 4;
  block.FrameInterval = 10;
  block.PlayCount = 1;
  // A held frame wins over the animation: the interval runs out 20 times, yet frame 3 stays and no
  // play is used up.
  block.Steps = {TMoviePictureStep{.HeldFrame = 3}};
  picture.SetUp(block);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(picture.FrameToDraw(), 3);
    clock_.Advance(11);
  }
  EXPECT_EQ(picture.PlayCount, 1);
}

TEST_F(MovieObjectTest, PictureSourceRectsStayInsideThePicture) {
  Tft_Picture picture;
  picture.Width = 60;
  picture.Height = 120;
  picture.Rows = 4;
  picture.Columns = 2;
  // Frames are numbered from 1 and run down the rows: each is 60 / 2 = 30 wide and 120 / 4 = 30
  // high, so frame 4 starts at 3 * 30 = 90.
  EXPECT_EQ(picture.SourceRect(1), (TRect{0, 0, 30, 30}));
  EXPECT_EQ(picture.SourceRect(4), (TRect{0, 90, 30, 120}));
  // Frames past the rows would read below the picture: nothing is drawn.
  EXPECT_EQ(picture.SourceRect(5), TRect());
  // Zero or negative counts cannot divide the picture, and 120 / 500 gives a height of 0; all of
  // these yield an empty rectangle.
  for (auto [rows, columns] : {std::pair{0, 1}, {1, 0}, {-2, 1}, {500, 1}}) {
    picture.Rows = rows;
    picture.Columns = columns;
    EXPECT_EQ(picture.SourceRect(1), TRect()) << rows << "x" << columns;
  }
  picture.Rows = 0;
  picture.PlayCount = 3;
  EXPECT_EQ(picture.FrameToDraw(), 0);
}

TEST_F(MovieObjectTest, CameraStopsAtTheGroundsEdges) {
  Tft_Ground ground;
  ground.SetUp(TMovieGroundBlock{"g", 0, 1, {{400, 300, 0, 4}, {5000, 2000, 0, 7}}});
  ground.GroundWidth = 1500;
  ground.GroundHeight = 900;
  EXPECT_EQ(ground.X, 0);
  EXPECT_EQ(ground.Y, 0);
  ground.Advance();
  clock_.Advance(1000);
  ground.MoveCamera();
  // The camera record names the centre of an 800 x 600 view, so (400, 300) gave the corner (0, 0).
  // For (5000, 2000) the corner would be (4600, 1700), but it is held at 1500 - 800 = 700 and 900
  // - 600 = 300. Standing at the edge counts as having arrived.
  EXPECT_EQ(ground.X, 700);
  EXPECT_EQ(ground.Y, 300);
  EXPECT_TRUE(ground.OnTarget());
}

TEST_F(MovieObjectTest, ActorMovesAlongTheStraightLine) {
  Tft_Role role;
  TMovieRoleBlock block;
  block.LastStep = 2;
  block.Steps = {Step(0, 0), Step(100, 30, 5), Step(100, 30)};
  role.SetUp(block);
  SoundLog sounds;
  role.Advance(sounds);
  // Speed kind 5: 0.4 px/ms; 25 ms give r = 10 on the long axis, 3 on the short.
  clock_.Advance(25);
  role.MoveStep();
  EXPECT_EQ(role.X, 10);
  EXPECT_EQ(role.Y, 3);
  clock_.Advance(25);
  role.MoveStep();
  EXPECT_EQ(role.X, 20);
  EXPECT_EQ(role.Y, 6);
  // At 0.4 px/ms this time would cover 400 px, far more than is left; the actor ends on the target
  // and does not run past it.
  clock_.Advance(1000);
  role.MoveStep();
  EXPECT_TRUE(role.OnTarget());
}

TEST_F(MovieObjectTest, FacingFollowsTheMovementAndIsKeptAfterTheStop) {
  Tft_Role role;
  TMovieRoleBlock block;
  block.LastStep = 2;
  block.Facing = 4;
  block.Steps = {Step(50, 500), Step(50, 100), Step(50, 100)};
  role.SetUp(block);
  SoundLog sounds;
  role.Advance(sounds);
  EXPECT_EQ(role.FacingFor(), 0);
  clock_.Advance(5000);
  role.MoveStep();
  role.Arrive();
  // The order matters: MoveStep reaches the target, Arrive closes the step, and this Advance comes
  // to the last record and stops the actor. The facing stays 0 from the upward walk and does not
  // fall back to the block's 4.
  role.Advance(sounds);
  EXPECT_TRUE(role.Stopped);
  EXPECT_EQ(role.FacingFor(), 0);

  // Facings count anticlockwise from 0 for up, with y growing downwards: 2 is left, 4 down, 6
  // right, and the odd values are diagonals. A small offset on one axis is ignored, so (100, 10)
  // is plain right. Poses 16 and 26 change the answer: (100, 100) gives 1 instead of 5, and (-100,
  // 10) gives 0 instead of 2.
  struct Case {
    int32_t tx, ty, pose, facing;
  } cases[] = {{-100, 100, 8, 3}, {-100, -100, 8, 1}, {100, 100, 8, 5},
               {100, -100, 8, 7}, {100, 10, 8, 6},    {-100, 10, 8, 2},
               {10, 100, 8, 4},   {100, 100, 16, 1},  {-100, 10, 26, 0}};
  for (const Case& c : cases) {
    Tft_Role r;
    r.SetUp(block);
    r.Pose = c.pose;
    r.TargetX = r.X + c.tx;
    r.TargetY = r.Y + c.ty;
    EXPECT_EQ(r.FacingFor(), c.facing) << c.tx << "," << c.ty << " pose " << c.pose;
  }
}

TEST_F(MovieObjectTest, TrailKeepsFivePositionsAndAfterimagesFade) {
  Tft_Role role;
  TMovieRoleBlock block;
  block.LastStep = 2;
  block.Steps = {Step(0, 0), Step(1000, 0, 3), Step(1000, 0)};
  role.SetUp(block);
  SoundLog sounds;
  role.Advance(sounds);
  for (int i = 0; i < 7; ++i) {
    clock_.Advance(101);
    role.MoveStep();
  }
  // Speed kind 3: 8 px per 101 ms; each entry is the position before that step's move.
  EXPECT_EQ(role.Trail[1].X, 48);
  // The positions before the seven moves were 0, 8, 16 and so on to 48. Entry 1 is the newest and
  // entry 5 the oldest, so 0 and 8 have dropped out.
  EXPECT_EQ(role.Trail[5].X, 16);
  std::vector<int32_t> alphas;
  for (int i = 1; i <= 5; ++i) alphas.push_back(MovieAfterimageAlpha(i));
  EXPECT_EQ(alphas, (std::vector<int32_t>{200, 160, 120, 80, 40}));
}

TEST_F(MovieObjectTest, StepSoundsStartReplaceAndStop) {
  Tft_Role role;
  TMovieRoleBlock block;
  block.LastStep = 6;
  auto withSound = [](int32_t sound, bool loops) {
    TMovieRoleStep s = Step(0, 0);
    s.Sound = sound;
    s.SoundLoops = loops;
    return s;
  };
  block.Steps = {withSound(0, false), withSound(3, false), withSound(3, false), withSound(4, true),
                 withSound(4, true),  withSound(6, false), withSound(0, false)};
  role.SetUp(block);
  SoundLog sounds;
  // Five calls play records 1 to 5. A single sound starts again on each step, while loop 4 runs on
  // when the next step asks for it again. Sound 6 is started before the loop in slot 5 is stopped.
  for (int i = 0; i < 5; ++i) role.Advance(sounds);
  EXPECT_EQ(sounds.calls, (std::vector<std::string>{"once 3 over 0", "once 3 over 0",
                                                    "loop 4 over 0", "once 6 over 0", "stop 5"}));
}

TEST_F(MovieObjectTest, ActorPastItsLastRecordStandsWithTheHeldFrame) {
  Tft_Role role;
  TMovieRoleBlock block;
  block.LastStep = 1;
  block.Steps = {Step(0, 0), Step(300, 0)};
  block.Steps[0].HeldFrame = 2;
  block.Steps[1].Pose = kPoseKeep;
  role.SetUp(block);
  SoundLog sounds;
  role.Advance(sounds);
  EXPECT_TRUE(role.Stopped);
  EXPECT_TRUE(role.OnTarget());
  EXPECT_EQ(role.X, 0);
  // HeldFrame counts from 1 and NextFrame answers from 0, so the 2 of record 0 becomes 1. With one
  // frame in all, the answer is 0.
  EXPECT_EQ(role.NextFrame(6), 1);
  EXPECT_EQ(role.NextFrame(1), 0);
}

TEST_F(MovieObjectTest, ClocksAnswerStrictlyAfterTheirTime) {
  TMovieStamp stamp;
  stamp.Restart();
  clock_.Advance(100);
  EXPECT_FALSE(stamp.Due(100));
  clock_.Advance(1);
  EXPECT_TRUE(stamp.Due(100));
  // A Due that answers true restarts the stamp, so asking twice in a row gives true and then
  // false.
  EXPECT_EQ(stamp.ElapsedMs(), 0);
  Tft_Crunode node;
  node.SetUp({});
  // Indexes outside the table, negative ones included, give 0.
  EXPECT_EQ(node.Duration(0), 0);
  EXPECT_EQ(node.Duration(-1), 0);
  EXPECT_EQ(node.Duration(7), 0);
}

}  // namespace

}  // namespace FT_Movie_Object_test
