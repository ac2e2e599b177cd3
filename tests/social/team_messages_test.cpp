// The server's team messages applied to the team records of the scene's figures: leaving and
// breaking up, joining, the team list, banners, refusals, the leadership hand-over, and the
// map NPC state; a cut message changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/PoseMessages.h"
#include "social/CY_Team.h"
#include "social/Se_TeamForm.h"
#include "support/big5_literal.h"
#include "team_fixture.h"
#include "world/AC_Npc.h"

namespace team_test {
namespace {

// A copy of a figure's team fields as plain values, so a whole record can be compared at once and
// kept from before a message. The defaulted comparison covers the entries too, index included.
struct TRecord {
  uint8_t Role;
  int32_t Leader;
  uint8_t Count;
  std::vector<std::pair<int32_t, int32_t>> Entries;  // 1..5
  bool operator==(const TRecord&) const = default;
};
// Google Test finds this by its name and uses it when a comparison fails. The casts matter: a
// uint8_t written to a stream comes out as a character.
void PrintTo(const TRecord& r, std::ostream* os) {
  *os << "{role " << int(r.Role) << ", leader " << r.Leader << ", count " << int(r.Count) << ",";
  for (const auto& [id, index] : r.Entries) *os << " (" << id << " @" << index << ")";
  *os << "}";
}
TRecord RecordOf(const TBasePlayer& f) {
  TRecord r{f.TeamRole, f.TeamLeaderId, f.TeamCount, {}};
  // Entry 0 is left out. The places up to 5 are read although the teams here reach three members,
  // so an entry left behind when the list shrinks shows up.
  for (size_t k = 1; k <= 5; ++k)
    r.Entries.push_back({f.TeamMembers[k].Id, f.TeamMembers[k].Index});
  return r;
}
TRecord NoTeam() {
  return {0, 0, 0, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}};
}

// Ann stands at (400, 300), well away from the others, so that a joiner moved onto his leader can
// be told from one left where he was. Slots 1 to 4 come back as the indexes in the expected
// entries; the player's index is 0.
class TeamMessages : public TeamScene {
 protected:
  TeamMessages()
      : ann(Other(1, kAnn, "Ann", 400, 300)),
        bob(Other(2, kBob, "Bob", 100, 100)),
        cat(Other(3, kCat, "Cat", 120, 100)),
        dan(Other(4, kDan, "Dan", 140, 100)) {}
  TPlayers& ann;
  TPlayers& bob;
  TPlayers& cat;
  TPlayers& dan;
};

// 0D 04 carries the id of whoever leaves, and for a leader it breaks up the team. The player is in
// Ann's team, so the break-up of Cat's clears Cat and Dan but must not touch the player's button
// or tell him anything.
TEST_F(TeamMessages, TheLeaderLeavingBreaksTheTeamUpWithTheNoticeOnlyInThatTeam) {
  Team(ann, {&bob, &player});
  Team(cat, {&dan});
  bar.SetTeamButton(2);
  ASSERT_EQ(Receive("0D 04 C3 27 09 00"), TDispatch::kHandled);
  EXPECT_TRUE(Notices().empty()) << "another team's break-up is not told";
  EXPECT_EQ(RecordOf(cat), NoTeam());
  EXPECT_EQ(dan.TeamRole, 0);
  EXPECT_EQ(bar.TeamButtonState, 2);

  ann.TeamMarkId = kBob;
  ASSERT_EQ(Receive("0D 04 C1 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"Ann解散隊伍"_b5, 1200}}));
  EXPECT_EQ(RecordOf(ann), NoTeam());
  EXPECT_EQ(ann.TeamMarkId, 0);
  for (const TBasePlayer* m :
       {static_cast<TBasePlayer*>(&bob), static_cast<TBasePlayer*>(&player)}) {
    EXPECT_EQ(m->TeamRole, 0);
    EXPECT_EQ(m->TeamLeaderId, 0);
    EXPECT_EQ(m->TeamCount, 0);
  }
  EXPECT_EQ(bar.TeamButtonState, 1) << "the player is left without a team";
}

TEST_F(TeamMessages, TheMiddleOfThreeLeavingClosesTheListUp) {
  Team(ann, {&bob, &cat, &player});
  ann.TeamMarkId = kCat;
  player.TeamMarkId = kCat;
  bar.SetTeamButton(2);
  ASSERT_EQ(Receive("0D 04 C3 27 09 00"), TDispatch::kHandled);
  // The count goes from 3 to 2, and the entries (Bob, 2), (Cat, 3), (player, 0) become (Bob, 2),
  // (player, 0). The player moves up from entry 3 to entry 2, and the freed entry must be zero.
  const TRecord two{1, kAnn, 2, {{kBob, 2}, {kPlayerId, 0}, {0, 0}, {0, 0}, {0, 0}}};
  EXPECT_EQ(RecordOf(ann), two);
  for (const TBasePlayer* m : {static_cast<TBasePlayer*>(&bob), static_cast<TBasePlayer*>(&player)})
    EXPECT_EQ(RecordOf(*m), (TRecord{2, kAnn, 2, two.Entries}));
  EXPECT_EQ(cat.TeamRole, 0);
  EXPECT_EQ(cat.TeamLeaderId, 0);
  EXPECT_EQ(cat.TeamCount, 0);
  EXPECT_EQ(player.TeamMarkId, 0) << "the marked member left";
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"Cat離開隊伍"_b5, 1200}}));
  EXPECT_EQ(bar.TeamButtonState, 2) << "another member's leaving keeps the button";
}

