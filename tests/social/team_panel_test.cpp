// The team panel: its tabs, the team section's rows and buttons for a leader and a member,
// leaving, asking a member to leave and handing the lead over (the answer acts on the member
// the question named), the gauge tips, and the pet rows with their renaming, state changes,
// cage and release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/DZ_Calculate.h"
#include "characters/FigureNeighbours.h"
#include "characters/PetMessageNeighbours.h"
#include "characters/PetWindows.h"
#include "characters/PoseMessages.h"
#include "characters/PoseNeighbours.h"
#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "fight/DZ_Fight.h"
#include "fight/FightMessages.h"
#include "guild/CY_Organ.h"
#include "hud/Se_InputBar.h"
#include "items/ForageForm.h"
#include "items/ItemRuleNeighbours.h"
#include "quests/BK_EventManage.h"
#include "quests/DupMisForm.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "shell/DZ_Reset.h"
#include "shell/MiniGameNeighbours.h"
#include "social/MailBox.h"
#include "social/Se_TeamForm.h"
#include "support/big5_literal.h"
#include "team_fixture.h"
#include "ui/se_Editor.h"
#include "world/GameFunctions.h"

namespace team_test {
namespace {

// Message ids travel low byte first, so the expected packets below can be read against these two:
// 3001 is 0x0BB9 and appears as B9 0B 00 00, and 3002 is 0x0BBA and appears as BA 0B 00 00.
constexpr int32_t kWolf = 3001;
constexpr int32_t kCat3 = 3002;

// Fixture with the panel open on its team page. The windows and managers are declared as members
// ahead of the ScopedGlobals that publish them. They are therefore built before the constructor
// body uses them, and the globals go out of scope first at the end. Rows and pet slots count from
// 1 throughout.
class TeamPanel : public TeamScene {
 protected:
  // The message handlers are installed and the skin picture is registered before the panel is
  // first shown. The panel is left visible, so the first ToggleShow in a test hides it.
  TeamPanel() {
    InstallTeamPanelMessages(connect);
    InstallOptionMessages(connect);
    InstallPoseMessages(connect);
    InstallFightMessages(connect);
    InstallDupMisFormMessages(connect);
    h.AddSolidPicture("Form_Team_2", TSe_TeamForm::kWidth, TSe_TeamForm::kHeight, 0x303030);
    panel.ShowTeamPage();
    player.Kind = kKindPlayer;
    panel.Show();
  }

  // The player leads Ann, Bob and Cat.
  void LeadThree() {
    Team(player, {&Other(1, kAnn, "Ann"), &Other(2, kBob, "Bob"), &Other(3, kCat, "Cat")});
  }
  // The player follows Ann, with Bob.
  void FollowAnn() {
    TPlayers& ann = Other(1, kAnn, "Ann");
    Team(ann, {&player, &Other(2, kBob, "Bob")});
  }
  // Puts a pet into the slot PetJoins picks: 1 for the first pet, 2 for the second, and 1 again
  // once that slot is vacated. The returned reference points into the player's own pet, so setting
  // a field on it changes what the panel reads on the next frame.
  TFollowNpc& AddPet(int32_t npc, const std::string& name, uint8_t renameClass = 1) {
    const int slot = player.PetJoins(npc);
    // An ASSERT can't be used here, because it returns from the function without a value. After a
    // failure the code carries on with slot 0.
    EXPECT_NE(slot, 0);
    TFollowNpc& pet = *player.Pet(slot);
    pet.Id = npc;
    pet.Present = 1;
    pet.Name = name;
    pet.PetFlag = renameClass;
    // The joining notice holds the screen's windows back until it closes.
    notices.Hide();
    // Dropping the joining notice from the record lets a later LastNotice or Notices check see
    // only what the test itself provoked.
    ClearNotices();
    return pet;
  }
  // Empties the slot, then closes the notice window as AddPet does, so the next click or frame
  // meets the panel and not a notice.
  void PetLeaves(int slot) {
    player.PetLeaves(slot);
    notices.Hide();
  }
  void Frame() { h.Frame(); }
  // Joins the speaker's lines without a separator, so a sentence wrapped over two lines can still
  // be found with one search.
  std::string Question() const {
    std::string text;
    for (const std::string& line : speaker.Lines) text += line;
    return text;
  }

