#pragma once
// What the figure, stall and player-work messages use of the features built above the
// figures: the bag's stall marks, the stall windows, the friends list and team window, the
// leave-word window, the army duty window, the career windows and the sale window. Each
// owner fills its entries from its install function; an empty entry answers the default
// noted.
#include <cstdint>
#include <functional>

#include "support/registry.h"
#include "support/seam.h"
#include "support/seam_calls.h"

struct TFigureMessageNeighbours {
  // The bag slot 1..50's item-stall price mark (nothing); every bag slot's item-stall mark
  // cleared (nothing).
  TSeam<void(uint8_t slot, int32_t price)> SetItemStallPrice;
  TSeam<void()> ClearItemStallMarks;
  // The item-stall setup window: its five price boxes locked and the window hidden once the
  // stall opened; the boxes unlocked once it closed (nothing both). The pet-stall window's
  // three boxes likewise, and its list refreshed (nothing).
  TSeam<void()> ItemStallOpened;
  TSeam<void()> ItemStallPricesUnlocked;
  TSeam<void()> PetStallOpened;
  TSeam<void()> RefreshPetStallWindow;
  // The seller whose item stall (pet stall) the buy window shows (0: the window is not
  // open), and closing that window (nothing).
  TSeam<int32_t()> ItemBuyWindowSeller;
  TSeam<void()> CloseItemBuyWindow;
  TSeam<int32_t()> PetBuyWindowSeller;
  TSeam<void()> ClosePetBuyWindow;
  // A player's career changed: the friends list and the organisation member table follow,
  // each listening once (nothing).
  TListeners<void(int32_t id, uint16_t career)> CareerChanged;
  // A player's head look (group 1) or look group 5 changed: the leave-word window, the
  // friends list and the team members' list keep the number (nothing).
  // Several features keep look numbers (the organisation member table, the board's own notes):
  // each listens once.
  TListeners<void(int32_t id, int32_t look, uint8_t group)> LookNumberChanged;
  // The career windows: the career window reset and shown with a side (1, 2) and a mode, or
  // the before-career window reset, filled for the mode and shown (nothing both).
  TSeam<void(uint8_t side, uint8_t mode)> ShowCareerWindow;
  TSeam<void(uint8_t mode)> ShowBeforeCareerWindow;
  // The item waiting for its target (the fishing rod) is given up without telling the
  // server: its bag cell's mark 9 goes, with the target slot and mode (nothing).
  TSeam<void()> DropItemTarget;
  // The player's status record (5/3): the organisation manager's index of an organisation
  // number (-1: none), and the level the status page shows (nothing).
  TSeam<int32_t(int32_t organNumber)> OrganIndexOf;
  TSeam<void(int32_t level)> ShowStatusLevel;
  // The item stores (bag and bank) rewrite each old item id by `fold` (nothing).
  TSeam<void(uint16_t (*fold)(uint16_t itemId))> FoldStoredItemIds;
  // The pet status window sends the ridden pet back and the player dismounts (nothing).
  TSeam<void()> SendRiddenPetBack;
};

extern TFigureMessageNeighbours FigureMessageNeighbours;
