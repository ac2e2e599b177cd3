// The capsule machines on the fake clock: the payment questions and the request bytes, the
// handle and the drop with the announcement, presses while a play is under way, leaving
// before the announcement, replies the prize tables cannot hold, and the machine window's
// layout, payment check and lucky star.
#include "minigames/Capsule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "egg_machine_fixture.h"
#include "support/big5_literal.h"

namespace minigames_test {
namespace {

// Drives the capsule machines from button press to prize notice by feeding in server replies as
// hex bytes, stepping the fake clock and reading back requests and notices. A play runs through a
// price question, an OK that only confirms, a second press that sends the request, a reply that
// starts the handle, and the capsule's drop, which ends in the notice. Reading the sent requests
// empties their list, so each check sees what was sent since the last read. Notices gather in a
// shared list until a test clears it or remembers its length.
class CapsuleTest : public EggMachineFixture {
 protected:
  // The cast gives null when no capsule machine runs under this op, so a machine must be started
  // before the result is dereferenced.
  TTrunEggGame* Capsule() const { return dynamic_cast<TTrunEggGame*>(manage.Game(kCapsuleOp)); }
};

TEST_F(CapsuleTest, APlayPaysSendsTurnsDropsAndAnnounces) {
  FillBag(10);
  StartMachine(kCapsuleOp, 100);
  TTrunEggGame& c = *Capsule();
  EXPECT_TRUE(c.Shown);
  // Nothing confirmed: the points question; its OK only confirms.
  eggForm.MachineButtonClick();
  EXPECT_EQ(Joined(game.Lines), Shown("剩餘點數:100\r轉蛋機1次需要點數20點\r確定要玩嗎？"_b5));
  EXPECT_TRUE(Sent().empty());
  game.OkClick();
  EXPECT_TRUE(c.PlayConfirmed);
  EXPECT_TRUE(Sent().empty());
  eggForm.MachineButtonClick();
  // The second byte tells the machine, 06 here and 16 for the second one; the third tells the
  // payment, 01 for points and 02 for tokens.
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 06 01"});
  // Waiting for the reply: presses do nothing.
  eggForm.MachineButtonClick();
  EXPECT_TRUE(Sent().empty());
  Dispatch("47 06 01 02 03");
  EXPECT_TRUE(c.Turning);
  EXPECT_EQ(c.HandleFrame, 2);
  EXPECT_EQ(Sent(), std::vector<std::string>{"22 01 00"});
  // Turning and dropping: presses do nothing.
  const size_t before = shown.size();
  // One counter bounds both loops, so a machine that never stops fails the checks instead of
  // hanging the test.
  int frames = 0;
  while (c.Turning && frames++ < 100) {
    eggForm.MachineButtonClick();
    Frame();
  }
  EXPECT_TRUE(c.Dropping);
  EXPECT_TRUE(eggForm.MachineButton->Visible);
  while (c.Dropping && frames++ < 200) {
    eggForm.MachineButtonClick();
    Frame();
  }
  // The requests pile up until read, so this one check covers the presses made before every frame
  // of both loops.
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(c.Dropping);
  EXPECT_EQ(NoticesSince(before),
            std::vector<std::string>{"notice 1000 " + std::string("得到 3 個  [bear]！"_b5)});
  // The price stands confirmed: the next press plays at once.
  eggForm.MachineButtonClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 06 01"});
}

TEST_F(CapsuleTest, TheHandleShowsFramesThreeToSevenThenTheCapsuleThirteenFrames) {
  FillBag(10);
  StartMachine(kCapsuleOp, 100);
  TTrunEggGame& c = *Capsule();
  PayAndPress();
  // The last turn lies far back: the handle moves on at the first frame.
  h.clock.Advance(1000);
  Dispatch("47 06 01 01 01");
  std::vector<int32_t> handle;
  std::vector<int32_t> capsule;
  for (int i = 0; i < 200 && (c.Turning || c.Dropping); ++i) {
    Frame();
    // Only changes are recorded, since one picture may stay up for several 30 ms frames.
    if (c.Turning && !c.Dropping && (handle.empty() || handle.back() != c.HandleFrame))
      handle.push_back(c.HandleFrame);
    if (c.Dropping && (capsule.empty() || capsule.back() != c.CapsuleFrame))
      capsule.push_back(c.CapsuleFrame);
  }
  EXPECT_EQ(handle, (std::vector<int32_t>{3, 4, 5, 6, 7}));
  // Calling back() on an empty vector is undefined, so the test must stop here if the drop never
  // showed a frame.
  ASSERT_FALSE(capsule.empty());
  EXPECT_EQ(capsule.back(), TTrunEggGame::kCapsuleFrames);
}

TEST_F(CapsuleTest, LeavingBeforeTheAnnouncementAnnouncesWithoutTheCountOnce) {
  FillBag(10);
  StartMachine(kCapsuleOp, 100);
  TTrunEggGame& c = *Capsule();
  PayAndPress();
  Dispatch("47 06 01 02 05");
  Frame();
  const size_t before = shown.size();
  // Leaving settles the play early: the notice names the prize but omits the 5 that the reply gave
  // as its count.
  explain.ExitClick();
  EXPECT_EQ(NoticesSince(before),
            std::vector<std::string>{"notice 1000 " + std::string("得到  [bear]！"_b5)});
  EXPECT_FALSE(c.Shown);
  EXPECT_FALSE(eggForm.Visible);
  // Only the last message is compared, because the play request and the message sent on accepting
  // the reply are still in the list.
  EXPECT_EQ(Sent().back(), "39 01 00");
  // After the announcement, leaving again shows nothing.
  c.Leave(0);
  EXPECT_EQ(shown.size(), before + 1);
}

TEST_F(CapsuleTest, RepliesThatCannotBePlayedChangeNothing) {
  // The fourth byte is the prize index: 0A (10) is played and 0B (11) is not. An unusable reply
  // leaves the request waiting, while a refusal ends the wait and shows a notice.
  const struct {
    const char* name;
    const char* reply;
    bool turning;
    bool pending;  // the request still waits
    std::string notice;
  } cases[] = {
      {"a prize", "47 06 01 0A 01", true, false, ""},
      {"index 11, past the table", "47 06 01 0B 01", false, true, ""},
      {"index 255", "47 06 01 FF 01", false, true, ""},
      {"cut after the index", "47 06 01 02", false, true, ""},
      {"an unknown kind", "47 06 03 02 01", false, true, ""},
      {"the other capsule machine's reply", "47 16 01 02 01", false, true, ""},
      {"a refusal", "47 06 02", false, false,
       "notice 1000 " + std::string("點數不足，請補充！"_b5)},
  };
  for (const auto& c : cases) {
    FillBag(10);
    StartMachine(kCapsuleOp, 100);
    PayAndPress();
    ASSERT_TRUE(Capsule()->RequestPending) << c.name;
    shown.clear();
    Dispatch(c.reply);
    EXPECT_EQ(Capsule()->Turning, c.turning) << c.name;
    EXPECT_EQ(Capsule()->RequestPending, c.pending) << c.name;
    EXPECT_EQ(Joined(shown), c.notice) << c.name;
    // Ends this round's machine so that the next case starts a new one with nothing confirmed or
    // pending.
    Dispatch("39 02");
  }
}

TEST_F(CapsuleTest, TheSecondMachinePaysWithTokensAndAsksItsOwnQuestions) {
  FillBag(10, 12);
  StartMachine(kCapsule2Op, 5);
  TTrunEggGame& c = *dynamic_cast<TTrunEggGame*>(manage.Game(kCapsule2Op));
  EXPECT_EQ(c.MachineOp(), kCapsule2Op);
  eggForm.MachineButtonClick();
  EXPECT_TRUE(game.ChoiceListShown);
  game.ListClick(1);
  EXPECT_EQ(Joined(speaker.Lines),
            Shown("剩餘代幣數:12個\r轉蛋機2代使用需要代幣10個\r請問是否繼續？"_b5));
  speaker.OkClick();
  eggForm.MachineButtonClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"47 16 02"});
  Dispatch("47 16 01 02 01");
  // Index 2 was the bear on the first machine; each machine looks the index up in its own table.
  EXPECT_EQ(c.PrizeItem, kCapsule2Prize2);
  // The reply of the first machine does not reach the second.
  c.RequestPending = true;
  Dispatch("47 06 02");
  EXPECT_TRUE(c.RequestPending);
}

