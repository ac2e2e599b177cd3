// Titles and the contest ranking on the demo road: at entry the player owns three titles; the
// options window's title button opens the title window, applying "勇者" sends 10/5 and the
// player's plate then shows it; the contest ranking window holds the server's two pages, the
// first "[鬥陣擂台一]  團P比賽". On the ranking account's road the town's herald opens the
// Top-100 window with the server's level list and the player's rank; the right arrow asks for
// page 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "eventwriters/sample_herald.h"
#include "guild/LD_Top100Form.h"
#include "guild/NJ_PlayerTitle.h"
#include "guild/RE_GalaxyRankForm.h"
#include "hud/BK_ImgLists.h"
#include "hud/Se_SystemForm.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "peer/DemoScript.h"
#include "road_input.h"
#include "road_program.h"
#include "support/big5_literal.h"
#include "world/CY_Map.h"

namespace ranking_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class RankingRoadTest : public road_test::TDemoRoad {
 protected:
  // A click on the herald, his line, and a click on the box that ends the talk.
  void TalkToTheHerald() {
    const size_t before = written.size();
    Click(TPoint(eventwriters::kSampleHeraldX - Map->ViewX,
                 eventwriters::kSampleHeraldY - 40 - Map->ViewY));
    ASSERT_TRUE(RunUntil([] {
      return Se_TalkMsgFormPlus->Visible && Se_TalkMsgFormPlus->TextShown;
    })) << ::testing::PrintToString(game.Failures())
        << ::testing::PrintToString(WrittenFrom(before));
    Click(road_test::Middle(static_cast<const TSe_GrBasic*>(Se_TalkMsgFormPlus)));
  }
  bool Wrote(const std::string& golden, size_t from) const {
    const std::vector<std::string> sent = WrittenFrom(from);
    return std::find(sent.begin(), sent.end(), golden) != sent.end();
  }
};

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

TEST_F(RankingRoadTest, TheHeraldOpensTheTop100WindowAndTheContestRanking) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey, peer::kDemoRankingAccount));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  ASSERT_NE(LD_Top100Form, nullptr);
  // The ranking account's entry: the player's title and the first other's picture title.
  ASSERT_TRUE(RunUntil([] { return g_Player->TitleText == "勇者"_b5; }))
      << ::testing::PrintToString(game.Failures());

  // Down to the herald's walk spot in steps that stay on the screen, then a click on it.
  ASSERT_NO_FATAL_FAILURE(WalkOnto(600, 700));
  ASSERT_NO_FATAL_FAILURE(WalkOnto(eventwriters::kSampleHeraldWalkX, 900));
  ASSERT_NO_FATAL_FAILURE(
      WalkOnto(eventwriters::kSampleHeraldWalkX, eventwriters::kSampleHeraldWalkY));
  size_t mark = written.size();
  ASSERT_NO_FATAL_FAILURE(TalkToTheHerald());
  // The window asks for the summary, then opens the level list and asks for its page 1.
  ASSERT_TRUE(RunUntil([] {
    return LD_Top100Form->Visible && LD_Top100Form->ListKind == 1 &&
           LD_Top100Form->OwnLevelRank != 0;
  })) << ::testing::PrintToString(game.Failures())
      << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_TRUE(Wrote("54 01 00 00", mark)) << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_TRUE(Wrote("54 01 01 01", mark)) << ::testing::PrintToString(WrittenFrom(mark));
  EXPECT_EQ(LD_Top100Form->OwnLines(), std::vector<std::string>{"您的等級排行為17名"_b5});
  EXPECT_EQ(LD_Top100Form->Heading, "本週等級排行"_b5);
  EXPECT_EQ(LD_Top100Form->PageCount(), 3);
  ASSERT_EQ(LD_Top100Form->PageLines().size(), 15u);
  EXPECT_EQ(LD_Top100Form->PageLines()[0].Text, "Lv1");

  // The right arrow: page 2 is asked for and comes.
  mark = written.size();
  Click(LD_Top100Form->NextArrow);
  ASSERT_TRUE(RunUntil([&] { return Wrote("54 01 01 02", mark); }))
      << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([] {
    return !LD_Top100Form->PageLines().empty() && LD_Top100Form->PageLines()[0].Text == "Lv16";
  }));
  EXPECT_EQ(LD_Top100Form->Page, 2);

  Click(LD_Top100Form->CloseButton);
  EXPECT_FALSE(LD_Top100Form->Visible);
}

}  // namespace

}  // namespace ranking_road_test
