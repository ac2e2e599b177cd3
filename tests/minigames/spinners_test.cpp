// The picture spinners on the fake clock: the stop tables, a play from the payment to the
// second press and the server's stops, the winning blink, the bonus flash, a plain result,
// the strips' turns before they stop, the variants' requests and texts, and replies the
// tables cannot hold.
#include "minigames/Spinners.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigames_fixture.h"
#include "support/big5_literal.h"

namespace minigames_test {
namespace {

class SpinnerTest : public MiniGameFixture {
 protected:
  TSportMario* Spinner(uint8_t op = kSpinnerOp) const {
    return dynamic_cast<TSportMario*>(manage.Game(op));
  }
  void Frame() {
    manage.UpdateFrame();
    manage.DrawFrame();
  }
  void StartSpinner(uint8_t op, int32_t points) {
    char hex[32];
    std::snprintf(hex, sizeof hex, "39 01 %02X 0000 00", op);
    Dispatch(hex);
    Balance(points);
    start.ButtonClick(1);
  }
  // Frames until the play has shown its result on the mid-screen box (or the limit).
  void RunToTheNotice() {
    for (int i = 0; i < 600 && midNotices.Lines.empty(); ++i) Frame();
  }
};

TEST(SpinnerStops, ValuesNameTheStripsFrames) {
  const int32_t upper[] = {0, 4, 8, 10, 14, 2, 12, 0, 6};
  const int32_t middle[] = {0, 0, 14, 12, 8, 10, 6, 4, 2};
  const int32_t lower[] = {0, 10, 8, 6, 4, 0, 2, 14, 12};
  for (int v = 0; v <= 8; ++v) {
    EXPECT_EQ(SpinnerStopFrame(0, v), upper[v]) << v;
    EXPECT_EQ(SpinnerStopFrame(1, v), middle[v]) << v;
    EXPECT_EQ(SpinnerStopFrame(2, v), lower[v]) << v;
  }
  EXPECT_EQ(SpinnerStopFrame(0, 9), std::nullopt);
  EXPECT_EQ(SpinnerStopFrame(3, 1), std::nullopt);
}

TEST_F(SpinnerTest, APlayPaysWaitsForTheSecondPressAndStopsOnTheServersStops) {
  StartSpinner(kSpinnerOp, 100);
  EXPECT_TRUE(marioForm.Visible);
  TSportMario& s = *Spinner();
  // Nothing paid: the points question.
  marioForm.StartClick();
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:100\r拼拼樂1次需要點數25點！\r請問是否繼續？"_b5));
  game.OkClick();
  ASSERT_TRUE(s.Playing);
  // The strips stand until the second press is answered.
  const int32_t before[3] = {s.Strips[0].Frame, s.Strips[1].Frame, s.Strips[2].Frame};
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(s.Strips[0].Frame, before[0]);
  EXPECT_EQ(s.Strips[1].Frame, before[1]);
  EXPECT_EQ(s.Strips[2].Frame, before[2]);
  Sent();
  marioForm.StartClick();
  marioForm.StartClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 0B"});
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(s.Strips[0].Frame, before[0]);
  // A winning index with the stops 1, 2, 3.
  Dispatch("47 0B 01");
  Dispatch("47 0B 03 02 01 02 03 01");
  EXPECT_TRUE(s.Stopping);
  EXPECT_TRUE(s.Won);
  game.Hide();
  const int32_t bingo = s.Bingo.Frame;
  bool blinked = false;
  for (int i = 0; i < 600 && midNotices.Lines.empty(); ++i) {
    Frame();
    blinked = blinked || s.Bingo.Frame != bingo;
  }
  EXPECT_TRUE(blinked);
  EXPECT_EQ(s.Strips[0].Frame, 4);
  EXPECT_EQ(s.Strips[1].Frame, 14);
  EXPECT_EQ(s.Strips[2].Frame, 6);
  const std::string text =
      "得到兌換獎品：1 個 [ "_b5 + PrizeItemName(*PrizeItem(TPrizeTable::Spinner1, 2)) + " ]";
  EXPECT_EQ(Joined(midNotices.Lines), Shown(text));
  // Play again: the price stood confirmed, so the next play is paid at once and waits.
  EXPECT_TRUE(s.Playing);
  EXPECT_FALSE(s.Finished);
  EXPECT_FALSE(s.Stopping);
  EXPECT_FALSE(game.Visible);
}

TEST_F(SpinnerTest, EachStripTurnsAtLeastFourFramesBeforeItStops) {
  StartSpinner(kSpinnerOp, 100);
  Spinner()->Pay(kPayPoints);
  marioForm.StartClick();
  TSportMario& s = *Spinner();
  // The upper strip stands on 4, the frame of its stop value 1, already.
  ASSERT_EQ(s.Strips[0].Frame, 4);
  Dispatch("47 0B 03 00 01 01 05 01");
  int changes[3] = {0, 0, 0};
  int32_t last[3] = {s.Strips[0].Frame, s.Strips[1].Frame, s.Strips[2].Frame};
  for (int frame = 0; frame < 600 && s.StopPhase < 3; ++frame) {
    const int phase = s.StopPhase;
    Frame();
    for (size_t i = 0; i < 3; ++i) {
      if (s.Strips[i].Frame != last[i] && static_cast<int>(i) >= phase) ++changes[i];
      last[i] = s.Strips[i].Frame;
    }
  }
  for (int i = 0; i < 3; ++i) EXPECT_GE(changes[i], 4) << i;
  // Index 0: no blink, straight to the notice.
  EXPECT_FALSE(s.Won);
  RunToTheNotice();
  EXPECT_EQ(s.Bingo.Frame, 0);
  EXPECT_FALSE(midNotices.Lines.empty());
}

TEST_F(SpinnerTest, ABonusResultFlashesItsBandsThenShowsTheNotice) {
  StartSpinner(kSpinnerOp, 100);
  Spinner()->Pay(kPayPoints);
  marioForm.StartClick();
  TSportMario& s = *Spinner();
  Dispatch("47 0B 04 03 02 02 02 01 01");
  EXPECT_TRUE(s.Bonus);
  EXPECT_FALSE(s.Won);
  std::vector<int> flashes;
  for (int i = 0; i < 600 && midNotices.Lines.empty(); ++i) {
    const uint8_t phase = s.FlashPhase;
    Frame();
    if (s.FlashPhase != phase && midNotices.Lines.empty()) flashes.push_back(s.StopPhase - 1);
  }
  ASSERT_FALSE(flashes.empty());
  EXPECT_EQ(flashes.front(), 10);
  EXPECT_EQ(flashes.back(), 40);
  EXPECT_FALSE(Joined(midNotices.Lines).empty());
}

TEST_F(SpinnerTest, TheVariantsSendTheirPayKindAndWriteTheirTexts) {
  // Op 12 paid with 20 joy tokens: 71/12 carries 3; its text has no count and a cut name.
  FillBag(10);
  Put(30, kJoyToken, 20);
  StartSpinner(kSpinnerSecOp, 0);
  Spinner(kSpinnerSecOp)->Pay(kPayJoyTokens);
  ASSERT_TRUE(Spinner(kSpinnerSecOp)->Playing);
  Sent();
  marioSecForm.StartClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 0C 03"});
  Dispatch("47 0C 03 00 01 01 01 09");
  EXPECT_EQ(Spinner(kSpinnerSecOp)->ResultText,
            "得到兌換獎品：[ "_b5 + PrizeItemName(*PrizeItem(TPrizeTable::Spinner2, 0)) + " ]");
  Dispatch("39 02");
  // Op 14 with points: 71/14 carries 1.
  StartSpinner(kSpinnerThirdOp, 5);
  Spinner(kSpinnerThirdOp)->Pay(kPayPoints);
  ASSERT_TRUE(Spinner(kSpinnerThirdOp)->Playing);
  Sent();
  marioThirdForm.StartClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 0E 01"});
}

TEST_F(SpinnerTest, TheWindowShowsTenPrizeButtonsWithTheVariantsHints) {
  const auto id = [](TPrizeTable table, int i) {
    return static_cast<uint16_t>(*PrizeItem(table, i));
  };
  TItemRecord first = ItemOf(id(TPrizeTable::Spinner1, 3), "cake");
  first.Description = "a sweet cake";
  TItemRecord gem = ItemOf(id(TPrizeTable::Spinner2, 1), "gem");
  gem.SubIndex = 4;
  items.Load(datwriters::MakeItemDat({ItemOf(1, "nothing"), first, gem}));
  // Op 11: the window, its start and leave buttons; the prizes' description, at (x, y + 24)
  // of the prize's place.
  StartSpinner(kSpinnerOp, 100);
  EXPECT_EQ(marioForm.GetScreenRect(), (TRect{230, 30, 1030, 630}));
  EXPECT_EQ(marioForm.StartButton->GetScreenRect(), (TRect{913, 439, 997, 523}));
  EXPECT_EQ(marioForm.StartButton->Hint, "開始"_b5);
  EXPECT_EQ(marioForm.LeaveButton->GetScreenRect(), (TRect{930, 603, 1004, 643}));
  EXPECT_EQ(marioForm.LeaveButton->Hint, "離開"_b5);
  const TSe_FixedButton& third = *marioForm.PrizeButtons[2];
  EXPECT_TRUE(third.Visible);
  EXPECT_EQ(third.GetScreenRect().Left, 230 + 287);
  EXPECT_EQ(third.GetScreenRect().Top, 30 + 439 + 24);
  EXPECT_EQ(third.Hint, "a sweet cake");
  EXPECT_EQ(marioForm.PrizeButtons[9]->GetScreenRect().Left, 230 + 610);
  EXPECT_EQ(marioForm.PrizeButtons[9]->GetScreenRect().Top, 30 + 518 + 24);
  Dispatch("39 02");
  // Op 12: the name and what the inlay adds (twice the sub-index).
  StartSpinner(kSpinnerSecOp, 100);
  EXPECT_EQ(marioSecForm.PrizeButtons[0]->Hint,
            std::string("gem") + ": 鑲在裝備上可以增強裝備屬性8點的能力"_b5);
}

TEST_F(SpinnerTest, Op14sPointsChoiceAppliesTheEventBagRuleBeforeThePrice) {
  // During the double-reward event with one free cell: op 14's points line refuses at once,
  // op 12's asks its price (the rule comes when it pays); with two free cells both ask.
  const struct {
    uint8_t op;
    int freeCells;
    bool asked;
  } cases[] = {
      {kSpinnerThirdOp, 1, false},
      {kSpinnerThirdOp, 2, true},
      {kSpinnerSecOp, 1, true},
  };
  for (const auto& c : cases) {
    StartSpinner(c.op, 200);
    FillBag(c.freeCells, 30);
    player.MallRewardDouble = true;
    notices.ClearLines();
    speaker.Hide();
    Spinner(c.op)->PaymentChosen(0);
    EXPECT_EQ(speaker.Visible, c.asked) << int(c.op) << " " << c.freeCells;
    EXPECT_EQ(Shown(Joined(Notices())), c.asked ? "" : Shown("物品欄已滿請先清出空間以獲得獎品"_b5))
        << int(c.op) << " " << c.freeCells;
    Dispatch("39 02");
  }
}

TEST_F(SpinnerTest, RepliesTheTablesCannotHoldOrCutChangeNothing) {
  StartSpinner(kSpinnerOp, 100);
  Spinner()->Pay(kPayPoints);
  marioForm.StartClick();
  TSportMario& s = *Spinner();
  for (const char* reply : {"47 0B 03 0B 01 01 01 01", "47 0B 03 01 09 01 01 01",
                            "47 0B 03 01 01 01", "47 0B 04 01 01 01 01 01", "47 0B 06 01"}) {
    Dispatch(reply);
    EXPECT_FALSE(s.Stopping) << reply;
    EXPECT_TRUE(s.ResultText.empty()) << reply;
  }
  notices.ClearLines();
  Dispatch("47 0B 05");
  EXPECT_EQ(Shown(Joined(Notices())), Shown("物品欄空間不足\r請先清出空間以獲得獎品"_b5));
  // A refusal stops the play.
  Dispatch("47 0B 02");
  EXPECT_FALSE(s.Playing);
}

TEST_F(SpinnerTest, LeavingAsksOnlyBeforeTheRequestAndNothingWhileTheStripsRun) {
  StartSpinner(kSpinnerOp, 100);
  Spinner()->Pay(kPayPoints);
  marioForm.LeaveClick();
  EXPECT_EQ(Joined(game.Lines), Shown("確定要離開遊戲嗎？\r《現在離開不扣點》"_b5));
  game.CancelClick();
  marioForm.StartClick();
  Sent();
  game.Hide();
  marioForm.LeaveClick();
  EXPECT_FALSE(game.Visible);
  EXPECT_EQ(Sent(), std::vector<std::string>{});
  Dispatch("47 0B 03 01 01 01 01 01");
  RunToTheNotice();
  game.CancelClick();
  // After the play: at once, with the leave reported.
  Spinner()->Playing = true;
  Spinner()->Finished = true;
  marioForm.LeaveClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_FALSE(marioForm.Visible);
}

}  // namespace
}  // namespace minigames_test
