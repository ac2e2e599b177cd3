// The team panel's organisation pages: the member display list and its pages, the member
// actions and their refusals, the buttons each post sees, the rights windows, and the board's
// page; the requests are checked byte by byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_RoleShows.h"
#include "common/golden_frame.h"
#include "guild/CY_Organ.h"
#include "items/LookPreviews.h"
#include "net/DZ_BasicConnect.h"
#include "social/AuthorityForms.h"
#include "social/MailForms.h"
#include "social/NoticeBoards.h"
#include "social/OrgPages.h"
#include "social/Se_TeamForm.h"
#include "support/big5_literal.h"
#include "team_fixture.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"

namespace team_test {
namespace {

constexpr int32_t kFirstMember = 600001;  // C1 27 09 00; member k is 600000 + k
// The rights window's OK button and officer box, within the window.
constexpr int32_t kRightsOkX = 45, kRightsOkY = 315;
constexpr int32_t kOfficerBoxX = 40, kOfficerBoxY = 144;

// Base members are built first, then the members below in declaration order, with pictures_ ahead
// of the windows, and the constructor body runs last. Tests fill `organ` through Organisation,
// drive `panel` by click or direct call, and read the outcome from `sent`, LastNotice or a drawn
// frame.
class OrgPages : public TeamScene {
 protected:
  OrgPages() {
    InstallNoticeBoardMessages(connect);
    InstallOrganMessages(connect);
    InstallMailMessages(connect);
    organ.OrganName = "Org";
    setRights.PixelHit = false;  // no skin here: the window is hit by its rectangle
    panel.ShowOrgPage();
    panel.Show();
  }
  // The leader, `deputies` filled deputy slots of four and `members` ordinary members; the
  // player holds entry `own` (0: the leader).
  void Organisation(int deputies, int members, int own = 1) {
    // Entries 1 to 5 belong to the leader and the four deputy slots whether filled or not, so
    // ordinary members start at entry 6. With 2 deputies and 10 members the count is 15 although
    // only 13 entries hold somebody.
    organ.OrgMemberCount = 5 + members;
    int32_t next = kFirstMember;
    // The player's own entry uses up no number, so ids depend on `own`. With own 1 and no
    // deputies, entry 6 is 600001; with own 2 the leader in entry 1 takes 600001 and entry 6 gets
    // 600002.
    const auto put = [&](int entry) {
      TOrgMemberRec& r = organ.OrgMemberList[static_cast<size_t>(entry)];
      r.PlayerId = entry == own ? kPlayerId : next++;
      r.Name = entry == own ? "Me" : "M" + std::to_string(entry);
      r.Presence = 0;
    };
    put(1);
    // Posts are kept apart from the records as player ids: slot 1 for the leader, slots 2 to 5 for
    // the deputies. Both have to name the same player.
    organ.PostIds[1] = organ.OrgMemberList[1].PlayerId;
    for (int d = 0; d < deputies; ++d) {
      put(2 + d);
      organ.PostIds[static_cast<size_t>(2 + d)] =
          organ.OrgMemberList[static_cast<size_t>(2 + d)].PlayerId;
    }
    for (int m = 0; m < members; ++m) put(6 + m);
    player.OrganLeaderId = organ.OrgMemberList[1].PlayerId;
    // The display list is derived from the records, so it is rebuilt once they are complete. Tests
    // that change only rights, presence or profile afterwards do not rebuild it.
    panel.RebuildMemberList();
  }
  TOrgMemberRec& Entry(int k) { return organ.OrgMemberList[static_cast<size_t>(k)]; }
  std::vector<uint16_t> Shot() const { return {h.back.Pixels, h.back.Pixels + 800 * 600}; }
  std::string Hex(int32_t id) const {
    // Ids travel low byte first in four bytes, so 600001 reads "C1 27 09 00", which is 11
    // characters.
    return ToHex(TBasicConnect::LongToBin(static_cast<uint32_t>(id)));
  }

