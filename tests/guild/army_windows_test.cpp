// The member list, the command window, the founding window, the rules editor and the alliance
// window in the toolkit harness: pages and row buttons by post, the refusals before a
// question, the member kinds, the typed name, the alliance window's layouts.
#include <array>
#include <string>
#include <vector>

#include "common/golden_frame.h"
#include "guild/organ_fixture.h"
#include "guild/se_ArmyGroup.h"
#include "guild/se_ArmyWindows.h"
#include "support/big5_literal.h"

namespace army_windows_test {

namespace {

using namespace organ_testing;
using testing_support::TNoticeShown;

// One 43/4 record.
std::string AllyRecord(int32_t ally, int32_t org, int32_t leader, const std::string& leaderName,
                       const std::string& orgName, uint8_t members) {
  std::string b = HexBytes(LongHex(ally) + LongHex(org) + LongHex(leader));
  b += static_cast<char>(leaderName.size());
  b += leaderName;
  b += static_cast<char>(orgName.size());
  b += orgName;
  b += static_cast<char>(members);
  return b;
}

class ArmyWindowsTest : public OrganTest {
 protected:
  ArmyWindowsTest() { InstallAllyMessages(connect); }
  // An organisation of `entries` table entries: the leader, `posts` deputies, then members
  // 6.. named M6, M7, ...; the player's id replaces the one of entry `own` (0: none).
  void Lay(int32_t leader, uint8_t posts, uint8_t entries, int own = 0) {
    std::vector<TEntryBytes> carried;
    const auto id = [&](int e) { return e == own ? kOwnId : 700000 + e; };
    carried.push_back({id(1), "L"});
    for (int d = 2; d <= 1 + posts; ++d) carried.push_back({id(d), "D" + std::to_string(d)});
    for (int e = 6; e <= entries; ++e) carried.push_back({id(e), "M" + std::to_string(e)});
    if (leader != 0) carried[0].Id = leader;
    ASSERT_EQ(Receive(2, OrganInfoBytes("晨星會"_b5, posts, entries, carried)),
              TDispatch::kHandled);
  }
  std::vector<bool> RowShown(int row) const {
    std::vector<bool> shown;
    for (const auto* b : list.RowButtons[static_cast<size_t>(row)]) shown.push_back(b->Visible);
    return shown;
  }

