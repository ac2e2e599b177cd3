#pragma once
// What the player's timed effects and state notices use of the item table, the second
// notice box and the timed question, which are built above the figures. The owner fills
// them from its install function; an empty entry answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"
#include "support/seam_calls.h"

struct TPlayerStateNeighbours {
  // The item table's name of an item (empty when unknown).
  TSeam<std::string(uint16_t itemId)> ItemName;
  // A question that goes by itself after `seconds`; its OK runs `ok` (no question).
  TSeam<void(const std::string& text, uint32_t seconds, std::function<void()> ok)> AskTimed;
  // The points message's takers, asked in this order; the first that answers true ends it,
  // else the rest is shown as a notice and a chat line (each: not mine).
  // The points shop takes the sum while it is shown (and shows none yet), whoever else took
  // it; the answer says the balance line is its own: none while it is shown, its quiet mark's
  // chat line (said by it) when no one else took the sum.
  TSeam<bool(int32_t points, bool takenElsewhere)> PointsShopTakesPoints;
  TSeam<bool(int32_t)> MallTakesPoints;      // the item mall open: it takes the sum
  TSeam<bool(int32_t)> MiniGameTakesPoints;  // a running prize game takes the sum
  // The player's adventure (VIP) level changed (35/12): the friends table's and the member
  // table's records of the player follow it (nothing).
  TSeam<void(int32_t id, uint8_t level)> AdventureLevelChanged;
};

extern TPlayerStateNeighbours PlayerStateNeighbours;
