#pragma once
// What a figure wears: the fields a worn piece carries, the stats saved before an equipment
// change for the notice after it, what the figures ask of the item table and of the windows
// and the fight above them about equipment, and the server's messages of the worn items of
// a figure (5/0) and of a pet's slot (23/24).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

class TFConnect;
class THuman;
class TMessageView;

// The fields a worn piece carries beside its item id, in the order the equipment messages
// give them (21 bytes with the id).
struct TEquipFields {
  uint8_t Condition = 0;
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
  uint16_t Attr7 = 0;
  double StartTime = 0;
  uint8_t ForgeLevel = 0;
  uint8_t Attr11 = 0;
  uint16_t LookItemId = 0;
  uint8_t SaddleLevel = 0;
  uint8_t Attr14 = 0;
  // The fields at the cursor, after the item id.
  void Read(TMessageView& m);
};

// The seven values an equipment notice compares: taken from the wearer just before the
// request goes out.
struct TEquipSnapshot {
  int32_t MagicAttack = 0;
  int32_t MagicDefense = 0;
  int32_t Attack = 0;
  int32_t Defense = 0;
  int32_t Dexterity = 0;
  int32_t MaxHp = 0;
  int32_t MaxSp = 0;
  static TEquipSnapshot Of(const THuman& figure);
  bool operator==(const TEquipSnapshot&) const = default;
};

// What the figures read of an item record for wearing it.
struct TEquipItemFacts {
  bool Known = false;
  uint8_t Slot = 0;  // 1..6 worn; 0 and 7.. never worn
  std::string Name;
  uint16_t BoundFigure = 0;  // the figure the item is bound to (0 none)
  uint16_t Skill = 0;        // the skill the item gives (0 none)
};

struct TWornEquipNeighbours {
  // The item table's facts of an item (unknown: not known, never worn).
  TSeam<TEquipItemFacts(uint16_t itemId)> EquipItem;
  // The character window: a worn cell's picture blanked; a cell refreshed (mode 1 the
  // player's, 4 the pet's); whether the window is shown (no).
  TSeam<void(uint8_t slot)> BlankEquipCell;
  TSeam<void(uint8_t mode, uint8_t slot)> RefreshEquipCell;
  TSeam<bool()> EquipWindowShown;
  // In a fight the figure's fighter copy takes the slot's item, look item and icon, and
  // with `withPattern` the figure's pattern (nothing).
  TSeam<void(const THuman& figure, uint8_t slot, bool withPattern)> MirrorToFighter;
  // The emotion window's equipment-dependent list (nothing).
  TSeam<void()> EmotionEquipChanged;
  // The hot-key buttons of the current page that hold a skill are cleared (nothing).
  TSeam<void(uint16_t skillId)> ClearSkillHotKeys;
};
extern TWornEquipNeighbours WornEquipNeighbours;

inline constexpr uint8_t kFirstWornSlot = 1;
inline constexpr uint8_t kLastWornSlot = 6;
constexpr bool IsWornSlot(int slot) {
  return slot >= kFirstWornSlot && slot <= kLastWornSlot;
}
inline constexpr uint8_t kEquipNoticeOn = 1;
inline constexpr uint8_t kEquipNoticeOff = 2;

// The item facts through the entry (unknown without it).
TEquipItemFacts EquipItemFacts(uint16_t itemId);

// Registers 5/0 (the worn items of a figure) and 23/24 (a pet's equipment slot).
void InstallFigureEquipMessages(TFConnect& connect);
