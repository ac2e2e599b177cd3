/*
 * Runs the prompt shown when the connection is lost, and a set of small button menus. The
 * transport reaches the prompt through hooks: a reason goes into the editor, buttons are chosen,
 * and a click either resets the session or ends in a posted close message. Leave and End close
 * from Process after a short delay, Update at once. The menus reach each other through global
 * window pointers, which may be null, and pass choices on as mouse modes, requests or poses.
 * InstallClosingPrompt registers the makers, so it has to run before the loader makes these
 * windows.
 */
#include "hud/DZ_WillCloseForm1.h"

#include <algorithm>

#include "characters/DZ_Player.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "sound/JK_sound_vol.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/se_Editor.h"

TClosingPromptNeighbours ClosingPromptNeighbours;
TCommandMenuNeighbours CommandMenuNeighbours;

TDZ_WillCloseForm1* DZ_WillCloseForm1 = nullptr;
TBK_GamePlatform* BK_GamePlatform = nullptr;
TBK_GamePopupMenu* BK_GamePopupMenu = nullptr;
TBK_GameFight* BK_GameFight = nullptr;
TBK_GameSystem* BK_GameSystem = nullptr;
TAC_ICQSystem* AC_ICQSystem = nullptr;
TCY_SystemTeam* CY_SystemTeam = nullptr;
TCY_ActPose* CY_ActPose = nullptr;

namespace {

constexpr int32_t kScreenWidth = platform::kFrameWidth;
constexpr int32_t kScreenHeight = platform::kFrameHeight;
constexpr uint16_t kWillCloseForm1White = 0xFFFF;
// The main form's caption, which the reason editor holds until a reason comes.
constexpr std::string_view kMainCaption = "星砂秘域《碧海浮城記》"_b5;

uint32_t Ticks() {
  return platform::GetClock().GetTickCount();
}

// A value other than kShow or kHide leaves the button as it is, so a notice can change some
// buttons and keep the rest.
void Apply(TSe_GrBasic* Button, TButtonShow Show) {
  if (Show == TButtonShow::kShow) Button->SetVisible(true);
  if (Show == TButtonShow::kHide) Button->SetVisible(false);
}

}  // namespace

// Some callers pass a null OnClick, for a button with a caption but no action. Most handlers
// capture their window, so a button must not outlive it.
TSe_Button* MakeModuleButton(TSe_GrBasic& Owner, const std::string& Caption, int32_t X, int32_t Y,
                             int32_t Width, int32_t Height, TNotifyEvent OnClick) {
  auto* button = TSe_GrBasic::Create<TSe_Button>(Owner);
  button->SetPicture("btn_module_1", X, Y, Width, Height, false, 0, 0, 0, 0);
  button->SetCaption(Caption);
  button->TextColor = kWillCloseForm1White;
  button->OnMouseUp = std::move(OnClick);
  return button;
}

// ---------------------------------------------------------------------------------------------
// The closing prompt

TDZ_WillCloseForm1::TDZ_WillCloseForm1() {
  Name = "TDZ_WillCloseForm1";
  SetVisible(false);
  // After a drop its buttons are the only way on: Esc does not put it away.
  EscClosable = false;
  SetPicture("panel15", 300, 80, 200, 150, true, 0, 0, 50, 50);
  SetBorders(15, 15, 15, 15);
  // Leave spans x 32 to 88 and End 60 to 116, while Back and Update both start at 102: only one of
  // each pair can show at a time.
  LeaveButton = MakeModuleButton(*this, "離開"_b5, 32, 110, 56, 20, [this] { LeaveClick(); });
  BackButton = MakeModuleButton(*this, "上一頁"_b5, 102, 110, 56, 20, [this] { BackClick(); });
  EndButton = MakeModuleButton(*this, "結束"_b5, 60, 110, 56, 20, [this] { EndClick(); });
  UpdateButton = MakeModuleButton(*this, "更新"_b5, 102, 110, 56, 20, [this] { UpdateClick(); });
  // All four start hidden; ShowReason, SetButtons or BackClick picks the ones to show.
  for (TSe_GrBasic* button : {LeaveButton, BackButton, EndButton, UpdateButton}) {
    button->SetVisible(false);
  }
  ReasonEditor = Create<TSe_Editor>(*this);
  ReasonEditor->SetPicture("editorBG", 10, 25, 180, 22, true, 0, 0, 50, 20);
  ReasonEditor->InputColor = kWillCloseForm1White;
  ReasonEditor->SetText(std::string(kMainCaption));
}

