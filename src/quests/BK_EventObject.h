#pragma once
// The event manager's runtime objects of a scene beside the roles and events of
// world/EventRecords.h: walk-on zones (doors) and areas (mines), interaction menus and event
// fights. They are made from a scene event file when the scene's events load and freed when
// they are freed; the manager owns every object once, and a zone or an NPC names the events
// it links by id.
#include <array>
#include <cstdint>
#include <vector>

#include "world/EventRecords.h"

// A walk-on zone or an area: a rectangle in world pixels.
struct TZone {
  uint16_t Id = 0;
  uint16_t LinkedCount = 0;
  std::array<uint8_t, kMaxNpcLinkedEvents + 1> LinkedEvents{};  // 1..count
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t SignNumber = 0;

  // left <= x < left + width and top <= y < top + height.
  bool Contains(int32_t x, int32_t y) const;
};

struct TDoor : TZone {
  uint8_t LightKind = 0;  // 0 none, 1 "DoorLight", 2 "SmallDoorLight"
  uint16_t LightX = 0;
  uint16_t LightY = 0;
};

struct TMine : TZone {};

struct TSurfaceEntry {
  uint16_t Value = 0;
  uint8_t Option = 0;
  uint8_t Type = 0;  // 1..4
  bool Present = false;
};

// An interaction menu.
struct TSurface {
  static constexpr int kMaxEntries = 10;
  uint16_t Id = 0;
  uint16_t Value = 0;
  uint8_t MenuKind = 0;                                  // 0 plain, 1 shop list, 3 second shop list
  std::array<TSurfaceEntry, kMaxEntries + 1> Entries{};  // 1..10
  uint8_t FirstListEntry = 0;                            // the first entry of type 3
  uint8_t ListCount = 0;                                 // entries of type 3
};

struct TEnemy {
  uint8_t Index = 0;
  uint16_t Id = 0;
  uint8_t Value = 0;
};

// An event fight: the battle a result names.
struct TFight {
  static constexpr size_t kMaxSide = 20;
  uint16_t Id = 0;
  uint8_t MusicCode = 0;
  uint8_t Value = 0;
  std::vector<TEnemy> Left;  // at most 20 each
  std::vector<TEnemy> Right;
};
