// The gambling tables: the chess table's hand rules, payment and pages, the big-small dice,
// the lotto and the three-dice table, through their messages (majors 58 to 61).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/MessageFamilies.h"
#include "characters/WorldPlayerNeighbours.h"
#include "common/game_screen.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "minigames/BiDaXiao.h"
#include "minigames/Lotto.h"
#include "minigames/ShiBaDou.h"
#include "minigames/TableWindows.h"
#include "minigames/ZMChessTable.h"
#include "minigames/ZMChessWindows.h"
#include "samplefolder/sample_folder.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"

namespace {

using testing_support::ScopedGlobal;

// Fixture that owns the five tables and puts each in its global for the test's length, so a
// message sent through Receive reaches the object the test looks at. The tables are declared
// before their ScopedGlobals: members are destroyed in reverse order, so the globals let go of a
// table before it dies.
class TableGamesTest : public testing_support::GameScreenTest {
 protected:
  TableGamesTest() {
    InstallMessageFamilies(connect);
    player.Id = 700001;
    player.Money = 50'000;
    // The constructor body runs after the member initialisers, so this hook lands in the empty
    // TWorldPlayerNeighbours that chatGlobal has already put in place. Lines are kept as "speaker
    // kind text".
    WorldPlayerNeighbours.AddTalkMsg = [this](int32_t speaker, const std::string& text,
                                              uint8_t kind) {
      chats.push_back(std::to_string(speaker) + " " + std::to_string(int{kind}) + " " + text);
    };
  }
  // Takes the requests sent since the last call and leaves the list empty. A bare Sent() in a test
  // therefore discards earlier traffic, so that the next check sees only what follows.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    out.swap(sent);
    return out;
  }
  std::string Notice() const { return LastNotice().Text; }
  // The own seat 1 and seats 2..4 with 10,000 each, dealer 1, the turn at seat 1.
  void SeatFour() {
    // After the own seat come groups of seat, id and money, the last two as little-endian 32-bit
    // values: 11110000 is 0x1111 and 10270000 is 0x2710, or 10,000. The own seat has no group, as
    // its money is the player's.
    Receive("3C 01 0B 01  02 11110000 10270000  03 22220000 10270000  04 33330000 10270000");
    // Names seat 1 as dealer and leaves the table in phase 7 with 32 pieces in the pool, the state
    // that the refusal tests later compare against.
    Receive("3C 03 07 01");
  }
  // The own hand of five pieces, held 5, in phase 3 with the turn at the own seat.
  void Hand(std::array<uint8_t, 5> pieces, uint8_t pool = 10, uint8_t discards = 3) {
    chess.Player.Seat = 1;
    chess.Player.Held = 5;
    // Hand slots count from 1 and slot 0 stays empty, hence i + 1. A piece of 0 is an empty slot;
    // a test that wants four held passes 0 last and then lowers Held itself.
    for (size_t i = 0; i < 5; ++i) chess.Player.Hand[i + 1] = pieces[i];
    chess.PoolCount = pool;
    chess.DiscardCount = discards;
    chess.TurnSeat = 1;
    chess.Phase = 3;
  }

  std::vector<std::string> chats;
  // Declared after chats, so the hook that writes to chats is gone before the list is destroyed.
  ScopedGlobal<TWorldPlayerNeighbours> chatGlobal{WorldPlayerNeighbours, TWorldPlayerNeighbours{}};
  TRE_ZMChessTable chess;
  TRE_BiDaXiaoGame bigSmall;
  TMR_LottoGame lotto;
  TMR_LottoDraw draw;
  TMR_ShiBaDouGame threeDice;
  ScopedGlobal<TRE_ZMChessTable*> g1{ZMChessTable, &chess};
  ScopedGlobal<TRE_BiDaXiaoGame*> g2{BiDaXiaoGame, &bigSmall};
  ScopedGlobal<TMR_LottoGame*> g3{LottoGame, &lotto};
  ScopedGlobal<TMR_LottoDraw*> g4{LottoDraw, &draw};
  ScopedGlobal<TMR_ShiBaDouGame*> g5{ShiBaDouGame, &threeDice};
};

// The tables with their windows on the screen.
class TableWindowsTest : public TableGamesTest {
 protected:
  // These members are built after the whole of TableGamesTest, so the tables and their globals
  // already exist when the first window is made. Tests that need no window use the base fixture
  // and skip this cost.
  TRE_ZMChessBackGrd& board = h.AddWindow<TRE_ZMChessBackGrd>();
  TRE_ZMChessResult& result = h.AddWindow<TRE_ZMChessResult>();
  TRE_ZMChessWait& wait = h.AddWindow<TRE_ZMChessWait>();
  TRE_SGHelp& help = h.AddWindow<TRE_SGHelp>();
  TRE_BackGround& bigSmallTable = h.AddWindow<TRE_BackGround>();
  TRE_BiDaXiaoHelp& bigSmallHelp = h.AddWindow<TRE_BiDaXiaoHelp>();
  TRE_Bet& bet = h.AddWindow<TRE_Bet>();
  TShiBaDoMain& threeDiceTable = h.AddWindow<TShiBaDoMain>();
  TStakesMoeny& stakeBox = h.AddWindow<TStakesMoeny>();
  TMR_ShiBaDouHelp& threeDiceHelp = h.AddWindow<TMR_ShiBaDouHelp>();
  TLottoMain& lottoMain = h.AddWindow<TLottoMain>();
  TLottoMachineMain& lottoMachine = h.AddWindow<TLottoMachineMain>();
  TMR_LottoHelp& lottoHelp = h.AddWindow<TMR_LottoHelp>();
  ScopedGlobal<TRE_ZMChessBackGrd*> w1{ZMChessBackGrd, &board};
  ScopedGlobal<TRE_ZMChessResult*> w2{ZMChessResult, &result};
  ScopedGlobal<TRE_ZMChessWait*> w3{ZMChessWait, &wait};
  ScopedGlobal<TRE_SGHelp*> w4{SGHelp, &help};
  ScopedGlobal<TRE_BackGround*> w5{RE_BackGround, &bigSmallTable};
  ScopedGlobal<TRE_BiDaXiaoHelp*> w6{RE_BiDaXiaoHelp, &bigSmallHelp};
  ScopedGlobal<TRE_Bet*> w7{RE_Bet, &bet};
  ScopedGlobal<TShiBaDoMain*> w8{ShiBaDoMain, &threeDiceTable};
  ScopedGlobal<TStakesMoeny*> w9{StakesMoeny, &stakeBox};
  ScopedGlobal<TMR_ShiBaDouHelp*> w10{MR_ShiBaDouHelp, &threeDiceHelp};
  ScopedGlobal<TLottoMain*> w11{LottoMain, &lottoMain};
  ScopedGlobal<TLottoMachineMain*> w12{LottoMachineMain, &lottoMachine};
  ScopedGlobal<TMR_LottoHelp*> w13{MR_LottoHelp, &lottoHelp};
};

