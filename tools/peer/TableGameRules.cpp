// The demo server's gambling tables: the tables' keeper in the town. A click on it (20/1)
// starts its talk (20/7) with its line; the next step asked for (20/6) is its question with a
// line per table; the answer (20/9) ends the talk (20/8). "自摸棋" (30) signs the player up at
// the chess table (60/4 code 1) and seats it at seat 1 with three of the town's others (60/1
// case 11), starts a deal with the own seat as the dealer (60/3 case 7: the board shows), deals
// the own five pieces (60/1 case 7) and the others' four (60/2 case 7) and gives the own seat
// the turn (60/3 case 3). The own discard (60/1 type 5) is laid down (60/1 case 5); seat 2
// draws and discards (60/2 cases 3 and 5), seat 3 draws and wins self-drawn (60/2 case 2) and
// the deal ends with every seat's pieces shown (60/3 case 5). The continue (60/2) is taken and
// answered with nothing. "樂透彩" (31) answers with the drawn notice (61/4), the "not drawn
// yet" notice (61/5 code 4) and the period's amount (61/2), which opens the lotto; a bet
// (61/1) is taken (61/3 code 3). "賭大小" (32) answers with a throw of the big-small table
// (58/1), which opens it. "擲骰子" (33) answers with the three-dice table's game state 2 (59/1:
// the player throws), which opens it; a throw (59/1 with the stake) is answered with the
// player's dice (59/2), the house's turn (59/1 state 1) and dice (59/2) and the player's win
// (59/3 outcome 2), and the table waits for the next throw again (59/1 state 2).
//
// No message sets the chess table's base stake, so the demo's deal moves no money: its pages
// show 0 gold.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "eventwriters/sample_table_keeper.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"