TEST_F(TeamMessages, TheLastMemberLeavingLeavesTheLeaderWithoutATeam) {
  // With one member the count falls from 1 to 0, and a leader alone is no team: the whole record
  // clears and the button goes back to 1. The notice is still that of a member leaving, not of a
  // break-up.
  Team(player, {&ann});
  bar.SetTeamButton(2);
  ASSERT_EQ(Receive("0D 04 C1 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(RecordOf(player), NoTeam());
  EXPECT_EQ(ann.TeamRole, 0);
  EXPECT_EQ(bar.TeamButtonState, 1);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"Ann離開隊伍"_b5, 1200}}));
}

TEST_F(TeamMessages, AMemberTheLeadersListDoesNotHoldLeavesTheListAsItIs) {
  Team(ann, {&bob, &player});
  cat.TeamRole = 2;  // says Ann leads him, but her list does not hold him
  cat.TeamLeaderId = kAnn;
  const TRecord before = RecordOf(ann);
  // Cat's own record points at Ann, but no entry of hers matches. Cat is cleared all the same,
  // while Ann's count must stay 2 with Bob and the player.
  ASSERT_EQ(Receive("0D 04 C3 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(RecordOf(ann), before) << "no other member is dropped from the count";
  EXPECT_EQ(RecordOf(bob).Count, 2);
  EXPECT_EQ(cat.TeamRole, 0);
  EXPECT_EQ(cat.TeamLeaderId, 0);
}

TEST_F(TeamMessages, AJoinerTakesTheNextEntryAndStandsOnItsLeader) {
  Team(ann, {&bob});
  // 0D 05 names the leader first and the joiner second. Ann's count goes from 1 to 2, the player
  // lands in entry 2, and all three records end with the same list.
  ASSERT_EQ(Receive("0D 05 C1 27 09 00 21 A1 07 00"), TDispatch::kHandled);
  const TRecord two{1, kAnn, 2, {{kBob, 2}, {kPlayerId, 0}, {0, 0}, {0, 0}, {0, 0}}};
  EXPECT_EQ(RecordOf(ann), two);
  EXPECT_EQ(RecordOf(bob), (TRecord{2, kAnn, 2, two.Entries}));
  EXPECT_EQ(RecordOf(player), (TRecord{2, kAnn, 2, two.Entries}));
  EXPECT_EQ(player.PosX, 400);
  EXPECT_EQ(player.PosY, 300);
  EXPECT_EQ(player.ScreenX, 400) << "no view: the origin is 0";
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"歡迎 [Me] 加入本隊伍中"_b5, 2000}}));
}

