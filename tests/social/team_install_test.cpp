// What the team feature fills for the folders below it: the clicks on figures, the command
// menus' team answers, the vehicle rule for a leader's members, the off-line notice and the
// reset steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "characters/WorldPlayerNeighbours.h"
#include "common/scoped_global.h"
#include "hud/DZ_WillCloseForm1.h"
#include "items/ItemRuleNeighbours.h"
#include "quests/BK_EventNeighbours.h"
#include "quests/TimeEffectStatusForm.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "social/Teams.h"
#include "support/big5_literal.h"
#include "team_fixture.h"
#include "ui/Notices.h"

namespace team_test {
namespace {

// The hook tables start empty here and InstallTeams fills them, so the tests call the hooks as the
// other folders would and see what the team feature put there.
class TeamInstall : public TeamScene {
 protected:
  testing_support::ScopedGlobal<TNoticeNeighbours> noticeGlobal_{NoticeNeighbours,
                                                                 TNoticeNeighbours{}};
  TeamInstall() {
    // The members are initialised before this body runs, so the hooks go into the tables replaced
    // for this test. Notices raised through NoticeNeighbours land in figureNotices, apart from
    // those that Notices() reads.
    NoticeNeighbours.System = [this](const std::string& text, uint32_t ms) {
      figureNotices.push_back({text, static_cast<int32_t>(ms)});
    };
    InstallTeams();
  }
  ~TeamInstall() override {
    // The loader makers and reset steps are registries with no ScopedGlobal here; left filled,
    // they would reach the next test.
    ClearLoaderMakers();
    ResetSteps.Clear();
  }

  ScopedGlobal<TFigureNeighbours> k1{FigureNeighbours, TFigureNeighbours{}};
  ScopedGlobal<TCommandMenuNeighbours> k2{CommandMenuNeighbours, TCommandMenuNeighbours{}};
  ScopedGlobal<TWorldPlayerNeighbours> k3{WorldPlayerNeighbours, TWorldPlayerNeighbours{}};
  ScopedGlobal<TItemRuleNeighbours> k4{ItemRuleNeighbours, TItemRuleNeighbours{}};
  ScopedGlobal<TStatusIconHooks> k5{StatusIconHooks, TStatusIconHooks{}};
  ScopedGlobal<TEventNeighbours> k6{EventNeighbours, TEventNeighbours{}};
  std::vector<TNotice> figureNotices;
};

TEST_F(TeamInstall, AClickOnAPlayerAsksToJoinOrInvitesInItsMouseMode) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  // Both tools are told about the same figure in both modes, and a single message must come out.
  // Mode 2 gives 0D 01, the join request, and mode 16 gives 0D 07, the invitation.
  form.MouseMode = 2;
  TellClickTool(TClickTool::kTeamRequest, ann);
  TellClickTool(TClickTool::kTeamInvite, ann);
  EXPECT_EQ(sent, std::vector<std::string>{"0D 01 C1 27 09 00"});
  sent.clear();
  form.MouseMode = 16;
  TellClickTool(TClickTool::kTeamRequest, ann);
  TellClickTool(TClickTool::kTeamInvite, ann);
  EXPECT_EQ(sent, std::vector<std::string>{"0D 07 C1 27 09 00"});
}

TEST_F(TeamInstall, TheCommandMenusTeamAnswers) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  TPlayers& bob = Other(2, kBob, "Bob");
  Team(ann, {&player, &bob});
  EXPECT_EQ(CommandMenuNeighbours.TeamRole(), 2);
  EXPECT_EQ(CommandMenuNeighbours.LeaderId(), kAnn);
  EXPECT_TRUE(ItemRuleNeighbours.InTeam());
  EXPECT_TRUE(StatusIconHooks.TeamMemberOnly());
  manager.LeaderCandidateId = kBob;
  // Clears the player and the other figure in his entries, Bob, and drops the hand-over's
  // candidate as well.
  CommandMenuNeighbours.ClearTeam();
  EXPECT_EQ(player.TeamRole, 0);
  EXPECT_EQ(bob.TeamRole, 0);
  EXPECT_EQ(ann.TeamRole, 1) << "the leader is no entry of the player's list";
  EXPECT_EQ(manager.LeaderCandidateId, 0);
  EXPECT_FALSE(ItemRuleNeighbours.InTeam());
}