  // The pages' pictures as solid placeholders, in the cache before the panel is made.
  bool pictures_ = [this] {
    h.AddSolidPicture("Form_ArmyGrounpInfo_1", 356, 539, 0x203040);
    h.AddSolidPicture("Form_ArmyGrounp_1", 356, 539, 0x302040);
    h.AddSolidPicture("Form_Emblem_1", 356, 539, 0x204030);
    for (const char* tab : {"Btn_ArmyGrounpinfo_1", "Btn_ArmyGrounpHum_1", "Btn_Emblem_1"})
      h.AddSolidPicture(tab, 44, 63, 0x606080);
    // Each element number gets its own colour, from 0x101080 for 0 up to 0x901080 for 4, so a
    // wrong icon changes the golden member page.
    for (int e = 0; e <= 4; ++e)
      h.AddSolidPicture("Icon_Element_" + std::to_string(e) + "_1", 30, 30,
                        0x101080 + 0x200000 * e);
    for (const char* name : {"Icon_Samurai", "Icon_Sage", "Icon_Career"})
      h.AddSolidPicture(name, 16, 16, 0xC0C000);
    for (const char* name : {"Icon_online_1", "Icon_Busy_1", "icon_offline_1"})
      h.AddSolidPicture(name, 32, 16, 0x00C000);
    h.AddSolidPicture("icon_mail_1", 20, 15, 0xE0E0E0);
    h.AddSolidPicture("btn_UnCheck_1", 16, 48, 0x808080);
    h.AddSolidPicture("OrgLeader", 59, 20, 0xA06000);
    h.AddSolidPicture("bar_H4", 15, 21, 0xB0B0B0);
    // The value is never used. The member exists so that its initialiser runs at this place in the
    // construction order.
    return true;
  }();
  TSe_TeamForm& panel = h.AddWindow<TSe_TeamForm>();
  TTH_setauthorityForm& setRights = h.AddWindow<TTH_setauthorityForm>();
  TTH_MYauthorityForm& myRights = h.AddWindow<TTH_MYauthorityForm>();
  TOrgNoticeForm& board = h.AddWindow<TOrgNoticeForm>();
  TSe_SendMailForm& composer = h.AddWindow<TSe_SendMailForm>();
  // The organisation is a plain member, and the guards below are declared after it and after the
  // windows. They are therefore destroyed first, while the objects their globals point at still
  // exist.
  TCY_OrganManage organ;
  ScopedGlobal<TSe_TeamForm*> g1{Se_TeamForm, &panel};
  ScopedGlobal<TTH_setauthorityForm*> g2{TH_setauthorityForm, &setRights};
  ScopedGlobal<TTH_MYauthorityForm*> g3{TH_MYauthorityForm, &myRights};
  ScopedGlobal<TOrgNoticeForm*> g4{OrgNoticeForm, &board};
  ScopedGlobal<TSe_SendMailForm*> g5{MailComposer, &composer};
  ScopedGlobal<TCY_OrganManage*> g6{CY_OrganManage, &organ};
};

TEST_F(OrgPages, MembersAreListedWithoutEmptyDeputySlotsInPagesOfFive) {
  Organisation(2, 10);
  EXPECT_EQ(organ.OrgMemberCount, 15);
  // One leader, two deputies and ten members make 13; entries 4 and 5 are empty slots and are
  // skipped. At five rows a page that gives three pages.
  EXPECT_EQ(panel.ShownMemberCount(), 13);
  EXPECT_EQ(panel.MemberShownCount, 13);
  EXPECT_EQ(panel.MemberPageCount, 3);
  EXPECT_EQ(panel.MemberRowRecord(1), 1);
  EXPECT_EQ(panel.MemberRankText(1), "組織長"_b5);
  EXPECT_EQ(panel.MemberRankText(2), "副組織長"_b5);
  // Rows 1 to 3 are entries 1 to 3, and the next filled entry after the two empty slots is 6. An
  // ordinary member has no rank text.
  EXPECT_EQ(panel.MemberRowRecord(4), 6);
  EXPECT_EQ(panel.MemberRankText(4), "");
  // Paging stops at both ends: going back from page 1 stays there, and three steps forward from
  // page 1 end on page 3.
  panel.PrevMemberPage();
  EXPECT_EQ(panel.MemberPage, 1);
  panel.NextMemberPage();
  panel.NextMemberPage();
  panel.NextMemberPage();
  EXPECT_EQ(panel.MemberPage, 3);
  // Page 3 row 3 is the 13th shown member (2 * 5 + 3), which is entry 15. Row 4 lies past the end
  // and answers 0, so callers can tell an empty row from a record.
  EXPECT_EQ(panel.MemberRowRecord(3), 15);
  EXPECT_EQ(panel.MemberRowRecord(4), 0);
}

TEST_F(OrgPages, HandOverTakesExactlyOneCheckedMemberWhoIsOnline) {
  // Without deputies the rows are entries 1, 6, 7, 8 and 9, so row 2 is 600001 and row 3 is
  // 600002.
  Organisation(0, 4);
  panel.ShowOrgMemberPage();
  h.ClickOn(*panel.OrgButton("Btn_Abdicate"));
  EXPECT_EQ(LastNotice(), (TNotice{"請先勾選一個組織成員"_b5, 2000}));
  panel.ToggleMemberCheck(2);
  panel.ToggleMemberCheck(3);
  EXPECT_EQ(panel.CheckedCount, 2);
  h.ClickOn(*panel.OrgButton("Btn_Abdicate"));
  EXPECT_EQ(LastNotice(), (TNotice{"只可選擇一位組織成員"_b5, 2000}));
  panel.ToggleMemberCheck(3);
  // Row 2 is entry 6, the only one still checked. Presence 3 counts as not online here, while the
  // 0 set below lets the hand-over through.
  Entry(6).Presence = 3;
  h.ClickOn(*panel.OrgButton("Btn_Abdicate"));
  EXPECT_EQ(LastNotice(), (TNotice{"選取的成員不在線上"_b5, 2000}));
  Entry(6).Presence = 0;
  h.ClickOn(*panel.OrgButton("Btn_Abdicate"));
  // The click has already cleared the box before the speaker's OK is pressed, yet the request
  // still names row 2's member. The target must therefore not be looked up from the boxes when OK
  // comes.
  EXPECT_EQ(panel.CheckedCount, 0);
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  // The list holds exactly one request, which also shows that the three refused clicks sent
  // nothing.
  EXPECT_EQ(sent, (std::vector<std::string>{"27 0C " + Hex(kFirstMember)}));
}

TEST_F(OrgPages, ThreeExpelledSendThreeRequestsAndLeaveNoBoxChecked) {
  Organisation(0, 4);
  panel.ShowOrgMemberPage();
  h.ClickOn(*panel.OrgButton("Btn_fireMember_1"));
  EXPECT_EQ(LastNotice(), (TNotice{"請先勾選組織成員"_b5, 2000}));
  // Rows 2 to 4 are entries 6 to 8, with ids 600001 to 600003.
  for (int row : {2, 3, 4}) panel.ToggleMemberCheck(row);
  h.ClickOn(*panel.OrgButton("Btn_fireMember_1"));
  TextOut(speaker);
  h.ClickOn(*speaker.OkButton);
  // One confirmation sends a separate request for each checked member, in row order.
  EXPECT_EQ(sent, (std::vector<std::string>{"27 07 " + Hex(kFirstMember),
                                            "27 07 " + Hex(kFirstMember + 1),
                                            "27 07 " + Hex(kFirstMember + 2)}));
  EXPECT_EQ(panel.CheckedCount, 0);
  // RowChecked is indexed by the row number from 1, so the loop runs from 1 to 5 and not from 0.
  for (int row = 1; row <= 5; ++row) EXPECT_FALSE(panel.RowChecked[static_cast<size_t>(row)]);
}

TEST_F(OrgPages, OwnRowHasNoBoxAndTheSetWindowHoldsTheBoxes) {
  Organisation(0, 2);
  // Row 1 is the player's own entry. The toggle is ignored, so no action can be aimed at oneself
  // through a box.
  panel.ToggleMemberCheck(1);
  EXPECT_EQ(panel.CheckedCount, 0);
  // While the rights window is open the boxes are frozen, so the set of members it was opened for
  // cannot change under it.
  setRights.Show();
  panel.ToggleMemberCheck(2);
  EXPECT_EQ(LastNotice(), (TNotice{"權限開放設定中"_b5, 1200}));
  EXPECT_EQ(panel.CheckedCount, 0);
}

TEST_F(OrgPages, SetRightsRefusals) {
  // The player is the deputy in entry 2. The rows are then the leader (entry 1), the player (entry
  // 2), and the members in entries 6 and 7.
  Organisation(1, 2, 2);
  panel.ToggleMemberCheck(1);
  panel.SetAuthorityClick();
  EXPECT_EQ(LastNotice(), (TNotice{"不得修改組織長權限"_b5, 2000}));
  // A second toggle takes the leader's check off again, leaving row 3 as the only target of the
  // next click.
  panel.ToggleMemberCheck(1);
  // Entry 6 now holds right 1 while the player's own entry has been given none. The refusal names
  // the member, and the window stays closed.
  Entry(6).Rights[0] = 1;
  panel.ToggleMemberCheck(3);
  panel.SetAuthorityClick();
  EXPECT_EQ(LastNotice(), (TNotice{"你的權限還不足以修改"_b5 + "M6" + "的權限"_b5, 2000}));
  EXPECT_FALSE(setRights.Visible);
}

TEST_F(OrgPages, ButtonsFollowThePost) {
  struct Case {
    int own;
    bool expel, leave, abdicate;
  };
  // Entry 1 is the leader, 2 a deputy and 6 an ordinary member. Leaving and handing over exclude
  // each other: the leader may only hand over, the other two may only leave. Expelling is open to
  // the leader and the deputy.
  for (const Case c :
       {Case{1, true, false, true}, Case{2, true, true, false}, Case{6, false, true, false}}) {
    Organisation(1, 2, c.own);
    panel.ApplyMemberButtonRules();
    EXPECT_EQ(panel.OrgButtonShown("Btn_fireMember_1"), c.expel) << c.own;
    EXPECT_EQ(panel.OrgButtonShown("btn_exitgroup_1"), c.leave) << c.own;
    EXPECT_EQ(panel.OrgButtonShown("Btn_Abdicate"), c.abdicate) << c.own;
    EXPECT_FALSE(panel.OrgButtonShown("Btn_InviteJoin_1")) << c.own;
  }
  // The last pass of the loop left the player in entry 6, so this gives the player right 2, since
  // Rights counts from 0. The invite button follows that right and not the post: even the leader
  // lacked it above.
  Entry(6).Rights[1] = 1;
  panel.ApplyMemberButtonRules();
  EXPECT_TRUE(panel.OrgButtonShown("Btn_InviteJoin_1"));
}

TEST_F(OrgPages, ThreeTickedOpenAnEmptyWindowAndSendTheSameRights) {
  panel.ShowOrgMemberPage();
  Organisation(0, 4);
  // The player holds all five rights, so the boxes missing below are left out by the window's own
  // rule for several members and not for want of a right.
  Entry(1).Rights = {1, 1, 1, 1, 1};
  for (int row : {2, 3, 4}) panel.ToggleMemberCheck(row);
  h.ClickOn(*panel.OrgButton("Btn_setauthority_1"));
  ASSERT_TRUE(setRights.Visible);
  // For several members the target is the negated number of checked boxes instead of an entry, so
  // code using TargetIndex as an index must test its sign first.
  EXPECT_EQ(setRights.TargetIndex, -3);
  h.Frame();
  EXPECT_FALSE(setRights.OfficerBoxShown());
  // For several members only the boxes of rights 2 and 5 that the player holds are offered.
  for (int right = 1; right <= 5; ++right)
    EXPECT_EQ(setRights.RightBoxShown(right), right == 2 || right == 5) << right;
  h.ClickAt(PointIn(setRights, kRightsOkX, kRightsOkY));
  // After the id come 05 and five pairs of right number and value. Every value is 00 because the
  // window opens empty for several members and nothing is ticked before OK.
  const std::string rights = " 05 01 00 02 00 03 00 04 00 05 00";
  EXPECT_EQ(sent, (std::vector<std::string>{"27 10 " + Hex(kFirstMember) + rights,
                                            "27 10 " + Hex(kFirstMember + 1) + rights,
                                            "27 10 " + Hex(kFirstMember + 2) + rights}));
  EXPECT_EQ(panel.CheckedCount, 0);
  EXPECT_FALSE(setRights.Visible);
}

TEST_F(OrgPages, TheRightsWindowsOkButtonSendsWithTheMouse) {
  panel.ShowOrgMemberPage();
  Organisation(0, 4);
  Entry(1).Rights = {1, 1, 1, 1, 1};
  panel.ToggleMemberCheck(2);
  h.ClickOn(*panel.OrgButton("Btn_setauthority_1"));
  ASSERT_TRUE(setRights.Visible);
  // Only what the OK click itself sends is counted below.
  sent.clear();
  // The point is worked out from the window's own corner, 50 across and 315 down, instead of
  // through PointIn.
  h.ClickAt(setRights.Left + 40 + 10, setRights.Top + 310 + 5);
  ASSERT_EQ(sent.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // request begins with this text.
  EXPECT_EQ(sent[0].rfind("27 10 " + Hex(kFirstMember), 0), 0u) << sent[0];
  EXPECT_FALSE(setRights.Visible);
}

TEST_F(OrgPages, OfficerBoxAppointsAndDismisses) {
  // A deputy in entry 3, unticked: its rights, then its dismissal.
  panel.ShowOrgMemberPage();
  // The shown entries are 1, 2, 3, 6, 7, 8 and 9. Ids run in that order after the player's, so
  // entry 3 is 600002 and entry 7 is 600004.
  Organisation(2, 4);
  Entry(1).Rights = {1, 1, 0, 0, 1};
  panel.ToggleMemberCheck(3);
  h.ClickOn(*panel.OrgButton("Btn_setauthority_1"));
  // Entry 3 is already a deputy, so its box opens ticked. The click below unticks it, and OK sends
  // the rights first and the dismissal second.
  EXPECT_EQ(setRights.OfficerChecked, 1);
  h.ClickAt(PointIn(setRights, kOfficerBoxX, kOfficerBoxY));
  h.ClickAt(PointIn(setRights, kRightsOkX, kRightsOkY));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1], "27 0B C2 27 09 00");
  // A member in entry 7 made an officer by the leader.
  sent.clear();
  // Seven shown members make two pages, so this goes to page 2 and back to page 1, whose fifth row
  // is entry 7.
  panel.NextMemberPage();
  panel.PrevMemberPage();
  panel.ToggleMemberCheck(5);
  ASSERT_EQ(panel.MemberRowRecord(5), 7);
  h.ClickOn(*panel.OrgButton("Btn_setauthority_1"));
  h.ClickAt(PointIn(setRights, kOfficerBoxX, kOfficerBoxY));
  h.ClickAt(PointIn(setRights, kRightsOkX, kRightsOkY));
  ASSERT_EQ(sent.size(), 2u);
  // Six characters of "27 10 " and eleven of id make 17. The rights that follow are not compared
  // here.
  EXPECT_EQ(sent[0].substr(0, 17), "27 10 " + Hex(Entry(7).PlayerId));
  // Appointing is a message of its own, sent after the rights, with the id and a closing 01; the
  // dismissal above used 27 0B and the id alone.
  EXPECT_EQ(sent[1], "27 0E " + Hex(Entry(7).PlayerId) + " 01");
}

TEST_F(OrgPages, OwnRightsShowMarksTwoAndFiveOnly) {
  panel.ShowOrgMemberPage();
  Organisation(0, 2);
  Entry(1).Rights = {1, 1, 1, 1, 1};
  h.ClickOn(*panel.OrgButton("Btn_myauthority_1"));
  ASSERT_TRUE(myRights.Visible);
  // All five rights are held, yet only 2 and 5 get a mark, the same two the set window offers for
  // several members.
  for (int r = 1; r <= 5; ++r) EXPECT_EQ(myRights.MarkShown(r), r == 2 || r == 5) << r;
  EXPECT_FALSE(myRights.OfficerMarkShown());
  // The same button closes the window again.
  h.ClickOn(*panel.OrgButton("Btn_myauthority_1"));
  EXPECT_FALSE(myRights.Visible);
}

TEST_F(OrgPages, GroupMailNeedsACheckAndClearsTheBoxesWhenSent) {
  panel.ShowOrgMemberPage();
  Organisation(0, 3);
  h.ClickOn(*panel.OrgButton("Btn_groupMail_1"));
  EXPECT_EQ(LastNotice(), (TNotice{"請先勾選組織成員"_b5, 2000}));
  panel.ToggleMemberCheck(2);
  h.ClickOn(*panel.OrgButton("Btn_groupMail_1"));
  EXPECT_TRUE(composer.Visible);
  EXPECT_EQ(composer.Mode, TSe_SendMailForm::kToCheckedMembers);
  // The composer's outside calls are replaced, so sending works without a running game and makes
  // no sound.
  composer.InGame = [] { return true; };
  composer.PlaySound = [](const std::string&) {};
  composer.SetText("hi");
  composer.PixelHit = false;  // no skin here: the window is hit by its rectangle
  h.ClickAt(PointIn(composer, 167 + 10, 282 + 15));  // send
  // Sending clears the boxes in the panel, although the click went to another window.
  EXPECT_EQ(panel.CheckedCount, 0);
  EXPECT_FALSE(panel.RowChecked[2]);
}

TEST_F(OrgPages, NoticePageAsksTheFirstPage) {
  panel.ShowOrgNoticePage();
  EXPECT_EQ(panel.OrgSubPage, 4);
  EXPECT_EQ(sent, (std::vector<std::string>{"52 08 01 02"}));
}

TEST_F(OrgPages, ClosingThePanelPutsTheNoticeWindowsAwayAndReopeningAsksForTheListAgain) {
  TOrgReadNoticeForm& reader = h.AddWindow<TOrgReadNoticeForm>();
  TOrgSendNoticeForm& writer = h.AddWindow<TOrgSendNoticeForm>();
  // These two windows exist only in this test. Their guards are locals, so the globals are let go
  // at the end of the test body, before the fixture's windows.
  ScopedGlobal<TOrgReadNoticeForm*> r{OrgReadNoticeForm, &reader};
  ScopedGlobal<TOrgSendNoticeForm*> w{OrgSendNoticeForm, &writer};
  panel.ShowOrgNoticePage();
  reader.Show();
  writer.Show();
  // Opening the page has already asked for the list once; that request is dropped so that the
  // close can be shown to send nothing.
  sent.clear();
  // The panel's close button.
  h.ClickAt(panel.Left + 157 + 10, panel.Top + 500 + 5);
  EXPECT_FALSE(panel.Visible);
  EXPECT_FALSE(reader.Visible);
  EXPECT_FALSE(writer.Visible);
  EXPECT_TRUE(sent.empty());
  // The panel keeps its sub page while hidden, so showing it again lands on the notice page and
  // asks once more.
  panel.Show();
  EXPECT_EQ(sent, (std::vector<std::string>{"52 08 01 02"}));
  // Reopened on another page, nothing is asked.
  panel.ShowOrgInfoPage();
  panel.Hide();
  sent.clear();
  panel.Show();
  EXPECT_TRUE(sent.empty());
}

TEST_F(OrgPages, MemberStatesReachTheRows) {
  Organisation(0, 2);
  // The body is a run of id and state pairs with no count in front. The states are matched to
  // entries by id: 600001 is entry 6 and 600002 is entry 7.
  Receive("27 3D " + Hex(kFirstMember) + " 01 " + Hex(kFirstMember + 1) + " 02");
  EXPECT_EQ(Entry(6).Presence, 1);
  EXPECT_EQ(Entry(7).Presence, 2);
}

TEST_F(OrgPages, MemberRowsShowFiguresElementsAndJobsFromTheRecords) {
  Organisation(0, 2);
  player.Level = 45;
  // The first number is the level and the fifth the body type, as the checks on the figure show.
  // The player's own entry gets no profile, so level 45 can only come from `player`.
  Entry(6).Profile = {30, 2, 0, 3, 1, 0};
  Entry(6).LookCode1 = 123456789;
  Entry(6).LookCode2 = 1;
  panel.ShowOrgMemberPage();
  h.Frame();
  const THuman* own = panel.MemberFigure(1);
  const THuman* member = panel.MemberFigure(2);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(member, nullptr);
  EXPECT_EQ(own->Kind, 1);
  EXPECT_EQ(own->Level, 45) << "the player's own level";
  EXPECT_EQ(member->Kind, 2);
  EXPECT_EQ(member->Level, 30);
  EXPECT_EQ(member->BodyType, 1);
  // Look numbers into groups 1 and 5 of a pattern of 4s.
  EXPECT_EQ(member->LookPattern[0], 1);
  // Each group is nine digits. 123456789 fills indices 0 to 8, and the number 1 is padded to
  // 000000001 across indices 36 to 44. Index 9 opens group 2, which keeps its 4s.
  EXPECT_EQ(member->LookPattern[8], 9);
  EXPECT_EQ(member->LookPattern[36], 0);
  EXPECT_EQ(member->LookPattern[44], 1);
  EXPECT_EQ(member->LookPattern[9], 4);
  EXPECT_EQ(panel.MemberElementHint(2), "火"_b5);
  EXPECT_EQ(panel.MemberJobHint(2), "武士"_b5);
  EXPECT_EQ(panel.MemberJobHint(3), "") << "no job, no icon";
  EXPECT_EQ(panel.MemberElementHint(4), "") << "an empty row";
  panel.ShowOrgInfoPage();
  h.Frame();
  ASSERT_NE(panel.RulesScrollBar(), nullptr);
  EXPECT_TRUE(panel.RulesScrollBar()->Visible);
  EXPECT_EQ(panel.MemberElementHint(2), "") << "the member page's icons go with it";
}

// The first three pages as drawn: the information page with its rules and scroll bar, the
// member page with its rows' icons, the emblem editor with a few cells painted.
TEST_F(OrgPages, ThePagesAsDrawn) {
  // The leader, one deputy and three members fill all five rows of the page.
  Organisation(1, 3);
  Entry(6).Profile = {30, 2, 0, 3, 1, 0};
  Entry(7).Profile = {12, 4, 0, 1, 2, 0};
  Entry(7).LastByte = 3;
  panel.SetOrgNotice("Rules");
  panel.ShowOrgInfoPage();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "org_info_page", 0x2fc8a6cbb7448ee5);
  panel.ShowOrgMemberPage();
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "org_member_page", 0x1cefb7a018a01745);
  panel.ShowEmblemPage();
  panel.Emblem.SetCell(0, 0, 3);
  panel.Emblem.SetCell(5, 7, 10);
  h.Frame();
  testing_support::ExpectGoldenFrame(Shot(), "org_emblem_page", 0x24ff48f49555b420);
}

