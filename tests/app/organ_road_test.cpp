// The organisations on the demo road: the listed role leads "晨星會"; the name plates of its
// members show the organisation and its emblem; the function bar's "邀入組織" and a click on
// other 3 invite that player, whose plate then shows the organisation; a role made in the
// demo belongs to none; the developer's test panel opens the organisation main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "gm/DZ_DebugMenu.h"
#include "gm/DZ_TestPanel.h"
#include "graphics/draw_target.h"
#include "guild/CY_Organ.h"
#include "guild/se_ArmyGroup.h"
#include "hud/RE_BtnForms.h"
#include "peer/DemoScript.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"

namespace organ_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;
constexpr uint16_t kStarYellow = 0xFFE0;
constexpr int kInvitedOther = 3;

class OrganRoadTest : public road_test::TDemoRoad {
 protected:
  void IntoTheTown() {
    ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
    ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  }
  // The yellow of the demo organisation's star over a figure's head in the last frame.
  int64_t StarPixelsOver(const THuman& figure) const {
    return StarPixelsOver(figure, display->LastFrame());
  }
  // The same in the figure's emblem pass alone, drawn on an empty frame: the windows over the
  // top of the screen cover some figures' emblems in the game's frame.
  static int64_t StarPixelsOfEmblemPass(TBasePlayer& figure) {
    std::vector<uint16_t> frame(800 * 600, 0);
    figure.DrawEmblem(TDrawTarget{frame.data(), 800, 600, 1600});
    return StarPixelsOver(figure, frame);
  }
  static int64_t StarPixelsOver(const THuman& figure, const std::vector<uint16_t>& frame) {
    int64_t count = 0;
    for (int32_t y = std::max(0, figure.ScreenY - 200); y < std::min(600, figure.ScreenY); ++y)
      for (int32_t x = std::max(0, figure.ScreenX - 20); x < std::min(800, figure.ScreenX + 20);
           ++x)
        count += frame[static_cast<size_t>(y * 800 + x)] == kStarYellow ? 1 : 0;
    return count;
  }
  // The mouse over `figure` until it is the pointed one, then the click.
  bool ClickFigure(const THuman& figure) {
    for (int32_t dy = -90; dy <= 10; dy += 6) {
      for (int32_t dx = -30; dx <= 30; dx += 6) {
        const TPoint over(figure.ScreenX + dx, figure.ScreenY + dy);
        Move(over);
        Frame();
        if (g_HumManage->Pointed.Flag == 0 ||
            g_HumManage->Pointed.Number != g_HumManage->IndexOfId(figure.Id))
          continue;
        Button(true, over, 1);
        Button(false, over, 1);
        Frame();
        return true;
      }
    }
    return false;
  }
};

TEST_F(OrganRoadTest, PlatesShowTheOrganisationAndAnInvitationJoinsOther3) {
  ASSERT_NO_FATAL_FAILURE(IntoTheTown());
  // The emblems are fetched a second after the versions came.
  ASSERT_TRUE(RunUntil([] {
    const TOrgEnsignRec* own = CY_OrganManage->GetEnsign(g_Player->OrganIndex);
    return g_Player->OrgName == "晨星會"_b5 && own && own->Ensign != BlankEnsign() &&
           CY_OrganManage->OrgMemberCount == 7;
  })) << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(CY_OrganManage->OrganName, "晨星會"_b5);
  EXPECT_EQ(g_Player->OrganLeaderId, g_Player->Id);
  TPlayers* deputy = SceneHuman(g_HumManage->IndexOfId(peer::DemoOtherId(2)));
  ASSERT_NE(deputy, nullptr);
  EXPECT_EQ(deputy->OrgName, "晨星會"_b5);
  EXPECT_GE(deputy->OrganIndex, 0);
  Frame();
  EXPECT_GT(StarPixelsOver(*g_Player), 0);
  EXPECT_GT(StarPixelsOfEmblemPass(*deputy), 0);

  // Right 2 of the player's entry put the invite button on the function bar.
  ASSERT_TRUE(RE_FuncBtnForm && RE_FuncBtnForm->OrgInviteShown == 1);
  TPlayers* invited = SceneHuman(g_HumManage->IndexOfId(peer::DemoOtherId(kInvitedOther)));
  ASSERT_NE(invited, nullptr);
  EXPECT_EQ(invited->OrgName, "");
  Click(RE_FuncBtnForm->Buttons[8]);
  ASSERT_EQ(Form1->MouseMode, 18);
  const size_t mark = written.size();
  ASSERT_TRUE(ClickFigure(*invited));
  ASSERT_TRUE(RunUntil([&] { return invited->OrgName == "晨星會"_b5; }));
  const std::vector<std::string> sent = WrittenFrom(mark);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "27 02 C4 27 09 00"), sent.end())
      << ::testing::PrintToString(sent);
  EXPECT_EQ(CY_OrganManage->OrgMemberCount, 8);
  EXPECT_EQ(CY_OrganManage->OrgMemberList[8].PlayerId, peer::DemoOtherId(kInvitedOther));
  EXPECT_GT(StarPixelsOfEmblemPass(*invited), 0);
}

// The developer's role: no player control opens the organisation main window yet, the test
// panel's "Army" does, on its main page with the organisation's facts.
class OrganDeveloperRoadTest : public road_test::RoadAttackTest {};

TEST_F(OrganDeveloperRoadTest, TheTestPanelsArmyButtonOpensTheMainWindow) {
  Start(1);
  Connect();
  Se_IDPassored->SetCredentials(std::string(peer::kDemoDeveloperAccount), "pw");
  Se_IDPassored->Login();
  ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter->Visible; }));
  EnterSlot(1);
  InTheTown();
  ASSERT_TRUE(RunUntil([] { return CY_OrganManage->OrganName == "晨星會"_b5; }));
  ASSERT_TRUE(DZ_TestForm1 && DZ_TestForm1->Press("測試"_b5));
  ASSERT_TRUE(TabControl2 && TabControl2->Visible);
  ASSERT_NE(TabControl2->Button("btnArmy"), nullptr);
  ASSERT_NE(ArmyForm, nullptr);
  EXPECT_FALSE(ArmyForm->Visible);
  TabControl2->Button("btnArmy")->OnMouseUp();
  EXPECT_TRUE(ArmyForm->Visible);
  EXPECT_EQ(ArmyForm->Page, 0);
  EXPECT_EQ(ArmyForm->RulesText, "歡迎加入晨星會"_b5);
  // The developer's role leads: the rules editor shows, leaving does not.
  EXPECT_TRUE(ArmyForm->Actions[3]->Visible);
  EXPECT_FALSE(ArmyForm->Actions[2]->Visible);
}

}  // namespace

}  // namespace organ_road_test
