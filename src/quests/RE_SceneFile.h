#pragma once
// A scene event file as the event editor writes it (format version 112) and the scene model
// `TRE_Scene` the reader builds from one member of the event archive: eleven tables of
// parts, each record in the slot its id names, slot 0 a part with its defaults. The event
// manager turns the model into runtime objects and frees it; the client never writes it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "world/EventRecords.h"

class TByteReader;

inline constexpr uint16_t kSceneFileVersion = 112;

// A walk-on zone (a door): its first corner is the head's cell (column, row, 1-based).
struct TRE_Door : TEveVender {
  int32_t Column2 = 0;
  int32_t Row2 = 0;
  uint8_t LightCode = 3;  // 1 none, 2 small light, 3 large light
  int32_t LightX = 0;     // pixels from the zone's first corner
  int32_t LightY = 0;
};

// An area (a mine), placed like a door.
struct TRE_Mine : TEveVender {
  int32_t Column2 = 0;
  int32_t Row2 = 0;
  uint8_t Spare1 = 1;
  uint8_t Spare2 = 33;
};

// Goods: read and kept, the client has no use for them.
struct TRE_Goods : TEveVender {
  int32_t Field1 = 0;
  uint16_t Field2 = 10;
  uint8_t Field3 = 0;
  int32_t Field4 = 0;
};

struct TBattleMember {
  uint16_t Id = 0;
  uint8_t Value = 0;
};

struct TBattle : TEveVender {
  static constexpr int kMaxLeft = 25;
  static constexpr int kMaxRight = 24;
  uint8_t MusicCode = 1;  // 1, 2 or 3: the fight's music
  uint16_t Spare = 0;
  uint8_t ValueByte = 0;
  uint8_t LeftCount = 0;
  std::array<TBattleMember, kMaxLeft + 1> Left{};  // 1..count
  uint8_t RightCount = 0;
  std::array<TBattleMember, kMaxRight + 1> Right{};
  uint8_t Closing = 0;
};

// The editor's base of conveys and interacts: an id and a label.
struct TBasePart {
  uint16_t Id = 0;
  std::string Label;
};

struct TConvey : TBasePart {
  uint16_t Word1 = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t Facing = 5;
  uint16_t Word2 = 0;
};

struct TInteractEntry {
  uint8_t Spare = 0;
  uint16_t Value = 0;
  uint8_t Option = 0;
  uint8_t Type = 0;  // 1 text line, 2 price line, 3 goods line, 4 choice line
};

struct TInteract : TBasePart {
  static constexpr int kMaxEntries = 10;
  uint8_t MenuKind = 1;  // 1 plain, 2 shop list, 3 second shop list
  uint16_t Value = 0;
  uint8_t EntryCount = 0;
  std::array<TInteractEntry, kMaxEntries + 1> Entries{};  // 1..count
};

struct TGroupItem {
  uint16_t ItemId = 0;
  uint8_t Value = 0;
};

struct TGroup : TGroupItem {
  static constexpr int kMaxItems = 30;
  uint16_t Id = 0;
  std::string Label;
  uint8_t First = 1;
  uint16_t Word = 0;
  uint8_t Byte2 = 0;
  uint8_t Byte3 = 0;
  uint16_t ItemCount = 0;
  std::array<TGroupItem, kMaxItems + 1> Items{};  // 1..count
};

// A table of parts: the count the file gave and slots 0..capacity - 1, a record in the slot
// of its id; slot 0 holds a part with its defaults.
template <typename T>
class TPartTable {
 public:
  explicit TPartTable(int capacity) : slots_(static_cast<size_t>(capacity)) {
    slots_[0] = std::make_unique<T>();
  }
  int Capacity() const { return static_cast<int>(slots_.size()); }
  // The part of slot `id`; null outside the table or for an empty slot.
  T* At(int id) const {
    return id >= 0 && id < Capacity() ? slots_[static_cast<size_t>(id)].get() : nullptr;
  }
  // A fresh part with its defaults in slot `id` (1..capacity - 1), which must be empty.
  T& Make(int id) {
    auto& slot = slots_.at(static_cast<size_t>(id));
    slot = std::make_unique<T>();
    return *slot;
  }

  uint16_t Count = 0;

 private:
  std::vector<std::unique_ptr<T>> slots_;
};

using TItrMng = TPartTable<TInteract>;
using TGroupMng = TPartTable<TGroup>;
using TCvyMng = TPartTable<TConvey>;
using TBattleMng = TPartTable<TBattle>;

// The defaults a new NPC record starts with (the model's parts of other kinds carry theirs
// in their declarations; the NPC record is the world's and starts all zero).
void SetNpcDefaults(TRe_Npc& npc);

class TRE_Scene {
 public:
  TRE_Scene();

  uint16_t FirstWord = 0;
  uint16_t Version = 0;
  TPartTable<TRe_Npc> Npcs{101};
  TPartTable<TRE_Door> Doors{301};
  TPartTable<TRE_Mine> Mines{31};
  TPartTable<TRE_Goods> Goods{256};
  TPartTable<TEveData> Events{101};
  TPartTable<TEveData> LeadEvents{51};
  TItrMng Interacts{51};
  TGroupMng Groups{151};
  TCvyMng Conveys{301};
  TBattleMng Battles{101};
  TGroupMng LeadGroups{151};
};

// Section numbers of ReadSceneSection.
enum TSceneSection : int {
  kSectionNpcs = 1,
  kSectionDoors,
  kSectionMines,
  kSectionGoods,
  kSectionEvents,
  kSectionInteracts,
  kSectionBattles,
  kSectionConveys,
  kSectionGroups,
  kSectionLeadEvents,
  kSectionLeadGroups,
};

// Reads a whole scene event file from the reader's position into a fresh model; false on a
// wrong version or a failed section, each shown in plain message boxes. `recount` selects
// nothing (the event manager passes false).
bool ReadSceneFile(TByteReader& in, TRE_Scene& scene, bool recount);
// Reads one section (numbers as TSceneSection). A record whose id is 0, beyond the table,
// repeated or beyond the section's count, a list longer than its table and a parameter node
// of a slot outside 1..10 fail the section like a read past the end.
bool ReadSceneSection(TByteReader& in, int section, TRE_Scene& scene, bool recount);

// A condition and a result take 22 bytes each in the file: the condition's group, category,
// sub-type, detail, value, operator (bytes 0..8), operand (12), new-group flag (16) and
// extra (18); the result's order, category, sub-type, detail, value (bytes 0..7), amount
// (8), flag (12) and extra (14). A result of category 4 and sub-type 1 starts the battle its
// detail names.
inline constexpr size_t kStoredConditionSize = 22;
inline constexpr size_t kStoredResultSize = 22;