// At home the item bank window goes when the team moves on: a member joins, or the lead passes.
TEST_F(TeamMessages, AJoinerOrANewLeaderPutsTheItemBankAwayAtHome) {
  int hidden = 0;
  ScopedGlobal<TTeamPanelNeighbours> panelSeams{TeamPanelNeighbours, TTeamPanelNeighbours{}};
  TeamPanelNeighbours.HideItemBankWindow = [&hidden] { ++hidden; };
  struct TCase {
    const char* what;
    uint16_t scene;
    int floor;
    int hidden;
  };
  for (const TCase& c : {TCase{"in the home", 63501, 0, 1}, TCase{"on its yard", 63501, 2, 0},
                         TCase{"outside", 100, 0, 0}}) {
    SCOPED_TRACE(c.what);
    for (TBasePlayer* f : {static_cast<TBasePlayer*>(&ann), static_cast<TBasePlayer*>(&bob),
                           static_cast<TBasePlayer*>(&player)}) {
      f->TeamRole = 0;
      f->TeamLeaderId = 0;
      f->TeamCount = 0;
      f->TeamMembers = {};
    }
    player.SceneId = c.scene;
    player.HomeFloor = c.floor;
    hidden = 0;
    Team(ann, {&bob});
    ASSERT_EQ(Receive("0D 05 C1 27 09 00 21 A1 07 00"), TDispatch::kHandled);
    EXPECT_EQ(hidden, c.hidden) << "a joiner";
    ASSERT_EQ(Receive("0D 0F 03 C2 27 09 00 C1 27 09 00"), TDispatch::kHandled);
    // The counter is not reset between the two messages: in the home the join makes it 1 and the
    // new leader 2, while in the other two cases it stays 0.
    EXPECT_EQ(hidden, 2 * c.hidden) << "a new leader";
  }
}

