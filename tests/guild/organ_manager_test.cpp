// The organisation manager through the connection: the requests' bytes, the whole
// organisation, the post changes, the notices and the job messages.
#include <functional>
#include <string>
#include <vector>

#include "common/error_log_watch.h"
#include "guild/CY_Organ.h"
#include "guild/organ_fixture.h"
#include "hud/RE_BtnForms.h"
#include "support/big5_literal.h"

namespace organ_manager_test {

namespace {

using namespace organ_testing;

TEST_F(OrganTest, RequestsGoldenBytes) {
  struct Row {
    const char* what;
    std::function<void()> send;
    std::string bytes;
  };
  TEnsign upload{};
  upload.fill(0x5A);
  const std::vector<Row> rows = {
      {"invite",
       [&] {
         // The builder of 39/2 takes its target from this field, so it is set before the message
         // is sent by hand; the Send methods further down do both in one call.
         organ.OrgTargetId = kOtherId;
         connect.SedMessage(39, 2, 0);
       },
       "27 02 C4 27 09 00"},
      {"invitation answer",
       [&] {
         organ.OrgTargetId = kOtherId;
         organ.Answer = 1;
         connect.SedMessage(39, 3, 0);
       },
       "27 03 C4 27 09 00 01"},
      {"one right", [&] { organ.SendSetRight(kOtherId, 1, 1); }, "27 10 C4 27 09 00 01 01 01"},
      {"expel", [&] { organ.SendExpel(kOtherId); }, "27 07 C4 27 09 00"},
      {"appoint", [&] { organ.SendAppointDeputy(kOtherId); }, "27 0A C4 27 09 00"},
      {"dismiss", [&] { organ.SendDismissDeputy(kOtherId); }, "27 0B C4 27 09 00"},
      {"hand over", [&] { organ.SendHandOver(kOtherId); }, "27 0C C4 27 09 00"},
      {"leave", [&] { organ.SendLeave(); }, "27 06"},
      {"dissolve", [&] { organ.SendDissolve(); }, "27 08"},
      {"upload", [&] { organ.UploadEnsign(upload); },
       "27 12" + ToHex(std::string(kEnsignBytes, '\x5A'))},
  };
  for (const Row& row : rows) {
    // Each row must see its own message alone.
    sent.clear();
    row.send();
    // Running the expected text through HexBytes and ToHex gives it the spacing of the sent text;
    // the upload row joins "27 12" to its emblem without a blank.
    EXPECT_EQ(sent, std::vector<std::string>{ToHex(HexBytes(row.bytes))}) << row.what;
  }
  // The scratch fields are cleared after each request that set them.
  organ.SendSetRight(kThirdId, 2, 1);
  EXPECT_EQ(organ.OrgTargetId, 0);
  EXPECT_EQ(organ.RightKind, 0);
  EXPECT_TRUE(organ.PendingRights.empty());
  // A rights request of five pairs, and none of none or more than five.
  sent.clear();
  organ.SendRights(kOtherId, {{1, 1}, {2, 0}, {3, 1}, {4, 0}, {5, 1}});
  organ.SendRights(kOtherId, {});
  organ.SendRights(kOtherId, std::vector<TOrgRightPair>(6, {1, 1}));
  // One message from three calls: the target, the pair count 05, then the number and the value of
  // each right.
  EXPECT_EQ(sent, std::vector<std::string>{"27 10 C4 27 09 00 05 01 01 02 00 03 01 04 00 05 01"});
}

// 25 organisations listed: requests of 10, 10 and 5 ids, at least 1,000 ms apart, the first
// not before 1,000 ms after the queue filled.
TEST_F(OrganTest, EmblemRequestsArePacedTenASecond) {
  std::string versions;
  for (int id = 1; id <= 25; ++id) versions += HexBytes(LongHex(id)) + '\x01';
  Receive(31, versions);
  EXPECT_TRUE(sent.empty());
  std::vector<std::pair<uint32_t, size_t>> requests;  // ms after the fill, ids
  // The first tick comes at 0 ms, before the clock moves. In steps of 30 ms the first request can
  // leave at 1,020 at the earliest, since 990 is still too soon.
  for (uint32_t ms = 0; ms <= 4000; ms += 30) {
    sent.clear();
    organ.Tick();
    // Two bytes of family and subtype, then four for each id: a request of ten ids has 42 bytes,
    // and (42 - 2) / 4 = 10.
    for (const std::string& m : sent) requests.push_back({ms, (HexBytes(m).size() - 2) / 4});
    h.clock.Advance(30);
  }
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].second, 10u);
  EXPECT_EQ(requests[1].second, 10u);
  EXPECT_EQ(requests[2].second, 5u);
  EXPECT_GE(requests[0].first, 1000u);
  EXPECT_GE(requests[1].first - requests[0].first, 1000u);
  EXPECT_GE(requests[2].first - requests[1].first, 1000u);
  // In the order they were listed: the first request asks for 1 to 10.
  EXPECT_TRUE(organ.EnsignQueue.empty());
}

