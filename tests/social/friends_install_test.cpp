// What the friends feature fills for the folders below it: the chat's friend and block
// answers, the friend count, the level, career and look changes, the add-friend click, the
// magnet's stop and the session's block-list steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "characters/FigureNeighbours.h"
#include "characters/PlayerStateNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WorldPlayerNeighbours.h"
#include "friends_fixture.h"
#include "guild/CY_Organ.h"
#include "hud/ChatNeighbours.h"
#include "hud/HudNeighbours.h"
#include "hud/Se_StatusInfoForm.h"
#include "hud/Se_SystemForm.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameStatus.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/Friends.h"

namespace friends_test {
namespace {

class FriendsInstall : public FriendsScene {
 public:
  // The members below are built before this body runs, so InstallFriends fills the fresh neighbour
  // tables and not the program's. The two step tables get no replacement value there and are
  // emptied here, which leaves only the steps this feature installs.
  FriendsInstall() {
    ResetSteps.Clear();
    FlowSteps.Clear();
    InstallFriends();
  }
  // A destructor's body runs before its members are destroyed, so the makers are cleared while the
  // tables above still stand.
  ~FriendsInstall() override { ClearLoaderMakers(); }

  ScopedGlobal<TChatNeighbours> k1{ChatNeighbours, TChatNeighbours{}};
  ScopedGlobal<THudNeighbours> k2{HudNeighbours, THudNeighbours{}};
  ScopedGlobal<TSystemFormNeighbours> k3{SystemFormNeighbours, TSystemFormNeighbours{}};
  ScopedGlobal<TItemWindowNeighbours> k4{ItemWindowNeighbours, TItemWindowNeighbours{}};
  ScopedGlobal<TWorldPlayerNeighbours> k5{WorldPlayerNeighbours, TWorldPlayerNeighbours{}};
  ScopedGlobal<TSceneNeighbours> k6{SceneNeighbours, TSceneNeighbours{}};
  ScopedGlobal<TFigureDataNeighbours> k7{FigureDataNeighbours, TFigureDataNeighbours{}};
  ScopedGlobal<TFigureMessageNeighbours> k8{FigureMessageNeighbours, TFigureMessageNeighbours{}};
  ScopedGlobal<TStatusWindowNeighbours> k9{StatusWindowNeighbours, TStatusWindowNeighbours{}};
  ScopedGlobal<TFigureNeighbours> k10{FigureNeighbours, TFigureNeighbours{}};
  ScopedGlobal<TItemRuleNeighbours> k11{ItemRuleNeighbours, TItemRuleNeighbours{}};
  ScopedGlobal<TFlowSteps<TResetStep>> k12{ResetSteps};
  ScopedGlobal<TPlayerStateNeighbours> k15{PlayerStateNeighbours, TPlayerStateNeighbours{}};
  ScopedGlobal<TFlowStepTables> k13{FlowSteps};
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> k14{FCtrl, &ctrl};
  // The figure tables follow level and career changes only while the server's flag is set.
  bool serverSet = [this] {
    // Done in a member's initialiser so that the flag and server number are set before the
    // constructor body installs anything. It must stay declared after ctrl, which it writes to.
    ctrl.ServerFlag = 1;
    ctrl.ServerNumber = 3;
    return true;
  }();
};

TEST_F(FriendsInstall, TheChatAsksTheTablesAndTheLists) {
  EXPECT_FALSE(ChatNeighbours.FriendsLoaded());
  // A list message without records still counts as loaded, so a player with no friends does not
  // look like one whose list has yet to arrive.
  Receive("0E 05");
  EXPECT_TRUE(ChatNeighbours.FriendsLoaded());
  window.Friends.Append({.Id = kAnn, .Name = "Ann"});
  window.Friends.Append({.Id = kBob, .Name = "Bob"});
  Listed(kAnn, "Ann");
  // The state comes from the world list: Ann is listed and gets her state there, 0, while Bob is
  // only in the friends table and gets 3.
  EXPECT_EQ(ChatNeighbours.FriendById(kAnn)->State, 0);
  EXPECT_EQ(ChatNeighbours.FriendByName("Bob")->State, 3) << "a friend off line";
  EXPECT_FALSE(ChatNeighbours.FriendById(kCat).has_value());
  EXPECT_EQ(HudNeighbours.FriendCount(), 2);
  blocks.Rows = {"Cat"};
  // The names and the ids are separate lists, and the question asked below is by id.
  blocks.BlockIds = {kCat};
  EXPECT_TRUE(ChatNeighbours.IsBlockedPlayer(kCat));
  EXPECT_FALSE(ChatNeighbours.IsBlockedPlayer(kAnn));
  ChatNeighbours.SetBlackListName("Dan");
  EXPECT_EQ(blacklist.NameEdit->Text, "Dan");
  EXPECT_FALSE(StatusWindowNeighbours.HasPartner());
}

TEST_F(FriendsInstall, LevelCareerAndLookChangesReachTheTables) {
  window.Friends.Append({.Id = kAnn, .Name = "Ann"});
  FigureDataNeighbours.PlayerLevelChanged(kAnn, 33);
  FigureMessageNeighbours.CareerChanged(kAnn, 4);
  EXPECT_EQ(window.Friends.FriendList[1].Level, 33);
  EXPECT_EQ(window.Friends.FriendList[1].Career, 4);
  // The second level change is dropped, so the record keeps 33 and not 40.
  ctrl.ServerFlag = 0;
  FigureDataNeighbours.PlayerLevelChanged(kAnn, 40);
  EXPECT_EQ(window.Friends.FriendList[1].Level, 33) << "only while the server's flag is set";
  TCY_OrganManage organ;
  ScopedGlobal<TCY_OrganManage*> organGlobal{CY_OrganManage, &organ};
  organ.OrgMemberList[2].PlayerId = kBob;
  // The last argument picks the field: 1 writes LookCode1, 5 writes LookCode2, and 3 writes
  // neither, so 789 appears nowhere. The server's flag is still 0 here, so look numbers, unlike
  // levels, do not wait for it.
  FigureMessageNeighbours.LookNumberChanged(kBob, 123, 1);
  FigureMessageNeighbours.LookNumberChanged(kBob, 456, 5);
  FigureMessageNeighbours.LookNumberChanged(kBob, 789, 3);
  EXPECT_EQ(organ.OrgMemberList[2].LookCode1, 123);
  EXPECT_EQ(organ.OrgMemberList[2].LookCode2, 456);
}

TEST_F(FriendsInstall, TheAdventureLevelReachesTheRecordsOfThatId) {
  window.Friends.Append({.Id = kAnn, .Name = "Ann"});
  window.Friends.Append({.Id = kBob, .Name = "Bob"});
  TCY_OrganManage organ;
  ScopedGlobal<TCY_OrganManage*> organGlobal{CY_OrganManage, &organ};
  organ.OrgMemberList[3].PlayerId = kBob;
  // One call has to reach both tables: friend record 2 and member record 3 hold Bob's id. Ann's
  // record is there to show that other friends are left alone.
  PlayerStateNeighbours.AdventureLevelChanged(kBob, 45);
  EXPECT_EQ(window.Friends.FriendList[2].VipLevel, 45);
  EXPECT_EQ(window.Friends.FriendList[1].VipLevel, 0);
  EXPECT_EQ(organ.OrgMemberList[3].LastByte, 45);
  EXPECT_EQ(organ.OrgMemberList[4].LastByte, 0) << "an empty record (id 0) is not the player's";
}

TEST_F(FriendsInstall, TheAddFriendClickAndTheMagnetStop) {
  Listed(kBob, "Bob", 1);
  // Outside the add-friend mode (here the item trade's) a click asks nothing.
  form.MouseMode = 9;
  // Bob's figure is clicked in both modes, so the mouse mode alone decides whether the request
  // goes out.
  TellClickTool(TClickTool::kAddFriend, Figure(1));
  EXPECT_TRUE(sent.empty());
  form.MouseMode = 5;
  TellClickTool(TClickTool::kAddFriend, Figure(1));
  EXPECT_EQ(sent, std::vector<std::string>{"0E 02 C2 27 09 00"});
  // Drops the friend request so that the check after the first stop sees only what the magnet
  // sends.
  sent.clear();
  ItemWindowNeighbours.StopMagnet();
  EXPECT_TRUE(sent.empty()) << "no summons runs";
  // A marked slot is what makes a summons count as running; the stop message then ends with that
  // slot, 03.
  magnet.MarkedSlot = 3;
  ItemWindowNeighbours.StopMagnet();
  EXPECT_EQ(sent, std::vector<std::string>{"17 5A 03"});
}

TEST_F(FriendsInstall, TheSessionSavesAndTheEntryLoadsTheBlockList) {
  blocks.Rows = {"Cat"};
  blocks.BlockIds = {kCat};
  // The callback does nothing, so whatever changes is the work of the installed steps.
  ResetSteps.Run([](TResetStep) {});
  // The reset both stores the list and empties it. Storing has to come first, or the entry step
  // below would have no kCat to bring back.
  EXPECT_TRUE(blocks.Rows.empty());
  EXPECT_FALSE(blocks.IsBlocked(kCat));
  FlowSteps.EnterScene.Run([](TEnterSceneStep) {});
  // Nothing in the test puts the id back by hand, so it can only come from what the reset stored.
  EXPECT_TRUE(blocks.IsBlocked(kCat));
}

}  // namespace
}  // namespace friends_test
