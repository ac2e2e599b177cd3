// The demo server's five in a row and its two events, started by their keepers in the town:
// a click on one (20/1) starts its talk (20/7) with its line; the next step asked for (20/6)
// ends the talk (20/8) and
// - the gobang keeper starts five in a row (57/1 op 18). Entering the hall (57/11 variant 1)
//   brings the hall's list (the own id and two others), the stakes of tables 1 and 2 and the
//   first other seated at table 1. Opening table 1 (variant 3) seats the player there (seat 2,
//   white) and the other again at seat 1, which asks the player to start; the start (variant
//   4) starts the game (kind 5) and the other plays black down column 1: its first stone at
//   once, then one after each own stone (variant 5), on the next free cell. Five in a row on
//   either side ends the game with that colour (kind 2). The return to the hall (variant 6)
//   and the leave (variant 2) are taken; the leave's 57/1 ends the game (the mini-game rules).
// - the quiz host takes the player into the quiz hall (scene 10079): the quiz opens (57/8 kind
//   3), its list comes (kind 2) and three questions eight seconds apart (kind 1); an answer
//   (variant 3) is judged at once (kind 5: answer 2 is right); eight seconds after the third
//   question the ranking phase (9), the list (2), the ranking (10) and the close (4) follow.
//   A leave (variant 2) closes the quiz (kind 4).
// - the area host takes the player into the area hall (scene 10095): the event opens (57/10
//   kind 1), its list (7) and a question (3) come; six seconds later the answer is the quarter
//   of the hall the player stands in (by its walk reports, 6/1) (kind 4), then the ranking (5)
//   and the close (2), and the player is taken back to the town. A leave (variant 2) closes it.
// Each hall's door (its zone 1) takes the player back to the town beside its keeper.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "eventwriters/sample_event_halls.h"
#include "mapwriters/sample_maps.h"
#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

namespace {

constexpr uint8_t kHallsEvent = 20;
constexpr uint8_t kHallsMiniGame = 57;
constexpr uint8_t kHallsGobangOp = 18;
constexpr uint8_t kHallsGobang = 11;
constexpr uint8_t kHallsQuiz = 8;
constexpr uint8_t kHallsArea = 10;
constexpr int kHallsCheckMs = 500;
constexpr int kHallsQuestionMs = 8000;
constexpr int kHallsQuestions = 3;
constexpr uint16_t kHallsFirstQuestion = 300;
constexpr uint8_t kHallsRightAnswer = 2;
constexpr uint8_t kHallsLives = 6;
constexpr uint8_t kAreaLives = 3;
constexpr int kHallsAreaMs = 6000;
// The small map's size: the area hall's quarters.
constexpr int kHallsWidth = 1100;
constexpr int kHallsHeight = 600;
// Major, sub-code, variant, then the answer and its question's number.
constexpr size_t kHallsAnswerEnd = 6;
// Major, sub-code, end frame, x, y, check byte, marker.
constexpr size_t kHallsWalkEnd = 7;
// Five in a row: the table, the stake code of tables 1 and 2 (1,000 and 5,000 gold), the
// board's side.
constexpr uint8_t kHallsTable = 1;
constexpr std::array<uint8_t, 2> kHallsStakes = {1, 2};
constexpr int kHallsLine = 15;
constexpr uint8_t kHallsBlack = 1;
constexpr uint8_t kHallsWhite = 2;

std::string HallsHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

TPeerRule HallsEarlierRule(const TDemoScript& script, uint8_t major, uint8_t sub) {
  const TPeerRule* found = script.Game.Find(HallsHead(major, sub));
  return found ? *found : TPeerRule{};
}

uint16_t HallsWord(std::string_view request, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(request[at]) |
                               static_cast<uint8_t>(request[at + 1]) << 8);
}

int32_t HallsOwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

// The keeper's index of a 20/1, 0 for none of these keepers.
uint16_t HallsKeeper(std::string_view request) {
  if (request.size() < 4) return 0;
  const uint16_t npc = HallsWord(request, 2);
  const bool keeper = npc == eventwriters::kSampleGobangKeeperNpc ||
                      npc == eventwriters::kSampleQuizHostNpc ||
                      npc == eventwriters::kSampleAreaHostNpc;
  return keeper ? npc : 0;
}

