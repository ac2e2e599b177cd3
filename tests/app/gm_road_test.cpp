// The GM tools on the demo road: the game master's role sees the GM form with the online
// list and a player's letter and answers it through the server's round; the developer's role
// gets the test window and opens the debug menu, the MP3 player and the volume window.
#include <gtest/gtest.h>

#include <string>

#include "gm/DZ_DebugMenu.h"
#include "gm/GmForm.h"
#include "gm/GmManage.h"
#include "road_fixture.h"
#include "sound/JK_sound_vol.h"
#include "sound/Se_Mp3PlayerForm.h"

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

}  // namespace

}  // namespace gm_road_test