TEST_F(TeamInstall, ALeadersMembersOnAPetOrTransformedKeepHimFromAVehicle) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  TPlayers& bob = Other(2, kBob, "Bob");
  struct Case {
    const char* what;
    std::function<void()> set;
    bool may;
    std::vector<TNotice> shown;
  } cases[] = {
      {"no team", [] {}, true, {}},
      {"members on foot",
       [&] {
         Team(player, {&ann, &bob});
       },
       true,
       {}},
      {"a member on a pet",
       [&] {
         Team(player, {&ann, &bob});
         bob.RidingPet = 1;
       },
       false,
       {{"隊員騎乘寵物不能使用交通工具"_b5, 2000}}},
      {"a transformed member",
       [&] {
         Team(player, {&ann, &bob});
         ann.TransformNpcId = 9;
       },
       false,
       {{"隊員使用變身，不可乘坐"_b5, 2000}}},
      {"a member himself",
       [&] {
         // Here Ann leads and the player is her member. Her transformation does not hold him back,
         // since the rule looks at the members of a team he leads.
         Team(ann, {&player});
         ann.TransformNpcId = 9;
       },
       true,
       {}},
  };
  for (const Case& c : cases) {
    // Clears what the case before left in the records; Team overwrites only as many entries as it
    // is given. The casts give the braced list one element type, as the player and the others are
    // of different classes.
    for (TBasePlayer* f : {static_cast<TBasePlayer*>(&player), static_cast<TBasePlayer*>(&ann),
                           static_cast<TBasePlayer*>(&bob)}) {
      f->TeamRole = 0;
      f->TeamCount = 0;
      f->TeamMembers = {};
      f->RidingPet = 0;
      f->TransformNpcId = 0;
    }
    figureNotices.clear();
    c.set();
    EXPECT_EQ(FigureNeighbours.TeamMayUseVehicle(), c.may) << c.what;
    EXPECT_EQ(figureNotices, c.shown) << c.what;
  }
}

TEST_F(TeamInstall, APlayerGoneOffLineLeavesHisTeamWhenHeIsInTheScene) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  TPlayers& bob = Other(2, kBob, "Bob");
  Team(ann, {&bob, &player});
  // Cat has no figure in this scene, so Ann's count stays 2. Bob has one, and his leaving brings
  // it to 1 in the records of both Ann and the player.
  WorldPlayerNeighbours.TeamMemberLeft(kCat);
  EXPECT_EQ(ann.TeamCount, 2);
  WorldPlayerNeighbours.TeamMemberLeft(kBob);
  EXPECT_EQ(ann.TeamCount, 1);
  EXPECT_EQ(player.TeamCount, 1);
  EXPECT_EQ(bob.TeamRole, 0);
}

TEST_F(TeamInstall, TheResetGivesTheJoinButtonBackAndForgetsTheHandOver) {
  bar.SetTeamButton(2);
  manager.LeaderCandidateId = kAnn;
  manager.LeaderAnswer = 3;
  // The filter lets one step through per run, so just these two are tried; together they have to
  // reset the button and both hand-over fields.
  for (const TResetStep step : {TResetStep::kBarsAndCells, TResetStep::kPicks})
    ResetSteps.Run([](TResetStep) {}, [step](TResetStep s) { return s == step; });
  EXPECT_EQ(bar.TeamButtonState, 1);
  EXPECT_EQ(manager.LeaderCandidateId, 0);
  EXPECT_EQ(manager.LeaderAnswer, 0);
}

TEST_F(TeamInstall, TheLoaderMakesTheManagerAndTheInvitationBoxWithIt) {
  // The globals are emptied first so that the pointers checked below have to come from the maker.
  ScopedGlobal<TCY_TeamManage*> m{CY_TeamManage, nullptr};
  ScopedGlobal<TCY_InviteTeamMenu*> i{CY_InviteTeamMenu, nullptr};
  const TLoaderMaker* maker = FindLoaderMaker("TCY_TeamManage");
  ASSERT_NE(maker, nullptr);
  EXPECT_EQ(maker->Make(TLoaderSlot{}), nullptr) << "the manager is no window";
  ASSERT_NE(CY_TeamManage, nullptr);
  ASSERT_NE(CY_InviteTeamMenu, nullptr);
  EXPECT_EQ(CY_InviteTeamMenu->Handler, ask.Handler) << "it joins the join box's registry";
  EXPECT_FALSE(CY_InviteTeamMenu->Visible);
  // Free sets the global to null while the window still exists, so its address is kept here for
  // FreeForm.
  TCY_InviteTeamMenu* made = CY_InviteTeamMenu;
  maker->Free();
  EXPECT_EQ(CY_TeamManage, nullptr);
  EXPECT_EQ(CY_InviteTeamMenu, nullptr);
  h.ui.FreeForm(made);
}

}  // namespace
}  // namespace team_test
