#include "hud/MainScreen.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_MainStatus.h"

#include <memory>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "fight/FightNeighbours.h"
#include "hud/AllFormManager.h"
#include "hud/HudNeighbours.h"
#include "hud/MainChecks.h"
#include "hud/MainProcedures.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "support/seam_calls.h"
#include "ui/se_UI.h"
#include "world/MapNeighbours.h"

namespace {

std::unique_ptr<TAllFormManager> OwnedFormManager;

constexpr uint8_t kEntrySignCode = 12;

struct TEntrySignFields {
  TEntrySign Sign;
  void Read(TMessageView& m) {
    Sign.Kind = m.ReadByte();
    Sign.Index = m.ReadWord();
    Sign.Sign = m.ReadByte();
  }
};

}  // namespace

void SetEntrySign(const TEntrySign& sign) {
  switch (sign.Kind) {
    case 1:
      if (TMapNpc* npc = MapNpc(sign.Index)) npc->SignNumber = sign.Sign;
      break;
    case 2:
    case 3:
      Call(HudNeighbours.SetObjectSign, sign.Kind, sign.Index, sign.Sign);
      break;
    default:
      break;
  }
}

void ShowMainUI(uint8_t kind) {
  if (kind == 1) {
    if (Se_InputBar) Se_InputBar->Show();
    if (RE_MainBtnForm) RE_MainBtnForm->Show();
    if (RE_FuncBtnForm) RE_FuncBtnForm->Show();
    if (TalkMsgForm) TalkMsgForm->Show();
    if (Se_MainStatus) Se_MainStatus->Show();
    if (Se_HotKeyForm) Se_HotKeyForm->Show();
  } else if (kind == 2) {
    if (UIHandler) UIHandler->HideAll();
  }
}

void CloseServiceWindows() {
  if (DragItem) DragItem->CancelDrag();
  // Of the service windows only these exist so far; each is hidden when it is shown.
  if (Se_EquipForm2 && Se_EquipForm2->Visible) Se_EquipForm2->Hide();
  if (Se_SystemForm && Se_SystemForm->Visible) Se_SystemForm->Hide();
}

void InstallMainScreenMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kMapNpcMajor, kEntrySignCode,
      Decoded<TEntrySignFields>(
          [](const TMessageContext&, const TEntrySignFields& f) { SetEntrySign(f.Sign); }));
}

void InstallMainScreenSceneSteps() {
  // The function bar's default layout, without the invite-to-organisation button until the
  // organisation windows add it again.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kButtonsBlockListWizard, [] {
    if (RE_FuncBtnForm) RE_FuncBtnForm->ArrangeButtons(0);
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHumanManager, [] {
    if (RE_MainBtnForm && RE_MainBtnForm->FurnitureButton &&
        RE_MainBtnForm->FurnitureButton->Visible)
      RE_MainBtnForm->FurnitureButton->Hide();
  });
}

void InstallMainScreen() {
  InstallButtonBars();
  InstallPopInfoForm();
  InstallWindowGroups();
  InstallStatusWindows();
  FlowSteps.EnterGame.Add(TEnterGameStep::kMainBars, [] {
    if (RE_MainBtnForm) RE_MainBtnForm->Show();
    if (RE_FuncBtnForm) RE_FuncBtnForm->Show();
  });
  InstallMainScreenSceneSteps();
  FigureNeighbours.StartMainButtonNotice = [] {
    if (RE_MainBtnForm) RE_MainBtnForm->SetButtonRaised(0);
  };
  SystemFormNeighbours.HideMallForms = [] {
    if (AllFormManager) AllFormManager->HideMallForms();
  };
  SystemFormNeighbours.RestoreTalkPanel = [] {
    if (AllFormManager) AllFormManager->RestoreTalkPanel();
  };
  FightNeighbours.HideSideForms = [] {
    if (AllFormManager) AllFormManager->HideSideForms();
  };
  MapNeighbours.HideHouseForms = [] {
    if (AllFormManager) AllFormManager->HideHouseForms();
  };
  ItemUseNeighbours.CheckTradeSafetyLock = [](uint8_t action) {
    return CheckTradeSafetyLock(action, true, 0);
  };
}

void SetUpMainScreen(TForm1& form) {
  OwnedFormManager = std::make_unique<TAllFormManager>();
  AllFormManager = OwnedFormManager.get();
  form.InputHooks.BlockingWindowOpen = [] { return IsBlockingWindowShown(); };
  form.ToolkitNeighbours().PopupInfo = [](TSe_GrBasic* underMouse) {
    if (Se_PopInfoForm) Se_PopInfoForm->Hover(underMouse);
  };
  form.Frame.Add(TFramePhase::kTrimPictureCache, [] { TrimPicCacheStep(); });
}
