// What the mail feature fills for the folders below it: the chat's mail box, memo and muted
// answers, the friend statuses of the chat's contacts, 5/8 into the own states, a deleted
// role's folders, and the session's steps (the entry loads the player's box, the reset saves
// it only where it was loaded).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "characters/WornEquip.h"
#include "hud/ChatNeighbours.h"
#include "mail_fixture.h"
#include "roles/RoleMessages.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/Friends.h"
#include "social/Mail.h"

namespace friends_test {
namespace {

class MailInstall : public MailScene {
 public:
  MailInstall() {
    ResetSteps.Clear();
    FlowSteps.Clear();
    InstallFriends();
    InstallMail();
  }
  ~MailInstall() override { ClearLoaderMakers(); }

  std::string BoxFile(int32_t id) const {
    return "user/Server3/MailBoxMsgLog" + std::to_string(id ^ 0xE3) + "/MailData.dat";
  }

  ScopedGlobal<TChatNeighbours> k1{ChatNeighbours, TChatNeighbours{}};
  ScopedGlobal<TWorldPlayerNeighbours> k2{WorldPlayerNeighbours, TWorldPlayerNeighbours{}};
  ScopedGlobal<TRoleNeighbours> k3{RoleNeighbours, TRoleNeighbours{}};
  ScopedGlobal<TWornEquipNeighbours> k4{WornEquipNeighbours, TWornEquipNeighbours{}};
  ScopedGlobal<TFlowSteps<TResetStep>> k5{ResetSteps};
  ScopedGlobal<TFlowStepTables> k6{FlowSteps};
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> k7{FCtrl, &ctrl};
  // The friends' listeners are added once per test.
  ScopedGlobal<TFigureDataNeighbours> k8{FigureDataNeighbours, TFigureDataNeighbours{}};
  ScopedGlobal<TFigureMessageNeighbours> k9{FigureMessageNeighbours, TFigureMessageNeighbours{}};
  bool serverSet = [this] {
    ctrl.ServerNumber = 3;
    return true;
  }();
};

TEST_F(MailInstall, TheChatAsksTheComposerAndTheBox) {
  ChatNeighbours.ShowMailBox();
  EXPECT_TRUE(box.Visible);
  EXPECT_FALSE(ChatNeighbours.Muted());
  SetMailMuted(true);
  EXPECT_TRUE(ChatNeighbours.Muted());
  composer.Open(TSe_SendMailForm::kToFriend, 100);
  composer.SetText("a");
  ChatNeighbours.TypeIntoMailMemo("#01");
  EXPECT_EQ(composer.Text(), "a#01");
  composer.SetText(std::string(150, 'x'));
  ChatNeighbours.TypeIntoMailMemo("#01");
  EXPECT_EQ(composer.Text().size(), 150u) << "the text keeps to its 152 bytes";
  EXPECT_EQ(bar.EmoticonTarget, 1);
  composer.CloseClick();
  EXPECT_EQ(bar.EmoticonTarget, 2);
}

TEST_F(MailInstall, StatusesWhileTheServersFlagIsSet) {
  window.Friends.Append({.Id = kAnn, .Name = "Ann"});
  window.Friends.Append({.Id = kBob, .Name = "Bob"});
  Listed(kBob, "Bob");
  // Without the flag the world list tells; with it, 14/9.
  EXPECT_EQ(ChatNeighbours.FriendById(kAnn)->State, 3);
  EXPECT_EQ(ChatNeighbours.FriendById(kBob)->State, 0);
  ctrl.ServerFlag = 1;
  Receive("0E 09 C1 27 09 00 01");
  EXPECT_EQ(ChatNeighbours.FriendById(kAnn)->State, 1);
  EXPECT_EQ(ChatNeighbours.FriendById(kBob)->State, 3);
  WorldPlayerNeighbours.SetFriendStatus(kBob, 2);
  EXPECT_EQ(emotion.FriendOwnState[2], 2);
  ctrl.ServerFlag = 0;
  WorldPlayerNeighbours.SetFriendStatus(kAnn, 2);
  EXPECT_EQ(emotion.FriendOwnState[1], kFriendOffline);
}

TEST_F(MailInstall, TheEntryLoadsAndTheResetSavesOnlyThere) {
  const std::string kept = WriteMailRecord(Mail(kAnn, 1.0, "kept"));
  folder.Write(BoxFile(kPlayerId), kept);
  // A reset before any entry (a drop at the character list) leaves the file alone.
  ResetSteps.Run([](TResetStep) {});
  EXPECT_EQ(folder.Read(BoxFile(kPlayerId)), kept);
  FlowSteps.EnterScene.Run([](TEnterSceneStep) {});
  ASSERT_EQ(box.LastIndex(), 1);
  EXPECT_FALSE(friendReader.LogImported);
  box.AddReceivedMail(Mail(kBob, 2.0, "new"), false);
  ResetSteps.Run([](TResetStep) {});
  EXPECT_EQ(box.LastIndex(), 0);
  EXPECT_EQ(folder.Read(BoxFile(kPlayerId)).size(), 2 * kMailRecordSize);
  // Another player's session: the first player's file stays as it is.
  player.Id = kCat;
  ResetSteps.Run([](TResetStep) {});
  EXPECT_EQ(folder.Read(BoxFile(kPlayerId)).size(), 2 * kMailRecordSize);
}

TEST_F(MailInstall, ADeletedRolesFoldersAreItsOwn) {
  folder.Write(BoxFile(kBob), WriteMailRecord(Mail(kAnn, 1.0)));
  folder.Write("user/Server3/MsgFriendLog" + std::to_string(kBob ^ 0xE3) + "/1.dat", "x");
  folder.Write(BoxFile(kPlayerId), WriteMailRecord(Mail(kAnn, 1.0)));
  RoleNeighbours.ClearMailStores(kBob);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / BoxFile(kBob)));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "user/Server3" /
                                       ("MsgFriendLog" + std::to_string(kBob ^ 0xE3))));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / BoxFile(kPlayerId)));
}

}  // namespace
}  // namespace friends_test