TEST_F(OrganTest, EmblemRequestOfTwoIdsGoldenBytes) {
  // Ids 7 and 300, each followed by its version. The request repeats the ids and leaves the
  // versions out.
  Receive(31, HexBytes("07000000 01 2C010000 01"));
  h.clock.Advance(1000);
  organ.Tick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 13 07 00 00 00 2C 01 00 00"});
}

// Entries 2..5 past the post count take no bytes.
TEST_F(OrganTest, WholeOrganisationWithTwoDeputiesAndSevenEntries) {
  // No function bar exists here, so the message has to be handled without one although it carries
  // the player's own rights.
  RE_FuncBtnForm = nullptr;
  // Two deputies and seven entries, of which five carry bytes: the leader is entry 1, the deputies
  // 2 and 3, and the members 6 and 7. Entries 4 and 5 are empty slots.
  const std::vector<TEntryBytes> carried = {{kOwnId, "Me", 40, "Boss", 500, {1, 1, 0, 0, 0}},
                                            {kOtherId, "Ann", 30, "", 0, {0, 2, 1, 0, 0}},
                                            {kThirdId, "Bo", 20},
                                            {700001, "Cy", 12},
                                            {700002, "Di", 13}};
  ASSERT_EQ(Receive(2, OrganInfoBytes("晨星會"_b5, 2, 7, carried, "rules")), TDispatch::kHandled);
  EXPECT_EQ(organ.OrganName, "晨星會"_b5);
  EXPECT_EQ(organ.PostCount, 2);
  EXPECT_EQ(organ.OrgMemberCount, 7);
  // Index 0 is unused, index 1 is the leader and 2 to 5 are the deputies, the same numbers as
  // their entries in the member table.
  EXPECT_EQ(organ.PostIds, (std::array<int32_t, 6>{0, kOwnId, kOtherId, kThirdId, 0, 0}));
  const std::vector<int32_t> ids = {0, kOwnId, kOtherId, kThirdId, 0, 0, 700001, 700002};
  for (int e = 1; e <= 7; ++e)
    EXPECT_EQ(organ.OrgMemberList[static_cast<size_t>(e)].PlayerId, ids[static_cast<size_t>(e)])
        << e;
  EXPECT_EQ(organ.OrgMemberList[6].Name, "Cy");
  EXPECT_EQ(organ.OrgMemberList[6].Profile[0], 12);
  EXPECT_EQ(organ.OrgMemberList[1].Title, "Boss");
  EXPECT_EQ(organ.OrgMemberList[1].Contribution, 500);
  EXPECT_EQ(organ.OrgMemberList[1].LastByte, 1);
  // Differs from the second code of the test entry, so a mix-up of the two would show.
  EXPECT_EQ(organ.OrgMemberList[1].LookCode1, 111111111);
  // A rights byte of 2 leaves the right unset; only 1 sets it.
  EXPECT_EQ(organ.OrgMemberList[2].Rights, (std::array<uint8_t, 5>{0, 0, 1, 0, 0}));
  EXPECT_EQ(organ.RulesText, "rules");
  EXPECT_EQ(organ.FoundingDate, 46000.0);
  EXPECT_EQ(player.OrganLeaderId, kOwnId);
  EXPECT_EQ(player.OrgName, "晨星會"_b5);
  EXPECT_EQ(organ.IndexOfMember(700002), 7);
  // Empty slots 4 and 5 hold id 0, but a search for 0 must answer 0 and not one of them.
  EXPECT_EQ(organ.IndexOfMember(0), 0);
}

