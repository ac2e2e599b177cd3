// The friends window's organisation rows as the organisation manager changes the table: a
// member list widens a shown window and takes the organisation mail's old log, the
// organisation window's mail button opens the rows, leaving the organisation goes back to
// the friends rows, and level and job changes reach the member table beside the friends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "characters/FigureDataNeighbours.h"
#include "characters/FigureMessageNeighbours.h"
#include "guild/OrganNeighbours.h"
#include "hud/ChatNeighbours.h"
#include "mail_fixture.h"
#include "quests/DupMisForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "social/MailRecord.h"
#include "social/NoticeBoards.h"
#include "social/OrgPages.h"

namespace friends_test {
namespace {

class FriendsOrgRows : public MailScene {
 public:
  FriendsOrgRows() {
    FlowSteps.Clear();
    InstallOrgPages();
    ctrl.ServerFlag = 1;
    ctrl.ServerNumber = 3;
    Listed(kAnn, "Ann");
    Listed(kBob, "Bob");
    Listed(kPlayerId, "Me");
  }
  ~FriendsOrgRows() override { ClearLoaderMakers(); }

  // The organisation as 39/2 brings it: the player leads it, Ann a deputy, Bob a member.
  static TOrganInfo Info() {
    TOrganInfo info;
    info.Name = "Org";
    info.PostCount = 1;
    info.EntryCount = 6;
    info.Entries.resize(6);
    info.Entries[0].PlayerId = kPlayerId;
    info.Entries[0].Name = "Me";
    info.Entries[1].PlayerId = kAnn;
    info.Entries[1].Name = "Ann";
    info.Entries[5].PlayerId = kBob;
    info.Entries[5].Name = "Bob";
    info.FoundingDate = 39514;  // 2008/3/7
    return info;
  }

  ScopedGlobal<TOrganNeighbours> k1{OrganNeighbours, TOrganNeighbours{}};
  ScopedGlobal<TFigureDataNeighbours> k2{FigureDataNeighbours, TFigureDataNeighbours{}};
  ScopedGlobal<TFigureMessageNeighbours> k3{FigureMessageNeighbours, TFigureMessageNeighbours{}};
  ScopedGlobal<TChatNeighbours> k4{ChatNeighbours, TChatNeighbours{}};
  ScopedGlobal<TDupMisNeighbours> k5{DupMisNeighbours, TDupMisNeighbours{}};
  ScopedGlobal<TFlowStepTables> k6{FlowSteps};
  TFCtrl ctrl;
  ScopedGlobal<TFCtrl*> k7{FCtrl, &ctrl};
};

TEST_F(FriendsOrgRows, AMemberListWidensAShownPlainWindowAndTakesTheOrganisationLog) {
  box.LoadFiles(Owner());
  const std::string log = "user/Server3/MsgArmyLog" + std::to_string(kPlayerId ^ 0xE3);
  folder.Write(log + "/a.Dat",
               WriteMailLogRecord(Mail(kAnn, 2.0, "old", kMailOrganisation), kMailLogRecordSize));
  window.Show();
  ASSERT_EQ(window.Layout, 0) << "no organisation yet";
  organ.RevOrganInfo(Info());
  EXPECT_EQ(window.Layout, 1);
  EXPECT_EQ(window.RowOffset, TAC_ICQList::kTallOffset);
  EXPECT_TRUE(window.TabsShown());
  EXPECT_TRUE(orgReader.LogImported);
  ASSERT_EQ(box.LastIndex(), 1);
  EXPECT_EQ(box.Received.At(1)->Text, "old");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / log / "a.Dat"));
  // A hidden window keeps its layout until it is shown.
  window.Hide();
  window.SetLayout(0);
  organ.RevOrganInfo(Info());
  EXPECT_EQ(window.Layout, 0);
}

