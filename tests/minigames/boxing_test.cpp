// The boxing machine on the fake clock with scripted random numbers: the strength bar's
// swing, punches by the bar's level, the knock-out and the lost fight with their reports
// and texts, clicks that start no punch, leaving and giving up, and where its payment
// departs from the shared flow.
#include "minigames/Boxing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "support/big5_literal.h"

namespace minigames_test {
namespace {

// A point on the boxer's hidden button, and one beside it.
constexpr int32_t kOnBoxerX = 400;
constexpr int32_t kOnBoxerY = 450;
constexpr int32_t kBesideX = 700;
constexpr int32_t kBesideY = 200;

class BoxingTest : public MiniGameFixture {
 protected:
  TSportBoxing* Boxing() const { return dynamic_cast<TSportBoxing*>(manage.Game(kBoxingOp)); }
  void Frame() {
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  // 57/1 for the machine, the balance, and the start button.
  void StartBoxing(int32_t points) {
    Dispatch("39 01 09 0000 00");
    Balance(points);
    start.ButtonClick(1);
  }
  // A press on the boxer with nothing paid asks; OK pays with points.
  void PayWithPoints() {
    h.ClickAt(kOnBoxerX, kOnBoxerY);
    ASSERT_TRUE(game.Visible);
    game.OkClick();
    ASSERT_TRUE(Boxing()->Playing);
  }
  // Frames until the bar stands on `level` on its way up, then a punch with `extra` as the
  // random part, and frames until the punch has counted.
  void Punch(int32_t level, uint32_t extra) {
    TSportBoxing& b = *Boxing();
    for (int i = 0; i < 40 && !(b.Level == level && b.Growing); ++i) Frame();
    ASSERT_EQ(b.Level, level);
    const int32_t before = b.Punches;
    h.Move(kOnBoxerX, kOnBoxerY);
    ASSERT_TRUE(b.Hovering);
    h.ClickAt(kOnBoxerX, kOnBoxerY);
    ASSERT_TRUE(b.Punching);
    h.clock.ScriptRandom({extra});
    for (int i = 0; i < 40 && b.Punches == before; ++i) Frame();
    ASSERT_EQ(b.Punches, before + 1);
  }
};

TEST_F(BoxingTest, TheWindowOpensFromTheStartButtonWithItsLeaveAndAHiddenBoxer) {
  Dispatch("39 01 09 0000 00");
  ASSERT_NE(Boxing(), nullptr);
  EXPECT_EQ(Sent(), std::vector<std::string>{"22 01 00"}) << "the balance asked when made";
  EXPECT_FALSE(boxingForm.Visible);
  start.ButtonClick(1);
  EXPECT_TRUE(boxingForm.Visible);
  EXPECT_EQ(boxingForm.GetScreenRect(), (TRect{230, 30, 813, 630}));
  EXPECT_EQ(boxingForm.LeaveButton->GetScreenRect(), (TRect{730, 590, 804, 630}));
  EXPECT_EQ(boxingForm.LeaveButton->Hint, "離開"_b5);
  EXPECT_FALSE(boxingForm.BoxerArea->Visible);
  EXPECT_EQ(boxingForm.BoxerArea->GetScreenRect(), (TRect{255, 367, 594, 568}));
  // The window comes back each frame while the start window is away, and the end hides it.
  boxingForm.Hide();
  manage.UpdateFrame();
  EXPECT_TRUE(boxingForm.Visible);
  Dispatch("39 02");
  EXPECT_FALSE(boxingForm.Visible);
  EXPECT_EQ(Boxing(), nullptr);
}

TEST_F(BoxingTest, TheBarSwingsUpAndBackOneStepAFrame) {
  StartBoxing(100);
  PayWithPoints();
  std::vector<int32_t> lengths;
  std::vector<int32_t> levels;
  for (int i = 0; i < 22; ++i) {
    Boxing()->BarStep();
    lengths.push_back(Boxing()->BarLength);
    levels.push_back(Boxing()->Level);
  }
  EXPECT_EQ(lengths, (std::vector<int32_t>{30,  60,  90,  120, 150, 180, 210, 240, 270, 284, 254,
                                           224, 194, 164, 134, 104, 74,  44,  14,  0,   30,  60}));
  EXPECT_EQ(levels, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 9,
                                          8, 7, 6, 5, 4, 3, 2, 1, 0, 1,  2}));
  EXPECT_EQ(Boxing()->Bar.SourceRect, (TRect{0, 0, 60, 19}));
}

TEST_F(BoxingTest, ThreePunchesAreJudgedByWhatIsLeft) {
  const struct {
    const char* name;
    int32_t levels[3];
    uint32_t extras[3];
    int32_t left;
    std::string report;
    std::string text;
  } cases[] = {
      // 270 + 270 + 279 is past 800: the board shows 0 left.
      {"knock-out",
       {9, 9, 9},
       {0, 0, 9},
       0,
       "47 09 01 01",
       std::string("得到兌換獎品：1 個 bear"_b5)},
      {"short by 11",
       {9, 9, 8},
       {0, 0, 9},
       11,
       "47 09 01 00",
       std::string("得安慰獎：1 個 bear"_b5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    midNotices.ClearLines();
    StartBoxing(100);
    PayWithPoints();
    Sent();
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Punch(c.levels[i], c.extras[i]));
    TSportBoxing& b = *Boxing();
    EXPECT_EQ(b.Grade.First, c.levels[0] * 30 + static_cast<int32_t>(c.extras[0]));
    EXPECT_EQ(b.Grade.Left, c.left);
    EXPECT_TRUE(b.ResultPhase);
    EXPECT_EQ(Sent(), std::vector<std::string>{c.report});
    Dispatch("47 09 01");
    Dispatch("47 09 03 31750000 01");
    EXPECT_EQ(b.ResultText, c.text);
    // The result bounces in, the text shows, and the play-again question comes.
    for (int i = 0; i < 100 && b.Playing; ++i) Frame();
    EXPECT_FALSE(b.Playing);
    EXPECT_EQ(Joined(midNotices.Lines), Shown(c.text));
    EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:100\r要再玩一次嗎？需要點數30點"_b5));
    EXPECT_TRUE(b.ResultText.empty());
    Dispatch("39 02");
  }
}

TEST_F(BoxingTest, AnExactEightHundredKnocksOut) {
  StartBoxing(100);
  PayWithPoints();
  ASSERT_NO_FATAL_FAILURE(Punch(9, 0));
  ASSERT_NO_FATAL_FAILURE(Punch(9, 0));
  TSportBoxing& b = *Boxing();
  // The third punch worth 260: its strength set between the take and the count.
  for (int i = 0; i < 40 && !(b.Level == 8 && b.Growing); ++i) Frame();
  manage.MouseMove(0, kOnBoxerX, kOnBoxerY);
  manage.MouseDown(1, 0, kOnBoxerX, kOnBoxerY);
  manage.UpdateFrame();
  ASSERT_TRUE(b.StrengthTaken);
  b.Strength = 260;
  for (int i = 0; i < 40 && b.Punches < 3; ++i) Frame();
  EXPECT_EQ(b.Grade.Left, 0);
  EXPECT_EQ(b.Outcome, TSportBoxing::kKnockedOut);
  int highest = b.ResultY;
  for (int i = 0; i < 60 && b.RevealTicks < 4; ++i) {
    Frame();
    highest = std::max(highest, b.ResultY);
  }
  EXPECT_EQ(highest, 370);
  EXPECT_GE(b.ResultY, 330);
}

TEST_F(BoxingTest, APunchWantsTheBoxerAndAQuietMoment) {
  StartBoxing(100);
  PayWithPoints();
  TSportBoxing& b = *Boxing();
  // Beside the boxer's pixels: nothing.
  manage.MouseMove(0, kBesideX, kBesideY);
  EXPECT_FALSE(b.Hovering);
  manage.MouseDown(1, 0, kBesideX, kBesideY);
  EXPECT_FALSE(b.Punching);
  // A punch is worth the bar's level by 30 and the random part.
  for (int i = 0; i < 5; ++i) Frame();
  manage.MouseMove(0, kOnBoxerX, kOnBoxerY);
  manage.MouseDown(1, 0, kOnBoxerX, kOnBoxerY);
  h.clock.ScriptRandom({7});
  Frame();
  EXPECT_EQ(b.Strength, 5 * 30 + 7);
  // During the hit display a press starts nothing and the mouse's moves are not followed.
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(b.Punching);
  manage.MouseMove(0, kBesideX, kBesideY);
  EXPECT_TRUE(b.Hovering);
  for (int i = 0; i < 40 && b.Punches == 0; ++i) Frame();
  EXPECT_EQ(b.Punches, 1);
  EXPECT_EQ(b.Grade.Left, 800 - 157);
  ASSERT_NO_FATAL_FAILURE(Punch(9, 0));
  ASSERT_NO_FATAL_FAILURE(Punch(9, 0));
  // During the result animation a press starts nothing.
  ASSERT_TRUE(b.ResultPhase);
  manage.MouseDown(1, 0, kOnBoxerX, kOnBoxerY);
  EXPECT_FALSE(b.Punching);
  // A negative endurance is drawn as 0.
  b.Grade.Left = -20;
  b.Grade.Draw(TDrawTarget{});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.Grade.Numbers[3].Cells[i].SourceRect.Top, 0);
  EXPECT_EQ(b.Grade.Numbers[3].Cells[3].SourceRect.Top, 11 * 31);
}

TEST_F(BoxingTest, LeavingAfterAPunchGivesUpAndTheConsolationCloses) {
  StartBoxing(100);
  PayWithPoints();
  // Before any punch: the leave costs nothing.
  boxingForm.LeaveClick();
  EXPECT_EQ(Joined(game.Lines), Shown("確定要離開遊戲嗎？\r《現在離開不扣點》"_b5));
  game.CancelClick();
  ASSERT_NO_FATAL_FAILURE(Punch(3, 0));
  Sent();
  boxingForm.LeaveClick();
  EXPECT_EQ(Joined(game.Lines),
            Shown("將依目前狀態判定結果\r確定要離開遊戲嗎？\r《會扣儲值點數》"_b5));
  game.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 09 01 02"});
  // No punch after giving up.
  manage.MouseMove(0, kOnBoxerX, kOnBoxerY);
  manage.MouseDown(1, 0, kOnBoxerX, kOnBoxerY);
  EXPECT_FALSE(Boxing()->Punching);
  // The consolation of kind 4 shows with brackets and closes the machine.
  Dispatch("47 09 04 31750000 01");
  EXPECT_EQ(Joined(midNotices.Lines), Shown("遊戲判定結果後：\r得安慰獎：1 個 [ bear ]"_b5));
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_FALSE(boxingForm.Visible);
  Dispatch("39 02");
  EXPECT_EQ(Boxing(), nullptr);
}

TEST_F(BoxingTest, ItsPaymentDepartsFromTheSharedFlow) {
  // Without tokens and without a free cell the bag is refused before any question.
  StartBoxing(30);
  FillBag(0);
  notices.ClearLines();
  manage.MouseDown(1, 0, kOnBoxerX, kOnBoxerY);
  EXPECT_FALSE(game.Visible);
  EXPECT_EQ(Shown(Joined(Notices())), Shown("物品欄已滿\r請先清出空間以獲得獎品"_b5));
  FillBag(5);
  manage.MouseDown(1, 0, kOnBoxerX, kOnBoxerY);
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:30\r拳擊機1次需要點數30點！\r請問是否繼續？"_b5));
  // 30 points pay; the confirmed price is not the machine's: play again still asks.
  start.PriceConfirmed = true;
  game.OkClick();
  EXPECT_TRUE(Boxing()->Playing);
  Boxing()->AskPlayAgain();
  EXPECT_TRUE(game.Visible);
  Dispatch("39 02");
  // 29 points, 5 tokens: short.
  StartBoxing(29);
  notices.ClearLines();
  Boxing()->Pay(kPayPoints);
  EXPECT_FALSE(Boxing()->Playing);
  EXPECT_EQ(Shown(Joined(Notices())), Shown("點數不足，請補充！"_b5));
  FillBag(5, 5);
  notices.ClearLines();
  Boxing()->Pay(kPayPlayTokens);
  EXPECT_EQ(Shown(Joined(Notices())), Shown("代幣數不足喔"_b5));
  FillBag(5, 6);
  Boxing()->Pay(kPayPlayTokens);
  EXPECT_TRUE(Boxing()->Playing);
  EXPECT_EQ(Boxing()->PayKind, kPayPlayTokens);
}

TEST_F(BoxingTest, RepliesWithoutTheMachineOrCutChangeNothing) {
  Dispatch("47 09 03 31750000 01");
  StartBoxing(100);
  PayWithPoints();
  Dispatch("47 09 03 317500");
  EXPECT_TRUE(Boxing()->ResultText.empty());
  Dispatch("47 09 05 31750000 01");
  Dispatch("47 09 02");
  EXPECT_FALSE(Boxing()->Playing);
  EXPECT_EQ(Joined(midNotices.Lines), Shown("點數不足，請補充！"_b5));
}

}  // namespace
}  // namespace minigames_test