uint16_t HallsTalk(uint16_t npc) {
  if (npc == eventwriters::kSampleGobangKeeperNpc) return eventwriters::kSampleGobangKeeperTalk;
  if (npc == eventwriters::kSampleQuizHostNpc) return eventwriters::kSampleQuizHostTalk;
  return eventwriters::kSampleAreaHostTalk;
}

int32_t HallsKeeperY(uint16_t hall) {
  return hall == mapwriters::kSampleQuizHall ? eventwriters::kSampleQuizHostY
                                             : eventwriters::kSampleAreaHostY;
}

void EnterHall(TPeerConnection& c, uint16_t hall) {
  c.Vars["scene"] = hall == mapwriters::kSampleQuizHall ? "quiz hall" : "area hall";
  c.Vars["hall x"] = std::to_string(kSmallMapArrivalX);
  c.Vars["hall y"] = std::to_string(kSmallMapArrivalY);
  c.Send(SceneChangeMessage(HallsOwnId(c), hall, kSmallMapArrivalX, kSmallMapArrivalY, 0, 0));
}

// Back to the town beside the hall's keeper; the town's arrival is answered by the mission
// rules' "town again".
void LeaveHall(TPeerConnection& c) {
  const uint16_t hall = c.Vars["scene"].starts_with("quiz hall") ? mapwriters::kSampleQuizHall
                                                                 : mapwriters::kSampleAreaHall;
  c.Vars["scene"] = "town again";
  c.Vars["hall due"].clear();
  c.Send(SceneChangeMessage(HallsOwnId(c), mapwriters::kSampleTownMap,
                            static_cast<uint16_t>(eventwriters::kSampleHallKeeperX + 120),
                            static_cast<uint16_t>(HallsKeeperY(hall) + 40), 0, 0));
}

std::string HallsList(uint8_t sub, uint8_t kind, int32_t own) {
  TMessageWriter m(HallsHead(kHallsMiniGame, sub));
  m.Byte(kind).Byte(3).Long(own).Long(DemoOtherId(0)).Long(DemoOtherId(1));
  return m.Take();
}

std::string HallsRanking(uint8_t sub, uint8_t kind) {
  TMessageWriter m(HallsHead(kHallsMiniGame, sub));
  m.Byte(kind).Byte(2).String("路人1"_b5).String("路人2"_b5);
  return m.Take();
}

std::string QuizQuestion(int n) {
  static const std::array<std::string, kHallsQuestions> kQuestions = {
      "克蘭村的村長是誰?"_b5, "一年有幾個月?"_b5, "太陽從哪邊升起?"_b5};
  TMessageWriter m(HallsHead(kHallsMiniGame, kHallsQuiz));
  m.Byte(1).Word(static_cast<uint16_t>(kHallsFirstQuestion + n)).String(kQuestions[size_t(n)]);
  m.String("守衛"_b5).String("答案二"_b5).String("巨龍"_b5).String("野狼"_b5);
  return m.Take();
}

