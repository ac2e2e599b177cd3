#pragma once
// What the main screen's shared checks and procedures ask of windows and managers built
// above them or later; an empty entry answers the default its comment states.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/registry.h"
#include "support/seam.h"

class TSe_GrBasic;

// What a window's slot record keeps of an item beside the icon.
struct TPopSlotRecord {
  uint16_t Inlay = 0;
  uint16_t Content = 0;
  int64_t Used = 0;
};

struct THudNeighbours {
  // The trade-lock window exists and has its lock loaded (false: no lock refuses anything).
  TSeam<bool()> TradeLockLoaded;
  // A window of the careers, points shop, park, notice board, cash machines or furniture
  // mail that takes every press while it is up: each feature with such windows listens, and
  // any of them answering yes is enough (no listener: false).
  TListeners<bool()> BlockingWindowShown;
  // The mini-map sign of entry `index` of the event manager's first (kind 2) or second
  // (kind 3) object list; an index outside the list or an empty entry changes nothing.
  TSeam<void(uint8_t kind, uint16_t index, uint8_t sign)> SetObjectSign;
  // The button bars: the friends list's size (0), the item mall's list received (false),
  // the mall window shown or hidden, answering whether it is now visible (false), the player on one
  // of the home's special floors (false), the lottery window shown (false) and its own counter (0).
  TSeam<int()> FriendCount;
  TSeam<bool()> MallListReceived;
  TSeam<bool()> ToggleMall;
  TSeam<bool()> OnHomeSpecialFloor;
  TSeam<bool()> LotteryWindowShown;
  TSeam<int()> LotteryCount;
  // The function bar's activity button shows or hides the activity list, its lottery button
  // shows the lottery window (nothing).
  TSeam<void()> ToggleActivityList;
  TSeam<void()> ShowLottery;
  // The function bar's PK button shows or hides the arena window (nothing).
  TSeam<void()> TogglePkForm;
  // The item pop-up: the slot record of a window of the used-amount table (by icon name or
  // source kind, none: the bag slot is read); the utensil stall's preview icon, which shows
  // no pop-up (false); the comparison window built beside the pop-up for an item (id, the
  // icon's source kind and compare switch, the pop-up's left, the icon's x) and hidden; the
  // player's counter of item 34649 (0) and his refill stores 1 and 2 (0).
  TSeam<std::optional<TPopSlotRecord>(const std::string& iconName, uint8_t sourceKind,
                                      int32_t slot)>
      WindowSlotRecord;
  TSeam<bool(const TSe_GrBasic* icon)> IsStallPreviewIcon;
  TSeam<void(int32_t itemId, uint8_t sourceKind, uint8_t compareSwitch, int32_t popupLeft,
             int32_t iconX)>
      ShowItemCompare;
  TSeam<void()> HideItemCompare;
  TSeam<int32_t()> Item34649Count;
  TSeam<int64_t(int store)> RefillStore;
  // The main screen's bars come back: the mini-map when the map has one, the world mini-map
  // when the scene has one (neither in the short memory mode), and the way mark exactly when
  // the player is indoors at home (nothing).
  TSeam<void()> ShowMapViews;
  // Hiding the house window group also switches the experience box's automatic use off
  // (nothing).
  TSeam<void()> SwitchOffExpAutoUse;
};
extern THudNeighbours HudNeighbours;
