// The hit-mouse game on the fake clock with scripted random numbers: the animal by the game
// number, the countdown, the clock and its result, strikes on animals, bombs and nothing,
// the hammer's two phases, and how many targets come up at once.
#include "minigames/HitMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arcade_sound.h"
#include "minigames_fixture.h"
#include "support/geometry.h"
#include "ui/jo_Cursor.h"

namespace minigames_test {
namespace {

using HitGame = CH_THitMouseGame;

class HitMouseTest : public MiniGameFixture {
 protected:
  TMouseInfo mouse;
  ScopedGlobal<TMouseInfo*> mouse_{MouseInfo, &mouse};
  int32_t MouseInfoCursor() const { return mouse.GameKind; }
  HitGame* Hit() const { return dynamic_cast<HitGame*>(manage.Game(kHitMouseOp)); }
  // 57/1 for op 3 with the game number, then the start button.
  void StartHit(const char* number = "F82A") {
    Dispatch(std::string("39 01 03 ") + number + " 00");
    start.ButtonClick(1);
    Sent();
  }
  void Step(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
  }
  // Past the countdown: 3, 2, 1, "Go" a second each, then play.
  void Play() {
    for (int i = 0; i < 5; ++i) Step(1000);
    Step(0);
    ASSERT_EQ(Hit()->HitState, HitGame::kPlaying);
  }
  // A target standing fully up in hole `i` (0-based).
  void Raise(int i, bool animal) {
    HitGame::THole& hole = Hit()->Holes[static_cast<size_t>(i)];
    hole.State = HitGame::kUp;
    hole.RiseFrame = 5;
    hole.IsAnimal = animal ? 1 : 0;
    hole.Timer = h.clock.GetTickCount();
  }
  // A point inside the fully risen target of hole `i`.
  TPoint Inside(int i) const {
    const HitGame::THole& hole = Hit()->Holes[static_cast<size_t>(i)];
    return {hole.X + 50, hole.Y + 30};
  }
  int Busy() const {
    int n = 0;
    for (const HitGame::THole& hole : Hit()->Holes) n += hole.State != HitGame::kEmpty ? 1 : 0;
    return n;
  }
};

TEST_F(HitMouseTest, TheGameNumberChoosesTheAnimalAndTheStartPicture) {
  const struct {
    const char* number;
    uint8_t kind;
    const char* picture;
  } cases[] = {
      {"F82A", HitGame::kMouse, "HitMouse_Exp_Form"},    // 11000
      {"3F4A", HitGame::kMouse, "HitMouse_Exp_Form"},    // 19007
      {"0846", HitGame::kTurtle, "HitTurtle_Exp_Form"},  // 17928
      {"1027", HitGame::kRabbit, "HitRabit_Exp_Form"},   // 10000
  };
  for (const auto& c : cases) {
    Dispatch(std::string("39 01 03 ") + c.number + " 00");
    ASSERT_NE(Hit(), nullptr);
    EXPECT_EQ(Hit()->AnimalKind, c.kind) << c.number;
    EXPECT_EQ(start.PictureName, c.picture) << c.number;
    Dispatch("39 02");
    EXPECT_EQ(Hit(), nullptr);
  }
}

// The start window shows the game's forty seconds as a picture: at (60, 406) over the mouse's
// explanation, at (62, 414) over the rabbit's and the turtle's.
TEST_F(HitMouseTest, TheStartWindowShowsTheFortySecondsPicture) {
  constexpr uint32_t kColour = 0xC000C0;
  h.AddSolidPicture("HitMouse_40s", 20, 10, kColour);
  const uint16_t pixel = testing_support::UIHarness::PixelOf(kColour);
  const struct {
    const char* number;
    TPoint at;
    TPoint other;
  } cases[] = {{"F82A", {60, 406}, {62 + 19, 414 + 9}}, {"1027", {62, 414}, {60, 406}}};
  for (const auto& c : cases) {
    Dispatch(std::string("39 01 03 ") + c.number + " 00");
    ASSERT_TRUE(start.Visible);
    h.ClearScreen();
    h.Frame();
    EXPECT_EQ(h.Pixel(start.Left + c.at.X, start.Top + c.at.Y), pixel) << c.number;
    EXPECT_NE(h.Pixel(start.Left + c.other.X, start.Top + c.other.Y), pixel) << c.number;
    Dispatch("39 02");
  }
}

TEST_F(HitMouseTest, NothingRunsBeforeTheStartButton) {
  Dispatch("39 01 03 F82A 00");
  for (int i = 0; i < 10; ++i) Step(1000);
  EXPECT_EQ(Hit()->HitState, HitGame::kCountdown);
  EXPECT_EQ(Hit()->Countdown, 4);
  EXPECT_FALSE(explain.Visible);
  start.ButtonClick(1);
  Step(0);
  EXPECT_TRUE(explain.Visible);
}

TEST_F(HitMouseTest, TheCountdownThenFortySecondsThenTheResultThreeSecondsLater) {
  StartHit();
  std::vector<int32_t> counted;
  for (int i = 0; i < 4; ++i) {
    Step(1000);
    counted.push_back(Hit()->Countdown);
  }
  EXPECT_EQ(counted, (std::vector<int32_t>{3, 2, 1, 0}));
  Step(0);
  EXPECT_EQ(Hit()->HitState, HitGame::kCountdown) << "\"Go\" stays a second";
  Step(1000);
  Step(0);
  EXPECT_EQ(Hit()->HitState, HitGame::kPlaying);
  EXPECT_EQ(Hit()->TimeLeft, 40);
  for (int i = 0; i < 39; ++i) Step(1000);
  EXPECT_EQ(Hit()->TimeLeft, 1);
  Hit()->Score = 30;
  Step(1000);
  EXPECT_EQ(Hit()->TimeLeft, 0);
  EXPECT_EQ(Hit()->HitState, HitGame::kTimeUp);
  Sent();
  Step(2999);
  EXPECT_TRUE(Sent().empty());
  Step(1);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"});
  EXPECT_EQ(Hit()->HitState, HitGame::kFinished);
  EXPECT_FALSE(explain.Visible);
  Step(5000);
  EXPECT_TRUE(Sent().empty()) << "the result goes once";
  Dispatch("39 02");
  EXPECT_EQ(manage.Op(), 0);
  EXPECT_TRUE(buttons.Visible);
}

TEST_F(HitMouseTest, TwentyNinePointsLoseAndThirtyWin) {
  for (const auto& [score, sent] : {std::pair{29, "39 01 00"}, std::pair{30, "39 01 01"}}) {
    StartHit();
    Play();
    Hit()->TimeLeft = 1;
    Hit()->Score = score;
    Step(1000);
    Step(3000);
    EXPECT_EQ(Sent(), std::vector<std::string>{sent}) << score;
    Dispatch("39 02");
  }
}

TEST_F(HitMouseTest, AnAnimalStruckScoresAndShowsItsStruckFrames) {
  StartHit();
  Play();
  for (uint8_t rise = 1; rise <= 5; ++rise) {
    Raise(2, true);
    Hit()->Holes[2].RiseFrame = rise;
    Hit()->HammerState = 0;
    h.ClickAt({Hit()->Holes[2].X + 50, Hit()->Holes[2].Y + 40});
    EXPECT_EQ(Hit()->Holes[2].State, HitGame::kStruck) << int{rise};
    EXPECT_EQ(Hit()->Holes[2].HitFrame, 6 - rise);
    EXPECT_EQ(Hit()->Holes[2].RiseFrame, 0);
  }
  EXPECT_EQ(Hit()->Score, 5);
  EXPECT_TRUE(Hit()->LightOn);
  // The struck frames run on every 200 ms and the hole empties past frame 4.
  Hit()->Holes[2].HitFrame = 3;
  Hit()->Holes[2].Timer = h.clock.GetTickCount();
  h.clock.ScriptRandom({0, 0, 0, 0, 0, 0, 0});  // every spawn try lands on the busy hole 1
  Raise(0, true);
  Step(200);
  EXPECT_EQ(Hit()->Holes[2].HitFrame, 4);
  Step(200);
  EXPECT_EQ(Hit()->Holes[2].State, HitGame::kEmpty);
  EXPECT_EQ(Hit()->Holes[2].HitFrame, 0);
}

TEST_F(HitMouseTest, ABombTakesThreePointsButNeverBelowNought) {
  const struct { int32_t before, after; } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 4}};
  StartHit();
  Play();
  for (const auto& c : cases) {
    Hit()->Score = c.before;
    Hit()->HammerState = 0;
    Raise(3, false);
    h.ClickAt(Inside(3));
    EXPECT_EQ(Hit()->Score, c.after) << c.before;
    EXPECT_EQ(Hit()->Holes[3].State, HitGame::kEmpty);
  }
}

