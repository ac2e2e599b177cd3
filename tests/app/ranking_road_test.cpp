// Titles and the contest ranking on the demo road: at entry the player owns three titles; the
// options window's title button opens the title window, applying "勇者" sends 10/5 and the
// player's plate then shows it; the contest ranking window holds the server's two pages, the
// first "[鬥陣擂台一]  團P比賽".
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "guild/NJ_PlayerTitle.h"
#include "guild/RE_GalaxyRankForm.h"
#include "hud/BK_ImgLists.h"
#include "hud/Se_SystemForm.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "support/big5_literal.h"

namespace ranking_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class RankingRoadTest : public road_test::TDemoRoad {};

TEST_F(RankingRoadTest, TheTitleWindowAppliesATitleAndTheContestPagesCame) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_NE(NJ_PlayerTitleForm, nullptr);
  ASSERT_NE(RE_GalaxyRankForm, nullptr);
  ASSERT_TRUE(RunUntil([] {
    return NJ_PlayerTitleForm->Count() == 3 && RE_GalaxyRankForm->PageCount() == 2;
  })) << ::testing::PrintToString(game.Failures());

  // The options window's title button.
  ASSERT_NE(Se_SystemForm, nullptr);
  Se_SystemForm->Show();
  Frame();
  Click(TPoint(Se_SystemForm->Left + 143 + 19, Se_SystemForm->Top + 237 + 10));
  ASSERT_TRUE(NJ_PlayerTitleForm->Visible);
  Se_SystemForm->Hide();
  Frame();
  const size_t mark = written.size();
  Click(NJ_PlayerTitleForm->ApplyButtons[1]);
  ASSERT_TRUE(RunUntil([] { return g_Player->TitleText == "勇者"_b5; }));
  const std::vector<std::string> sent = WrittenFrom(mark);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "0A 05 01"), sent.end())
      << ::testing::PrintToString(sent);
  EXPECT_EQ(g_Player->TitleNo, 1);
  EXPECT_EQ(NJ_PlayerTitleForm->Chosen, 1);

  // The contest ranking's first page, its entries by rank.
  RE_GalaxyRankForm->Show();
  Frame();
  EXPECT_EQ(RE_GalaxyRankForm->TitleLine(), "[鬥陣擂台一]  團P比賽"_b5);
  ASSERT_EQ(RE_GalaxyRankForm->List->GetCount(), 3);
  EXPECT_EQ(RE_GalaxyRankForm->List->GetItem(0), "小明"_b5);
  EXPECT_EQ(RE_GalaxyRankForm->List->GetItem(2), "Rex");
}

}  // namespace

}  // namespace ranking_road_test