TEST_F(TeamMessages, ThePlayerLeadingAJoinerGetsTheInviteButton) {
  bar.SetTeamButton(1);
  // The player has no team yet; being named as the leader makes him one, with his own id as the
  // leader id.
  ASSERT_EQ(Receive("0D 05 21 A1 07 00 C4 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(player.TeamRole, 1);
  EXPECT_EQ(player.TeamLeaderId, kPlayerId);
  EXPECT_EQ(dan.TeamRole, 2);
  EXPECT_EQ(dan.PosX, player.PosX);
  EXPECT_EQ(bar.TeamButtonState, 2);
}

TEST_F(TeamMessages, AJoinThatCannotBeTakenChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> set;
    std::string message;
    std::vector<TNotice> shown;
  } cases[] = {
      {"a full team",
       [this] {
         Team(ann, {&bob, &cat, &dan});
       },
       "0D 05 C1 27 09 00 21 A1 07 00",
       {}},
      {"a fishing joiner",
       [this] {
         Team(ann, {&bob});
         cat.FishingFlag = 1;
       },
       "0D 05 C1 27 09 00 C3 27 09 00",
       {{"對方釣魚中"_b5, 2000}}},
      {"a gathering joiner",
       [this] {
         Team(ann, {&bob});
         cat.AutoGather = 1;
       },
       "0D 05 C1 27 09 00 C3 27 09 00",
       {{"對方自動採集中"_b5, 2000}}},
      {"a leader not in the scene", [] {}, "0D 05 99 99 09 00 C3 27 09 00", {}},
      {"a cut message", [this] { Team(ann, {&bob}); }, "0D 05 C1 27 09 00 C3 27 09", {}},
  };
  for (const Case& c : cases) {
    c.set();
    ClearNotices();
    // The snapshots are taken after `set`, because the cases build their own teams. The full team
    // holds three members besides Ann, and a fourth is dropped without a notice.
    const TRecord before = RecordOf(ann);
    const TRecord catBefore = RecordOf(cat);
    Receive(c.message);
    EXPECT_EQ(RecordOf(ann), before) << c.what;
    EXPECT_EQ(RecordOf(cat), catBefore) << c.what;
    EXPECT_EQ(Notices(), c.shown) << c.what;
    for (TBasePlayer* f : {static_cast<TBasePlayer*>(&ann), static_cast<TBasePlayer*>(&bob),
                           static_cast<TBasePlayer*>(&cat), static_cast<TBasePlayer*>(&dan)}) {
      f->TeamRole = 0;
      f->TeamCount = 0;
      f->TeamMembers = {};
      f->FishingFlag = 0;
      f->AutoGather = 0;
    }
  }
}

TEST_F(TeamMessages, TheTeamListRebuildsWholeTeams) {
  // A record is the leader's id, a count, and that many member ids. The entries follow the order
  // of the message, so the player comes before Bob.
  ASSERT_EQ(Receive("0D 06 C1 27 09 00 02 21 A1 07 00 C2 27 09 00"), TDispatch::kHandled);
  const TRecord two{1, kAnn, 2, {{kPlayerId, 0}, {kBob, 2}, {0, 0}, {0, 0}, {0, 0}}};
  EXPECT_EQ(RecordOf(ann), two);
  EXPECT_EQ(RecordOf(player), (TRecord{2, kAnn, 2, two.Entries}));
  EXPECT_EQ(RecordOf(bob), (TRecord{2, kAnn, 2, two.Entries}));
}

TEST_F(TeamMessages, ATeamListOutsideTheRecordsRoomOrCutChangesNothing) {
  struct Case {
    const char* what;
    std::string message;
  } cases[] = {
      {"four members", "0D 06 C1 27 09 00 04 21 A1 07 00 C2 27 09 00 C3 27 09 00 C4 27 09 00"},
      {"a cut member id", "0D 06 C1 27 09 00 02 21 A1 07 00 C2 27 09"},
      {"a count beyond the message", "0D 06 C1 27 09 00 FF 21 A1 07 00"},
      {"a cut second record", "0D 06 C1 27 09 00 01 C2 27 09 00 C3 27 09 00 03"},
  };
  // A cut drops the whole message: in the last case Ann's record is complete and it is Cat's that
  // lacks its three ids, yet Ann gets no team either. FF asks for 255 ids where one follows.
  for (const Case& c : cases) {
    Receive(c.message);
    EXPECT_EQ(RecordOf(ann), NoTeam()) << c.what;
    EXPECT_EQ(RecordOf(player), NoTeam()) << c.what;
    EXPECT_EQ(RecordOf(bob), NoTeam()) << c.what;
    EXPECT_EQ(RecordOf(cat), NoTeam()) << c.what;
  }
  // One record too long, the next one taken.
  Receive(
      "0D 06 C1 27 09 00 04 21 A1 07 00 C2 27 09 00 C3 27 09 00 C4 27 09 00 "
      "C3 27 09 00 01 C4 27 09 00");
  // A record that is too long but complete is passed over by itself: its four ids are skipped and
  // reading goes on at Cat's.
  EXPECT_EQ(RecordOf(ann), NoTeam());
  EXPECT_EQ(cat.TeamRole, 1);
  EXPECT_EQ(dan.TeamLeaderId, kCat);
}

TEST_F(TeamMessages, AMemberEntryNamesOnlyTheFigureWithItsId) {
  // Cat's entry names slot 2, which Bob has: breaking Ann's team up leaves Bob's own team.
  Team(ann, {&cat});
  Team(bob, {&dan});
  ann.TeamMembers[1].Index = 2;
  ASSERT_EQ(Receive("0D 04 C1 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(bob.TeamRole, 1);
  EXPECT_EQ(bob.TeamCount, 1);
  EXPECT_EQ(dan.TeamLeaderId, kBob);
  EXPECT_EQ(RecordOf(ann), NoTeam());
}

TEST_F(TeamMessages, TheMarkAndTheBusyNotice) {
  // The second byte means different things by direction. Coming in, 0D 07 sets the mark and 0D 08
  // clears it; going out, 0D 07 invites and 0D 08 answers an invitation.
  ASSERT_EQ(Receive("0D 07 C2 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(player.TeamMarkId, kBob);
  ASSERT_EQ(Receive("0D 08"), TDispatch::kHandled);
  EXPECT_EQ(player.TeamMarkId, 0);
  Receive("0D 02 02");
  EXPECT_TRUE(Notices().empty());
  Receive("0D 02 01");
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"對方忙碌中"_b5, 2000}}));
}

TEST_F(TeamMessages, AJoinAnswerIsToldOnlyForTheTarget) {
  // Ann is both the figure in the asked slot and the target. Bob's answer does not match, so it
  // gives no notice, yet its kind, 2, is stored in the join box.
  fnpc.AskedIndex = 1;
  manager.TargetId = kAnn;
  Receive("0D 03 02 C2 27 09 00");
  EXPECT_EQ(ask.ReplyKind, 2) << "the kind is kept whoever answered";
  EXPECT_TRUE(Notices().empty());
  struct Case {
    std::string message;
    std::string text;
  } cases[] = {
      {"0D 03 01 C1 27 09 00", "Ann同意你的加入"_b5},
      {"0D 03 02 C1 27 09 00", "Ann拒絕你的加入"_b5},
      {"0D 03 03 C1 27 09 00", "Ann無回應"_b5},
  };
  for (const Case& c : cases) {
    ClearNotices();
    Receive(c.message);
    EXPECT_EQ(Notices(), (std::vector<TNotice>{{c.text, 1000}}));
  }
}

TEST_F(TeamMessages, AnInvitationAnswerNamesTheAskedFigure) {
  // AskedIndex is a scene slot, and 2 is Bob's. Kind 4, or an id that no figure has, gives no
  // notice.
  fnpc.AskedIndex = 2;
  struct Case {
    std::string message;
    std::vector<TNotice> shown;
  } cases[] = {
      {"0D 0A 01 C2 27 09 00", {{"Bob同意你的邀請"_b5, 1000}}},
      {"0D 0A 02 C2 27 09 00", {{"Bob拒絕你的邀請"_b5, 1000}}},
      {"0D 0A 03 C2 27 09 00", {{"Bob無回應"_b5, 1000}}},
      {"0D 0A 04 C2 27 09 00", {}},
      {"0D 0A 01 99 99 09 00", {}},
  };
  for (const Case& c : cases) {
    ClearNotices();
    Receive(c.message);
    EXPECT_EQ(Notices(), c.shown) << c.message;
  }
}

TEST_F(TeamMessages, BannersGoOnForOneFigureOfATeamAndOffByTheirId) {
  Team(ann, {&bob, &player});
  bob.ShowBanner();
  player.ShowBanner();
  // Two ids and a stray byte: the 99 is too little for a third id and does not make the message
  // short. Bob is not named and loses his banner; Ann and the player, both named, end with theirs
  // shown.
  ASSERT_EQ(Receive("0D 0B C1 27 09 00 21 A1 07 00 99"), TDispatch::kHandled);
  EXPECT_EQ(bob.BannerShown, 0);
  EXPECT_EQ(player.BannerShown, 1);
  EXPECT_EQ(ann.BannerShown, 1);
  ASSERT_EQ(Receive("0D 0C 21 A1 07 00"), TDispatch::kHandled);
  EXPECT_EQ(player.BannerShown, 0);
  EXPECT_EQ(Receive("0D 0C 21 A1 07"), TDispatch::kShort);
}

TEST_F(TeamMessages, RefusalsAndTransformNotices) {
  struct Case {
    uint16_t scene;
    std::string message;
    std::vector<TNotice> shown;
  } cases[] = {
      {kOpenScene, "0D 0D 01", {{"對方對伍人數己滿"_b5, 1200}}},
      {kOpenScene, "0D 0D 02", {{"本隊人數己滿"_b5, 1200}}},
      {kOpenScene, "0D 0D 03", {{"該玩家忙碌中,暫無法組隊"_b5, 1200}}},
      {10991, "0D 0D 04", {{"不可與戰勝場次比自己多的玩家組隊喔!"_b5, 2000}}},
      {12921, "0D 0D 04", {{"你在試煉之塔挑戰的樓層低於此隊伍!無法與本隊伍組隊。"_b5, 2000}}},
      {12934, "0D 0D 05", {{"對方在試煉之塔挑戰的樓層低於本隊伍，因此無法入隊。"_b5, 2000}}},
      {10991, "0D 0D 05", {{"不可讓戰勝場次比自己低的人入隊喔!"_b5, 2000}}},
      {12935, "0D 0D 04", {}},
      {kOpenScene, "0D 0D 05", {}},
      {10991, "0D 0D 06", {}},
      {kOpenScene, "0D 0E 01", {{"變身不能搭乘交通工具"_b5, 2000}}},
      {kOpenScene, "0D 0E 02", {{"變身不能泡澡"_b5, 2000}}},
      {kOpenScene, "0D 0E 03", {{"變身不能泡澡"_b5, 2000}}},
      {kOpenScene, "0D 0E 04", {}},
  };
  // Codes 4 and 5 take their text from the player's scene: 10991 has one pair, 12921 and 12934
  // share another theme, while 12935 and the open scene give none. The scene is therefore set
  // before the message comes in.
  for (const Case& c : cases) {
    ClearNotices();
    player.SceneId = c.scene;
    Receive(c.message);
    EXPECT_EQ(Notices(), c.shown) << c.message << " in " << c.scene;
  }
}

TEST_F(TeamMessages, ATakeOverQuestionThatCannotBeAskedIsDeclinedAtOnce) {
  // The player is not in Ann's team, and 99 99 09 00 belongs to no figure. Both times the answer
  // is the one Cancel gives, 0D 0A 02 02, sent without showing the speaker box.
  Team(ann, {&bob});
  for (const char* message : {"0D 0F 01 C1 27 09 00", "0D 0F 01 99 99 09 00"}) {
    sent.clear();
    Receive(message);
    EXPECT_EQ(sent, std::vector<std::string>{"0D 0A 02 02"}) << message;
    EXPECT_FALSE(speaker.Visible);
  }
}

TEST_F(TeamMessages, TheTakeOverQuestionsThreeAnswers) {
  Team(ann, {&bob, &player});
  struct Case {
    const char* what;
    std::function<void()> answer;
    std::string sent;
  } cases[] = {
      {"OK",
       [this] {
         TextOut(speaker);
         h.ClickOn(*speaker.OkButton);
       },
       "0D 0A 03"},
      {"Cancel",
       [this] {
         TextOut(speaker);
         h.ClickOn(*speaker.CancelButton);
       },
       "0D 0A 02 02"},
      {"no answer", [this] { Frames(5100); }, "0D 0A 02 03"},
  };
  for (const Case& c : cases) {
    sent.clear();
    ASSERT_EQ(Receive("0D 0F 01 C1 27 09 00"), TDispatch::kHandled);
    for (int i = 0; i < 10 && !speaker.TextShown; ++i) h.Frame();
    ASSERT_TRUE(speaker.Visible) << c.what;
    c.answer();
    // Time for anything further to go out: `sent` must hold a single message, so an answer
    // followed by a time-out would fail.
    Frames(600);
    EXPECT_EQ(sent, std::vector<std::string>{c.sent}) << c.what;
  }
}

TEST_F(TeamMessages, TheLeaderAnswersResultEndsTheHandOver) {
  struct Case {
    std::string message;
    std::vector<TNotice> shown;
    bool cleared;
  } cases[] = {
      {"0D 0F 02 02 C2 27 09 00", {{"Bob拒絕接任這個隊伍的隊長"_b5, 2000}}, true},
      {"0D 0F 02 03", {{"對方無回應"_b5, 2000}}, true},
      {"0D 0F 02 04", {}, true},
      {"0D 0F 02 05", {{"對方忙碌中"_b5, 2000}}, true},
      {"0D 0F 02 06", {}, false},
      {"0D 0F 02 02 C2 27", {}, false},
  };
  // Both fields are set anew so that each result has to clear them itself. Result 2 needs the id
  // of the one who declined, and when that is cut the hand-over stays open; 4 ends it without a
  // notice, and 6 changes nothing.
  for (const Case& c : cases) {
    ClearNotices();
    manager.LeaderCandidateId = kBob;
    manager.LeaderAnswer = 3;
    Receive(c.message);
    EXPECT_EQ(Notices(), c.shown) << c.message;
    EXPECT_EQ(manager.LeaderCandidateId == 0, c.cleared) << c.message;
    EXPECT_EQ(manager.LeaderAnswer == 0, c.cleared) << c.message;
  }
}

TEST_F(TeamMessages, ANewLeaderTakesTheOldOnesPlace) {
  Team(ann, {&player, &bob});
  manager.LeaderCandidateId = kPlayerId;
  bar.SetTeamButton(1);
  // Step 3: the player (21 A1 07 00) takes over from Ann.
  ASSERT_EQ(Receive("0D 0F 03 21 A1 07 00 C1 27 09 00"), TDispatch::kHandled);
  // Ann's list was (player, 0), (Bob, 2). She takes the entry the player leaves, giving (Ann, 1),
  // (Bob, 2), so the count stays 2 and Bob keeps his place.
  const TRecord entries{1, kPlayerId, 2, {{kAnn, 1}, {kBob, 2}, {0, 0}, {0, 0}, {0, 0}}};
  EXPECT_EQ(RecordOf(player), entries);
  EXPECT_EQ(RecordOf(bob), (TRecord{2, kPlayerId, 2, entries.Entries}));
  EXPECT_EQ(ann.TeamRole, 2);
  EXPECT_EQ(ann.TeamLeaderId, kPlayerId);
  EXPECT_EQ(ann.PosX, player.PosX) << "the old leader stands on the new one";
  EXPECT_EQ(manager.LeaderCandidateId, 0);
  EXPECT_EQ(bar.TeamButtonState, 2);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"Ann指定你為新隊長"_b5, 2000}}));
}

