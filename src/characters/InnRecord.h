#pragma once
// One pet left at the pet inn: the 79-byte record the player keeps for each of the ten inn
// places (index 0 is never listed), and the copies between such a record and a pet figure.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Human.h"

class TFollowNpc;

struct TInnRecord {
  static constexpr size_t kBytes = 79;
  static constexpr size_t kNameBytes = 10;
  static constexpr int kItemSlots = 6;

  uint16_t NpcId = 0;  // 0 an empty place
  std::string Name;    // at most 10 bytes, never half a character
  int32_t HP = 0;
  uint16_t SP = 0;
  uint16_t Str = 0;
  uint16_t Con = 0;
  uint16_t Int = 0;
  uint16_t Wis = 0;
  uint16_t Agi = 0;
  uint8_t Level = 0;
  int32_t Exp = 0;
  uint16_t Value37 = 0;
  uint8_t PetByteA = 0;
  uint8_t Friendliness = 0;
  std::array<TSkillEntry, 3> Skills{};
  std::array<uint16_t, kItemSlots> Items{};  // equipment slots 1..6
  uint8_t PetFlag = 0;
  uint8_t FigureByte = 0;
  uint8_t Rebirth = 0;
  uint8_t RebirthByte = 0;  // the byte after the rebirth count
  uint8_t CageState = 0;
  uint16_t LookNpcId = 0;

  bool Empty() const { return NpcId == 0; }
  // Sets the name, cut to 10 bytes on a character boundary.
  void SetName(std::string_view text);

  // The record's 79 bytes; unused bytes are zeros.
  std::string ToBytes() const;
  // A record from its bytes; fewer than 79 bytes read as zeros past the end.
  static TInnRecord FromBytes(std::string_view bytes);
};

// The player's inn places 0..10 (1..10 used).
inline constexpr int kInnPlaces = 10;
using TInnTable = std::array<TInnRecord, kInnPlaces + 1>;

inline bool IsInnPlace(int place) {
  return place >= 1 && place <= kInnPlaces;
}

// What moves from a pet into its inn record and back. The further figure byte goes with
// deposit and return, not with the copy taken from the snapshot.
void CopyPetToRecord(const TFollowNpc& pet, TInnRecord& record);
void CopyRecordToPet(const TInnRecord& record, TFollowNpc& pet, bool withFigureByte);
