// The alliances through the connection: the requests' bytes, the list of 43/4 with its cut
// records and the own entry, the order, the offers both ways, the results and the leaving,
// the switch, the siege refusals; and the organisation requests and answers of the windows
// (founding, rules, donation result, founding window).
#include <functional>
#include <string>
#include <vector>

#include "guild/CY_Organ.h"
#include "guild/organ_fixture.h"
#include "guild/se_ArmyWindows.h"
#include "hud/Se_InputBar.h"
#include "support/big5_literal.h"

namespace alliance_test {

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

class AllianceTest : public OrganTest {
 protected:
  AllianceTest() {
    InstallAllyMessages(connect);
    organ.PostIds[1] = kOwnId;
    player.OrganLeaderId = kOwnId;
  }
  TDispatch Ally(uint8_t sub, const std::string& bytes) {
    return connect.RevMessage(43, std::string(1, static_cast<char>(sub)) + bytes);
  }
  std::vector<int32_t> Order() const {
    std::vector<int32_t> ids;
    for (const TSe_OrgData& e : organ.AllyList) ids.push_back(e.OrgId);
    return ids;
  }
  std::vector<int32_t> AllyIds() const {
    std::vector<int32_t> ids;
    for (const TSe_OrgData& e : organ.AllyList) ids.push_back(e.AllyId);
    return ids;
  }
  // The own organisation (10, alliance `own`) and three others led by 600004..600006.
  void ListFour(int32_t own, int32_t a11, int32_t a12, int32_t a13) {
    ASSERT_EQ(Ally(4, AllyRecord(own, 10, kOwnId, "Me", "Own", 5) +
                          AllyRecord(a11, 11, kOtherId, "", "Eleven", 3) +
                          AllyRecord(a12, 12, kThirdId, "Lea", "Twelve", 9) +
                          AllyRecord(a13, 13, 600006, "Tom", "Thirteen", 6)),
              TDispatch::kHandled);
  }
};

TEST_F(AllianceTest, RequestsGoldenBytes) {
  struct Row {
    const char* what;
    std::function<void()> send;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {"founding", [&] { organ.SendCreate("晨星"_b5); }, "27 01 B1 E1 AC 50"},
      {"rules", [&] { organ.SendRules("規章"_b5); }, "27 09 B3 57 B3 B9"},
      {"switch while open", [&] { organ.ToggleAllySwitch(); }, "27 11 01"},
      {"offer",
       [&] {
         organ.AllyTargetId = 7;
         connect.SedMessage(43, 1, 0);
       },
       "2B 01 07 00 00 00"},
      {"answer",
       [&] {
         organ.AllyTargetId = 7;
         organ.Answer = 1;
         connect.SedMessage(43, 2, 0);
       },
       "2B 02 07 00 00 00 01"},
      {"leave", [&] { connect.SedMessage(43, 3, 0); }, "2B 03"},
      {"list", [&] { organ.RequestAllyList(); }, "2B 04"},
  };
  for (const Row& row : rows) {
    sent.clear();
    row.send();
    EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes(row.bytes))}) << row.what;
  }
  EXPECT_TRUE(organ.PendingText.empty());
  organ.Answer = 0;
  organ.AllySwitchClosed = 1;
  sent.clear();
  organ.ToggleAllySwitch();
  EXPECT_EQ(sent, std::vector<std::string>{"27 11 00"});
  EXPECT_EQ(organ.Answer, 0);
}

TEST_F(AllianceTest, ListKeepsTheOwnEntryApartAndSorts) {
  List(kOtherId, "Kim");
  ListFour(0, 0, 0, 0);
  EXPECT_EQ(organ.OwnAlly.OrgId, 10);
  EXPECT_EQ(Order(), (std::vector<int32_t>{12, 13, 11}));  // by member count
  // An empty leader name takes the world list's name.
  EXPECT_EQ(organ.FindAllyEntry(11)->LeaderName, "Kim");
  EXPECT_EQ(organ.FindAllyEntry(13)->LeaderName, "Tom");
  EXPECT_EQ(organ.FindAllyEntry(10), nullptr);
  // With the own alliance 5 its entries come first whatever their counts.
  ListFour(5, 5, 0, 5);
  EXPECT_EQ(Order(), (std::vector<int32_t>{13, 11, 12}));
  EXPECT_TRUE(organ.IsAllyLeader(kThirdId));
  EXPECT_FALSE(organ.IsAllyLeader(kOwnId));
  EXPECT_EQ(organ.KeepOwnAlliance(), 2u);
  EXPECT_EQ(Order(), (std::vector<int32_t>{13, 11}));
}

