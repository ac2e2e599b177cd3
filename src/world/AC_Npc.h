#pragma once
// The NPC table (Data\Npc.Dat): one 138-byte record for every creature and non-player
// character (monsters, pets, partners, mercenaries, map NPCs), read whole at start-up, with an
// index from NPC id to record, a table from NPC key (1..5,500) to record, a table from grow
// key (1..50) to NPC id and the table from a reborn form to its base form.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/DatFormat.h"

// An NPC record's fields by name (fields the client never reads are left out).
struct TNpcRecord {
  std::string Name;  // at most 10 bytes
  uint8_t Kind = 0;  // 6, 9 and 10 are drawn with their own picture sets; 9 a ridable pet
  uint16_t Id = 0;
  uint16_t PictureNumber = 0;
  uint16_t KindWord = 0;                  // a figure's look kind (its last three digits)
  std::array<uint32_t, 4> LookNumbers{};  // looks of groups 1..4 of a transformed figure
  uint8_t Byte34 = 0;
  uint8_t BodyKind = 0;    // 1..4: the player body whose weapons and looks it wears
  uint8_t WeaponCode = 0;  // byte 36: a monster's weapon, the row of its hit sounds
  uint8_t Speed = 0;
  uint32_t HpBlock = 0;  // the header's version
  uint8_t TallFlag = 0;  // 1: a tall figure, measured twice as high
  uint8_t Element = 0;   // 0 none, 1 earth, 2 water, 3 fire, 4 wind, 5 heart
  std::array<uint16_t, 3> Skills{};
  uint8_t ShadowKind = 0;       // 0 "Shadow", 1 "Monster_Shadow", other none
  uint8_t DirectionScheme = 0;  // byte 83
  uint16_t WeaponLook = 0;
  uint8_t AttackForm = 0;  // byte 86: what a plain attack of a rule-1 figure becomes
  uint8_t HeadKind = 0;    // byte 87: 0 normal, 1 large
  uint16_t PortraitNumber = 0;
  uint16_t Key = 0;          // 1..5,500; 0 none
  uint16_t SoundNumber = 0;  // word 92: the sound a map NPC makes when it appears; 0 none
  uint16_t FixedAttack = 0;  // word 96: the attack skill the figure always uses; 0 none
  uint8_t WeaponByte = 0;
  uint8_t GrowKey = 0;      // 1..50; 0 none
  uint8_t NoChallenge = 0;  // byte 100: 1 the NPC cannot be challenged on the map
  uint8_t CareerByte = 0;
  uint8_t Voice = 0;  // up to 200 a voice number, above a voice set
  uint8_t MultiBarByte = 0;
  uint16_t ExtraLook = 0;
  uint16_t Mercenary = 0;  // non-zero marks a mercenary
};

TNpcRecord DecodeNpcRecord(std::string_view record);

class TFNpc {
 public:
  static constexpr int kMaxKey = 5500;
  static constexpr int kMaxGrowKey = 50;

  TFNpc();

  // Reads Data\Npc.Dat from the program folder; failures are shown in message boxes.
  void ReadFile();
  // The same from the bytes of such a file.
  void Load(std::string_view bytes);

  uint16_t IndexOfId(uint16_t npcId) const { return index_[npcId]; }
  // Record index of an NPC key; 0 for a key outside 1..5,500 or one no NPC has.
  uint16_t IndexOfKey(int key) const;
  int Count() const { return records_.Count(); }
  // The whole record of an NPC as its 138 bytes; the header record for an unknown NPC.
  std::string GetRecord(uint16_t npcId) const;
  std::string_view RecordBytes(int index) const { return records_.Record(index); }
  // Record `index` decoded (kept from the load: the drawing of every figure reads it); the
  // decoding of no bytes outside 0..Count().
  const TNpcRecord& Record(int index) const;

  // Accessors by NPC id; 0 (false) for an unknown NPC.
  uint8_t GetKind(uint16_t npcId) const;
  uint8_t GetSpeedByte(uint16_t npcId) const;
  uint8_t GetElement(uint16_t npcId) const;
  bool IsSpecialKind(uint16_t npcId) const;
  // 1..3 when the skill (above 10000) is the NPC's first, second or third own skill.
  int GetSkillSlot(uint16_t npcId, int skillId) const;
  uint8_t GetShadowKind(uint16_t npcId) const;
  uint8_t GetGrowKey(uint16_t npcId) const;
  uint16_t GetMercenary(uint16_t npcId) const;
  uint16_t GetExtraLook(uint16_t npcId) const;

  // Reborn forms: the base of a reborn NPC (known only for a base with a grow key), the
  // reborn form of a base, and the task of the reborn row an NPC is in; 0 when none.
  uint16_t GetOriginalId(uint16_t rebornId) const { return baseForms_[rebornId]; }
  uint16_t GetRebornId(uint16_t baseId) const;
  uint16_t GetRebornMarkId(uint16_t npcId) const;
  // The NPC of a grow key; 0 outside 1..50.
  uint16_t GetIdByGrowKey(int growKey) const;

 private:
  void Clear();
  std::string_view Known(uint16_t npcId) const;

  TDatRecords records_;
  std::vector<TNpcRecord> decoded_;  // records 0..Count() decoded, made at each load
  std::vector<uint16_t> index_;      // 65,536 entries: id -> record
  std::vector<uint16_t> keys_;       // 5,501 entries: key -> record
  std::array<uint16_t, kMaxGrowKey + 1> growKeys_{};  // grow key -> NPC id
  std::vector<uint16_t> baseForms_;                   // 65,536 entries: reborn id -> base id
};

extern TFNpc* FNpc;
