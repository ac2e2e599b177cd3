/*
 * Connects the emote window and the copy pop-up to the rest of the client through callbacks.
 * InstallEmotes registers the pop-up's window maker, fills the chat and scene seams and adds the
 * scene-entry steps; SetUpEmotes adds the form's input hooks and a frame step. The callbacks read
 * the global window pointers when they run, not when they are installed, so they may be installed
 * before the windows exist.
 */
#include "social/EmotesInstall.h"

#include <string>

#include "characters/SceneMessages.h"
#include "hud/ChatNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "social/EmotionForm.h"
#include "social/TalkForm.h"

namespace {

void FillEmoteSeams() {
  // Without the window the answer is an empty string.
  ChatNeighbours.QuickPhrase = [](int phrase) {
    return EmotionForm ? EmotionForm->TakeQuickPhrase(phrase) : std::string();
  };
  // The line is selected and the pop-up placed before Show, so it appears already filled and in
  // position.
  ChatNeighbours.ShowCopyPopup = [](const std::string& text, int32_t x, int32_t y) {
    if (!TalkForm) return;
    TalkForm->SelectLine(text);
    TalkForm->Place(x, y);
    TalkForm->Show();
  };
  ChatNeighbours.HideCopyPopup = [] {
    if (TalkForm) TalkForm->Hide();
  };
  ChatNeighbours.CopyPopupShown = [] { return TalkForm && TalkForm->Visible; };
  SceneNeighbours.SetEmotionTitle = [](const std::string& nickname) {
    if (EmotionForm) EmotionForm->SetNickname(nickname);
  };
  SceneNeighbours.RefreshEmotionSettings = [] {
    if (EmotionForm) EmotionForm->LoadProfile();
  };
}

void AddEmoteSteps() {
  FlowSteps.EnterScene.Add(TEnterSceneStep::kFriendsTeamBuffs, [] {
    if (EmotionForm) EmotionForm->StateOption1Click();
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kActionIcons, [] {
    if (EmotionForm) EmotionForm->ClearEmoteBar();
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kActionShortcuts, [] {
    if (EmotionForm) EmotionForm->LoadHotkeyFile();
  });
}

}  // namespace

void InstallEmotes() {
  SetWindowMaker("TTalkForm", TalkForm);
  FillEmoteSeams();
  AddEmoteSteps();
}

void SetUpEmotes(TForm1& form) {
  // Alt+1..8 use the bar slot; a key arms no move.
  form.InputHooks.ActionShortcut = [](int slot) {
    if (!EmotionForm) return;
    EmotionForm->UseBarSlot(slot);
    EmotionForm->BarMovePending = 0;
  };
  // A release anywhere gives back an icon whose drop was lost (its window hid meanwhile).
  form.InputHooks.FriendsShortcutDrop = [] {
    if (EmotionForm) EmotionForm->DropHeldShortcut();
  };
  // Runs in the windows phase of the frame, but costs only two tests while HeartOn is 0.
  form.Frame.Add(TFramePhase::kWindows, [] {
    if (EmotionForm && EmotionForm->HeartOn != 0) EmotionForm->UpdateHeartIndicator();
  });
}