TEST_F(TeamMessages, AMemberIsToldOfTheNewLeader) {
  Team(ann, {&bob, &player});
  // Bob is named first as the new leader and Ann second as the old one. The player is neither, so
  // his notice says who leads now.
  ASSERT_EQ(Receive("0D 0F 03 C2 27 09 00 C1 27 09 00"), TDispatch::kHandled);
  EXPECT_EQ(bob.TeamRole, 1);
  EXPECT_EQ(player.TeamLeaderId, kBob);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{"Bob接任為隊長"_b5, 2000}}));
}

TEST_F(TeamMessages, AMapNpcAppearingPlaysItsSoundInAReadyScene) {
  TNpcRecord ringer;
  ringer.Name = "bell";
  ringer.Id = 7001;
  ringer.SoundNumber = 7;
  TNpcRecord quiet;
  quiet.Name = "quiet";
  quiet.Id = 7002;
  TFNpc npcs;
  npcs.Load(datwriters::MakeNpcDat({ringer, quiet}));
  ScopedGlobal<TFNpc*> keep{FNpc, &npcs};
  g_MapNpcs[5] = std::make_unique<TMapNpc>(1505);
  g_MapNpcs[5]->Id = 7001;
  g_MapNpcs[6] = std::make_unique<TMapNpc>(1506);
  g_MapNpcs[6]->Id = 7002;
  scene.SceneReady = 1;
  struct Case {
    const char* what;
    int index;
    uint8_t before;
    bool ready;
    std::string message;
    uint8_t after;
    std::vector<std::string> played;
  } cases[] = {
      {"0 to 1", 5, 0, true, "16 01 05 00 01", 1, {"sound\\wav0007.wav"}},
      {"1 to 1", 5, 1, true, "16 01 05 00 01", 1, {}},
      {"1 to 0", 5, 1, true, "16 01 05 00 00", 0, {}},
      {"scene not ready", 5, 0, false, "16 01 05 00 01", 1, {}},
      {"no sound number", 6, 0, true, "16 01 06 00 01", 1, {}},
      {"cut", 5, 0, true, "16 01 05 00", 0, {}},
  };
  // The message is 16 01, a two-byte index with the low byte first, and the state. The sound needs
  // a change from 0 to 1, a ready scene and a sound number; the state is stored even without the
  // last two. A cut message leaves it at 0.
  for (const Case& c : cases) {
    sounds.clear();
    g_MapNpcs[static_cast<size_t>(c.index)]->VisState = c.before;
    scene.SceneReady = c.ready ? 1 : 0;
    Receive(c.message);
    EXPECT_EQ(g_MapNpcs[static_cast<size_t>(c.index)]->VisState, c.after) << c.what;
    EXPECT_EQ(sounds, c.played) << c.what;
  }
  // 65 00 is index 101 and FF FF is 65535.
  for (const char* outside : {"16 01 65 00 01", "16 01 FF FF 01"})
    EXPECT_EQ(Receive(outside), TDispatch::kHandled) << "an index outside the list is dropped";
  // The map NPCs are global, and the fixture's destructor empties only g_Humans.
  g_MapNpcs[5].reset();
  g_MapNpcs[6].reset();
}

