#pragma once
// What the pets, the pet inn and the pet windows use of the windows, the chat, the fight,
// the homes, the trade and the team panel, which are built above the figures. Each owner
// fills its entries when it lands; an empty entry does nothing or answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

#include "support/geometry.h"
#include "support/seam.h"
#include "support/seam_calls.h"

class TSe_GrBasic;

struct TPetMessageNeighbours {
  // A chat line without speaker.
  TSeam<void(const std::string& text)> AddChatLine;
  // The bed window rebuilds its lists when visible (after every pet and vehicle message).
  TSeam<void()> RefreshBedWindow;
  // The potential and potential-return windows redraw when shown.
  TSeam<void()> RefreshPotentialWindows;
  // The pet keeper window's waiting mark cleared (31/8).
  TSeam<void()> ClearKeeperMark;
  // Closing the inn window: whether the maid manager's flag is set (no), and the running
  // NPC event ended otherwise.
  TSeam<bool()> MaidFlag;
  TSeam<void()> EndNpcEvent;
  // Whether the pet of a slot is offered at the player's pet stall (no), or is making
  // items at a utensil (no).
  TSeam<bool(uint8_t slot)> PetInStall;
  TSeam<bool(uint8_t slot)> PetMakingItems;
  // The equipment light of a pet's fighter while its owner fights.
  TSeam<void(int32_t ownerId, int32_t petId, uint8_t level)> PetFighterEquipLight;
  // The team panel: whether it exists (no), its place on the screen, and the pet state of a
  // row (0 rest, 1 fight, 2 ride) written and applied.
  TSeam<bool()> TeamPanelExists;
  TSeam<TPoint()> TeamPanelPlace;
  TSeam<void(uint8_t row, uint8_t state)> AssignTeamPetState;
  // Whether the player uses a training utensil of its own home (no).
  TSeam<bool()> TrainingAtHome;
  // The bag slot of the item in use (0 none).
  TSeam<uint8_t()> ItemInUseSlot;
  // Whether an item may not change hands: its item record's untradeable flag (no).
  TSeam<bool(uint16_t itemId)> ItemUntradeable;
  // A small pet panel made as a hidden child of a pet window, showing the pet of `index` of
  // its source (0 a pet slot, 2 an inn place); none (nullptr) leaves the rows without one.
  TSeam<TSe_GrBasic*(TSe_GrBasic& owner, uint8_t source, uint8_t index)> MakePetPanel;
};

extern TPetMessageNeighbours PetMessageNeighbours;
