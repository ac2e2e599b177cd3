// A film that casts the player's team: its places (the leader, or the player outside a team,
// then the leader's members), each team actor on a different place drawn at random, the
// members who are not in the scene hidden, and the team-cast flag for another player.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "eventwriters/movie_writer.h"
#include "platform/clock.h"
#include "quests/FT_Movie.h"
#include "quests/MovieStage.h"

namespace movie_team_cast_test {

namespace {

using testing_support::ScopedGlobal;

constexpr int32_t kPlayer = 1000;
constexpr int32_t kLeader = 3000;
constexpr int32_t kMember = 2001;
constexpr int32_t kAbsent = 2002;  // listed in the team, not in the scene

class MovieTeamCastTest : public testing::Test {
 protected:
  MovieTeamCastTest() {
    player.Id = kPlayer;
    player.Kind = kKindPlayer;
    CreateHumManage();
    leader = &SceneFigure(1, kLeader);
    SceneFigure(2, kMember);
  }
  ~MovieTeamCastTest() override {
    for (auto& slot : g_Humans) slot.reset();
    FreeHumManage();
  }
  TPlayers& SceneFigure(int slot, int32_t id) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = id;
    figure->Kind = kKindOtherPlayer;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
    g_HumManage->UpdateTop();
    return *g_Humans[static_cast<size_t>(slot)];
  }
  static void List(TBasePlayer& head, std::vector<int32_t> members) {
    head.TeamCount = static_cast<uint8_t>(members.size());
    for (size_t k = 0; k < members.size(); ++k) head.TeamMembers[k + 1].Id = members[k];
  }
  // The player follows the leader, who leads the player, a member here and one away.
  void JoinLeadersTeam() {
    player.TeamRole = 2;
    player.TeamLeaderId = kLeader;
    leader->TeamRole = 1;
    List(*leader, {kPlayer, kMember, kAbsent});
  }

  TPlayer player;
  TPlayers* leader = nullptr;
  ScopedGlobal<TPlayer*> g1{g_Player, &player};
  platform::FakeClock clock;
  platform::ScopedClock scopedClock{clock};
};

TEST_F(MovieTeamCastTest, PlacesAreTheLeaderThenTheLeadersMembers) {
  EXPECT_EQ(TeamPlaceFigureId(1), kPlayer) << "outside a team, place 1 is the player";
  EXPECT_EQ(TeamPlaceFigureId(2), 0);
  player.TeamRole = 1;
  List(player, {kMember});
  EXPECT_EQ(TeamPlaceFigureId(1), kPlayer);
  EXPECT_EQ(TeamPlaceFigureId(2), kMember);
  EXPECT_EQ(TeamPlaceFigureId(3), 0);
  player.TeamCount = 0;
  JoinLeadersTeam();
  const int32_t places[] = {kLeader, kPlayer, kMember, kAbsent};
  for (int place = 1; place <= 4; ++place)
    EXPECT_EQ(TeamPlaceFigureId(place), places[place - 1]) << place;
  EXPECT_EQ(TeamPlaceFigureId(0), 0);
  EXPECT_EQ(TeamPlaceFigureId(5), 0);
  // A leader who is not in the scene gives no member.
  g_Humans[1].reset();
  g_HumManage->UpdateTop();
  EXPECT_EQ(TeamPlaceFigureId(1), kLeader);
  EXPECT_EQ(TeamPlaceFigureId(2), 0);
}

TMovieRoleBlock Actor(int32_t id, int32_t x) {
  TMovieRoleBlock role;
  role.Id = id;
  TMovieRoleStep step;
  step.X = x;
  step.Y = 100;
  step.SpeedKind = 7;
  role.Steps = {step, step};
  role.LastStep = 1;
  return role;
}

TEST_F(MovieTeamCastTest, EachTeamActorTakesAPlaceAndAnAbsentMemberIsHidden) {
  JoinLeadersTeam();
  TMovieFile film;
  film.LastSegment = 1;
  film.Durations = {0, 0};
  film.Effects.resize(2);
  film.Roles = {Actor(99901, 100), Actor(99902, 200), Actor(99903, 300), Actor(99904, 400)};
  // Per team actor: look variant, side, then the place among those still free (by index).
  // Places drawn: 4 (the absent member), 1 (the leader), 2 (the player), 3 (the member).
  clock.ScriptRandom({0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  TProgramMovieStage stage;
  TMovie movie(stage);
  movie.LoadMovie(eventwriters::MakeStyFile(film));
  ASSERT_EQ(movie.RoleCount, 4);
  EXPECT_EQ(movie.Roles[1].Id, 0) << "the member away from the scene";
  EXPECT_EQ(movie.Roles[2].Id, 99902) << "the leader, keeping the film's id";
  EXPECT_EQ(movie.Roles[3].Id, 99903) << "the player";
  EXPECT_EQ(movie.Roles[4].Id, 99904) << "the member here";
  EXPECT_TRUE(movie.TeamCast) << "other players are cast";
}

TEST_F(MovieTeamCastTest, ThePlayerAloneIsNoTeamCast) {
  TMovieFile film;
  film.LastSegment = 1;
  film.Durations = {0, 0};
  film.Effects.resize(2);
  film.Roles = {Actor(99901, 100), Actor(99902, 200)};
  clock.ScriptRandom({0, 0, 0, 0, 0, 0});
  TProgramMovieStage stage;
  TMovie movie(stage);
  movie.LoadMovie(eventwriters::MakeStyFile(film));
  EXPECT_EQ(movie.Roles[1].Id, 99901) << "place 1: the player";
  EXPECT_EQ(movie.Roles[2].Id, 0) << "no second place outside a team";
  EXPECT_FALSE(movie.TeamCast);
}

}  // namespace

}  // namespace movie_team_cast_test