// With BackAndLeave false the buttons stay as they were last set. The text is given on each call
// because Hide empties the editor.
void TDZ_WillCloseForm1::ShowReason(const std::string& Text, bool BackAndLeave) {
  ReasonEditor->SetText(Text);
  if (BackAndLeave) {
    // Update shares Back's place and End overlaps Leave: the pair stands alone.
    SetButtons({TButtonShow::kShow, TButtonShow::kHide, TButtonShow::kShow, TButtonShow::kHide});
  }
  Show();
}

void TDZ_WillCloseForm1::SetButtons(const TClosingButtons& Buttons) {
  Apply(BackButton, Buttons.Back);
  Apply(UpdateButton, Buttons.Update);
  Apply(LeaveButton, Buttons.Leave);
  Apply(EndButton, Buttons.End);
}

// Works from either state: an open prompt hides, a closed one comes up with Back and Leave. Both
// ways go on to reset the session, drop the pending request and clear the cross-server choice.
void TDZ_WillCloseForm1::BackClick() {
  TSe_EventScope scope;
  if (Visible) {
    Hide();
  } else {
    SetButtons({TButtonShow::kShow, TButtonShow::kHide, TButtonShow::kShow, TButtonShow::kHide});
    Show();
  }
  if (ClosingPromptNeighbours.ResetSession) ClosingPromptNeighbours.ResetSession();
  if (FlowNeighbours.ClearPendingRequest) FlowNeighbours.ClearPendingRequest();
  if (Se_SystemForm != nullptr) Se_SystemForm->ClearCrossServer();
}

// Only notes the time; Process does the closing, so it must keep being called while the prompt is
// hidden. A second call restarts the wait.
void TDZ_WillCloseForm1::CloseLater() {
  Hide();
  ClosePending = true;
  CloseRequested = Ticks();
}

void TDZ_WillCloseForm1::LeaveClick() {
  CloseLater();
}

void TDZ_WillCloseForm1::EndClick() {
  CloseLater();
}

void TDZ_WillCloseForm1::UpdateClick() {
  // No updater here: the client closes as by Leave, at once.
  Hide();
  if (ClosingPromptNeighbours.CloseMainForm) ClosingPromptNeighbours.CloseMainForm();
}

void TDZ_WillCloseForm1::Process() {
  TSe_Form::Process();
  // With 99 ms elapsed this still returns; at 100 the close goes ahead.
  if (!ClosePending || platform::TickElapsed(Ticks(), CloseRequested) < kCloseDelayMs) return;
  // Cleared before the call, so one request closes once and not on every later frame.
  ClosePending = false;
  if (ClosingPromptNeighbours.CloseMainForm) ClosingPromptNeighbours.CloseMainForm();
}

// Clears FCtrl's DisconnectText together with the editor, so no old reason outlives the prompt.
void TDZ_WillCloseForm1::Hide() {
  TSe_Form::Hide();
  ReasonEditor->Clear();
  if (FCtrl != nullptr) FCtrl->DisconnectText.clear();
}

// Each hook reads the global pointer when it is called. The hooks can therefore stay in the
// transport after the prompt is gone: they then answer false or do nothing.
void ConnectClosingPrompt(TTransportHooks& Hooks) {
  Hooks.ClosingPromptVisible = [] {
    return DZ_WillCloseForm1 != nullptr && DZ_WillCloseForm1->Visible;
  };
  Hooks.ShowClosingPrompt = [](const std::string& Text, bool BackAndLeave) {
    if (DZ_WillCloseForm1 != nullptr) DZ_WillCloseForm1->ShowReason(Text, BackAndLeave);
  };
  Hooks.SetClosingButtons = [](const TClosingButtons& Buttons) {
    if (DZ_WillCloseForm1 != nullptr) DZ_WillCloseForm1->SetButtons(Buttons);
  };
}

