// Asking to join a team and inviting into one: the local refusals in their order, the walk
// to the team, what is sent and the request bytes of every team request.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "social/CY_Team.h"
#include "social/CY_TeamMenu.h"
#include "social/TeamMessages.h"
#include "support/big5_literal.h"
#include "team_fixture.h"

namespace team_test {
namespace {

// Drives the join and invite tools against a fake scene and compares three recordings that the
// fixture keeps: notices shown, walks started and packets sent as hex text. Each refusal row pairs
// a lambda that puts the scene into a forbidden state with the single notice that must come out,
// and one parameterised test per tool runs its table. The single tests after them follow accepted
// attempts, attempts that end silently, and the mouse mode and team role each tool requires. The
// request byte test skips the tools and calls the sender directly, so it fills the menu and
// manager fields itself.
struct TRefusal {
  const char* what;
  // Gets the player, the other player and the options in that order; it runs after the other
  // player was placed and before the tool is called.
  std::function<void(TPlayer& p, TPlayers& t, TSe_SystemForm& o)> set;
  // Compared for exact equality with the notice, so it is built with the _b5 literal rather than
  // from a plain string.
  std::string text;
  int32_t ms;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TRefusal. Without it a failing row would be reported as a dump of raw bytes instead of its name.
void PrintTo(const TRefusal& r, std::ostream* os) {
  *os << r.what;
}

// Vehicle kind 1 seats two, kind 10 four.
const TRefusal kJoinRefusals[] = {
    {"teams switched off", [](TPlayer&, TPlayers&, TSe_SystemForm& o) { o.Switches[10] = 2; },
     "組隊開關關閉，無法組隊"_b5, 1200},
    {"a scene without teams",
     [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.SceneId = kNoTeamScene; }, "此場景無法組隊"_b5,
     1200},
    {"a restricted scene", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.SceneId = 10079; },
     "此場景無法組隊"_b5, 1200},
    {"the player stalls", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.ItemStall = 1; },
     "擺攤中,不可組隊"_b5, 1500},
    {"the player fishes", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.Fishing = 1; },
     "正在釣魚中，取消動作"_b5, 2000},
    {"the player gathers", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.AutoGather = 1; },
     "自動採集中，取消動作"_b5, 2000},
    {"the target bathes", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.Bathing = 1; },
     "對方洗澡中，取消動作"_b5, 2000},
    {"the player bathes", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.Bathing = 1; },
     "洗澡中，取消動作"_b5, 2000},
    {"the target fishes", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.FishingFlag = 1; },
     "對方釣魚中"_b5, 2000},
    {"the target gathers", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.AutoGather = 1; },
     "對方自動採集中"_b5, 2000},
    {"the target is busy", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.Busy = 1; },
     "對方忙碌中，無法執行此項動作"_b5, 1500},
    {"the target stalls", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.UtensilStall = 1; },
     "擺攤中,不可組隊"_b5, 1500},
    {"transformed, the target in a vehicle",
     [](TPlayer& p, TPlayers& t, TSe_SystemForm&) {
       // Both states are set because the notice is about the pair. Kind 10 has four seats and the
       // team count is left alone, so the full-vehicle notice stays out of this row.
       p.TransformNpcId = 5;
       Vehicle(t, 10);
     },
     "變身不能搭乘交通工具"_b5, 2000},
    {"transformed, the target soaks",
     [](TPlayer& p, TPlayers& t, TSe_SystemForm&) {
       p.TransformNpcId = 5;
       t.Soaking = 1;
     },
     "變身不能泡澡"_b5, 2000},
    {"riding a pet, the target in a vehicle",
     [](TPlayer& p, TPlayers& t, TSe_SystemForm&) {
       p.RidingPet = 1;
       Vehicle(t, 10);
     },
     "騎乘寵物無法使用交通工具"_b5, 1500},
    {"the target's vehicle is full",
     [](TPlayer&, TPlayers& t, TSe_SystemForm&) {
       // With the two seats of kind 1 a TeamCount of 1 is already enough for the notice about the
       // passenger limit; kind 10 would still have room.
       Vehicle(t, 1);
       t.TeamCount = 1;
     },
     "乘載人數已達上限"_b5, 1500},
    {"the target watches a fight", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.InFight = 4; },
     "對方在觀戰中,無法加入"_b5, 1500},
    {"the target fights", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.InFight = 1; },
     "對方在戰鬥中,無法加入"_b5, 1500},
    {"the player is garrisoned", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.Garrisoned = 1; },
     "駐紮中不能加入他人隊伍"_b5, 1500},
    {"the target is a game master", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.Id = 120; },
     "你不可以和祂組隊"_b5, 1500},
    {"the player is in a vehicle", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { Vehicle(p, 10); },
     "請先取消交通工具"_b5, 1500},
};