// The quiz's and the area event's steps by the peer's clock, checked every half second.
void HallsClock(TPeerConnection& c) {
  if (!c.Vars["hall clock"].empty()) return;
  c.Vars["hall clock"] = "on";
  c.Every(kHallsCheckMs, [](TPeerConnection& conn) {
    std::string& due = conn.Vars["hall due"];
    if (due.empty() || conn.NowMs() < std::stoll(due)) return;
    if (conn.Vars["scene"] == "quiz hall shown") {
      const int asked = std::stoi(conn.Vars["quiz asked"]);
      if (asked < kHallsQuestions) {
        conn.Vars["quiz asked"] = std::to_string(asked + 1);
        conn.Send(QuizQuestion(asked));
        due = std::to_string(conn.NowMs() + kHallsQuestionMs);
        return;
      }
      due.clear();
      conn.Send(std::string{static_cast<char>(kHallsMiniGame), kHallsQuiz, 9});
      conn.Send(HallsList(kHallsQuiz, 2, HallsOwnId(conn)));
      conn.Send(HallsRanking(kHallsQuiz, 10));
      conn.Send(std::string{static_cast<char>(kHallsMiniGame), kHallsQuiz, 4});
    } else if (conn.Vars["scene"] == "area hall shown") {
      due.clear();
      const int x = std::stoi(conn.Vars["hall x"]);
      const int y = std::stoi(conn.Vars["hall y"]);
      const auto quarter = static_cast<uint8_t>(1 + (x >= kHallsWidth / 2 ? 1 : 0) +
                                                (y >= kHallsHeight / 2 ? 2 : 0));
      conn.Send(TMessageWriter(HallsHead(kHallsMiniGame, kHallsArea))
                    .Byte(4)
                    .Byte(quarter)
                    .Byte(kAreaLives)
                    .Take());
      conn.Send(HallsRanking(kHallsArea, 5));
      conn.Send(std::string{static_cast<char>(kHallsMiniGame), kHallsArea, 2});
      LeaveHall(conn);
    }
  });
}

void OpenQuiz(TPeerConnection& c) {
  c.Send(std::string{static_cast<char>(kHallsMiniGame), kHallsQuiz, 3});
  c.Send(HallsList(kHallsQuiz, 2, HallsOwnId(c)));
  c.Vars["quiz asked"] = "1";
  c.Send(QuizQuestion(0));
  c.Vars["hall due"] = std::to_string(c.NowMs() + kHallsQuestionMs);
  HallsClock(c);
}

void OpenArea(TPeerConnection& c) {
  c.Send(std::string{static_cast<char>(kHallsMiniGame), kHallsArea, 1});
  c.Send(HallsList(kHallsArea, 7, HallsOwnId(c)));
  TMessageWriter question(HallsHead(kHallsMiniGame, kHallsArea));
  question.Byte(3).String("哪一個是水果?"_b5);
  question.String("西瓜"_b5).String("石頭"_b5).String("木頭"_b5).String("鐵塊"_b5);
  c.Send(question.Take());
  c.Vars["hall due"] = std::to_string(c.NowMs() + kHallsAreaMs);
  HallsClock(c);
}

// --- five in a row ---

std::string GobangMessage(std::initializer_list<uint8_t> bytes) {
  std::string m = HallsHead(kHallsMiniGame, kHallsGobang);
  for (const uint8_t b : bytes) m += static_cast<char>(b);
  return m;
}

// The board as the peer keeps it: one character per cell (0-based column x 15 + row), '.'
// free, 'B' black, 'W' white.
std::string& GobangBoard(TPeerConnection& c) {
  std::string& board = c.Vars["gobang board"];
  if (board.size() != size_t(kHallsLine * kHallsLine)) board.assign(kHallsLine * kHallsLine, '.');
  return board;
}