  TSe_TeamForm& panel = h.AddWindow<TSe_TeamForm>();
  CH_PetStatusForm& petStatus = h.AddWindow<CH_PetStatusForm>();
  TDupMisForm& dup = h.AddWindow<TDupMisForm>();
  TCY_OrganManage organ;
  TEventManage events;
  ScopedGlobal<TSe_TeamForm*> g20{Se_TeamForm, &panel};
  ScopedGlobal<CH_PetStatusForm*> g21{CH_PetStatus, &petStatus};
  ScopedGlobal<TDupMisForm*> g22{DupMisForm, &dup};
  ScopedGlobal<TCY_OrganManage*> g23{CY_OrganManage, &organ};
  ScopedGlobal<TEventManage*> g24{EventManage, &events};
  ScopedGlobal<TTeamPanelNeighbours> g25{TeamPanelNeighbours};
  ScopedGlobal<TFigureNeighbours> g26{FigureNeighbours};
  ScopedGlobal<TPetMessageNeighbours> g27{PetMessageNeighbours};
};

// Team section.

TEST_F(TeamPanel, WithoutATeamNoButtonsNoRowsAndAClickThereDoesNothing) {
  Frame();
  EXPECT_FALSE(panel.LeaveButtonShown());
  // Row 0 is never a member row; RowPlayer answers 0 for a row that shows nobody.
  for (int r = 1; r <= 3; ++r) {
    EXPECT_FALSE(panel.KickButtonShown(r));
    EXPECT_FALSE(panel.HandOverButtonShown(r));
    EXPECT_EQ(panel.RowPlayer(r), 0);
  }
  h.ClickAt(panel.Left + 150, panel.Top + 240);
  // Hidden buttons can't be clicked, so the three questions are also called directly: each has to
  // check for a team itself instead of relying on its button being hidden.
  panel.AskLeaveTeam();
  panel.AskKickMember(1);
  panel.AskHandOver(1);
  EXPECT_FALSE(speaker.Visible);
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeamPanel, ALeaderSeesHisThreeMembersEachWithBothButtons) {
  LeadThree();
  Frame();
  EXPECT_TRUE(panel.LeaveButtonShown());
  EXPECT_EQ(panel.LeaveButtonPicture(), "btn_DismissTeam_1");
  // A leader isn't listed in his own panel, so the rows follow the team's entries 1 to 3 directly.
  // For a follower, row 1 is the leader and the player himself is skipped.
  const int32_t ids[] = {kAnn, kBob, kCat};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(panel.RowPlayer(r), ids[r - 1]) << r;
    EXPECT_TRUE(panel.KickButtonShown(r)) << r;
    EXPECT_TRUE(panel.HandOverButtonShown(r)) << r;
  }
}

TEST_F(TeamPanel, AMemberSeesTheLeaderFirstThenTheOthersAndNoButtons) {
  FollowAnn();
  Frame();
  EXPECT_EQ(panel.LeaveButtonPicture(), "btn_LeaveTeam_1");
  EXPECT_EQ(panel.RowPlayer(1), kAnn);
  EXPECT_EQ(panel.RowPlayer(2), kBob);
  EXPECT_EQ(panel.RowPlayer(3), 0);
  for (int r = 1; r <= 3; ++r) {
    EXPECT_FALSE(panel.KickButtonShown(r));
    EXPECT_FALSE(panel.HandOverButtonShown(r));
  }
}

TEST_F(TeamPanel, AMemberNotInTheWorldListLeavesHisRowEmpty) {
  FollowAnn();
  // Bob stays in the team's entries and only his world list record goes. A row needs both, so it
  // stays empty.
  worldList.Remove(kBob);
  Frame();
  EXPECT_EQ(panel.RowPlayer(1), kAnn);
  EXPECT_EQ(panel.RowPlayer(2), 0);
}

TEST_F(TeamPanel, LeavingAsksAndOkSendsTheLeader) {
  FollowAnn();
  Frame();
  h.ClickOn(*panel.LeaveButton());
  ASSERT_TRUE(speaker.Visible);
  // The follower's question carries the leader's portrait, and the leader is also the one whose id
  // the answer sends.
  EXPECT_EQ(speaker.Portrait.Id, kAnn);
  EXPECT_NE(Question().find("確定要離開此隊伍?"_b5), std::string::npos);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  // 0D 04 is followed by Ann's id, low byte first. A follower who leaves names the leader, not
  // himself.
  EXPECT_EQ(sent, std::vector<std::string>{"0D 04 C1 27 09 00"});
}

TEST_F(TeamPanel, TheLeaderIsAskedToBreakUpAndCancelSendsNothing) {
  LeadThree();
  Frame();
  h.ClickOn(*panel.LeaveButton());
  EXPECT_NE(Question().find("確定要解散此隊伍?"_b5), std::string::npos);
  TextOut(speaker);
  h.ClickOn(*speaker.CancelButton);
  EXPECT_TRUE(sent.empty());
}

// Follows a kick through its whole path: the button of row 2 asks about Bob by name, and nothing
// is recorded or sent until OK, which sets KickTargetId and sends 0D 09 with his id.
TEST_F(TeamPanel, AskingAMemberToLeaveSendsHisIdOnOk) {
  LeadThree();
  Frame();
  h.ClickOn(*panel.KickButton(2));
  ASSERT_TRUE(speaker.Visible);
  EXPECT_NE(Question().find("你確定要請Bob離開這個隊伍嗎？"_b5), std::string::npos);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_EQ(manager.KickTargetId, kBob);
  EXPECT_EQ(sent, std::vector<std::string>{"0D 09 C2 27 09 00"});
}

TEST_F(TeamPanel, TheAskToLeaveQuestionRunningOutSendsNothing) {
  LeadThree();
  Frame();
  h.ClickOn(*panel.KickButton(1));
  // The question is given 5000 and then another 1500. By the total of 6500 it has closed by
  // itself, and closing that way must not count as an OK.
  Frames(5000);
  EXPECT_TRUE(sent.empty());
  Frames(1500);
  EXPECT_FALSE(speaker.Visible);
  EXPECT_TRUE(sent.empty());
}

// The answer comes seconds after the question: by then the row may hold someone else.
TEST_F(TeamPanel, TheAnswerActsOnTheMemberTheQuestionNamedOnlyWhileHeIsStillInTheTeam) {
  LeadThree();
  Frame();
  h.ClickOn(*panel.KickButton(2));
  // Bob left; Cat moved up into his entry.
  player.TeamMembers[2] = player.TeamMembers[3];
  // Entry 3 is cleared and the count lowered to match, leaving Ann and Cat. Row 2 now means Cat,
  // so an answer that looked up the row again would remove the wrong member.
  player.TeamMembers[3] = {};
  player.TeamCount = 2;
  Frame();
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(manager.KickTargetId, 0);

  // The same rule for handing over, with the team's size unchanged: row 1 named Ann, and Dan then
  // takes her entry. LeaderCandidateId has to stay 0, because a value left there would make the
  // next offer be refused as pending.
  h.ClickOn(*panel.HandOverButton(1));
  player.TeamMembers[1] = {kDan, 0};
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(manager.LeaderCandidateId, 0);
}

TEST_F(TeamPanel, HandingOverSendsTheOfferAndRemembersTheCandidate) {
  LeadThree();
  Frame();
  h.ClickOn(*panel.HandOverButton(2));
  EXPECT_NE(Question().find("你確定要請Bob成為新的隊長嗎？"_b5), std::string::npos);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  // Unlike the kick message, this one has a 01 byte between 0D 0A and Bob's id.
  EXPECT_EQ(sent, std::vector<std::string>{"0D 0A 01 C2 27 09 00"});
  // The candidate is stored only when OK sends the offer. While it is not 0, further hand-overs
  // are refused.
  EXPECT_EQ(manager.LeaderCandidateId, kBob);
}

TEST_F(TeamPanel, HandOverChecksRefuseInTheirOrderAndSendNothing) {
  // One refusal, or the one allowed combination. `set` changes the state after the loop has put
  // everything back, and `ms` is how long the expected notice stays.
  struct TCase {
    const char* what;
    std::function<void()> set;
    std::string text;  // empty: allowed
    int32_t ms;
  };
  bool ownMaking = false;
  // The hook holds a reference to a local of this test, so it must not outlive the body. The
  // fixture's g25 covers TeamPanelNeighbours, while the mini-game hooks need the guard declared
  // here.
  TeamPanelNeighbours.OwnMaking = [&ownMaking] { return ownMaking; };
  int game = 0;
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [&game] { return static_cast<uint8_t>(game); };
  const std::vector<TCase> cases = {
      {"an event runs", [&] { events.EventBusy = 1; }, "事件中不能更換隊長"_b5, 4000},
      {"the player fights", [&] { player.InFight = 1; }, "戰鬥中不可更換隊長"_b5, 4000},
      {"the player is in a vehicle", [&] { player.VehicleState = 2; },
       "使用交通工具不能更換隊長"_b5, 4000},
      {"an offer is pending", [&] { manager.LeaderCandidateId = kCat; }, "請求對方當新隊長中"_b5,
       4000},
      {"making with his own hands", [&] { ownMaking = true; }, "製作中不能更換隊長"_b5, 2000},
      {"a pet makes the item",
       [&] {
         // Making only blocks the hand-over when the player does it himself. With MakerPetSlot at
         // 1 the pet is the maker, so the question opens and no notice appears.
         ownMaking = true;
         player.MakerPetSlot = 1;
       },
       "", 0},
      {"soaking", [&] { player.Soaking = 1; }, "泡澡中不能更換隊長"_b5, 2000},
      {"indoors at home",
       [&] {
         player.SceneId = 63501;
         player.HomeFloor = 0;
       },
       "家裡不可使用"_b5, 2000},
      {"a mini-game runs", [&] { game = 3; }, "小遊戲中不能更換隊長"_b5, 2000},
      {"the first check wins",
       [&] {
         // Two conditions hold at once, the event and the mini-game, and exactly one notice may
         // come: the event's, since it is checked first. Reordering the checks in the panel would
         // break this case.
         events.EventBusy = 1;
         game = 3;
       },
       "事件中不能更換隊長"_b5, 4000},
  };
  LeadThree();
  Frame();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a state in which the hand-over is allowed. Otherwise a condition left
    // by an earlier case would answer first and hide the check under test. HomeFloor isn't put
    // back, since returning SceneId to the open scene is enough.
    events.EventBusy = 0;
    player.InFight = 0;
    player.VehicleState = 0;
    manager.LeaderCandidateId = 0;
    ownMaking = false;
    player.MakerPetSlot = 0;
    player.Soaking = 0;
    player.SceneId = kOpenScene;
    game = 0;
    // The allowed case leaves its question open, so it is closed here before the next case expects
    // none.
    speaker.Hide();
    ClearNotices();
    sent.clear();
    c.set();
    panel.AskHandOver(1);
    if (c.text.empty()) {
      EXPECT_TRUE(speaker.Visible);
      EXPECT_TRUE(Notices().empty());
    } else {
      EXPECT_FALSE(speaker.Visible);
      // Compares the whole list, so a second notice from a later check fails the case as well.
      EXPECT_EQ(Notices(), (std::vector<TNotice>{{c.text, c.ms}}));
    }
    EXPECT_TRUE(sent.empty());
  }
}

