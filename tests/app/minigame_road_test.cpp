// The catch-doll machine on the demo road: the gadget launcher's request starts it, the HUD
// goes and the start window comes; the start button opens the machine, the catch button asks
// how to pay (the demo server's points cover two plays), the catch sends 71/7 and the prize
// shows when the claw is home; "離開" reports the leave (57/1 with 0) and the server's end
// brings the HUD back. The game-corner keeper starts the same machine from its talk: its
// list's fourth line is a game the server refuses, its first the catch-doll machine, played
// with the player's real clicks and ended by "離開", after which the town's music plays again.
// Its second line is the boxing machine: three punches on the boxer, the report of the fight,
// the prize, and "離開". Its third is the picture spinner: paid, pressed again (71/11), the
// strips stop on the server's stops and the prize shows; "離開" before the next press. Its
// fourth is the card-flip game: paid (71/16), dealt, a matching first pair dealt again, a
// missed second pair, the go-on after the fourth flip (57/9, 4), and "離開" back to the town.
// Its fifth, refused the first time, is the dig-hole game the second: paid, a hole poked
// (71/20), the prize rising out of it and announced, and "離開" back to the town.
// Its sixth line onwards start the games the client decides alone: the hit-mouse game won by
// real strikes (its result 57/1 with 1, the server's end, the HUD back) and the pumpkin game
// lost by the ghosts that get home with their pumpkins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_tables.h"
#include "eventwriters/sample_game_corner.h"
#include "gm/DZ_DebugMenu.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "minigames/Boxing.h"
#include "minigames/CatchDoll.h"
#include "minigames/DigHole.h"
#include "minigames/GameStartForm.h"
#include "minigames/HitMouse.h"
#include "minigames/Poke.h"
#include "minigames/Pumpkin.h"
#include "minigames/Spinners.h"
#include "minigames/SportManage.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace minigame_road_test {

namespace {

using road_test::RoadAttackTest;

class MiniGameRoadTest : public RoadAttackTest {};

TSportCatchDoll* Machine() {
  return SportManage ? dynamic_cast<TSportCatchDoll*>(SportManage->Game(kCatchDollOp)) : nullptr;
}

TEST_F(MiniGameRoadTest, ACatchForPointsAPrizeAndTheWayBack) {
  Start(1);
  ToTheTown();
  ASSERT_NE(SportManage, nullptr);
  ASSERT_TRUE(TalkMsgForm && TalkMsgForm->Visible);
  ASSERT_TRUE(WS_TestForm1 && WS_TestForm1->Press("拉吧2"_b5));
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kCatchDollOp; }));
  EXPECT_TRUE(CH_GameStartForm->Visible);
  EXPECT_FALSE(TalkMsgForm->Visible);
  // The balance reply fills the machine's points silently.
  ASSERT_TRUE(RunUntil([] { return Machine() && Machine()->Points == peer::kDemoMachinePoints; }));

  CH_GameStartForm->ButtonClick(1);
  Frame();
  ASSERT_TRUE(CatchDollForm->Visible);
  // Nothing paid: the catch button asks; no token held, so the points question comes.
  CatchDollForm->ButtonDown(3);
  ASSERT_TRUE(GameTalkMsgForm->Visible);
  GameTalkMsgForm->OkClick();
  ASSERT_TRUE(Machine()->Playing);
  CatchDollForm->ButtonDown(3);
  ASSERT_TRUE(RunUntil([] { return Machine()->RequestSent; }));
  // The server accepts and gives the consolation (nothing was under the claw).
  ASSERT_TRUE(RunUntil([] { return Machine()->Catcher->State == TCatcher::kRest; }));
  const std::string prize =
      FItem->Record(FItem->IndexOfId(datwriters::kSampleDollConsolation)).Name;
  EXPECT_NE(Machine()->ResultText.find(prize), std::string::npos);

  // "離開": the leave is reported and the server ends the game.
  CatchDollForm->LeaveClick();
  if (GameTalkMsgForm->Visible) GameTalkMsgForm->OkClick();
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }));
  EXPECT_EQ(Machine(), nullptr);
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(CH_GameStartForm->Visible);
  EXPECT_FALSE(CatchDollForm->Visible);
}

