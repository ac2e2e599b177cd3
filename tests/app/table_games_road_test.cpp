// The gambling tables on the demo road: the tables' keeper south of the game-corner keeper
// asks which table; its first line signs the player up at the chess table ("報名成功"), seats
// three of the town's others beside it and deals, the board shows with the own five pieces;
// a click on a piece slot discards it (60/1 type 5), the next seats play and seat 3 wins
// self-drawn: the win page shows, and the deal's end fills the summary. Its second line brings
// the lotto's drawn line into the chat and its "not drawn yet" notice, and opens the lotto, where
// a quick pick is bought as a ticket (61/1). Its third line opens the big-small table, which
// takes bets once the house's throw has shown; its fourth opens the three-dice table, where the
// stake box's 100 is thrown (59/1) and the player wins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "eventwriters/sample_table_keeper.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "minigames/BiDaXiao.h"
#include "minigames/Lotto.h"
#include "minigames/ShiBaDou.h"
#include "minigames/TableWindows.h"
#include "minigames/ZMChessTable.h"
#include "minigames/ZMChessWindows.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace table_games_road_test {

namespace {

class TableKeeperRoadTest : public road_test::TDemoRoad {
 protected:
  // Under the south wall's west end first, then beside the keeper; a click on it and its line;
  // a click on the box brings its question.
  void AskTheKeeper() {
    const int32_t x = eventwriters::kSampleTableKeeperX;
    const int32_t y = eventwriters::kSampleTableKeeperY;
    for (const TPoint to : {TPoint(600, 700), TPoint(x + 120, y + 40)}) {
      Click(TPoint(to.X - Map->ViewX, to.Y - Map->ViewY), [&] { clock.ScriptRandom({7}); });
      ASSERT_TRUE(WalkEnded());
    }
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
  static bool NoticeHolds(const std::string& text) {
    const TRe_TalkMsgFormPlus_1& box = *Re_TalkMsgFormPlus_1;
    for (int i = 1; i <= box.LineCount; ++i)
      if (box.NoticeLines[static_cast<size_t>(i)].Text == text) return true;
    return false;
  }
  // A click on a point of `area` where `window` is what the mouse points at.
  void ClickShownPart(const TRect& area, const TSe_GrBasic* window) {
    for (int32_t y = area.Top + 2; y < area.Bottom; y += 4)
      for (int32_t x = area.Left + 2; x < area.Right; x += 6) {
        Move(TPoint(x, y));
        Frame();
        const TSe_GrBasic* over = InputDevice->FStopObject.get();
        if (over != nullptr && over->GetRootWindow() == window) return Click(TPoint(x, y));
      }
    FAIL() << window->Name << " shows no point of the area";
  }
  // The chat window wraps long lines over indented rows: the rows are searched as one text.
  static bool ChatHolds(const std::string& text) {
    std::string rows;
    for (const std::string& line : TalkMsgForm->List->Items)
      rows += line.starts_with("    ") ? line.substr(4) : line;
    return rows.find(text) != std::string::npos;
  }
};

TEST_F(TableKeeperRoadTest, TheChessDealFromTheSignUpThroughADiscardToTheWinAndTheSummary) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  // "自摸棋": the sign-up notice, four seats, the deal with the own seat as the dealer.
  Se_TalkMsgFormPlus->ListClick(0);
  ASSERT_TRUE(RunUntil([] { return NoticeHolds("報名成功"_b5); }))
      << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] {
    return ZMChessBackGrd->Visible && ZMChessTable->Phase == 3 &&
           ZMChessTable->Player.Held == TRE_ZMChessTable::kHandSlots;
  })) << ::testing::PrintToString(game.Failures());
  const TRE_ZMChessTable& table = *ZMChessTable;
  EXPECT_EQ(table.Player.Seat, 1);
  EXPECT_EQ(table.DealerSeat, 1);
  EXPECT_EQ(table.TurnSeat, 1);
  EXPECT_EQ(table.SeatedCount, 4);
  EXPECT_EQ(table.PoolCount, TRE_ZMChessTable::kPoolAtDeal);
  for (size_t seat = 2; seat <= 4; ++seat) {
    EXPECT_EQ(table.SeatIds[seat], peer::DemoOtherId(static_cast<int>(seat) - 2)) << seat;
    EXPECT_EQ(table.HeldCounts[seat], 4) << seat;
    // The seats' names are the town's figures' (the demo's others are "路人1" onwards).
    EXPECT_EQ(table.SeatName(static_cast<int>(seat)), "路人"_b5 + std::to_string(seat - 1)) << seat;
  }
  EXPECT_FALSE(ZMChessWait->Visible);
  // No winning hand: only the discard is offered, and the five slots show the pieces.
  EXPECT_EQ(table.Player.ActionStates[5], 1);
  EXPECT_EQ(table.Player.ActionStates[2], 2);
  for (size_t slot = 1; slot <= 5; ++slot) EXPECT_TRUE(ZMChessBackGrd->Slots[slot]->Shown) << slot;

  // A click on the second piece slot discards it.
  const TRE_SGBtn& second = *ZMChessBackGrd->Slots[2];
  const size_t before = written.size();
  Click(TPoint(ZMChessBackGrd->Left + second.X + second.Width / 2,
               ZMChessBackGrd->Top + second.Y + second.Height / 2));
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string& m : WrittenFrom(before))
      if (m == "3C 01 05 02") return true;
    return false;
  })) << ::testing::PrintToString(WrittenFrom(before));

  // Seat 3 wins self-drawn: the win page, then the summary of the deal's end.
  ASSERT_TRUE(RunUntil([] { return ZMChessTable->Phase == 5; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(table.DiscardCount, 2);
  EXPECT_EQ(table.Player.Held, 4);
  ASSERT_EQ(table.Pages.size(), 1U);
  EXPECT_EQ(table.Pages[0].Line(1).Cols[0].Text, table.SeatName(3));
  EXPECT_EQ(table.SeatResults[3][1], 5);
  EXPECT_TRUE(ZMChessResult->Visible);
  EXPECT_EQ(table.CurrentPage, 1);
  // No message sets the base stake: the deal moves no money.
  EXPECT_EQ(table.BaseStake, 0);
  // With every change 0 the summary starts with its empty line, then each seat's money.
  EXPECT_TRUE(table.Summary.Line(1).Empty());
  EXPECT_EQ(table.Summary.Line(2).Cols[0].Text, table.SeatName(1));
  EXPECT_EQ(table.HeldCounts[3], 5);

  // The bill shows the summary; the continue is taken and answered with nothing.
  Click(ZMChessResult->BillButton);
  EXPECT_EQ(table.ResultMode, TRE_ZMChessTable::kSummaryMode);
  const size_t going = written.size();
  Click(ZMChessResult->ContinueButton);
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string& m : WrittenFrom(going))
      if (m == "3C 02") return true;
    return false;
  })) << ::testing::PrintToString(WrittenFrom(going));
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

