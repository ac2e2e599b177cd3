// The machine hall through the demo peer on the sample folder (the game-corner keeper's tenth
// line): the first visit gives a lucky star; a capsule play from the price question to the handle,
// the capsule and the prize notice; a turn of the wheel from its payment and board to the
// grand-prize show; the server's end brings the play screen back each time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "datwriters/sample_tables.h"
#include "eventwriters/sample_game_corner.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "minigames/Capsule.h"
#include "minigames/GameStartForm.h"
#include "minigames/SportManage.h"
#include "minigames/TurnWheel.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace machine_hall_road_test {

namespace {

TTrunEggGame* Capsule() {
  return SportManage ? dynamic_cast<TTrunEggGame*>(SportManage->Game(kCapsuleOp)) : nullptr;
}

bool NoticeShows(const std::string& text) {
  for (int i = 1; i <= Re_TalkMsgFormPlus_1->LineCount; ++i)
    if (Re_TalkMsgFormPlus_1->NoticeLines[static_cast<size_t>(i)].Text == text) return true;
  return false;
}

class MachineHallRoadTest : public road_test::TDemoRoad {
 protected:
  bool WalkEnded() {
    return RunUntil(
        [] { return g_Player->Arrived != 0 && g_Player->PathIndex >= g_Player->PathCount; });
  }
  // Towards the keeper, out of the arrival's view: under the south wall, then beside it.
  void WalkToTheKeeper() {
    const int32_t x = eventwriters::kSampleGameKeeperX;
    const int32_t y = eventwriters::kSampleGameKeeperY;
    for (const TPoint to : {TPoint(600, 700), TPoint(x + 120, y + 40)}) {
      Click(TPoint(to.X - Map->ViewX, to.Y - Map->ViewY), [&] { clock.ScriptRandom({7}); });
      ASSERT_TRUE(WalkEnded());
    }
  }
  void AskTheKeeper() {
    const int32_t x = eventwriters::kSampleGameKeeperX;
    const int32_t y = eventwriters::kSampleGameKeeperY;
    // A prize notice still shown would take the click.
    ASSERT_TRUE(RunUntil([] { return !Re_TalkMsgFormPlus_1->Visible; }));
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
    // The tenth line: the machine hall's own list.
    const size_t asked = written.size();
    Se_TalkMsgFormPlus->ListClick(9);
    ASSERT_TRUE(RunUntil([&] {
      return written.size() > asked && Se_TalkMsgFormPlus->Visible &&
             Se_TalkMsgFormPlus->ChoiceListShown && Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures())
        << ::testing::PrintToString(WrittenFrom(asked));
  }
  // The price question answered OK: the choice list's points line first when tokens are held.
  void PayWithPoints() {
    ASSERT_TRUE(RunUntil([] { return GameTalkMsgForm->Visible && GameTalkMsgForm->TextShown; }));
    if (GameTalkMsgForm->ChoiceListShown) {
      GameTalkMsgForm->ListClick(0);
      ASSERT_TRUE(
          RunUntil([] { return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown; }));
      Click(Se_TalkMsgFormPlus->OkButton);
    } else {
      Click(GameTalkMsgForm->OkButton);
    }
  }
};

TEST_F(MachineHallRoadTest, ACapsulePlayAndAWheelTurnToTheGrandPrize) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(WalkToTheKeeper());
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());

  // "轉蛋機": the start window, then the machine.
  Se_TalkMsgFormPlus->ListClick(0);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kCapsuleOp; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TalkMsgForm->Visible);
  ASSERT_TRUE(RunUntil([] { return Capsule() && Capsule()->Points == peer::kDemoMachinePoints; }));
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return TrunEggForm->Visible; }));
  Click(TrunEggForm->MachineButton);
  ASSERT_NO_FATAL_FAILURE(PayWithPoints());
  ASSERT_TRUE(Capsule()->PlayConfirmed);
  const size_t before = written.size();
  Click(TrunEggForm->MachineButton);
  const std::vector<std::string> play = WrittenFrom(before);
  ASSERT_FALSE(play.empty());
  EXPECT_EQ(play.front(), "47 06 01");
  // The handle turns, the capsule drops, the prize is announced.
  ASSERT_TRUE(RunUntil([] { return Capsule()->Turning; }));
  ASSERT_TRUE(RunUntil([] { return Capsule()->Dropping; }));
  const std::string prize = FItem->GetName(datwriters::kSampleDollPrize);
  ASSERT_TRUE(RunUntil([&] { return NoticeShows("得到 1 個  ["_b5 + prize + "]！"_b5); }))
      << ::testing::PrintToString(game.Failures());
  // The exit panel leaves; the server's end brings the play screen back.
  ASSERT_TRUE(RunUntil([] { return !Capsule()->Dropping; }));
  Click(CH_GameExplain->ExitButton);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(TrunEggForm->Visible);

  // "轉轉樂": paid with points, the board comes, the turn stops on prize A.
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(5);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kTurnWheelOp; }))
      << ::testing::PrintToString(game.Failures());
  Click(CH_GameStartForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return TurnGameForm->StartButton->Visible; }));
  Click(TurnGameForm->StartButton);
  ASSERT_NO_FATAL_FAILURE(PayWithPoints());
  ASSERT_TRUE(RunUntil([] { return TurnGameForm->WheelState == 1 && TurnGameForm->Paid; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(TurnGameForm->Side[1].Cell, 1);
  const size_t turn = written.size();
  Click(TurnGameForm->StartButton);
  const std::vector<std::string> start = WrittenFrom(turn);
  ASSERT_FALSE(start.empty());
  EXPECT_EQ(start.front(), "47 15 01");
  ASSERT_TRUE(RunUntil([] { return TurnGameForm->WheelState == 2; }));
  ASSERT_TRUE(RunUntil([] { return TurnGameForm->ShowLights; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(TurnGameForm->LightCell, 1);
  EXPECT_EQ(TurnGameForm->HighlightRow, 1);
  ASSERT_TRUE(RunUntil([] { return !TurnGameForm->ShowLights; }));
  Click(TurnGameForm->ExitButton);
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(TalkMsgForm->Visible);
  EXPECT_FALSE(TurnGameForm->Visible);
}

}  // namespace

}  // namespace machine_hall_road_test
