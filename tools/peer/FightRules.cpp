// The demo server's fight: a walk sent into the sample town's meadow (east of the entry,
// clear of the doors, the arrival point and the road's walks) starts the town battle, the
// player on row 3 against two wolves on row 2, and opens command input (52/1). A challenge
// of the town's wolf (11/2 kind 3) starts the same battle with that wolf as the scene's NPC
// (kind 3 by its scene index) beside a second one. The player's command (50/1 or 50/2)
// closes the round at once: 53/5 for him, then the round's result: his act (the plain
// attack or the fireball on a wolf, the heal on himself), then each living wolf's strike on
// him (now and then a miss, a guard in the last round; in the second round the wolves strike
// first and lead, and when he stood idle the second wolf's whirlwind drains his SP). The server
// keeps every fighter's HP. Without a command the round is played after six seconds with a plain
// attack on the first living wolf. After the playback 52/1 opens the next round; when both wolves
// are down or three rounds are played the player's side wins: 11/12, the experience, 11/1 on
// each remaining cell, 11/0. The third round starts the fight-end countdown (81/3). Each win
// brings 30 experience (8/1 code 36; the second win level 2, 8/1 code 35) before the
// fighters leave. An escape (60041 on his own cell) takes him off the field at once, without
// the win. An item command (50/2) uses a piece of its bag slot (23/9); the HP potion on his
// own cell gives him its HP. A walk into the meadow's east end brings his wolf in behind
// him: the round then waits for its command too and plays its act on a wolf. Before the fight the
// player learns his keyed skills, the plain attack, the heal and the fireball, which the command
// bar's skill picker lists, and the fireball is his recent skill (5/11).
#include <algorithm>
#include <cstdint>
#include <string>

#include "datwriters/sample_tables.h"
#include "peer/DemoScript.h"
#include "peer/FightMessageWriters.h"
#include "world/AC_Skill.h"

