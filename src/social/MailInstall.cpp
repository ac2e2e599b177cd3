/*
 * Joins the mail windows and the friends window to the rest of the client. It registers makers for
 * the windows, fills the callbacks that chat, role and world code call, and adds steps for
 * entering a scene and for the reset. The callbacks and steps capture nothing and test the global
 * window pointers when they run, so they can be installed before the windows exist. A character's
 * mails are loaded on entering a scene and saved, then dropped, at the reset.
 */
#include <cstdint>
#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "hud/ChatNeighbours.h"
#include "roles/RoleMessages.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/EmotionForm.h"
#include "social/Mail.h"
#include "social/MailBox.h"
#include "social/MailForms.h"
#include "ui/Se_HInput.h"
#include "ui/se_Memo.h"

namespace {

// The id is a parameter because a deleted role's folders are found this way too, not just the
// playing character's. Without `FCtrl` the owner gets server 0 and no flag.
TMailOwner CurrentMailOwner(int32_t playerId) {
  TMailOwner owner;
  owner.Server = FCtrl ? FCtrl->ServerNumber : 0;
  owner.ServerFlag = FCtrl && FCtrl->ServerFlag != 0;
  owner.PlayerId = playerId;
  return owner;
}

void InstallMailMakers() {
  SetWindowMaker("TMailSaveBoxForm", MailBox);
  SetWindowMaker("TSe_SendMailForm", MailComposer);
  SetLoaderMaker("TSe_ReadMailForm",
                 TLoaderMaker{[](const TLoaderSlot& slot) -> TSe_Owned<> {
                                // Slot 0 is the friend reader and every other slot the
                                // organisation reader. The global keeps a plain pointer while the
                                // returned object carries the ownership, so the second function
                                // must null both globals.
                                const auto kind = static_cast<uint8_t>(slot.Instance == 0 ? 0 : 1);
                                auto reader = std::make_unique<TSe_ReadMailForm>(kind);
                                (kind == 0 ? FriendMailReader : OrgMailReader) = reader.get();
                                return reader;
                              },
                              [] {
                                FriendMailReader = nullptr;
                                OrgMailReader = nullptr;
                              }});
  SetWindowMaker("TSe_EmotiomForm", EmotionForm);
}

void FillMailSeams() {
  ChatNeighbours.ShowMailBox = [] {
    if (MailBox) MailBox->Show();
  };
  ChatNeighbours.TypeIntoMailMemo = [](const std::string& code) {
    if (!MailComposer || !MailComposer->Memo) return;
    const std::string text = MailComposer->Text();
    // A code goes in whole or not at all: with 150 bytes typed, a 4-byte code would make 154, over
    // the 152 allowed, and the text stays as it was.
    if (text.size() + code.size() <= kMailTextBytes) MailComposer->SetText(text + code);
  };
  ChatNeighbours.MailMemoFocused = [] {
    return MailComposer && MailComposer->Visible && InputDevice &&
           InputDevice->FFocusedObject.get() == MailComposer->Memo;
  };
  ChatNeighbours.Muted = [] { return MailComposer && MailComposer->Muted; };
  // The deleted role's own folders, by the rounding that made them.
  RoleNeighbours.ClearMailStores = [](int32_t roleId) {
    const TMailOwner owner = CurrentMailOwner(roleId);
    if (FriendMailReader) FriendMailReader->DeleteLogFolder(owner.Server, owner.ServerFlag, roleId);
    if (OrgMailReader) OrgMailReader->DeleteLogFolder(owner.Server, owner.ServerFlag, roleId);
    if (MailBox) MailBox->DeleteMailFolder(owner);
  };
  RoleNeighbours.ShowFriendPage = [] {
    if (EmotionForm) EmotionForm->ShowFriendPage();
  };
  WorldPlayerNeighbours.SetFriendStatus = [](int32_t id, uint8_t status) {
    if (!EmotionForm || !FCtrl || FCtrl->ServerFlag == 0) return;
    // Index 0 means the id is no friend, so nothing is written for it.
    if (const int k = EmotionForm->FriendIndexById(id); k != 0)
      EmotionForm->FriendOwnState[static_cast<size_t>(k)] = status;
  };
  // The window's equipment hook has nothing to do.
  WornEquipNeighbours.EmotionEquipChanged = [] {};
}

void AddMailSteps() {
  FlowSteps.EnterScene.Add(TEnterSceneStep::kFriendsTeamBuffs, [] {
    if (EmotionForm) EmotionForm->ResetFriendStatuses();
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kMailReaders, [] {
    // Clearing the mark lets the old log be imported again for the character now entering.
    if (FriendMailReader) FriendMailReader->LogImported = false;
    if (OrgMailReader) OrgMailReader->LogImported = false;
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kMailBox, [] {
    if (!MailBox || !g_Player || g_Player->Id == 0) return;
    // Emptied before loading, so mails already in the box do not mix with those of this character.
    MailBox->ClearAll();
    MailBox->LoadFiles(CurrentMailOwner(g_Player->Id));
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kActionShortcuts, [] {
    if (EmotionForm) EmotionForm->ShowFriendPage();
  });
  ResetSteps.Add(TResetStep::kChatAndMail, [] {
    if (FriendMailReader) FriendMailReader->Reset();
    if (OrgMailReader) OrgMailReader->Reset();
    if (MailComposer) MailComposer->Muted = false;
  });
  // Saved only where the box was loaded: a session that never loaded one writes nothing.
  ResetSteps.Add(TResetStep::kMailAndBlocks, [] {
    if (!MailBox) return;
    // The order matters: clearing first would save an empty box, and `SaveFiles` takes no owner,
    // so the owner may be forgotten only after it.
    MailBox->SaveFiles();
    MailBox->ClearAll();
    MailBox->ForgetOwner();
  });
}

}  // namespace

void SetMailMuted(bool muted) {
  if (MailComposer) MailComposer->Muted = muted;
}

void InstallMail() {
  InstallMailMakers();
  FillMailSeams();
  AddMailSteps();
}

void SetUpMail(TForm1& form) {
  // Ctrl+E opens and closes the friends-and-emote window; it has no key of its own.
  form.InputHooks.ToggleFriends = [] {
    if (EmotionForm) EmotionForm->ToggleShow();
  };
  form.InputHooks.FriendsKey = [](uint16_t, TShiftState) { return false; };
}
