#include "hud/AllFormManager.h"

#include "characters/DZ_Player.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "sound/MusicCenter.h"

TAllFormManager* AllFormManager = nullptr;

namespace {

bool QuestionPending() {
  return g_Player != nullptr && g_Player->QuestionState != 0;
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
