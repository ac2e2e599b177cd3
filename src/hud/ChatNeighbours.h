#pragma once
// What the chat window and its input bar reach of windows and lists built in folders above
// the main screen (friends, organisation, marriage, the black list, mail, GM tools, the
// fight model). Every entry has one fact behind it; an empty entry answers "no" or nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "support/seam.h"

// A person of the friends table, the organisation member table or the marriage card.
struct TChatContact {
  int32_t Id = 0;
  std::string Name;
  uint8_t State = 0;  // 3: not reachable
  // The looks the list draws a face from.
  uint8_t BodyType = 0;
  uint8_t Look = 0;
  uint8_t VipLevel = 0;
};

// The player's fight counters the input bar shows in a battle.
struct TFightCounters {
  uint8_t Kind = 0;  // 1 or 2: which picture
  int32_t Value = 0;
  int32_t Second = 0;
  uint8_t Side = 0;
};

struct TChatNeighbours {
  // The local block list and the black list window (id and name both match).
  TSeam<bool(int32_t id)> IsBlockedPlayer;
  TSeam<bool(int32_t id, const std::string& name)> IsBlacklisted;
  // The friends list has been loaded.
  TSeam<bool()> FriendsLoaded;
  TSeam<std::optional<TChatContact>(int32_t id)> FriendById;
  TSeam<std::optional<TChatContact>(const std::string& name)> FriendByName;
  TSeam<std::optional<TChatContact>(int32_t id)> OrgMemberById;
  TSeam<std::optional<TChatContact>(const std::string& name)> OrgMemberByName;
  // The spouse of the marriage card, when the player is married.
  TSeam<std::optional<TChatContact>()> Spouse;
  // The copy pop-up of a chat line: the line's whole text at a screen point; its state.
  TSeam<void(const std::string& text, int32_t x, int32_t y)> ShowCopyPopup;
  TSeam<void()> HideCopyPopup;
  TSeam<bool()> CopyPopupShown;
  // The mail box window; the mail composer's memo (typed emoticon codes, its focus).
  TSeam<void()> ShowMailBox;
  TSeam<void(const std::string& code)> TypeIntoMailMemo;
  TSeam<bool()> MailMemoFocused;
  // The name field of the black list window; the levelling-contract and blessing-balloon
  // windows (open, and their name field).
  TSeam<void(const std::string& name)> SetBlackListName;
  TSeam<bool()> ContractWindowOpen;
  TSeam<void(const std::string& name)> SetContractName;
  // The auto-play window: shown by the remote's left click, its second handler on the right.
  TSeam<void()> ShowAutoPlay;
  TSeam<void()> AutoPlaySecond;
  // Organisation and alliance membership.
  TSeam<bool()> HasOrganisation;
  TSeam<bool()> HasAlliance;
  // The player stands in an own home with a transceiver (a utensil of tool kind 1).
  TSeam<bool()> HomeTransceiver;
  // The GM form's "戴耳機" box (unticked when empty).
  TSeam<bool()> GmEarphone;
  // The rising word over the player (the experience notice's "ExpUP").
  TSeam<void(const std::string& word)> ShowRisingWord;
  // The fight model's counters and side.
  TSeam<std::optional<TFightCounters>()> FightCounters;
  // The mail composer's muted flag (the server's ban on the player's own texts).
  TSeam<bool()> Muted;
  // The emote window's quick phrase k (1..5) as kept in the hot-key file; empty when unset.
  TSeam<std::string(int phrase)> QuickPhrase;
};
extern TChatNeighbours ChatNeighbours;
