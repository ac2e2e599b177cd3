#include "shell/DZ_Reset.h"

#include <string>

#include "shell/DZ_FormServices.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Transport.h"
#include "shell/Se_AccountForms.h"
#include "shell/Se_IDPassored.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "ui/se_UI.h"

namespace {

constexpr TFlowStepInfo kResetSteps[] = {
    {"stop sound", true},
    {"star sky", true},
    {"chat settings", true},
    {"closing flag", true},
    {"vehicle manager", true},
    {"close socket", true},
    {"window resets", true},
    {"organisations", true},
    {"chat and mail", true},
    {"mail box and block list", true},
    {"windows", true},
    {"friends and login", true},
    {"battle", true},
    {"queues", true},
    {"player", true},
    {"scene figures", true},
    {"scene content", true},
    {"login background", true},
    {"game flags", true},
    {"bars and cells", true},
    {"map", true},
    {"picks", true},
    {"managers", true},
    {"pending switch", true},
};
static_assert(std::size(kResetSteps) == static_cast<size_t>(TResetStep::kPendingSwitch) + 1);

TFlowSteps<TResetStep> MakeResetSteps() {
  TFlowSteps<TResetStep> steps(kResetSteps);
  steps.OnFailure = [](std::string_view step, std::string_view what) {
    WriteErrorLog("ResetSession " + std::string(step) + ": " + std::string(what));
  };
  return steps;
}

// The shell's own part of a step.
void OwnStep(TResetStep step) {
  TFCtrl* ctrl = FCtrl;
  TTransport* transport = Form1 ? Form1->Transport() : nullptr;
  switch (step) {
    case TResetStep::kClosingFlag:
      if (ctrl) ctrl->ClosingShown = 1;
      break;
    case TResetStep::kCloseSocket:
      if (transport) transport->HandOverAndClose();
      break;
    case TResetStep::kWindows:
      // The login road's windows hide as a drop hides them, and the password forms as they
      // close, which wipes the passwords typed into them; the rest only go out of sight.
      if (transport && transport->Hooks.HideLoginWindows) transport->Hooks.HideLoginWindows();
      if (SetAccountForm && SetAccountForm->Visible) SetAccountForm->Hide();
      if (Se_ChangePassWordForm && Se_ChangePassWordForm->Visible) Se_ChangePassWordForm->Hide();
      if (UIHandler) UIHandler->HideAll();
      if (Form1) {
        if (Form1->Loader.ShowServerSelection) Form1->Loader.ShowServerSelection();
        Form1->PendingStep = nullptr;
      }
      break;
    case TResetStep::kFriendsAndLogin:
      if (ctrl) ctrl->LoggedIn = 0;
      // A login request of the closed connection gets no answer, and its time-out must not
      // close the next connection.
      ClearLoginWait();
      break;
    case TResetStep::kQueues:
      if (ctrl) ctrl->RecvBuffer.Clear();
      if (transport) {
        transport->RenewRevQueue();
        transport->RenewSedQueue();
      }
      break;
    case TResetStep::kLoginBackground:
      if (Form1) Form1->CreateGround();
      break;
    case TResetStep::kGameFlags:
      if (ctrl) {
        ctrl->DisconnectText.clear();
        ctrl->LoggedIn = 0;
        ctrl->InGame = 0;
      }
      // A walk after the held mouse, and the click marker of its target, end with the game
      // they were in.
      HeldWalk = 0;
      if (Form1) Form1->ArrowActive = 0;
      break;
    case TResetStep::kPicks:
      // The near figures go with the figures.
      if (Form1) {
        Form1->NearHumans.clear();
        Form1->NearSelectActive = 0;
      }
      break;
    case TResetStep::kPendingSwitch:
      if (ctrl) ctrl->ClearPendingSwitch();
      break;
    default:
      break;
  }
}

}  // namespace

TFlowSteps<TResetStep> ResetSteps = MakeResetSteps();

void ResetSession() {
  // Read once: the game flags step clears InGame on the way. A scene entered whose game
  // screen has not come yet holds the player, the map and the figures as much as the game.
  const bool inGame = FCtrl != nullptr && (FCtrl->InGame == 1 || FCtrl->EnterTime != 0);
  ResetSteps.Run(OwnStep, [inGame](TResetStep step) { return inGame || !IsInGameResetStep(step); });
}