// --- the chess table's hand rules ---

struct THandCase {
  const char* name;
  std::array<uint8_t, 5> hand;
  uint8_t lastAction;
  uint8_t pool;
  uint8_t dealer;
  bool wins;
  // The expected entries 1 to 3 of WinOptions, in order; unused places are 0. Entry 0 is not
  // listed, since it stays 0.
  std::array<uint8_t, 3> options;
  int32_t points;
};

// A win is a triple and a pair. The tens digit of a piece is its colour, and the triples that
// count here are 11-12-13, 14-15-16 and three 17s; three 12s are none, which is why four of a kind
// fails. The pair is two equal pieces or the two generals, 11 and 21.
TEST(ChessHand, WinningHandsAndTheirOptions) {
  // The pool of 15 in the dealer's case is the count right after the first draw: 32 pieces less
  // four hands of four, less one. That, with the dealer at the own seat and a last action of 3 (a
  // draw), turns option 6 into 5 and adds option 4.
  const THandCase cases[] = {
      {"a general's triple and a pair", {11, 12, 13, 27, 27}, 0, 10, 2, true, {6}, 1},
      {"no triple without the third kind", {11, 12, 14, 27, 27}, 0, 10, 2, false, {}, 0},
      {"five soldiers of one colour", {17, 17, 17, 17, 17}, 0, 10, 2, true, {6, 2}, 5},
      {"both generals pair", {11, 21, 17, 17, 17}, 0, 10, 2, true, {6, 1}, 2},
      {"one colour", {14, 15, 16, 12, 12}, 0, 10, 2, true, {6, 1}, 2},
      {"the dealer's first hand after a draw", {14, 15, 16, 22, 22}, 3, 15, 1, true, {5, 4}, 5},
      {"four of a kind", {12, 12, 12, 12, 15}, 0, 10, 2, false, {}, 0},
      {"two pairs and a single", {12, 12, 15, 15, 26}, 0, 10, 2, false, {}, 0},
  };
  for (const THandCase& c : cases) {
    TRE_ZMChessPlayer p;
    p.Seat = 1;
    p.Held = 5;
    p.LastAction = c.lastAction;
    for (size_t i = 0; i < 5; ++i) p.Hand[i + 1] = c.hand[i];
    // With five held the hand is judged by itself, so the last discard is passed as 0 although
    // three discards are counted.
    EXPECT_EQ(CheckWinningHand(p, 3, 0, c.pool, c.dealer, 1), c.wins) << c.name;
    const std::array<uint8_t, 4> expected{0, c.options[0], c.options[1], c.options[2]};
    EXPECT_EQ(p.WinOptions, expected) << c.name;
    // The points follow from the options just found: 6 alone is worth 1, but beside another option
    // it adds nothing, so {6, 2} gives the 5 of option 2 and {6, 1} the 2 of option 1.
    EXPECT_EQ(WinPoints(p.WinOptions), c.points) << c.name;
  }
}

TEST(ChessHand, FourHeldTakeTheLastDiscardAsTheFifth) {
  TRE_ZMChessPlayer p;
  p.Seat = 1;
  p.Held = 4;
  // 11, 12, 13 make the triple and the single 27 waits for its partner, so only a discarded 27 can
  // complete this hand. Slot 5 is empty.
  p.Hand = {0, 11, 12, 13, 27, 0};
  // The second argument is the number of discards. At 0 the piece code 27 must be ignored, even
  // though it would complete the hand.
  EXPECT_FALSE(CheckWinningHand(p, 0, 27, 10, 2, 1)) << "no discard yet";
  EXPECT_TRUE(CheckWinningHand(p, 4, 27, 10, 2, 1));
  // The check leaves its finding in the player: the triple by its first piece, the pair by its
  // piece. The win request later sends both codes.
  EXPECT_EQ(p.TripleCode, 11);
  EXPECT_EQ(p.PairCode, 27);
}

TEST(ChessHand, PointsAndPayFactor) {
  // Options 5 and 6 are worth 2 and 1 when alone, but only 1 and 0 beside another option. So {5}
  // gives 2, while {5, 3} gives 1 + 3 = 4 and {6, 3} gives 0 + 3 = 3.
  EXPECT_EQ(WinPoints({0, 5, 0, 0}), 2);
  EXPECT_EQ(WinPoints({0, 5, 3, 0}), 1 + 3);
  EXPECT_EQ(WinPoints({0, 6, 3, 0}), 0 + 3);
  // The factor is the number of seats that pay: three for option 5, the own draw, one for option
  // 6, a win off a discard, and none without a win.
  EXPECT_EQ(PayFactor({0, 5, 0, 0}), 3);
  EXPECT_EQ(PayFactor({0, 6, 0, 0}), 1);
  EXPECT_EQ(PayFactor({0, 0, 0, 0}), 0);
}

// --- the chess table's messages and pages ---

TEST_F(TableGamesTest, SignUpReplyShowsItsNotice) {
  Receive("3C 04 01");
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"報名成功"_b5, 1500}));
  Receive("3C 04 FF");
  EXPECT_EQ(Notice(), std::string("報名失敗"_b5));
  // A code without a text of its own falls back to the general failure notice instead of staying
  // silent.
  Receive("3C 04 07");
  EXPECT_EQ(Notice(), std::string("報名失敗"_b5)) << "code 7 has no text";
}

