// The lucky catch game on the fake clock with scripted random numbers: the catcher after the
// mouse, the thrower's walk and drops, catches, the 51-object pool, the end words and the
// report that repeats until the server's end.
#include "minigames/LuckyCatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arcade_sound.h"
#include "characters/DZ_Human.h"
#include "minigames_fixture.h"
#include "support/big5_literal.h"
#include "ui/jo_Cursor.h"

namespace minigames_test {
namespace {

// Steps the game by hand: a start message through the connection, a click on the start window,
// then frames at chosen clock times. Tests set and read the live game's fields between frames.
class LuckyCatchTest : public MiniGameFixture {
 protected:
  // The last drop's x lives outside the game object, so a value left by an earlier test could hold
  // back a drop in the next.
  LuckyCatchTest() { LuckeyLastDropX() = 0; }
  TMouseInfo mouse;
  ScopedGlobal<TMouseInfo*> mouse_{MouseInfo, &mouse};
  TLuckey* Lucky() const { return dynamic_cast<TLuckey*>(manage.Game(kLuckyCatchOp)); }
  // The number is two message bytes in hex. A failed ASSERT here leaves just this helper, and the
  // calling test runs on.
  void StartLucky(const char* number = "1027") {
    Dispatch(std::string("39 01 0D ") + number + " 00");
    ASSERT_NE(Lucky(), nullptr);
    start.ButtonClick(1);
    Sent();
  }
  // Updates without drawing. The result report goes out from DrawFrame, so tests that expect one
  // call that themselves.
  void Step(uint32_t ms = 0) {
    h.clock.Advance(ms);
    manage.UpdateFrame();
  }
  // Past the countdown, with the mouse over the catcher and no drops scripted yet.
  void Play() {
    mouse.MouseX = 400;
    // Five seconds run the countdown out; play begins on the frame after, hence the extra step of
    // 0 ms.
    for (int i = 0; i < 5; ++i) Step(1000);
    h.clock.ScriptRandom({14});  // the first play step drops nothing
    Step(0);
    ASSERT_EQ(Lucky()->State, TLuckey::kPlaying);
  }
};

TEST_F(LuckyCatchTest, TheThrowersLookFollowsTheGameNumber) {
  StartLucky("1027");
  EXPECT_EQ(Lucky()->Thrower->BodyLook, 206);
  EXPECT_EQ(Lucky()->Thrower->BodyType, 1);
  EXPECT_TRUE(luckeyForm.Visible);
  Dispatch("39 02");
  EXPECT_FALSE(luckeyForm.Visible);
  StartLucky("1127");
  EXPECT_EQ(Lucky()->Thrower->BodyLook, 483);
}

// From 400, a mouse at 391 is 9 away, so the catcher lands on it in pose 12. At 380 it is 11 away,
// so he walks 10 to 381 in pose 2. From 381 to 371 is exactly 10, which still counts as a walk.
// Rightwards, 380 towards 395 gives 390 in pose 6.
TEST_F(LuckyCatchTest, TheCatcherStopsExactlyOnTheMouseWithinTenPixels) {
  StartLucky();
  Play();
  const struct {
    int32_t mouse, x;
    uint8_t pose;
  } cases[] = {
      {391, 391, 12}, {380, 381, 2},  {371, 371, 2},  {380, 380, 12},
      {395, 390, 6},  {399, 399, 12}, {399, 399, 12},
  };
  h.clock.ScriptRandom({14, 14, 14, 14, 14, 14, 14});
  for (const auto& c : cases) {
    mouse.MouseX = c.mouse;
    Step();
    EXPECT_EQ(Lucky()->CatcherAt.X, c.x) << c.mouse;
    EXPECT_EQ(Lucky()->Catcher->Frame, c.pose) << c.mouse;
  }
}

TEST_F(LuckyCatchTest, DropsWaitForTheThrowerToPassThePicturesWidth) {
  StartLucky();
  Play();
  // No picture in the cache: a width of 0, so any move lets the next drop go; a drop at the
  // same x waits.
  LuckeyLastDropX() = Lucky()->ThrowerAt.X + 7;
  // The thrower walks 7 pixels a step, so this step brings him exactly onto the x set above and
  // the drop is held back.
  h.clock.ScriptRandom({0});
  Step();
  EXPECT_EQ(Lucky()->Objects.ActiveCount(), 0) << "the thrower stands on the last drop";
  h.clock.ScriptRandom({1, 2, 3});
  Step();
  Step();
  Step();
  EXPECT_EQ(Lucky()->Objects.ActiveCount(), 2);
  EXPECT_EQ(Lucky()->Objects.Objects[0].Kind, luckey::TobjManage::kPrize);
  EXPECT_EQ(Lucky()->Objects.Objects[1].Kind, luckey::TobjManage::kBomb);
  EXPECT_EQ(Lucky()->Objects.Objects[1].Y, 110) << "dropped 50 above the thrower, one fall";
  // The first of the three steps drops a prize, the second a bomb and the third nothing, so the
  // last drop lies one walk step of 7 behind him.
  EXPECT_EQ(LuckeyLastDropX(), Lucky()->ThrowerAt.X - 7);
}

TEST_F(LuckyCatchTest, WithFiftyOneObjectsFallingADropIsSkipped) {
  luckey::TobjManage pool;
  for (int i = 0; i < luckey::TobjManage::kSlots; ++i)
    EXPECT_TRUE(pool.Drop(100 + i, 100, 10, 1, -1, luckey::TobjManage::kPrize));
  EXPECT_FALSE(pool.Drop(500, 100, 10, 1, -1, luckey::TobjManage::kBomb));
  EXPECT_EQ(pool.ActiveCount(), 51);
  // Slots fill in order, so slot 50 holds x 100 + 50 = 150; the refused drop at 500 replaced
  // nothing.
  EXPECT_EQ(pool.Objects[50].X, 150);
  // Falling below the ground frees a slot.
  for (int i = 0; i < 46; ++i) pool.Fall();
  EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(LuckyCatchTest, CatchingPrizesScoresAndBombsTakeLives) {
  StartLucky();
  Play();
  luckey::TobjManage& pool = Lucky()->Objects;
  h.clock.ScriptRandom({14, 14, 14});
  // The catcher stands at 400: the objects at 400 and 405 are caught on the next step, the one at
  // 430 stays in the pool.
  pool.Drop(400, 520, 10, 1, -1, luckey::TobjManage::kPrize);
  pool.Drop(405, 520, 10, 2, -1, luckey::TobjManage::kBomb);
  pool.Drop(430, 520, 10, 1, -1, luckey::TobjManage::kPrize);  // beyond the catcher's reach
  Step();
  EXPECT_EQ(Lucky()->Score, 1);
  EXPECT_EQ(Lucky()->Lives, 2);
  EXPECT_EQ(pool.ActiveCount(), 1);
}

TEST_F(LuckyCatchTest, LosingTheLastLifeShowsGameOverEvenWithThirtyPoints) {
  StartLucky();
  Play();
  // Thirty points would win with a life left, so the test shows that lives decide before the
  // score.
  Lucky()->Score = 30;
  Lucky()->Lives = 1;
  Lucky()->Objects.Drop(400, 520, 10, 2, -1, luckey::TobjManage::kBomb);
  Step();
  EXPECT_EQ(Lucky()->Lives, 0);
  EXPECT_EQ(Lucky()->Catcher->Frame, 27);
  EXPECT_EQ(Lucky()->State, TLuckey::kOver);
  EXPECT_STREQ(Lucky()->EndWord(), "Game Over");
  // A draw right after the end sends nothing; one 3000 ms later sends the loss, whose last byte is
  // 00.
  manage.DrawFrame();
  EXPECT_TRUE(Sent().empty());
  h.clock.Advance(3000);
  manage.DrawFrame();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
}

TEST_F(LuckyCatchTest, ThirtyPointsWithALifeWinAndTheReportWaitsASecondEachTime) {
  StartLucky();
  Play();
  Lucky()->Score = 30;
  Lucky()->TimeLeft = 0;
  h.clock.ScriptRandom({14});
  Step();
  EXPECT_STREQ(Lucky()->EndWord(), "You Win");
  h.clock.Advance(3000);
  // The server answers late: every frame asks again, one report a second goes out.
  std::vector<std::string> all;
  // A pass takes 30 ms here plus the game's own 50 ms pause: 25 × 80 = 2000 ms, room for two
  // reports at one a second.
  for (int frame = 0; frame < 25; ++frame) {
    h.clock.Advance(30);
    manage.DrawFrame();
    for (const std::string& s : Sent()) all.push_back(s);
  }
  EXPECT_EQ(all.size(), 2u) << "two seconds of frames, each with the game's 50 ms pause";
  for (const std::string& s : all) EXPECT_EQ(s, "39 01 01");
  Dispatch("39 02");
  EXPECT_EQ(Lucky(), nullptr);
}

TEST_F(LuckyCatchTest, LeavingLosesAndThePlayStops) {
  StartLucky();
  Play();
  // Above the winning 30, yet leaving still reports a loss.
  Lucky()->Score = 40;
  luckeyForm.ExitButton->OnMouseUp();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_FALSE(luckeyForm.Visible);
  Step(5000);
  EXPECT_FALSE(luckeyForm.Visible);
  // The game object stays until the server's end, but updates no longer move it on.
  EXPECT_EQ(Lucky()->State, TLuckey::kPlaying);
}

TEST_F(LuckyCatchTest, TheCountdownTheMusicACatchAndABombSound) {
  ArcadeSound sound(folder.path());
  StartLucky();
  mouse.MouseX = 400;
  Step(1000);
  EXPECT_TRUE(ArcadeSound::Playing("sound\\wav0145.wav"));
  for (int i = 0; i < 2; ++i) Step(1000);
  // Clears what has sounded so far, so the next check can be met just by the step after it.
  ArcadeSound::Quiet();
  Step(1000);
  EXPECT_TRUE(ArcadeSound::Playing("sound\\wav1610.wav")) << "0";
  Step(1000);
  h.clock.ScriptRandom({14});
  Step(0);
  ASSERT_EQ(Lucky()->State, TLuckey::kPlaying);
  EXPECT_EQ(CurrentMusic, "sound\\BGM0019.wav");
  ArcadeSound::Quiet();
  h.clock.ScriptRandom({14, 14});
  Lucky()->Objects.Drop(400, 520, 10, 1, -1, luckey::TobjManage::kPrize);
  Step();
  ASSERT_EQ(Lucky()->Score, 1);
  EXPECT_TRUE(ArcadeSound::Playing("sound\\wav0152.wav"));
  EXPECT_FALSE(ArcadeSound::Playing("sound\\SEB0036.wav"));
  ArcadeSound::Quiet();
  h.clock.ScriptRandom({14, 14});
  Lucky()->Objects.Drop(400, 520, 10, 2, -1, luckey::TobjManage::kBomb);
  Step();
  ASSERT_EQ(Lucky()->Lives, 2);
  EXPECT_TRUE(ArcadeSound::Playing("sound\\SEB0036.wav"));
}

TEST_F(LuckyCatchTest, TheWindowHoldsItsExitButton) {
  StartLucky();
  ASSERT_TRUE(luckeyForm.Visible);
  EXPECT_EQ(luckeyForm.GetScreenRect(), (TRect{230, 30, 1062, 670}));
  EXPECT_EQ(luckeyForm.ExitButton->GetScreenRect(), (TRect{930, 630, 1004, 670}));
  EXPECT_EQ(luckeyForm.ExitButton->Hint, "離開"_b5);
}

}  // namespace
}  // namespace minigames_test