// ---------------------------------------------------------------------------------------------
// The command menus

void TCommandMenu::Show() {
  TSe_Form::Show();
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
  // menu larger than the screen lands at 0. A menu 177 wide at x 702 moves to 800 - 177 = 623.
  Left = std::clamp(Left, 0, std::max(0, kScreenWidth - Width));
  Top = std::clamp(Top, 0, std::max(0, kScreenHeight - Height));
}

TBK_GamePlatform::TBK_GamePlatform() {
  Name = "TBK_GamePlatform";
  SetVisible(false);
  // Six buttons, each 50 high, fill y 150 to 450, the band TrackMouse tests; a change here needs
  // the same change there.
  int32_t y = 150;
  for (const std::string_view caption : {"裝"_b5, "戰"_b5, "隊"_b5, "友"_b5, "雜"_b5, "系"_b5}) {
    // Out of sight until the column slides in (the slide starts from the hidden side).
    Buttons.push_back(
        MakeModuleButton(*this, std::string(caption), kHiddenLeft, y, ShownWidth, 50, nullptr));
    y += 50;
  }
}

// The sign of SlideSpeed is the direction: negative slides in, positive out. It turns only when
// the mouse has crossed the band's border, so more moves on the same side change nothing. A turn
// in mid-slide carries on from the current offset.
void TBK_GamePlatform::TrackMouse(int32_t X, int32_t Y) {
  const bool inBand = Y >= 150 && Y <= 450 && X >= kShownLeft && X <= kHiddenLeft;
  if ((!inBand && SlideSpeed < 0) || (inBand && SlideSpeed > 0)) {
    SlideSpeed = -SlideSpeed;
    Sliding = true;
  }
}

// SlideOffset is the number of pixels shown. Sliding in at -5 it runs 5, 10 up to 30 while the
// buttons go from 795 to 770; the seventh step gives 35, which is set back to 30 and ends the
// slide. Sliding out ends the same way at -5, set back to 0.
void TBK_GamePlatform::Slide() {
  SlideOffset -= SlideSpeed;
  if (SlideOffset > ShownWidth) {
    for (TSe_Button* b : Buttons) b->Left = kShownLeft;
    SlideOffset = ShownWidth;
    Sliding = false;
  } else if (SlideOffset >= 0) {
    // Left stays equal to kHiddenLeft - SlideOffset. ShownWidth must therefore match kHiddenLeft -
    // kShownLeft, or the buttons would jump when the slide ends.
    for (TSe_Button* b : Buttons) b->Left += SlideSpeed;
  } else {
    for (TSe_Button* b : Buttons) b->Left = kHiddenLeft;
    SlideOffset = 0;
    Sliding = false;
  }
}

void TBK_GamePlatform::Process() {
  TSe_Form::Process();
  if (Sliding) Slide();
}

namespace {

// The refusal notices of the menus.
void Refuse(std::string_view Text, int32_t Ms) {
  ShowSystemNotice(std::string(Text), Ms);
}

// An unset neighbour counts as role 0, so the refusals for role 2 do not apply.
uint8_t TeamRole() {
  return Ask(CommandMenuNeighbours.TeamRole, 0);
}

void SetupMouse(uint8_t Mode) {
  if (Form1 != nullptr) Form1->SetupMouse(Mode);
}

// Without an input device, menus are placed as if the mouse were at 0, 0.
TPoint MousePos() {
  return InputDevice != nullptr ? InputDevice->GetMousePos() : TPoint{0, 0};
}

// Centres the menu on the screen: one of 140 by 140 starts at 330, 230.
void SetMenuSkin(TSe_Form& Menu, int32_t Width, int32_t Height) {
  Menu.SetPicture("form_module", (kScreenWidth - Width) / 2, (kScreenHeight - Height) / 2, Width,
                  Height, true, 0, 0, 200, 180);
  Menu.SetVisible(false);
}

template <class T>
void Toggle(T* Menu) {
  if (Menu == nullptr) return;
  if (Menu->Visible) {
    Menu->Hide();
  } else {
    Menu->Show();
  }
}

// A button centred across the menu, Below pixels above its bottom.
void CentredButton(TSe_Form& Menu, const std::string& Caption, int32_t Width, int32_t Height,
                   int32_t Below, TNotifyEvent OnClick) {
  // Reads the menu's size, so SetMenuSkin has to run first. In the 140 by 140 fight menu a 64 by
  // 28 button with Below 5 sits at 38, 107.
  MakeModuleButton(Menu, Caption, (Menu.Width - Width) / 2, Menu.Height - Height - Below, Width,
                   Height, std::move(OnClick));
}

}  // namespace

