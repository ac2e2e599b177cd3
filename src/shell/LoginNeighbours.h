#pragma once
// What the login windows and the login messages reach of parts built above the shell or by
// other features. An empty entry does nothing (or answers 0, empty or false).
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"

class TMessageView;

struct TLoginNeighbours {
  // The character selection takes the role list 63/1 (the message from its sub-code on):
  // fills its slots and shows itself.
  TSeam<void(TMessageView& message)> RevRoleList;
  // The character selection, character creation or its password page is up; hides them
  // (the transport's disconnect asks beside the account window).
  TSeam<bool()> SelectionWindowsVisible;
  TSeam<void()> HideSelectionWindows;
  // The speaker message box (Se_TalkMsgFormPlus): the login time-out's text.
  TSeam<void(const std::string& text, uint32_t ms)> ShowSpeakerMessage;
  // The question box with numbered choices ("1.xxx\r2.yyy"); `chosen` gets the 1-based
  // choice.
  TSeam<void(const std::string& text, const std::string& choices, TSeam<void(int choice)> chosen)>
      AskChoice;
  // The shared yes/no question box with the player as its speaker.
  TSeam<void(const std::string& text, std::function<void()> yes, std::function<void()> no)>
      AskYesNo;

  // The options window: its server switch state (0 none, 1 pending, 2 running), the switch
  // target (group 95 of SERVER.INI), the account and password kept for the re-login, and
  // whether the switch goes to group 95's server (so the player comes there by a switch;
  // else it logs in again on the remembered one).
  TSeam<uint8_t()> SwitchState;
  TSeam<void(const std::string& name)> SetSwitchTargetName;
  TSeam<void(const std::string& address)> SetSwitchTargetAddress;
  TSeam<std::string()> SavedAccount;
  TSeam<std::string()> SavedPassword;
  TSeam<bool()> SwitchedToGroup95;
  // The frame loop's server-switch wait: the pending switch's 3 seconds have passed; group
  // 95's address; the switch has begun (state 2, its timer cleared).
  TSeam<bool()> IsPendingDue;
  TSeam<std::string()> SwitchAddress;
  TSeam<void()> SwitchStarted;
  // The options window's re-login step after a role list (enters the remembered slot when
  // its state is 2).
  TSeam<void()> ReloginAfterRoleList;
  // The options window's web notices of answer 35/1.
  TSeam<void(const std::string& text, const std::string& address)> OpenUrlWithText;
  TSeam<void(const std::string& address)> OpenUrl;
  // The utensil manager's per-slot marks reset (TUtensilManage.ResetMarks).
  TSeam<void()> ResetUtensilMarks;
};
extern TLoginNeighbours LoginNeighbours;