// The pending offer is checked twice, when the question is asked and again on OK. Here nothing is
// pending at the click, and Cat becomes the candidate while the question shows, so only the second
// check can refuse.
TEST_F(TeamPanel, AHandOverPendingAtTheAnswerIsRefusedThere) {
  LeadThree();
  Frame();
  h.ClickOn(*panel.HandOverButton(1));
  manager.LeaderCandidateId = kCat;
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"請求對方當新隊長中"_b5, 4000}}));
}

// Tabs.

TEST_F(TeamPanel, OnTheCrossServerLineTheInstanceTabIsHiddenAndTheTeamPageOpens) {
  panel.Hide();
  // Choosing the instance page opens a separate window and remembers the tab. That remembered
  // choice is what the next Show would normally follow.
  panel.ShowDupMisPage();
  ASSERT_TRUE(dup.Visible);
  dup.Hide();
  // With this set, the remembered instance tab can't be reopened, so Show has to fall back to the
  // team page and reset both page flags.
  options.SwitchToGroup95 = 1;
  panel.Show();
  EXPECT_FALSE(panel.DupTabShown());
  EXPECT_TRUE(panel.TeamPageShown);
  EXPECT_FALSE(panel.DupMisPageShown);
  options.SwitchToGroup95 = 0;
  panel.Hide();
  panel.Show();
  EXPECT_TRUE(panel.DupTabShown());
}

TEST_F(TeamPanel, LeavingTheOrganisationTakesItsTabAwayOnTheNextFrame) {
  organ.OrganName = "Army";
  Frame();
  EXPECT_TRUE(panel.OrgTabShown());
  // The instance tab stands to the right of the organisation's. When that one goes, the instance
  // tab moves left by 65, from 150 to 85, to close the gap.
  EXPECT_EQ(panel.DupTabLeft(), 150);
  organ.OrganName.clear();
  Frame();
  EXPECT_FALSE(panel.OrgTabShown());
  EXPECT_EQ(panel.DupTabLeft(), 85);
  EXPECT_TRUE(panel.TeamPageShown);
}

// ToggleShow acts on whichever window the chosen tab stands for. While the instance tab is chosen,
// the panel itself stays hidden and the instance window is closed and reopened in its place.
TEST_F(TeamPanel, ToggleShowReopensTheInstanceWindowWhileItsTabWasChosen) {
  panel.ToggleShow();
  EXPECT_FALSE(panel.Visible);
  panel.ToggleShow();
  EXPECT_TRUE(panel.Visible);
  panel.ShowDupMisPage();
  EXPECT_FALSE(panel.Visible);
  EXPECT_TRUE(dup.Visible);
  panel.ToggleShow();
  EXPECT_FALSE(dup.Visible);
  panel.ToggleShow();
  EXPECT_TRUE(dup.Visible);
  EXPECT_FALSE(panel.Visible);
}

