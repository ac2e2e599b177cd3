// The demo server's PK arena and cooperative battles. At entry two cooperative events
// (186/14). The arena: the first state request 183/9 brings the arena's state (183/3) once;
// every 183/9 is answered with the score and rank (183/5, rank 12), the chests (183/11 op 5:
// an unopened and an opened one), the vitality and the minutes to its next point (183/12 ops
// 1 and 3) and the auto-clear time (183/11 op 9, 61 minutes), 183/3 never again (the window
// asks again after each 183/3);
// a start 183/1 is confirmed (183/1), and four seconds later the search ends (183/2) in an
// arena fight (kind 21) against a player of the world PK list (11/13, then 11/250): one round,
// the opponent's strike, and the player's side wins (11/12); leaving the fight brings the arena
// window back, whose show asks for the state again (183/9); the top list 183/7 comes in two parts
// of 120 rows with the player 12th; 183/8 gives two neighbours above and one below; a chest 183/11
// is opened (op 2); a restore 183/12 ends (ops 4, 1, 5); a setting 183/17 is echoed. The
// cooperative battles: a page 186/9 holds two teams; a create 186/1 is answered with the new team
// (186/3 created) and then with every slot filled; a leave 186/5 with 186/13; the chest 186/10
// with 186/11 state 2.
#include <string>
#include <string_view>
#include <vector>

#include "net/DZ_BasicConnect.h"
#include "peer/DemoScript.h"
#include "peer/FightMessageWriters.h"
#include "support/big5_literal.h"

namespace peer {

// The peer is built in unity batches, where the files' unnamed namespaces are one: the names
// here are the arena's own.
namespace {

constexpr uint8_t kArenaPkMajor = 183;
constexpr uint8_t kArenaCoopMajor = 186;
constexpr int kArenaListRows = 120;
constexpr int32_t kArenaOwnRank = 12;
constexpr int32_t kArenaOwnScore = 1500;
constexpr int32_t kArenaFirstOtherId = 600001;
constexpr int32_t kArenaDemoTeam = 70001;
// The arena fight: the search's seconds before the match, the round's command time and its
// playback; the opponent from the world PK list and the cells of the two.
constexpr int kArenaMatchSeconds = 4;
constexpr int kArenaRoundSeconds = 6;
constexpr int kArenaPlaybackSeconds = 4;
constexpr int32_t kArenaOpponentId = 600003;
constexpr uint8_t kArenaFightKind = 21;
constexpr uint8_t kArenaOpponentRow = 2;
constexpr int32_t kArenaFighterHp = 120;
constexpr int32_t kArenaOpponentStrike = 25;
constexpr uint8_t kArenaAttrHp = 25;

std::string ArenaHead(uint8_t major, uint8_t sub) {
  return std::string{static_cast<char>(major), static_cast<char>(sub)};
}

int32_t ArenaOwnId(TPeerConnection& c) {
  return c.Vars["own id"].empty() ? kDemoOwnId : std::stoi(c.Vars["own id"]);
}

// Place `place` of the demo ranking: the player at 12, others around.
void ArenaRow(TMessageWriter& m, int place, int32_t ownId) {
  const bool own = place == kArenaOwnRank;
  const std::string name = own ? std::string("我"_b5) : "Rival" + std::to_string(place);
  m.Long(own ? ownId : kArenaFirstOtherId + place)
      .Long(own ? kArenaOwnScore : 3000 - 10 * place)
      .Byte(static_cast<uint8_t>(1 + place % 4))
      .Byte(1)
      .Long(100000001)
      .Long(500000005)
      .Byte(static_cast<uint8_t>(40 + place % 20))
      .String(name)
      .Byte(static_cast<uint8_t>(1 + place % 6));
}

void ArenaState(TPeerConnection& c) {
  const int32_t own = ArenaOwnId(c);
  c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 5))
             .Long(own)
             .Long(kArenaOwnScore)
             .Word(8)
             .Long(kArenaOwnRank)
             .Take());
  c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 11))
             .Byte(5)
             .Byte(1)
             .Word(10001)
             .Byte(2)
             .Word(10002)
             .Byte(0)
             .Word(0)
             .Take());
  c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 12)).Byte(1).Byte(6).Take());
  c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 12)).Byte(3).Byte(35).Take());
  c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 11)).Byte(9).Byte(1).Word(61).Take());
}

