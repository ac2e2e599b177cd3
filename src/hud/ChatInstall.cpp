// How the chat window and its input bar join the program: their loader makers, the seams of
// lower folders they fill, and their parts of the scene entry, the work-window reset, the
// game-screen switch and the client reset.
#include "characters/FigureNeighbours.h"
#include "characters/PoseNeighbours.h"
#include "fight/FightNeighbours.h"
#include "hud/ChatNeighbours.h"
#include "hud/ChatText.h"
#include "hud/Se_InputBar.h"
#include "hud/Se_TalkMsgForm.h"
#include "items/EquipNeighbours.h"
#include "items/ItemNeighbours.h"
#include "roles/RoleMessages.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/PlayerLogin.h"
#include "ui/Se_HInput.h"

TChatNeighbours ChatNeighbours;

namespace {

// Without a main form the chat window is built for normal memory use.
bool ShortMemoryMode() {
  return Form1 && Form1->MemoryMode == kShortMemory;
}

int32_t PlayerId() {
  return PlayerLogin().CharacterId;
}

// Lines that arrive before the chat window is made, or after it is gone, are dropped and not kept
// for later.
void AddSystemLine(int32_t speaker, const std::string& text, uint8_t kind) {
  if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, kind, kColourByKind);
}

void SaveChat() {
  if (TalkMsgForm) TalkMsgForm->SaveSettings(PlayerId());
}

}  // namespace

// Every hook set here tests the window pointers when it runs, not when it is installed.
// Installation may therefore come before the loader makes the windows, and the hooks do nothing
// while a window is absent.
void InstallChat() {
  SetLoaderMaker("TTalkMsgForm",
                 TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                auto window = std::make_unique<TTalkMsgForm>(ShortMemoryMode());
                                // The global only observes the window, whose ownership goes to the
                                // caller with the return. The second function of the maker nulls
                                // it, which the null tests throughout the chat code depend on.
                                TalkMsgForm = window.get();
                                return window;
                              },
                              [] { TalkMsgForm = nullptr; }});
  SetLoaderMaker("TSe_InputBar", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                auto bar = std::make_unique<TSe_InputBar>();
                                                Se_InputBar = bar.get();
                                                return bar;
                                              },
                                              [] { Se_InputBar = nullptr; }});

  // The flow's lines keep their speaker but always use the reminder kind; the fight and item lines
  // below choose their kind and go in with speaker 0.
  FlowNeighbours.AddTalkMsg = [](int32_t speaker, const std::string& line) {
    AddSystemLine(speaker, line, kChatReminder);
  };
  FightNeighbours.AddTalkMsg = [](const std::string& text, uint8_t kind) {
    AddSystemLine(0, text, kind);
  };
  FightNeighbours.SetFightButtons = [](uint8_t in) {
    if (Se_InputBar) Se_InputBar->SetFightButtons(in);
  };
  FightNeighbours.ClearFightLock = [] {
    if (Se_InputBar) Se_InputBar->FightLock = 0;
  };
  ItemNeighbours.AddChatLine = [](const std::string& text, uint8_t kind) {
    AddSystemLine(0, text, kind);
  };
  // The one seam here that hands on a colour of its own; the other lines take theirs from the
  // kind.
  ItemNeighbours.AddSpeakerChatLine = [](int32_t speaker, const std::string& text, uint8_t kind,
                                         uint8_t colour) {
    if (TalkMsgForm) TalkMsgForm->AddTalkMsg(speaker, text, kind, colour);
  };
  FigureNeighbours.ShowSixthButton = [](uint8_t flag) {
    if (Se_InputBar) Se_InputBar->ShowSixthButton(flag);
  };
  RoleNeighbours.SelectChatChannel = [](int channel) {
    // The channel is narrowed to a byte, so a value outside 0..255 would wrap round to another
    // channel.
    if (Se_InputBar) Se_InputBar->SelectChannel(static_cast<uint8_t>(channel));
  };
  EquipNeighbours.SelectChatChannel = [](uint8_t channel) {
    if (Se_InputBar) Se_InputBar->SelectChannel(channel);
  };
  PoseNeighbours.SetWhisperTarget = [](int32_t playerId) {
    if (Se_InputBar) Se_InputBar->SetWhisperTarget(playerId);
  };

  // The settings are loaded by character id, so the login must already hold the id of the
  // character entering.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kPlayerSettings, [] {
    if (TalkMsgForm) TalkMsgForm->LoadSettings(PlayerId());
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kHudResets, [] {
    if (Se_InputBar) Se_InputBar->ResetForScene();
    if (TalkMsgForm) TalkMsgForm->Reset();
  });
  FlowSteps.CloseWorkForms.Add(TWorkFormsStep::kChatLock, [] {
    // ToggleLock flips the state, so it may be called only on a locked window; without the test,
    // closing the work windows would lock an unlocked chat.
    if (TalkMsgForm && TalkMsgForm->Locked != 0) TalkMsgForm->ToggleLock();
  });
  FlowSteps.EnterGame.Add(TEnterGameStep::kMainBars, [] {
    if (Se_InputBar) Se_InputBar->Show();
    if (TalkMsgForm) TalkMsgForm->Show();
  });
  // SaveChat reads the character id at the moment it runs, so a reset step that changes or clears
  // the id has to come after this one.
  ResetSteps.Add(TResetStep::kChatSettings, SaveChat);
  ResetSteps.Add(TResetStep::kChatAndMail, [] {
    if (TalkMsgForm) TalkMsgForm->Reset();
  });
  ResetSteps.Add(TResetStep::kSceneContent, [] {
    if (TalkMsgForm) TalkMsgForm->ClearLines();
  });
}

void SetUpChat(TForm1& form) {
  TFormInputHooks& hooks = form.InputHooks;
  // Returns true only when the click landed on a speaker's name during play and so became a
  // whisper target.
  hooks.ChatNameClick = [](int32_t, int32_t) {
    if (!TalkMsgForm) return false;
    // Cleared before any test, so a click that finds no speaker also ends an earlier quiet
    // whisper.
    TalkMsgForm->QuietWhisper = false;
    const int32_t speaker = TalkMsgForm->List->FaceSpeaker;
    if (speaker == 0 || !FCtrl || FCtrl->InGame == 0) return false;
    TalkMsgForm->QuietWhisper = true;
    if (Se_InputBar) Se_InputBar->SetWhisperTarget(speaker);
    return true;
  };
  hooks.EmotePickerClick = [](int32_t x, int32_t y) {
    if (Se_InputBar) Se_InputBar->EmoticonClick(x, y);
  };
  hooks.QuickPhrase = [](int phrase) {
    if (Se_InputBar) Se_InputBar->UseQuickPhrase(phrase);
  };
  hooks.ClearChatLines = [] {
    if (TalkMsgForm) TalkMsgForm->ClearLines();
  };
  hooks.FocusForTyping = [] {
    // The focus moves only to a bar that is shown; otherwise typing would go into a hidden editor.
    if (Se_InputBar && Se_InputBar->Visible && InputDevice) {
      InputDevice->SetFocusObject(Se_InputBar->Editor);
    }
  };
  form.Closing.SaveChatSettings = [] {
    // Outside the game there is no character in play whose settings could be saved, so closing
    // from there writes nothing.
    if (FCtrl && FCtrl->InGame != 0) SaveChat();
  };
}