TEST_F(HitMouseTest, AStrikeOnNothingSwingsAndTheNextWaitsForBothHammerPhases) {
  StartHit();
  Play();
  h.ClickAt({10, 10});
  EXPECT_EQ(Hit()->HammerState, 2);
  EXPECT_EQ(MouseInfoCursor(), HitGame::kHammerReady) << "the cursor follows at the next step";
  Raise(0, true);
  h.clock.ScriptRandom({0, 0, 0, 0, 0, 0, 0});
  // A click spends a frame before the press and one after (the toolkit's 30 ms each): this
  // one strikes 60 ms after the first, before the step that lifts the hammer.
  h.ClickAt(Inside(0));
  EXPECT_EQ(Hit()->Holes[0].State, HitGame::kUp) << "the hammer is still down";
  EXPECT_EQ(Hit()->HammerState, 2);
  Step(0);  // 90 ms on: the hammer lifts
  EXPECT_EQ(MouseInfoCursor(), HitGame::kHammerDown);
  EXPECT_EQ(Hit()->HammerState, 1);
  h.ClickAt(Inside(0));
  EXPECT_EQ(Hit()->Holes[0].State, HitGame::kUp) << "the hammer is lifting";
  Step(0);  // 60 ms into the lift: ready again
  EXPECT_EQ(MouseInfoCursor(), HitGame::kHammerUp);
  EXPECT_EQ(Hit()->HammerState, 0);
  h.ClickAt(Inside(0));
  EXPECT_EQ(Hit()->Holes[0].State, HitGame::kStruck);
}