TEST_F(TeamPanel, WithEveryMailReadTheMailBlinkStops) {
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  TMailSaveBoxForm& box = h.AddWindow<TMailSaveBoxForm>();
  ScopedGlobal<TSe_InputBar*> g1{Se_InputBar, &bar};
  ScopedGlobal<TMailSaveBoxForm*> g2{MailBox, &box};
  // One unread mail keeps the blink going through a frame. This shows that it is the count
  // reaching 0, and not the frame itself, that stops it.
  box.UnreadCount = 1;
  bar.StartMsgBlink();
  Frame();
  EXPECT_TRUE(bar.Blinking);
  box.UnreadCount = 0;
  Frame();
  EXPECT_FALSE(bar.Blinking);
}

// Tips.

TEST_F(TeamPanel, TheSpGaugeOfRowTwoTipsThatMembersSpAndAnEmptyRowNone) {
  FollowAnn();
  // Attribute 26 supplies the current value in the tip, 37. Attribute 33 is the 10 passed to
  // MaxSp, so the expected maximum is computed by the same calculator and not written out as a
  // number.
  worldList.FindById(kBob)->SetAttr(26, 37);
  worldList.FindById(kBob)->SetAttr(33, 10);
  Frame();
  // The tip areas are rebuilt after the frame has filled the rows, because an area depends on
  // whether its row holds a member.
  panel.RebuildHintRects();
  const TPoint at = panel.GetScreenPos();
  // The gauges' tip areas repeat every 74 pixels from 282, so 282 + 74 + 15 = 371 falls in row 2.
  // Below, 282 + 148 + 1 = 431 falls in row 3, which is empty here.
  const std::string tip = panel.TipAt({at.X + 131, at.Y + 282 + 74 + 15});
  const TWorldPlayer& bob = *worldList.FindById(kBob);
  EXPECT_EQ(tip, "Sp:37/" + std::to_string(
                                TCalculator().MaxSp(TotalLevel(bob.Level, bob.Rebirth), 10, 0, 0)));
  EXPECT_EQ(panel.TipAt({at.X + 131, at.Y + 282 + 148 + 1}), "");
  EXPECT_EQ(panel.TipAt({at.X + 10, at.Y + 10}), "");
}

// The team page as drawn: a leader's three members with their jobs, elements, gauges and a
// VIP badge, and two pets with their names, elements and state buttons.
TEST_F(TeamPanel, TheTeamPageAsDrawn) {
  // Each element gets its own red value, from 0x101080 for 0 to 0x901080 for 4, so a wrong icon
  // changes the frame.
  for (int e = 0; e <= 4; ++e)
    h.AddSolidPicture("Icon_Element_" + std::to_string(e) + "_1", 25, 25, 0x101080 + 0x200000 * e);
  for (const char* name : {"Icon_Samurai", "Icon_Sage", "Icon_Knight", "Icon_Career"})
    h.AddSolidPicture(name, 16, 16, 0xC0C000);
  h.AddSolidPicture("Word_Hp_2", 20, 10, 0xE04040);
  h.AddSolidPicture("Word_Sp_2", 20, 10, 0x4040E0);
  h.AddSolidPicture("icon_vip_3", 20, 16, 0xC00000);
  for (const char* name : {"btn_DismissTeam_1", "Btn_AssignLeave_2", "Btn_AssignLeader_1"})
    h.AddSolidPicture(name, 71, 60, 0x608060);
  for (const char* name : {"btn_AssignRest_1", "btn_AssignFight_1"})
    h.AddSolidPicture(name, 43, 60, 0x806060);
  AddPet(kWolf, "Wolf").Element = 2;
  AddPet(kCat3, "Cat");
  LeadThree();
  const struct {
    int32_t id;
    uint8_t career, element, level;
  } rows[] = {{kAnn, 2, 1, 20}, {kBob, 4, 3, 35}, {kCat, 3, 4, 50}};
  for (const auto& r : rows) {
    TWorldPlayer& w = *worldList.FindById(r.id);
    w.Career = r.career;
    w.Element = r.element;
    w.Level = r.level;
    w.Hp = 40;
    w.Sp = 10;
  }
  // The badge level is set on Bob's scene figure, while job, element and gauges come from his
  // world list record.
  g_Humans[2]->VipLevel = 12;
  Frame();
  Frame();
  // The hash covers all 800 by 600 pixels. Changing a size, colour or position that shows in the
  // frame changes it, including the plain pictures registered above.
  testing_support::ExpectGoldenFrame({h.back.Pixels, h.back.Pixels + 800 * 600}, "team_page",
                                     0xb8365a83c33e9e54);
}