class GameKeeperRoadTest : public road_test::TDemoRoad {
 protected:
  // The sound slots playing the end-of-play chime.
  static int PlayingChimes() {
    int playing = 0;
    if (!Sound) return 0;
    for (const auto& stream : Sound->Streams)
      if (stream && stream->Playing() && stream->FileName() == "sound\\wav0152.wav") ++playing;
    return playing;
  }
  // Clicks towards the keeper, out of the arrival's view: first under the south wall's west
  // end, then beside the keeper.
  void WalkToTheKeeper() {
    const int32_t x = eventwriters::kSampleGameKeeperX;
    const int32_t y = eventwriters::kSampleGameKeeperY;
    for (const TPoint to : {TPoint(600, 700), TPoint(x + 120, y + 40)}) {
      Click(TPoint(to.X - Map->ViewX, to.Y - Map->ViewY), [&] { clock.ScriptRandom({7}); });
      ASSERT_TRUE(WalkEnded());
    }
  }
  // A click on the keeper and its line; a click on the box brings its question.
  void AskTheKeeper() {
    const int32_t x = eventwriters::kSampleGameKeeperX;
    const int32_t y = eventwriters::kSampleGameKeeperY;
    const size_t before = written.size();
    Click(TPoint(x - Map->ViewX, y - 40 - Map->ViewY));
    ASSERT_TRUE(RunUntil([] {
      return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures())
        << ::testing::PrintToString(WrittenFrom(before));
    Click(road_test::Middle(static_cast<const TSe_GrBasic*>(Se_TalkMsgFormPlus)));
    ASSERT_TRUE(RunUntil([] {
      return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->ChoiceListShown &&
             Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures());
  }
};

TEST_F(GameKeeperRoadTest, TheKeepersListStartsTheMachineAndTheLeaveBringsTheTownBack) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  const std::string townMusic = CurrentMusic;

  // The fifth line: the server refuses that game.
  ASSERT_NO_FATAL_FAILURE(WalkToTheKeeper());
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(4);
  ASSERT_TRUE(RunUntil([] {
    return Re_TalkMsgFormPlus_1->Visible && Re_TalkMsgFormPlus_1->LineCount == 1 &&
           Re_TalkMsgFormPlus_1->NoticeLines[1].Text == "目前禁止此功能"_b5;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(SportManage->Op(), 0);

  // "夾娃娃機": the start window comes and the HUD goes.
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(0);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kCatchDollOp; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(CH_GameStartForm->Visible);
  EXPECT_FALSE(TalkMsgForm->Visible);
  ASSERT_TRUE(RunUntil([] { return Machine() && Machine()->Points == peer::kDemoMachinePoints; }));

  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return CatchDollForm->Visible; }));
  // "抓" with nothing paid: no token held, so the points question.
  Click(CatchDollForm->Buttons[2]);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(Machine()->Playing);
  EXPECT_EQ(CurrentMusic, "sound\\BGM0019.wav");
  // The entry's sounds (the mails, the friends, the money) have long ended in a real game;
  // the test's audio never drains them, so they are stopped here to free the effect slots.
  for (int slot = kFirstEffectSlot; slot <= kLastEffectSlot; ++slot)
    if (Sound->Streams[static_cast<size_t>(slot)])
      Sound->Streams[static_cast<size_t>(slot)]->Stop();
  const int chimesBefore = PlayingChimes();
  const size_t before = written.size();
  Click(CatchDollForm->Buttons[2]);
  ASSERT_TRUE(RunUntil([] { return Machine()->RequestSent; }));
  // The claw at home has nothing under it: the catch is sent with held kind 0.
  const std::vector<std::string> catchBytes = WrittenFrom(before);
  ASSERT_FALSE(catchBytes.empty());
  EXPECT_EQ(catchBytes.front(), "47 07 01 00");
  // The prize shows on the mid-screen box when the claw is home.
  const std::string prize =
      FItem->Record(FItem->IndexOfId(datwriters::kSampleDollConsolation)).Name;
  ASSERT_TRUE(RunUntil([&] {
    for (int i = 1; i <= Re_TalkMsgFormPlus_2->LineCount; ++i) {
      if (Re_TalkMsgFormPlus_2->NoticeLines[static_cast<size_t>(i)].Text.find(prize) !=
          std::string::npos)
        return true;
    }
    return false;
  })) << ::testing::PrintToString(game.Failures());
  // The end of the play sounds the chime.
  EXPECT_EQ(PlayingChimes(), chimesBefore + 1);

  // "離開": the confirmed price started the next play at once, so the leave asks first; OK
  // sends 57/1 with 0, and the server's end comes.
  const size_t leaving = written.size();
  Click(CatchDollForm->Buttons[3]);
  if (GameTalkMsgForm->Visible) {
    ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->TextShown; }));
    Click(GameTalkMsgForm->OkButton);
  }
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> leaveBytes = WrittenFrom(leaving);
  ASSERT_FALSE(leaveBytes.empty());
  EXPECT_EQ(leaveBytes.front(), "39 01 00");
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(CatchDollForm->Visible);
  EXPECT_EQ(CurrentMusic, townMusic);
  ASSERT_EQ(SoundReady, 1);
  EXPECT_TRUE(Sound->Streams[0]->Playing());
}