void ArenaTopList(TPeerConnection& c) {
  const int32_t own = ArenaOwnId(c);
  TMessageWriter first(ArenaHead(kArenaPkMajor, 7));
  first.Byte(1).Long(own).Long(kArenaOwnRank).Word(kArenaListRows * 2);
  for (int place = 1; place <= 100; ++place) ArenaRow(first, place, own);
  c.Send(first.Take());
  TMessageWriter rest(ArenaHead(kArenaPkMajor, 7));
  rest.Byte(2).Long(own);
  for (int place = 101; place <= kArenaListRows * 2; ++place) ArenaRow(rest, place, own);
  c.Send(rest.Take());
}

void ArenaNearby(TPeerConnection& c) {
  const int32_t own = ArenaOwnId(c);
  TMessageWriter m(ArenaHead(kArenaPkMajor, 8));
  m.Long(own).Long(0).Long(0).Byte(2);
  for (const int place : {10, 11, 13}) ArenaRow(m, place, own);
  c.Send(m.Take());
}

std::string CoopMember(int32_t id) {
  return TMessageWriter().Long(id).Byte(0).Long(900).Long(1000).Long(400).Long(500).Take();
}

std::string CoopTeam(int32_t ownId, bool created, bool full) {
  TMessageWriter m(ArenaHead(kArenaCoopMajor, 3));
  m.Long(kArenaDemoTeam).Byte(2).Byte(created ? 1 : 0).Byte(0);
  m.Bytes(CoopMember(ownId)).Bytes(CoopMember(full ? kArenaFirstOtherId : 0));
  return m.Take();
}

void CoopEvents(TPeerConnection& c) {
  TMessageWriter m(ArenaHead(kArenaCoopMajor, 14));
  m.Byte(2);
  m.Byte(1).Word(0).Word(900).Byte(1).Byte(1).Byte(1).Byte(0);
  m.Byte(2).Word(0).Word(901).Byte(2).Byte(0).Byte(1).Byte(1).Long(20001);
  c.Send(m.Take());
}

// The arena's opponent as the world PK list keeps him (11/13).
std::string ArenaOpponent() {
  TArenaPlayerSpec p;
  p.Id = kArenaOpponentId;
  p.Level = 45;
  p.BodyKind = 1;
  p.Look1 = 100000001;
  p.Look5 = 500000005;
  p.Element = 2;
  p.Name = "Rival3";
  return ArenaPlayerMessage(p);
}

std::vector<TFighterSpec> ArenaFighters(int32_t ownId) {
  TFighterSpec own;
  own.State = kArenaFightKind;
  own.Kind = 2;
  own.Id = ownId;
  own.Row = kDemoFightRow;
  own.Column = kDemoFightColumn;
  own.MaxHP = own.HP = kArenaFighterHp;
  own.Level = 1;
  TFighterSpec other = own;
  other.Id = kArenaOpponentId;
  other.Row = kArenaOpponentRow;
  other.Level = 45;
  return {own, other};
}

// Once a second after a start: the match after the search, the round's result when its
// command time is up, the end after the playback. The player's commands are not read: the
// opponent strikes once and yields.
void ArenaFightTick(TPeerConnection& c) {
  std::string& phase = c.Vars["arena phase"];
  if (phase.empty()) return;
  const int seconds = std::stoi(c.Vars["arena seconds"]) + 1;
  c.Vars["arena seconds"] = std::to_string(seconds);
  const int32_t own = ArenaOwnId(c);
  if (phase == "search" && seconds >= kArenaMatchSeconds) {
    phase = "input";
    c.Vars["arena seconds"] = "0";
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 2)).Long(own).Take());
    c.Send(ArenaOpponent());
    c.Send(FightStartMessage(kDemoFightGround, 0, ArenaFighters(own)));
    c.Send(CommandRoundMessage());
  } else if (phase == "input" && seconds >= kArenaRoundSeconds) {
    phase = "playback";
    c.Vars["arena seconds"] = "0";
    TActionSpec strike;
    strike.Row = kArenaOpponentRow;
    strike.Column = kDemoFightColumn;
    TEffectSpec hit;
    hit.Row = kDemoFightRow;
    hit.Column = kDemoFightColumn;
    hit.Result = 1;
    hit.Values = {{kArenaAttrHp, kArenaOpponentStrike, 1}};
    strike.Effects = {hit};
    c.Send(RoundResultMessage({strike}));
  } else if (phase == "playback" && seconds >= kArenaPlaybackSeconds) {
    phase.clear();
    c.Send(FightOutcomeMessage(1));
    c.Send(CellLeaveMessage(kArenaOpponentRow, kDemoFightColumn));
    c.Send(CellLeaveMessage(kDemoFightRow, kDemoFightColumn));
    c.Send(FighterGoneMessage(own));
  }
}

}  // namespace

void AddArenaRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x5C\x00", 2));
  const TPeerRule shown = found ? *found : TPeerRule{};
  script.Game.On(92, kAnySub, [shown](std::string_view request, TPeerConnection& c) {
    const bool entering = c.Vars["scene"] == "own";
    if (shown) shown(request, c);
    if (!entering || c.Vars["scene"] != "shown" || !c.Vars["arena started"].empty()) return;
    c.Vars["arena started"] = "yes";
    CoopEvents(c);
  });
  // The arena's state (183/3) comes with the first state request: sent at entry, its setting
  // would be answered (183/17) on every road.
  script.Game.On(kArenaPkMajor, 9, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["arena state sent"].empty()) {
      c.Vars["arena state sent"] = "yes";
      c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 3))
                 .Byte(1)
                 .Long(kArenaOwnScore)
                 .Word(8)
                 .Byte(1)
                 .Word(10001)
                 .Byte(2)
                 .Word(10002)
                 .Byte(0)
                 .Word(0)
                 .Take());
    }
    ArenaState(c);
  });
  script.Game.On(kArenaPkMajor, 1, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 1)).Long(ArenaOwnId(c)).Take());
    if (!c.Vars["arena phase"].empty()) return;
    c.Vars["arena phase"] = "search";
    c.Vars["arena seconds"] = "0";
    if (!c.Vars["arena timer"].empty()) return;
    c.Vars["arena timer"] = "yes";
    c.Every(1000, ArenaFightTick);
  });
  // A stop ends the search before the match.
  script.Game.On(kArenaPkMajor, 2, [](std::string_view, TPeerConnection& c) {
    if (c.Vars["arena phase"] == "search") c.Vars["arena phase"].clear();
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 2)).Long(ArenaOwnId(c)).Take());
  });
  script.Game.On(kArenaPkMajor, 7, [](std::string_view, TPeerConnection& c) { ArenaTopList(c); });
  script.Game.On(kArenaPkMajor, 8, [](std::string_view, TPeerConnection& c) { ArenaNearby(c); });
  script.Game.On(kArenaPkMajor, 11, [](std::string_view request, TPeerConnection& c) {
    const uint8_t slot = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 1;
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 11)).Byte(2).Byte(slot).Byte(2).Take());
  });
  script.Game.On(kArenaPkMajor, 12, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 12)).Byte(4).Take());
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 12)).Byte(1).Byte(7).Take());
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 12)).Byte(5).Byte(1).Take());
  });
  script.Game.On(kArenaPkMajor, 17, [](std::string_view request, TPeerConnection& c) {
    const uint8_t setting = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 1;
    c.Send(TMessageWriter(ArenaHead(kArenaPkMajor, 17)).Byte(setting).Take());
  });

  script.Game.On(kArenaCoopMajor, 9, [](std::string_view, TPeerConnection& c) {
    TMessageWriter m(ArenaHead(kArenaCoopMajor, 9));
    m.Word(1).Word(1).Word(2).Byte(2);
    m.Byte(1).Byte(0).Long(kArenaDemoTeam + 1).Byte(3).Byte(1).Long(1);
    m.Byte(2).Byte(1).Long(kArenaDemoTeam + 2).Byte(2).Byte(1).Long(1);
    c.Send(m.Take());
  });
  script.Game.On(kArenaCoopMajor, 1, [](std::string_view, TPeerConnection& c) {
    c.Send(CoopTeam(ArenaOwnId(c), true, false));
    c.Send(CoopTeam(ArenaOwnId(c), false, true));
  });
  script.Game.On(kArenaCoopMajor, 5, [](std::string_view, TPeerConnection& c) {
    c.Send(ArenaHead(kArenaCoopMajor, 13));
  });
  script.Game.On(kArenaCoopMajor, 10, [](std::string_view, TPeerConnection& c) {
    c.Send(TMessageWriter(ArenaHead(kArenaCoopMajor, 11)).Byte(3).Byte(1).Byte(2).Byte(0).Take());
  });
}

}  // namespace peer
