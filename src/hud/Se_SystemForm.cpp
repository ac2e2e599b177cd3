#include "hud/Se_SystemForm.h"

#include "shell/DZ_Ctrl.h"

TSe_SystemForm* Se_SystemForm = nullptr;

void TSe_SystemForm::CheckPendingServer() {
  PendingServerSwitch = !PendingServerName.empty() && PendingServerName == CurrentServerName;
  PendingServerName.clear();
}

void InstallSystemFormSession() {
  FlowNeighbours.ClearPendingRequest = [] {
    if (Se_SystemForm) Se_SystemForm->ClearPending();
  };
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPendingServerSwitch, [] {
    if (Se_SystemForm) Se_SystemForm->CheckPendingServer();
  });
}
