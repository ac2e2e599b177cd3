// The fight's requests byte for byte, as the message builder hands them to the send queue.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "fight/DZ_FightForm1.h"
#include "fight_fixture.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "world/MapNeighbours.h"

namespace testing_support {
namespace fight_requests_test {
namespace {

// One built-in message of the connection: major and sub pick it and are also its first two bytes,
// and name only labels a failure.
struct TRequestCase {
  const char* name;
  uint8_t major;
  uint8_t sub;
  // Built with an explicit length, since the bytes hold zeros: a plain literal of 0B 00 01 would
  // end after its first byte.
  std::string expected;
};

TEST_F(FightTest, RequestsCarryTheChoiceTheTargetAndNothingElse) {
  const TRequestCase cases[] = {
      {"win", 11, 0, std::string("\x0B\x00\x01", 3)},
      {"escape", 11, 1, std::string("\x0B\x01\x03", 3)},
      {"challenge an NPC", 11, 2, std::string("\x0B\x02\x03\xE1\x2E\x00\x00\x04\x00", 9)},
      {"watch", 11, 3, std::string("\x0B\x03\xC1\x27\x09\x00\x00\x00", 8)},
      {"test fight", 11, 250, std::string("\x0B\xFA", 2)},
      {"recall the pet", 19, 2, std::string("\x13\x02", 2)},
  };
  TFightForm1 outcome;
  ScopedGlobal<TFightForm1*> form(FightForm1, &outcome);
  for (const TRequestCase& c : cases) {
    sent.clear();
    // Only win and escape carry this value, as their third byte: 1 for sub 0, 3 for sub 1.
    outcome.Choice = c.sub == 0 ? 1 : 3;
    if (c.sub == 2) {
      manage.RequestKind = 3;
      // Numbers go out low byte first: kWolf is 12001, or 0x2EE1, so it reads E1 2E 00 00, and the
      // scene index 4 follows as 04 00.
      manage.RequestTargetId = kWolf;
      manage.RequestSceneIndex = 4;
    } else {
      // Seen in the watch request alone: 600001 is 0x927C1, hence C1 27 09 00, with two zero bytes
      // for the scene index. Test fight and pet recall must stay two bytes long although the
      // target is set.
      manage.RequestTargetId = 600001;
      manage.RequestSceneIndex = 0;
    }
    connect.SedMessage(c.major, c.sub, 0);
    // An assertion that stops the test, because the next line reads sent[0].
    ASSERT_EQ(sent.size(), 1u) << c.name;
    EXPECT_EQ(sent[0], c.expected) << c.name;
  }
}

TEST_F(FightTest, NoRequestGoesOutWhileTheSessionIsClosed) {
  // The same two requests are sent by the table above, so the closed session alone keeps them back
  // here.
  ScopedGlobal<bool> closed(SessionOpen, false);
  connect.SedMessage(11, 250, 0);
  connect.SedMessage(19, 2, 0);
  EXPECT_TRUE(sent.empty());
}

// Fights asked for from the map: a table of figures and states, each with the request that
// goes out or the refusal shown.
class MapRequestTest : public FightTest {
 protected:
  MapRequestTest() {
    player.PosX = 1000;
    player.PosY = 1000;
    // Runs after map_, figures_ and sounds_ have been constructed, as members come before the
    // constructor body, so their globals are already saved when the links go in.
    InstallFightFigureLinks();
  }
  // The figure to act on, 100 px beside the player. Each call puts the position back, which undoes
  // a case that moved it to 1200.
  TPlayers& Target() {
    TPlayers& t = ScenePlayer(kOtherId);
    t.PosX = 1100;
    t.PosY = 1000;
    return t;
  }
  ScopedGlobal<TMapPlayerView> map_{MapPlayer};
  ScopedGlobal<TFigureNeighbours> figures_{FigureNeighbours};
  ScopedGlobal<TSoundNeighbours> sounds_{SoundNeighbours};
};

// How the player asks. kChallenge is the cursor's way and calls ChallengePlayer directly;
// kDoubleClick goes through the figure's own DblClick, which the cases below hold to fewer limits
// of distance and area.
enum class TAsk { kChallenge, kDoubleClick, kJoin, kWatch };

// Expected 11/2 message for a player: kind, then the id low byte first, then a scene index of
// zero. Request(2, 600003) gives 0B 02 02 C3 27 09 00 00 00.
std::string Request(uint8_t kind, uint32_t id) {
  std::string m("\x0B\x02", 2);
  m += static_cast<char>(kind);
  for (int k = 0; k < 4; ++k) m += static_cast<char>((id >> (8 * k)) & 0xFF);
  return m + std::string(2, '\0');
}

TEST_F(MapRequestTest, PlayersChallengedJoinedAndWatched) {
  struct TCase {
    const char* name;
    TAsk ask;
    // Applied after the loop has reset the figures, so a case states only what differs from an
    // idle target in scene 1.
    std::function<void(TPlayers&, MapRequestTest&)> set;
    // Empty means that nothing may be sent; an empty notice text likewise means that no line may
    // be shown.
    std::string request;
    TFightLine notice;
  };
  const auto none = [](TPlayers&, MapRequestTest&) {};
  const TCase cases[] = {
      {"challenge", TAsk::kChallenge, none, Request(2, kOtherId), {}},
      {"double-click on a fighter watches",
       TAsk::kDoubleClick,
       [](TPlayers& t, MapRequestTest&) { t.InFight = 3; },
       Request(5, kOtherId),
       {}},
      {"another team's member: its leader",
       TAsk::kChallenge,
       [](TPlayers& t, MapRequestTest&) {
         // The request must name the leader, 600003, and not the member that was asked.
         t.TeamRole = 2;
         t.TeamLeaderId = 600003;
       },
       Request(2, 600003),
       {}},
      {"the own team's member",
       TAsk::kChallenge,
       [](TPlayers& t, MapRequestTest&) {
         t.TeamRole = 2;
         t.TeamLeaderId = kOwnId;
       },
       "",
       {"system", "不能pk自己的隊員"_b5, 1000}},
      {"PK switch off",
       TAsk::kChallenge,
       [](TPlayers&, MapRequestTest&) { FightNeighbours.PkSwitchOff = [] { return true; }; },
       "",
       {"system", "PK 開關關閉無法 PK 玩家"_b5, 1000}},
      {"battle-royale ignores the PK switch",
       TAsk::kChallenge,
       [](TPlayers&, MapRequestTest&) {
         // Both are switched on together, so the request going out proves that the map outweighs
         // the switch.
         FightNeighbours.PkSwitchOff = [] { return true; };
         FightNeighbours.BattleRoyaleMap = [] { return true; };
       },
       Request(2, kOtherId),
       {}},
      {"training area by cursor",
       TAsk::kChallenge,
       [](TPlayers&, MapRequestTest&) { MapPlayer.SetScene(13051); },
       "",
       {"system", "練功區禁止PK"_b5, 2000}},
      {"training area by double-click",
       TAsk::kDoubleClick,
       [](TPlayers&, MapRequestTest&) { MapPlayer.SetScene(13051); },
       Request(2, kOtherId),
       {}},
      {"training area watched",
       TAsk::kWatch,
       [](TPlayers& t, MapRequestTest&) {
         // The target has to be fighting: watching an idle one ends without a notice, and the
         // refusal for the area would not be seen.
         t.InFight = 3;
         MapPlayer.SetScene(13059);
       },
       "",
       {"system", "練功區禁止參戰"_b5, 2000}},
      {"200 px by double-click",
       TAsk::kDoubleClick,
       [](TPlayers& t, MapRequestTest&) { t.PosY = 1200; },
       Request(2, kOtherId),
       {}},
      {"200 px by cursor",
       TAsk::kChallenge,
       [](TPlayers& t, MapRequestTest&) { t.PosY = 1200; },
       "",
       {"system", "距離太遠"_b5, 1500}},
      {"a spectator",
       TAsk::kChallenge,
       [](TPlayers& t, MapRequestTest&) { t.InFight = 4; },
       "",
       {"system", "對方在觀戰中,無法PK"_b5, 1500}},
      {"a stall keeper",
       TAsk::kChallenge,
       [](TPlayers& t, MapRequestTest&) { t.PetStall = 1; },
       "",
       {"system", "不可對擺攤者進行PK"_b5, 1000}},
      {"fishing before the target's bath",
       TAsk::kChallenge,
       [](TPlayers&, MapRequestTest&) {
         // Both reasons to refuse hold at once, and the notice shows which is tested first: for a
         // challenge, the player's own fishing.
         g_Player->Fishing = 1;
         FightNeighbours.Bathing = [](const THuman&) { return true; };
       },
       "",
       {"system", "正在釣魚中，取消動作"_b5, 2000}},
      {"join: the target's bath before the own fishing",
       TAsk::kJoin,
       [](TPlayers& t, MapRequestTest&) {
         // Again two reasons at once, but a join answers with the target's bath first. The target
         // fights, since joining an idle one is dropped silently.
         t.InFight = 3;
         g_Player->Fishing = 1;
         FightNeighbours.Bathing = [](const THuman& f) { return f.Id == kOtherId; };
       },
       "",
       {"system", "對方洗澡中，取消動作"_b5, 2000}},
      {"join",
       TAsk::kJoin,
       [](TPlayers& t, MapRequestTest&) { t.InFight = 3; },
       Request(4, kOtherId),
       {}},
      {"join one not fighting", TAsk::kJoin, none, "", {}},
      {"watch",
       TAsk::kWatch,
       [](TPlayers& t, MapRequestTest&) { t.InFight = 3; },
       Request(5, kOtherId),
       {}},
      {"watch one not fighting", TAsk::kWatch, none, "", {}},
  };
  for (const TCase& c : cases) {
    // Saved anew for each case, so that a switch or bath set by one does not reach the next.
    ScopedGlobal<TFightNeighbours> neighbours(FightNeighbours);
    ScopedGlobal<TPlayer*> me(g_Player, &player);
    player.Fishing = 0;
    player.Joining = 0;
    // Leaves the training area that an earlier case may have entered.
    MapPlayer.SetScene(1);
    TPlayers& t = Target();
    t.InFight = 0;
    t.TeamRole = 0;
    t.TeamLeaderId = 0;
    t.PetStall = 0;
    c.set(t, *this);
    sent.clear();
    lines.clear();
    switch (c.ask) {
      case TAsk::kChallenge:
        manage.ChallengePlayer(t);
        break;
      case TAsk::kDoubleClick:
        t.DblClick();
        break;
      case TAsk::kJoin:
        manage.JoinFight(t);
        break;
      case TAsk::kWatch:
        manage.WatchPlayerFight(t);
        break;
    }
    if (c.request.empty()) {
      EXPECT_TRUE(sent.empty()) << c.name;
    } else {
      // Compares the whole list, so a second message would fail the case as well.
      EXPECT_EQ(sent, std::vector<std::string>{c.request}) << c.name;
    }
    if (c.notice.Text.empty()) {
      EXPECT_TRUE(lines.empty()) << c.name;
    } else {
      EXPECT_EQ(lines, std::vector<TFightLine>{c.notice}) << c.name;
    }
    // Joining is marked only once the request has gone out; a refused or dropped join must leave
    // it at 0.
    if (c.ask == TAsk::kJoin) EXPECT_EQ(player.Joining, c.request.empty() ? 0 : 1) << c.name;
  }
}

TEST_F(MapRequestTest, NpcsChallengedAndWatched) {
  TNpcRecord wolf = NpcRecord(kWolf);
  TNpcRecord guard = NpcRecord(12002);
  // The guard differs from the wolf in this mark, which the refusal at the end of the test depends
  // on.
  guard.NoChallenge = 1;
  npcs.Load(datwriters::MakeNpcDat({wolf, guard}));
  // The NPC built with 1504 appears in the requests as scene index 4.
  TMapNpc npc(1504);
  npc.Id = kWolf;
  manage.ChallengeNpc(npc);
  EXPECT_EQ(sent, std::vector<std::string>{std::string("\x0B\x02\x03\xE1\x2E\x00\x00\x04\x00", 9)});
  sent.clear();
  manage.WatchNpcFight(npc);
  EXPECT_TRUE(sent.empty()) << "the wolf does not fight";
  npc.InFight = 1;
  manage.WatchNpcFight(npc);
  // Watching carries no kind byte: eight bytes, where the challenge has nine.
  EXPECT_EQ(sent, std::vector<std::string>{std::string("\x0B\x03\xE1\x2E\x00\x00\x04\x00", 8)});
  sent.clear();
  // The same figure under another id, so the refusal comes from the record found for that id.
  npc.Id = 12002;
  manage.ChallengeNpc(npc);
  EXPECT_TRUE(sent.empty());
  // The lines were not cleared in between, so this also shows that the wolf's requests gave no
  // notice.
  EXPECT_EQ(lines, (std::vector<TFightLine>{{"system", "不可PK"_b5, 1200}}));
}

TEST_F(MapRequestTest, TheOutcomeWindowsButtonsSendTheirChoice) {
  TFightForm1 outcome;
  ScopedGlobal<TFightForm1*> form(FightForm1, &outcome);
  EXPECT_EQ(outcome.Left, 800 - 220);
  EXPECT_FALSE(outcome.Visible) << "nothing of the fight shows it";
  EXPECT_FALSE(outcome.EscapeButton->Visible);
  EXPECT_FALSE(outcome.EndWatchButton->Visible);
  struct TCase {
    const char* name;
    // The handlers are called directly as member pointers, without a shown window or a mouse
    // event.
    void (TFightForm1::*click)();
    std::string request;
  };
  // The order matters: the clicks share one window, and the end of watching sends the 3 that the
  // escape before it left as the choice. Straight after "lose" it would not find that 3.
  const TCase cases[] = {
      {"win", &TFightForm1::WinClick, std::string("\x0B\x00\x01", 3)},
      {"lose", &TFightForm1::LoseClick, std::string("\x0B\x00\x02", 3)},
      {"escape", &TFightForm1::EscapeClick, std::string("\x0B\x01\x03", 3)},
      {"end of watching keeps the choice", &TFightForm1::EndWatchClick,
       std::string("\x0B\x01\x03", 3)},
      {"the medal in slot 7", &TFightForm1::ConfirmMedal, std::string("\x17\x6A\x01\x07", 4)},
  };
  // Sent as the last byte of the medal request, and unchanged by the clicks that run before it.
  outcome.MedalSlot = 7;
  for (const TCase& c : cases) {
    sent.clear();
    (outcome.*c.click)();
    EXPECT_EQ(sent, std::vector<std::string>{c.request}) << c.name;
  }
  outcome.ClearChoice();
  EXPECT_EQ(outcome.MedalSlot, 0);
}

}  // namespace
}  // namespace fight_requests_test
}  // namespace testing_support
