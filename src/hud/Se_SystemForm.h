#pragma once
// The system options window: the player's local options (music and sound switches and
// volumes, chat channel colours, the battle presentation switch), the server switches (PK,
// joining battles, trading, teaming) with their requests, the buttons to the related
// windows, the return to a rebirth point, logging out and quitting. It also keeps the
// session state other parts read: the pending server switch (pending, then running, with
// the saved account and password and the target), the cross-server mode and group 95's
// name and address that the server list writes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hud/PlayerSettings.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class TFConnect;
class TForm1;

// What the window reaches of windows and states built elsewhere; an empty entry does
// nothing or answers no.
struct TSystemFormNeighbours {
  // The window-group manager: hides the item-mall windows; puts the talk panel back.
  TSeam<void()> HideMallForms;
  TSeam<void()> RestoreTalkPanel;
  // Windows the buttons show or hide.
  TSeam<void()> ToggleTradeLock;
  TSeam<void()> ToggleTitleWindow;
  TSeam<void()> ToggleBlackList;
  TSeam<void()> ToggleOnlineTips;
  TSeam<void()> ShowTopUp;
  TSeam<void()> ToggleExchangeCode;
  TSeam<void()> ToggleVip;
  TSeam<void()> ShowPaymentChoice;
  // What refuses the return to a rebirth point: the scene is a home, an event runs, a
  // vehicle is in use, automatic gathering runs, a trade window is open (a PK arena scene
  // refuses it too, from the world's scene rules); and whether the player has saved a
  // record point.
  TSeam<bool()> InHomeScene;
  TSeam<bool()> EventRunning;
  TSeam<bool()> VehicleInUse;
  TSeam<bool()> AutoGathering;
  TSeam<bool()> TradeWindowsOpen;
  TSeam<bool()> RecordPointSaved;
  // The main form's idle (automatic play) mode.
  TSeam<bool()> IdleMode;
  // The compound window's current choices, which the options save writes beside its own
  // (none: what the file holds stays).
  TSeam<TCompoundSettings()> CompoundChoice;
};
extern TSystemFormNeighbours SystemFormNeighbours;

class TSe_SystemForm : public TSe_Form {
 public:
  static constexpr int kSteps = 8;
  static constexpr int kSwitches = 11;
  // The farewell clip's wait before leaving or quitting.
  static constexpr uint32_t kFarewellMs = 3200;

  TSe_SystemForm();

  void Show() override;
  void Hide() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  // Steps: 1 music volume, 2 sound volume (0..10), 3..7 the five channel colours, 8 a sixth
  // colour (1..10).
  void ArrowClick(int Kind);
  void SetVolumeStep(int Kind, int Value);
  void ResetChannelColors();
  // Switches 1..11: 1 on, 2 off (4 and 5: 1..5).
  void SetSwitch(int Position, uint8_t State);
  void SwitchClick(int Position);
  void BattleSwitchClick();
  void RefreshSwitchPictures();
  void ApplySoundSettings();
  void ButtonClick(int Number);
  uint8_t Step(int Position) const;
  uint8_t Switch(int Position) const;

  // The options keys of the player's settings file.
  void LoadSettings();
  void SaveSettings();

  // The return to a rebirth point: the refusals, then the question of the place.
  void ReturnToRebirthPoint();
  void ChooseReturnPoint(int Index);
  void ConfirmReturn();
  // The automatic play's return to town.
  void ReturnToTown();
  // The trade safety lock's button, shown while the server offers the lock.
  TSe_FixedButton* ExchangeLockButton = nullptr;

  // Logging out (8) and quitting (9): the question, then the farewell clip and its wait.
  void AskLeave(int Button);
  void CancelQuestion();
  void ConfirmLeave(int Button);
  // The farewell clip's name for the player ("10" and the role model) or the fighting pet
  // ("20" and its voice number, "30" and its voice set); empty when there is none.
  std::string ChooseFarewellClip();
  void LeaveGame();
  void QuitGame();

  // The server's move to the cross server (1) or back (2).
  void RevServerMove(uint8_t Variant);
  void SetPendingRequest(const std::string& Account, const std::string& Password);
  // Drops the pending request and overwrites its account and password.
  void ClearPending();
  bool IsPendingDue() const;
  // The scene entry's check of the cross-server mode.
  void CheckCrossServer();
  void ClearCrossServer();
  // The re-login after a role list enters the remembered role slot.
  void ReloginAfterRoleList();

