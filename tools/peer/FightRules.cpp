// The demo server's fight: a walk sent into the sample town's meadow (east of the entry,
// clear of the doors, the arrival point and the road's walks) starts the town battle, the
// player on row 3 against two wolves on row 2; until rounds are played the server ends it
// five seconds later: the player's side wins, the player leaves his cell and the fight.
#include <cstdint>
#include <string>

#include "peer/DemoScript.h"
#include "peer/FightMessageWriters.h"

namespace peer {

namespace {

// Major, sub-code, end frame, then the target's x and y words.
constexpr size_t kTargetEnd = 7;
constexpr int kFightSeconds = 5;

uint16_t WordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

std::vector<TFighterSpec> TownBattle() {
  TFighterSpec own;
  own.State = 3;
  own.Kind = 2;
  own.Id = kDemoOwnId;
  own.Row = kDemoFightRow;
  own.Column = kDemoFightColumn;
  own.MaxHP = own.HP = 120;
  own.Level = 1;
  std::vector<TFighterSpec> fighters = {own};
  for (uint8_t column : {1, 3}) {
    TFighterSpec wolf;
    wolf.Kind = 6;
    wolf.Id = kDemoWolf;
    wolf.Row = 2;
    wolf.Column = column;
    wolf.MaxHP = wolf.HP = 60;
    wolf.Level = 1;
    fighters.push_back(wolf);
  }
  return fighters;
}

// Once a second while a fight runs: after kFightSeconds it is ended.
void TickFight(TPeerConnection& c) {
  if (c.Vars["fight"].empty()) return;
  const int seconds = std::stoi(c.Vars["fight"]) + 1;
  if (seconds < kFightSeconds) {
    c.Vars["fight"] = std::to_string(seconds);
    return;
  }
  c.Vars["fight"].clear();
  c.Send(FightOutcomeMessage(1));
  c.Send(CellLeaveMessage(kDemoFightRow, kDemoFightColumn));
  c.Send(FighterGoneMessage(kDemoOwnId));
}

}  // namespace

bool InDemoMeadow(int32_t x, int32_t y) {
  return x >= kDemoMeadowLeft && x < kDemoMeadowRight && y >= kDemoMeadowTop &&
         y < kDemoMeadowBottom;
}

void AddFightRules(TDemoScript& script) {
  const TPeerRule* found = script.Game.Find(std::string("\x06\x01", 2));
  TPeerRule walk = found ? *found : TPeerRule{};
  script.Game.On(6, 1, [walk](std::string_view request, TPeerConnection& c) {
    if (walk) walk(request, c);
    if (request.size() < kTargetEnd || !c.Vars["fight"].empty()) return;
    if (!InDemoMeadow(WordAt(request, 3), WordAt(request, 5))) return;
    c.Vars["fight"] = "0";
    if (c.Vars["fightTimer"].empty()) {
      c.Vars["fightTimer"] = "1";
      c.Every(1000, TickFight);
    }
    c.Send(FightStartMessage(1, 0, TownBattle()));
    c.Send(FightTypeMessage(1));
  });
}

}  // namespace peer
