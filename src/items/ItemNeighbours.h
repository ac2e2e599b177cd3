#pragma once
// What the bag, the stores and the item messages ask of the parts built above the items:
// the notice boxes, the chat window, the event manager's treasure light, the running
// mini-game, and the windows that follow the bag. Each owner fills its entry in; an empty
// entry does nothing or answers the default noted.
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

struct TItemNeighbours {
  // A chat line of `kind` (0 system reminder, 10 plain).
  TSeam<void(const std::string& text, uint8_t kind)> AddChatLine;
  TSeam<void(const std::string& file)> PlaySound;
  // The item's picture as a light over the player (kind 1).
  TSeam<void(int32_t x, int32_t y, uint8_t kind, uint16_t itemId)> AddTreasureLight;
  // The furniture-stall buyer's view, when open, clears its slots and marks the bag again.
  TSeam<void()> RefreshStallBuyer;
  // The repair window and the plier (crystal removal) window refresh before an item of theirs
  // expires.
  TSeam<void()> RefreshRepairWindow;
  TSeam<void()> RefreshPlierWindow;
  // The hot-key bar reads the bag again.
  TSeam<void()> HotKeyBagChanged;
  // The speaker box's yes/no question; `yes` runs on the yes answer.
  TSeam<void(const std::string& text, std::function<void()> yes)> AskYesNo;
  // The same question closing itself unanswered after `ms`.
  TSeam<void(const std::string& text, int32_t ms, std::function<void()> yes)> AskTimed;
  // The item bank window's withdrawal (30/6) and storing (30/7) ended: its pending flag and
  // marks are cleared and its locked cells shown normal again.
  TSeam<void()> ReleaseBankWithdrawal;
  TSeam<void()> ReleaseBankStoring;
  // The server opens the item bank window (29/6).
  TSeam<void()> ShowItemBankWindow;

  // Express delivery. A chat line of a speaker (the chat window's line of that player, with
  // its kind and colour).
  TSeam<void(int32_t speakerId, const std::string& text, uint8_t kind, uint8_t colour)>
      AddSpeakerChatLine;
  // The pet is the one offered in the pet-trade menu (no); the pet of the forage window (no).
  TSeam<bool(int32_t petId)> PetInTrade;
  TSeam<bool(int32_t petId)> PetForaging;
  // The express window: shown with the pet it sends (nothing); whether the player asked it
  // to stop the running delivery (no); a delivery started (its stop request cleared and the
  // window refreshed) and ended (its stop request cleared and its state reset) (nothing).
  TSeam<void(int32_t petId)> ShowExpressWindow;
  TSeam<bool()> ExpressStopAsked;
  TSeam<void()> ExpressStarted;
  TSeam<void()> ExpressEnded;
  // The id of the pet out on a delivery (0: none), which the dog bone does not send out.
  TSeam<int32_t()> ExpressPetId;
};
extern TItemNeighbours ItemNeighbours;
