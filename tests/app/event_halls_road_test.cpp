// Five in a row and the two events on the demo road, from their keepers south of the tables'
// keeper. The gobang keeper starts five in a row: the hall's list, table 1 joined beside the
// other (seat 2, white), the start asked and confirmed, a game won against the other's black
// stones down column 1 (a block on its fifth cell, then five down column 3), and back in the
// hall five seconds after the result. The quiz host takes the player into the quiz hall: a
// question answered (answer 2 of question 300, right), the two further questions left alone,
// the ranking and the close, then out by the hall's door into the town. The area host takes the
// player into the area hall: the player walks into the hall's first quarter, whose answer the
// server gives as the right one, and the close brings the player back to the town.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "eventwriters/sample_event_halls.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "mapwriters/sample_maps.h"
#include "minigames/Conundrum.h"
#include "minigames/GameStartForm.h"
#include "minigames/Gobang.h"
#include "minigames/SportManage.h"
#include "minigames/WaterMelon.h"
#include "quests/BK_EventManage.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace event_halls_road_test {

namespace {

class EventHallsRoadTest : public road_test::TDemoRoad {
 protected:
  void SetUp() override {
    road_test::TDemoRoad::SetUp();
    ReachAccountWindow();
    LogIn(0x5A);
    EnterTown(1);
  }
  // Under the south wall's west end first, then down beside the keeper at `y`; a click on it and
  // its line; a click on the box goes on.
  void TalkToTheKeeper(int32_t y) {
    const int32_t x = eventwriters::kSampleHallKeeperX;
    ASSERT_NO_FATAL_FAILURE(WalkOnto(600, 700));
    // Southwards in steps that stay on the screen.
    for (int32_t to = 740;; to += 240) {
      ASSERT_NO_FATAL_FAILURE(WalkOnto(x + 120, std::min(to, y + 40)));
      if (to >= y + 40) break;
    }
    const size_t before = written.size();
    Click(TPoint(x - Map->ViewX, y - 40 - Map->ViewY));
    ASSERT_TRUE(RunUntil([] {
      return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures())
        << ::testing::PrintToString(WrittenFrom(before)) << g_Player->PosX << "," << g_Player->PosY
        << " npcs " << g_MapNpcs.Count << " " << (MapNpc(14) ? MapNpc(14)->PosX : -1) << ","
        << (MapNpc(14) ? MapNpc(14)->PosY : -1) << " vis "
        << (MapNpc(14) ? int(MapNpc(14)->VisState) : -1);
    Click(road_test::Middle(static_cast<const TSe_GrBasic*>(Se_TalkMsgFormPlus)));
  }
  bool InScene(uint16_t scene) {
    return g_Player->SceneId == scene && g_HumManage->SceneReady == 1 && form->TransitionKind == 0;
  }
  bool Wrote(const std::string& golden, size_t from) const {
    for (const std::string& message : WrittenFrom(from))
      if (message == golden) return true;
    return false;
  }
  static TGobang* Gobang() {
    return SportManage ? dynamic_cast<TGobang*>(SportManage->Game(kGobangOp)) : nullptr;
  }
  // A click on the board's cell (column, row), 1-based.
  void PlaceStone(int column, int row) {
    Click(TPoint(TGobang::kBoardLeft + (column - 1) * TGobang::kCell + TGobang::kCell / 2,
                 TGobang::kBoardTop + (row - 1) * TGobang::kCell + TGobang::kCell / 2));
  }
};

TEST_F(EventHallsRoadTest, AGobangGameWonAndBackInTheHall) {
  ASSERT_NO_FATAL_FAILURE(TalkToTheKeeper(eventwriters::kSampleGobangKeeperY));
  ASSERT_TRUE(RunUntil([] { return SportManage->Op() == kGobangOp; }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return CH_GameStartForm->Visible; }));
  size_t mark = written.size();
  Click(CH_GameStartForm->StartButton);
  // The hall: the list, the stakes of tables 1 and 2, the other at table 1.
  ASSERT_TRUE(RunUntil([&] { return Wrote("39 0B 01", mark) && GobangForm->Visible; }))
      << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([] { return Gobang() && Gobang()->Tables[1].Seat[1] != 0; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Gobang()->Tables[1].Seat[1], peer::DemoOtherId(0));
  EXPECT_EQ(GobangForm->StakeShown(1), 1000);
  EXPECT_EQ(GobangForm->StakeShown(2), 5000);

  // Table 1 joined (the join carries the table record's stake code, none of its own): the
  // player sits at seat 2 and is asked to start.
  mark = written.size();
  Click(GobangForm->SitButtons[1]);
  ASSERT_TRUE(RunUntil([&] { return Wrote("39 0B 03 01 00", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([] {
    return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown &&
           Gobang()->Tables[1].Seat[2] == g_Player->Id;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Gobang()->Tables[1].Colour, TGobang::kWhite);
  mark = written.size();
  Click(Se_TalkMsgFormPlus->OkButton);
  ASSERT_TRUE(RunUntil([&] { return Wrote("39 0B 04", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));

  // Black's first stone, then one after each own: the block on column 1's fifth cell, then five
  // down column 3.
  ASSERT_TRUE(RunUntil([] { return Gobang()->Seated == 1 && Gobang()->Board[1][1] == 1; }))
      << ::testing::PrintToString(game.Failures());
  const int stones[][2] = {{1, 5}, {3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}};
  int placed = 0;
  for (const auto& stone : stones) {
    ++placed;
    ASSERT_TRUE(RunUntil([] { return Gobang()->Tables[1].Turn == 0; })) << placed;
    mark = written.size();
    PlaceStone(stone[0], stone[1]);
    const std::string cell = testing_support::ToHex(
        std::string(1, static_cast<char>((stone[0] - 1) * 15 + stone[1] - 1)));
    ASSERT_TRUE(RunUntil([&] { return Wrote("39 0B 05 " + cell, mark); }))
        << placed << ::testing::PrintToString(WrittenFrom(mark));
    ASSERT_TRUE(RunUntil([&] { return Gobang()->Board[stone[0]][stone[1]] != 0; })) << placed;
  }
  ASSERT_TRUE(RunUntil([] { return Gobang()->ResultShown == 1; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(Gobang()->ResultText, "You Win ");
  // Black never had five: its fifth stone went below the block.
  EXPECT_EQ(Gobang()->Board[1][6], 1);

  // Five seconds after the result the board goes and the hall comes back.
  mark = written.size();
  ASSERT_TRUE(RunUntil([&] { return Wrote("39 0B 06", mark); }, 400))
      << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_TRUE(GobangForm->Visible);
  EXPECT_TRUE(GobangForm->SitButtons[1]->Visible);
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

TEST_F(EventHallsRoadTest, TheQuizAnsweredAndLeftByTheHallsDoor) {
  serverPaced = true;
  ASSERT_NO_FATAL_FAILURE(TalkToTheKeeper(eventwriters::kSampleQuizHostY));
  ASSERT_TRUE(RunUntil([this] { return InScene(mapwriters::kSampleQuizHall); }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] {
    return ConundrumGame->Visible && ConundrumGame->QuestionNumber == 300;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ConundrumGame->NameCount, 3);
  EXPECT_EQ(ConundrumGame->Names[1], g_Player->Name);

  // Answer 2 of question 300, judged right.
  const size_t mark = written.size();
  Click(TPoint(TConundrumGame::kAnswerX + 20, TConundrumGame::AnswerTop(2) + 10));
  ASSERT_TRUE(RunUntil([&] { return Wrote("39 08 03 02 2C 01", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([] { return ConundrumGame->Result == TConundrumGame::kRight; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(ConundrumGame->Right, 2);

  // The next two questions, the ranking and the close.
  ASSERT_TRUE(RunUntil([] { return ConundrumGame->QuestionNumber == 302; }, 1000))
      << ::testing::PrintToString(game.Failures());
  // Eight seconds after the third the ranking phase, the list, the ranking and the close
  // come at once (the close clears the phase).
  ASSERT_TRUE(RunUntil([] { return !ConundrumGame->Visible; }))
      << ::testing::PrintToString(game.Failures());
  // Inside its hall the closed quiz asks nothing more.
  EXPECT_FALSE(Wrote("39 08 02", mark));

  // Out by the hall's door, back into the town beside the host. An event file counts its
  // cells from 1: the door's cells 40..41, 20..21 are the pixels 780..819, 380..419. The door
  // lies east of the arrival's view (the hall is wider than the screen): the player walks east
  // first, so that the view scrolls and the door comes on the screen.
  const int32_t doorX = (eventwriters::kSampleHallDoorColumn - 1) * 20 + 20;
  const int32_t doorY = (eventwriters::kSampleHallDoorRow - 1) * 20 + 20;
  ASSERT_GE(doorX - Map->ViewX, 800) << "the door lies off the arrival's view";
  ASSERT_NO_FATAL_FAILURE(WalkOnto(doorX - 120, doorY));
  ASSERT_LT(doorX - Map->ViewX, 800);
  const size_t door = written.size();
  Click(TPoint(doorX - Map->ViewX, doorY - Map->ViewY), [&] { clock.ScriptRandom({7}); });
  ASSERT_TRUE(RunUntil([this] { return InScene(mapwriters::kSampleTownMap); }))
      << ::testing::PrintToString(game.Failures()) << " at " << g_Player->PosX << ","
      << g_Player->PosY << ::testing::PrintToString(WrittenFrom(door)) << " file "
      << EventManage->FileNumber << " doors " << EventManage->DoorCount << " busy "
      << int{EventManage->EventBusy} << " in " << int{EventManage->InEvent} << " awaiting "
      << int{EventManage->AwaitingReply} << " zone " << EventManage->LastZone;
  EXPECT_FALSE(ConundrumGame->Visible);
  EXPECT_EQ(g_Player->PosX, eventwriters::kSampleHallKeeperX + 120);
  EXPECT_EQ(g_Player->PosY, eventwriters::kSampleQuizHostY + 40);
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

TEST_F(EventHallsRoadTest, TheAreaAnswerIsTheQuarterThePlayerStandsIn) {
  serverPaced = true;
  ASSERT_NO_FATAL_FAILURE(TalkToTheKeeper(eventwriters::kSampleAreaHostY));
  ASSERT_TRUE(RunUntil([this] { return InScene(mapwriters::kSampleAreaHall); }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return WaterMelonGame->Visible && !WaterMelonGame->Question.empty(); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(WaterMelonGame->NameCount, 3);
  // Into the hall's first quarter (its north-west) before the six seconds end.
  Click(TPoint(420 - Map->ViewX, 200 - Map->ViewY), [&] { clock.ScriptRandom({7}); });
  ASSERT_TRUE(RunUntil([] {
    std::string shown;
    for (const std::string& line : HL_TalkMsgFormPlus_2->Lines) shown += line;
    return shown.find("(1)") != std::string::npos;
  })) << ::testing::PrintToString(game.Failures());
  // (The arrival at (300, 300) lies in the third quarter: the first is the walk's.)
  // The close, and the way back to the town.
  ASSERT_TRUE(RunUntil([this] {
    return InScene(mapwriters::kSampleTownMap) && !WaterMelonGame->Visible;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

}  // namespace

}  // namespace event_halls_road_test
