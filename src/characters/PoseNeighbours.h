#pragma once
// What the poses, the double click and the pets of a player use of the windows, the fight,
// the home grid and the event manager, which are built above the figures. Each owner fills
// its entries when it lands; an empty entry does nothing or answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

#include "support/geometry.h"
#include "support/seam.h"
#include "support/seam_calls.h"

class THuman;

// A furniture record of the home grid: its item, its facing byte and the cell it stands on.
struct TFurnitureAtCell {
  uint16_t ItemId = 0;  // 0 none
  uint8_t Facing = 0;
  int32_t Column = 0;
  int32_t Row = 0;
};

struct TPoseNeighbours {
  // The home grid: the cell of a map point, and the furniture record on a cell (none).
  TSeam<TPoint(int32_t x, int32_t y)> HomeCellOf;
  TSeam<TFurnitureAtCell(int32_t column, int32_t row)> FurnitureAt;
  // A double click on another player: whether the battle-royale mode is on (no), the fight
  // manager's request for a fight with that player (it keeps its own asked flag), and the
  // chat input bar's whisper target.
  TSeam<bool()> BattleRoyaleMode;
  TSeam<void(int32_t playerId)> AskRoyaleFight;
  TSeam<void(int32_t playerId)> SetWhisperTarget;
  // A double click on an object number past the player's pets: the camps take it in their
  // camp mode (nothing).
  TSeam<void(int32_t objectNo)> DblClickCamp;
  // The event NPC 38010 hidden by the server: the scene's light at its map point.
  TSeam<void(int32_t x, int32_t y)> StartNpcLight;
  // The event manager lets a map NPC that acted go back to its own walk.
  TSeam<void(int index)> RemoveSceneNpc;
};

struct TPetNeighbours {
  // The pet manager's three pet views and the player's pet menu.
  TSeam<void()> RefreshPetViews;
  TSeam<void()> RefreshPetMenu;
  // The status bar's small pet panel: the fighting pet's slot (0 none).
  TSeam<void(uint8_t slot)> ShowStatusPet;
  // The character and status windows forget a pet that leaves (their counters step back).
  TSeam<void(uint8_t slot)> ForgetPetInWindows;
  // The team window's entry of a pet slot cleared.
  TSeam<void(uint8_t slot)> ClearTeamPetEntry;
  // A pet skill removed: the skill window refreshed on its page, and the hot keys 1..8 of
  // the current page that hold the skill cleared.
  TSeam<void()> RefreshSkillWindow;
  TSeam<void(int32_t skillId)> ClearSkillHotKeys;
  // Whether the player is in the state in which a joining pet shows the light 10001 at its
  // place (no), and that light started.
  TSeam<bool()> JoinLightState;
  TSeam<void(int32_t x, int32_t y)> StartJoinLight;
  // The fight: whether the acting fighter chose a capture item (item kind 140), the NPC of
  // a fighter (0 none), whether the acting fighter is a pet, and the end of the command
  // input.
  TSeam<bool()> CaptureItemChosen;
  TSeam<uint16_t(int32_t fighter)> FighterNpc;
  TSeam<bool()> ActingFighterIsPet;
  TSeam<void()> EndCommandInput;
  // The speaker box, where the capture warnings go.
  TSeam<void(const std::string& text)> ShowSpeakerLine;
  // The world PK list's figure of an owner index that is not in the scene (none).
  TSeam<THuman*(int32_t ownerIndex)> PkListOwner;
};

extern TPoseNeighbours PoseNeighbours;
extern TPetNeighbours PetNeighbours;
