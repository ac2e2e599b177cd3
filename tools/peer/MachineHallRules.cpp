// The demo server's machine hall: a walk whose target lies at the hall's spot (6/1) asks the
// hall's question with a line per machine, spoken by the game-corner keeper, and at the first
// visit gives a lucky star (23/6); the answer (20/9) ends the talk (20/8) and starts the
// machine of the line (57/1):
// "轉蛋機" (30) op 6, "轉蛋機2代" (31) op 22, the two "吃角子老虎" lines (32, 33) ops 8 and 10,
// "爆擊石拉霸機" (34) op 19, "轉轉樂" (35) op 21. A capsule play (71/6, 71/22) wins prize 4 once; a
// slot play (71/8, 10, 19) wins prize 1 on the stops 3, 5, 7 the first time and prize 0 on 2, 2, 2
// after. The wheel's payment (57/12 variants 3, 4) is answered with a board of one A, two B and
// three C cells, a refresh (variant 1) with the board turned round, a double (variant 2) with its
// yes; its turn (71/21) stops on the A cell first (the grand-prize show) and on an ordinary cell
// after. The balance (34/1) and the leave (57/1) are the mini-game rules' own.
#include <array>
#include <cstdint>
#include <string>

#include "datwriters/sample_tables.h"
#include "eventwriters/sample_game_corner.h"
#include "eventwriters/sample_machine_hall.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/ItemMessageWriters.h"

namespace peer {

namespace {

constexpr uint8_t kHallEvent = 20;
constexpr uint8_t kHallMiniGame = 57;
constexpr uint8_t kHallPrize = 71;
constexpr uint8_t kHallFirstLine = 30;
// A walk report's end (its target's x and y words at 3 and 5) and how near the spot its
// target must lie.
constexpr size_t kHallWalkEnd = 7;
constexpr int32_t kHallReach = 20;
constexpr std::array<uint8_t, 6> kHallOps = {6, 22, 8, 10, 19, 21};
constexpr uint8_t kHallCapsulePrize = 4;
constexpr uint8_t kHallWheelOp = 21;
constexpr uint8_t kHallWheelSub = 12;
// The board's codes: cell 1 prize A, cells 2 and 3 the prizes B, 4 to 6 the prizes C.
constexpr uint8_t kHallOrdinaryCode = 91;
constexpr std::array<uint8_t, 6> kHallMarkedCodes = {1, 31, 32, 61, 62, 63};
// The A cell of the first board, of the board turned round, and an ordinary cell of both.
constexpr uint8_t kHallFirstACell = 1;
constexpr uint8_t kHallTurnedACell = 11;
constexpr uint8_t kHallOrdinaryCell = 20;

int32_t HallWord(std::string_view m, size_t at) {
  return static_cast<uint8_t>(m[at]) | static_cast<uint8_t>(m[at + 1]) << 8;
}

std::string HallHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

TPeerRule HallEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found = script.Game.Find(HallHead(major, sub));
  return found ? *found : TPeerRule{};
}

// The board of 20 codes; turned round, prize A sits on cell 11.
std::string HallBoard(bool turned) {
  std::array<uint8_t, 20> codes{};
  codes.fill(kHallOrdinaryCode);
  for (size_t i = 0; i < kHallMarkedCodes.size(); ++i)
    codes[(turned ? 10 : 0) + i] = kHallMarkedCodes[i];
  TMessageWriter board(HallHead(kHallMiniGame, kHallWheelSub));
  board.Byte(1);
  for (const uint8_t code : codes) board.Byte(code);
  return board.Take();
}

}  // namespace

