// Teams on the demo road: the function bar's team button and a click on 路人1 ask to join his
// team, which he agrees to; he breaks it up at his next loop step, 路人2 invites the player
// and the invitation's OK puts the player in his team.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "hud/RE_BtnForms.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "peer/DemoScript.h"
#include "road_program.h"
#include "social/CY_TeamMenu.h"
#include "support/big5_literal.h"

namespace social_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x21;

class SocialRoadTest : public road_test::TDemoRoad {
 protected:
  // The mouse over another player of the scene until the scene points at him, then a click;
  // whether he was clicked.
  bool ClickOther(int32_t id) {
    const int slot = g_HumManage->IndexOfId(id);
    if (slot == 0) return false;
    const TPlayers& other = g_HumManage->FigureInSlot(slot);
    for (int32_t dy = -60; dy <= 10; dy += 6) {
      for (int32_t dx = -16; dx <= 16; dx += 8) {
        const TPoint over(other.ScreenX + dx, other.ScreenY + dy);
        Move(over);
        Frame();
        const TPickedObject& picked = g_HumManage->Pointed;
        if (picked.Flag == 0 || picked.Kind != kObjectHuman || picked.Index != slot) continue;
        Button(true, over, 1);
        Button(false, over, 1);
        Frame();
        return true;
      }
    }
    return false;
  }
  bool NoticeHolds(const std::string& text) const {
    const TRe_TalkMsgFormPlus_1& box = *Re_TalkMsgFormPlus_1;
    for (int i = 1; i <= box.LineCount; ++i)
      if (box.NoticeLines[static_cast<size_t>(i)].Text == text) return true;
    return false;
  }
  bool Wrote(const std::string& golden, size_t from) const {
    for (const std::string& message : WrittenFrom(from))
      if (message == golden) return true;
    return false;
  }
};

TEST_F(SocialRoadTest, JoinABreakUpAndAnInvitationAccepted) {
  ASSERT_NO_FATAL_FAILURE(ReachAccountWindow());
  ASSERT_NO_FATAL_FAILURE(LogIn(kLoginKey));
  ASSERT_NO_FATAL_FAILURE(EnterTown(1));
  const int32_t first = peer::DemoOtherId(0);
  const int32_t second = peer::DemoOtherId(peer::kDemoTeamInviter);

  Click(RE_FuncBtnForm->Buttons[5]);
  ASSERT_EQ(Form1->MouseMode, 2);
  const size_t mark = written.size();
  ASSERT_TRUE(ClickOther(first));
  EXPECT_TRUE(Wrote("0D 01 C1 27 09 00", mark)) << ::testing::PrintToString(WrittenFrom(mark));
  ASSERT_TRUE(RunUntil([&] { return g_Player->TeamRole == 2; }, 3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->TeamLeaderId, first);
  EXPECT_TRUE(NoticeHolds("路人1同意你的加入"_b5));
  const TPlayers& leader = g_HumManage->FigureInSlot(g_HumManage->IndexOfId(first));
  EXPECT_EQ(leader.TeamRole, 1);
  EXPECT_EQ(leader.TeamCount, 1);
  EXPECT_EQ(leader.BannerShown, 1);
  EXPECT_EQ(g_Player->PosX, leader.PosX) << "the joiner stands on his leader";

  // His next loop step: he breaks the team up, and 路人2 invites the player.
  ASSERT_NO_FATAL_FAILURE(ServerSecond());
  peerNow += peer::kDemoLoopStepMs;
  ASSERT_TRUE(game.AwaitTimersSeen(peerNow)) << ::testing::PrintToString(game.Failures());
  ASSERT_TRUE(RunUntil([] { return CY_InviteTeamMenu && CY_InviteTeamMenu->Visible; }, 3000));
  EXPECT_EQ(g_Player->TeamRole, 0);
  EXPECT_EQ(g_Player->TeamLeaderId, 0);
  EXPECT_TRUE(NoticeHolds("路人1解散隊伍"_b5));
  EXPECT_EQ(RE_FuncBtnForm->TeamButtonState, 1);
  EXPECT_EQ(CY_InviteTeamMenu->InviterId, second);

  const size_t accepted = written.size();
  ASSERT_TRUE(RunUntil([] { return CY_InviteTeamMenu->OkButton->Visible; }, 20));
  Click(CY_InviteTeamMenu->OkButton);
  EXPECT_TRUE(Wrote("0D 08 01 C2 27 09 00", accepted))
      << ::testing::PrintToString(WrittenFrom(accepted));
  ASSERT_TRUE(RunUntil([&] { return g_Player->TeamLeaderId == second; }, 3000))
      << ::testing::PrintToString(game.Failures());
  EXPECT_EQ(g_Player->TeamRole, 2);
  EXPECT_FALSE(CY_InviteTeamMenu->Visible);
}

}  // namespace

}  // namespace social_road_test