TBK_GamePopupMenu::TBK_GamePopupMenu() {
  Name = "TBK_GamePopupMenu";
  SetPicture("Panel3", (kScreenWidth - 100) / 2, (kScreenHeight - 100) / 2, 100, 100, true, 0, 0,
             100, 100);
  SetBorders(4, 22, 4, 4);
  SetVisible(false);
  const std::string_view captions[] = {"裝"_b5, "戰"_b5, "隊"_b5, "友"_b5, "雜"_b5, "系"_b5};
  // Paired with the captions by index, so both arrays must keep the same order. The first and
  // fifth entries have no action.
  const TNotifyEvent actions[] = {
      nullptr, [this] { FightClick(); }, [this] { TeamClick(); }, [this] { FriendClick(); },
      nullptr, [this] { SystemClick(); }};
  for (int i = 0; i < 6; ++i) {
    // Two columns and three rows: index 3 goes to x 50, y 5 + 30 * 1 = 35.
    MakeModuleButton(*this, std::string(captions[i]), i % 2 == 0 ? 10 : 50, 5 + 30 * (i / 2), 40,
                     28, actions[i]);
  }
}

void TBK_GamePopupMenu::FightClick() {
  Hide();
  // Unlike the system and friend menus, this one is not moved to the mouse.
  Toggle(BK_GameFight);
}

void TBK_GamePopupMenu::ToggleAtMouse(TSe_Form* Menu) {
  Hide();
  if (Menu == nullptr) return;
  if (Menu->Visible) {
    Menu->Hide();
    // Dropping the mark lets the next opening follow the mouse again.
    if (Handler != nullptr) Handler->SetPopupActive(false);
    return;
  }
  // While a popup is marked active the menu keeps its place. The position is set before Show,
  // because Show is what pulls it back inside the screen.
  if (Handler == nullptr || !Handler->PopupActive) {
    const TPoint mouse = MousePos();
    Menu->SetPosition(mouse.X - Menu->Width / 2, mouse.Y);
  }
  Menu->Show();
}

void TBK_GamePopupMenu::SystemClick() {
  ToggleAtMouse(BK_GameSystem);
}

void TBK_GamePopupMenu::FriendClick() {
  ToggleAtMouse(AC_ICQSystem);
}

// Shows the menu without toggling it. The position set here lasts only until Draw moves the
// window.
void TBK_GamePopupMenu::TeamClick() {
  Hide();
  if (CY_SystemTeam == nullptr) return;
  const TPoint mouse = MousePos();
  CY_SystemTeam->SetPosition(mouse.X, mouse.Y);
  CY_SystemTeam->Show();
}

TBK_GameFight::TBK_GameFight() {
  Name = "TBK_GameFight";
  SetMenuSkin(*this, 140, 140);
  MakeModuleButton(*this, "觀戰"_b5, 5, 30, 64, 28, [this] { WatchClick(); });
  MakeModuleButton(*this, "參戰"_b5, 74, 30, 64, 28, [this] { JoinClick(); });
  MakeModuleButton(*this, "PK", 5, 63, 64, 28, [this] { PkClick(); });
  CentredButton(*this, "關閉"_b5, 64, 28, 5, [this] { Hide(); });
}

// Only a member, role 2, is refused; a leader or a player without a team gets mouse mode 3.
void TBK_GameFight::WatchClick() {
  Hide();
  if (TeamRole() == 2) {
    Refuse("隊員不可以觀戰"_b5, 1000);
  } else {
    SetupMouse(3);
  }
}

void TBK_GameFight::JoinClick() {
  Hide();
  if (TeamRole() == 2) {
    Refuse("隊員不可以參戰"_b5, 1000);
  } else {
    SetupMouse(4);
  }
}