TEST_F(HitMouseTest, OfTwoOverlappingTargetsTheLowerNumberedHoleIsHit) {
  StartHit();
  Play();
  Raise(1, true);
  Raise(4, true);
  Hit()->Holes[4].X = Hit()->Holes[1].X;
  Hit()->Holes[4].Y = Hit()->Holes[1].Y;
  h.ClickAt(Inside(1));
  EXPECT_EQ(Hit()->Holes[1].State, HitGame::kStruck);
  EXPECT_EQ(Hit()->Holes[4].State, HitGame::kUp);
  EXPECT_EQ(Hit()->Score, 1);
}

TEST_F(HitMouseTest, TheTurtlesHitBoxSitsTwentyPixelsHigher) {
  StartHit("0846");
  Play();
  Raise(0, true);
  const HitGame::THole& hole = Hit()->Holes[0];
  // Rise frame 5: 26..83 across, -28..48 down for the others, -48..28 for the turtle.
  EXPECT_TRUE(Hit()->Hits(hole, hole.X + 26, hole.Y - 48));
  EXPECT_FALSE(Hit()->Hits(hole, hole.X + 26, hole.Y + 29));
  EXPECT_FALSE(Hit()->Hits(hole, hole.X + 25, hole.Y));
  Raise(0, false);
  EXPECT_TRUE(Hit()->Hits(hole, hole.X + 30, hole.Y + 48)) << "bombs keep their box";
}

TEST_F(HitMouseTest, TheFirstSecondSpawnsOneTargetTheLastTwentyUpToThree) {
  StartHit();
  Play();
  // TimeLeft 40: one target, only while fewer than two holes are busy.
  h.clock.ScriptRandom({2, 10, 4, 10});
  Step(0);
  EXPECT_EQ(Busy(), 1);
  EXPECT_EQ(Hit()->Holes[2].State, HitGame::kRising);
  EXPECT_EQ(Hit()->Holes[2].IsAnimal, 1);
  Step(0);
  EXPECT_EQ(Busy(), 2);
  EXPECT_EQ(Hit()->Holes[4].State, HitGame::kRising);
  Step(0);
  EXPECT_EQ(Busy(), 2) << "two busy holes: nothing new";
  // The last 20 seconds: three at once while fewer than four are busy; a try on a busy
  // hole is lost, and Random(101) above 75 makes a bomb.
  for (HitGame::THole& hole : Hit()->Holes) {
    hole.State = HitGame::kEmpty;
    hole.RiseFrame = 0;
  }
  Hit()->TimeLeft = 19;
  Hit()->ClockTime = h.clock.GetTickCount();
  h.clock.ScriptRandom({0, 75, 0, 1, 76, 3, 0, 6, 0});
  Step(0);
  EXPECT_EQ(Busy(), 3);
  EXPECT_EQ(Hit()->Holes[0].IsAnimal, 1);
  EXPECT_EQ(Hit()->Holes[1].IsAnimal, 0);
  EXPECT_EQ(Hit()->Holes[3].IsAnimal, 1);
  EXPECT_EQ(Hit()->Holes[6].State, HitGame::kEmpty) << "the limit of three stops the tries";
}