TSportBoxing* Boxing() {
  return SportManage ? dynamic_cast<TSportBoxing*>(SportManage->Game(kBoxingOp)) : nullptr;
}

TEST_F(GameKeeperRoadTest, TheKeepersBoxingMachineTakesThreePunches) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(WalkToTheKeeper());
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  // "拳擊機": the start window comes and the HUD goes.
  Se_TalkMsgFormPlus->ListClick(1);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kBoxingOp; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(CH_GameStartForm->Visible);
  EXPECT_FALSE(TalkMsgForm->Visible);
  ASSERT_TRUE(RunUntil([] { return Boxing() && Boxing()->Points == peer::kDemoMachinePoints; }));
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return BoxingForm->Visible; }));

  // A click on the boxer with nothing paid: the points question; OK starts the bar.
  const TPoint boxer = road_test::Middle(static_cast<const TSe_GrBasic*>(BoxingForm->BoxerArea));
  Click(boxer);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(Boxing()->Playing);
  EXPECT_EQ(CurrentMusic, "sound\\BGM0019.wav");
  // Three punches, each once the last has counted.
  const size_t before = written.size();
  for (int punch = 1; punch <= 3; ++punch) {
    Click(boxer);
    ASSERT_TRUE(RunUntil([&] { return Boxing()->Punches == punch; })) << punch;
  }
  ASSERT_TRUE(RunUntil([] { return Boxing()->RequestSent; }));
  const std::vector<std::string> report = WrittenFrom(before);
  ASSERT_FALSE(report.empty());
  const std::string outcome = Boxing()->Grade.Left == 0 ? "47 09 01 01" : "47 09 01 00";
  EXPECT_EQ(report.back(), outcome);
  // The prize shows on the mid-screen box when the result has bounced in.
  const uint16_t prizeId =
      Boxing()->Grade.Left == 0 ? datwriters::kSampleDollPrize : datwriters::kSampleDollConsolation;
  const std::string prize = FItem->Record(FItem->IndexOfId(prizeId)).Name;
  ASSERT_TRUE(RunUntil([&] {
    for (int i = 1; i <= Re_TalkMsgFormPlus_2->LineCount; ++i) {
      if (Re_TalkMsgFormPlus_2->NoticeLines[static_cast<size_t>(i)].Text.find(prize) !=
          std::string::npos)
        return true;
    }
    return false;
  })) << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return !Boxing()->Playing; }));

  // "離開" with no play running closes at once: 57/1 with 0, and the server's end.
  if (GameTalkMsgForm->Visible) Click(GameTalkMsgForm->CancelButton);
  const size_t leaving = written.size();
  Click(BoxingForm->LeaveButton);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> leaveBytes = WrittenFrom(leaving);
  ASSERT_FALSE(leaveBytes.empty());
  EXPECT_EQ(leaveBytes.front(), "39 01 00");
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(BoxingForm->Visible);
  EXPECT_EQ(Boxing(), nullptr);
}