// A cut message, a table larger than 100 entries and more deputies than the four slots
// change nothing.
TEST_F(OrganTest, WholeOrganisationRefusedWhenCutOrTooLarge) {
  const std::vector<TEntryBytes> one = {{kOwnId, "Me", 40}};
  const std::string whole = OrganInfoBytes("A", 0, 5, one);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The head is four bytes here, so 3 bytes lack the entry count and 20 bytes end inside the
  // leader's entry. Four deputies are a count the table can hold, as the posts tests show, but in
  // the last case no deputy's bytes follow the leader.
  for (const Case& c : std::vector<Case>{{"cut in the dates", whole.substr(0, whole.size() - 5)},
                                         {"cut in the entry", whole.substr(0, 20)},
                                         {"cut to the head", whole.substr(0, 3)},
                                         {"101 entries", OrganInfoBytes("A", 0, 101, one)},
                                         {"4 posts", OrganInfoBytes("A", 4, 5, one)}}) {
    Receive(2, c.bytes);
    EXPECT_EQ(organ.OrgMemberCount, 0) << c.what;
    EXPECT_EQ(organ.OrganName, "") << c.what;
    EXPECT_EQ(player.OrganLeaderId, 0) << c.what;
  }
  // The uncut message is taken after five refusals, so they left nothing behind that blocks it.
  Receive(2, whole);
  EXPECT_EQ(organ.OrgMemberCount, 5);
}

// Lays out a table whose ids tell where an entry began: deputy 800000 + d starts at entry d + 1,
// and member 700000 + e at entry e. After a change the ids alone show who moved.
class OrganPostsTest : public OrganTest {
 protected:
  // A leader, `deputies` deputies and the members 700001.. up to `entries`.
  void Lay(uint8_t deputies, uint8_t entries) {
    std::vector<TEntryBytes> carried = {{kOwnId, "Me"}};
    for (int d = 1; d <= deputies; ++d) carried.push_back({800000 + d, "D" + std::to_string(d)});
    // Members start at entry 6 even with fewer than four deputies, because entries 2 to 5 are kept
    // for them.
    for (int e = 6; e <= entries; ++e) carried.push_back({700000 + e, "M" + std::to_string(e)});
    ASSERT_EQ(Receive(2, OrganInfoBytes("Org", deputies, entries, carried)), TDispatch::kHandled);
  }
  // Starts at entry 1, so element 0 of the result is the leader and elements 1 to 4 are the deputy
  // slots, with 0 for an empty one.
  std::vector<int32_t> Ids() const {
    std::vector<int32_t> ids;
    for (int e = 1; e <= organ.OrgMemberCount; ++e)
      ids.push_back(organ.OrgMemberList[static_cast<size_t>(e)].PlayerId);
    return ids;
  }
};

TEST_F(OrganPostsTest, DeputyOfSlotThreeOfThreeLeaves) {
  Lay(3, 7);
  // 800002 sits in slot 3. 800003 closes up from slot 4 and its old slot becomes empty, but the
  // members from entry 6 on stay put, so the entry count remains 7 while the post count falls to
  // 2.
  Receive(6, HexBytes(LongHex(800002)));
  EXPECT_EQ(organ.PostCount, 2);
  EXPECT_EQ(organ.OrgMemberCount, 7);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{kOwnId, 800001, 800003, 0, 0, 700006, 700007}));
  EXPECT_EQ(organ.PostIds, (std::array<int32_t, 6>{0, kOwnId, 800001, 800003, 0, 0}));
  EXPECT_EQ(Notices(), std::vector<std::string>{"玩家 D2退出組員名單"_b5});
  // An ordinary member leaves: the later ones move up.
  Receive(6, HexBytes(LongHex(700006)));
  EXPECT_EQ(Ids(), (std::vector<int32_t>{kOwnId, 800001, 800003, 0, 0, 700007}));
  // Entry 7 is now past the count of 6 and must be cleared, not left as a copy of the member that
  // moved up.
  EXPECT_EQ(organ.OrgMemberList[7].Presence, kPresenceCleared);
}

