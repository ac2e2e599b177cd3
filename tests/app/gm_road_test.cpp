// The GM tools on the demo road: the game master's role sees the GM form with the online
// list and a player's letter and answers it through the server's round; the developer's role
// gets the test window and opens the debug menu, the MP3 player and the volume window, adds
// money with the money box, warps from the test panel, opens the debug menu's windows and logs
// out.
#include <gtest/gtest.h>

#include <string>

#include "characters/DZ_Player.h"
#include "gm/DZ_DebugMenu.h"
#include "gm/DZ_TestPanel.h"
#include "gm/GmForm.h"
#include "gm/GmManage.h"
#include "items/Se_EquipForm2.h"
#include "quests/MissionForm.h"
#include "quests/jo_OnLineTip.h"
#include "road_fixture.h"
#include "sound/JK_sound_vol.h"
#include "sound/Se_Mp3PlayerForm.h"
#include "trade/BK_Menu.h"

namespace gm_road_test {

namespace {

using road_test::RoadAttackTest;

class GmRoadTest : public RoadAttackTest {
 protected:
  void EnterAs(std::string_view account) {
    Start(1);
    Connect();
    Se_IDPassored->SetCredentials(std::string(account), "pw");
    Se_IDPassored->Login();
    ASSERT_TRUE(RunUntil([] { return Se_SelectCharacter->Visible; }));
    EnterSlot(1);
    InTheTown();
  }
};

TEST_F(GmRoadTest, TheGameMasterAnswersAPlayersLetter) {
  EnterAs(peer::kDemoGmAccount);
  ASSERT_TRUE(RunUntil([] {
    return GmForm->Form.Visible() && GmForm->StringGrid5().cells.size() == 2 &&
           GmForm->StringGrid3().cells.size() == peer::kDemoOthers + 1;
  }));
  EXPECT_EQ(GmForm->Memo1().lines.size(), 2u);
  EXPECT_EQ(GmForm->StringGrid5().cells[1][2], "我的寵物不見了"_b5);

  ASSERT_TRUE(GmForm->Form.ClickRow("StringGrid5", 1));
  GmForm->Edit4().text = "已幫您找回"_b5;
  GmForm->Form.Click("傳送"_b5);
  EXPECT_EQ(GmManage->Replies[1].Slot, 1);
  // 199/1 out, the server's 199/1 back, 199/3 out, 199/7 back frees the entry.
  ASSERT_TRUE(RunUntil([] { return GmManage->Replies[1].Slot == 0; }));
  EXPECT_EQ(GmManage->FindFreeReplySlot(), 1);
}

TEST_F(GmRoadTest, TheDeveloperOpensTheDebugMenuAndTheSoundWindows) {
  EnterAs(peer::kDemoDeveloperAccount);
  ASSERT_NE(DZ_TestForm1, nullptr);
  EXPECT_TRUE(DZ_TestForm1->Visible);
  ASSERT_TRUE(DZ_TestForm1->Press("除錯"_b5));
  ASSERT_TRUE(DZ_DebugMenu->Visible);
  DZ_DebugMenu->Press("Mp3");
  DZ_DebugMenu->Press("音量"_b5);
  Frame();
  EXPECT_TRUE(Se_Mp3PlayerForm && Se_Mp3PlayerForm->Visible);
  EXPECT_TRUE(JK_sound_vol_Form && JK_sound_vol_Form->Visible);
}

// The debug menu's money box: the amount typed is asked for (26/1) and the server pays it.
TEST_F(GmRoadTest, TheDevelopersMoneyBoxAddsTheAmountTyped) {
  EnterAs(peer::kDemoDeveloperAccount);
  ASSERT_TRUE(RunUntil([] { return g_Player->Money == peer::kDemoMoney + peer::kDemoMoneyGift; }))
      << g_Player->Money;
  const int32_t money = g_Player->Money;
  ASSERT_TRUE(DZ_TestForm1->Press("除錯"_b5));
  DZ_DebugMenu->Press("金錢"_b5);
  ASSERT_TRUE(GoldForm && GoldForm->Visible);
  GoldForm->AmountEditor->SetText("1234");
  GoldForm->AddClick();
  ASSERT_TRUE(RunUntil([money] { return g_Player->Money == money + 1234; }))
      << g_Player->Money << " " << ::testing::PrintToString(game.Failures());
}

// The developer's test panel warps the role through the server to the point typed in; the
// debug menu's buttons open the mission marks, the task test, the tips and the character
// windows, and "登出" takes the player back to the server list.
TEST_F(GmRoadTest, TheDeveloperWarpsOpensTheDebugWindowsAndLogsOut) {
  EnterAs(peer::kDemoDeveloperAccount);
  ASSERT_TRUE(DZ_TestForm1 && DZ_TestForm1->Press("測試"_b5));
  ASSERT_TRUE(TabControl2 && TabControl2->Visible);
  TabControl2->Button("Panel4")->OnMouseUp();
  TabControl2->SceneNumEditor->SetText(std::to_string(g_Player->SceneId));
  TabControl2->MapXEditor->SetText("300");
  TabControl2->MapYEditor->SetText("420");
  TabControl2->Button("btTwinkle")->OnMouseUp();
  ASSERT_TRUE(RunUntil([] { return g_Player->PosX == 300 && g_Player->PosY == 420; }))
      << ::testing::PrintToString(game.Failures());
  EXPECT_FALSE(TabControl2->WarpPanelShown());

  ASSERT_TRUE(DZ_TestForm1->Press("除錯"_b5));
  ASSERT_TRUE(DZ_DebugMenu->Visible);
  for (const std::string& caption : {std::string("標記"_b5), std::string("得任務"_b5),
                                     std::string("線上說明"_b5), std::string("裝備"_b5)}) {
    DZ_DebugMenu->Press(caption);
  }

  Frame();
  EXPECT_TRUE(MissionForm && MissionForm->Visible);
  EXPECT_TRUE(jo_GetTask && jo_GetTask->Visible);
  EXPECT_TRUE(jo_OnLineTip && jo_OnLineTip->Visible);
  EXPECT_TRUE(Se_EquipForm2 && Se_EquipForm2->Visible);

  DZ_DebugMenu->Press("登出"_b5);
  ASSERT_TRUE(RunUntil([] { return Se_SelectServer->Visible && FCtrl->InGame == 0; }));
  EXPECT_EQ(FCtrl->LoggedIn, 0);
}

}  // namespace

}  // namespace gm_road_test