TSportMario* Spinner() {
  return SportManage ? dynamic_cast<TSportMario*>(SportManage->Game(kSpinnerOp)) : nullptr;
}

TEST_F(GameKeeperRoadTest, TheKeepersSpinnerStopsOnTheServersStops) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(WalkToTheKeeper());
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  // "拼拼樂": the start window comes and the HUD goes.
  Se_TalkMsgFormPlus->ListClick(2);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kSpinnerOp; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TalkMsgForm->Visible);
  ASSERT_TRUE(RunUntil([] { return Spinner() && Spinner()->Points == peer::kDemoMachinePoints; }));
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return MarioForm->Visible; }));
  // "開始" with nothing paid: the points question; OK pays, and the strips wait.
  Click(MarioForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(Spinner()->Playing);
  EXPECT_FALSE(Spinner()->Stopping);
  // The second press asks the server, which answers prize 2 on the stops 1, 2, 3.
  const size_t before = written.size();
  Click(MarioForm->StartButton);
  const std::vector<std::string> spin = WrittenFrom(before);
  ASSERT_FALSE(spin.empty());
  EXPECT_EQ(spin.front(), "47 0B");
  ASSERT_TRUE(RunUntil([] { return Spinner()->Stopping; }));
  ASSERT_TRUE(RunUntil([] { return Spinner()->StopPhase >= 41 || !Spinner()->Stopping; }));
  ASSERT_TRUE(RunUntil([] {
    for (int i = 1; i <= Re_TalkMsgFormPlus_2->LineCount; ++i) {
      if (Re_TalkMsgFormPlus_2->NoticeLines[static_cast<size_t>(i)].Text.find("[ ") !=
          std::string::npos)
        return true;
    }
    return false;
  })) << ::testing::PrintToString(game.Failures());

  // The confirmed price paid the next play at once; "離開" before its press asks, and OK
  // reports the leave; the server's end brings the HUD back.
  ASSERT_TRUE(Spinner()->Playing);
  const size_t leaving = written.size();
  Click(MarioForm->LeaveButton);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> leaveBytes = WrittenFrom(leaving);
  ASSERT_FALSE(leaveBytes.empty());
  EXPECT_EQ(leaveBytes.front(), "39 01 00");
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(MarioForm->Visible);
}

TPoke* Poke() {
  return SportManage ? dynamic_cast<TPoke*>(SportManage->Game(kPokeOp)) : nullptr;
}