  // The scene entry's check: the pending-switch flag holds only when the pending server is
  // the current one; the pending name is used up.
  void CheckPendingServer();

  // The web notices of the password change's answer: http and https pages only, opened
  // without a shell; the text is not shown.
  void OpenUrlWithText(const std::string& text, const std::string& address);
  void OpenUrl(const std::string& address);

  // The return destination chosen last: 1 beach, 2 record point, 3 playground.
  uint8_t ReturnPoint = 1;
  std::array<uint8_t, kSteps + 1> Steps{};
  std::array<uint8_t, kSwitches + 1> Switches{};
  // The character whose settings the window holds (0 none yet): a hide saves them only into
  // that character's file.
  int32_t SettingsOwner = 0;
  // The battle presentation switch: 0 on, 1 off.
  uint8_t BattleSwitch = 0;

  // 0 none; 1 pending (the server's switch message); 2 running (the frame loop began it).
  uint8_t SwitchState = 0;
  // The account and password of the automatic re-login (never logged or shown).
  std::string SavedAccount;
  std::string SavedPassword;
  // The cross-server address and mode, and the second address (group 95 of SERVER.INI).
  std::string SwitchAddress;
  uint8_t SwitchToGroup95 = 0;
  std::string Group95Name;
  std::string Group95Address;
  // When the pending switch was asked for (tick count) and its delay in seconds. A cleared
  // timer is never due.
  bool PendingTimed = false;
  uint32_t PendingTick = 0;
  uint32_t PendingDelayS = 3;
  // 2 while the re-login waits for the role list; the role slot it enters.
  uint8_t ReloginState = 0;
  uint8_t ReloginSlot = 1;
  uint8_t PendingServerSwitch = 0;
  std::string PendingServerName;
  std::string CurrentServerName;

  std::array<TSe_FixedButton*, kSwitches + 1> SwitchButtons{};
  TSe_FixedButton* BattleButton = nullptr;
  int32_t BarPic = -1;
  int32_t BarFillPic = -1;

 private:
  void ShowSwitchPicture(int Position);
  bool Refuse(bool Condition, const std::string& Text, int32_t Ms);
};

// The one options window, while it exists.
extern TSe_SystemForm* Se_SystemForm;

// The figure-information window: ten check boxes of what the scene shows about figures.
class TTH_HuminfoForm : public TSe_Form {
 public:
  TTH_HuminfoForm();
  void Show() override;
  void Draw() override;
  void Refresh();
  void BoxClick(int K);
  void Apply();

  std::array<uint8_t, 11> Boxes{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<uint8_t, 11> Pending{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  std::array<TSe_FixedButton*, 11> BoxButtons{};
};
extern TTH_HuminfoForm* TH_HuminfoForm;

// The channel window: five chat channel switches applied with OK and reported to the server.
class TTH_channelForm : public TSe_Form {
 public:
  TTH_channelForm();
  void Show() override;
  void SwitchClick(int K);
  void Apply();
  void SetMask(uint8_t Mask);
  uint8_t Mask() const;

  std::array<uint8_t, 6> Switches{1, 1, 1, 1, 1, 1};
  std::array<uint8_t, 6> Pending{1, 1, 1, 1, 1, 1};
  uint8_t SentMask = 0x1F;
  std::array<TSe_FixedButton*, 6> SwitchButtons{};

 private:
  void ShowPictures();
};
extern TTH_channelForm* TH_channelForm;

// The billing window: its memo lines by the server's answer and the button that asks to
// change to the monthly fee.
class Tjo_Charge : public TSe_Form {
 public:
  Tjo_Charge();
  // The three states of the server's answer; an unreadable date leaves its lines out.
  void RevCharge(uint8_t State, uint16_t Points, const std::string& DateText);
  std::vector<std::string> Lines;
  TSe_FixedButton* ChangeButton = nullptr;
};
extern Tjo_Charge* jo_Charge;

// The options window's requests and server messages (switches, points, billing, the server
// move and its notices, the return, the leave) into the connection.
void InstallOptionMessages(TFConnect& connect);
// The loader makers of the windows and the sound manager's entries that the options window
// fills.
void InstallSystemForm();
// The main form's leave and quit when a farewell wait falls due.
void SetUpSystemForm(TForm1& form);
// Gives the controller the options window's parts of the scene entry and the game-screen
// switch.
void InstallSystemFormSession();
// Gives the login road the options window's server switch, its switch target and its web
// notices.
void InstallSystemFormLogin();