TEST_F(AllianceTest, ListRecordsCutAndNamesShortened) {
  // A name of 15 bytes whose 14th byte leads a character keeps 13; a record cut by the end is
  // dropped, the whole ones before it kept.
  const std::string longName = std::string("ABCDEFGHIJKLM"_b5) + "晨星"_b5;
  const std::string whole = AllyRecord(0, 11, kOtherId, "", longName, 3);
  const std::string cut = AllyRecord(0, 12, kThirdId, "Lea", "Twelve", 9);
  ASSERT_EQ(Ally(4, whole + cut.substr(0, cut.size() - 3)), TDispatch::kHandled);
  ASSERT_EQ(organ.AllyList.size(), 1u);
  EXPECT_EQ(organ.AllyList[0].OrgName, "ABCDEFGHIJKLM"_b5);
  // The largest member count a record can carry.
  ASSERT_EQ(Ally(4, AllyRecord(0, 11, kOtherId, "", "Big", 255)), TDispatch::kHandled);
  EXPECT_EQ(organ.AllyList[0].MemberCount, 255);
  // A lone trailing byte makes no record.
  ASSERT_EQ(Ally(4, std::string(1, '\x01')), TDispatch::kHandled);
  EXPECT_TRUE(organ.AllyList.empty());
}

TEST_F(AllianceTest, ResultsOfAnOffer) {
  List(kThirdId, "Lea");
  ListFour(0, 0, 0, 0);
  // Result 2: only the notice.
  Ally(2, HexBytes("02" + LongHex(12)));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"Twelve Lea 拒絕同盟"_b5, 6000}));
  EXPECT_EQ(AllyIds(), (std::vector<int32_t>{0, 0, 0}));
  // Result 1: both take the new alliance, which then sorts first.
  Ally(2, HexBytes("01" + LongHex(11) + LongHex(8)));
  EXPECT_EQ(organ.OwnAlly.AllyId, 8);
  EXPECT_EQ(Order(), (std::vector<int32_t>{11, 12, 13}));
  EXPECT_EQ(AllyIds(), (std::vector<int32_t>{8, 0, 0}));
  EXPECT_EQ(LastNotice().Text, "Eleven  同意同盟"_b5);  // the leader not in the world list
  // An organisation the list does not hold changes nothing and says nothing.
  const size_t shown = Notices().size();
  Ally(2, HexBytes("01" + LongHex(99) + LongHex(3)));
  Ally(5, HexBytes(LongHex(99)));
  Ally(1, HexBytes(LongHex(99)));
  EXPECT_EQ(organ.OwnAlly.AllyId, 8);
  EXPECT_EQ(Notices().size(), shown);
  EXPECT_FALSE(question.Visible);
  // 43/5: that organisation left its alliance.
  Ally(5, HexBytes(LongHex(11)));
  EXPECT_EQ(AllyIds(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(Order(), (std::vector<int32_t>{12, 13, 11}));
  // A cut result changes nothing.
  EXPECT_EQ(Ally(2, HexBytes("01" + LongHex(12) + "08")), TDispatch::kShort);
  EXPECT_EQ(organ.FindAllyEntry(12)->AllyId, 0);
}

TEST_F(AllianceTest, LeavingEndsAnAllianceOfTwo) {
  struct Case {
    const char* what;
    int32_t a11, a12;
    std::vector<int32_t> after;  // the alliance ids of 11, 12 after leaving
  };
  for (const Case& c :
       std::vector<Case>{{"one partner", 5, 0, {0, 0}}, {"two partners", 5, 5, {5, 5}}}) {
    ListFour(5, c.a11, c.a12, 0);
    Ally(3, HexBytes("00"));
    EXPECT_EQ(organ.OwnAlly.AllyId, 0) << c.what;
    EXPECT_EQ(
        (std::vector<int32_t>{organ.FindAllyEntry(11)->AllyId, organ.FindAllyEntry(12)->AllyId}),
        c.after)
        << c.what;
    EXPECT_EQ(LastNotice(), (TNoticeShown{"同盟解散"_b5, 5000})) << c.what;
  }
  for (const auto& [code, text] :
       std::vector<std::pair<std::string, std::string>>{{"01", "並無同盟"_b5},
                                                        {"02", "會長以外的無法使用此功能"_b5},
                                                        {"FF", "離開同盟遭遇例外錯誤"_b5}}) {
    Ally(3, HexBytes(code));
    EXPECT_EQ(LastNotice().Text, text);
  }
}

TEST_F(AllianceTest, LeavingOnTheAllianceChannelGoesBackToLocal) {
  TSe_InputBar& bar = h.AddWindow<TSe_InputBar>();
  ScopedGlobal<TSe_InputBar*> g{Se_InputBar, &bar};
  ListFour(5, 5, 0, 0);
  bar.Channel = 6;
  Ally(3, HexBytes("01"));  // still allied: the channel stays
  EXPECT_EQ(bar.Channel, 6);
  Ally(3, HexBytes("00"));
  EXPECT_EQ(bar.Channel, 2);
}

TEST_F(AllianceTest, OffersBothWays) {
  ListFour(0, 0, 0, 0);
  // Received: asked for 10 s; the answer goes while the offering leader is online.
  Ally(1, HexBytes(LongHex(12)));
  ASSERT_TRUE(question.Visible);
  EXPECT_EQ(question.Lines.front(), "請問是否願意與Twelve締結同盟"_b5);
  EXPECT_EQ(organ.AllyTargetId, 12);
  question.OkClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "對方會長已離線"_b5);
  EXPECT_EQ(organ.AllyTargetId, 0);
  List(kThirdId, "Lea");
  Ally(1, HexBytes(LongHex(12)));
  question.CancelClick();
  EXPECT_EQ(sent, std::vector<std::string>{"2B 02 0C 00 00 00 02"});
  sent.clear();
  Ally(1, HexBytes(LongHex(12)));
  question.Hide();
  EXPECT_EQ(sent, std::vector<std::string>{"2B 02 0C 00 00 00 03"});
  EXPECT_EQ(organ.Answer, 0);
  EXPECT_EQ(organ.AllyTargetId, 0);
  // Made: asked, then sent while the target's leader is online.
  sent.clear();
  organ.AskAllyOffer(13);
  EXPECT_EQ(question.Lines.front(), "是否要詢問Thirteen願意成為同盟?"_b5);
  question.OkClick();
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(LastNotice().Text, "對方會長已離線"_b5);
  organ.AskAllyOffer(12);
  question.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"2B 01 0C 00 00 00"});
  EXPECT_EQ(organ.AllyTargetId, 0);
  organ.AskAllyOffer(12);
  question.CancelClick();
  EXPECT_EQ(organ.AllyTargetId, 0);
  // Leaving is asked first.
  sent.clear();
  organ.AskLeaveAlliance();
  EXPECT_EQ(question.Lines.front(), "確定要脫離同盟?"_b5);
  question.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"2B 03"});
}