TEST_F(CapsuleTest, ThePaymentCheckRefusesShortBalancesAndFullBags) {
  // The rows sit on both sides of the price, 20 points or 4 tokens. During the event a single free
  // cell is refused as well.
  const struct {
    const char* name;
    int32_t points;
    int tokens;
    int freeCells;
    bool event;
    int line;  // 0 points, 1 play tokens
    std::string sent;
    std::string notice;
  } cases[] = {
      {"20 points", 20, 0, 5, false, 0, "47 06 01", ""},
      {"19 points", 19, 0, 5, false, 0, "", "notice 800 " + std::string("點數不足，請補充！"_b5)},
      {"4 tokens", 0, 4, 5, false, 1, "47 06 02", ""},
      {"3 tokens", 0, 3, 5, false, 1, "", "notice 800 " + std::string("代幣數不足喔"_b5)},
      {"no free cell", 100, 0, 0, false, 0, "",
       "notice 1000 " + std::string("抱歉，你的物品欄已經滿了！"_b5)},
      {"one free cell in the event", 100, 0, 1, true, 0, "",
       "notice 1000 " + std::string("抱歉，你的物品欄已經滿了！"_b5)},
  };
  for (const auto& c : cases) {
    player.MallRewardDouble = c.event;
    FillBag(c.freeCells, c.tokens);
    StartMachine(kCapsuleOp, c.points);
    // The question is answered OK whatever it is; then the press.
    eggForm.MachineButtonClick();
    // The choice list comes up only when the bag holds tokens; otherwise the points question is
    // asked directly.
    if (c.tokens > 0) game.ListClick(c.line);
    if (c.tokens > 0) {
      speaker.OkClick();
    } else {
      game.OkClick();
    }
    eggForm.MachineButtonClick();
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(Joined(sent), c.sent) << c.name;
    EXPECT_EQ(shown.empty() ? std::string() : shown.back(), c.notice) << c.name;
    // A short balance must also take back the confirmation. The row without a free cell is left
    // out and claims nothing about it.
    if (!c.notice.empty() && c.freeCells > 0) EXPECT_FALSE(start.PriceConfirmed) << c.name;
    shown.clear();
    Dispatch("39 02");
  }
}

