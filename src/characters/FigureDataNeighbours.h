#pragma once
// What the figure data messages use of the features built above the figures: the cut-scene
// player, the fight's tables, the friends list, the item table and the bag, the stall and
// book windows, the recipe table. Each owner fills its entries from its install function;
// an empty entry answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

#include "characters/AutoPlayOverlay.h"

#include "support/registry.h"
#include "support/seam.h"
#include "support/seam_calls.h"

// A making slot of the home's utensil manager as the making timer reads it.
struct TMakingRecord {
  uint16_t ProductId = 0;  // the recipe's product; 0 none
  bool Active = false;
  int32_t Count = 0;       // times the recipe is made
  int64_t ProgressMs = 0;  // milliseconds done in earlier runs
};

struct TFigureDataNeighbours {
  // Starts the film "sty\<number>.sty" in the client's own cut-scene mode (nothing).
  TSeam<void(int32_t filmNumber)> PlayCutScene;
  // The star-sky show runs, which holds films back (false).
  TSeam<bool()> StarShowRunning;
  // A fighter of the local player's side took HP (code 25) or SP (code 26) (nothing).
  TSeam<void(int32_t id, uint8_t code, int32_t value)> FightSideAttr;
  // A listed player's level changed: the friends list and the organisation member table
  // follow, each listening once (nothing).
  TListeners<void(int32_t id, int32_t level)> PlayerLevelChanged;
  // Whether an item is a book the bookcase takes (false).
  TSeam<bool(uint16_t itemId)> IsBookItem;
  // The bookcase (false) or book desk (true) window shows its slots anew (nothing).
  TSeam<void(bool desk)> BooksChanged;
  // The bag slot's utensil-stall price (nothing); every bag thing's utensil-stall mark
  // cleared (nothing).
  TSeam<void(uint8_t slot, int32_t price)> SetUtensilStallPrice;
  TSeam<void()> ClearUtensilStallMarks;
  // The utensil-stall window: its price boxes locked and the window hidden once the stall
  // opened; emptied once it closed (nothing).
  TSeam<void()> UtensilStallOpened;
  TSeam<void()> UtensilStallEmptied;
  // The seller whose utensil stall the buy window shows (0: the window is not open), and
  // closing that window (nothing).
  TSeam<int32_t()> UtensilBuyWindowSeller;
  TSeam<void()> CloseUtensilBuyWindow;
  // The recipe's product (0 none) where both ids are known items and the recipe exists;
  // false when refused (false).
  TSeam<bool(uint16_t recipeId, uint16_t productId)> SetRecipeProduct;
  // The home's furniture: the item of record 1..130 (0 none) and whether the player stands
  // in its own home (false).
  TSeam<uint16_t(int index)> HomeFurnitureItem;
  TSeam<bool()> InOwnHome;
  // The item table's tool kind, workbench bit and maid look code of an item (0).
  TSeam<int(uint16_t itemId)> ToolKind;
  TSeam<int(uint16_t itemId)> WorkbenchBit;
  TSeam<int(uint16_t itemId)> MaidLookCode;
  // The local player took an NPC's look or its own back: the status and character windows
  // show the new look (nothing).
  TSeam<void()> OwnLookChanged;
  // The automatic play's settings as its window keeps them (all off, nothing counted, the
  // death limits 3).
  TSeam<TAutoPlayOverlaySettings()> AutoPlaySettings;
  // The channel's name: the system window's chosen text, or the server's name ("").
  TSeam<std::string()> ChannelName;
  // The utensil manager's making slot 1..5 (empty: nothing is made) and a recipe's making
  // time in minutes (0).
  TSeam<TMakingRecord(int slot)> MakingRecord;
  TSeam<uint16_t(uint16_t recipeId)> RecipeMinutes;
};

extern TFigureDataNeighbours FigureDataNeighbours;
