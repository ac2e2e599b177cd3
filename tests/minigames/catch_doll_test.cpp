// The catch-doll machine on the fake clock with scripted random numbers: the sprite strips'
// steps, the claw's travel, a catch over empty space, a touched doll that falls back, a
// grabbed doll carried into the chute, the re-deal once every doll is won, and leaving.
#include "minigames/CatchDoll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "support/big5_literal.h"

namespace minigames_test {
namespace {

TEST(SpritePic, ForwardAndBackwardSteps) {
  TPic strip;
  strip.SetFrames(10, 50, 10, 4);
  strip.SetDelay(1);
  int calls = 0;
  const TDrawTarget none{};
  while (!strip.IsLastFrame()) {
    strip.DrawAnimated(0, 0, none);
    ++calls;
  }
  EXPECT_EQ(calls, 8);
  for (int i = 0; i < 5; ++i) strip.DrawAnimated(0, 0, none);
  EXPECT_EQ(strip.Frame, 4);
  EXPECT_EQ(strip.SourceRect, (TRect{0, 40, 10, 50}));
  // Backwards from 4 with delay 4: past 0 to -1 for one call, then held at 0.
  strip.SetDelay(4);
  strip.SetDelayCount(0);
  std::vector<int32_t> frames;
  for (int i = 0; i < 27; ++i) {
    strip.DrawReverse(0, 0, none);
    frames.push_back(strip.Frame);
  }
  EXPECT_EQ(frames[23], 0);
  EXPECT_EQ(frames[24], -1);
  EXPECT_FALSE(strip.IsFirstFrame() && frames.back() == -1);
  strip.DrawReverse(0, 0, none);
  EXPECT_GE(strip.Frame, -1);
  // A picture found nowhere leaves the index at -1.
  TPic missing;
  missing.SetPicture("NoSuchPicture");
  EXPECT_EQ(missing.PicIndex, -1);
  missing.DrawAnimated(0, 0, none);
}

TEST(SpritePic, TheClawStripsHoldTheirLongFrames) {
  TPicCatching closing;
  const TDrawTarget none{};
  int calls = 0;
  while (!closing.IsLastFrame()) {
    closing.DrawAnimated(0, 0, none);
    ++calls;
  }
  // Frames of delay 4 last 5 calls; frame 2 lasts 19.
  EXPECT_EQ(calls, 5 + 5 + 19 + 5 + 5);
  TPicDroping opening;
  calls = 0;
  while (!opening.IsLastFrame()) {
    opening.DrawAnimated(0, 0, none);
    ++calls;
  }
  EXPECT_EQ(calls, 11 + 16 + 5 + 5);
}

class CatchDollTest : public MiniGameFixture {
 protected:
  // One frame as the manager runs it: the update, then the drawing.
  void Frame() {
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  // Frames until the claw is back at rest (or the limit).
  int RunCatch(int limit = 2000) {
    int frames = 0;
    do {
      Frame();
      ++frames;
    } while (Doll()->Catcher->State != TCatcher::kRest && frames < limit);
    return frames;
  }
  // Every doll placed by hand: size, kind, pose and place.
  void Place(int i, int32_t x, int32_t y, int32_t w = 60, int32_t h = 80, uint8_t kind = 5,
             uint8_t pose = 11) {
    TNpcDoll& d = Doll()->DollManage->Doll(i);
    d.DollKind = kind;
    d.Pose = pose;
    d.PicWidth = w;
    d.PicHeight = h;
    d.ScreenX = x;
    d.ScreenY = y;
  }
  // Every doll out of the claw's reach (low in the machine) but not in the chute.
  void ClearField() {
    for (int i = 0; i < TDollManage::kDolls; ++i) Place(i, 700, 420 + i);
  }
  void StartPaid() {
    StartCatchDoll(100);
    start.ButtonClick(1);
    Doll()->Pay(kPayPoints);
    ASSERT_TRUE(Doll()->Playing);
    ClearField();
  }
};

TEST_F(CatchDollTest, TheClawCrossesTheMachineIn102FramesAndStopsAtItsEnds) {
  StartPaid();
  TCatcher& c = *Doll()->Catcher;
  machine.ButtonDown(2);
  int frames = 0;
  while (c.X < TCatcher::kFarX && frames < 500) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 102);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(c.X, TCatcher::kFarX);
  machine.ButtonUp();
  machine.ButtonDown(1);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(c.X, TCatcher::kHomeX);
}

TEST_F(CatchDollTest, ThePlayButtonAsksForPaymentWhileNothingIsPaid) {
  StartCatchDoll(100);
  machine.ButtonDown(3);
  EXPECT_EQ(Doll()->Catcher->State, TCatcher::kRest);
  EXPECT_TRUE(game.Visible);
}

TEST_F(CatchDollTest, ACatchOverEmptySpaceSendsItsRequestAndMisses) {
  StartPaid();
  Sent();
  machine.ButtonDown(3);
  Frame();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 07 01 00"});
  // Sideways presses change nothing while the claw is down.
  machine.ButtonDown(2);
  EXPECT_EQ(Doll()->Catcher->State, TCatcher::kCatching);
  Dispatch("47 07 03 3175 0000 01");
  RunCatch();
  EXPECT_EQ(Sent(), std::vector<std::string>{});
  EXPECT_EQ(Joined(midNotices.Lines), Shown("哇！什麼也沒夾到！\r得安慰獎：1 個 [ bear ]"_b5));
  EXPECT_FALSE(Doll()->RequestSent);
  // Play again is asked (the price was confirmed: the next play is paid at once).
  EXPECT_TRUE(Doll()->Playing);
}

TEST_F(CatchDollTest, ATouchedDollIsLiftedAndFallsBack) {
  StartPaid();
  // Inside the span (198..312) but not under the grip (238..253).
  Place(9, 290, 350, 20, 40);
  machine.ButtonDown(3);
  Frame();
  TCatcher& c = *Doll()->Catcher;
  EXPECT_EQ(c.Result, 1);
  EXPECT_EQ(c.HeldIndex, 9);
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 07 01 00"});
  int32_t highest = 350;
  int frames = 0;
  while (c.State != TCatcher::kRest && frames < 2000) {
    Frame();
    ++frames;
    highest = std::min(highest, Doll()->DollManage->Doll(9).ScreenY);
  }
  EXPECT_LT(highest, 350);
  EXPECT_EQ(Doll()->DollManage->Doll(9).ScreenY, 350);
  EXPECT_EQ(Doll()->DollManage->Doll(9).ScreenX, 290);
  EXPECT_EQ(Shown(Joined(midNotices.Lines)).substr(0, 18),
            Shown("哇！什麼也沒夾到！\r"_b5).substr(0, 18));
}

TEST_F(CatchDollTest, AGrabbedDollIsCarriedIntoTheChuteAndNeverGrabbedAgain) {
  StartPaid();
  Place(9, 245, 350, 60, 80, 5, 11);
  machine.ButtonDown(3);
  Frame();
  TCatcher& c = *Doll()->Catcher;
  EXPECT_EQ(c.Result, 2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 07 01 05"});
  Dispatch("47 07 03 3175 0000 01");
  RunCatch();
  EXPECT_GE(Doll()->DollManage->Doll(9).ScreenY, 450);
  EXPECT_EQ(Doll()->DollManage->Doll(9).Pose, 11);
  EXPECT_EQ(Joined(midNotices.Lines), Shown("你將娃娃拿去兌換‧‧‧\r得到兌換獎品：1 個 [ bear ]"_b5));
  // The doll in the chute is out of reach: the claw over it catches nothing.
  Doll()->Catcher->X = TCatcher::kHomeX;
  Place(9, 245, 460);
  machine.ButtonDown(3);
  Frame();
  EXPECT_EQ(Doll()->Catcher->Result, 0);
}

TEST_F(CatchDollTest, TheDollsAreDealtByTheRandomNumbersAndDealtAnewOnceAllAreWon) {
  StartCatchDoll(100);
  TDollManage& dolls = *Doll()->DollManage;
  for (int i = 0; i < TDollManage::kDolls; ++i) {
    dolls.Doll(i).PicWidth = 40;
    dolls.Doll(i).PicHeight = 60;
  }
  h.clock.ScriptRandom({0, 0, 50, 89, 100, 40, 222, 8, 10, 20, 30, 60, 1, 2, 3, 4, 5, 6, 7, 8});
  dolls.Deal();
  // Sorted by Y, front dolls last.
  for (int i = 1; i < TDollManage::kDolls; ++i)
    EXPECT_LE(dolls.Doll(i - 1).ScreenY, dolls.Doll(i).ScreenY);
  EXPECT_EQ(dolls.Doll(0).ScreenY, 285 + 60 + 0 / 4);
  EXPECT_EQ(dolls.Doll(9).ScreenY, 285 + 60 + 89 / 4);
  for (int i = 0; i < TDollManage::kDolls; ++i) {
    EXPECT_GE(dolls.Doll(i).ScreenX, 336);
    EXPECT_LT(dolls.Doll(i).ScreenX, 336 + 243 - 20);
  }
  // All in the chute: the play-again re-deals first.
  for (int i = 0; i < TDollManage::kDolls; ++i) dolls.Doll(i).ScreenY = 455;
  Doll()->AskPlayAgainOrRedeal();
  EXPECT_FALSE(dolls.AllWon());
}

TEST_F(CatchDollTest, LeavingByTheClawsState) {
  // Nothing paid, the claw at rest: the machine closes at once and reports 0.
  StartCatchDoll(100);
  start.ButtonClick(1);
  machine.LeaveClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_FALSE(machine.Visible);
  // Paid, the claw going down: nothing happens.
  h.clock.Advance(2000);
  StartPaid();
  machine.ButtonDown(3);
  Frame();
  Sent();
  machine.LeaveClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{});
  EXPECT_FALSE(game.Visible);
  // Paid, the claw at rest: the question; OK closes.
  Doll()->Catcher->Reset();
  machine.LeaveClick();
  EXPECT_EQ(Joined(game.Lines), Shown("確定要離開遊戲嗎？\r《現在離開不扣點》"_b5));
  game.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  // Leave pressed on the start window while the price question waits: the price is cleared
  // before the machine closes.
  start.PriceConfirmed = true;
  start.ButtonClick(2);
  EXPECT_FALSE(start.PriceConfirmed);
}

TEST_F(CatchDollTest, StartWithoutTheObjectKeepsTheWindow) {
  start.SetupForOp(7);
  start.Show();
  start.ButtonClick(1);
  EXPECT_TRUE(start.Visible);
  EXPECT_FALSE(machine.Visible);
}

}  // namespace
}  // namespace minigames_test