TEST_F(OrgPages, UploadNeedsRightFiveAndSendsTheWholeEmblem) {
  panel.ShowEmblemPage();
  Organisation(0, 2);
  panel.Emblem.SetCell(0, 0, 3);
  panel.Emblem.SetCell(0, 1, 10);
  h.ClickOn(*panel.OrgButton("Btn_UpLoad_1"));
  EXPECT_EQ(LastNotice(), (TNotice{"你沒有足夠的權限更改組織徽"_b5, 3000}));
  EXPECT_TRUE(sent.empty());
  // Index 4 is right 5. Even the leader is refused without it.
  Entry(1).Rights[4] = 1;
  h.ClickOn(*panel.OrgButton("Btn_UpLoad_1"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 9), "27 12 3A ");
  // In the hex text each byte takes two digits and a space, except that the last has no space, so
  // n bytes make 3n - 1 characters. Here n is the two message numbers plus kEnsignBytes, which
  // includes the 3A.
  EXPECT_EQ(sent[0].size(), 3u * (2 + kEnsignBytes) - 1);
  EXPECT_EQ(sent[0].substr(9, 3), "FF ");
  EXPECT_EQ(LastNotice(), (TNotice{"組織徽上傳"_b5, 3000}));
}

TEST_F(OrgPages, TheNoticeRowsStandTheirPosters) {
  Organisation(0, 2);
  Entry(6).Profile = {30, 2, 0, 3, 1, 0};
  Entry(1).Profile = {20, 1, 0, 1, 2, 0};
  // A notice row holds the entry number of its poster. Row 2 is left unset and must draw no
  // figure.
  board.RowMember[1] = 6;
  board.RowMember[3] = 1;  // the player's own notice
  CreateRoleShows(0, 0);
  std::vector<std::string> drawn;
  // The drawer is replaced by one that only notes which figure is drawn and where, so the check
  // needs no role pictures.
  ScopedGlobal<TLookDrawer> drawer{
      LookDrawer, [&drawn](Trole_show&, int32_t, uint8_t, uint8_t, uint8_t, THuman& figure) {
        drawn.push_back(std::to_string(figure.Id) + " at " + std::to_string(figure.ScreenX) + "," +
                        std::to_string(figure.ScreenY));
        return true;
      }};
  panel.ShowOrgNoticePage();
  h.Frame();
  FreeRoleShows();
  // Rows are 65 apart, so row 1 stands at Top + 119 and row 3 at Top + 249.
  const auto at = [this](int row) {
    return " at " + std::to_string(panel.Left + 62) + "," +
           std::to_string(panel.Top + 65 * row + 54);
  };
  EXPECT_EQ(drawn, (std::vector<std::string>{std::to_string(kFirstMember) + at(1),
                                             std::to_string(kPlayerId) + at(3)}));
}

