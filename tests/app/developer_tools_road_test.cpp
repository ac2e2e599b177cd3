// The developer's tools on the demo road, pressed with the mouse: the gadget launcher's window
// buttons open the teleporter, follower-NPC crafting, GPS and globe windows; the test panel
// opens the furniture adjust tool and the retained-furniture list, shows the team tree and
// stores a test mail in the mail box.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "gm/DZ_DebugMenu.h"
#include "gm/DZ_TestPanel.h"
#include "hud/AllFormManager.h"
#include "hud/GpsForms.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "peer/DemoScript.h"
#include "road_fixture.h"
#include "road_input.h"
#include "road_program.h"
#include "shell/Se_IDPassored.h"
#include "social/MailBox.h"
#include "support/big5_literal.h"
#include "ui/se_Memo.h"

namespace developer_tools_road_test {

namespace {

constexpr uint8_t kLoginKey = 0x5A;

class DeveloperToolsRoadTest : public road_test::TDemoRoad {
 protected:
  void EnterAsDeveloper() {
    ReachAccountWindow();
    ASSERT_NO_FATAL_FAILURE(LogInAs(peer::kDemoDeveloperAccount, kLoginKey));
    ASSERT_NO_FATAL_FAILURE(EnterTown(1));
    ASSERT_TRUE(DZ_TestForm1 && DZ_TestForm1->Visible);
  }
};

TEST_F(DeveloperToolsRoadTest, TheLaunchersButtonsOpenTheirWindows) {
  EnterAsDeveloper();
  Click(DZ_TestForm1->Button("除錯"_b5));
  ASSERT_TRUE(DZ_DebugMenu && DZ_DebugMenu->Visible);
  Click(DZ_DebugMenu->Button("小工具"_b5));
  ASSERT_TRUE(WS_TestForm1 && WS_TestForm1->Visible);
  DZ_DebugMenu->Hide();
  const struct {
    std::string caption;
    std::string_view className;
  } cases[] = {{"傳送器"_b5, "TWS_TransmiForm"},
               {"FNpcMK", "TFNPC_MakeForm"},
               {"GPS", "TGPSForm"},
               {"地球儀"_b5, "TGlobaForm"}};
  // The teleporter lists the places of the way kind a gadget last opened it for (with none
  // it stays away by its own rule): the towns, as a land gadget leaves it.
  ASSERT_NE(WS_TransmiForm, nullptr);
  WS_TransmiForm->Mode = 1;
  // The speaker box the entry left a message in takes the first click that lands on it (the
  // click ends its message), as it would the player's: one click on it first.
  for (TSe_GrBasic* shown : std::vector<TSe_GrBasic*>(UIHandler->Forms)) {
    if (shown->Visible && dynamic_cast<TSe_TalkMsgFormPlus*>(shown) != nullptr)
      Click(road_test::Middle(shown));
  }
  for (const auto& c : cases) {
    TSe_GrBasic* window = RegisteredWindow(c.className);
    ASSERT_NE(window, nullptr) << c.className;
    window->Hide();
    WS_TestForm1->Show();  // on top of what the last button opened
    Frame();
    Click(WS_TestForm1->Button(c.caption));
    std::string over;  // the shown windows under the button, for a failure's message
    const TPoint at = road_test::Middle(WS_TestForm1->Button(c.caption));
    for (const TSe_GrBasic* shown : UIHandler->Forms) {
      const TRect r = shown->GetScreenRect();
      if (shown->Visible && at.X >= r.Left && at.X < r.Right && at.Y >= r.Top && at.Y < r.Bottom)
        over += shown->Name + " ";
    }
    EXPECT_TRUE(window->Visible) << c.caption << " under: " << over;
    window->Hide();
  }
}

TEST_F(DeveloperToolsRoadTest, TheTestPanelsHomeToolsTeamTreeAndTestMail) {
  EnterAsDeveloper();
  Click(DZ_TestForm1->Button("測試"_b5));
  ASSERT_TRUE(TabControl2 && TabControl2->Visible);
  for (const auto& [button, className] :
       {std::pair<const char*, std::string_view>{"Button43", "TRE_FurAdjust"},
        std::pair<const char*, std::string_view>{"Re_LightTest", "TRe_RetainFurForm"}}) {
    TSe_GrBasic* window = RegisteredWindow(className);
    ASSERT_NE(window, nullptr) << className;
    ASSERT_FALSE(window->Visible) << className;
    Click(TabControl2->Button(button));
    EXPECT_TRUE(window->Visible) << className;
    window->Hide();
    Frame();
  }

  Click(TabControl2->Button("Button3"));
  ASSERT_TRUE(TabControl2->TreeView1->Visible);
  const auto& tree = TabControl2->TreeView1->Lines;
  ASSERT_GE(tree.size(), 5u);
  EXPECT_EQ(tree[0], std::to_string(g_Player->Id));
  EXPECT_EQ(tree[1], "  TeamStatus: 0");
  EXPECT_EQ(tree[3], "  PartnerNum: 0");

  ASSERT_NE(MailBox, nullptr);
  const int mails = MailBox->LastIndex();
  clock.ScriptRandom({3, 1, 40});
  Click(TabControl2->Button("Button49"));
  ASSERT_EQ(MailBox->LastIndex(), mails + 1);
  const TMailRecord* mail = nullptr;
  for (int p = 1; p <= MailBox->LastIndex(); ++p) {
    const TMailRecord* stored = MailBox->Received.At(p);
    if (stored && stored->Text.rfind("這只是單純的測試信件之"_b5, 0) == 0) mail = stored;
  }
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ(mail->Text, "這只是單純的測試信件之10000"_b5);
  EXPECT_EQ(mail->Kind, 3);
  EXPECT_EQ(mail->Id, 12);
}

}  // namespace

}  // namespace developer_tools_road_test