// Vehicle rules are mirrored against the join table: someone who joins boards the target's
// vehicle, someone invited boards the player's. The garrison rule likewise moves from the player
// to the target. Where both tables cover the same notice they partly use different fields or
// values, such as PetStall here and ItemStall there for a stalling player, or InFight 2 here and 1
// there, so keep those differences when editing.
const TRefusal kInviteRefusals[] = {
    {"teams switched off", [](TPlayer&, TPlayers&, TSe_SystemForm& o) { o.Switches[10] = 2; },
     "組隊開關關閉，無法組隊"_b5, 1200},
    {"a restricted scene", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.SceneId = 10095; },
     "此場景無法組隊"_b5, 1200},
    {"the player fishes", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.Fishing = 1; },
     "正在釣魚中，取消動作"_b5, 2000},
    {"the player gathers", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.AutoGather = 1; },
     "自動採集中，取消動作"_b5, 2000},
    {"the target bathes", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.Bathing = 1; },
     "對方洗澡中，取消動作"_b5, 2000},
    {"the player bathes", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.Bathing = 1; },
     "洗澡中，取消動作"_b5, 2000},
    {"in a vehicle, the target transformed",
     [](TPlayer& p, TPlayers& t, TSe_SystemForm&) {
       // Here the player brings the vehicle and the target is the transformed one, the reverse of
       // the join row.
       Vehicle(p, 10);
       t.TransformNpcId = 5;
     },
     "對方變身,不可搭乘交通工具"_b5, 2000},
    {"the player stalls", [](TPlayer& p, TPlayers&, TSe_SystemForm&) { p.PetStall = 1; },
     "擺攤中,不可組隊"_b5, 1500},
    {"the target fishes", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.FishingFlag = 1; },
     "對方釣魚中"_b5, 2000},
    {"the target gathers", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.AutoGather = 1; },
     "對方自動採集中"_b5, 2000},
    {"the target is busy", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.Busy = 1; },
     "對方忙碌中，無法執行此項動作"_b5, 1500},
    {"the target stalls", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.ItemStall = 1; },
     "擺攤中,不可組隊"_b5, 1500},
    {"the target in a vehicle", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { Vehicle(t, 10); },
     "該玩家已乘坐交通工具"_b5, 1500},
    {"in a vehicle, the target rides a pet",
     [](TPlayer& p, TPlayers& t, TSe_SystemForm&) {
       Vehicle(p, 10);
       t.RidingPet = 1;
     },
     "該玩家已騎乘寵物"_b5, 1500},
    {"the target watches a fight", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.InFight = 4; },
     "對方在觀戰中,無法加入"_b5, 1500},
    {"the target fights", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.InFight = 2; },
     "對方在戰鬥中,無法加入"_b5, 1500},
    {"the target is garrisoned", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.Garrisoned = 1; },
     "不能邀請駐紮中的玩家"_b5, 1500},
    {"the target is a game master", [](TPlayer&, TPlayers& t, TSe_SystemForm&) { t.Id = 140; },
     "你不可以和祂組隊"_b5, 1500},
    {"the player's vehicle is full",
     [](TPlayer& p, TPlayers&, TSe_SystemForm&) {
       // It is the player's own vehicle and team count that decide when inviting, again two seats
       // with a count of 1.
       Vehicle(p, 1);
       p.TeamCount = 1;
     },
     "乘載人數已達上限"_b5, 1500},
};

// Two classes are needed because a table is attached to a suite: with one class, both tables would
// run through both tests. WithParamInterface is used since TeamScene already brings the GoogleTest
// base class.
class JoinRefusal : public TeamScene, public testing::WithParamInterface<TRefusal> {};
class InviteRefusal : public TeamScene, public testing::WithParamInterface<TRefusal> {};

TEST_P(JoinRefusal, ShowsItsNoticeAndSendsNothing) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  // Ann must exist before the row runs, as many rows change her; the game master row even replaces
  // her id.
  GetParam().set(player, ann, options);
  // The join tool acts only in mouse mode 2. In another mode it returns silently and the expected
  // notice would be missing.
  form.MouseMode = 2;
  // A marker value: an accepted attempt would store Ann's id here and one without a reachable
  // leader would store 0, so 77 survives only if the refusal comes before both.
  manager.TargetId = 77;
  manager.AskJoinTeam(ann);
  // Comparing the whole list also proves that one refusal ends the checks, since a second notice
  // would make the lists differ.
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{GetParam().text, GetParam().ms}}));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(walks.empty());
  EXPECT_EQ(manager.TargetId, 77) << "a refused attempt changes nothing";
}
INSTANTIATE_TEST_SUITE_P(Checks, JoinRefusal, testing::ValuesIn(kJoinRefusals));