// Pet rows.// The rows' icons and buttons are set again only when what they show changes: every
// change shows on the next frame, and a picture the cache lacked shows once it comes.
TEST_F(TeamPanel, TheRowsIconsFollowEveryChangeOnTheNextFrame) {
  // Gives 0x200040 for element 0 up to 0xA00040 for element 4, far enough apart to stay distinct
  // as 16-bit pixels.
  const auto element = [](int e) { return 0x200000u * static_cast<uint32_t>(e + 1) + 0x40; };
  for (int e = 0; e <= 3; ++e)  // element 4's icon comes later
    h.AddSolidPicture("Icon_Element_" + std::to_string(e) + "_1", 25, 25, element(e));
  const struct {
    const char* name;
    uint32_t rgb;
  } pictures[] = {{"Icon_Samurai", 0xC0C000},      {"Icon_Knight", 0x00C0C0},
                  {"Icon_Sage", 0xC000C0},         {"btn_AssignRest_1", 0x806060},
                  {"btn_AssignFight_1", 0x608060}, {"Btn_AssignRide_1", 0x606080},
                  {"btn_DismissTeam_1", 0xA0A0A0}, {"btn_LeaveTeam_1", 0x505050}};
  for (const auto& p : pictures) h.AddSolidPicture(p.name, 71, 60, p.rgb);
  // A name missing from the table yields 0, so a mistyped picture name is compared with black and
  // doesn't raise an error of its own.
  const auto colour = [&](std::string_view name) {
    for (const auto& p : pictures)
      if (name == p.name) return UIHarness::PixelOf(p.rgb);
    return uint16_t{0};
  };
  TFollowNpc& wolf = AddPet(kWolf, "Wolf");
  wolf.Element = 1;
  LeadThree();
  TWorldPlayer& ann = *worldList.FindById(kAnn);
  ann.Element = 2;
  ann.Career = 2;
  worldList.FindById(kBob)->Career = 3;
  worldList.FindById(kCat)->Element = 4;
  const TPoint at = panel.GetScreenPos();
  // These helpers read one pixel inside an icon. Member rows are 75 apart here, so row 1's element
  // is read at y = 75 + 238 = 313 and row 2's at 388.
  const auto elementOf = [&](int row) { return h.Pixel(at.X + 216, at.Y + 75 * row + 238); };
  const auto jobOf = [&](int row) { return h.Pixel(at.X + 157, at.Y + 75 * row + 245); };
  const auto petElement = [&] { return h.Pixel(at.X + 226, at.Y + 34 + 51); };
  const auto petState = [&] { return h.Pixel(at.X + 267, at.Y + 34 + 53); };
  const auto leave = [&] { return h.Pixel(at.X + 175, at.Y + 245); };
  Frame();
  EXPECT_EQ(elementOf(1), UIHarness::PixelOf(element(2)));
  EXPECT_EQ(jobOf(1), colour("Icon_Samurai"));
  EXPECT_EQ(petElement(), UIHarness::PixelOf(element(1)));
  EXPECT_EQ(petState(), colour("btn_AssignRest_1"));
  EXPECT_EQ(leave(), colour("btn_DismissTeam_1"));

  // Only fields inside existing records change; the team, the pets and the rows' ids stay the
  // same. A panel that compared ids alone would keep the old icons.
  ann.Element = 3;
  ann.Career = 4;
  wolf.Element = 3;
  player.FightPetSlot = static_cast<uint8_t>(player.PetSlotByKey(1));
  Frame();
  EXPECT_EQ(elementOf(1), UIHarness::PixelOf(element(3)));
  EXPECT_EQ(jobOf(1), colour("Icon_Sage"));
  EXPECT_EQ(petElement(), UIHarness::PixelOf(element(3)));
  EXPECT_EQ(petState(), colour("btn_AssignFight_1"));

  // Ann leaves: Bob moves up to row 1 and Cat, whose element icon the cache lacks, to row 2.
  Team(player, {g_Humans[2].get(), g_Humans[3].get()});
  // The state button follows these two slots: the fight picture for the pet in FightPetSlot, the
  // ride picture for the one in RiddenPetSlot, and the rest picture for a pet in neither.
  player.FightPetSlot = 0;
  player.RiddenPetSlot = static_cast<uint8_t>(player.PetSlotByKey(1));
  Frame();
  EXPECT_EQ(panel.RowPlayer(1), kBob);
  EXPECT_EQ(elementOf(1), UIHarness::PixelOf(element(0)));
  EXPECT_EQ(jobOf(1), colour("Icon_Knight"));
  // Row 2 showed Bob's element 0 a frame ago. Cat's picture can't be found yet, so the old icon
  // has to be cleared, or Cat would wear Bob's element.
  EXPECT_NE(elementOf(2), UIHarness::PixelOf(element(0))) << "no icon left from Bob's row";
  EXPECT_EQ(petState(), colour("Btn_AssignRide_1"));
  // Nothing about Cat changes here, only the cache. The panel must therefore not treat the row as
  // finished while its picture is missing.
  h.AddSolidPicture("Icon_Element_4_1", 25, 25, element(4));
  Frame();
  EXPECT_EQ(elementOf(2), UIHarness::PixelOf(element(4)));

  // The organisation's page wears its own skin; back on the team page, the team's again.
  const int32_t teamSkin = h.pictures.GetPicIndex("Form_Team_2");
  h.AddSolidPicture("Form_ArmyGrounpInfo_1", TSe_TeamForm::kWidth, TSe_TeamForm::kHeight, 0x102010);
  organ.OrganName = "Army";
  // The name is set first because without an organisation the page has no tab. Clearing it while
  // this page is open forces the panel back to the team page within a frame.
  panel.ShowOrgPage();
  Frame();
  EXPECT_NE(panel.PicIndex, teamSkin);
  EXPECT_EQ(h.Pixel(at.X + 5, at.Y + 120), UIHarness::PixelOf(0x102010));
  organ.OrganName.clear();
  Frame();
  EXPECT_EQ(panel.PicIndex, teamSkin);

  // The player now follows Bob: the leave button asks to leave.
  Team(*g_Humans[2], {&player, g_Humans[3].get()});
  Frame();
  EXPECT_EQ(panel.LeaveButtonPicture(), "btn_LeaveTeam_1");
  EXPECT_EQ(leave(), colour("btn_LeaveTeam_1"));
}

