#pragma once
// The manager of the current scene's figures: the scene list of other players, the pictures
// every figure shares, the object under the mouse and the selected (clicked) object. Every
// pickable thing of a scene carries an object number in one numbering:
//   0 the local player, 1..1500 the scene's players, 1501..1600 map NPCs, 1601..1950 ground
//   objects, 2081..3449 a reserved kind, 3450..3499 vehicles, 3500..3503 the player's pets,
//   3504..5003 the pets of the scene's players, 5004..5303 tents; -2 figures in windows.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TDrawTarget;

#include "characters/DZ_Player.h"
#include "characters/ExchangeActivities.h"
#include "characters/HomeFloorWalk.h"

// Kinds an object number decodes to.
enum : uint8_t {
  kObjectNone = 0,
  kObjectPlayer = 1,
  kObjectHuman = 2,
  kObjectMapNpc = 3,
  kObjectPet = 4,
  kObjectGround = 5,
  kObjectReserved = 17,
  kObjectVehicle = 19,
  kObjectTent = 20,
  kObjectGroundItem = 21,
};

// A picked object: whether there is one, its number and what the number decodes to.
struct TPickedObject {
  uint8_t Flag = 0;
  int32_t Number = 0;
  int32_t Index = 0;
  uint8_t Kind = 0;
};

// Stores `number` in `picked` and decodes it. A negative number clears the flag (the index
// stays); numbers 1951..2080 and above 5303 set the flag with kind 0 and keep the index.
void DecodeObjectNumber(int32_t number, TPickedObject& picked);

inline constexpr int kSceneHumans = 1500;

// One thing of the scene's draw list: its number within its kind, its kind (the object
// kinds above, 0 none) and its depth, the screen y of its foot point.
struct TDrawEntry {
  int32_t Index = 0;
  uint8_t Kind = 0;
  int32_t Depth = 0;
};
inline constexpr int kDrawListSize = 5943;
inline constexpr int kDeferredNpcs = 20;
inline constexpr int kTents = 300;
inline constexpr int kVehicleSlots = 50;

class THumManage {
 public:
  THumManage();
  ~THumManage();
  THumManage(const THumManage&) = delete;
  THumManage& operator=(const THumManage&) = delete;

  // The scene slot 1..top of the figure with that id; 0 when none.
  int IndexOfId(int32_t id) const;
  // The slot 1..1500 holding that id, else the first empty slot, else 0.
  int SlotForId(int32_t id) const;
  // Frees the figures of slots 1..1500; the count and the top index become 0.
  void FreeAll();
  // The top index becomes the highest occupied slot (0 when none).
  void UpdateTop();
  // Makes or refreshes the scene figure of a player of the world list; its slot, or 0 when
  // the id is not listed or the scene list is full.
  int AddWorldFigure(int32_t id);
  // The figure of slot 1..1500, made when the slot is empty (the count and the top follow).
  TPlayers& FigureInSlot(int slot);
  // Frees the scene figure of that id; the count goes down (not below 0), the top follows.
  void RemoveFigure(int32_t id);

  void SetPointedObject(int32_t number) { DecodeObjectNumber(number, Pointed); }
  void SetSelectedObject(int32_t number) { DecodeObjectNumber(number, Selected); }

  // A click in the world that no window took: the selection is cleared, the pointed object
  // becomes the selected one and the figure it resolves to reacts.
  void ClickSelected();
  // A double click in the world that no window took: outside mini-games and the quiz, the
  // highlights are cleared and the pointed figure's double click runs.
  void DblClickSelected();
  // The figure the selected number stands for, or null; a map NPC that is never clicked
  // clears the selection flag.
  THuman* ResolveSelected();
  // The movement step of every figure of the scene, once a frame.
  void MoveAll();

  // The scene's things of this frame in drawing order (deepest last).
  void BuildDrawList();
  // Draws the ground objects under the figures, the sorted list, then what lies above it.
  void DrawScene(const TDrawTarget& target);
  // Names over the figures, in the list's order, on the back surface.
  void DrawOverlays(const TDrawTarget& target);
  // The pass right after the scene that walks the figures for their emblems; on a home's
  // indoor floor it walks the home grid's cells, so that the overlays can follow it.
  void DrawEmblems(const TDrawTarget& target);
  // While the player's busy flag is set, the manager's light follows the player.
  void DrawStateLight(const TDrawTarget& target);
  // The one-shot light 10016 at a map point; a second start replaces the first.
  void StartPointLight(int32_t x, int32_t y);
  // Draws the point light at its map point less the map view's origin until it has played
  // its last frame, then frees it.
  void DrawPointLight(const TDrawTarget& target);
  // The mark picture at (376, 277) while the player's mark flag is set outside a fight.
  void DrawPlayerMark(const TDrawTarget& target);
  // Positions 1..DrawCount of the list.
  const TDrawEntry& DrawEntry(int position) const {
    return DrawList[static_cast<size_t>(position)];
  }

