#pragma once
// What the item windows ask of the parts built above the items: the fight's item command,
// the hot-key bar, and the running uses a right click ends. Each owner fills
// its entry; an empty one does nothing or answers the default noted.
#include <cstdint>
#include <functional>

#include "support/seam.h"

struct TItemWindowNeighbours {
  // The acting fighter's command becomes the use of the item in the bag slot.
  TSeam<void(uint16_t itemId, int slot)> FightUseItem;
  // The hot-key bar holds the item: the next click on one of its slots stores it.
  TSeam<void(uint16_t itemId)> HotKeyHoldItem;
  // The automatic play runs with the remote control of the bag slot, and stops.
  TSeam<void(int slot)> StopAutoPlayWith;
  // The charm magnet's window, when active, stops.
  TSeam<void()> StopMagnet;
  // The player is on the cross-server line (default: no).
  TSeam<bool()> CrossServerLine;
  // The compound window's two keys of this player's settings file: the middle-alchemy box
  // (0 or 1) and the high-alchemy level (0: not chosen). Reading gives false (nothing read)
  // without a file of this player (the default); writing keeps them (default: not kept).
  TSeam<bool(uint8_t& middleUse, uint8_t& highLevel)> LoadCompoundSettings;
  TSeam<void(uint8_t middleUse, uint8_t highLevel)> SaveCompoundSettings;
};

extern TItemWindowNeighbours ItemWindowNeighbours;
