#pragma once
// The closing prompt `TDZ_WillCloseForm1`: tells the player that the connection is gone (or
// cannot be made) and offers the ways out: back to the login screens, leave, or end. The
// shell opens it through the transport's hooks. There is no updater beside the client, so
// "更新" closes the client like "離開", without the closing question.
//
// The same unit holds the small command menus made of plain text buttons: the platform
// column at the right screen edge, the popup and its fight, system, team and friend menus,
// and the pose menu. Nothing in the game opens them; what their entries do beyond the menus
// goes through `CommandMenuNeighbours`.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/DZ_Transport.h"
#include "support/seam.h"
#include "ui/se_UI.h"

class TSe_Editor;

// What the closing prompt reaches of the shell; an empty entry does nothing.
struct TClosingPromptNeighbours {
  // The client reset back to the login screens.
  TSeam<void()> ResetSession;
  // The main form closes without its closing question.
  TSeam<void()> CloseMainForm;
};
extern TClosingPromptNeighbours ClosingPromptNeighbours;

// A button of the command family: "btn_module_1" with a white caption.
TSe_Button* MakeModuleButton(TSe_GrBasic& Owner, const std::string& Caption, int32_t X, int32_t Y,
                             int32_t Width, int32_t Height, TNotifyEvent OnClick);

class TDZ_WillCloseForm1 : public TSe_Form {
 public:
  static constexpr uint32_t kCloseDelayMs = 100;

  TDZ_WillCloseForm1();

  // The transport's hooks: the reason shown (with "上一頁" and "離開" when asked), and the
  // buttons a notice chooses.
  void ShowReason(const std::string& Text, bool BackAndLeave);
  void SetButtons(const TClosingButtons& Buttons);

  void BackClick();
  void LeaveClick();
  void EndClick();
  void UpdateClick();

  void Hide() override;
  // The close that Leave and End asked for, once its time has come.
  void Process() override;

  TSe_Button* LeaveButton = nullptr;
  TSe_Button* BackButton = nullptr;
  TSe_Button* EndButton = nullptr;
  TSe_Button* UpdateButton = nullptr;
  TSe_Editor* ReasonEditor = nullptr;
  bool ClosePending = false;
  uint32_t CloseRequested = 0;  // tick count

 private:
  void CloseLater();
};

extern TDZ_WillCloseForm1* DZ_WillCloseForm1;

// Connects the prompt to a transport's hooks.
void ConnectClosingPrompt(TTransportHooks& Hooks);

// What the command menus reach of parts not built yet; an empty entry does nothing or
// answers 0. The main form's mouse mode, the near humans, the mouse, the requests, the sounds,
// the player's poses, the volume window and the close lie below the menus and are called
// directly.
struct TCommandMenuNeighbours {
  // The player's team role: 0 none, 1 leader, 2 member.
  TSeam<uint8_t()> TeamRole;
  // The team state of every member in the player's team list, and of the player, cleared.
  TSeam<void()> ClearTeam;
  // The leave-team request's leader id.
  TSeam<int32_t()> LeaderId;
};
extern TCommandMenuNeighbours CommandMenuNeighbours;

// A sub-menu: kept inside the 800 x 600 screen when shown.
class TCommandMenu : public TSe_Form {
 public:
  void Show() override;
};

// The column of six buttons at the right screen edge, sliding in and out.
class TBK_GamePlatform : public TSe_Form {
 public:
  static constexpr int32_t kShownLeft = 770;
  static constexpr int32_t kHiddenLeft = 800;

  TBK_GamePlatform();
  // The mouse in or out of the band at the right edge turns the slide round.
  void TrackMouse(int32_t X, int32_t Y);
  void Slide();
  // The slide runs every frame while it is under way, also while the window is hidden.
  void Process() override;

  std::vector<TSe_Button*> Buttons;
  int32_t SlideSpeed = 5;
  int32_t ShownWidth = 30;
  int32_t SlideOffset = 0;
  bool Sliding = false;
};

class TBK_GamePopupMenu : public TSe_Form {
 public:
  TBK_GamePopupMenu();
  void FightClick();
  void SystemClick();
  void FriendClick();
  void TeamClick();

 private:
  // Hides the popup; hides a shown menu, or shows it centred on the mouse (unless a popup is
  // marked open).
  void ToggleAtMouse(TSe_Form* Menu);
};

class TBK_GameFight : public TCommandMenu {
 public:
  TBK_GameFight();
  void WatchClick();
  void JoinClick();
  void PkClick();
};

class TBK_GameSystem : public TCommandMenu {
 public:
  TBK_GameSystem();
  void VolumeClick();
  void LogOutClick();
  void LeaveClick();
};

class TAC_ICQSystem : public TCommandMenu {
 public:
  TAC_ICQSystem();
};

class TCY_SystemTeam : public TCommandMenu {
 public:
  TCY_SystemTeam();
  void JoinClick();
  void LeaveTeamClick();
  void DisbandClick();
  // Follows the mouse with "加入隊" centred under it; only its buttons are drawn.
  void Draw() override;

  TSe_Button* JoinButton = nullptr;
};

class TCY_ActPose : public TCommandMenu {
 public:
  TCY_ActPose();
};

extern TBK_GamePlatform* BK_GamePlatform;
extern TBK_GamePopupMenu* BK_GamePopupMenu;
extern TBK_GameFight* BK_GameFight;
extern TBK_GameSystem* BK_GameSystem;
extern TAC_ICQSystem* AC_ICQSystem;
extern TCY_SystemTeam* CY_SystemTeam;
extern TCY_ActPose* CY_ActPose;

// The loader's makers of the prompt and the menus, and the prompt's default neighbours.
void InstallClosingPrompt();
