#include "hud/Se_SystemForm.h"

#include "platform/clock.h"
#include "platform/web_page.h"
#include "shell/DZ_Ctrl.h"
#include "shell/LoginNeighbours.h"

namespace {

constexpr uint32_t kPendingDelayMs = 3000;

}  // namespace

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

bool TSe_SystemForm::IsPendingDue() const {
  return PendingTimed && platform::GetClock().GetTickCount() - PendingTick >= kPendingDelayMs;
}

void TSe_SystemForm::OpenUrlWithText(const std::string&, const std::string& address) {
  OpenUrl(address);
}

void TSe_SystemForm::OpenUrl(const std::string& address) {
  platform::OpenWebPage(address);
}

void InstallSystemFormLogin() {
  TLoginNeighbours& n = LoginNeighbours;
  n.SwitchState = [] { return Se_SystemForm ? Se_SystemForm->SwitchState : uint8_t{0}; };
  n.SetSwitchTargetName = [](const std::string& name) {
    if (Se_SystemForm) Se_SystemForm->Group95Name = name;
  };
  n.SetSwitchTargetAddress = [](const std::string& address) {
    if (Se_SystemForm) Se_SystemForm->Group95Address = address;
  };
  n.SavedAccount = [] { return Se_SystemForm ? Se_SystemForm->SavedAccount : std::string(); };
  n.SavedPassword = [] { return Se_SystemForm ? Se_SystemForm->SavedPassword : std::string(); };
  n.SwitchedToGroup95 = [] { return Se_SystemForm && Se_SystemForm->SwitchToGroup95 != 0; };
  n.IsPendingDue = [] { return Se_SystemForm && Se_SystemForm->IsPendingDue(); };
  // The target comes from SERVER.INI's group 95 alone, never from a server's message.
  n.SwitchAddress = [] { return Se_SystemForm ? Se_SystemForm->Group95Address : std::string(); };
  n.SwitchStarted = [] {
    if (!Se_SystemForm) return;
    Se_SystemForm->SwitchState = 2;
    Se_SystemForm->PendingTimed = false;
  };
  n.OpenUrlWithText = [](const std::string& text, const std::string& address) {
    if (Se_SystemForm) Se_SystemForm->OpenUrlWithText(text, address);
  };
  n.OpenUrl = [](const std::string& address) {
    if (Se_SystemForm) Se_SystemForm->OpenUrl(address);
  };
}