// A member's figure is dressed again only when what it shows changes, and every change shows
// on the next frame: a member added, changed, gone or replaced, the list sent again or
// emptied, and a member transformed in the scene and back.
TEST_F(TeamPanel, TheMemberFiguresFollowEveryChangeOnTheNextFrame) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  TPlayers& bob = Other(2, kBob, "Bob");
  TPlayers& cat = Other(3, kCat, "Cat");
  // Row r's figure as freshly dressed from the list, with the scene's look when transformed.
  const auto expectRow = [&](int row, int32_t id, const char* step) {
    // The expected figure is built anew from the list on each call, so the comparison doesn't
    // depend on what the panel has cached. An ASSERT in here leaves only the lambda, and the test
    // goes on to its next step.
    SCOPED_TRACE(step);
    ASSERT_EQ(panel.RowPlayer(row), id);
    const THuman* shown = panel.TeamFigures[static_cast<size_t>(row)].get();
    ASSERT_NE(shown, nullptr);
    THuman fresh(-2);
    worldList.CopyToHuman(id, fresh);
    const TBasePlayer* scene = TeamFigureById(id);
    if (scene && scene->TransformNpcId != 0) fresh.LookPattern = scene->LookPattern;
    EXPECT_EQ(shown->Id, id);
    EXPECT_EQ(shown->Name, fresh.Name);
    EXPECT_EQ(shown->Level, fresh.Level);
    EXPECT_EQ(shown->Look2, fresh.Look2);
    EXPECT_EQ(shown->HeadLook, fresh.HeadLook);
    EXPECT_EQ(shown->BodyLook, fresh.BodyLook);
    EXPECT_EQ(shown->Nickname, fresh.Nickname);
    EXPECT_EQ(shown->LookPattern, fresh.LookPattern);
  };
  const auto resend = [&](int32_t id, const char* name, uint8_t look, uint8_t level) {
    // Removing and adding replaces the record while the id stays the same. References taken
    // earlier with FindById must not be used after this.
    worldList.Remove(id);
    TJoinRecord record{};
    record.Id = id;
    record.Name = name;
    record.Look1 = look;
    record.Level = level;
    worldList.AddFromRecord(record);
  };

  Team(player, {&ann, &bob});
  Frame();
  expectRow(1, kAnn, "two members");
  expectRow(2, kBob, "two members");

  Team(player, {&ann, &bob, &cat});
  Frame();
  expectRow(3, kCat, "a member added");

  TWorldPlayer& annListed = *worldList.FindById(kAnn);
  annListed.Look1 = 9;
  annListed.Level = 33;
  worldList.FindById(kBob)->Nickname = "Bobby";
  Frame();
  expectRow(1, kAnn, "records changed");
  expectRow(2, kBob, "records changed");
  // A literal check beside the comparison: expectRow would also pass if both figures missed the
  // change. The list's Look1 arrives in the figure as Look2.
  EXPECT_EQ(panel.TeamFigures[1]->Look2, 9);

  Team(player, {&bob, &cat});
  Frame();
  expectRow(1, kBob, "Ann gone: Bob moves up");
  expectRow(2, kCat, "Ann gone: Cat moves up");

  TPlayers& dan = Other(4, kDan, "Dan");
  // The team still has two members and row 1 is unchanged, so only the id in row 2 tells that a
  // redress is due.
  Team(player, {&bob, &dan});
  Frame();
  expectRow(2, kDan, "Cat replaced by Dan");

  resend(kBob, "Bob", 5, 12);
  Frame();
  expectRow(1, kBob, "the list sent again");
  EXPECT_EQ(panel.TeamFigures[1]->Level, 12);

  // The team still names Bob and Dan, but without records their rows empty. When the same ids
  // return with new looks, the figures dressed before the gap must not be reused.
  worldList.ClearAll();
  Frame();
  EXPECT_EQ(panel.RowPlayer(1), 0);
  resend(kBob, "Bob", 6, 40);
  resend(kDan, "Dan", 7, 41);
  Frame();
  expectRow(1, kBob, "the list emptied and sent again");
  expectRow(2, kDan, "the list emptied and sent again");

  bob.TransformNpcId = 77;
  bob.LookPattern.fill(7);
  Frame();
  expectRow(1, kBob, "transformed");
  // TransformNpcId stays 77 and only the pattern differs, so watching the id alone would miss this
  // step.
  bob.LookPattern.fill(8);
  Frame();
  expectRow(1, kBob, "another transformed look");
  // The scene's pattern is still filled with 8. Once the id is 0, the figure has to take its look
  // from the list again, which the last check confirms.
  bob.TransformNpcId = 0;
  Frame();
  expectRow(1, kBob, "back from the transformation");
  EXPECT_NE(panel.TeamFigures[1]->LookPattern[0], 8);
}

// Pet rows.

TEST_F(TeamPanel, APetOfTheSecondRenameClassCannotBeRenamed) {
  AddPet(kWolf, "Wolf", 2);
  Frame();
  TSe_Editor& name = *panel.PetNameEditor(1);
  EXPECT_TRUE(panel.PetRowShown(1));
  EXPECT_EQ(name.Hint, "");
  // The refusal leaves RenameRow at 0, which means no row is being edited, and the editor
  // read-only. The empty hint also tells the player that the name is fixed.
  panel.BeginRename(1);
  EXPECT_EQ(panel.RenameRow, 0);
  EXPECT_TRUE(name.ReadOnly);
}

TEST_F(TeamPanel, RenamingSendsTheNewNameWithoutALengthByteAndAnUnchangedOneNothing) {
  AddPet(kWolf, "Wolf");
  Frame();
  TSe_Editor& name = *panel.PetNameEditor(1);
  EXPECT_EQ(name.Hint, "可改名字"_b5);
  panel.BeginRename(1);
  EXPECT_FALSE(name.ReadOnly);
  // An unchanged name still ends the edit: the editor turns read-only again, but no message goes
  // out.
  panel.CommitRename();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(name.ReadOnly);

  panel.BeginRename(1);
  name.SetText("小明"_b5);
  uint16_t enter = 13;
  name.OnEnter(enter, 0);
  // 0F 06, then the pet's slot, then the name's Big5 bytes, two per character: A4 70 and A9 FA.
  // The name simply runs to the end of the message.
  EXPECT_EQ(sent, std::vector<std::string>{"0F 06 01 A4 70 A9 FA"});
  EXPECT_EQ(panel.RenameRow, 0);
}

