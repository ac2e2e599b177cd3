#pragma once
// What the item-making windows ask of the home, built above the items: the furniture
// records, the utensil manager's five making slots and its questions, the two linked
// material stores, the player's making state. Each entry is the home's; an empty one
// answers the default noted (no home: nothing stands, nothing is made).
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

// A furniture record of the home.
struct THomePieceRecord {
  uint16_t ItemId = 0;     // 0: the record is empty
  uint8_t ParentSlot = 0;  // the piece it stands on; 0 none
  uint8_t Blocking = 0;    // set while something blocks the piece
};

// A making slot of the utensil manager.
struct TMakingSlot {
  bool Occupied = false;
  bool Finished = false;
  uint16_t ItemId = 0;  // the item being made
};

// One of the two material stores linked to the home.
struct TMaterialStore {
  bool Linked = false;
  uint16_t Amount = 0;
  uint8_t FurnitureSlot = 0;
};

struct TMakeThingNeighbours {
  // Furniture record 1..130 of the home (default: empty) and the home's piece count
  // (default 0).
  TSeam<THomePieceRecord(int slot)> HomePiece;
  TSeam<int()> HomePieceCount;
  // A storage piece holds items in any of its ten storage slots; the first two of them
  // (default no).
  TSeam<bool(int slot)> StorageFilled;
  TSeam<bool(int slot)> FirstStorageSlotsFilled;
  // Something stands on the piece (default no).
  TSeam<bool(int slot)> HasBlockingTop;
  // A piece of `itemId` stands within `distance` cells of the piece in `slot` (default no).
  TSeam<bool(int slot, uint16_t itemId, int distance)> ItemNear;
  // The utensil manager: the index of the workbench in use (default 0), the furniture slot
  // of the utensil of an index (default 0), making slot 1..5 (default free), the first free
  // making slot (default 0: none).
  TSeam<uint8_t()> UtensilInUse;
  TSeam<uint8_t(uint8_t utensilIndex)> UtensilFurnitureSlot;
  TSeam<TMakingSlot(int slot)> MakingSlot;
  TSeam<int()> FreeMakingSlot;
  // Making slot `slot` makes the item the question names: the three-button question whose
  // first button goes on making and whose third abandons it (default: no question).
  TSeam<void(int slot, const std::string& text)> AskContinueMaking;
  // A continue or abandon question is open (default no).
  TSeam<bool()> AbandonQuestionOpen;
  // The two linked stores, 1 and 2 (default: not linked).
  TSeam<TMaterialStore(int store)> MaterialStore;
  // The player's timed-effect bits (bit n - 1: effect n; default none).
  TSeam<uint8_t()> TimedEffectBits;
  // The player's making state: bathing, an item in the making, the stored maker id
  // (defaults no, no, 0).
  TSeam<bool()> Bathing;
  TSeam<bool()> MakingBusy;
  TSeam<int32_t()> MakerId;
  // The follower-NPC making window: the recipe it would make, and its showing instead of
  // the recipe window when the home has a partner-making utensil (defaults nothing).
  TSeam<void(uint16_t recipe)> SetPartnerRecipe;
  TSeam<void()> ShowPartnerMaking;
};

extern TMakeThingNeighbours MakeThingNeighbours;
