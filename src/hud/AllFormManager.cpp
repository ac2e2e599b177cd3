#include "hud/AllFormManager.h"

#include "characters/DZ_Player.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "hud/TH_SkinForms.h"
#include "items/Se_EquipForm2.h"
#include "shell/Se_AccountForms.h"
#include "sound/MusicCenter.h"

TAllFormManager* AllFormManager = nullptr;

namespace {

bool QuestionPending() {
  return g_Player != nullptr && g_Player->QuestionState != 0;
}

// Through the window's own Hide, whether it is shown or not.
template <class T>
void HideWindow(T* window) {
  if (window) window->Hide();
}

void HideMaidBox() {
  if (HL_TalkMsgFormPlus_1) HL_TalkMsgFormPlus_1->Hide();
}

void HideMusicCentre() {
  if (MusicCenter) MusicCenter->Hide();
}

}  // namespace

void TAllFormManager::HideQuestionBox() {
  if (QuitTalkMsgForm == nullptr || !QuitTalkMsgForm->Visible || !QuestionPending()) return;
  HiddenFlags[1] = true;
  QuitTalkMsgForm->SetVisible(false);
}

void TAllFormManager::RestoreTalkPanel() {
  if (QuitTalkMsgForm == nullptr || QuitTalkMsgForm->Visible || !QuestionPending()) return;
  HiddenFlags[1] = false;
  QuitTalkMsgForm->SetVisible(true);
}

void TAllFormManager::HideSideForms() {
  HideQuestionBox();
  HideMaidBox();
}

void TAllFormManager::HideAllForms() {
  HideQuestionBox();
  HideWindow(Se_EquipForm2);
  HideWindow(Se_SystemForm);
  HideWindow(TH_MsgSkinsForm);
  HideWindow(Se_ChangePassWordForm);
  HideWindow(jo_Charge);
  HideWindow(TH_channelForm);
  HideWindow(TH_HuminfoForm);
  if (RE_MainBtnForm && RE_MainBtnForm->FurnitureButton) RE_MainBtnForm->FurnitureButton->Hide();
  HideMaidBox();
  HideMusicCentre();
}

void TAllFormManager::HideHouseForms() {
  HideMaidBox();
  HideMusicCentre();
}

void TAllFormManager::HideMallForms() {
  HideQuestionBox();
}