TEST_F(OrgPages, TheSampleUnderTheMouseNamesItself) {
  panel.ShowEmblemPage();
  panel.Emblem.Templates.assign(2, TEnsignEditor::TGrid{});
  panel.Emblem.TemplateNames = {"Star", "Moon"};
  // Samples start 90 from the panel's left edge and are 28 wide, so the second begins at 118.
  const TPoint second{panel.Left + 90 + 28, panel.Top + 103};
  const TRect tip = TipBoxRect(second.X + 60, second.Y, "Moon");
  const uint16_t border = WinColorToPixel(TSe_TeamForm::kTipBorder, false);
  h.Move(second.X + 5, second.Y + 5);
  h.Frame();
  EXPECT_GT(h.CountPixels(tip, border), 0);
  // Right of the last sample there is no box and no name.
  h.Move(second.X + 28 + 5, second.Y + 5);
  h.Frame();
  EXPECT_EQ(h.CountPixels(tip, border), 0);
  // The name must neither stay at its old place nor move along to the next one.
  EXPECT_EQ(h.CountPixels(TipBoxRect(second.X + 28 + 60, second.Y, "Moon"), border), 0);
}

TEST_F(OrgPages, TheRightSampleArrowNeedsTwoSamplesPastTheFifthBox) {
  // Five samples are visible. With six, one lies past the fifth box and the arrow does nothing;
  // with seven, the first press moves to 1, and the second is refused because only one is then
  // left past the end.
  for (const size_t count : {size_t{6}, size_t{7}}) {
    panel.Emblem.Templates.assign(count, TEnsignEditor::TGrid{});
    panel.Emblem.TemplateFirst = 0;
    panel.SampleArrow(1);
    panel.SampleArrow(1);
    EXPECT_EQ(panel.Emblem.TemplateFirst, count == 6 ? 0u : 1u) << count;
  }
  // The loop ended with seven samples and the first at 1. One press returns to 0 and the next must
  // stay there.
  panel.SampleArrow(-1);
  panel.SampleArrow(-1);
  EXPECT_EQ(panel.Emblem.TemplateFirst, 0u);
}

TEST_F(OrgPages, CastleTeleportRefusals) {
  player.InFight = 1;
  panel.CastleTeleportClick();
  EXPECT_EQ(LastNotice(), (TNotice{"戰鬥中無法使用"_b5, 1500}));
  // The refusal during a fight also closes the panel, so it has to be shown again before the team
  // case, whose refusal leaves it open.
  EXPECT_FALSE(panel.Visible);
  player.InFight = 0;
  panel.Show();
  player.TeamLeaderId = kAnn;
  panel.CastleTeleportClick();
  EXPECT_EQ(LastNotice(), (TNotice{"組隊中，無法傳送"_b5, 2000}));
  EXPECT_TRUE(panel.Visible);
}

}  // namespace
}  // namespace team_test