TEST_F(GameKeeperRoadTest, TheKeepersCardFlipPlaysToItsFourthFlip) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(WalkToTheKeeper());
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  // "翻翻樂": the start window comes and the HUD goes.
  Se_TalkMsgFormPlus->ListClick(3);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kPokeOp; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TalkMsgForm->Visible);
  ASSERT_TRUE(RunUntil([] { return Poke() && Poke()->Points == peer::kDemoMachinePoints; }));
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return PokeForm->Visible; }));
  // A press on the table asks how to pay; OK pays and the server deals.
  const size_t paying = written.size();
  Click(TPoint(100, 300));
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(RunUntil([] { return Poke()->Playing && !Poke()->Dealing; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> paid = WrittenFrom(paying);
  ASSERT_FALSE(paid.empty());
  EXPECT_EQ(paid.back(), "47 10 01");
  const auto flip = [&](int card, int number) {
    PokeForm->CardClick(card);
    return RunUntil([number] { return PokeForm->FlipCounter == number && !PokeForm->Flipping; });
  };
  // The first pair matches: the table is dealt again.
  ASSERT_TRUE(flip(1, 1));
  ASSERT_TRUE(flip(2, 2));
  EXPECT_TRUE(Poke()->Match);
  ASSERT_TRUE(RunUntil([] { return Poke()->Dealing; }));
  ASSERT_TRUE(RunUntil([] { return !Poke()->Dealing && !Poke()->Busy; }));
  // The second pair misses; two seconds after the fourth flip the game asks to go on and the
  // server lays out the table.
  const size_t flipping = written.size();
  ASSERT_TRUE(flip(1, 3));
  ASSERT_TRUE(flip(5, 4));
  EXPECT_FALSE(Poke()->Match);
  ASSERT_TRUE(RunUntil([] { return !Poke()->Playing; }));
  ASSERT_TRUE(RunUntil([] { return PokeForm->Faces[8] == 6; }));
  const std::vector<std::string> flips = WrittenFrom(flipping);
  ASSERT_GE(flips.size(), 3u);
  EXPECT_EQ(flips[0], "39 09 03 01");
  EXPECT_EQ(flips[1], "39 09 03 05");
  EXPECT_EQ(flips[2], "39 09 04");

  // "離開" with no play running leaves at once; the server's end brings the HUD back.
  const size_t leaving = written.size();
  Click(PokeForm->ExitButton);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> leaveBytes = WrittenFrom(leaving);
  ASSERT_GE(leaveBytes.size(), 2u);
  EXPECT_EQ(leaveBytes[0], "39 01 00");
  EXPECT_EQ(leaveBytes[1], "39 09 02");
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(PokeForm->Visible);
  EXPECT_EQ(Poke(), nullptr);
}

TDigHole* DigHole() {
  return SportManage ? dynamic_cast<TDigHole*>(SportManage->Game(kDigHoleOp)) : nullptr;
}

TEST_F(GameKeeperRoadTest, TheKeepersDigHoleGameOpensAHoleWithAPrize) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(WalkToTheKeeper());
  // "戳戳樂" the first time: the server refuses it.
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(4);
  ASSERT_TRUE(RunUntil([] {
    return Re_TalkMsgFormPlus_1->Visible && Re_TalkMsgFormPlus_1->LineCount == 1 &&
           Re_TalkMsgFormPlus_1->NoticeLines[1].Text == "目前禁止此功能"_b5;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(SportManage->Op(), 0);
  // The second time the game starts: the start window comes and the HUD goes.
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(4);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kDigHoleOp; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TalkMsgForm->Visible);
  ASSERT_TRUE(RunUntil([] { return DigHole() && DigHole()->Points == peer::kDemoMachinePoints; }));
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return DigHoleForm->Visible; }));
  EXPECT_EQ(CurrentMusic, "sound\\BGM0019.wav");

  // A press on the board with nothing paid: the points question; OK pays and sends nothing.
  const TPoint hole(TDigHole::kBoardLeft + 2 * TDigHole::kCellPitch + 38,
                    TDigHole::kBoardTop + TDigHole::kCellPitch + 38);
  const size_t paying = written.size();
  Click(hole);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(DigHole()->Playing);
  EXPECT_TRUE(WrittenFrom(paying).empty());
  // The poke on row 2, column 3, once the question has gone, asks the server, which opens it
  // with the doll.
  ASSERT_TRUE(RunUntil([] { return !GameTalkMsgForm->Visible; }));
  const size_t poking = written.size();
  Click(hole);
  ASSERT_TRUE(RunUntil([&] { return written.size() > poking; }));
  const std::vector<std::string> poke = WrittenFrom(poking);
  ASSERT_FALSE(poke.empty());
  EXPECT_EQ(poke.front(), "47 14 01 00");
  ASSERT_TRUE(RunUntil([] { return DigHole()->CellOpen(2, 3); }))
      << ::testing::PrintToString(game.Failures());
  const std::string prize = FItem->Record(FItem->IndexOfId(datwriters::kSampleDollPrize)).Name;
  ASSERT_TRUE(RunUntil([&] {
    for (int i = 1; i <= Re_TalkMsgFormPlus_1->LineCount; ++i) {
      if (Re_TalkMsgFormPlus_1->NoticeLines[static_cast<size_t>(i)].Text == "得到 1 個 "_b5 + prize)
        return true;
    }
    return false;
  })) << ::testing::PrintToString(game.Failures());
  // The play-again question comes; Cancel keeps the opened hole.
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->CancelButton);
  EXPECT_FALSE(DigHole()->Playing);
  EXPECT_EQ(DigHole()->OpenCells(), 1);

  // "離開" asks; OK reports the leave and the server's end brings the HUD back.
  const size_t leaving = written.size();
  Click(DigHoleForm->ExitButton);
  ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
  Click(GameTalkMsgForm->OkButton);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> leaveBytes = WrittenFrom(leaving);
  ASSERT_FALSE(leaveBytes.empty());
  EXPECT_EQ(leaveBytes.front(), "39 01 00");
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(DigHoleForm->Visible);
  EXPECT_EQ(DigHole(), nullptr);
}