TEST_F(HitMouseTest, ATargetRisesStaysUpAndSinksByTheClocksTiming) {
  StartHit();
  Play();
  Hit()->Holes[0].State = HitGame::kRising;
  Hit()->Holes[0].Timer = h.clock.GetTickCount();
  // TimeLeft 40: 120 ms a frame, 600 ms up. The one busy hole lets one more spawn each
  // step, so every try is scripted onto hole 1.
  for (int frame = 1; frame <= 5; ++frame) {
    h.clock.ScriptRandom({0, 0, 0, 0, 0, 0, 0});
    Step(120);
    EXPECT_EQ(Hit()->Holes[0].RiseFrame, frame);
  }
  EXPECT_EQ(Hit()->Holes[0].State, HitGame::kUp);
  h.clock.ScriptRandom({0, 0, 0, 0, 0, 0, 0});
  Step(599);
  EXPECT_EQ(Hit()->Holes[0].State, HitGame::kUp);
  h.clock.ScriptRandom({0, 0, 0, 0, 0, 0, 0});
  Step(1);
  EXPECT_EQ(Hit()->Holes[0].State, HitGame::kSinking);
  for (int frame = 4; frame >= 1; --frame) {
    h.clock.ScriptRandom({0, 0, 0, 0, 0, 0, 0});
    Step(120);
    EXPECT_EQ(Hit()->Holes[0].RiseFrame, frame);
  }
  h.clock.ScriptRandom({1, 0, 1, 1, 1, 1, 1});
  Step(120);
  EXPECT_EQ(Hit()->Holes[0].State, HitGame::kEmpty);
  EXPECT_EQ(Hit()->Holes[0].RiseFrame, 0);
}

TEST_F(HitMouseTest, LeavingSendsNoughtAtOnceAndTheClockSendsNothingMore) {
  StartHit();
  Play();
  Hit()->Score = 35;
  explain.ExitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  for (int i = 0; i < 50; ++i) Step(1000);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(HitMouseTest, ALeaveAfterTheResultRepeatsTheResult) {
  StartHit();
  Play();
  Hit()->TimeLeft = 1;
  Hit()->Score = 31;
  Step(1000);
  Step(3000);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"});
  Step(1000);
  explain.ExitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 01"}) << "a won game is not turned into a loss";
}

TEST_F(HitMouseTest, TheCountdownTheMusicAStrikeAndABombSound) {
  ArcadeSound sound(folder.path());
  StartHit();
  Step(1000);
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\Wav1605.wav")) << "3";
  Step(1000);
  Step(1000);
  ArcadeSound::Quiet();
  Step(1000);
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\Wav1610.wav")) << "0";
  EXPECT_FALSE(ArcadeSound::Playing("Sound\\Wav1605.wav"));
  Step(1000);
  Step(0);
  ASSERT_EQ(Hit()->HitState, HitGame::kPlaying);
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0019.wav");
  ArcadeSound::Quiet();
  Raise(2, true);
  h.ClickAt(Inside(2));
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\Wav1611.wav"));
  ArcadeSound::Quiet();
  Hit()->HammerState = 0;
  Raise(3, false);
  h.ClickAt(Inside(3));
  EXPECT_TRUE(ArcadeSound::Playing("Sound\\SEB0008.wav"));
  EXPECT_FALSE(ArcadeSound::Playing("Sound\\Wav1611.wav"));
}

}  // namespace
}  // namespace minigames_test