void AddMachineHallRules(TDemoScript& script) {
  const TPeerRule walked = HallEarlierRule(script, 6, 1);
  script.Game.On(6, 1, [walked](std::string_view request, TPeerConnection& c) {
    if (walked) walked(request, c);
    if (request.size() < kHallWalkEnd) return;
    const int32_t x = HallWord(request, 3);
    const int32_t y = HallWord(request, 5);
    if (x < eventwriters::kSampleMachineHallX - kHallReach ||
        x > eventwriters::kSampleMachineHallX + kHallReach ||
        y < eventwriters::kSampleMachineHallY - kHallReach ||
        y > eventwriters::kSampleMachineHallY + kHallReach)
      return;
    // The hall's question, and a lucky star at the first visit.
    c.Vars["machine hall"] = "asked";
    c.Send(HallHead(kHallEvent, 7));
    if (c.Vars["lucky star given"].empty()) {
      c.Vars["lucky star given"] = "yes";
      TItemSpec star;
      star.Id = datwriters::kSampleLuckyStar;
      c.Send(GainedItemMessage(star));
    }
    c.Send(EventQuestionStep(eventwriters::kSampleGameKeeperNpc,
                             eventwriters::kSampleMachineHallMenu));
  });
  const TPeerRule answer = HallEarlierRule(script, kHallEvent, 9);
  script.Game.On(kHallEvent, 9, [answer](std::string_view request, TPeerConnection& c) {
    if (c.Vars["machine hall"] != "asked") {
      if (answer) answer(request, c);
      return;
    }
    if (request.size() < 3) return;
    c.Vars["machine hall"].clear();
    c.Send(HallHead(kHallEvent, 8));
    const int line = static_cast<uint8_t>(request[2]) - kHallFirstLine;
    if (line < 0 || line >= static_cast<int>(kHallOps.size())) return;
    c.Vars["minigame"] = "machine hall";
    c.Vars["slot plays"].clear();
    c.Vars["wheel turns"].clear();
    c.Vars["wheel board"].clear();
    c.Send(TMessageWriter(HallHead(kHallMiniGame, 1))
               .Byte(kHallOps[static_cast<size_t>(line)])
               .Word(0)
               .Byte(0)
               .Take());
  });
  for (const uint8_t op : {uint8_t{6}, uint8_t{22}}) {
    script.Game.On(kHallPrize, op, [op](std::string_view, TPeerConnection& c) {
      if (c.Vars["minigame"] != "machine hall") return;
      c.Send(
          TMessageWriter(HallHead(kHallPrize, op)).Byte(1).Byte(kHallCapsulePrize).Byte(1).Take());
    });
  }
  for (const uint8_t op : {uint8_t{8}, uint8_t{10}, uint8_t{19}}) {
    script.Game.On(kHallPrize, op, [op](std::string_view, TPeerConnection& c) {
      if (c.Vars["minigame"] != "machine hall") return;
      std::string& plays = c.Vars["slot plays"];
      plays += "*";
      const bool first = plays.size() == 1;
      TMessageWriter result(HallHead(kHallPrize, op));
      result.Byte(1).Byte(first ? 1 : 0);
      for (const uint8_t stop :
           first ? std::array<uint8_t, 3>{3, 5, 7} : std::array<uint8_t, 3>{2, 2, 2})
        result.Byte(stop);
      c.Send(result.Byte(1).Take());
    });
  }
  script.Game.On(kHallMiniGame, kHallWheelSub, [](std::string_view request, TPeerConnection& c) {
    if (c.Vars["minigame"] != "machine hall" || request.size() < 3) return;
    const uint8_t variant = static_cast<uint8_t>(request[2]);
    if (variant == 3 || variant == 4) {
      c.Send(HallBoard(c.Vars["wheel board"] == "turned"));
    } else if (variant == 1) {
      const bool turned = c.Vars["wheel board"] != "turned";
      c.Vars["wheel board"] = turned ? "turned" : "";
      c.Send(HallBoard(turned));
    } else if (variant == 2) {
      c.Send(TMessageWriter(HallHead(kHallMiniGame, kHallWheelSub)).Byte(2).Byte(1).Take());
    }
  });
  script.Game.On(kHallPrize, kHallWheelOp, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["minigame"] != "machine hall") return;
    std::string& turns = c.Vars["wheel turns"];
    turns += "*";
    const uint8_t aCell = c.Vars["wheel board"] == "turned" ? kHallTurnedACell : kHallFirstACell;
    const uint8_t cell = turns.size() == 1 ? aCell : kHallOrdinaryCell;
    c.Send(TMessageWriter(HallHead(kHallPrize, kHallWheelOp)).Byte(3).Byte(cell).Byte(1).Take());
  });
}

}  // namespace peer