CH_THitMouseGame* HitMouse() {
  return SportManage ? dynamic_cast<CH_THitMouseGame*>(SportManage->Game(kHitMouseOp)) : nullptr;
}

TPumpkin* PumpkinGame() {
  return SportManage ? dynamic_cast<TPumpkin*>(SportManage->Game(kPumpkinOp)) : nullptr;
}

TEST_F(GameKeeperRoadTest, TheKeepersHitMouseGameIsWonByStrikesAndItsPumpkinGameLost) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(WalkToTheKeeper());

  // "打地鼠": the mouse; the start window shows its picture.
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(5);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kHitMouseOp && HitMouse(); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(HitMouse()->AnimalKind, CH_THitMouseGame::kMouse);
  EXPECT_EQ(CH_GameStartForm->PictureName, "HitMouse_Exp_Form");
  EXPECT_FALSE(TalkMsgForm->Visible);
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return HitMouse()->HitState == CH_THitMouseGame::kPlaying; }));
  // Strike every animal that shows, never a bomb, until time is up.
  const size_t before = written.size();
  while (HitMouse() && HitMouse()->HitState == CH_THitMouseGame::kPlaying) {
    bool struck = false;
    for (const CH_THitMouseGame::THole& hole : HitMouse()->Holes) {
      const bool up = hole.State == CH_THitMouseGame::kRising ||
                      hole.State == CH_THitMouseGame::kUp ||
                      hole.State == CH_THitMouseGame::kSinking;
      if (!up || hole.IsAnimal == 0 || hole.RiseFrame < 1) continue;
      if (HitMouse()->HammerState != 0) break;
      Click(TPoint(hole.X + 50, hole.Y + 40));
      struck = true;
      break;
    }
    if (!struck) Frame();
  }
  ASSERT_NE(HitMouse(), nullptr);
  EXPECT_GE(HitMouse()->Score, CH_THitMouseGame::kWinningScore);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> result = WrittenFrom(before);
  EXPECT_NE(std::find(result.begin(), result.end(), "39 01 01"), result.end());
  EXPECT_EQ(std::find(result.begin(), result.end(), "39 01 00"), result.end());
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_EQ(HitMouse(), nullptr);
  // The town is drawn again before the keeper can be pointed at.
  for (int i = 0; i < 20; ++i) Frame();

  // "南瓜大戰": nobody fires, the ghosts get home with their pumpkins and the lives go.
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(6);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kPumpkinOp && PumpkinGame(); }))
      << ::testing::PrintToString(game.Failures());
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return PumpkinForm->Visible; }));
  const size_t playing = written.size();
  ASSERT_TRUE(RunUntil([] { return PumpkinGame()->State == TPumpkin::kOver; }, 3000));
  EXPECT_FALSE(PumpkinGame()->Won());
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  const std::vector<std::string> lost = WrittenFrom(playing);
  EXPECT_NE(std::find(lost.begin(), lost.end(), "39 01 00"), lost.end());
  EXPECT_EQ(std::find(lost.begin(), lost.end(), "39 01 01"), lost.end());
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(PumpkinForm->Visible);
}

}  // namespace

}  // namespace minigame_road_test