TEST_F(OrganPostsTest, LeaderChanges) {
  struct Case {
    const char* what;
    uint8_t deputies, entries, kind;
    int32_t newLeader;
    std::vector<int32_t> ids;
    uint8_t postCount;
  };
  // For kind 3, 800002 leaves slot 3 for the lead and 800003 closes the gap. The old leader
  // becomes entry 7, so the table grows from 6 to 7 while the deputies fall from 3 to 2. In the
  // two other cases the new leader was a member, so the table shrinks by one.
  for (const Case& c :
       std::vector<Case>{// The old leader is gone; the new one leaves the members.
                         {"kind 0", 1, 7, 0, 700007, {700007, 800001, 0, 0, 0, 700006}, 1},
                         // Slots 2 to 4 all filled: the old leader finds no slot and is not kept.
                         {"kind 2, no slot",
                          4,
                          7,
                          2,
                          700006,
                          {700006, 800001, 800002, 800003, 800004, 700007},
                          4},
                         // The new leader came from slot 3: the old one is appended last.
                         {"kind 3 from slot 3",
                          3,
                          6,
                          3,
                          800002,
                          {800002, 800001, 800003, 0, 0, 700006, kOwnId},
                          2}}) {
    // The cases differ in size, so the table is emptied first and no entry of a longer one
    // remains.
    organ.ClearOrgan();
    Lay(c.deputies, c.entries);
    // The body is the kind, then the new leader's id.
    Receive(14, std::string(1, static_cast<char>(c.kind)) + HexBytes(LongHex(c.newLeader)));
    EXPECT_EQ(Ids(), c.ids) << c.what;
    EXPECT_EQ(organ.PostCount, c.postCount) << c.what;
    EXPECT_EQ(organ.PostIds[1], c.newLeader) << c.what;
    EXPECT_EQ(player.OrganLeaderId, c.newLeader) << c.what;
  }
}

TEST_F(OrganPostsTest, DeputiesAppointedDismissedAndSwapped) {
  Lay(1, 7);
  // 700006 takes slot 3, the first free one, and leaves the members, so 700007 moves up to entry 6
  // and the count falls from 7 to 6.
  Receive(12, HexBytes(LongHex(700006)));
  EXPECT_EQ(Ids(), (std::vector<int32_t>{kOwnId, 800001, 700006, 0, 0, 700007}));
  EXPECT_EQ(organ.PostCount, 2);
  EXPECT_EQ(Notices().back(), "[ M6 ]被任用為副組織長"_b5);
  // The reverse path: 700006 closes up into slot 2, and the dismissed 800001 is appended behind
  // the last member instead of returning to an earlier place.
  Receive(13, HexBytes(LongHex(800001)));
  EXPECT_EQ(Ids(), (std::vector<int32_t>{kOwnId, 700006, 0, 0, 0, 700007, 800001}));
  EXPECT_EQ(organ.PostCount, 1);
  // A plain exchange of two entries: the old leader lands in entry 6, where 700007 stood, and
  // nobody else moves.
  Receive(63, HexBytes(LongHex(700007)));
  EXPECT_EQ(Ids(), (std::vector<int32_t>{700007, 700006, 0, 0, 0, kOwnId, 800001}));
  EXPECT_EQ(player.OrganLeaderId, 700007);
  EXPECT_EQ(Notices().back(), "組織長更新為[ M7 ]"_b5);
  // No free deputy slot: nothing changes.
  organ.ClearOrgan();
  Lay(4, 6);
  // Recorded before the message, since with slots 2 to 5 full the member must also stay among the
  // members and not be removed first.
  const std::vector<int32_t> before = Ids();
  Receive(12, HexBytes(LongHex(700006)));
  EXPECT_EQ(Ids(), before);
  EXPECT_EQ(organ.PostCount, 4);
}

