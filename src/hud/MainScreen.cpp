#include "hud/MainScreen.h"
#include "hud/Se_HotKeyForm.h"
#include "hud/Se_MainStatus.h"

#include <memory>

#include "characters/DZ_Player.h"
#include "characters/FigureEmotions.h"
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "fight/FightNeighbours.h"
#include "hud/AllFormManager.h"
#include "hud/HudNeighbours.h"
#include "hud/MainChecks.h"
#include "hud/MainProcedures.h"
#include "hud/RE_BtnForms.h"
#include "hud/Re_MiniPetInfo.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_PopInfoForm.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/EquipNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/WindowLists.h"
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
    if (TSe_GrBasic* row = RegisteredWindow("TTimeEffectStatusForm")) row->Show();
    if (Se_HotKeyForm) Se_HotKeyForm->Show();
    // The mini-maps where the map and the scene have them, and the way mark indoors at home.
    Call(HudNeighbours.ShowMapViews);
    // An arena fight left while the bars were away: its window comes back once.
    if (Ask(FightNeighbours.ReopenPkForm, false)) {
      Call(FightNeighbours.SetReopenPkForm, false);
      Call(FightNeighbours.ShowPkForm);
    }
  } else if (kind == 2) {
    if (UIHandler) UIHandler->HideAll();
  }
}

void CloseServiceWindows() {
  if (DragItem) DragItem->CancelDrag();
  HideShownWindows(ServiceWindows());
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

namespace {

// An emotion the fight messages name goes over the figure or its fighter.
void JoinEmotionsToFighters() {
  FightNeighbours.ShowEmotion = [](int32_t id, int32_t number) {
    if (number > 0 && number <= 255) ShowEmotionOf(id, static_cast<uint8_t>(number));
  };
}

// The status bar's small pet panel shows the fighting pet (none: hidden until the current
// pet shows again); the item rules' choice lists are the speaker box's lists, which Esc or
// Close put away unanswered.
void JoinMainScreenBoxes() {
  PetNeighbours.ShowStatusPet = [](uint8_t slot) {
    TRe_MiniPetInfo* panel = Se_MainStatus ? Se_MainStatus->PetPanel : nullptr;
    if (!panel) return;
    panel->Source = 0;
    panel->Index = slot;
    panel->SetVisible(slot != 0);
  };
  ItemRuleNeighbours.AskChoice = [](const std::string& title, const std::string& lines,
                                    std::function<void(int chosen)> chosen) {
    if (!Se_TalkMsgFormPlus) return;
    Se_TalkMsgFormPlus->ShowSelectList(
        title, lines, false, false,
        [chosen = std::move(chosen)](int32_t row) {
          if (chosen) chosen(row);
        },
        [] {});
  };
}

}  // namespace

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
  // A worn piece is dropped only while the trade safety lock allows dropping.
  EquipNeighbours.DropWindowCheckRefuses = [] { return CheckTradeSafetyLock(5, true, 0); };
  JoinEmotionsToFighters();
  JoinMainScreenBoxes();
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