TEST_F(FriendsOrgRows, TheMailButtonOpensTheOrganisationRowsAndClosesThem) {
  organ.RevOrganInfo(Info());
  player.OrganId = 9;
  OrganNeighbours.ToggleOrganRows();
  ASSERT_TRUE(window.Visible);
  EXPECT_EQ(window.Tab, 1);
  EXPECT_EQ(window.Layout, 1);
  // Row 1 is the leader, the player: no mail button; the deputy and the member have one.
  EXPECT_FALSE(window.RowMailShown(1));
  EXPECT_TRUE(window.RowMailShown(2));
  EXPECT_FALSE(window.RowMailShown(3)) << "an empty deputy post";
  EXPECT_FALSE(window.RowDeleteShown(2));
  EXPECT_EQ(window.OrgRowLabel(1), "組織長:"_b5);
  EXPECT_EQ(window.OrgRowLabel(4), "副組織長:"_b5);
  EXPECT_EQ(window.OrgRowLabel(0), "");
  EXPECT_EQ(
      window.OrgHeaderLines(),
      (std::vector<std::string>{"Org", "組織人數:4"_b5, "上線人數:4"_b5, "成立時間:2008/3/7"_b5}));
  EXPECT_EQ(window.PageText(), "1/2");
  window.PixelHit = false;                       // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(window, 189 + 5, 372 + 5));  // the next page
  EXPECT_EQ(window.OrgRowLabel(1), "") << "the posts are named on the first page only";
  EXPECT_TRUE(window.OrgHeaderLines().empty());
  EXPECT_TRUE(window.RowMailShown(1)) << "Bob, record 6";
  OrganNeighbours.ToggleOrganRows();
  EXPECT_FALSE(window.Visible);
}

TEST_F(FriendsOrgRows, TheWholeOrganisationMailButtonOpensTheMembersMailOrTellsALoneLeader) {
  organ.RevOrganInfo(Info());
  player.OrganId = 9;
  OrganNeighbours.ToggleOrganRows();
  ASSERT_TRUE(window.OrgMailButton()->Visible) << "the leader's button";
  h.ClickOn(*window.OrgMailButton());
  ASSERT_TRUE(composer.Visible);
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToCheckedMembers);
  composer.Hide();

  TOrganInfo alone = Info();
  alone.Entries[1] = {};
  alone.Entries[5] = {};
  organ.RevOrganInfo(alone);
  h.ClickOn(*window.OrgMailButton());
  EXPECT_FALSE(composer.Visible);
  EXPECT_EQ(LastNotice(), (testing_support::TNoticeShown{"無其他團員無法發送全團郵件"_b5, 0}));
}

TEST_F(FriendsOrgRows, AnExpelledMemberLeavesTheRowsAndLeavingGoesBackToTheFriends) {
  organ.RevOrganInfo(Info());
  player.OrganId = 9;
  OrganNeighbours.ToggleOrganRows();
  window.PixelHit = false;                       // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(window, 189 + 5, 372 + 5));  // the next page
  ASSERT_TRUE(window.RowMailShown(1));
  organ.RemoveMember(kBob);
  EXPECT_FALSE(window.RowMailShown(1)) << "Bob's row is empty";
  player.OrganLeaderId = kPlayerId;
  organ.RevLeaveResult(0, kPlayerId);
  EXPECT_EQ(window.Tab, 0);
  EXPECT_EQ(window.Layout, 0);
  EXPECT_FALSE(window.TabsShown());
  EXPECT_TRUE(window.Visible);
}

TEST_F(FriendsOrgRows, AWindowOnTheFriendsRowsKeepsItsLayoutWhenThePlayerLeaves) {
  organ.RevOrganInfo(Info());
  player.OrganId = 9;
  window.Show();
  ASSERT_EQ(window.Layout, 1);
  ASSERT_EQ(window.Tab, 0);
  organ.RevDissolveResult(0);
  EXPECT_EQ(window.Layout, 1);
}

TEST_F(FriendsOrgRows, LevelAndJobChangesReachTheMembersBesideTheOtherListeners) {
  organ.RevOrganInfo(Info());
  std::vector<int32_t> heard;
  FigureDataNeighbours.PlayerLevelChanged.Add(
      [&heard](int32_t id, int32_t level) { heard.push_back(id + level); }, "tests");
  FigureDataNeighbours.PlayerLevelChanged(kAnn, 33);
  FigureMessageNeighbours.CareerChanged(kBob, 4);
  EXPECT_EQ(organ.OrgMemberList[2].Profile[0], 33);
  EXPECT_EQ(organ.OrgMemberList[6].Profile[1], 4);
  EXPECT_EQ(heard, (std::vector<int32_t>{kAnn + 33}));
  EXPECT_TRUE(FigureDataNeighbours.PlayerLevelChanged.Listens("organisation pages"));
  EXPECT_TRUE(FigureMessageNeighbours.CareerChanged.Listens("organisation pages"));
}

}  // namespace
}  // namespace friends_test