// The check is for members only, so role 0 passes as well as role 1.
void TBK_GameFight::PkClick() {
  Hide();
  if (TeamRole() == 2) {
    Refuse("隊員不可以pk,只有隊長才可以PK"_b5, 2000);
  } else {
    SetupMouse(1);
  }
  if (Form1 != nullptr) Form1->SelectNearHumans();
  if (Handler != nullptr) Handler->SetPopupActive(false);
}

TBK_GameSystem::TBK_GameSystem() {
  Name = "TBK_GameSystem";
  SetMenuSkin(*this, 177, 160);
  MakeModuleButton(*this, "音量"_b5, 20, 40, 64, 28, [this] { VolumeClick(); });
  MakeModuleButton(*this, "登出"_b5, 20, 70, 64, 28, [this] { LogOutClick(); });
  MakeModuleButton(*this, "離開"_b5, 90, 70, 64, 28, [this] { LeaveClick(); });
  CentredButton(*this, "關閉"_b5, 64, 28, 15, [this] { Hide(); });
}

void TBK_GameSystem::VolumeClick() {
  Hide();
  if (JK_sound_vol_Form) JK_sound_vol_Form->ToggleVisible();
}

void TBK_GameSystem::LogOutClick() {
  Hide();
  if (BK_GameFight != nullptr) BK_GameFight->Hide();
  if (BK_GamePopupMenu != nullptr) BK_GamePopupMenu->Hide();
}

// CloseConfirmed is left alone here, while the prompt's CloseMainForm sets it before posting the
// same message.
void TBK_GameSystem::LeaveClick() {
  TSe_EventScope scope;
  Hide();
  // The main form's closing question applies.
  if (Form1 != nullptr) Form1->PostMessage(kMsgCloseGame);
  Hide();
}

TAC_ICQSystem::TAC_ICQSystem() {
  Name = "TAC_ICQSystem";
  SetMenuSkin(*this, 140, 140);
  MakeModuleButton(*this, "ICQ", 5, 30, 64, 28, nullptr);
  MakeModuleButton(*this, "加入友"_b5, 74, 30, 64, 28, nullptr);
  CentredButton(*this, "離開"_b5, 64, 28, 5, [this] { Hide(); });
}

TCY_SystemTeam::TCY_SystemTeam() {
  Name = "TCY_SystemTeam";
  SetPicture("form_module", 0, 130, 150, 170, true, 0, 0, 200, 180);
  SetVisible(false);
  JoinButton = MakeModuleButton(*this, "加入隊"_b5, 10, 30, 70, 20, [this] { JoinClick(); });
  MakeModuleButton(*this, "離隊"_b5, 80, 30, 70, 20, [this] { LeaveTeamClick(); });
  MakeModuleButton(*this, "解散"_b5, 10, 70, 70, 20, [this] { DisbandClick(); });
  MakeModuleButton(*this, "關閉"_b5, 40, 110, 70, 20, [this] { Hide(); });
}

// A refused member keeps the menu open, since the early return comes before Hide.
void TCY_SystemTeam::JoinClick() {
  if (TeamRole() == 2) {
    Refuse("請先離隊,才能加入其他人的隊伍"_b5, 1000);
    return;
  }
  SetupMouse(TForm1::kJoinTeamMouseMode);
  PlaySoundFile("sound\\wav0151.wav");
  Hide();
}

namespace {

// Leaving and disbanding send this same request; an unset LeaderId sends 0.
void SendLeaveTeam() {
  // Silent until the team family registers its builder of 13/4.
  if (FConnect != nullptr) FConnect->SedMessage(13, 4, Ask(CommandMenuNeighbours.LeaderId, 0));
}

}  // namespace

// Any role but 2 sends nothing and just closes the menu; a leader's way out is DisbandClick.
void TCY_SystemTeam::LeaveTeamClick() {
  if (TeamRole() == 2) SendLeaveTeam();
  Hide();
}

void TCY_SystemTeam::DisbandClick() {
  if (TeamRole() == 1) {
    // Sent first, so that LeaderId is asked before ClearTeam wipes the team state.
    SendLeaveTeam();
    Call(CommandMenuNeighbours.ClearTeam);
  }
  Hide();
}