  // Writes the digits of look number `number` into group `group` (1..5) of a 45-digit
  // pattern: each of its three triples only when `part` is 255 or the triple's part number.
  static void SeparatePatt(std::array<uint8_t, 45>& pattern, int32_t number, uint8_t part,
                           int group);

  // The server's tables of 1/31 (key and name records, entries 1..n) and 1/32 (numbers,
  // entries 1..n, the VIP window's levels).
  struct TNameEntry {
    uint16_t Key = 0;
    std::string Name;
  };
  std::vector<TNameEntry> NameTable;
  std::vector<int32_t> IntTable;
  // The exchange activities of 1/13, numbered from 1 in the requests.
  std::vector<TExchangeActivity> ExchangeActivities;
  // The adventure levels' badge totals (login 1/14): entry n is what level n needs in all.
  std::vector<int32_t> AdventureTable;
  // The name of the first entry with `key`; empty when none.
  std::string NameOfKey(uint16_t key) const;

  std::array<int32_t, 6> FigurePics{};  // 1 "Hum1", 2..5 "head1".."head4"
  std::array<int32_t, 15> MarkPics{};   // 1..7 "f001".."f007", 8..14 "sf001".."sf007"
  int32_t ShadowPic = -1;
  int32_t BigShadowPic = -1;
  int32_t FigureCount = 0;
  int32_t TopIndex = 0;  // every scan of the scene list runs 1..top
  TPickedObject Pointed;
  TPickedObject Selected;
  // The scene-shown flag: the server's scene-ready message sets it, a scene change and the
  // game-state reset clear it. While it is clear the scene draws its ground objects and
  // tiles but no figure.
  uint8_t SceneReady = 0;
  uint8_t WalkBlock = 0;  // while set the player may not walk; the client reset clears it
  std::string SceneName;  // set on arrival
  uint16_t SceneId = 0;
  int32_t BannerPic = -1;
  int32_t BannerFrameHeight = 0;  // a sixth of the banner picture
  int32_t BannerWidth = 0;
  int32_t FanPic = -1;
  int32_t FanWidth = 0;
  int32_t FanHeight = 0;
  std::array<int32_t, 50> Slots{};
  int32_t KillCountPic = -1;
  int32_t DeadManPic = -1;
  std::unique_ptr<TLight> CampLight;
  std::unique_ptr<TLight> SecondLight;  // made by the pet code when needed
  std::unique_ptr<TLight> PointLight;
  int32_t PointLightX = 0;  // map point of the point light
  int32_t PointLightY = 0;
  // The picture DrawPlayerMark shows; whoever sets the player's mark chooses it (-1: none).
  int32_t PlayerMarkPic = -1;
  int32_t GuestWarPic = -1;
  std::array<TDrawEntry, kDrawListSize + 1> DrawList{};  // 1..DrawCount; entry 0 unused
  uint16_t DrawCount = 0;
  uint8_t EmblemsOn = 1;  // the emblem pass's switch
  // The figures of a home's indoor floor, listed each frame, and its flat utensils.
  THomeFloorWalk HomeWalk;

  // The player, the scene figures, the map NPCs and the player's pets lose their highlight
  // (a click's first step, and the vehicles' right press).
  void ClearFigureHighlights();

 private:
  // The scene and overlay passes of a home's indoor floor.
  void DrawHomeScene(const THomeGrid& grid, const TDrawTarget& target);
  void DrawHomeOverlays(const THomeGrid& grid, const TDrawTarget& target);
  // The figure of a home-list entry: the player, its pet, a scene figure or its pet.
  THuman* HomeFigure(const THomeEntry& entry) const;
  void AddDrawEntry(int32_t index, uint8_t kind, int32_t depth);
};

extern THumManage* g_HumManage;
// The scene list: entry 0 a spare figure, entries 1..1500 the scene's players (a figure's
// object number is its slot).
extern std::array<std::unique_ptr<TPlayers>, kSceneHumans + 1> g_Humans;
// A scratch figure (object number 0).
extern THuman* g_SpareHuman;
// The scene figure of slot 1..1500; null outside or when the slot is empty.
TPlayers* SceneHuman(int slot);

// The tent manager's tent 1..300 and the vehicle manager's placed vehicle 1..50; null
// when there is none.
THuman* Tent(int index);
THuman* PlacedVehicle(int slot);

// Makes the manager and clears its selection (the resource loader's step); frees it.
void CreateHumManage();
void FreeHumManage();