// The five cells of a line of `stone` through `cell`, or none.
std::optional<std::array<uint8_t, 5>> GobangFive(const std::string& board, int cell, char stone) {
  const int column = cell / kHallsLine, row = cell % kHallsLine;
  static constexpr std::array<std::array<int, 2>, 4> kWays = {{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
  auto at = [&](int c, int r) {
    return c >= 0 && c < kHallsLine && r >= 0 && r < kHallsLine &&
           board[size_t(c * kHallsLine + r)] == stone;
  };
  for (const auto& way : kWays) {
    int start = 0;
    while (at(column + (start - 1) * way[0], row + (start - 1) * way[1])) --start;
    int end = 0;
    while (at(column + (end + 1) * way[0], row + (end + 1) * way[1])) ++end;
    if (end - start + 1 < 5) continue;
    std::array<uint8_t, 5> cells{};
    for (int k = 0; k < 5; ++k)
      cells[size_t(k)] = static_cast<uint8_t>((column + (start + k) * way[0]) * kHallsLine + row +
                                              (start + k) * way[1]);
    return cells;
  }
  return std::nullopt;
}

// True when the stone on `cell` ended the game (kind 2 sent).
bool GobangJudge(TPeerConnection& c, int cell, uint8_t colour) {
  const std::string& board = GobangBoard(c);
  const auto five = GobangFive(board, cell, colour == kHallsBlack ? 'B' : 'W');
  if (!five) return false;
  c.Vars["gobang"] = "over";
  std::string m = GobangMessage({6, 2, colour});
  for (const uint8_t five_cell : *five) m += static_cast<char>(five_cell);
  c.Send(m);
  return true;
}

// The other's black stone on the next free cell down column 1.
void GobangBlackMoves(TPeerConnection& c) {
  std::string& board = GobangBoard(c);
  for (int row = 0; row < kHallsLine; ++row) {
    if (board[size_t(row)] != '.') continue;
    board[size_t(row)] = 'B';
    c.Send(GobangMessage({6, 1, kHallsBlack, static_cast<uint8_t>(row)}));
    GobangJudge(c, row, kHallsBlack);
    return;
  }
}

void GobangRequest(std::string_view request, TPeerConnection& c) {
  if (c.Vars["minigame"] != "gobang" || request.size() < 3) return;
  const uint8_t variant = static_cast<uint8_t>(request[2]);
  const int32_t other = DemoOtherId(0);
  const auto otherBytes = [other](std::string m) {
    for (int shift = 0; shift < 32; shift += 8) m += static_cast<char>(other >> shift & 0xFF);
    return m;
  };
  if (variant == 1) {
    TMessageWriter list(HallsHead(kHallsMiniGame, kHallsGobang));
    list.Byte(1).Word(3).Long(HallsOwnId(c)).Long(other).Long(DemoOtherId(1));
    c.Send(list.Take());
    for (size_t t = 0; t < kHallsStakes.size(); ++t)
      c.Send(GobangMessage({2, static_cast<uint8_t>(t + 1), kHallsStakes[t]}));
    c.Send(otherBytes(GobangMessage({3, kHallsTable, 1})));
  } else if (variant == 3) {
    if (request.size() < 5 || static_cast<uint8_t>(request[3]) != kHallsTable) return;
    TMessageWriter own(HallsHead(kHallsMiniGame, kHallsGobang));
    c.Send(own.Byte(3).Byte(kHallsTable).Byte(2).Long(HallsOwnId(c)).Take());
    c.Send(otherBytes(GobangMessage({3, kHallsTable, 1})));
  } else if (variant == 4) {
    c.Vars["gobang"] = "playing";
    c.Vars["gobang board"].clear();
    c.Send(GobangMessage({5, kHallsTable}));
    GobangBlackMoves(c);
  } else if (variant == 5) {
    if (request.size() < 4 || c.Vars["gobang"] != "playing") return;
    const int cell = static_cast<uint8_t>(request[3]);
    std::string& board = GobangBoard(c);
    if (cell >= kHallsLine * kHallsLine || board[size_t(cell)] != '.')
      return c.Fail("57/11 stone on cell " + std::to_string(cell));
    board[size_t(cell)] = 'W';
    c.Send(GobangMessage({6, 1, kHallsWhite, static_cast<uint8_t>(cell)}));
    if (!GobangJudge(c, cell, kHallsWhite)) GobangBlackMoves(c);
  }
  // Variants 6 (back to the hall) and 2 (the leave) are taken: the hall stays as it is.
}

}  // namespace

void AddTableEventRules(TDemoScript& script) {
  const TPeerRule click = HallsEarlierRule(script, kHallsEvent, 1);
  script.Game.On(kHallsEvent, 1, [click](std::string_view request, TPeerConnection& c) {
    const uint16_t keeper = HallsKeeper(request);
    if (keeper == 0) {
      if (click) click(request, c);
      return;
    }
    c.Vars["hall keeper"] = std::to_string(keeper);
    c.Send(HallsHead(kHallsEvent, 7));
    c.Send(EventTalkStep(keeper, HallsTalk(keeper)));
  });
  const TPeerRule next = HallsEarlierRule(script, kHallsEvent, 6);
  script.Game.On(kHallsEvent, 6, [next](std::string_view request, TPeerConnection& c) {
    std::string& keeper = c.Vars["hall keeper"];
    if (keeper.empty()) {
      if (next) next(request, c);
      return;
    }
    const int npc = std::stoi(keeper);
    keeper.clear();
    c.Send(HallsHead(kHallsEvent, 8));
    if (npc == eventwriters::kSampleGobangKeeperNpc) {
      c.Vars["minigame"] = "gobang";
      c.Vars["gobang"].clear();
      c.Send(
          TMessageWriter(HallsHead(kHallsMiniGame, 1)).Byte(kHallsGobangOp).Word(0).Byte(0).Take());
    } else {
      EnterHall(c, npc == eventwriters::kSampleQuizHostNpc ? mapwriters::kSampleQuizHall
                                                           : mapwriters::kSampleAreaHall);
    }
  });
  const TPeerRule arrived = HallsEarlierRule(script, 12, 1);
  script.Game.On(12, 1, [arrived](std::string_view request, TPeerConnection& c) {
    std::string& scene = c.Vars["scene"];
    if (scene != "quiz hall" && scene != "area hall") {
      if (arrived) arrived(request, c);
      return;
    }
    const bool quiz = scene == "quiz hall";
    scene += " shown";
    c.Send(std::string("\x05\x04", 2));
    if (quiz) {
      OpenQuiz(c);
    } else {
      OpenArea(c);
    }
  });
  for (const uint8_t sub : {uint8_t{4}, uint8_t{8}}) {
    const TPeerRule door = HallsEarlierRule(script, kHallsEvent, sub);
    script.Game.On(kHallsEvent, sub, [door](std::string_view request, TPeerConnection& c) {
      const bool inHall =
          c.Vars["scene"].starts_with("quiz hall") || c.Vars["scene"].starts_with("area hall");
      if (!inHall || request.size() < 4 ||
          HallsWord(request, 2) != eventwriters::kSampleHallDoorZone) {
        if (door) door(request, c);
        return;
      }
      LeaveHall(c);
      // The arrival clears only the running flag: the reply the walk-in awaits ends the event.
      c.Send(HallsHead(kHallsEvent, 8));
    });
  }
  const TPeerRule walked = HallsEarlierRule(script, 6, 1);
  script.Game.On(6, 1, [walked](std::string_view request, TPeerConnection& c) {
    if (walked) walked(request, c);
    if (request.size() < kHallsWalkEnd || !c.Vars["scene"].starts_with("area hall")) return;
    c.Vars["hall x"] = std::to_string(HallsWord(request, 3));
    c.Vars["hall y"] = std::to_string(HallsWord(request, 5));
  });
  script.Game.On(kHallsMiniGame, kHallsQuiz, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3) return;
    const uint8_t variant = static_cast<uint8_t>(request[2]);
    if (variant == 2) {
      c.Vars["hall due"].clear();
      c.Send(std::string{static_cast<char>(kHallsMiniGame), kHallsQuiz, 4});
    } else if (variant == 3 && request.size() >= kHallsAnswerEnd) {
      const uint8_t chosen = static_cast<uint8_t>(request[3]);
      c.Send(TMessageWriter(HallsHead(kHallsMiniGame, kHallsQuiz))
                 .Byte(5)
                 .Byte(kHallsRightAnswer)
                 .Byte(kHallsLives)
                 .Byte(chosen == kHallsRightAnswer ? 1 : 2)
                 .Take());
    }
  });
  script.Game.On(kHallsMiniGame, kHallsArea, [](std::string_view request, TPeerConnection& c) {
    if (request.size() < 3 || static_cast<uint8_t>(request[2]) != 2) return;
    c.Vars["hall due"].clear();
    c.Send(std::string{static_cast<char>(kHallsMiniGame), kHallsArea, 2});
  });
  script.Game.On(kHallsMiniGame, kHallsGobang, GobangRequest);
}

}  // namespace peer