namespace peer {

namespace {

constexpr uint8_t kTablesEvent = 20;
constexpr uint8_t kTablesChess = 60;
constexpr uint8_t kTablesLotto = 61;
// The answers 20/9 of the keeper's list lines ("3" and the row).
constexpr uint8_t kTablesChessLine = 30;
constexpr uint8_t kTablesLottoLine = 31;
constexpr uint8_t kTablesBigSmallLine = 32;
constexpr uint8_t kTablesThreeDiceLine = 33;
constexpr uint8_t kTablesBigSmall = 58;
constexpr uint8_t kTablesThreeDice = 59;
constexpr int32_t kTablesLottoPeriodAmount = 120000;
constexpr uint8_t kTablesBetTaken = 3;
// The three-dice table's turns: the player's (2), the house's (1); the player's win (2).
constexpr uint8_t kTablesPlayerTurn = 2;
constexpr uint8_t kTablesHouseTurn = 1;
constexpr uint8_t kTablesPlayerWins = 2;
constexpr uint8_t kTablesSignedUp = 1;
constexpr uint8_t kTablesNotDrawnYet = 4;
// The own seat, the dealer; seats 2 to 4 are the town's first three others.
constexpr uint8_t kTablesOwnSeat = 1;
constexpr int kTablesSeats = 4;
constexpr int32_t kTablesOthersMoney = 50000;
constexpr uint8_t kTablesPieces = 32;
// The own five pieces, in the order dealt (hand slots 1..5): no winning hand among them.
constexpr std::array<uint8_t, 5> kTablesOwnHand = {11, 13, 15, 24, 26};
// Seat 2's discard, seat 3's winning hand (a triple of the first kinds and a pair), and the
// four pieces seats 2 and 4 show at the end.
constexpr uint8_t kTablesSeat2Discard = 17;
constexpr std::array<uint8_t, 5> kTablesWinningHand = {21, 22, 23, 27, 27};
constexpr std::array<uint8_t, 4> kTablesOthersHand = {14, 16, 25, 25};
// Major, sub-code, the action type (5) and the hand slot.
constexpr size_t kTablesDiscardEnd = 4;
constexpr uint8_t kTablesDiscard = 5;
// Seat 3's win options: drawn from the pool (5), nothing more.
constexpr uint8_t kTablesWinOption = 5;

std::string TablesHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

TPeerRule TablesEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found = script.Game.Find(TablesHead(major, sub));
  return found ? *found : TPeerRule{};
}

TMessageWriter& HeldCounts(TMessageWriter& m, uint8_t own, uint8_t second, uint8_t third,
                           uint8_t fourth) {
  return m.Byte(own).Byte(second).Byte(third).Byte(fourth);
}

// The sign-up, the seats, the deal and the own turn.
void DealChess(TPeerConnection& c) {
  c.Vars["chess"] = "dealt";
  c.Send(TMessageWriter(TablesHead(kTablesChess, 4)).Byte(kTablesSignedUp).Take());
  TMessageWriter seats(TablesHead(kTablesChess, 1));
  seats.Byte(11).Byte(kTablesOwnSeat);
  for (int seat = 2; seat <= kTablesSeats; ++seat)
    seats.Byte(static_cast<uint8_t>(seat)).Long(DemoOtherId(seat - 2)).Long(kTablesOthersMoney);
  c.Send(seats.Take());
  c.Send(TMessageWriter(TablesHead(kTablesChess, 3)).Byte(7).Byte(kTablesOwnSeat).Take());
  for (uint8_t k = 1; k <= kTablesOwnHand.size(); ++k) {
    const uint8_t others = k < 4 ? k : 4;
    const auto pool = static_cast<uint8_t>(kTablesPieces - k - 3 * others);
    TMessageWriter own(TablesHead(kTablesChess, 1));
    own.Byte(7).Byte(pool);
    HeldCounts(own, k, others, others, others).Byte(kTablesOwnHand[k - 1U]);
    c.Send(own.Take());
    if (k > 4) continue;
    TMessageWriter theirs(TablesHead(kTablesChess, 2));
    theirs.Byte(7).Byte(pool);
    c.Send(HeldCounts(theirs, k, others, others, others).Take());
  }
  c.Send(TMessageWriter(TablesHead(kTablesChess, 3)).Byte(3).Byte(kTablesOwnSeat).Take());
}

// The own discard of hand slot `slot`, the next two seats' turns and seat 3's win.
void PlayOutChess(TPeerConnection& c, uint8_t slot) {
  c.Vars["chess"] = "ended";
  const uint8_t piece = kTablesOwnHand[slot - 1U];
  constexpr uint8_t kPool = 15;
  TMessageWriter laid(TablesHead(kTablesChess, 1));
  laid.Byte(5).Byte(1);
  HeldCounts(laid, 4, 4, 4, 4).Byte(piece).Byte(2).Byte(slot);
  c.Send(laid.Take());
  TMessageWriter drew(TablesHead(kTablesChess, 2));
  drew.Byte(3).Byte(kPool - 1);
  c.Send(HeldCounts(drew, 4, 5, 4, 4).Take());
  TMessageWriter passed(TablesHead(kTablesChess, 2));
  passed.Byte(5).Byte(2);
  HeldCounts(passed, 4, 4, 4, 4).Byte(kTablesSeat2Discard).Byte(3);
  c.Send(passed.Take());
  TMessageWriter drew3(TablesHead(kTablesChess, 2));
  drew3.Byte(3).Byte(kPool - 2);
  c.Send(HeldCounts(drew3, 4, 4, 5, 4).Take());
  c.Send(TMessageWriter(TablesHead(kTablesChess, 2))
             .Byte(2)
             .Byte(3)
             .Byte(0)
             .Byte(kTablesWinOption)
             .Byte(0)
             .Byte(0)
             .Take());
  TMessageWriter shown(TablesHead(kTablesChess, 3));
  shown.Byte(5);
  shown.Byte(4);
  for (size_t i = 0; i < kTablesOwnHand.size(); ++i)
    if (i + 1 != slot) shown.Byte(kTablesOwnHand[i]);
  shown.Byte(4);
  for (const uint8_t p : kTablesOthersHand) shown.Byte(p);
  shown.Byte(5);
  for (const uint8_t p : kTablesWinningHand) shown.Byte(p);
  shown.Byte(4);
  for (const uint8_t p : kTablesOthersHand) shown.Byte(p);
  c.Send(shown.Take());
}

}  // namespace