  TSe_ArmyList& list = h.AddWindow<TSe_ArmyList>();
  TSe_ArmyCommand& command = h.AddWindow<TSe_ArmyCommand>();
  TSe_ArmyCreateForm& create = h.AddWindow<TSe_ArmyCreateForm>();
  TSe_ChangeDeclareForm& rules = h.AddWindow<TSe_ChangeDeclareForm>();
  TSe_AllyListForm& allies = h.AddWindow<TSe_AllyListForm>();
  ScopedGlobal<TSe_ArmyList*> g20{ArmyList, &list};
  ScopedGlobal<TSe_ArmyCommand*> g21{ArmyCommand, &command};
  ScopedGlobal<TSe_ArmyCreateForm*> g22{ArmyCreateForm, &create};
  ScopedGlobal<TSe_ChangeDeclareForm*> g23{ChangeDeclareForm, &rules};
  ScopedGlobal<TSe_AllyListForm*> g24{AllyListForm, &allies};
};

TEST_F(ArmyWindowsTest, TwelveEntriesMakeThreePages) {
  Lay(kOwnId, 1, 12);
  list.Show();
  EXPECT_EQ(list.PageCount(), 3);
  std::vector<std::vector<int>> pages;
  for (int p = 0; p < 4; ++p) {
    std::vector<int> entries;
    for (int r = 0; r < TSe_ArmyList::kRows; ++r) entries.push_back(list.EntryOfRow(r));
    pages.push_back(entries);
    list.PageArrow(1);
  }
  EXPECT_EQ(pages,
            (std::vector<std::vector<int>>{
                {0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}, {10, 11, 12, 13, 14}, {10, 11, 12, 13, 14}}));
  // Rows past the table show nothing; the arrows stop at the first page too.
  EXPECT_EQ(RowShown(3), (std::vector<bool>(4, false)));
  for (int p = 0; p < 5; ++p) list.PageArrow(-1);
  EXPECT_EQ(list.ListPage, 0);
  // Entry 0 is never used: the first row of the first page stays empty.
  EXPECT_EQ(RowShown(0), (std::vector<bool>(4, false)));
  // A table that shrinks pulls the page back.
  list.ListPage = 2;
  organ.OrgMemberCount = 7;
  list.RefreshRows();
  EXPECT_EQ(list.ListPage, 1);
}

TEST_F(ArmyWindowsTest, RowButtonsByPost) {
  struct Case {
    const char* what;
    int own;  // the player's entry
    std::vector<bool> leaderRow, deputyRow, memberRow;
  };
  // Buttons: hand over, appoint / dismiss, expel, command.
  for (const Case& c : std::vector<Case>{{"leader",
                                          1,
                                          {false, false, false, true},
                                          {true, true, true, false},
                                          {true, true, true, true}},
                                         {"deputy",
                                          2,
                                          {false, false, false, false},
                                          {false, false, false, true},
                                          {false, false, true, true}},
                                         {"member",
                                          7,
                                          {false, false, false, false},
                                          {false, false, false, false},
                                          {false, false, false, false}}}) {
    Lay(0, 1, 8, c.own);
    list.ListPage = 0;
    list.Show();
    EXPECT_EQ(RowShown(1), c.leaderRow) << c.what;
    EXPECT_EQ(RowShown(2), c.deputyRow) << c.what;
    EXPECT_EQ(list.DismissButton[2], c.own == 1) << c.what;
    list.PageArrow(1);                              // entries 5..9
    EXPECT_EQ(RowShown(1), c.memberRow) << c.what;  // entry 6
    list.Hide();
  }
}

TEST_F(ArmyWindowsTest, ActionsAskOrRefuse) {
  Lay(kOwnId, 3, 8);
  List(700006, "M6");
  list.Show();
  list.PageArrow(1);
  // Three deputies: appointing is refused before any question.
  list.RowAction(1, 1);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"副會長人數已滿"_b5, 6000}));
  EXPECT_FALSE(question.Visible);
  // Handing over to an offline member is refused; to an online one asked, then sent.
  list.RowAction(2, 0);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"此人不在線上"_b5, 6000}));
  list.RowAction(1, 0);
  ASSERT_TRUE(question.Visible);
  EXPECT_EQ(question.Lines.front(), "確定讓組織長位給 M6 嗎?"_b5);
  question.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 0C 66 AE 0A 00"});
  sent.clear();
  list.RowAction(1, 2);
  EXPECT_EQ(question.Lines.front(), "確定要刪除此組員?"_b5);
  question.CancelClick();
  EXPECT_TRUE(sent.empty());
  // The command button opens the command window on the row's entry.
  list.RowAction(1, 3);
  EXPECT_TRUE(command.Visible);
  EXPECT_EQ(command.CommandMember, 6);
  // A row past the table does nothing.
  list.RowAction(4, 3);
  EXPECT_EQ(command.CommandMember, 6);
}

TEST_F(ArmyWindowsTest, CommandKindsCycle) {
  Lay(kOwnId, 0, 7);
  List(700006, "M6");
  struct Case {
    const char* what;
    std::array<uint8_t, 5> rights;
    std::string sent;
  };
  for (const Case& c :
       std::vector<Case>{{"no kind", {0, 0, 0, 0, 0}, "27 10 66 AE 0A 00 01 02 01"},
                         {"kind 1", {0, 1, 0, 0, 0}, "27 10 66 AE 0A 00 01 03 01"},
                         {"kind 3", {0, 0, 0, 1, 0}, "27 10 66 AE 0A 00 01 05 01"},
                         {"kind 4", {0, 0, 0, 0, 1}, "27 10 66 AE 0A 00 01 02 00"}}) {
    organ.OrgMemberList[6].Rights = c.rights;
    command.OpenFor(6);
    sent.clear();
    command.KindClick();
    EXPECT_EQ(sent, std::vector<std::string>{c.sent}) << c.what;
  }
  // The command mark of an offline member is refused; the button shows for members only.
  command.OpenFor(7);
  sent.clear();
  command.MarkClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "此人不在線上"_b5);
  command.OpenFor(6);
  command.MarkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 10 66 AE 0A 00 01 01 01"});
  EXPECT_TRUE(command.MarkButton->Visible);
  command.OpenFor(1);
  EXPECT_FALSE(command.MarkButton->Visible);
  // An index outside the table opens nothing.
  command.Hide();
  command.OpenFor(50);
  EXPECT_FALSE(command.Visible);
}