namespace peer {

namespace {

// Major, sub-code, end frame, then the target's x and y words.
constexpr size_t kFightRulesTargetEnd = 7;
constexpr int kRoundSeconds = 6;
constexpr int kPlaybackSeconds = 4;
constexpr int kRounds = 3;
constexpr uint16_t kHealSkill = 10002;
constexpr uint16_t kFireball = 12052;
constexpr uint8_t kAttrHp = 25;
constexpr uint8_t kAttrSp = 26;
constexpr uint8_t kAttrLevel = 35;
constexpr uint8_t kAttrExp = 36;

uint16_t FightRulesWordAt(std::string_view message, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(message[at]) |
                               static_cast<uint8_t>(message[at + 1]) << 8);
}

// A kept HP value of the fight's vars, `start` until the fight sets it.
int32_t KeptHp(TPeerConnection& c, const std::string& name, int32_t start) {
  std::string& hp = c.Vars[name];
  if (hp.empty()) hp = std::to_string(start);
  return std::stoi(hp);
}

int32_t WolfHp(TPeerConnection& c, uint8_t column) {
  return KeptHp(c, "wolf" + std::to_string(column), kDemoWolfHp);
}

int32_t OwnHp(TPeerConnection& c) {
  return KeptHp(c, "own hp", kDemoPlayerFightHp);
}

// The battle's fighters; `sceneIndex` non-zero makes the first wolf the town's own, and
// `withPet` puts the player's wolf behind him.
std::vector<TFighterSpec> TownBattle(uint16_t sceneIndex, bool withPet) {
  TFighterSpec own;
  own.State = 3;
  own.Kind = 2;
  own.Id = kDemoOwnId;
  own.Row = kDemoFightRow;
  own.Column = kDemoFightColumn;
  own.MaxHP = own.HP = kDemoPlayerFightHp;
  own.MaxSP = own.SP = kDemoPlayerFightSp;
  own.Level = 1;
  std::vector<TFighterSpec> fighters = {own};
  if (withPet) {
    TFighterSpec pet;
    pet.Kind = 4;
    pet.Id = kDemoWolf;
    pet.Owner = kDemoOwnId;
    pet.Row = kDemoPetRow;
    pet.Column = kDemoPetColumn;
    pet.MaxHP = pet.HP = kDemoPetFightHp;
    pet.MaxSP = pet.SP = kDemoPetFightSp;
    pet.Level = 1;
    fighters.push_back(pet);
  }
  for (const uint8_t column : kDemoWolfColumns) {
    TFighterSpec wolf;
    const bool town = sceneIndex != 0 && column == kDemoWolfColumns[0];
    wolf.Kind = town ? 3 : 6;
    wolf.SceneIndex = town ? sceneIndex : 0;
    wolf.Id = kDemoWolf;
    wolf.Row = kDemoWolfRow;
    wolf.Column = column;
    wolf.MaxHP = wolf.HP = kDemoWolfHp;
    wolf.Level = 1;
    fighters.push_back(wolf);
  }
  return fighters;
}

// An HP change on a cell: sign 1 takes `amount`, sign 0 gives it.
TEffectSpec HpChange(uint8_t row, uint8_t column, int32_t amount, bool miss, uint8_t sign = 1) {
  TEffectSpec e;
  e.Row = row;
  e.Column = column;
  e.Result = miss ? 0 : 1;
  if (!miss) e.Values = {{kAttrHp, amount, sign}};
  return e;
}

// The player's act of a round: an action on a cell; action 0 for none (an item).
struct TPlayerAct {
  uint16_t Action = kPlainAttackSkill;
  uint8_t Row = 0;
  uint8_t Column = 0;
  // No command came in time: the player stood idle.
  bool Idle = false;
};

bool IsWolfCell(uint8_t row, uint8_t column) {
  return row == kDemoWolfRow && std::find(std::begin(kDemoWolfColumns), std::end(kDemoWolfColumns),
                                          column) != std::end(kDemoWolfColumns);
}

// The player's act on the kept HP, as one action of the round.
TActionSpec PlayerAction(TPeerConnection& c, const TPlayerAct& act) {
  TActionSpec action;
  action.Row = kDemoFightRow;
  action.Column = kDemoFightColumn;
  action.Action = act.Action;
  if (IsWolfCell(act.Row, act.Column) && act.Action != kHealSkill && WolfHp(c, act.Column) > 0) {
    const int32_t left = WolfHp(c, act.Column);
    const int32_t loss =
        std::min(left, act.Action == kFireball ? kDemoFireballHit : kDemoAttackHit);
    c.Vars["wolf" + std::to_string(act.Column)] = std::to_string(left - loss);
    action.Effects = {HpChange(kDemoWolfRow, act.Column, loss, false)};
  } else if (act.Action == kHealSkill && act.Row == kDemoFightRow &&
             act.Column == kDemoFightColumn) {
    const int32_t hp = OwnHp(c);
    const int32_t gain = std::min(kDemoFightHeal, kDemoPlayerFightHp - hp);
    c.Vars["own hp"] = std::to_string(hp + gain);
    action.Effects = {HpChange(kDemoFightRow, kDemoFightColumn, gain, false, 0)};
  }
  return action;
}

// The pet's act of a round: its skill or attack on a living wolf.
TActionSpec PetAction(TPeerConnection& c, const TPlayerAct& act) {
  TActionSpec action;
  action.Row = kDemoPetRow;
  action.Column = kDemoPetColumn;
  action.Action = act.Action;
  if (IsWolfCell(act.Row, act.Column) && WolfHp(c, act.Column) > 0) {
    const int32_t left = WolfHp(c, act.Column);
    const int32_t loss = std::min(left, kDemoPetStrike);
    c.Vars["wolf" + std::to_string(act.Column)] = std::to_string(left - loss);
    action.Effects = {HpChange(kDemoWolfRow, act.Column, loss, false)};
  }
  return action;
}

// Round `round` (1..3): the player's act and his pet's, then the living wolves' strikes.
std::string RoundResult(TPeerConnection& c, int round, TPlayerAct act, const TPlayerAct& pet) {
  std::vector<TActionSpec> actions;
  if (act.Action != 0 && act.Row == 0) {
    for (const uint8_t column : kDemoWolfColumns) {
      if (WolfHp(c, column) <= 0) continue;
      act.Row = kDemoWolfRow;
      act.Column = column;
      break;
    }
  }
  if (act.Action != 0 && act.Row != 0) actions.push_back(PlayerAction(c, act));
  if (pet.Action != 0 && pet.Row != 0) actions.push_back(PetAction(c, pet));
  // A wolf the attack laid down strikes no more.
  for (const uint8_t column : kDemoWolfColumns) {
    if (WolfHp(c, column) <= 0) continue;
    TActionSpec strike;
    strike.Row = kDemoWolfRow;
    strike.Column = column;
    strike.Action = column == kDemoWolfColumns[0] ? 10001 : 11075;
    const bool miss = DemoWolfMisses(round, column);
    const int32_t hp = OwnHp(c);
    const int32_t loss = miss ? 0 : std::min(hp, DemoWolfBite(round, column));
    c.Vars["own hp"] = std::to_string(hp - loss);
    strike.Effects = {HpChange(kDemoFightRow, kDemoFightColumn, loss, miss)};
    // The second wolf's whirlwind of an idle second round drains the player's SP.
    if (act.Idle && round == 2 && column == kDemoWolfColumns[1] && !miss)
      strike.Effects[0].Values.push_back({kAttrSp, kDemoWhirlwindSpDrain, 1});
    // The player guards the first wolf's bite in the last round.
    if (round == 3 && column == kDemoWolfColumns[0]) strike.Effects[0].Reaction = 1;
    actions.push_back(strike);
  }
  // In the second round the wolves strike first: the leading dash takes the camera along.
  if (round == 2 && !actions.empty() && actions.front().Action == kPlainAttackSkill &&
      actions.front().Row == kDemoFightRow) {
    std::rotate(actions.begin(), actions.begin() + 1, actions.end());
  }
  return RoundResultMessage(actions);
}

bool WolvesDown(TPeerConnection& c) {
  return std::all_of(std::begin(kDemoWolfColumns), std::end(kDemoWolfColumns),
                     [&c](uint8_t column) { return WolfHp(c, column) <= 0; });
}

void ClearFight(TPeerConnection& c) {
  for (const uint8_t column : kDemoWolfColumns) c.Vars["wolf" + std::to_string(column)].clear();
  for (const char* name : {"fight", "round", "phase", "own hp", "pet", "player act"})
    c.Vars[name].clear();
}

// The round is played: its result, then the playback time before the next 52/1 or the end.
void PlayRound(TPeerConnection& c, const TPlayerAct& act, const TPlayerAct& pet = {0, 0, 0}) {
  const int round = (c.Vars["round"].empty() ? 0 : std::stoi(c.Vars["round"])) + 1;
  c.Vars["round"] = std::to_string(round);
  c.Vars["player act"].clear();
  c.Send(RoundResult(c, round, act, pet));
  if (round == kRounds) c.Send(EndCountdownMessage());
  c.Vars["phase"] = round >= kRounds || WolvesDown(c) ? "ending" : "playback";
  c.Vars["fight"] = "0";
}

void EndFight(TPeerConnection& c) {
  std::vector<uint8_t> standing;
  for (const uint8_t column : kDemoWolfColumns)
    if (WolfHp(c, column) > 0) standing.push_back(column);
  const bool pet = !c.Vars["pet"].empty();
  ClearFight(c);
  c.Send(FightOutcomeMessage(1));
  const int32_t exp = (c.Vars["exp"].empty() ? 0 : std::stoi(c.Vars["exp"])) + kDemoWinExp;
  c.Vars["exp"] = std::to_string(exp);
  c.Send(OwnAttrMessage(kAttrExp, exp));
  // The second win's experience passes the sample table's total for level 2.
  if (exp >= 2 * kDemoWinExp && c.Vars["level"].empty()) {
    c.Vars["level"] = "2";
    c.Send(OwnAttrMessage(kAttrLevel, 2));
  }
  for (const uint8_t column : standing) c.Send(CellLeaveMessage(kDemoWolfRow, column));
  if (pet) c.Send(CellLeaveMessage(kDemoPetRow, kDemoPetColumn));
  c.Send(CellLeaveMessage(kDemoFightRow, kDemoFightColumn));
  c.Send(FighterGoneMessage(kDemoOwnId));
}

// Once a second while a fight runs: the round played when its command time is up, the
// next round opened after the playback, the end after the last.
void TickFight(TPeerConnection& c) {
  if (c.Vars["fight"].empty()) return;
  const int seconds = std::stoi(c.Vars["fight"]) + 1;
  c.Vars["fight"] = std::to_string(seconds);
  const std::string phase = c.Vars["phase"];
  if (phase == "input" && seconds >= kRoundSeconds) {
    PlayRound(c, TPlayerAct{.Idle = true});
  } else if (phase == "playback" && seconds >= kPlaybackSeconds) {
    c.Vars["phase"] = "input";
    c.Vars["fight"] = "0";
    c.Send(CommandRoundMessage());
  } else if (phase == "ending" && seconds >= kPlaybackSeconds) {
    EndFight(c);
  }
}

// An item command: the piece of its bag slot is used; a potion on the player's own cell
// gives him its HP.
void UseFightItem(std::string_view request, TPeerConnection& c) {
  constexpr size_t kSlotAt = 10;
  if (request.size() <= kSlotAt) return;
  const uint16_t item = FightRulesWordAt(request, 6);
  const int slot = static_cast<uint8_t>(request[kSlotAt]);
  if (item == 0 || KeptBagItem(c, slot) != item) return;
  TakeBagPieces(c, slot, 1);
  const bool own = static_cast<uint8_t>(request[4]) == kDemoFightRow &&
                   static_cast<uint8_t>(request[5]) == kDemoFightColumn;
  if (item == datwriters::kSampleHpPotion && own) {
    const int32_t hp = OwnHp(c);
    c.Vars["own hp"] = std::to_string(std::min(kDemoPlayerFightHp, hp + kDemoFightHeal));
  }
}

// The player's act kept while his pet chooses ("action row column"); none when empty.
TPlayerAct PlayerActOf(const std::string& kept) {
  TPlayerAct act{0, 0, 0};
  if (kept.empty()) return act;
  const size_t first = kept.find(' ');
  const size_t second = kept.find(' ', first + 1);
  act.Action = static_cast<uint16_t>(std::stoi(kept.substr(0, first)));
  act.Row = static_cast<uint8_t>(std::stoi(kept.substr(first + 1, second - first - 1)));
  act.Column = static_cast<uint8_t>(std::stoi(kept.substr(second + 1)));
  return act;
}

// 50/1 and 50/2: actor row and column, target row and column, the action or item word; an
// item command then the bag slot.
void TakeCommand(std::string_view request, TPeerConnection& c, bool item) {
  constexpr size_t kWordEnd = 8;
  if (request.size() < kWordEnd || c.Vars["phase"] != "input") return;
  TPlayerAct act;
  act.Row = static_cast<uint8_t>(request[4]);
  act.Column = static_cast<uint8_t>(request[5]);
  act.Action = item ? 0 : FightRulesWordAt(request, 6);
  const bool petActs = static_cast<uint8_t>(request[2]) == kDemoPetRow &&
                       static_cast<uint8_t>(request[3]) == kDemoPetColumn;
  if (petActs) {
    if (c.Vars["pet"].empty()) return;
    c.Send(CommandReadyMessage(kDemoPetRow, kDemoPetColumn));
    PlayRound(c, PlayerActOf(c.Vars["player act"]), act);
    return;
  }
  c.Send(CommandReadyMessage(kDemoFightRow, kDemoFightColumn));
  if (item) UseFightItem(request, c);
  if (act.Action == kEscapeSkill && act.Row == kDemoFightRow && act.Column == kDemoFightColumn) {
    ClearFight(c);
    c.Send(CellLeaveMessage(kDemoFightRow, kDemoFightColumn));
    c.Send(FighterGoneMessage(kDemoOwnId));
    return;
  }
  // With his pet beside him the round waits for its command too.
  if (!c.Vars["pet"].empty()) {
    c.Vars["player act"] = std::to_string(act.Action) + " " + std::to_string(act.Row) + " " +
                           std::to_string(act.Column);
    return;
  }
  PlayRound(c, act);
}

// The town battle begins: the player learns his skills, the field is made, input opens.
void StartTownBattle(TPeerConnection& c, uint16_t sceneIndex, bool withPet) {
  c.Vars["fight"] = "0";
  c.Vars["phase"] = "input";
  c.Vars["pet"] = withPet ? "1" : "";
  if (c.Vars["fightTimer"].empty()) {
    c.Vars["fightTimer"] = "1";
    c.Every(1000, TickFight);
  }
  // The player's keyed skills, for the skill picker of the command bar.
  c.Send(OwnSkillLevelMessage(kPlainAttackSkill, 1));
  c.Send(OwnSkillLevelMessage(kHealSkill, 2));
  c.Send(OwnSkillLevelMessage(kFireball, 1));
  // His SP, as his fighter's record has it: enough for the fireball.
  c.Send(OwnAttrMessage(kAttrSp, kDemoPlayerFightSp));
  // The fireball is among his recent skills, so the picker's recent row casts it as it is.
  c.Send(RecentSkillsMessage(kFireball, 0, 0));
  c.Send(FightStartMessage(kDemoFightGround, 0, TownBattle(sceneIndex, withPet)));
  c.Send(FightTypeMessage(1));
  c.Send(CommandRoundMessage());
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
    if (request.size() < kFightRulesTargetEnd || !c.Vars["fight"].empty()) return;
    if (!InDemoMeadow(FightRulesWordAt(request, 3), FightRulesWordAt(request, 5))) return;
    StartTownBattle(c, 0, FightRulesWordAt(request, 3) >= kDemoPetMeadowLeft);
  });
  // 11/2: kind, the target's id, its map-NPC index. A challenge of the town's wolf is the
  // same battle, that wolf standing in it as the scene's NPC.
  script.Game.On(11, 2, [](std::string_view request, TPeerConnection& c) {
    constexpr size_t kIndexEnd = 9;
    if (request.size() < kIndexEnd || !c.Vars["fight"].empty()) return;
    const int32_t id = static_cast<int32_t>(FightRulesWordAt(request, 3) |
                                            uint32_t{FightRulesWordAt(request, 5)} << 16);
    if (static_cast<uint8_t>(request[2]) != 3 || id != kDemoWolf) return;
    if (FightRulesWordAt(request, 7) != kDemoWalkingNpc) return;
    StartTownBattle(c, kDemoWalkingNpc, false);
  });
  script.Game.On(
      50, 1, [](std::string_view request, TPeerConnection& c) { TakeCommand(request, c, false); });
  script.Game.On(
      50, 2, [](std::string_view request, TPeerConnection& c) { TakeCommand(request, c, true); });
}

}  // namespace peer
