// The slot machines on the fake clock: the reels' stop order and delays, the announcement and
// the prize blink, Lucky7's free spin and leave question, the request bytes of the three
// machines with the lucky star, refusals, replies the reels cannot show, and a tick counter
// past its half range.
#include "minigames/Slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "egg_machine_fixture.h"
#include "support/big5_literal.h"

namespace minigames_test {
namespace {

class SlotsTest : public EggMachineFixture {
 protected:
  TSlotmachGame* Slot(uint8_t op = kSlotOp) const {
    return dynamic_cast<TSlotmachGame*>(manage.Game(op));
  }
  // Frames until the reels have stopped; the milliseconds from the reply at which each
  // stopped, in the order they stopped.
  std::vector<std::pair<int, uint32_t>> RunToTheStop(TSlotmachGame& s) {
    std::vector<std::pair<int, uint32_t>> stops;
    const uint32_t from = h.clock.GetTickCount();
    for (int i = 0; i < 400 && s.Spinning; ++i) {
      const auto before = s.ReelStopped;
      Frame();
      for (size_t r = 0; r < kReels; ++r)
        if (!before[r] && s.ReelStopped[r])
          stops.emplace_back(static_cast<int>(r) + 1, h.clock.GetTickCount() - from);
    }
    return stops;
  }
};

TEST_F(SlotsTest, TheReelsStopInOrderOnTheServersSymbolsAfterTheirDelays) {
  FillBag(10);
  StartMachine(kSlotOp, 100);
  TSlotmachGame& s = *Slot();
  Frame();
  eggForm.MachineButtonClick();
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:100\r吃角子老虎1次需要點數5點\r確定要玩嗎？"_b5));
  game.OkClick();
  eggForm.MachineButtonClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 08 01 00"});
  // Until the result the reels stand.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(s.ReelPos, (std::array<int32_t, kReels>{1, 1, 1}));
  Dispatch("47 08 01 00 05 09 0D 02");
  EXPECT_EQ(Sent(), std::vector<std::string>{"22 01 00"});
  const uint32_t sinceStart = h.clock.GetTickCount() - s.SpinStart;
  const auto stops = RunToTheStop(s);
  ASSERT_EQ(stops.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(stops[i].first, static_cast<int>(i) + 1);
    // Within one turn of sixteen steps after the delay (steps of 60 ms at 30 ms frames).
    EXPECT_GE(stops[i].second + sinceStart, TSlotmachGame::kStopDelays[i]);
    EXPECT_LE(stops[i].second + sinceStart, TSlotmachGame::kStopDelays[i] + 16 * 60 + 30);
  }
  EXPECT_EQ(s.ReelPos, (std::array<int32_t, kReels>{5, 9, 13}));
  // Index 0: entry 0 announced, nothing blinks.
  EXPECT_EQ(shown.back(), "notice 1000 " + std::string("得到 2 個  [gem]！"_b5));
  EXPECT_FALSE(s.HighlightOn);
  EXPECT_FALSE(s.Spinning);
}

TEST_F(SlotsTest, AListedPrizeBlinksForItsTimeAtItsPace) {
  FillBag(10);
  StartMachine(kSlotOp, 100);
  TSlotmachGame& s = *Slot();
  PayAndPress();
  Dispatch("47 08 01 01 02 02 02 01");
  RunToTheStop(s);
  EXPECT_EQ(shown.back(), "notice 1000 " + std::string("得到 1 個  [ruby]！"_b5));
  ASSERT_TRUE(s.HighlightOn);
  const uint32_t from = s.HighlightStart;
  std::vector<uint32_t> flips;
  int32_t frame = s.HighlightFrame;
  while (s.HighlightOn && h.clock.GetTickCount() - from < 5000) {
    Frame();
    if (s.HighlightFrame != frame) flips.push_back(h.clock.GetTickCount() - from);
    frame = s.HighlightFrame;
  }
  EXPECT_FALSE(s.HighlightOn);
  EXPECT_GE(h.clock.GetTickCount() - from, TSlotmachGame::kHighlightMs);
  EXPECT_LT(h.clock.GetTickCount() - from, TSlotmachGame::kHighlightMs + 30);
  ASSERT_GE(flips.size(), 10u);
  for (size_t i = 1; i < flips.size(); ++i) EXPECT_GE(flips[i] - flips[i - 1], 150u);
}

TEST_F(SlotsTest, LuckySevenAtSevenOffersAFreeSpinThatPassesWithoutPoints) {
  FillBag(10);
  player.Lucky7Active = true;
  player.Lucky7Count = 7;
  StartMachine(kSlotOp, 0);
  eggForm.MachineButtonClick();
  EXPECT_EQ(Joined(game.Lines), Shown("恭喜可獲得免費拉霸祝您中大獎"_b5));
  EXPECT_FALSE(explain.ExitButton->Visible);
  game.OkClick();
  EXPECT_TRUE(Slot()->PlayConfirmed);
  eggForm.MachineButtonClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 08 01 00"});
  // Below seven the points question carries the count.
  player.Lucky7Count = 3;
  start.PriceConfirmed = false;
  Slot()->AskPayKind = false;
  eggForm.MachineButtonClick();
  EXPECT_EQ(
      Joined(game.Lines),
      Shown(
          "剩餘點數:0\r吃角子老虎1次需要點數5點\r確定要玩嗎？\rLucky7拉霸試手氣已累積次數3/7次"_b5));
}

TEST_F(SlotsTest, DuringTheEventOneFreeCellIsNotEnough) {
  player.MallRewardDouble = true;
  FillBag(1);
  StartMachine(kSlotOp, 100);
  eggForm.MachineButtonClick();
  EXPECT_EQ(shown.back(), "notice 1000 " + std::string("抱歉，你的物品欄已經滿了！"_b5));
  EXPECT_TRUE(game.Lines.empty());
}

TEST_F(SlotsTest, ARefusalLeavesTheReelsAndTheBannerStanding) {
  FillBag(10);
  StartMachine(kSlotOp, 100);
  TSlotmachGame& s = *Slot();
  PayAndPress();
  Dispatch("47 08 02");
  EXPECT_EQ(shown.back(), "notice 1000 " + std::string("點數不足，請補充！"_b5));
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FALSE(s.Spinning);
  EXPECT_FALSE(s.BannerSliding);
  EXPECT_EQ(s.ReelPos, (std::array<int32_t, kReels>{1, 1, 1}));
}

TEST_F(SlotsTest, RepliesTheReelsCannotShowAreIgnored) {
  const struct {
    const char* name;
    const char* reply;
    bool spins;
  } cases[] = {
      {"a good reply", "47 08 01 0A 01 10 08 01", true},
      {"index 11", "47 08 01 0B 01 02 03 01", false},
      {"a stop of 0", "47 08 01 01 00 02 03 01", false},
      {"a stop of 17", "47 08 01 01 01 02 11 01", false},
      {"cut before the count", "47 08 01 01 01 02 03", false},
      {"an unknown kind", "47 08 05 01 01 02 03 01", false},
      {"another machine's op", "47 13 01 01 01 02 03 01", false},
  };
  for (const auto& c : cases) {
    FillBag(10);
    StartMachine(kSlotOp, 100);
    Dispatch(c.reply);
    EXPECT_EQ(Slot()->Spinning, c.spins) << c.name;
    Dispatch("39 02");
  }
}

TEST_F(SlotsTest, LeavingWithLuckySevenAsksAndItsCancelBringsTheMachineBack) {
  FillBag(10);
  StartMachine(kSlotOp, 100);
  Frame();
  EXPECT_TRUE(eggForm.Visible);
  player.Lucky7Active = true;
  explain.ExitClick();
  EXPECT_EQ(Joined(speaker.Lines), Shown("離開後Lucky7拉霸試手氣累績次數歸0，請問確定離開嗎?"_b5));
  EXPECT_TRUE(Sent().empty());
  speaker.CancelClick();
  Frame();
  EXPECT_TRUE(explain.Visible);
  EXPECT_TRUE(eggForm.Visible);
  explain.ExitClick();
  speaker.OkClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
  EXPECT_FALSE(eggForm.Visible);
  // Without Lucky7 leaving closes at once.
  Dispatch("39 02");
  player.Lucky7Active = false;
  StartMachine(kSlotOp, 100);
  explain.ExitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
}

TEST_F(SlotsTest, LeavingMidSpinAnnouncesAtOnceWithoutTheCountAndOnlyOnce) {
  FillBag(10);
  StartMachine(kSlotOp, 100);
  PayAndPress();
  Dispatch("47 08 01 01 02 02 02 04");
  Frame();
  const size_t before = shown.size();
  explain.ExitClick();
  EXPECT_EQ(NoticesSince(before),
            std::vector<std::string>{"notice 1000 " + std::string("得到  [ruby]！"_b5)});
  Slot()->Leave(0);
  EXPECT_EQ(shown.size(), before + 1);
}

TEST_F(SlotsTest, AnAnnouncedPrizeIsNotToldAgainWhenTheNextPlayIsLeft) {
  FillBag(10);
  StartMachine(kSlotOp, 100);
  TSlotmachGame& s = *Slot();
  PayAndPress();
  Dispatch("47 08 01 01 02 02 02 04");
  RunToTheStop(s);
  // The next play is sent; the player leaves before its result.
  eggForm.MachineButtonClick();
  const size_t before = shown.size();
  explain.ExitClick();
  EXPECT_EQ(shown.size(), before);
}

TEST_F(SlotsTest, TheThreeMachinesRequestWithTheirPayKindAndTheLuckyStar) {
  // The first machine with a lucky star in slot 12, switched on.
  FillBag(10);
  Put(12, kLuckyStar);
  StartMachine(kSlotOp, 100);
  Frame();
  EXPECT_TRUE(eggForm.LuckyStarButton->Visible);
  EXPECT_EQ(eggForm.LuckyStarSlot, 12);
  eggForm.ToggleLuckyStar(1);
  EXPECT_TRUE(eggForm.LuckyStarOn);
  PayAndPress();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 08 01 0C"});
  Dispatch("39 02");
  // The second: points only, no lucky star offered here.
  FillBag(10);
  StartMachine(kSlot2Op, 100);
  Frame();
  eggForm.MachineButtonClick();
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:100\r吃角子老虎1次需要點數2點\r請問是否繼續？"_b5));
  game.OkClick();
  eggForm.MachineButtonClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 0A 00"});
  Dispatch("39 02");
  // The third, paid with joy tokens.
  FillBag(10);
  Put(45, kJoyToken, 5);
  StartMachine(kSlot3Op, 0);
  Frame();
  eggForm.MachineButtonClick();
  game.ListClick(2);
  EXPECT_EQ(Joined(speaker.Lines),
            Shown("剩餘代幣數:5個\r爆擊石拉霸機1次需要代幣2個\r請問是否繼續？"_b5));
  speaker.OkClick();
  eggForm.MachineButtonClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 13 03 00"});
}

TEST_F(SlotsTest, TheLuckyStarRefusesWhileSpinningAndGoesOffWhenItsSlotLosesIt) {
  FillBag(10);
  Put(7, kLuckyStar);
  StartMachine(kSlotOp, 100);
  Frame();
  eggForm.ToggleLuckyStar(1);
  ASSERT_TRUE(eggForm.LuckyStarOn);
  PayAndPress();
  Dispatch("47 08 01 01 02 02 02 04");
  eggForm.ToggleLuckyStar(1);
  EXPECT_EQ(shown.back(), "notice 1000 " + std::string("小遊戲中不可使用"_b5));
  EXPECT_TRUE(eggForm.LuckyStarOn);
  stores.Bag[7].Clear();
  Frame();
  EXPECT_FALSE(eggForm.LuckyStarOn);
  // None left: the button says so.
  RunToTheStop(*Slot());
  eggForm.ToggleLuckyStar(1);
  EXPECT_FALSE(eggForm.LuckyStarOn);
  EXPECT_EQ(shown.back(), "notice 1000 " + std::string("身上無star\n，不可使用"_b5));
}

TEST_F(SlotsTest, ReelsKeepTurningAndStoppingPastHalfTheTickCounter) {
  h.clock.Advance(0x7FFF'FFF0u);
  FillBag(10);
  StartMachine(kSlotOp, 100);
  TSlotmachGame& s = *Slot();
  PayAndPress();
  Dispatch("47 08 01 00 03 03 03 01");
  EXPECT_EQ(RunToTheStop(s).size(), 3u);
  EXPECT_EQ(s.ReelPos, (std::array<int32_t, kReels>{3, 3, 3}));
}

// The machine window per slot machine: the lever where the three machines have it, the ten
// prize hints at their places with each machine's text (op 8 the prize's name and inlay), and the
// lucky star offered while the bag holds one; the capsule machine's window has no lucky star.
TEST_F(SlotsTest, TheWindowLaysOutTheLeverTenHintsAndTheLuckyStarPerMachine) {
  for (const uint8_t op : {kSlotOp, kSlot2Op, kSlot3Op}) {
    const std::string name = "op " + std::to_string(op);
    FillBag(10);
    Put(20, kLuckyStar);
    StartMachine(op, 100);
    Frame();
    EXPECT_EQ(eggForm.MachineOp, op) << name;
    EXPECT_EQ(eggForm.MachineButton->Left, 697) << name;
    EXPECT_EQ(eggForm.MachineButton->Top, 265) << name;
    for (int i = 1; i <= 10; ++i) {
      const TSe_FixedButton& hint = *eggForm.HintButtons[static_cast<size_t>(i - 1)];
      EXPECT_EQ(TPoint(hint.Left, hint.Top), SlotPrizePos(i)) << name << " hint " << i;
      EXPECT_TRUE(hint.Visible) << name << " hint " << i;
    }
    EXPECT_TRUE(eggForm.LuckyStarButton->Visible) << name;
    EXPECT_EQ(eggForm.LuckyStarSlot, 20) << name;
    if (op == kSlotOp) EXPECT_EQ(eggForm.HintButtons[0]->Hint.substr(0, 4), "ruby");
    Dispatch("39 02");
    EXPECT_FALSE(eggForm.LuckyStarButton->Visible) << name;
  }
  FillBag(10);
  Put(20, kLuckyStar);
  StartMachine(kCapsuleOp, 100);
  Frame();
  EXPECT_FALSE(eggForm.LuckyStarButton->Visible);
}

}  // namespace
}  // namespace minigames_test
