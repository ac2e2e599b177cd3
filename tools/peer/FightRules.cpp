// The demo server's fight: a walk sent into the sample town's meadow (east of the entry,
// clear of the doors, the arrival point and the road's walks) starts the town battle, the
// player on row 3 against two wolves on row 2. Every six seconds a round is played: the
// player's plain attack on the first living wolf, then each living wolf's strike on the
// player (now and then a miss, a guard in the last round; in the second round the wolves
// strike first and lead); after three rounds the player's side wins, the player leaves
// his cell and the fight.
#include <algorithm>
#include <cstdint>
#include <string>

#include "peer/DemoScript.h"
#include "peer/FightMessageWriters.h"

namespace peer {

namespace {

// Major, sub-code, end frame, then the target's x and y words.
constexpr size_t kTargetEnd = 7;
constexpr int kRoundSeconds = 6;
constexpr int kRounds = 3;
constexpr int kFightSeconds = kRoundSeconds * (kRounds + 1);
constexpr int32_t kWolfHp = 60;
constexpr int32_t kPlayerHit = 35;
constexpr uint8_t kWolfColumns[] = {1, 3};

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
    wolf.MaxHP = wolf.HP = kWolfHp;
    wolf.Level = 1;
    fighters.push_back(wolf);
  }
  return fighters;
}

TEffectSpec Strike(uint8_t row, uint8_t column, int32_t hp, bool miss) {
  TEffectSpec e;
  e.Row = row;
  e.Column = column;
  e.Result = miss ? 0 : 1;
  if (!miss) e.Values = {{25, hp, 1}};
  return e;
}

// Round `round` (1..3): the player's attack, then the living wolves' strikes.
std::string RoundResult(TPeerConnection& c, int round) {
  std::vector<TActionSpec> actions;
  for (const uint8_t column : kWolfColumns) {
    std::string& hp = c.Vars["wolf" + std::to_string(column)];
    if (hp.empty()) hp = std::to_string(kWolfHp);
  }
  for (const uint8_t column : kWolfColumns) {
    std::string& hp = c.Vars["wolf" + std::to_string(column)];
    const int32_t left = std::stoi(hp);
    if (left <= 0) continue;
    const int32_t loss = std::min(left, kPlayerHit);
    hp = std::to_string(left - loss);
    TActionSpec attack;
    attack.Row = kDemoFightRow;
    attack.Column = kDemoFightColumn;
    attack.Action = 10001;
    attack.Effects = {Strike(2, column, loss, false)};
    actions.push_back(attack);
    break;
  }
  // A wolf the attack laid down strikes no more.
  for (const uint8_t column : kWolfColumns) {
    if (std::stoi(c.Vars["wolf" + std::to_string(column)]) <= 0) continue;
    TActionSpec strike;
    strike.Row = 2;
    strike.Column = column;
    strike.Action = column == 1 ? 10001 : 11075;
    const bool miss = (round + column) % 4 == 0;
    strike.Effects = {Strike(kDemoFightRow, kDemoFightColumn, 6 + 2 * round + column, miss)};
    // The player guards the first wolf's bite in the last round.
    if (round == 3 && column == 1) strike.Effects[0].Reaction = 1;
    actions.push_back(strike);
  }
  // In the second round the wolves strike first: the leading dash takes the camera along.
  if (round == 2 && !actions.empty() && actions.front().Action == 10001 &&
      actions.front().Row == kDemoFightRow) {
    std::rotate(actions.begin(), actions.begin() + 1, actions.end());
  }
  return RoundResultMessage(actions);
}

// Once a second while a fight runs: a round every kRoundSeconds, the end after kRounds.
void TickFight(TPeerConnection& c) {
  if (c.Vars["fight"].empty()) return;
  const int seconds = std::stoi(c.Vars["fight"]) + 1;
  if (seconds < kFightSeconds) {
    c.Vars["fight"] = std::to_string(seconds);
    if (seconds % kRoundSeconds == 0) c.Send(RoundResult(c, seconds / kRoundSeconds));
    return;
  }
  for (const uint8_t column : kWolfColumns) c.Vars["wolf" + std::to_string(column)].clear();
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