TEST_P(InviteRefusal, ShowsItsNoticeAndSendsNothing) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  GetParam().set(player, ann, options);
  // Mode 16 belongs to the invite tool, as mode 2 does to the join tool.
  form.MouseMode = 16;
  manager.InviteToTeam(ann);
  EXPECT_EQ(Notices(), (std::vector<TNotice>{{GetParam().text, GetParam().ms}}));
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(walks.empty());
}
INSTANTIATE_TEST_SUITE_P(Checks, InviteRefusal, testing::ValuesIn(kInviteRefusals));

TEST_F(TeamScene, AskingAPlayerWithoutATeamWalksToHimAndSendsHisId) {
  TPlayers& ann = Other(4, kAnn, "Ann", 300, 200);
  ann.TargetX = 320;  // still walking
  form.MouseMode = 2;
  manager.AskJoinTeam(ann);
  // The walk goes to where Ann is heading, x 320, and not to x 300 where she stands now.
  EXPECT_EQ(walks, (std::vector<std::pair<int32_t, int32_t>>{{320, 200}}));
  // 0D is message 13 and 01 its sub number; the id follows as four bytes, lowest first, so C1 27
  // 09 00 is 0x000927C1, or 600001.
  EXPECT_EQ(sent, std::vector<std::string>{"0D 01 C1 27 09 00"});
  EXPECT_EQ(fnpc.AskedIndex, 4);
  EXPECT_EQ(manager.TargetId, kAnn);
  EXPECT_TRUE(Notices().empty());
}

// The member is clicked, but the leader's position, slot and id must come out. Bob's id would end
// up as C2 27 09 00, so the C1 shows that the request was redirected.
TEST_F(TeamScene, AskingAMemberAsksHisLeaderAndWalksToTheLeader) {
  TPlayers& leader = Other(2, kAnn, "Ann", 500, 400);
  TPlayers& member = Other(3, kBob, "Bob", 300, 200);
  Team(leader, {&member});
  form.MouseMode = 2;
  manager.AskJoinTeam(member);
  EXPECT_EQ(walks, (std::vector<std::pair<int32_t, int32_t>>{{500, 400}}));
  EXPECT_EQ(sent, std::vector<std::string>{"0D 01 C1 27 09 00"});
  EXPECT_EQ(fnpc.AskedIndex, 2);
}

TEST_F(TeamScene, AskingAMemberWhoseLeaderIsAwaySendsAndShowsNothing) {
  TPlayers& member = Other(3, kBob, "Bob");
  // The role and leader id are set by hand because Team() needs a leader object, and here no
  // player in the scene has id 700000.
  member.TeamRole = 2;
  member.TeamLeaderId = 700000;
  form.MouseMode = 2;
  manager.TargetId = 5;
  manager.AskJoinTeam(member);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(walks.empty());
  EXPECT_TRUE(Notices().empty());
  // Unlike a refusal with a notice, this ending clears the target: the 5 set above becomes 0.
  EXPECT_EQ(manager.TargetId, 0);
}

TEST_F(TeamScene, NoPathEndsTheAttemptWithItsNotice) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  pathFound = false;
  // Both tools share this ending. The notices are cleared on each pass so that the comparison sees
  // only the current tool's notice, and the mode is cast to int because a uint8_t would print as a
  // character.
  for (const uint8_t mode : {2, 16}) {
    ClearNotices();
    form.MouseMode = mode;
    if (mode == 2) manager.AskJoinTeam(ann);
    if (mode == 16) manager.InviteToTeam(ann);
    EXPECT_EQ(Notices(), (std::vector<TNotice>{{"無法組隊!!"_b5, 1500}})) << int(mode);
    EXPECT_EQ(manager.TargetId, 0);
  }
  // Checked once for both passes: when the walk cannot start, the request must not go out either.
  EXPECT_TRUE(sent.empty());
}

TEST_F(TeamScene, InvitingAPlayerAlreadyInATeamSendsAndShowsNothing) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  TPlayers& bob = Other(2, kBob, "Bob");
  Team(ann, {&bob});
  form.MouseMode = 16;
  // Bob is a member and Ann the leader, so both kinds of team membership are covered.
  manager.InviteToTeam(bob);
  manager.InviteToTeam(ann);
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(walks.empty());
  EXPECT_TRUE(Notices().empty());
}

TEST_F(TeamScene, InvitingWalksToThePlayerAndSendsHisId) {
  // Ann only occupies slot 1, so that index 2 and the C2 id can be told apart from a tool that
  // takes the first player.
  Other(1, kAnn, "Ann");
  TPlayers& bob = Other(2, kBob, "Bob", 250, 260);
  player.TeamRole = 1;  // a leader invites too
  form.MouseMode = 16;
  manager.InviteToTeam(bob);
  EXPECT_EQ(sent, std::vector<std::string>{"0D 07 C2 27 09 00"});
  EXPECT_EQ(fnpc.AskedIndex, 2);
  EXPECT_EQ(walks, (std::vector<std::pair<int32_t, int32_t>>{{250, 260}}));
}