void AddTableGameRules(TDemoScript& script) {
  const TPeerRule click = TablesEarlierRule(script, kTablesEvent, 1);
  script.Game.On(kTablesEvent, 1, [click](std::string_view request, TPeerConnection& c) {
    const bool keeper =
        request.size() >= 4 &&
        static_cast<uint8_t>(request[2]) == (eventwriters::kSampleTableKeeperNpc & 0xFF) &&
        static_cast<uint8_t>(request[3]) == (eventwriters::kSampleTableKeeperNpc >> 8);
    if (!keeper) {
      if (click) click(request, c);
      return;
    }
    c.Vars["tables keeper"] = "talk";
    c.Send(TablesHead(kTablesEvent, 7));
    c.Send(
        EventTalkStep(eventwriters::kSampleTableKeeperNpc, eventwriters::kSampleTableKeeperTalk));
  });
  const TPeerRule next = TablesEarlierRule(script, kTablesEvent, 6);
  script.Game.On(kTablesEvent, 6, [next](std::string_view request, TPeerConnection& c) {
    if (c.Vars["tables keeper"] != "talk") {
      if (next) next(request, c);
      return;
    }
    c.Vars["tables keeper"] = "asked";
    c.Send(EventQuestionStep(eventwriters::kSampleTableKeeperNpc,
                             eventwriters::kSampleTableKeeperMenu));
  });
  const TPeerRule answer = TablesEarlierRule(script, kTablesEvent, 9);
  script.Game.On(kTablesEvent, 9, [answer](std::string_view request, TPeerConnection& c) {
    if (c.Vars["tables keeper"] != "asked") {
      if (answer) answer(request, c);
      return;
    }
    if (request.size() < 3) return;
    c.Vars["tables keeper"].clear();
    c.Send(TablesHead(kTablesEvent, 8));
    const uint8_t code = static_cast<uint8_t>(request[2]);
    if (code == kTablesChessLine) {
      DealChess(c);
    } else if (code == kTablesLottoLine) {
      c.Send(TablesHead(kTablesLotto, 4));
      c.Send(TMessageWriter(TablesHead(kTablesLotto, 5)).Byte(kTablesNotDrawnYet).Take());
      c.Send(TMessageWriter(TablesHead(kTablesLotto, 2)).Long(kTablesLottoPeriodAmount).Take());
    } else if (code == kTablesBigSmallLine) {
      c.Send(TMessageWriter(TablesHead(kTablesBigSmall, 1))
                 .Byte(2)
                 .Byte(5)
                 .Byte(6)
                 .Byte(1)
                 .Long(0)
                 .Take());
    } else if (code == kTablesThreeDiceLine) {
      c.Vars["three dice"] = "seated";
      c.Send(TMessageWriter(TablesHead(kTablesThreeDice, 1)).Byte(kTablesPlayerTurn).Take());
    }
  });
  script.Game.On(kTablesLotto, 1, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(TablesHead(kTablesLotto, 3)).Byte(kTablesBetTaken).Take());
  });
  script.Game.On(kTablesThreeDice, 1, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["three dice"] != "seated") return;
    const auto dice = [&c](uint8_t a, uint8_t b, uint8_t third, uint8_t point) {
      c.Send(TMessageWriter(TablesHead(kTablesThreeDice, 2))
                 .Byte(a)
                 .Byte(b)
                 .Byte(third)
                 .Byte(point)
                 .Take());
    };
    dice(4, 4, 5, 5);
    c.Send(TMessageWriter(TablesHead(kTablesThreeDice, 1)).Byte(kTablesHouseTurn).Take());
    dice(2, 2, 3, 3);
    c.Send(TMessageWriter(TablesHead(kTablesThreeDice, 3)).Byte(kTablesPlayerWins).Take());
    c.Send(TMessageWriter(TablesHead(kTablesThreeDice, 1)).Byte(kTablesPlayerTurn).Take());
  });
  script.Game.On(kTablesChess, 1, [](std::string_view request, TPeerConnection& c) {
    if (c.Vars["chess"] != "dealt" || request.size() < kTablesDiscardEnd ||
        static_cast<uint8_t>(request[2]) != kTablesDiscard)
      return;
    const uint8_t slot = static_cast<uint8_t>(request[3]);
    if (slot < 1 || slot > kTablesOwnHand.size())
      return c.Fail("60/1 discard of slot " + std::to_string(slot));
    PlayOutChess(c, slot);
  });
  // The continue after a deal: the demo deals once.
  script.Game.On(kTablesChess, 2, [](std::string_view, TPeerConnection&) {});
}

}  // namespace peer