// The current pet (19/4, the fighting pets' family) follows the slot rule: the first slot whose
// pet is out with that id; an id no pet has keeps the slot, whose pet follows again.
TEST_F(TeamMessages, TheCurrentPetTakesTheSlotOfItsIdOrKeepsTheOldOne) {
  TFConnect pets;
  InstallPoseMessages(pets);
  const int first = player.PetJoins(3001);
  const int second = player.PetJoins(3002);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  // Builds the bytes after the kind, which RevMessage takes separately: 04 and the id, low byte
  // first. For 3002, which is 0x0BBA, that is 04 BA 0B 00 00.
  const auto message = [](int32_t id) {
    std::string m("\x04", 1);
    for (int shift = 0; shift < 32; shift += 8) m += static_cast<char>(id >> shift & 0xFF);
    return m;
  };
  pets.RevMessage(19, message(3002));
  EXPECT_EQ(player.CurPetSlot, second);
  EXPECT_EQ(player.Pet(second)->Shown, 1);
  EXPECT_EQ(player.Pet(first)->Shown, 0);
  // Hidden by hand so that the message with an unknown id has to bring it back.
  player.Pet(second)->Shown = 0;
  pets.RevMessage(19, message(4444));
  EXPECT_EQ(player.CurPetSlot, second) << "no pet has that id";
  EXPECT_EQ(player.Pet(second)->Shown, 1);
  EXPECT_EQ(player.Pet(first)->Shown, 0);
}

TEST_F(TeamMessages, CutMessagesChangeNothing) {
  Team(ann, {&bob, &player});
  const TRecord annBefore = RecordOf(ann);
  // These end inside or before a field they need; 0D 0F and 0D 0D lack even the byte after the
  // second. Short is kept apart from ignored, which is the result for the second bytes 10 and 00
  // below.
  for (const char* cut : {"0D 04 C1 27 09", "0D 06 C1 27 09 00 02 21 A1", "0D 07 C2 27",
                          "0D 0F 03 C2 27 09 00 C1", "0D 0F", "0D 0D", "0D 09 C1 27"}) {
    EXPECT_EQ(Receive(cut), TDispatch::kShort) << cut;
  }
  EXPECT_EQ(RecordOf(ann), annBefore);
  EXPECT_EQ(player.TeamMarkId, 0);
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(Receive("0D 10 00"), TDispatch::kIgnored);
  EXPECT_EQ(Receive("0D 00"), TDispatch::kIgnored);
}

}  // namespace
}  // namespace team_test