// Changes that would pass entry 100, or name someone the table does not hold, are dropped
// whole; the leader's leaving empties its entry where it stands.
TEST_F(OrganPostsTest, ChangesPastTheTableOrOfStrangersAreDropped) {
  Lay(2, 100);
  const std::vector<int32_t> full = Ids();
  // The dismissed deputy would have to be appended as entry 101. The hand-over would append the
  // old leader there in the same way, so neither may be carried out in part.
  Receive(13, HexBytes(LongHex(800001)));                   // dismissal
  Receive(14, HexBytes("03") + HexBytes(LongHex(800002)));  // hand-over from slot 3
  Receive(12, HexBytes(LongHex(900009)));                   // not a member
  EXPECT_EQ(Ids(), full);
  EXPECT_EQ(organ.PostCount, 2);
  EXPECT_EQ(organ.PostIds[1], kOwnId);
  organ.ClearOrgan();
  Lay(2, 7);
  // Nobody moves up into entry 1. It holds 0 until a new leader is named, and the count of 7 still
  // includes it.
  Receive(6, HexBytes(LongHex(kOwnId)));
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 800001, 800002, 0, 0, 700006, 700007}));
  EXPECT_EQ(organ.PostIds, (std::array<int32_t, 6>{0, 0, 800001, 800002, 0, 0}));
}

TEST_F(OrganPostsTest, JoinsPastTheTableAndUnknownPlayersAreDropped) {
  // The four deputy slots are empty, but a join goes to the end of the table and never into them,
  // so 100 entries are full.
  Lay(0, 100);
  List(900001, "New");
  Receive(8, HexBytes(LongHex(900001)));
  EXPECT_EQ(organ.OrgMemberCount, 100);
  organ.ClearOrgan();
  Lay(0, 6);
  Receive(8, HexBytes(LongHex(900002)));  // not in the world list
  EXPECT_EQ(organ.OrgMemberCount, 6);
  // The message holds just an id; the name and the level come from the world list entry added
  // above, which ClearOrgan does not touch.
  Receive(8, HexBytes(LongHex(900001)));
  EXPECT_EQ(organ.OrgMemberCount, 7);
  EXPECT_EQ(organ.OrgMemberList[7].Name, "New");
  EXPECT_EQ(organ.OrgMemberList[7].Profile[0], 30);
}

// Right 2 of the player's own entry lays the function bar out with or without the invite.
TEST_F(OrganPostsTest, RightsAndTheFunctionBar) {
  TRE_FuncBtnForm& bar = h.AddWindow<TRE_FuncBtnForm>();
  ScopedGlobal<TRE_FuncBtnForm*> useBar(RE_FuncBtnForm, &bar);
  Lay(0, 6);
  // The id, the pair count, then each right and its value. Rights count from 1 and the array from
  // 0, so rights 2 and 3 fill places 1 and 2.
  Receive(24, HexBytes(LongHex(kOwnId) + "02 02 01 03 01"));
  EXPECT_EQ(bar.OrgInviteShown, 1);
  EXPECT_EQ(organ.OrgMemberList[1].Rights, (std::array<uint8_t, 5>{0, 1, 1, 0, 0}));
  Receive(24, HexBytes(LongHex(kOwnId) + "01 02 00"));
  EXPECT_EQ(bar.OrgInviteShown, 0);
  // Rights outside 1..5 and another member's right 2 leave the bar alone.
  Receive(24, HexBytes(LongHex(kOwnId) + "02 00 01 06 01"));
  EXPECT_EQ(organ.OrgMemberList[1].Rights, (std::array<uint8_t, 5>{0, 0, 1, 0, 0}));
  Receive(24, HexBytes(LongHex(700006) + "01 02 01"));
  EXPECT_EQ(bar.OrgInviteShown, 0);
  // A cut rights message changes nothing.
  Receive(24, HexBytes(LongHex(700006) + "02 03 01"));
  EXPECT_EQ(organ.OrgMemberList[6].Rights[2], 0);
}