TEST_F(CapsuleTest, TheWindowLaysOutTheHandleAndTenHints) {
  StartMachine(kCapsuleOp, 100);
  EXPECT_EQ(eggForm.MachineOp, kCapsuleOp);
  EXPECT_EQ(eggForm.MachineButton->Left, 410);
  EXPECT_EQ(eggForm.MachineButton->Top, 385);
  // Buttons count from 0 and table entries from 1, so button 1 shows the description of entry 2,
  // the bear.
  const TSe_FixedButton& second = *eggForm.HintButtons[1];
  EXPECT_EQ(second.Left, 446);
  EXPECT_EQ(second.Top, 236);
  EXPECT_EQ(second.Hint, "a bear");
  EXPECT_FALSE(eggForm.LuckyStarButton->Visible);
}

TEST_F(CapsuleTest, TheLuckyStarIsTheLowestFreeUnlockedSlot) {
  const struct {
    const char* name;
    std::vector<int> stars;
    std::vector<int> locked;
    std::vector<int> busy;
    int found;
  } cases[] = {
      {"none", {}, {}, {}, 0},
      {"one", {7}, {}, {}, 7},
      {"the lower of two", {12, 4}, {}, {}, 4},
      {"a locked slot is passed over", {4, 12}, {4}, {}, 12},
      {"a busy slot is passed over", {4, 12}, {}, {4}, 12},
      {"all locked", {4}, {4}, {}, 0},
  };
  for (const auto& c : cases) {
    // Refilling removes the stars of the round before: the last case expects 0, which a star left
    // in slot 12 would spoil.
    FillBag(20);
    // Without this, slot 4 would still be locked in the busy case, which would then pass without
    // testing the busy mark.
    for (auto& lock : stores.BagLocks) lock.ClearMarks();
    for (int slot : c.stars) Put(slot, kLuckyStar);
    for (int slot : c.locked) stores.BagLocks[static_cast<size_t>(slot)].LockCode = 3;
    for (int slot : c.busy) stores.BagLocks[static_cast<size_t>(slot)].Busy[0] = 1;
    // The search is static and reads the shared stores, so no machine is started here; 0 means no
    // usable star.
    EXPECT_EQ(TTrunEggForm::FindLuckyStar(), c.found) << c.name;
  }
}

}  // namespace
}  // namespace minigames_test