TEST_F(TeamPanel, APressOnTheNameBeginsTheRenameAndAPressOnThePanelEndsIt) {
  AddPet(kWolf, "Wolf");
  AddPet(kCat3, "Cat");
  Frame();
  const TPoint name = panel.PetNameEditor(2)->GetScreenPos();
  h.ClickAt(name.X + 10, name.Y + 5);
  EXPECT_EQ(panel.RenameRow, 2);
  // The press lands on the panel, outside the editor. The name wasn't altered, so nothing is sent
  // when the edit ends.
  h.ClickAt(panel.Left + 100, panel.Top + 480);
  EXPECT_EQ(panel.RenameRow, 0);
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeamPanel, AnEditedRowWhosePetLeftShowsItsOldTextAndSendsNothing) {
  AddPet(kWolf, "Wolf");
  Frame();
  panel.BeginRename(1);
  TSe_Editor& name = *panel.PetNameEditor(1);
  name.SetText("Rex");
  PetLeaves(1);
  // The frame notices that the edited row has lost its pet. It drops the typed text, restores the
  // name from before the edit and clears RenameRow, so the later CommitRename has nothing to send.
  Frame();
  EXPECT_TRUE(name.ReadOnly);
  EXPECT_EQ(name.Text, "Wolf");
  EXPECT_EQ(panel.RenameRow, 0);
  panel.CommitRename();
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeamPanel, SendingAPetToFightInASiegeNeedsFriendliness40) {
  TFollowNpc& wolf = AddPet(kWolf, "Wolf");
  player.SceneId = 10065;
  // The limit is inclusive: 39 is refused with a notice and 40 goes through.
  wolf.Friendliness = 39;
  Frame();
  panel.PetRowState[1] = 1;
  panel.ChangePetState(1);
  EXPECT_EQ(LastNotice(), (TNotice{"寵物友好度低於40，無法出戰"_b5, 2000}));
  EXPECT_TRUE(sent.empty());
  wolf.Friendliness = 40;
  // The wanted state is set again, so the second call makes the same request whatever the refusal
  // did to the row's state.
  panel.PetRowState[1] = 1;
  panel.ChangePetState(1);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "13 01 B9 0B 00 00");
}

TEST_F(TeamPanel, RestingTheFightingPetCallsItBackAndRestingARiddenOneGetsOff) {
  AddPet(kWolf, "Wolf");
  AddPet(kCat3, "Cat");
  player.SetFightPet(kWolf);
  Frame();
  EXPECT_EQ(panel.PetStateButtonPicture(1), "btn_AssignFight_1");
  // PetRowState holds the state wanted for the row, and ChangePetState carries it out: 0 rests the
  // pet, 1 sends it to fight and 2 rides it.
  panel.PetRowState[1] = 0;
  panel.ChangePetState(1);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], "13 02");

  sent.clear();
  player.RidingPet = 1;
  player.RiddenPetSlot = 2;
  panel.PetRowState[2] = 0;
  panel.ChangePetState(2);
  // Resting depends on what the pet was doing. The fighting pet is called back with a bare 13 02,
  // while getting off names slot 2 and the pet's id, 3002.
  EXPECT_EQ(sent, std::vector<std::string>{"0F 0C 02 BA 0B 00 00"});
}

TEST_F(TeamPanel, RidingAFightingPetCallsItBackFirst) {
  AddPet(kWolf, "Wolf");
  player.SetFightPet(kWolf);
  Frame();
  panel.PetRowState[1] = 2;
  panel.ChangePetState(1);
  // The order matters: the pet is called back from fighting before the ride message names slot 1
  // and its id.
  EXPECT_EQ(sent, (std::vector<std::string>{"13 02", "0F 0B 01 B9 0B 00 00"}));
}

TEST_F(TeamPanel, OutsideThePlayersCommandTurnTheStateButtonDoesNothing) {
  AddPet(kWolf, "Wolf");
  Frame();
  // The player is in a fight but no turn has been given to him, so both the button and the direct
  // call are blocked.
  player.InFight = 1;
  h.ClickOn(*panel.PetStateButton(1));
  EXPECT_FALSE(petStatus.Visible);
  panel.PetRowState[1] = 1;
  panel.ChangePetState(1);
  EXPECT_TRUE(sent.empty());
}

// Takes the obstacles away one at a time: first riding, then worn equipment, each with its own
// notice and no question. Only a pet that is neither ridden nor equipped gets the question, and OK
// sends 0F 02 with its slot.
TEST_F(TeamPanel, ReleaseRefusalsAndTheQuestion) {
  TFollowNpc& wolf = AddPet(kWolf, "Wolf");
  Frame();
  player.RiddenPetSlot = 1;
  h.ClickOn(*panel.PetReleaseButton(1));
  EXPECT_EQ(LastNotice(), (TNotice{"騎乘時不可放逐!"_b5, 1500}));
  player.RiddenPetSlot = 0;
  wolf.Equip[2].ItemId = 100;
  h.ClickOn(*panel.PetReleaseButton(1));
  EXPECT_EQ(LastNotice(), (TNotice{"請卸下Wolf的裝備, 再執行驅逐"_b5, 2000}));
  EXPECT_FALSE(speaker.Visible);
  wolf.Equip[2].ItemId = 0;
  h.ClickOn(*panel.PetReleaseButton(1));
  ASSERT_TRUE(speaker.Visible);
  EXPECT_NE(Question().find("確定要放逐Wolf？"_b5), std::string::npos);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{"0F 02 01"});
}