TEST_F(OrganTest, NoticesByCode) {
  struct Case {
    uint8_t sub;
    std::string bytes;
    std::string notice;  // empty: none
  };
  // A code with an empty notice is one that must stay silent. The zero code is built as a string
  // of one character, because the literal "\0" would turn into an empty body.
  for (const Case& c :
       std::vector<Case>{{1, "\x01", "組織名不合法而失敗"_b5},
                         {1, "\xFF", "不明原因而失敗"_b5},
                         {1, "\x09", ""},
                         {7, HexBytes("00") + HexBytes(LongHex(kOtherId)), "對方離開組織"_b5},
                         {7, "\x02", "組織長不可離開"_b5},
                         {7, "\x04", ""},
                         {10, "\x03", "不是組織長"_b5},
                         {15, "\x15", "你己被禁止上傳組織徽"_b5},
                         {15, "\x64", "權限不足,無法製造"_b5},
                         {15, std::string(1, '\0'), ""},
                         {15, "\x1C", ""},
                         {29, "\x01", "攻城戰期間無法使用離開功能"_b5},
                         {29, "\x09", "攻城戰期間無法使用組織讓位功能"_b5},
                         {29, "\x0A", ""},
                         {20, "", "組織信箱已滿!!"_b5}}) {
    // Without this the lines of earlier cases would still be there, and the comparison below asks
    // for exactly one line or none.
    notices.ClearLines();
    Receive(c.sub, c.bytes);
    EXPECT_EQ(Notices(),
              c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice})
        << int(c.sub) << " " << ToHex(c.bytes);
  }
}

TEST_F(OrganTest, LeavingClearsTheOrganisation) {
  Receive(2, OrganInfoBytes("Org", 0, 5, {{kOwnId, "Me"}}));
  ASSERT_EQ(player.OrganLeaderId, kOwnId);
  // The same code 00 as in the notices test, where another player's id gave just a line. The
  // player's own id also clears the organisation.
  Receive(7, HexBytes("00") + HexBytes(LongHex(kOwnId)));
  EXPECT_EQ(Notices().back(), "你已離開組織"_b5);
  EXPECT_EQ(player.OrganLeaderId, 0);
  EXPECT_EQ(organ.OrganName, "");
  EXPECT_EQ(organ.OrgMemberCount, 0);
}

TEST_F(OrganTest, DissolveDateLinesInChat) {
  // Zero stands for no date, so the text says that the organisation will not be dissolved.
  Receive(16, TBasicConnect::DoubleToBin(0));
  // The line is wrapped: its parts are looked for.
  EXPECT_NE(ChatText().find("您的組織因為十五級以上組員人數滿十人"_b5), std::string::npos)
      << ToHex(ChatText());
  EXPECT_NE(ChatText().find("將不會自動解散"_b5), std::string::npos) << ToHex(ChatText());
  // The first text must be gone, or the searches below could match its lines.
  chat.ClearLines();
  Receive(16, TBasicConnect::DoubleToBin(46000.0));  // 2025-12-09
  // Month and day are printed without a leading zero.
  EXPECT_NE(ChatText().find("2025/12/9"), std::string::npos) << ToHex(ChatText());
  EXPECT_NE(ChatText().find("將於"_b5), std::string::npos) << ToHex(ChatText());
  EXPECT_EQ(organ.DissolveDate, 46000.0);
}

TEST_F(OrganTest, CountersInRangeOnly) {
  // Each body is an index and a value. Store counters take 1 to 7: index 8 is past the array, and
  // index 0 is refused although the array has that place.
  Receive(21, HexBytes("07") + HexBytes(LongHex(70)));
  Receive(21, HexBytes("08") + HexBytes(LongHex(80)));
  Receive(21, HexBytes("00") + HexBytes(LongHex(1)));
  Receive(26, HexBytes("04") + HexBytes(LongHex(40)));
  Receive(26, HexBytes("05") + HexBytes(LongHex(50)));
  // 39/26 and 39/27 fill one array. 26 writes its index directly up to 4, and 27 writes 4 + index
  // up to 7, so 1 goes to place 5 and 7 to place 11; 8 would be place 12, past the end.
  Receive(27, HexBytes("01") + HexBytes(LongHex(5)));
  Receive(27, HexBytes("07") + HexBytes(LongHex(11)));
  Receive(27, HexBytes("08") + HexBytes(LongHex(12)));
  EXPECT_EQ(organ.StoreCounters, (std::array<int32_t, 8>{0, 0, 0, 0, 0, 0, 0, 70}));
  EXPECT_EQ(organ.WeaponryCounters,
            (std::array<int32_t, 12>{0, 0, 0, 0, 40, 5, 0, 0, 0, 0, 0, 11}));
}

