// The pumpkin game on the fake clock with scripted random numbers: the aim's swing, the bomb
// armed in the countdown, the flight and the hit, ghosts rising, grabbing and going home, the
// lost spawn, the end and the report that repeats until the server's end.
#include "minigames/Pumpkin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arcade_sound.h"
#include "minigames_fixture.h"
#include "support/big5_literal.h"
#include "ui/Se_HInput.h"

namespace minigames_test {
namespace {

class PumpkinTest : public MiniGameFixture {
 protected:
  PumpkinTest() { PumpkinAimAngle() = 0; }
  TPumpkin* Pumpkin() const { return dynamic_cast<TPumpkin*>(manage.Game(kPumpkinOp)); }
  void StartPumpkin() {
    Dispatch("39 01 11 0000 00");
    ASSERT_NE(Pumpkin(), nullptr);
    start.ButtonClick(1);
    Sent();
  }
  // One frame: the update pass and the draw pass, each with its step.
  void Frame(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  void Play() {
    for (int i = 0; i < 5; ++i) Frame(1000);
    Frame(0);
    ASSERT_EQ(Pumpkin()->State, TPumpkin::kPlaying);
  }
  pumpkin::TGhost& Ghost(int i) { return Pumpkin()->Objects.Ghost(i); }
};

TEST_F(PumpkinTest, TheGhostsWaitInTheirHoles) {
  StartPumpkin();
  EXPECT_TRUE(pumpkinForm.Visible);
  const int32_t holes[] = {55, 110, 165, 220, 275, 722, 667, 612, 557, 502};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(Ghost(i).PosX, holes[i - 1]) << i;
    EXPECT_EQ(Ghost(i).PosY, 600);
    EXPECT_EQ(Ghost(i).Active, 0);
  }
  Dispatch("39 02");
  EXPECT_EQ(Pumpkin(), nullptr);
  EXPECT_FALSE(pumpkinForm.Visible);
}

TEST_F(PumpkinTest, TheAimSwingsTwiceAFrameAndTheAngleOutlivesTheGame) {
  StartPumpkin();
  Play();
  // The play began in the last frame's two steps.
  const double before = PumpkinAimAngle();
  Frame();
  EXPECT_NEAR(PumpkinAimAngle() - before, 0.12, 1e-9);
  EXPECT_EQ(Pumpkin()->Objects.Bomb->PosX, Pumpkin()->Tip.X);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_EQ(Pumpkin()->SwingDirection, 1) << "past 1.6 the swing turns";
  const double kept = PumpkinAimAngle();
  Dispatch("39 02");
  StartPumpkin();
  EXPECT_EQ(PumpkinAimAngle(), kept);
  // The arrow stands where the angle puts it: 50 pixels from the launcher.
  const TPoint tip = Pumpkin()->Tip;
  EXPECT_NEAR(std::hypot(tip.X - 400.0, tip.Y - 309.0), 50, 1);
}

TEST_F(PumpkinTest, AClickInTheCountdownArmsTheBombAndItFliesWhenPlayBegins) {
  StartPumpkin();
  manage.MouseDown(kMouseLeft, 0, 10, 10);
  pumpkin::TBomb& bomb = *Pumpkin()->Objects.Bomb;
  EXPECT_EQ(bomb.Active, 1);
  EXPECT_EQ(Pumpkin()->LaunchPoint, (TPoint{400, 359}));
  for (int i = 0; i < 4; ++i) Frame(1000);
  EXPECT_EQ(bomb.PosY, 359) << "still on the tip";
  // The countdown passes below 0 in the update pass; the draw pass's step then plays.
  Frame(1000);
  EXPECT_EQ(Pumpkin()->State, TPumpkin::kPlaying);
  EXPECT_EQ(bomb.PosY, 374);
  // Straight down: 15 pixels a step, two steps a frame.
  Frame(0);
  EXPECT_EQ(bomb.PosX, 400);
  EXPECT_EQ(bomb.PosY, 404);
}

TEST_F(PumpkinTest, AGhostRisesGrabsThePumpkinAndAnUncaughtOneRestsHomeForGood) {
  StartPumpkin();
  Play();
  pumpkin::TGhost& ghost = Ghost(1);
  ghost.Active = 1;
  ghost.PosY = 231;
  Frame();
  EXPECT_EQ(ghost.PosY, 229);
  EXPECT_EQ(ghost.Falling, 1);
  ghost.PosY = 600;
  Frame();
  EXPECT_EQ(Pumpkin()->Lives, 2);
  EXPECT_EQ(ghost.PosY, 600);
  EXPECT_EQ(ghost.Hit, 1);
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(ghost.PosY, 600) << "it never rises again";
  EXPECT_EQ(ghost.Active, 1);
  EXPECT_EQ(Pumpkin()->Lives, 2) << "and costs nothing more";
}

TEST_F(PumpkinTest, ASpawnOnAnActiveGhostIsLost) {
  StartPumpkin();
  Play();
  Ghost(3).Active = 1;
  Ghost(3).PosY = 500;
  Pumpkin()->SpawnCounter = 19;
  h.clock.ScriptRandom({2});
  manage.UpdateFrame();
  EXPECT_EQ(Ghost(3).PosY, 499) << "left alone, one step up";
  for (int i = 1; i <= 10; ++i)
    if (i != 3) EXPECT_EQ(Ghost(i).Active, 0) << i;
  Pumpkin()->SpawnCounter = 19;
  h.clock.ScriptRandom({4});
  manage.UpdateFrame();
  EXPECT_EQ(Ghost(5).Active, 1);
}

TEST_F(PumpkinTest, TheHitTestWidensTheGhostsBoxByTheMargin) {
  pumpkin::TGhost ghost(-1);
  ghost.PosX = 100;
  ghost.PosY = 300;
  const struct {
    int32_t x, y;
    uint8_t hit;
    bool hits;
  } cases[] = {
      {100, 300, 0, true},  {139, 300, 0, true},  {141, 300, 0, false}, {100, 369, 0, true},
      {100, 371, 0, false}, {100, 300, 1, false}, {10, 300, 0, false},  {100, 600, 0, false},
  };
  for (const auto& c : cases) {
    pumpkin::TBomb bomb(-1);
    bomb.PosX = c.x;
    bomb.PosY = c.y;
    bomb.Hit = c.hit;
    EXPECT_EQ(pumpkin::TobjManage::HitTest(ghost, bomb, 20, 30, 30), c.hits) << c.x << "," << c.y;
  }
}

TEST_F(PumpkinTest, ABombHitScoresAndTheCaughtGhostDropsHome) {
  StartPumpkin();
  Play();
  // Ghost 7 at x 667 sinks to 301; the bomb, flying right and level, steps from 687 to 702,
  // inside the ghost's box once the margin and the bomb's (here empty) size are counted.
  pumpkin::TGhost& ghost = Ghost(7);
  ghost.Active = 1;
  ghost.Falling = 1;
  ghost.PosY = 300;
  pumpkin::TBomb& bomb = *Pumpkin()->Objects.Bomb;
  bomb.Active = 1;
  bomb.PosX = 687;
  bomb.PosY = 340;
  Pumpkin()->LaunchPoint = {687, 340};
  Pumpkin()->LaunchDX = 287;
  Pumpkin()->LaunchDY = 31;
  Pumpkin()->Slope = 0;
  manage.UpdateFrame();
  EXPECT_EQ(Pumpkin()->Score, 1);
  EXPECT_EQ(ghost.Hit, 1);
  EXPECT_EQ(ghost.Falling, 0);
  EXPECT_EQ(bomb.Hit, 1);
  for (int i = 0; i < 40 && ghost.Active != 0; ++i) Frame();
  EXPECT_EQ(ghost.Active, 0);
  EXPECT_EQ(ghost.Hit, 0);
  EXPECT_EQ(ghost.PosY, 600);
  EXPECT_EQ(Pumpkin()->Lives, 3);
  EXPECT_EQ(bomb.Active, 0) << "the bomb is back on the arrow";
}

TEST_F(PumpkinTest, LivesGoneBeforeTimeLoseEvenWithThirtyPoints) {
  StartPumpkin();
  Play();
  Pumpkin()->Score = 30;
  Pumpkin()->Lives = 0;
  Frame();
  EXPECT_EQ(Pumpkin()->State, TPumpkin::kOver);
  EXPECT_FALSE(Pumpkin()->Won());
  Frame(3000);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
}

TEST_F(PumpkinTest, ThirtyPointsWinAndALateServerGetsOneReportASecond) {
  StartPumpkin();
  Play();
  Pumpkin()->Score = 30;
  Pumpkin()->TimeLeft = 0;
  Frame();
  ASSERT_TRUE(Pumpkin()->Won());
  Frame(3000);
  std::vector<std::string> all = Sent();
  // Every frame asks again; 30 ms frames with the game's 50 ms pause make 2 s in 25 frames.
  for (int frame = 0; frame < 25; ++frame) {
    Frame(30);
    for (const std::string& s : Sent()) all.push_back(s);
  }
  EXPECT_EQ(all, (std::vector<std::string>{"39 01 01", "39 01 01"}));
  Dispatch("39 02");
  EXPECT_EQ(Pumpkin(), nullptr);
  EXPECT_TRUE(buttons.Visible);
}

TEST_F(PumpkinTest, LeavingLosesAndThePlayStops) {
  StartPumpkin();
  Play();
  Pumpkin()->Score = 40;
  pumpkinForm.ExitButton->OnMouseUp();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  for (int i = 0; i < 60; ++i) Frame(1000);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(pumpkinForm.Visible);
}

TEST_F(PumpkinTest, TheCountdownTheMusicAndAHitSound) {
  ArcadeSound sound(folder.path());
  StartPumpkin();
  Frame(1000);
  EXPECT_TRUE(ArcadeSound::Playing("sound\\wav0145.wav"));
  for (int i = 0; i < 2; ++i) Frame(1000);
  ArcadeSound::Quiet();
  Frame(1000);
  EXPECT_TRUE(ArcadeSound::Playing("sound\\wav1610.wav")) << "0";
  EXPECT_FALSE(ArcadeSound::Playing("sound\\wav0145.wav"));
  Frame(1000);
  ASSERT_EQ(Pumpkin()->State, TPumpkin::kPlaying);
  EXPECT_EQ(CurrentMusic, "sound\\BGM0019.wav");
  ArcadeSound::Quiet();
  // The hit of the bomb-hit case above.
  pumpkin::TGhost& ghost = Ghost(7);
  ghost.Active = 1;
  ghost.Falling = 1;
  ghost.PosY = 300;
  pumpkin::TBomb& bomb = *Pumpkin()->Objects.Bomb;
  bomb.Active = 1;
  bomb.PosX = 687;
  bomb.PosY = 340;
  Pumpkin()->LaunchPoint = {687, 340};
  Pumpkin()->LaunchDX = 287;
  Pumpkin()->LaunchDY = 31;
  Pumpkin()->Slope = 0;
  manage.UpdateFrame();
  ASSERT_EQ(Pumpkin()->Score, 1);
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\Wav1611.wav"));
}

TEST_F(PumpkinTest, TheWindowHoldsItsExitButton) {
  StartPumpkin();
  ASSERT_TRUE(pumpkinForm.Visible);
  EXPECT_EQ(pumpkinForm.GetScreenRect(), (TRect{230, 30, 1062, 670}));
  EXPECT_EQ(pumpkinForm.ExitButton->GetScreenRect(), (TRect{930, 630, 1007, 670}));
  EXPECT_EQ(pumpkinForm.ExitButton->Hint, "離開"_b5);
}

}  // namespace
}  // namespace minigames_test