TEST_F(TeamPanel, ThePetOnExpressOrOutForagingIsNotReleased) {
  TFollowNpc& wolf = AddPet(kWolf, "Wolf");
  Frame();
  int32_t courier = kWolf;
  // The panel compares this id with the row's pet. Setting it to 0 below means no pet is on
  // express, which leaves foraging as the only reason to refuse.
  TeamPanelNeighbours.ExpressPetId = [&courier] { return courier; };
  h.ClickOn(*panel.PetReleaseButton(1));
  EXPECT_EQ(LastNotice(), (TNotice{"快遞中的寵物，無法驅逐"_b5, 1200}));
  courier = 0;
  TForageForm& forage = h.AddWindow<TForageForm>();
  ScopedGlobal<TForageForm*> g{ForageForm, &forage};
  forage.PetId = wolf.Id;
  h.ClickOn(*panel.PetReleaseButton(1));
  EXPECT_EQ(LastNotice(), (TNotice{"找尋物品中的寵物，不可驅逐"_b5, 1200}));
  EXPECT_FALSE(speaker.Visible);
  // Foraging blocks only the pet that is out, so with the other pet's id the question opens.
  forage.PetId = kCat3;
  h.ClickOn(*panel.PetReleaseButton(1));
  EXPECT_TRUE(speaker.Visible) << "another pet forages";
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeamPanel, AStateChangeInTheCommandTurnEndsInputAndMarksTheSpareFighter) {
  AddPet(kWolf, "Wolf");
  Frame();
  g_FightField = std::make_unique<TFightField>(0);
  player.InFight = 1;
  // The change is allowed in a fight only in the player's command turn. That takes a fighter
  // carrying the player's id and kind in slot 1, with slot 1 acting.
  TFightHum& own = *g_FightField->Fighter(1);
  own.Present = 1;
  own.Kind = kKindPlayer;
  own.Id = player.Id;
  g_FightField->SetActingSlot(1);
  panel.PetRowState[1] = 1;
  panel.ChangePetState(1);
  EXPECT_EQ(sent, std::vector<std::string>{"13 01 B9 0B 00 00"});
  // The pet order uses up the turn: input ends with the acting slot back at 0, and fighter 0 is
  // marked ready.
  EXPECT_EQ(g_FightField->ActingSlot, 0);
  EXPECT_EQ(g_FightField->Fighters[0]->CommandReady, 1);
  // Already marked: a second change leaves the spare fighter as it is.
  g_FightField->Fighters[0]->CommandReady = 0;
  // CommandSent is what counts as already marked. The second order is still sent, making two
  // messages, but CommandReady keeps the 0 set here.
  g_FightField->Fighters[0]->CommandSent = 1;
  g_FightField->SetActingSlot(1);
  panel.ChangePetState(1);
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(g_FightField->Fighters[0]->CommandReady, 0);
  // The fight field is a global, so it is released here or later tests would find a fight in
  // progress. `own` is dangling from this point.
  g_FightField.reset();
  player.InFight = 0;
}

TEST_F(TeamPanel, AButtonOfARowWhosePetHasGoneDoesNothing) {
  AddPet(kWolf, "Wolf");
  Frame();
  h.ClickOn(*panel.PetReleaseButton(1));
  ASSERT_TRUE(speaker.Visible);
  // The pet goes while its release question is open, so the OK below has to find the slot empty
  // and send nothing.
  PetLeaves(1);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  panel.AskReleasePet(1);
  panel.AskTakeFromCage(1);
  panel.PetStateClick(1);
  // Pet rows run from 1 to 4. Row 0, row 5 and row 9 have to be refused before they are used as an
  // index.
  panel.AskReleasePet(0);
  panel.AskReleasePet(5);
  panel.ChangePetState(9);
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(petStatus.Visible);
}

TEST_F(TeamPanel, ACagedPetShowsTheCageButtonAndTheGreyedRelease) {
  TFollowNpc& wolf = AddPet(kWolf, "Wolf");
  wolf.CageState = 2;
  Frame();
  EXPECT_TRUE(panel.PetCageButtonShown(1));
  // An empty picture name means that the state button isn't shown. The cage button replaces it,
  // and the greyed release replaces the working one.
  EXPECT_EQ(panel.PetStateButtonPicture(1), "");
  EXPECT_TRUE(panel.PetGreyReleaseShown(1));
  EXPECT_FALSE(panel.PetReleaseShown(1));
  h.ClickOn(*panel.PetCageButton(1));
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{"13 04 01"});
}

// The answer to the cage question takes out the pet asked about, and only while it is still in
// its slot: one that left while the question showed, or another pet in its slot, is not taken.
TEST_F(TeamPanel, TheCageAnswerTakesOnlyThePetAskedAbout) {
  TFollowNpc& wolf = AddPet(kWolf, "Wolf");
  wolf.CageState = 2;
  Frame();
  h.ClickOn(*panel.PetCageButton(1));
  ASSERT_TRUE(speaker.Visible);
  PetLeaves(1);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_TRUE(sent.empty());
  TFollowNpc& cat = AddPet(kCat3, "Cat");
  cat.CageState = 2;
  Frame();
  h.ClickOn(*panel.PetCageButton(1));
  ASSERT_TRUE(speaker.Visible);
  PetLeaves(1);
  // The new pet is caged as well, so being uncaged can't be the reason for the refusal. Only its
  // identity differs from Cat, who was asked about in this slot.
  AddPet(kWolf, "Wolf").CageState = 2;
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  EXPECT_TRUE(sent.empty());
}

// The character window asks the panel whether the pet on its page may wear a piece: the pet
// row's state, 1 only for the pet that fights; the player's own page and pages past the pets
// are never the panel's to refuse.
TEST_F(TeamPanel, ThePetPagesWearByteIsItsRowsState) {
  // InstallTeamPanel writes into shared hook tables, so they are guarded before the call and this
  // test's hooks don't reach the next one.
  ScopedGlobal<TItemRuleNeighbours> rules{ItemRuleNeighbours, TItemRuleNeighbours{}};
  ScopedGlobal<TPetNeighbours> pets{PetNeighbours, TPetNeighbours{}};
  ScopedGlobal<TDupMisNeighbours> dups{DupMisNeighbours, TDupMisNeighbours{}};
  ScopedGlobal<TFlowStepTables> flow{FlowSteps};
  ScopedGlobal<TFlowSteps<TResetStep>> resets{ResetSteps};
  InstallTeamPanel();
  ClearLoaderMakers();
  ASSERT_TRUE(ItemRuleNeighbours.PetRideByte);
  // Index 0 is unused and rows 1 to 4 hold 1, 0, 2 and 3. Page 0 must answer 1 although entry 0
  // holds 0, and page 5 must answer 1 without reading past the five entries.
  panel.PetRowState = {0, 1, 0, 2, 3};
  struct TCase {
    uint8_t page;
    uint8_t answer;
  };
  for (const TCase c :
       {TCase{1, 1}, TCase{2, 0}, TCase{3, 2}, TCase{4, 3}, TCase{0, 1}, TCase{5, 1}}) {
    EXPECT_EQ(ItemRuleNeighbours.PetRideByte(c.page), c.answer) << int{c.page};
  }
}

}  // namespace
}  // namespace team_test
