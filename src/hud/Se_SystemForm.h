#pragma once
// The options window's session state: the server switch it runs (pending, then running,
// with the saved account and password and the target), group 95's name and address that the
// server list writes, and the pending switch to a named server that the scene entry
// checks. The window itself comes with the main-screen windows; this is what the login road
// and the controller use of it.
#include <cstdint>
#include <string>

class TSe_SystemForm {
 public:
  // Drops the pending request: no server switch.
  void ClearPending() { SwitchState = 0; }
  // The scene entry's check: the pending-switch flag holds only when the pending server is
  // the current one; the pending name is used up.
  void CheckPendingServer();

  // 0 none; 1 pending (the server's switch message); 2 running (the frame loop began it).
  uint8_t SwitchState = 0;
  // The account and password of the automatic re-login (never logged).
  std::string SavedAccount;
  std::string SavedPassword;
  std::string SwitchAddress;
  uint8_t SwitchToGroup95 = 0;
  std::string Group95Name;
  std::string Group95Address;
  // When the pending switch was asked for (tick count); due 3 seconds later. A cleared
  // timer is never due.
  bool PendingTimed = false;
  uint32_t PendingTick = 0;
  bool IsPendingDue() const;
  // The web notices of the password change's answer: http and https pages only, opened
  // without a shell; the text is not shown.
  void OpenUrlWithText(const std::string& text, const std::string& address);
  void OpenUrl(const std::string& address);
  uint8_t PendingServerSwitch = 0;
  std::string PendingServerName;
  std::string CurrentServerName;
};

// The one options window, while it exists.
extern TSe_SystemForm* Se_SystemForm;

// Gives the controller the options window's parts of the scene entry and the game-screen
// switch.
void InstallSystemFormSession();
// Gives the login road the options window's server switch, its switch target and its web
// notices.
void InstallSystemFormLogin();