// Joining needs mode 2 and role 0; inviting needs mode 16 and a role other than member, which is
// 2. Each case breaks one of these conditions and keeps the other, and the tool must then return
// without a packet or a notice.
TEST_F(TeamScene, EachToolActsOnlyInItsOwnMouseModeAndTeamState) {
  TPlayers& ann = Other(1, kAnn, "Ann");
  struct Case {
    const char* what;
    uint8_t mode;
    uint8_t role;
    bool join;
  } cases[] = {
      {"join outside its mode", 16, 0, true},
      {"join while in a team", 2, 1, true},
      {"invite outside its mode", 2, 0, false},
      {"invite as a member", 16, 2, false},
  };
  for (const Case& c : cases) {
    form.MouseMode = c.mode;
    player.TeamRole = c.role;
    if (c.join) manager.AskJoinTeam(ann);
    if (!c.join) manager.InviteToTeam(ann);
    EXPECT_TRUE(sent.empty()) << c.what;
  }
  EXPECT_TRUE(Notices().empty());
}

TEST_F(TeamScene, RequestBytes) {
  manager.RequesterId = kBob;
  // TargetId starts with an id other than Bob's, so the C2 in the first case cannot have come from
  // it. The second case then changes it to kBob and expects the bytes to follow.
  manager.TargetId = 600001;
  manager.KickTargetId = kBob;
  manager.LeaderCandidateId = kBob;
  // The variant selects a layout for sub 10: 1 carries an id, 2 a single answer byte and 3 nothing
  // more. Fields keep their values from one case to the next, so a new case must set whatever it
  // depends on.
  struct Case {
    uint8_t sub;
    int32_t variant;
    std::function<void()> set;
    std::string bytes;
  } cases[] = {
      {3, 0, [this] { ask.ReplyKind = 3; }, "0D 03 03 C2 27 09 00"},
      {7, 0, [this] { manager.TargetId = kBob; }, "0D 07 C2 27 09 00"},
      {8, 0,
       [this] {
         // The reply byte comes before the id. InviterId is Ann's while the other ids are Bob's by
         // now, so C1 can only come from here.
         invite.ReplyKind = 1;
         invite.InviterId = kAnn;
       },
       "0D 08 01 C1 27 09 00"},
      {9, 0, [] {}, "0D 09 C2 27 09 00"},
      {10, 1, [] {}, "0D 0A 01 C2 27 09 00"},
      {10, 2, [this] { manager.LeaderAnswer = 2; }, "0D 0A 02 02"},
      {10, 2, [this] { manager.LeaderAnswer = 3; }, "0D 0A 02 03"},
      {10, 3, [] {}, "0D 0A 03"},
      {5, 0, [this] { manager.MarkMemberId = kAnn; }, "0D 05 C1 27 09 00"},
      {6, 0, [] {}, "0D 06 00 00 00 00"},
  };
  for (const Case& c : cases) {
    sent.clear();
    c.set();
    connect.SedMessage(13, c.sub, c.variant);
    EXPECT_EQ(sent, std::vector<std::string>{c.bytes}) << int(c.sub) << "/" << c.variant;
  }
  sent.clear();
  // Variant 4 must leave the recording empty, not send a header without a body.
  connect.SedMessage(13, 10, 4);
  EXPECT_TRUE(sent.empty()) << "a variant without a layout sends nothing";
}

TEST_F(TeamScene, TheRidingQuestionsOkAsksToRideThePetOfItsSlot) {
  TCY_RidingMenu& riding = h.AddWindow<TCY_RidingMenu>();
  ScopedGlobal<TCY_RidingMenu*> keep{CY_RidingMenu, &riding};
  // Two pets join and the second is asked about, so code that took the first slot would fail. The
  // assertion guards the pointer read from slot + 1 below.
  const int slot = player.PetJoins(3001);
  ASSERT_EQ(player.PetJoins(3002), slot + 1);
  TFollowNpc& pet = *player.Pet(slot + 1);
  // Four different bytes make the order visible: they must leave as 04 03 02 01.
  pet.Id = 0x01020304;
  riding.AskRide(pet);
  EXPECT_EQ(riding.Slot, slot + 1);
  EXPECT_FALSE(riding.Visible) << "the riding menu itself is never shown";
  // The question appears in the speaker window, and its OK button must be visible before it can be
  // clicked. Only that click sends the request.
  TextOut(speaker);
  ASSERT_TRUE(speaker.OkButton->Visible);
  h.ClickOn(*speaker.OkButton);
  EXPECT_EQ(sent, std::vector<std::string>{"0F 04 04 03 02 01"});
}

}  // namespace
}  // namespace team_test
