#pragma once
// Writers of the fight's server messages, for the tests, the fuzz seeds and the demo peer:
// the fight start and its combatant records (11/250), support fighters (11/5), leaves
// (11/0, 11/1), states (11/4), the fight type (11/10), the outcome (11/12), an arena
// player (11/13), weapons (11/251), round results with their effect records (50/1),
// attributes (51/1), the command round (52/1), status events (53/x) and the map NPC
// states (22/4). Each returns the whole message, major byte first.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace peer {

struct TFighterSpec {
  uint8_t State = 0;
  uint8_t Kind = 2;
  int32_t Id = 0;
  uint16_t SceneIndex = 0;
  int32_t Owner = 0;
  uint8_t Row = 1;
  uint8_t Column = 1;
  int32_t MaxHP = 100;
  uint16_t MaxSP = 50;
  int32_t HP = 100;
  uint16_t SP = 50;
  uint8_t Level = 1;
  uint8_t Element = 0;
  uint8_t Rebirth = 0;
  uint8_t Class = 0;
  uint16_t LookNpc = 0;
};

std::string FightStartMessage(uint8_t ground, uint8_t eventFight,
                              const std::vector<TFighterSpec>& fighters);
// The records' own states are not sent: `state` stands for all of them.
std::string SupportFightersMessage(uint8_t state, const std::vector<TFighterSpec>& fighters);
std::string FighterGoneMessage(int32_t id, uint16_t value = 0);
std::string CellLeaveMessage(uint8_t row, uint8_t column);
std::string JoinRefusedMessage(uint8_t reason);
struct TFightStateSpec {
  uint8_t Kind = 2;
  int32_t Id = 0;
  uint16_t Value = 0;
  uint8_t State = 0;
};
std::string FightStatesMessage(const std::vector<TFightStateSpec>& records);
std::string FightEmotionMessage(int32_t id);
std::string AutoPillsMessage(uint8_t kind, uint8_t count);
std::string AutoPotionsMessage(uint8_t count, uint8_t show);
std::string FightTypeMessage(uint8_t type);
std::string FighterFledMessage(int32_t id);
std::string FightOutcomeMessage(uint8_t side);
struct TArenaPlayerSpec {
  int32_t Id = 0;
  uint8_t Level = 1;
  uint8_t BodyKind = 1;
  int32_t Look1 = 0;
  int32_t Look5 = 0;
  uint8_t Element = 0;
  std::string Name;
  std::vector<std::pair<uint16_t, uint16_t>> Equip;  // every pair is written
  bool Pet = false;
  uint16_t PetWeapon = 0;
  uint16_t PetNpc = 0;
  std::string PetName;
};
std::string ArenaPlayerMessage(const TArenaPlayerSpec& player);
struct TWeaponSpec {
  int32_t Id = 0;
  int32_t Owner = 0;
  uint8_t Row = 0;
  uint8_t Column = 0;
  uint16_t ItemId = 0;
};
std::string FighterWeaponsMessage(const std::vector<TWeaponSpec>& records);

// One effect record of a round result: target cell, result, reaction and its values.
struct TEffectSpec {
  uint8_t Row = 0;
  uint8_t Column = 0;
  uint8_t Result = 0;
  uint8_t Reaction = 0;
  struct TValue {
    uint8_t Kind = 0;
    int32_t Value = 0;
    uint8_t Sign = 0;
  };
  std::vector<TValue> Values;
};
struct TActionSpec {
  uint8_t Row = 0;
  uint8_t Column = 0;
  uint16_t Action = 10001;
  uint8_t Mode = 0;
  std::vector<TEffectSpec> Effects;
};
std::string RoundResultMessage(const std::vector<TActionSpec>& actions);
struct TAttrSpec {
  uint8_t Row = 0;
  uint8_t Column = 0;
  uint8_t Code = 0;
  int32_t Value = 0;
};
std::string FighterAttrsMessage(const std::vector<TAttrSpec>& records);
std::string CommandRoundMessage();
// 5/11: the player's three recent battle skills (0 for none).
std::string RecentSkillsMessage(uint16_t first, uint16_t second, uint16_t third);
// 81/3: the three-minute fight-end countdown starts.
std::string EndCountdownMessage();
// 8/1 of the player: an attribute code set to a value (sign 1).
std::string OwnAttrMessage(uint8_t code, int32_t value);
// 8/1 code 110: the player's level of a skill (the skill id is the second value).
std::string OwnSkillLevelMessage(uint16_t skill, int32_t level);
std::string FighterStatusMessage(uint8_t row, uint8_t column, uint8_t group, uint16_t skill,
                                 uint8_t index = 0);
std::string FighterDownMessage(uint8_t row, uint8_t column);
std::string CommandReadyMessage(uint8_t row, uint8_t column);
std::string AllySpeechMessage(uint8_t mode, int32_t speaker, int32_t npc, uint8_t kind);
std::string MoveFighterMessage(uint8_t fromRow, uint8_t fromColumn, uint8_t toRow,
                               uint8_t toColumn);
std::string FightValueMessage(uint16_t value);
std::string CollectedNpcMessage(int32_t npc);
std::string CollectionBitsMessage(const std::vector<std::pair<uint8_t, uint8_t>>& pairs);
std::string StakeNoticeMessage();
struct TMapNpcStateSpec {
  uint16_t Index = 0;
  uint8_t Direction = 0;
  uint16_t X = 0;
  uint16_t Y = 0;
  uint8_t Facing = 0;
  uint32_t HideMs = 0;
  uint8_t Action = 0;
};
std::string MapNpcStatesMessage(const std::vector<TMapNpcStateSpec>& records);

}  // namespace peer