TEST_F(ArmyWindowsTest, FoundingWindow) {
  ASSERT_EQ(Receive(40, ""), TDispatch::kHandled);
  ASSERT_TRUE(create.Visible);
  for (char ch : std::string("ABCDEFGHIJKLMNO")) create.NameEditor->CharInput(ch);
  EXPECT_EQ(create.NameEditor->Text, "ABCDEFGHIJKLMN");
  // A filtered name keeps the window.
  create.NameEditor->SetText(std::string("GM"_b5) + "會"_b5);
  create.OkClick();
  EXPECT_TRUE(create.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"請勿使用不合法的字眼"_b5, 2000}));
  EXPECT_TRUE(sent.empty());
  create.NameEditor->SetText("晨星"_b5);
  create.OkClick();
  EXPECT_FALSE(create.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"27 01 B1 E1 AC 50"});
}

// The founding answer carries no name: the organisation is named what the player typed at
// once, and a refusal names nothing.
TEST_F(ArmyWindowsTest, AFoundedOrganisationTakesTheTypedName) {
  struct Case {
    const char* code;
    std::string name;
  };
  for (const Case& c : {Case{"00", "晨星"_b5}, Case{"05", ""}}) {
    SCOPED_TRACE(c.code);
    organ.OrganName.clear();
    sent.clear();
    ASSERT_EQ(Receive(40, ""), TDispatch::kHandled);
    ASSERT_TRUE(create.Visible);
    create.NameEditor->PixelHit = false;  // no picture behind it here
    h.ClickOn(*create.NameEditor);
    h.Type("晨星"_b5);
    h.ClickOn(*create.OkButton);
    ASSERT_EQ(sent, std::vector<std::string>{"27 01 B1 E1 AC 50"});
    EXPECT_EQ(organ.OrganName, "") << "not before the answer";
    ASSERT_EQ(Receive(1, HexBytes(c.code)), TDispatch::kHandled);
    EXPECT_EQ(organ.OrganName, c.name);
    EXPECT_EQ(create.NameEditor->Text.empty(), !c.name.empty()) << "taken, then cleared";
  }
}

TEST_F(ArmyWindowsTest, RulesEditor) {
  Lay(kOwnId, 0, 5);
  organ.RulesText = "Old";
  rules.Show();
  EXPECT_EQ(rules.Memo->Data, "Old");
  rules.Memo->SetTextEx(std::string(199, 'a'), 0);
  rules.Memo->CharInput('b');
  EXPECT_EQ(LastNotice(), (TNoticeShown{"抱歉,你的規章字數過長"_b5, 1200}));
  rules.Memo->SetTextEx("", 0);
  rules.OkClick();
  EXPECT_TRUE(rules.Visible);  // nothing to send
  EXPECT_TRUE(sent.empty());
  rules.Memo->SetTextEx("規章"_b5, 0);
  rules.OkClick();
  EXPECT_FALSE(rules.Visible);
  EXPECT_EQ(sent, std::vector<std::string>{"27 09 B3 57 B3 B9"});
}