TEST_F(OrganTest, InvitationAskedOfAFigureInTheScene) {
  Receive(3, HexBytes(LongHex(kOtherId)));
  EXPECT_FALSE(question.Visible);  // not in the scene: ignored
  // The inviter has to stand in the scene before the question is asked, so the same message that
  // was ignored above now opens the box.
  SceneFigure(3, kOtherId, "Ann");
  List(kOtherId, "Ann");
  Receive(3, HexBytes(LongHex(kOtherId)));
  ASSERT_TRUE(question.Visible);
  // Accepting sends 39/3 with the inviter's id and the answer 1.
  question.OkClick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 03 C4 27 09 00 01"});
  Receive(4, HexBytes(LongHex(kOtherId) + "01"));
  EXPECT_EQ(Notices().back(), "Ann同意加入組織"_b5);
}

TEST_F(OrganTest, NamePlatesAndRename) {
  TPlayers& other = SceneFigure(3, kOtherId, "Ann");
  // Each record is a player id, an organisation id and a name with its length byte; one message
  // names the plates of several figures.
  std::string records = HexBytes(LongHex(kOwnId) + LongHex(77)) + '\x03' + "Org" +
                        HexBytes(LongHex(kOtherId) + LongHex(78)) + '\x03' + "Two";
  Receive(9, records);
  EXPECT_EQ(player.OrgName, "Org");
  EXPECT_EQ(player.OrganId, 77);
  EXPECT_EQ(other.OrgName, "Two");
  EXPECT_EQ(other.OrganId, 78);
  // A record cut short leaves the whole message unapplied.
  Receive(9, HexBytes(LongHex(kOwnId) + LongHex(79)) + '\x05' + "Ab");
  EXPECT_EQ(player.OrganId, 77);
  SceneFigure(4, kThirdId, "Bo").OrganId = 77;
  // The body is the bare name without a length byte. It goes to the figures that share the
  // player's organisation id 77, so Ann with 78 keeps hers.
  Receive(33, "New");
  EXPECT_EQ(player.OrgName, "New");
  EXPECT_EQ(organ.OrganName, "New");
  EXPECT_EQ(g_Humans[4]->OrgName, "New");
  EXPECT_EQ(other.OrgName, "Two");
}

TEST_F(OrganTest, JobMessages) {
  // The job's end stops the work skill with its request, whose family this connection lacks.
  testing_support::ScopedMissingBuilderAllowed dropped;
  h.clock.Advance(500);
  const uint32_t now = h.clock.GetTickCount();
  // The production, its experience, the step and the progress as a word, low byte first: 34 12 is
  // 0x1234.
  Receive(55, HexBytes("01") + HexBytes(LongHex(900)) + HexBytes("03 3412"));
  EXPECT_EQ(player.Work.CurrentMaking, 1);
  EXPECT_EQ(player.Work.Makings[1].Exp, 900);
  EXPECT_EQ(player.Work.MakingStep, 3);
  EXPECT_EQ(player.Work.Progress, 0x1234);
  EXPECT_EQ(player.Work.DurationMs, 3'600'000u);
  EXPECT_EQ(player.Work.StartTick, now);
  // The time depends on the production: one hour for 1 and three hours for 2.
  Receive(55, HexBytes("02") + HexBytes(LongHex(5)) + HexBytes("01 0100"));
  EXPECT_EQ(player.Work.DurationMs, 10'800'000u);
  // An unknown production is dropped whole, so 2 stays the current one.
  Receive(55, HexBytes("03") + HexBytes(LongHex(5)) + HexBytes("01 0100"));
  EXPECT_EQ(player.Work.CurrentMaking, 2);  // no third production
  // A task carries the amount, the step and the progress. It shares the progress and the duration
  // with production, so the three hours set above go back to one.
  Receive(58, HexBytes(LongHex(42)) + HexBytes("02 0700"));
  EXPECT_EQ(player.Work.TaskAmount, 42);
  EXPECT_EQ(player.Work.TaskStep, 2);
  EXPECT_EQ(player.Work.TaskFlag, 1);
  EXPECT_EQ(player.Work.Progress, 7);
  EXPECT_EQ(player.Work.DurationMs, 3'600'000u);
  Receive(59, "");
  EXPECT_EQ(player.Work.TaskFlag, 0);
  // A cut job message changes nothing.
  Receive(58, HexBytes(LongHex(1)));
  EXPECT_EQ(player.Work.TaskAmount, 42);
}

}  // namespace

}  // namespace organ_manager_test
