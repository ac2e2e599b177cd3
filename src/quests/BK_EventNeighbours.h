#pragma once
// What the event manager uses of the windows, the figures' movement and the subsystems not
// built yet. Each owner fills in its entries when it lands; until then an empty entry does
// nothing, answers the default noted, or (for the figure steps) does the least the scene
// load needs.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "support/seam.h"

class THuman;

struct TEventNeighbours {
  // The player's task mark n, 0 or 1 (default 0); the task window's request 24/5.
  TSeam<uint8_t(int mark)> TaskMark;
  TSeam<void()> SendTaskCheck;
  // The scene's tents freed; the three house utensils that are missing on a home's indoor
  // floor reloaded.
  TSeam<void()> ClearCamps;
  TSeam<void()> ReloadHouseUtensils;
  // The way-mark window: shown (when hidden) and placed at a map point, or hidden.
  TSeam<void(int32_t x, int32_t y)> PlaceWayMark;
  TSeam<void()> HideWayMark;
  // The mall windows hidden.
  TSeam<void()> HideMallForms;
  // The point top-up window is shown: the trigger check rests (default: not shown).
  TSeam<bool()> TopUpShown;

  // What the steps and announcements of a running event use of later parts.
  // A figure starts the action of a pose; direction 255 keeps its facing (default nothing).
  TSeam<void(THuman& figure, uint8_t pose, uint8_t direction, uint8_t previous)> DoAction;
  // Plays the film "sty\<number>.sty"; false when there is no film player (default false:
  // the step is done and no film mode is set). The running film ends and the next queued
  // one starts (default nothing).
  TSeam<bool(int32_t number)> PlayFilm;
  TSeam<void()> EndFilm;
  // The NPC service window hidden; the NPC shop window's mode set, an item added to its
  // list, the window shown (default nothing).
  TSeam<void()> HideInterForm;
  TSeam<void(uint8_t mode)> SetShopMode;
  TSeam<void(uint16_t item)> AddShopItem;
  TSeam<void()> ShowShopWindow;
  // An item's price and price byte (default 0 and 0).
  TSeam<std::pair<int32_t, uint8_t>(uint16_t item)> ItemPrice;
  // A map NPC's state set through the team manager (default nothing).
  TSeam<void(uint16_t npc, uint8_t state)> SetMapNpcState;
  // The points shop's questions: raise the player's level, the selected pet's, and the
  // pet's refusal with the whole message (default nothing).
  TSeam<void()> AskPlayerLevelUp;
  TSeam<void()> AskPetLevelUp;
  TSeam<void(std::string_view message)> ShowPetLevelRefusal;
  // The star map is busy: the next step waits and a click on an event NPC does nothing
  // (default no).
  TSeam<bool()> StarMapBusy;
  // The id of the home's owner (default 0).
  TSeam<int32_t()> HomeOwnerId;
  // The player's task counters were loaded anew: the robot maid's dialogue starts over
  // (default nothing).
  TSeam<void()> ResetMaidMenu;
  // The blessing's message entry was put away: the balloon window that chose the receiver
  // goes with it and lets the balloon go (default nothing).
  TSeam<void()> HideBalloonWindow;
};

extern TEventNeighbours EventNeighbours;