TEST_F(AllianceTest, SwitchSiegeRefusalsAndForgetting) {
  Receive(28, HexBytes("01"));
  EXPECT_EQ(organ.AllySwitchClosed, 1);
  EXPECT_EQ(LastNotice(), (TNoticeShown{"同盟開關 已關閉"_b5, 4000}));
  Receive(28, HexBytes("00"));
  EXPECT_EQ(LastNotice(), (TNoticeShown{"同盟開關 已開啟"_b5, 4000}));
  const std::vector<std::string> texts = {
      "攻城戰期間無法與他人同盟"_b5, "攻城戰期間無法回應他人同盟"_b5, "攻城戰期間無法離開同盟"_b5};
  for (uint8_t code = 1; code <= 3; ++code) {
    Ally(6, std::string(1, static_cast<char>(code)));
    EXPECT_EQ(LastNotice(), (TNoticeShown{texts[code - 1u], 2000}));
  }
  const size_t shown = Notices().size();
  Ally(6, HexBytes("04"));
  EXPECT_EQ(Notices().size(), shown);
  // Forgetting the organisation forgets the alliances; the switch stays.
  ListFour(5, 5, 0, 0);
  Receive(28, HexBytes("01"));
  organ.ClearOrgan();
  EXPECT_TRUE(organ.AllyList.empty());
  EXPECT_EQ(organ.OwnAlly.AllyId, 0);
  EXPECT_EQ(organ.AllySwitchClosed, 1);
}

TEST_F(AllianceTest, WindowMessages) {
  // 39/11: the rules into the main window's text and the team panel's notice.
  std::string notice;
  OrganNeighbours.SetOrgNotice = [&](const std::string& text) { notice = text; };
  Receive(11, "New rules");
  EXPECT_EQ(organ.RulesText, "New rules");
  EXPECT_EQ(notice, "New rules");
  // 39/22: the donation result.
  Receive(22, HexBytes("00"));
  EXPECT_EQ(LastNotice().Text, "捐獻成功"_b5);
  Receive(22, HexBytes("01"));
  EXPECT_EQ(LastNotice().Text, "捐獻失敗"_b5);
  const size_t shown = Notices().size();
  Receive(22, HexBytes("02"));
  EXPECT_EQ(Notices().size(), shown);
}

}  // namespace

}  // namespace alliance_test