TEST_F(TableKeeperRoadTest, TheSecondLineBringsTheLottosNotices) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Se_TalkMsgFormPlus->ListClick(1);
  ASSERT_TRUE(RunUntil([] { return NoticeHolds("這一期還沒開獎哦"_b5); }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_TRUE(ChatHolds("樂透號碼已開出，請至樂賭場查詢"_b5));
  EXPECT_FALSE(ZMChessBackGrd->Visible);
  // The period's amount opened the lotto: a quick pick, bought as a ticket.
  ASSERT_TRUE(RunUntil([] { return LottoMain->Visible; }));
  Click(TPoint(430 + 45, 450 + 15));  // "Btn_Sel"
  ASSERT_EQ(LottoGame->PickCount, 5);
  std::string ticket = "3D 01";
  for (const uint8_t n : LottoGame->Selection)
    ticket += " " + testing_support::ToHex(std::string(1, static_cast<char>(n)));
  const size_t before = written.size();
  Click(TPoint(430 + 45, 480 + 15));  // "Btn_Makebet"
  ASSERT_TRUE(RunUntil([] { return NoticeHolds("下注成功 祝你重大獎!"_b5); }))
      << ::testing::PrintToString(WrittenFrom(before));
  EXPECT_EQ(WrittenFrom(before).front(), ticket);
  EXPECT_EQ(LottoGame->TicketCount, 1);
}

// "賭大小": the house's throw opens the table; once it has shown, bets are taken.
TEST_F(TableKeeperRoadTest, TheThirdLineOpensTheBigSmallTable) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Click(road_test::RowPoint(Se_TalkMsgFormPlus->ChoiceList, 2));
  ASSERT_TRUE(RunUntil([] { return RE_BackGround->Visible; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(BiDaXiaoGame->DiceTotal, 13);
  EXPECT_TRUE(RunUntil([] { return BiDaXiaoGame->State == TRE_BiDaXiaoGame::kBetting; }));
}

// "擲骰子": the game state opens the table; the stake box's 100, then the throw.
TEST_F(TableKeeperRoadTest, TheFourthLineOpensTheThreeDiceTableForAThrow) {
  ReachAccountWindow();
  LogIn(0x5A);
  EnterTown(1);
  ASSERT_NO_FATAL_FAILURE(AskTheKeeper());
  Click(road_test::RowPoint(Se_TalkMsgFormPlus->ChoiceList, 3));
  ASSERT_TRUE(RunUntil([] { return ShiBaDoMain->Visible; }))
      << ::testing::PrintToString(game.Failures());
  // The table lies under the screen's other windows (it sinks to the bottom every frame): the
  // player clicks the part of the stake panel, and of the box's OK, that shows.
  ASSERT_NO_FATAL_FAILURE(ClickShownPart(TRect{440, 500, 560, 525}, ShiBaDoMain));
  ASSERT_TRUE(StakesMoeny->Visible);
  ASSERT_NO_FATAL_FAILURE(ClickShownPart(TRect{334, 459, 390, 479}, StakesMoeny));
  ASSERT_EQ(ShiBaDouGame->Stake, 100);
  const size_t before = written.size();
  Click(ShiBaDoMain->ThrowButton);
  ASSERT_TRUE(RunUntil([] { return ShiBaDouGame->Outcome == 2; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(WrittenFrom(before).front(), "3B 01 64 00 00 00");
  EXPECT_EQ(ShiBaDouGame->ShownAmount, 200);
}

}  // namespace

}  // namespace table_games_road_test
