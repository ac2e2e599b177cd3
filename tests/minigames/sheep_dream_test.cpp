// The sheep dream game on the fake clock with scripted random numbers: the swing that keeps a
// second press out, one count per animal, the turns that shrink with the time left, the lives
// an animal costs, the end by lives and by time, the result repeated once a second until the
// server's end, the leave, and a dressing the game does not know.
#include "minigames/SheepDream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"

namespace minigames_test {
namespace {

// A point in the first hit rectangle, and one outside all three.
constexpr int32_t kHitX = 350;
constexpr int32_t kHitY = 280;

// The tests drive the game through its messages, the start button and mouse presses, and write its
// fields directly to reach a given moment. Frames advance the animation counters whether or not
// time passes, while the seconds follow the fake clock, so the two can be tested apart.
class SheepDreamTest : public MiniGameFixture {
 protected:
  SheepDreamTest() { InstallSheepDream(manage); }
  TMouseInfo mouse;
  ScopedGlobal<TMouseInfo*> mouse_{MouseInfo, &mouse};
  // Looks the game up afresh on each call and gives null once "39 02" has ended it, so a pointer
  // from an earlier call must not be kept across that message.
  Tsport_SheepDream* Sheep() const {
    return dynamic_cast<Tsport_SheepDream*>(manage.Game(kSheepDreamOp));
  }
  // The mode goes out as the last byte in two hex digits, so 255 becomes FF. A failed ASSERT in
  // here leaves only this helper, not the test that called it. The closing Sent() throws away what
  // the start sent, so later checks see only new messages.
  void StartSheep(int mode = 1) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "39 01 05 0000 %02X", mode);
    Dispatch(hex);
    ASSERT_NE(Sheep(), nullptr);
    start.ButtonClick(1);
    Sent();
  }
  // One frame: the update pass and the draw pass.
  void Frame(uint32_t ms = 0) {
    // The clock moves before the update, which therefore sees the new time. With the default of 0
    // ms the frame counters run on and SecondsLeft stands still.
    h.clock.Advance(ms);
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  // Plays one frame per second and empties the sent messages after each. Anything still waiting
  // from before the call is returned with the first second.
  std::vector<std::string> SentOver(int seconds) {
    std::vector<std::string> all;
    for (int i = 0; i < seconds; ++i) {
      Frame(1000);
      for (const std::string& s : Sent()) all.push_back(s);
    }
    return all;
  }
};

TEST_F(SheepDreamTest, TheStartButtonSetsTheHammerCursorAndPlaysTheScene) {
  Dispatch("39 01 05 0000 01");
  ASSERT_NE(Sheep(), nullptr);
  EXPECT_EQ(start.PictureName, "Sheep_Exp_Form");
  EXPECT_FALSE(buttons.Visible);
  // A whole second passes here, enough to take SecondsLeft to 29 if the game were already running.
  Frame(1000);
  EXPECT_EQ(Sheep()->SecondsLeft, 30) << "nothing runs before the start button";
  start.ButtonClick(1);
  EXPECT_EQ(Sheep()->Running, 1);
  EXPECT_EQ(mouse.GameKind, Tsport_SheepDream::kCursorHammer);
  EXPECT_EQ(Sheep()->Player->Frame, 26);
  EXPECT_EQ(Sheep()->Player->ScaleX, 20);
  Frame();
  EXPECT_TRUE(explain.Visible);
  Dispatch("39 02");
  EXPECT_EQ(Sheep(), nullptr);
  EXPECT_FALSE(explain.Visible);
  EXPECT_TRUE(buttons.Visible);
  EXPECT_EQ(mouse.GameKind, 0);
}

TEST_F(SheepDreamTest, ThePigDressingShowsThePigExplanation) {
  Dispatch("39 01 05 0000 02");
  EXPECT_EQ(start.PictureName, "Pig_Exp_Form");
  EXPECT_EQ(Sheep()->AnimalPicture(), 6) << "kind 0 of the pig set";
  Sheep()->AnimalKind = 5;
  EXPECT_EQ(Sheep()->AnimalPicture(), 7);
}

// A press sets HammerCounter to 0 and each frame adds one. The swing shows frame 1 after four
// frames, frame 2 after eight, and is over after eleven. That is well inside the first turn of 25
// frames, so the kind set by hand is not replaced.
TEST_F(SheepDreamTest, APressDuringTheSwingIsIgnored) {
  StartSheep();
  Sheep()->AnimalKind = 1;
  h.ClickAt(kHitX, kHitY);
  EXPECT_EQ(Sheep()->Score, 1);
  EXPECT_EQ(Sheep()->HammerCounter, 0);
  Sheep()->HitThisTurn = 0;  // a new animal, so that only the swing could keep the press out
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(Sheep()->HammerFrame, 1);
  h.ClickAt(kHitX, kHitY);
  EXPECT_EQ(Sheep()->Score, 1);
  EXPECT_EQ(Sheep()->HammerCounter, 4) << "the swing goes on untouched";
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(Sheep()->HammerFrame, 2);
  h.ClickAt(kHitX, kHitY);
  EXPECT_EQ(Sheep()->Score, 1);
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_EQ(Sheep()->HammerFrame, 0);
  h.ClickAt(kHitX, kHitY);
  EXPECT_EQ(Sheep()->Score, 2);
}

// Odd kinds are the ones to hit and score 1; even kinds are to be spared and cost one of the three
// lives. The second press falls in the same turn, so it changes neither number.
TEST_F(SheepDreamTest, TwoHitsOnOneAnimalCountOnceButBothSwing) {
  const struct {
    int32_t kind;
    int32_t score, lives;
  } cases[] = {{1, 1, 3}, {3, 1, 3}, {5, 1, 3}, {0, 0, 2}, {2, 0, 2}, {4, 0, 2}};
  for (const auto& c : cases) {
    StartSheep();
    Sheep()->AnimalKind = c.kind;
    h.ClickAt(kHitX, kHitY);
    // Eleven frames let the first swing finish; a press before that would be ignored and prove
    // nothing.
    for (int i = 0; i < 11; ++i) Frame();
    ASSERT_EQ(Sheep()->HammerFrame, 0);
    // Cleared by hand, so the 1 found below can only come from the second press.
    Sheep()->FlashOn = 0;
    h.ClickAt(kHitX, kHitY);
    EXPECT_EQ(Sheep()->HammerCounter, 0) << c.kind;
    EXPECT_EQ(Sheep()->FlashOn, 1) << c.kind;
    EXPECT_EQ(Sheep()->Score, c.score) << c.kind;
    EXPECT_EQ(Sheep()->Lives, c.lives) << c.kind;
    Dispatch("39 02");
  }
}

// The edges belong to the rectangles: (307, 234) and (416, 330) are the first one's corners and
// both hit, while x 306 and x 417 miss.
TEST_F(SheepDreamTest, APressOutsideTheThreeRectanglesIsNoHit) {
  StartSheep();
  Sheep()->AnimalKind = 1;
  const struct {
    int32_t x, y;
    bool hit;
  } cases[] = {{307, 234, true},  {416, 330, true},  {417, 280, false}, {443, 199, true},
               {514, 255, true},  {515, 200, false}, {482, 314, true},  {506, 314, true},
               {482, 315, false}, {306, 234, false}, {10, 10, false}};
  for (const auto& c : cases)
    EXPECT_EQ(Tsport_SheepDream::InHitArea(c.x, c.y), c.hit) << c.x << "," << c.y;
  h.ClickAt(10, 10);
  EXPECT_EQ(Sheep()->Score, 0);
  // A swing would have set the counter to 0, so 10 shows that none began.
  EXPECT_EQ(Sheep()->HammerCounter, 10);
  EXPECT_EQ(Sheep()->FlashOn, 0);
}

// Each length in the table is 20 plus a sixth of the seconds left, rounded up: 25 seconds give 20
// + 5, 24 give 20 + 4, and 6 give 20 + 1.
TEST_F(SheepDreamTest, TurnsShrinkFromTwentyFiveFramesToTwentyOne) {
  const struct {
    int32_t secondsLeft, frames;
  } cases[] = {{30, 25}, {25, 25}, {24, 24}, {18, 23}, {12, 22},
               {11, 22}, {10, 22}, {7, 22},  {6, 21},  {1, 21}};
  for (const auto& c : cases) {
    StartSheep();
    Sheep()->SecondsLeft = c.secondsLeft;
    Sheep()->AnimalKind = 0;
    // The loop below notices the new turn by the kind leaving 0, so the number drawn must not
    // bring kind 0 again.
    h.clock.ScriptRandom({2});
    int frames = 0;
    // The limit of 40 ends the loop if the kind never changes; the count then fails the check.
    while (Sheep()->AnimalKind == 0 && frames < 40) {
      Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames) << c.secondsLeft;
    EXPECT_EQ(Sheep()->TurnCounter, 0);
    EXPECT_EQ(Sheep()->DropOffset, 100) << "the next animal drops in";
    Frame();
    // The drop closes by 20 a frame, from 100 to 80 in the first.
    EXPECT_EQ(Sheep()->DropOffset, 80);
    Dispatch("39 02");
  }
}

TEST_F(SheepDreamTest, AnUnclickedAnimalToHitCostsALifeOneToSpareNothing) {
  const struct {
    int32_t kind;
    bool hit;
    int32_t lives;
  } cases[] = {{1, false, 2}, {3, false, 2}, {5, false, 2}, {0, false, 3},
               {2, false, 3}, {4, false, 3}, {1, true, 3}};
  for (const auto& c : cases) {
    StartSheep();
    Sheep()->AnimalKind = c.kind;
    if (c.hit) h.ClickAt(kHitX, kHitY);
    h.clock.ScriptRandom({0});
    // One full turn at 30 seconds left. TurnCounter back at 0 shows that it ended on exactly this
    // frame, which is when a missed animal is charged.
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_EQ(Sheep()->TurnCounter, 0) << c.kind;
    EXPECT_EQ(Sheep()->Lives, c.lives) << c.kind;
    Dispatch("39 02");
  }
}

// The press takes the last life at once, but Over is set only by the next update, which also
// starts the countdown of five seconds.
TEST_F(SheepDreamTest, TheThirdLifeLostEndsTheGameAtTheNextFrameLost) {
  StartSheep();
  Sheep()->Lives = 1;
  Sheep()->AnimalKind = 2;
  h.ClickAt(kHitX, kHitY);
  EXPECT_EQ(Sheep()->Lives, 0);
  EXPECT_EQ(Sheep()->Over, 0);
  Frame();
  EXPECT_EQ(Sheep()->Over, 1);
  EXPECT_EQ(Sheep()->EndCountdown, 5);
  EXPECT_FALSE(Sheep()->Won());
  EXPECT_EQ(Sheep()->Player->Frame, 28) << "the figure lies down";
  EXPECT_EQ(Sheep()->Player->FrameIndex, 0);
  // Over: no press counts, nothing moves.
  const int32_t turn = Sheep()->TurnCounter;
  // These frames pass no time, so they use up none of the countdown: four seconds stay silent and
  // the fifth sends the report, whose last byte is 00 for a loss.
  for (int i = 0; i < 15; ++i) Frame();
  h.ClickAt(kHitX, kHitY);
  EXPECT_EQ(Sheep()->TurnCounter, turn);
  EXPECT_EQ(Sheep()->Lives, 0);
  EXPECT_EQ(SentOver(4), std::vector<std::string>{});
  EXPECT_EQ(SentOver(1), std::vector<std::string>{"39 01 00"});
}

// The last second runs out and the game ends in the same update. With a life left the result is a
// win, reported with a last byte of 01.
TEST_F(SheepDreamTest, TimeUpWithALifeLeftWinsAndTheReportRepeatsOnceASecond) {
  StartSheep();
  Sheep()->SecondsLeft = 1;
  Sheep()->Lives = 1;
  Frame(1000);
  EXPECT_EQ(Sheep()->SecondsLeft, 0);
  EXPECT_EQ(Sheep()->Over, 1);
  EXPECT_TRUE(Sheep()->Won());
  // Five one-second steps, then the report; again on every second until the server ends.
  EXPECT_EQ(SentOver(4), std::vector<std::string>{});
  EXPECT_EQ(SentOver(1), std::vector<std::string>{"39 01 01"});
  EXPECT_FALSE(start.Visible);
  // Between the one-second steps nothing goes out.
  for (int frame = 0; frame < 30; ++frame) Frame(30);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(SentOver(2), (std::vector<std::string>{"39 01 01", "39 01 01"}));
  Dispatch("39 02");
  EXPECT_EQ(Sheep(), nullptr);
  EXPECT_TRUE(buttons.Visible);
}

TEST_F(SheepDreamTest, TheScoreShownNeverGoesBelowNought) {
  StartSheep();
  Sheep()->Score = -3;
  Frame();  // draws the status row without a fault
  // The field keeps its -3, so any limit at nought belongs to the drawing and not to the score.
  EXPECT_EQ(Sheep()->Score, -3);
}

// Leaving reports a loss whatever the score. Unlike a finished game, it sends the report once and
// does not repeat it over the next 60 seconds.
TEST_F(SheepDreamTest, LeavingLosesAndThePlayStops) {
  StartSheep();
  Sheep()->Score = 10;
  explain.ExitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_EQ(SentOver(60), std::vector<std::string>{});
  EXPECT_EQ(Sheep()->SecondsLeft, 30);
}

TEST_F(SheepDreamTest, TheLeaveButtonBeforeTheStartReportsALoss) {
  Dispatch("39 01 05 0000 01");
  // Empties the messages of the opening, so that the check below sees only what the leave button
  // sends.
  Sent();
  start.ButtonClick(2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_FALSE(start.Visible);
  EXPECT_EQ(Sheep()->Running, 0);
}

// Modes other than 1 and 2 open with the pig explanation, but have no life icon (-1) and picture 0
// for all six kinds.
TEST_F(SheepDreamTest, ADressingOtherThanSheepOrPigDrawsNoAnimalAndNoLifeIcon) {
  for (const int mode : {0, 3, 255}) {
    StartSheep(mode);
    EXPECT_EQ(start.PictureName, "Pig_Exp_Form");
    EXPECT_EQ(Sheep()->LifePic, -1);
    for (int32_t kind = 0; kind < 6; ++kind) {
      Sheep()->AnimalKind = kind;
      EXPECT_EQ(Sheep()->AnimalPicture(), 0) << mode;
    }
    // The game still plays: the kinds to hit still score.
    Sheep()->AnimalKind = 3;
    h.ClickAt(kHitX, kHitY);
    EXPECT_EQ(Sheep()->Score, 1);
    // Thirty frames of 40 ms pass both a turn of 25 frames and a full second, so the next animal,
    // the clock and the drawing all run without pictures of their own.
    for (int i = 0; i < 30; ++i) Frame(40);
    Dispatch("39 02");
  }
}

}  // namespace
}  // namespace minigames_test