TEST_F(ArmyWindowsTest, AllianceWindowLayouts) {
  // A member whose organisation has no alliance: told so, the window closes.
  Lay(kOtherId, 0, 6, 6);
  organ.AllyList = {{0, 11, 600009, "X", "Eleven", 3}};
  allies.Show();
  EXPECT_FALSE(allies.Visible);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"本組織並無同盟"_b5, 5000}));
  EXPECT_TRUE(sent.empty());
  // A member of an alliance sees its partners only, in the short layout.
  organ.OwnAlly.AllyId = 5;
  organ.AllyList = {{0, 11, 600009, "X", "Eleven", 3}, {5, 12, kThirdId, "Lea", "Twelve", 9}};
  allies.Show();
  ASSERT_TRUE(allies.Visible);
  EXPECT_FALSE(allies.TallLayout());
  EXPECT_EQ(allies.RowOrgIds, (std::vector<int32_t>{12}));
  EXPECT_FALSE(allies.SwitchButton->Visible);
  EXPECT_EQ(allies.List->Height, TSe_AllyListForm::kRowHeight);
  allies.Hide();
  // The leader asks for the list and gets the tall layout; rows show the states.
  Lay(kOwnId, 0, 5);
  List(kThirdId, "Lea");
  allies.Show();
  EXPECT_EQ(sent, std::vector<std::string>{"2B 04"});
  ASSERT_EQ(connect.RevMessage(43, HexBytes("04") + AllyRecord(0, 10, kOwnId, "Me", "Own", 5) +
                                       AllyRecord(5, 11, 600009, "X", "Eleven", 3) +
                                       AllyRecord(0, 12, kThirdId, "Lea", "Twelve", 9)),
            TDispatch::kHandled);
  EXPECT_TRUE(allies.TallLayout());
  EXPECT_TRUE(allies.SwitchButton->Visible);
  EXPECT_FALSE(allies.LeaveButton->Visible);  // in no alliance
  ASSERT_EQ(allies.List->GetCount(), 2);
  EXPECT_EQ(allies.List->GetItem(0), AllyRowText("Twelve", "無同盟"_b5, 9, "Lea"));
  EXPECT_EQ(allies.List->GetItem(1), AllyRowText("Eleven", "他方同盟"_b5, 3, "X"));
  EXPECT_EQ(allies.RowOnline, (std::vector<bool>{true, false}));
  // A row of an organisation without alliance whose leader is online offers an alliance.
  allies.RowClick(1);
  EXPECT_FALSE(question.Visible);
  allies.RowClick(0);
  ASSERT_TRUE(question.Visible);
  question.OkClick();
  EXPECT_EQ(sent.back(), "2B 01 0C 00 00 00");
  // Allied: the row says so and the leave button shows.
  ASSERT_EQ(connect.RevMessage(43, HexBytes("02 01 0C 00 00 00 07 00 00 00")), TDispatch::kHandled);
  EXPECT_EQ(allies.List->GetItem(0), AllyRowText("Twelve", "我方同盟"_b5, 9, "Lea"));
  EXPECT_EQ(LastNotice().Text, "Twelve Lea 同意同盟"_b5);
  allies.Refresh();
  EXPECT_TRUE(allies.LeaveButton->Visible);
}

// The leader's alliance window drawn: the rows with their states, the leader's presence
// pictures missing from the harness, the buttons of the tall layout.
TEST_F(ArmyWindowsTest, AllianceWindowAsAPicture) {
  h.UseRenderedFont();
  Lay(kOwnId, 0, 5);
  List(kThirdId, "Lea");
  organ.OwnAlly = {5, 10, kOwnId, "Me", "Own", 5};
  organ.AllyList = {{5, 12, kThirdId, "Lea", "Twelve", 9}, {0, 11, 600009, "X", "Eleven", 3}};
  allies.PixelHit = false;
  allies.SetPosition(100, 100);
  allies.Show();
  ASSERT_EQ(allies.List->GetCount(), 2);
  h.Frame();
  std::vector<uint16_t> frame(h.back.Pixels, h.back.Pixels + 800 * 600);
  testing_support::ExpectGoldenFrame(frame, "alliance_window", 0x2893314d261251c1);
}

}  // namespace

}  // namespace army_windows_test