TEST_F(TableGamesTest, SeatingTakesTheOthersFromTheMessageAndNamesUnknownFigures) {
  SeatFour();
  EXPECT_EQ(chess.Player.Seat, 1);
  // The count includes the own seat: one from the message's head and three from its groups.
  EXPECT_EQ(chess.SeatedCount, 4);
  EXPECT_EQ(chess.SeatIds[3], 0x2222);
  EXPECT_EQ(chess.SeatMoney[4], 10'000);
  // No figure with the id 0x1111 stands in the test's world, so the name is made from the word for
  // player and the seat number.
  EXPECT_EQ(chess.SeatName(2), "玩家"_b5 + std::string("2"));
  EXPECT_EQ(chess.Phase, 7);
  EXPECT_EQ(chess.DealerSeat, 1);
  EXPECT_EQ(chess.PoolCount, 32);
}

TEST_F(TableGamesTest, SelfDrawnWinPaysEverySeatAndTheHouse) {
  SeatFour();
  chess.BaseStake = 100;
  // The reply to the own win carries no options, so the table counts with those already in the
  // player; they must be set before the message arrives.
  chess.Player.WinOptions = {0, 5, 0, 0};  // 2 points, factor 3
  Receive("3C 01 02 00");
  // Each loser pays 2 points x base 100 = 200, and three payers give 600. The winner gets that
  // less the 50 of house money, so the changes do not add up to zero.
  EXPECT_EQ(chess.MoneyChanges, (std::array<int32_t, 5>{0, 600 - 50, -200, -200, -200}));
  ASSERT_EQ(chess.Pages.size(), 1u);
  // Pages are numbered from 1 while the Pages vector starts at 0: page 1 is Pages[0].
  EXPECT_EQ(chess.CurrentPage, 1);
  const TRE_Page& page = chess.Pages[0];
  EXPECT_EQ(page.Line(1).Cols[1].Text, "ZMC_Bingo6");
  EXPECT_EQ(page.Line(2).Cols[0].Text, "ZMC_Bingo5");
  // The total line shows what one seat pays, 200, not the 600 collected. The numbers are padded
  // with spaces, 200 to seven places and the 50 below to five, so the width is part of the
  // expected text.
  EXPECT_EQ(page.Line(9).Cols[0].Text, "共"_b5 + std::string("    200 ") + std::string("金"_b5));
  EXPECT_EQ(page.Line(10).Cols[0].Text, "東錢"_b5 + std::string("   50 ") + std::string("金"_b5));
}

TEST_F(TableGamesTest, AWinOffADiscardChargesThatSeatAndAFourthPageIsRefused) {
  SeatFour();
  chess.BaseStake = 1000;
  // The fields are the winner's seat, the seat that discarded (0 for an own draw) and three
  // options. Option 6 beside option 3 adds nothing, so 3 points x 1000 are taken from seat 2
  // alone, and no house money comes off seat 3's win.
  Receive("3C 02 02 03 02 06 03 00");  // seat 3 wins off seat 2's discard: 0 + 3 points
  EXPECT_EQ(chess.MoneyChanges, (std::array<int32_t, 5>{0, 0, -3000, 3000, 0}));
  EXPECT_EQ(chess.Pages[0].Line(2).Cols[1].Text, "ZMC_Bingo7");
  Receive("3C 02 02 04 00 05 00 00");
  Receive("3C 02 02 02 00 05 00 00");
  ASSERT_EQ(chess.Pages.size(), 3u);
  // Kept so that the refused fourth win can be shown to leave the sums alone. Changing the money
  // before checking for a free page would charge the seats for a win that no page explains.
  const auto before = chess.MoneyChanges;
  Receive("3C 02 02 03 00 05 00 00");
  EXPECT_EQ(chess.Pages.size(), 3u);
  EXPECT_EQ(chess.MoneyChanges, before) << "a refused page moves no money";
  // Three steps forward on three pages: NextPage stops at the last page and does not run past it
  // or wrap to the first.
  chess.NextPage();
  chess.NextPage();
  chess.NextPage();
  EXPECT_EQ(chess.CurrentPage, 3);
  chess.PreviousPage();
  EXPECT_EQ(chess.CurrentPage, 2);
}

TEST_F(TableGamesTest, TheBillHandsTheOwnLossToTheMoneyFamily) {
  SeatFour();
  // Only the own entry, -200 at seat 1, touches the player's money. The 600 of seat 2 is there to
  // show that another seat's change is not booked.
  chess.MoneyChanges = {0, -200, 600, 0, 0};
  chess.GetBill(connect);
  EXPECT_EQ(chess.ResultMode, TRE_ZMChessTable::kSummaryMode);
  EXPECT_EQ(player.Money, 50'000 - 200);
  EXPECT_EQ(Notice(), "減少 "_b5 + std::string("200") + std::string("金"_b5));
  // The changes are cleared once billed; if they stayed, a second bill would take the 200 again.
  EXPECT_EQ(chess.MoneyChanges, (std::array<int32_t, 5>{}));
}

TEST_F(TableGamesTest, ALeaveDuringTheDealPenalisesThatSeatButNotTheOwn) {
  SeatFour();
  chess.BaseStake = 100;
  // Four lists, one for each seat, each a count of 4 followed by four pieces. The leaving seat
  // goes in front of them.
  const std::string lists = " 04 11 12 13 14  04 01 01 01 01  04 01 01 01 01  04 01 01 01 01";
  Receive("3C 03 08 01" + lists);
  EXPECT_EQ(chess.Phase, 7) << "the own seat's leave changes nothing";
  EXPECT_TRUE(chess.Pages.empty());
  Receive("3C 03 08 03" + lists);
  EXPECT_EQ(chess.Phase, 8);
  // The leaver pays the base stake of 100 to each of the other three seats, so seat 3 loses 300.
  // No house money is taken, and the changes add up to zero.
  EXPECT_EQ(chess.MoneyChanges, (std::array<int32_t, 5>{0, 100, 100, -300, 100}));
  EXPECT_EQ(chess.Pages[0].Line(1).Cols[0].Text, chess.SeatName(3) + " 違規離線"_b5);
  EXPECT_EQ(chess.Summary.Line(1).Cols[1].Text, std::string("贏了"_b5));
  EXPECT_EQ(chess.Summary.Line(4).Cols[1].Text, std::string("輸了"_b5));
  // The summary shows the money after the change. The own figure starts from player.Money, 50,000
  // + 100, and the other from the 10,000 of the seating message, also + 100.
  EXPECT_EQ(chess.Summary.Line(6).Cols[2].Text, "50100") << "the own money as the player has it";
  EXPECT_EQ(chess.Summary.Line(7).Cols[2].Text, "10100");
}

TEST_F(TableGamesTest, OutOfRangeFieldsAndCutMessagesChangeNothing) {
  SeatFour();
  // A filled hand lets a handler that stores fields before checking all of them show up, as a
  // single overwritten slot fails the comparison below.
  chess.Player.Hand = {0, 11, 12, 13, 14, 0};
  const auto hand = chess.Player.Hand;
  // Each line breaks one limit: at most 5 held, 32 discards, seats 1 to 4, hand slots 1 to 5, win
  // options below 8. The message must be read and checked to its end before anything is stored, or
  // a bad last field would leave the earlier ones applied.
  const char* refused[] = {
      "3C 01 01 03 04 04 04 06 11",        // a held count of 6
      "3C 01 05 21 05 04 04 04 11 02 01",  // a discard count of 33
      "3C 01 05 01 05 04 04 04 11 05 01",  // the next turn at seat 5
      "3C 01 05 01 05 04 04 04 11 02 06",  // hand slot 6
      "3C 01 05 01 05 04 04 04 11 02",     // cut
      "3C 01 09 05",                       // own seat 5
      "3C 02 02 05 00 06 00 00",           // winner seat 5
      "3C 02 02 02 00 08 00 00",           // win option 8
      "3C 02 09 00 01000000 00000000",     // seat 0 joins
      "3C 03 05 06 11 12 13 14 15 16",     // six pieces for a seat
      "3C 03 01 00",                       // dealer 0
      "3C 03 03",                          // cut
  };
  for (const char* hex : refused) {
    Receive(hex);
    EXPECT_EQ(chess.Player.Hand, hand) << hex;
    EXPECT_EQ(chess.Player.Seat, 1) << hex;
    EXPECT_EQ(chess.DiscardCount, 0) << hex;
    EXPECT_TRUE(chess.Pages.empty()) << hex;
    EXPECT_EQ(chess.Phase, 7) << hex;
  }
}

TEST_F(TableGamesTest, ActionsAreOfferedByTheHandAndSentWithTheirFields) {
  Hand({11, 12, 13, 27, 15});
  chess.RefreshActions();
  // State 1 marks an action on offer. The same hand leaves action 1 at state 2: its button is
  // shown, but taking a discard is not possible with five held.
  EXPECT_EQ(chess.Player.ActionStates[5], 1) << "five held and no win: discard";
  EXPECT_TRUE(chess.ActionShown[1]);
  EXPECT_EQ(chess.Player.ActionStates[1], 2);
  EXPECT_TRUE(chess.ChooseDiscard(2));
  // The discard request names the hand slot, not the piece: slot 2, although the piece there is
  // 12.
  EXPECT_EQ(Sent(), std::vector<std::string>{"3C 01 05 02"});

  Hand({11, 12, 13, 27, 0});
  chess.Player.Held = 4;
  // Hand set the discard count to 3, so slot 3 is the latest discard. A 22 does not pair the
  // waiting 27, and the choice is between taking it (action 1) and drawing (action 3).
  chess.DiscardPile[3] = 22;
  chess.RefreshActions();
  EXPECT_EQ(chess.Player.ActionStates[3], 1);
  EXPECT_EQ(chess.Player.ActionStates[1], 1);
  chess.ActionPress(3);
  EXPECT_EQ(Sent(), std::vector<std::string>{"3C 01 03"});
  // The action is remembered at the press, because later rules depend on it: a win after a draw,
  // and the ban on returning a piece just taken.
  EXPECT_EQ(chess.Player.LastAction, 3);

  Hand({11, 12, 13, 27, 27});
  chess.RefreshActions();
  EXPECT_EQ(chess.Player.ActionStates[2], 1);
  EXPECT_EQ(chess.Player.ActionStates[4], 1);
  // With a winning hand the discard drops from state 1 to 2, while actions 2 and 4 come on offer.
  EXPECT_EQ(chess.Player.ActionStates[5], 2);
  chess.Player.WinOptions = {0, 5, 4, 0};
  chess.SendAction(true, 8);
  // The win request carries three options, 5, 4 and 0, then the triple's and the pair's codes in
  // hex: 0B is 11 and 1B is 27, as the hand check in RefreshActions left them.
  EXPECT_EQ(Sent(), std::vector<std::string>{"3C 01 08 05 04 00 0B 1B"});
  chess.WantContinue();
  EXPECT_EQ(Sent(), std::vector<std::string>{"3C 02"});
  EXPECT_EQ(chess.ContinueFlag, 1);
}

TEST_F(TableGamesTest, AfterTakingTheDiscardItsPieceCannotGoBackAtOnce) {
  Hand({12, 15, 17, 21, 15});
  chess.RefreshActions();
  // Last action 1 means that the piece in slot 5 was just taken from the pile. Set after the
  // refresh, so that the discard is judged with this action in force.
  chess.Player.LastAction = 1;
  EXPECT_FALSE(chess.ChooseDiscard(5));
  // The ban goes by piece, not by slot: slot 2 also holds a 15, and giving that one back would
  // amount to the same move.
  EXPECT_FALSE(chess.ChooseDiscard(2)) << "the same piece as slot 5";
  EXPECT_TRUE(chess.ChooseDiscard(1));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3C 01 05 01"});
}

TEST_F(TableGamesTest, ADiscardSortsTheHandAndPassesTheTurn) {
  SeatFour();
  chess.Player.Hand = {0, 17, 12, 15, 11, 16};
  // The fields are the discard count, four held counts, the piece, the next seat and the own hand
  // slot. The piece is hex 15, that is 21, while slot 3 holds decimal 15: the pile takes the
  // message's piece, and the hand loses whatever stands in the named slot.
  Receive("3C 01 05 01 04 04 04 04 15 02 03");
  EXPECT_EQ(chess.Player.Hand, (std::array<uint8_t, 6>{0, 11, 12, 16, 17, 0}));
  EXPECT_EQ(chess.DiscardPile[1], 0x15);
  EXPECT_EQ(chess.TurnSeat, 2);
  // The order inside the handler is clear slot 3, copy the seat's pieces, sort the hand. Copied
  // after the sort, place 3 would hold 16 instead of 0.
  EXPECT_EQ(chess.SeatPieces[1][3], 0) << "the seat pieces were copied before the sort";
}

// --- big-small dice ---

TEST_F(TableGamesTest, BigSmallStakeChecks) {
  struct {
    int32_t cash, stake;
    const char* refusal;
  } const cases[] = {
      {1000, 1000, nullptr},   {1000, 1001, "請重設定賭金"},   {1000, 9, "請重設定賭金"},
      {500, 600, "現金不足!"}, {99'999'000, 1000, "賭金太多"},
  };
  // The order of the checks decides the text: 1001 with 1000 in cash breaks both the limit and the
  // purse, and the limit's notice wins. The last case fails because 99,999,000 + 1000 reaches
  // 100,000,000.
  for (const auto& c : cases) {
    bigSmall.Cash = c.cash;
    EXPECT_EQ(bigSmall.CheckStake(c.stake), c.refusal == nullptr) << c.stake;
    if (c.refusal)
      EXPECT_EQ(LastNotice(),
                (testing_support::TNoticeShown{codepage::Utf8ToBig5(c.refusal), 1000}));
  }
  // 995 + 10 would be 1005 and is cut to the maximum of 1000; lowering stops at the step itself,
  // so a stake of 10 cannot fall to 0.
  EXPECT_EQ(RaisedStake(995, 10, 1000), 1000);
  EXPECT_EQ(LoweredStake(10, 10), 10);
  EXPECT_EQ(LoweredStake(30, 10), 20);
}

TEST_F(TableGamesTest, BigSmallThrowAndQuit) {
  bigSmall.State = 6;
  bigSmall.Quit();
  EXPECT_EQ(bigSmall.State, 6);
  // Two dice only 5 apart would overlap; the throw has to move the second to 20 from the first.
  bigSmall.Sprites[1].X = bigSmall.Sprites[0].X + 5;
  // The fields are three dice, the outcome and the amount as a little-endian value, E8030000 being
  // 1000. A die of 7 is not refused: it counts in the total, 2 + 5 + 7 = 14, but gets no picture.
  Receive("3A 01 02 05 07 01 E8030000");
  EXPECT_EQ(bigSmall.State, TRE_BiDaXiaoGame::kThrown);
  EXPECT_EQ(bigSmall.DiceTotal, 14);
  EXPECT_EQ(bigSmall.ThrowAmount, 1000);
  EXPECT_EQ(bigSmall.Sprites[1].X, bigSmall.Sprites[0].X + 20);
  EXPECT_EQ(bigSmall.Sprites[2].Number, 0) << "a die of 7 shows no frame";
  EXPECT_NE(bigSmall.Sprites[0].Number, 0);
  // Leaving is ignored while the throw is being shown, as it was in state 6 above; from state 1 it
  // is accepted.
  bigSmall.Quit();
  EXPECT_EQ(bigSmall.State, 5);
  bigSmall.State = 1;
  bigSmall.Quit();
  EXPECT_EQ(bigSmall.State, TRE_BiDaXiaoGame::kQuitting);
  // The amount has three bytes instead of four. The throw must not be half applied, which would
  // also pull the table out of its quitting state.
  Receive("3A 01 02 05 07 01 E80300");
  EXPECT_EQ(bigSmall.State, TRE_BiDaXiaoGame::kQuitting) << "a cut throw changes nothing";
}

// --- lotto ---

TEST_F(TableGamesTest, LottoTicketsStopAtTwentyAndTheCountAt255) {
  for (int i = 0; i < 20; ++i) Receive("3D 01 01 01 02 03 04 05");
  Receive("3D 01 02 09 09 09 09 09");
  // The count and the store part ways here: the twenty-first ticket is counted, but slot 20 keeps
  // the last one that had room.
  EXPECT_EQ(lotto.TicketCount, 21);
  EXPECT_EQ(lotto.Tickets[20], (TLottoTicket{1, 2, 3, 4, 5}));
  EXPECT_EQ(lotto.RedeemState, 1);
  // 21 + 300 passes 255. A byte that wrapped would come round to slot 1 and overwrite it with
  // sevens, so the count has to stick at 255.
  for (int i = 0; i < 300; ++i) lotto.RevTicket(1, {7, 7, 7, 7, 7});
  EXPECT_EQ(lotto.TicketCount, 255);
  EXPECT_EQ(lotto.Tickets[1], (TLottoTicket{1, 2, 3, 4, 5})) << "the count did not wrap";
}

TEST_F(TableGamesTest, LottoBetChecksInOrder) {
  lotto.RedeemState = 2;
  // A ticket costs 100. With 99 both the money and the unredeemed tickets stand in the way, and
  // the money is named first; with 100 the second reason comes through.
  EXPECT_FALSE(lotto.Bet(99));
  EXPECT_EQ(Notice(), std::string("你身上金錢不足喔!"_b5));
  EXPECT_FALSE(lotto.Bet(100));
  EXPECT_EQ(Notice(), std::string("請先兌獎上ㄧ期的彩卷再下注吧"_b5));
  lotto.RedeemState = 0;
  // Four numbers and an open fifth place. PickCount is set along with the selection because the
  // test bypasses the clicks that would keep the two in step.
  lotto.Selection = {4, 9, 10, 13, 0};
  lotto.PickCount = 4;
  EXPECT_FALSE(lotto.Bet(100));
  EXPECT_EQ(Notice(), std::string("號碼不夠請你繼續選號!"_b5));
  EXPECT_TRUE(Sent().empty());
  lotto.Selection = {4, 9, 10, 13, 32};
  lotto.PickCount = 5;
  EXPECT_TRUE(lotto.Bet(100));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3D 01 04 09 0A 0D 20"});
  // The ticket is stored and the selection cleared only at this reply, so a bet that the server
  // does not confirm leaves no ticket behind.
  Receive("3D 03 03");
  EXPECT_EQ(lotto.Tickets[1], (TLottoTicket{4, 9, 10, 13, 32}));
  EXPECT_EQ(lotto.Selection, TLottoTicket{});
  EXPECT_EQ(Notice(), std::string("下注成功 祝你重大獎!"_b5));
  lotto.TicketCount = 20;
  // The selection is empty again by now, yet the notice is the one for the limit of 20 and not the
  // one for missing numbers.
  EXPECT_FALSE(lotto.Bet(100));
  EXPECT_EQ(Notice(), std::string("最大上限囉已經不能再買了!"_b5));
}

TEST_F(TableGamesTest, QuickPickGivesFiveDifferentNumbersOverRepeats) {
  // Each random value plus 1 is a number from 1 to 42. The draws give 7, 7, 42, 7, 1, 42, 21, 12;
  // the three repeats are thrown away and drawn anew, so five numbers take eight draws, and they
  // stay in the order drawn.
  h.clock.ScriptRandom({6, 6, 41, 6, 0, 41, 20, 11});
  lotto.QuickPick();
  EXPECT_EQ(lotto.Selection, (TLottoTicket{7, 42, 1, 21, 12}));
  EXPECT_EQ(lotto.PickCount, 5);
}

TEST_F(TableGamesTest, LottoDrawPrizesNumbersAndNotices) {
  // The fields are the prize class, its winners and its sum. With no winners the share must be 0
  // rather than a division by zero, while the sum still counts towards the total.
  Receive("3D 08 01 00000000 10270000");
  EXPECT_EQ(draw.Shares[1], 0);
  EXPECT_EQ(draw.PrizeSums[1], 10'000);
  Receive("3D 08 02 04000000 10270000");
  // 10,000 shared by 4 winners.
  EXPECT_EQ(draw.Shares[2], 2500);
  EXPECT_EQ(draw.TotalPrize, 20'000);
  // There is no class 6, so its 10,000 must not reach the total.
  Receive("3D 08 06 04000000 10270000");
  EXPECT_EQ(draw.TotalPrize, 20'000);
  Receive("3D 09 04 00 2B 0A 0D 20");
  // Unlike the table messages that are refused whole, the numbers are checked one by one: hex 2B
  // is 43, beyond 42, and becomes 0 while its neighbours are kept.
  EXPECT_EQ(draw.Drawn, (std::array<uint8_t, 6>{4, 0, 0, 10, 13, 32}));
  EXPECT_EQ(draw.Counter, 100);
  Receive("3D 05 07");
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"請先兌獎上ㄧ期的彩卷再下注吧"_b5, 1200}));
  Receive("3D 05 01");
  EXPECT_EQ(LastNotice().Ms, 2200);
  // The number of notices is compared, not the last text, since a silent code leaves the previous
  // text standing.
  const size_t shown = Notices().size();
  Receive("3D 05 00");
  Receive("3D 05 0A");
  EXPECT_EQ(Notices().size(), shown);
  Receive("3D 04");
  EXPECT_EQ(chats,
            std::vector<std::string>{"0 0 " + std::string("樂透號碼已開出，請至樂賭場查詢"_b5)});
}

// --- three dice ---

TEST_F(TableGamesTest, ThreeDiceThrowChecks) {
  threeDice.GameState = 2;
  threeDice.Stake = 10'000;
  // A win shows four times the stake, and room for it is checked before the throw: 99,959,998 +
  // 40,000 = 99,999,998 passes, one coin more reaches 99,999,999 and is refused.
  EXPECT_TRUE(threeDice.Throw(99'959'998));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3B 01 10 27 00 00"});
  EXPECT_FALSE(threeDice.Throw(99'959'999));
  EXPECT_EQ(Notice(), std::string("金錢超過最大上限"_b5));
  threeDice.Stake = 500;
  // Two different refusals: 99 is below the table's lowest stake of 100, whatever was staked,
  // while 400 would do for the table but not for the stake of 500.
  EXPECT_FALSE(threeDice.Throw(99));
  EXPECT_EQ(Notice(), std::string("你身上金錢不足喔!"_b5));
  EXPECT_FALSE(threeDice.Throw(400));
  EXPECT_EQ(Notice(), std::string("賭金不夠喔！少下點吧！"_b5));
  EXPECT_TRUE(threeDice.Throw(1000));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3B 01 F4 01 00 00"});
  threeDice.GameState = 1;
  EXPECT_FALSE(threeDice.Throw(1000)) << "not the player's turn";
}

TEST_F(TableGamesTest, ThreeDiceOutcomeAndDice) {
  threeDice.Stake = 500;
  // The outcome counts only after a throw message. Taken at any time, a stray one would show a win
  // or loss for a throw that never happened.
  Receive("3B 03 03");
  EXPECT_EQ(threeDice.ShownAmount, 0) << "no throw in progress";
  Receive("3B 01 02");
  Receive("3B 02 03 03 05 05");
  EXPECT_EQ(threeDice.Throwing, 1);
  EXPECT_EQ(Notice(), std::string("玩家擲骰!"_b5));
  Receive("3B 03 03");
  // Outcome 3 shows 4 x 500 and outcome 1 the lost stake as a negative amount.
  EXPECT_EQ(threeDice.ShownAmount, 2000);
  // The first outcome ended its throw, so a second throw message is needed before the next outcome
  // is accepted.
  Receive("3B 02 03 03 05 05");
  Receive("3B 03 01");
  EXPECT_EQ(threeDice.ShownAmount, -500);
  EXPECT_TRUE(threeDice.ThrowButtonShown);
  Receive("3B 02 04 07 01 02");
  // The dice are stored as they are read: the 4 replaces the first 3, then the 7 is refused and
  // reading stops, leaving the 3 and 5 of the earlier throw. A message that is too short, as
  // below, is turned away before the first die.
  EXPECT_EQ(threeDice.Dice[2], (std::array<int32_t, 3>{4, 3, 5})) << "the die read first kept";
  EXPECT_EQ(threeDice.Throwing, 0);
  Receive("3B 02 01 01");
  EXPECT_EQ(threeDice.Dice[2][0], 4) << "a cut message changes nothing";
}

TEST_F(TableGamesTest, ThreeDiceStakeBox) {
  struct {
    const char* typed;
    bool hides;
    int32_t stake;
    const char* notice;
  } const cases[] = {
      {"99", true, 0, "賭金下限為100金"}, {"10001", true, 0, "賭金上限為10000金"},
      {"abc", false, 0, nullptr},         {"60000", true, 0, "賭金上限為10000金"},
      {"5000", true, 5000, nullptr},
  };
  // ConfirmStake returns whether the box goes away. A number outside 100 to 10,000 closes it with
  // a notice and stores nothing, while text that is no number keeps it open without one. 60000 is
  // more than the 50,000 in hand too, but the limit is named first.
  for (const auto& c : cases) {
    threeDice.Stake = 0;
    threeDice.StakeBoxShown = true;
    const size_t shown = Notices().size();
    EXPECT_EQ(threeDice.ConfirmStake(c.typed, 50'000), c.hides) << c.typed;
    EXPECT_EQ(threeDice.StakeBoxShown, !c.hides) << c.typed;
    EXPECT_EQ(threeDice.Stake, c.stake) << c.typed;
    if (c.notice)
      EXPECT_EQ(Notice(), codepage::Utf8ToBig5(c.notice)) << c.typed;
    else
      EXPECT_EQ(Notices().size(), shown) << c.typed;
  }
  EXPECT_TRUE(threeDice.ConfirmStake("2000", 1500));
  EXPECT_EQ(Notice(), std::string("你身上金錢不足喔!"_b5));
  // With less than 100 in hand no stake at all is possible, and here the answer is false, unlike
  // the 1500 above, which is merely too little for 2000.
  EXPECT_FALSE(threeDice.ConfirmStake("2000", 99));
}

// --- the windows ---

TEST_F(TableWindowsTest, TheWindowsLieWhereTheirTablesPutThem) {
  struct {
    const char* name;
    const TSe_GrBasic& window;
    TRect place;
  } const cases[] = {
      {"result", result, {235, 145, 235 + 330, 145 + 310}},
      {"waiting", wait, {275, 120, 275 + 250, 120 + 75}},
      {"chess rules", help, {400, 150, 800, 510}},
      {"big-small rules", bigSmallHelp, {400, 150, 800, 510}},
      {"big-small stake", bet, {295, 213, 295 + 209, 300}},
      {"three-dice stake", stakeBox, {300, 400, 500, 490}},
      {"three-dice rules", threeDiceHelp, {0, 0, 450, 300}},
      {"lotto rules", lottoHelp, {0, 0, 450, 300}},
      {"board", board, {0, 0, 800, 600}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ((TRect{c.window.Left, c.window.Top, c.window.Left + c.window.Width,
                     c.window.Top + c.window.Height}),
              c.place)
        << c.name;
  }
  EXPECT_EQ(board.Slots[1]->X, 222);
  EXPECT_EQ(board.Slots[5]->X, 160 + 310 + 31);
  EXPECT_EQ(board.Actions[4]->X, 473);
  EXPECT_EQ(board.Actions[4]->Width, 78);
  // The left edge is the field's right edge less eight pixels a character: four characters take
  // 32. The minus sign counts as one, so "-500" is as wide as "2000".
  EXPECT_EQ(TShiBaDoMain::AmountLeft(0, "2000"), 364 - 32);
  EXPECT_EQ(TShiBaDoMain::AmountLeft(2, "-500"), 726 - 32);
}

TEST_F(TableWindowsTest, TheRulesTextsStandInTheirMemos) {
  EXPECT_EQ(bigSmallHelp.Memo->Data, BiDaXiaoRules());
  // Thirteen bytes, not characters: one space and six Big5 characters of two bytes each. Another
  // length could cut a character in half.
  EXPECT_EQ(BiDaXiaoRules().substr(0, 13), std::string(" 賭大小說明："_b5));
  EXPECT_EQ(threeDiceHelp.Memo->Data, ShiBaDouRules());
  const std::string threeDiceRules = ShiBaDouRules();
  EXPECT_EQ(std::count(threeDiceRules.begin(), threeDiceRules.end(), '\r'), 9);
  EXPECT_EQ(lottoHelp.Memo->Data, LottoRules());
  const std::string lottoRules = LottoRules();
  EXPECT_EQ(std::count(lottoRules.begin(), lottoRules.end(), '\r'), 69);
  EXPECT_TRUE(help.Memo->Data.empty());
  lottoHelp.Toggle();
  EXPECT_TRUE(lottoHelp.Visible);
  lottoHelp.Toggle();
  EXPECT_FALSE(lottoHelp.Visible);
}

TEST_F(TableWindowsTest, TableWindowsGoToTheBottomEveryFrame) {
  for (TSe_GrBasic* w : std::initializer_list<TSe_GrBasic*>{&lottoMachine, &board, &bigSmallTable,
                                                            &threeDiceTable, &lottoMain}) {
    w->Show();
    // One frame is enough to sink the window: Forms is ordered from the bottom up, so the front
    // entry lies under all the others.
    h.Frame();
    EXPECT_EQ(h.ui.Forms.front(), w) << w->Name;
    w->Hide();
    // The lotto windows' thanks would hold the screen as a modal notice.
    notices.Hide();
  }
}

TEST_F(TableWindowsTest, WaitingWindowCountsTheMissingSeatsWithDots) {
  Receive("3C 01 0B 01  02 11110000 10270000");
  EXPECT_TRUE(wait.Visible);
  // The own seat and seat 2 are taken, so two of the four are missing.
  EXPECT_EQ(wait.Text(), std::string("等待其他玩家 尚缺2位"_b5));
  // The first dot may come at any point of the window's timer; the limit of 40 frames makes a dot
  // that never comes fail the check below instead of hanging here.
  for (int i = 0; i < 40 && wait.Dots == 0; ++i) h.Frame();
  EXPECT_EQ(wait.Text(), std::string("等待其他玩家 尚缺2位."_b5));
  // Timing starts at the frame where the first dot appeared, so the loop measures one whole
  // interval. It ends on a frame boundary, hence the 50 ms allowed either way.
  const uint32_t first = h.clock.GetTickCount();
  while (wait.Dots == 1) h.Frame();
  EXPECT_GE(h.clock.GetTickCount() - first, 500u - 50u);
  EXPECT_LE(h.clock.GetTickCount() - first, 500u + 50u);
  Receive("3C 03 01 01");
  EXPECT_FALSE(wait.Visible) << "the deal hides it";
  EXPECT_TRUE(board.Visible);
}

TEST_F(TableWindowsTest, ResultWindowShowsPagesAndTheBill) {
  SeatFour();
  chess.BaseStake = 100;
  chess.Player.WinOptions = {0, 5, 0, 0};
  Receive("3C 01 02 00");
  EXPECT_TRUE(result.Visible);
  EXPECT_TRUE(result.BillButton->Visible);
  EXPECT_FALSE(result.QuitButton->Visible);
  // The bill books the win of 600 less 50 house money and swaps the buttons: the bill can be taken
  // once, and only then can the player go on.
  result.BillButton->ClickFromCode();
  EXPECT_EQ(player.Money, 50'000 + 550);
  EXPECT_FALSE(result.BillButton->Visible);
  EXPECT_TRUE(result.ContinueButton->Visible);
  result.ContinueButton->ClickFromCode();
  EXPECT_EQ(Sent(), std::vector<std::string>{"3C 02"});
  EXPECT_FALSE(result.Visible);
  // Back to the pages for the next round; in summary mode the next win would open on the old bill.
  EXPECT_EQ(chess.ResultMode, TRE_ZMChessTable::kPagesMode);
}

TEST_F(TableWindowsTest, BoardRoutesPressesToItsButtons) {
  SeatFour();
  Receive("3C 03 03 01");
  Hand({11, 12, 13, 27, 15});
  chess.RefreshActions();
  // The pieces the board shows are kept apart from the player's hand. No frame runs here, so they
  // are filled in directly for the press on a slot to find a piece.
  chess.SlotPieces = {0, 11, 12, 13, 27, 15};
  EXPECT_FALSE(board.Press(255 + 5, 370 + 5)) << "an action not offered does not react";
  // Slot 1 begins at x 222, so this press lands on it and sends the discard of slot 1.
  EXPECT_TRUE(board.Press(222 + 10, 470));
  EXPECT_EQ(Sent(), std::vector<std::string>{"3C 01 05 01"});
  EXPECT_TRUE(board.Press(725, 105));
  EXPECT_TRUE(help.Visible);
}

TEST_F(TableWindowsTest, StakeBoxesStepAndConfirm) {
  bigSmall.Cash = 1000;
  bigSmall.State = 1;
  bet.Show();
  EXPECT_EQ(bet.AmountBox->Text, "10");
  bet.AmountBox->SetText("995");
  bet.Raise();
  // The same cap as RaisedStake: 995 + 10 is cut to 1000.
  EXPECT_EQ(bet.AmountBox->Text, "1000");
  bet.AmountBox->SetText("10");
  bet.Lower();
  EXPECT_EQ(bet.AmountBox->Text, "10");
  bet.AmountBox->SetText("500");
  bet.Ok();
  EXPECT_EQ(bigSmall.Stake, 500);
  EXPECT_FALSE(bet.Visible);
  bet.Show();
  // The box opens on the stake confirmed last; the 10 seen at first is only the lowest stake,
  // shown while none is set.
  EXPECT_EQ(bet.AmountBox->Text, "500");

  stakeBox.Show();
  EXPECT_EQ(stakeBox.AmountBox->Text, "100");
  stakeBox.AmountBox->SetText("10001");
  stakeBox.Ok();
  EXPECT_FALSE(stakeBox.Visible);
  EXPECT_EQ(Notice(), "賭金上限為"_b5 + std::string("10000") + std::string("金"_b5));
  stakeBox.Show();
  stakeBox.AmountBox->SetText("");
  // An empty text is no number, so the box stays open, with 0 written in it.
  stakeBox.Ok();
  EXPECT_TRUE(stakeBox.Visible);
  EXPECT_EQ(stakeBox.AmountBox->Text, "0");
}

// A table opens when the server talks about it (the big-small table at a throw, the three-dice
// table at its game state, the lotto's windows at the period's amount and at the drawn
// numbers), never before; its quit or exit button, pressed by the player, puts it away, with
// the leave request where the table has one.
TEST_F(TableWindowsTest, EachTableOpensAtItsMessageAndItsQuitPutsItAway) {
  struct Case {
    const char* message;
    TSe_GrBasic* window;
    TPoint quit;
    std::vector<std::string> sent;
  };
  // The big-small table sends no leave request of its own: its quit only changes the state, which
  // is checked after the loop.
  const Case cases[] = {
      {"3A 01 02 05 03 01 00000000", &bigSmallTable, {705, 60}, {}},
      {"3B 01 02", &threeDiceTable, {705, 55}, {"39 01 00"}},
      {"3D 02 10270000", &lottoMain, {685, 485}, {"39 01 00"}},
      {"3D 09 01 02 03 04 05 06", &lottoMachine, {685, 485}, {"39 01 00"}},
  };
  // A game state that is none of the table's opens nothing.
  Receive("3B 01 05");
  EXPECT_FALSE(threeDiceTable.Visible);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Receive(c.message);
    ASSERT_TRUE(c.window->Visible);
    // The big-small throw plays out before the table takes bets, and leaving, again.
    h.clock.Advance(TRE_BiDaXiaoGame::kThrowShownMs);
    h.Frame();
    // Drops what opening the table may have sent, so that the comparison below holds only the
    // requests caused by the click.
    Sent();
    h.ClickAt(c.quit.X, c.quit.Y);
    EXPECT_FALSE(c.window->Visible);
    EXPECT_EQ(Sent(), c.sent);
    notices.Hide();
    h.Frame();
  }
  EXPECT_EQ(bigSmall.State, TRE_BiDaXiaoGame::kQuitting);
}

TEST_F(TableWindowsTest, LottoExitsSendTheLeaveAndSayThanks) {
  lottoMain.Show();
  // The thanks come from hiding the window, not from a button, so any way of closing it shows
  // them.
  lottoMain.Hide();
  EXPECT_EQ(Notice(), std::string("謝謝光臨!"_b5));
  threeDiceTable.QuitClick();
  EXPECT_EQ(Sent(), std::vector<std::string>{"39 01 00"});
}

// The windows as the player sees them, against committed golden frames, over the sample
// folder's placeholder art: the pictures are in the cache before the windows are made, as the
// loader makes them.
class TablePicturesTest : public TableGamesTest {
 protected:
  // Returns a value only so that it can run as a member's initialiser; a failed write is reported
  // by the EXPECT lines, not by the result.
  bool LoadPictures() {
    const samplefolder::TSampleContext context{folder.path(), {}, {}};
    std::string error;
    EXPECT_TRUE(samplefolder::WriteBoxFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteTableGameFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteMissionFiles(context, &error)) << error;
    EXPECT_TRUE(samplefolder::WriteOrganFiles(context, &error)) << error;
    h.pictures.LoadBmpFolder("menu\\skins\\default\\", 0, false);
    h.UseRenderedFont();
    return true;
  }
  // Copies the 800 x 600 back buffer of 16-bit pixels, so later drawing cannot change what is
  // compared.
  std::vector<uint16_t> Screen() const {
    return std::vector<uint16_t>(h.back.Pixels, h.back.Pixels + 800 * 600);
  }

  // Members are initialised in the order of their declaration, so this must stay above the
  // windows. Moved below them, or into the constructor body, the pictures would load after the
  // windows were made.
  bool loaded = LoadPictures();
  TRE_ZMChessResult& result = h.AddWindow<TRE_ZMChessResult>();
  TShiBaDoMain& threeDiceTable = h.AddWindow<TShiBaDoMain>();
  ScopedGlobal<TRE_ZMChessResult*> w1{ZMChessResult, &result};
  ScopedGlobal<TShiBaDoMain*> w2{ShiBaDoMain, &threeDiceTable};
};

// A self-drawn win's page at base 100 with two points: its win marks ("ZMC_Bingo"), each
// seat's line and the totals, the page number and its arrows.
TEST_F(TablePicturesTest, AResultPageWithItsWinLinesAndTotals) {
  SeatFour();
  chess.BaseStake = 100;
  chess.Player.WinOptions = {0, 5, 0, 0};
  Receive("3C 01 02 00");
  ASSERT_TRUE(result.Visible);
  ASSERT_EQ(chess.Pages.size(), 1U);
  // Only this window is drawn, on a cleared screen, so nothing left from an earlier frame gets
  // into the comparison.
  h.ClearScreen();
  result.Draw();
  testing_support::ExpectGoldenFrame(Screen(), "chess_result_page", 0xbbf3bc02e05e53);
}

// The three-dice table's amounts after a won throw at stake 500: the win, the stake and the
// third amount, each right-aligned to its field.
TEST_F(TablePicturesTest, TheThreeDiceAmountsRightAligned) {
  threeDice.Stake = 500;
  Receive("3B 01 02");
  Receive("3B 02 03 03 05 05");
  Receive("3B 03 03");
  // Stops early if the amount is not 4 x 500; otherwise a wrong number would show up only as an
  // unexplained difference in the picture.
  ASSERT_EQ(threeDice.ShownAmount, 2000);
  threeDiceTable.Show();
  // The amounts are written in the window's text colour, which the skin sets (white here),
  // over a grey ground beside the sample's small panels.
  threeDiceTable.SetTextColor(0xFFFF);
  // Filled right before the draw and over the whole buffer, so the pixels around the window are
  // fixed as well.
  std::fill(h.back.Pixels, h.back.Pixels + 800 * 600, uint16_t{0x8410});
  threeDiceTable.Draw();
  testing_support::ExpectGoldenFrame(Screen(), "three_dice_amounts", 0x1f376db497310589);
}

}  // namespace