// Moves the window on each draw, past the clamping in Show, and does not call the base Draw. With
// the join button at 10, 30 and 70 by 20 in size, a mouse at 400, 300 puts the window at 355, 260.
void TCY_SystemTeam::Draw() {
  const TPoint mouse = MousePos();
  SetPosition(mouse.X - JoinButton->Left - JoinButton->Width / 2,
              mouse.Y - JoinButton->Top - JoinButton->Height / 2);
}

TCY_ActPose::TCY_ActPose() {
  Name = "TCY_ActPose";
  SetPicture("form_module", 700, 30, 80, 200, true, 0, 0, 200, 180);
  SetVisible(false);
  // The returned handler copies Pose, because it runs after the constructor's locals are gone. The
  // player is looked up at the click and may be absent.
  const auto pose = [](uint8_t Pose) {
    return [Pose] {
      if (g_Player) g_Player->DoAction(Pose, kNoFrame, kNoFrame);
    };
  };
  MakeModuleButton(*this, "躺"_b5, 10, 30, 70, 25, pose(26));
  MakeModuleButton(*this, "挨"_b5, 10, 60, 70, 25, pose(30));
  MakeModuleButton(*this, "備"_b5, 10, 90, 70, 25, pose(16));
  MakeModuleButton(*this, "關"_b5, 10, 130, 70, 25, [this] { Hide(); });
}

// ---------------------------------------------------------------------------------------------
// Start-up

namespace {

// Once the prompt exists the main form asks before it closes; leaving the game hides the
// quit question and drops the options window's pending server switch, and in the game the mouse's
// moves reach the platform column at the right screen edge.
void ConnectMainForm(TForm1& Form) {
  // These hooks too test their window when called, so they can be set before the other windows
  // exist.
  Form.Closing.ClosingPromptExists = [] { return DZ_WillCloseForm1 != nullptr; };
  Form.Closing.HideQuitBox = [] {
    if (QuitTalkMsgForm != nullptr) QuitTalkMsgForm->Hide();
  };
  Form.Closing.ClearServerSwitch = [] {
    if (Se_SystemForm != nullptr) Se_SystemForm->ClearCrossServer();
  };
  Form.InputHooks.CommandMenuMove = [](int32_t X, int32_t Y) {
    if (BK_GamePlatform != nullptr) BK_GamePlatform->TrackMouse(X, Y);
  };
}

}  // namespace

void InstallClosingPrompt() {
  SetLoaderMaker("TDZ_WillCloseForm1",
                 TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                auto window = std::make_unique<TDZ_WillCloseForm1>();
                                // The global only refers to the window; ownership goes to the
                                // loader with the return value. The second function of the maker
                                // resets the global, which the null checks above depend on.
                                DZ_WillCloseForm1 = window.get();
                                // Connects only a transport that exists at this moment; one
                                // created later needs its own call of ConnectClosingPrompt.
                                if (Form1 != nullptr && Form1->Transport() != nullptr) {
                                  ConnectClosingPrompt(Form1->Transport()->Hooks);
                                }
                                if (Form1 != nullptr) ConnectMainForm(*Form1);
                                return window;
                              },
                              [] { DZ_WillCloseForm1 = nullptr; }});
  SetWindowMaker("TBK_GamePlatform", BK_GamePlatform);
  SetWindowMaker("TBK_GamePopupMenu", BK_GamePopupMenu);
  SetWindowMaker("TBK_GameSystem", BK_GameSystem);
  SetWindowMaker("TAC_ICQSystem", AC_ICQSystem);
  SetWindowMaker("TBK_GameFight", BK_GameFight);
  SetWindowMaker("TCY_SystemTeam", CY_SystemTeam);
  SetWindowMaker("TCY_ActPose", CY_ActPose);
  ClosingPromptNeighbours.ResetSession = ResetSession;
  ClosingPromptNeighbours.CloseMainForm = [] {
    if (Form1 == nullptr) return;
    // Set before posting, so the flag is already in place when the message is handled and the
    // closing question is skipped.
    Form1->CloseConfirmed = 1;
    Form1->PostMessage(kMsgCloseGame);
  };
}
