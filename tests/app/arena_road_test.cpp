// The PK arena and the cooperative battles on the demo road: the function bar's "世界PK" shows
// the arena window with rank 12 and the server's two chests; start asks for an opponent and
// the player is searching; the check-rank button pages the top list to the player's row; the
// search ends in an arena fight against a player of the world PK list, after which the window
// comes back and asks for the state again; the cooperative list shows the server's two teams,
// and a created team fills and is matched.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "fight/DZ_Fight.h"
#include "guild/CooperateFightForms.h"
#include "guild/CooperateFightManager.h"
#include "guild/NJ_PKManager.h"
#include "guild/NJ_PkForm.h"
#include "hud/RE_BtnForms.h"
#include "quests/ActionListForm.h"
#include "road_input.h"
#include "road_program.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/FightState.h"
#include "support/seam_calls.h"

namespace arena_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class ArenaRoadTest : public road_test::TDemoRoad {};

bool Sent(const std::vector<std::string>& sent, const std::string& hex) {
  return std::find(sent.begin(), sent.end(), hex) != sent.end();
}

TEST_F(ArenaRoadTest, TheArenaWindowSearchesAndPagesToThePlayer) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_NE(NJ_PkForm, nullptr);
  ASSERT_NE(RE_FuncBtnForm, nullptr);
  ASSERT_TRUE(RunUntil([] {
    return CooperateFightManager && CooperateFightManager->EventCount == 2;
  })) << ::testing::PrintToString(game.Failures());

  // "世界PK": the window asks for the state (183/9) and shows rank 12 and both chests.
  size_t mark = written.size();
  Click(RE_FuncBtnForm->Buttons[1]);
  ASSERT_TRUE(NJ_PkForm->Visible);
  ASSERT_TRUE(RunUntil([] { return g_Player->PkRank == 12 && NJ_PKManager->ChestStates[2] == 2; }));
  EXPECT_TRUE(Sent(WrittenFrom(mark), "B7 09")) << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_TRUE(NJ_PkForm->ChestButtons[1]->Visible);
  EXPECT_TRUE(NJ_PkForm->ChestButtons[2]->Visible);
  EXPECT_FALSE(NJ_PkForm->ChestButtons[3]->Visible);

  // Start: 183/1, confirmed, and the player is searching.
  mark = written.size();
  Click(NJ_PkForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return NJ_PKManager->GetSearching(); }));
  EXPECT_TRUE(Sent(WrittenFrom(mark), "B7 01 21 A1 07 00"));

  // The check-rank button: the top list in two parts, then the page of place 12.
  Click(NJ_PkForm->CheckRankButton);
  ASSERT_TRUE(RunUntil(
      [] { return NJ_PKManager->TopListPending == 0 && NJ_PKManager->RankPageNumber == 3; }));
  EXPECT_EQ(NJ_PkForm->CurrentPage, TNJ_PkForm::kRankPage);
  EXPECT_EQ(NJ_PKManager->Rows[4].PlayerId, g_Player->Id);
  EXPECT_EQ(NJ_PKManager->Rows[4].Place, 12);
}

TEST_F(ArenaRoadTest, ACooperativeTeamIsCreatedFillsAndMatches) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_NE(IN_CooperateFightForm, nullptr);
  ASSERT_TRUE(RunUntil([] {
    return CooperateFightManager && CooperateFightManager->EventCount == 2;
  })) << ::testing::PrintToString(game.Failures());

  // The activity list's cooperative entry opens the list, which asks for its page.
  Call(ActivityNeighbours.ShowCooperateFight);
  ASSERT_TRUE(IN_CooperateFightForm->Visible);
  ASSERT_TRUE(RunUntil([] { return CooperateFightManager->Rows[1].Used(); }));
  EXPECT_TRUE(IN_CooperateFightForm->RowButtons[0][2]->Visible);

  // A general team of two: created, then full and matched.
  g_Player->Level = 60;
  IN_CooperateFightForm->CreateClick();
  ASSERT_TRUE(IN_CooperateFightInfoForm->Visible);
  IN_CooperateFightInfoForm->SelectedIndex = 0;
  IN_CooperateFightInfoForm->CreateClick();
  ASSERT_TRUE(IN_CooperateTeamForm->Visible);
  const size_t mark = written.size();
  Click(IN_CooperateTeamForm->CreateButton);
  ASSERT_TRUE(RunUntil([] { return CooperateFightManager->Matching == 1; }));
  EXPECT_TRUE(Sent(WrittenFrom(mark), "BA 01 02 01 00"));
  EXPECT_EQ(CooperateFightManager->TeamId, 70001);
}

// Four seconds of the server's time after the start the search ends in an arena fight (kind
// 21) against a player of the world PK list; the opponent strikes once and the player's side
// wins; leaving the field shows the arena window again, which asks for the state (183/9).
TEST_F(ArenaRoadTest, AnArenaFightEndsAndTheWindowComesBack) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  Click(RE_FuncBtnForm->Buttons[1]);
  ASSERT_TRUE(NJ_PkForm->Visible);
  ASSERT_TRUE(RunUntil([] { return g_Player->PkRank == 12; }));
  Click(NJ_PkForm->StartButton);
  ASSERT_TRUE(RunUntil([] { return NJ_PKManager->GetSearching(); }));
  EXPECT_TRUE(Ask(FigureNeighbours.PkMatching, false)) << "the overlay says the search runs";

  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return g_FightField != nullptr && g_Player->InFight == TInFight::kArena1;
      },
      2000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(NJ_PkForm->Visible) << "a fight hides the arena window";
  EXPECT_FALSE(NJ_PKManager->GetSearching());
  ASSERT_TRUE(RunUntil([] { return g_FightField && g_FightField->FighterAt(2, 2) != nullptr; }));
  const TFightHum* opponent = g_FightField->FighterAt(2, 2);
  EXPECT_EQ(opponent->Id, 600003) << "the world PK list's player stands against him";

  const size_t mark = written.size();
  ASSERT_TRUE(RunUntil(
      [&] {
        peerNow += 20;
        return !g_FightField && form->TransitionKind == 0 && NJ_PkForm->Visible;
      },
      5000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->InFight, 0);
  EXPECT_EQ(g_FightManage->GetOutcome(), 1);
  EXPECT_EQ(NJ_PkForm->CurrentPage, TNJ_PkForm::kMainPage);
  EXPECT_TRUE(Sent(WrittenFrom(mark), "B7 09")) << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_TRUE(game.Failures().empty()) << ::testing::PrintToString(game.Failures());
}

}  // namespace

}  // namespace arena_road_test
