#pragma once
// The skill table (Data\Skill.Dat): one 148-byte record per skill, read whole at start-up,
// with an index from skill id to record and a table from skill key (1..500) to skill id.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/DatFormat.h"

// Skill ids that rules across the program test by name.
inline constexpr uint16_t kPlainAttackSkill = 10001;
inline constexpr uint16_t kCaptureSkill = 10008;
inline constexpr uint16_t kPlaceholderSkill = 14026;  // an empty skill slot
inline constexpr uint16_t kDefendSkill = 60021;
inline constexpr uint16_t kEscapeSkill = 60041;

// A skill record's fields by name (fields the client never reads are left out).
struct TSkillRecord {
  std::string Name;  // at most 20 bytes
  uint8_t Type = 0;  // 1..7 battle skill types, 8 special; the header's version
  uint16_t Id = 0;
  uint16_t SpCost = 0;
  uint8_t WindowByte = 0;  // read by the skill windows
  uint16_t FightWord = 0;  // read by the fight
  uint8_t EffectKind = 0;
  uint8_t Byte52 = 0;  // read by the fight and the skill windows
  uint8_t Byte53 = 0;
  uint16_t Word54 = 0;     // 0 for the skills the skill tree may mark learned
  std::string SecondText;  // at most 30 bytes, shown by the skill windows
  uint16_t Key = 0;        // 1..500; 0 none
  uint8_t TargetRule = 0;  // 0 enemies, 1 own side, 3 self only, 5 restricted target
  uint16_t Value100 = 0;   // read by many skill windows and the fight
  uint16_t MotionId = 0;
  uint8_t MotionFlag = 0;  // 1: the motion comes from the motion-skill table
  uint8_t Byte105 = 0;
  uint8_t Byte106 = 0;
  uint16_t Value118 = 0;  // read by the fight
};

// Target rules.
enum : uint8_t { kTargetEnemies = 0, kTargetOwnSide = 1, kTargetSelf = 3, kTargetRestricted = 5 };

TSkillRecord DecodeSkillRecord(std::string_view record);

class TFSkill {
 public:
  static constexpr int kMaxKey = 500;

  TFSkill();

  // Reads Data\Skill.Dat from the program folder; failures are shown in message boxes.
  void ReadFile();
  // The same from the bytes of such a file.
  void Load(std::string_view bytes);

  uint16_t IndexOfId(uint16_t skillId) const { return index_[skillId]; }
  int Count() const { return records_.Count(); }
  // The whole record of a skill as its 148 bytes; the header record for an unknown skill.
  std::string GetRecord(uint16_t skillId) const;
  std::string_view RecordBytes(int index) const { return records_.Record(index); }
  TSkillRecord Record(int index) const { return DecodeSkillRecord(RecordBytes(index)); }
  // One field of the record at `index`, as Record(index) holds it, without decoding the rest.
  uint16_t FightWordAt(int index) const;

  // Accessors by skill id; an unknown skill gives the value in brackets.
  uint16_t GetSpCost(uint16_t skillId) const;       // 65,535
  uint8_t GetEffectKind(uint16_t skillId) const;    // 0
  std::string GetName(uint16_t skillId) const;      // empty
  uint8_t GetSkillType(uint16_t skillId) const;     // 0
  uint16_t GetKey(uint16_t skillId) const;          // 0
  uint8_t GetTargetRule(uint16_t skillId) const;    // 0
  uint8_t GetMotionFlag(uint16_t skillId) const;    // 0
  uint16_t GetMotionId(uint16_t skillId) const;     // 0
  bool IsSelfOnly(uint16_t skillId) const;          // false
  bool IsKeyedBattleSkill(uint16_t skillId) const;  // false
  // The skill of a key; 0 for a key above 500 or one no skill has.
  uint16_t GetIdByKey(int key) const;

 private:
  void Clear();
  // The record of a known skill; empty for an unknown one.
  std::string_view Known(uint16_t skillId) const;

  TDatRecords records_;
  std::vector<uint16_t> index_;               // 65,536 entries
  std::array<uint16_t, kMaxKey + 1> keys_{};  // key -> skill id
};

extern TFSkill* FSkill;
