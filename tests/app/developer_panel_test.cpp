// The developer test panel and the agreement viewer on the program as it starts: the developer
// test window's button opens them for developer accounts only; what the panel's controls do;
// the loader's preview objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/temp_folder.h"
#include "gm/DZ_TestPanel.h"
#include "road_program.h"
#include "roles/PreviewObjects.h"
#include "shell/DZ_Agree.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Transport.h"
#include "world/CY_Map.h"

namespace developer_panel_test {

namespace {

constexpr uint16_t kF9 = 0x78;
constexpr uint16_t kF10 = 0x79;
constexpr int32_t kDeveloperId = 5;     // account kind 2
constexpr int32_t kGameMasterId = 120;  // account kind 105

class DeveloperPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFeatures();
    form = road_test::MakeProgram();
    form->FormCreate({"2", "0", "0"});
    FCtrl->InGame = 1;
  }
  void TearDown() override { road_test::EndProgram(form); }

  void Key(uint16_t key) {
    uint16_t k = key;
    form->FormKeyDown(k, ssCtrl);
  }
  static void OpenPanel() { ToggleTestPanel(g_Player->Id); }
  static void OpenAgreement() { ToggleAgreeWindow(g_Player->Id); }
  void Press(const char* name) {
    TSe_Button* button = TabControl2->Button(name);
    ASSERT_NE(button, nullptr) << name;
    button->OnMouseUp();
  }
  std::vector<std::string> Sent() const {
    const auto& queue = form->Transport()->SedQueue;
    return {queue.begin(), queue.end()};
  }

  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  std::unique_ptr<TForm1> form;
};

TEST_F(DeveloperPanelTest, TheWindowsOpenForDevelopersOnly) {
  g_Player->Id = kDeveloperId;
  // The game's keys do not open them: the developer test window does.
  Key(kF9);
  Key(kF10);
  EXPECT_EQ(TabControl2, nullptr);
  ASSERT_NE(ft_Agree, nullptr);
  EXPECT_FALSE(ft_Agree->Visible);

  g_Player->Id = kGameMasterId;
  OpenPanel();
  OpenAgreement();
  EXPECT_EQ(TabControl2, nullptr);
  EXPECT_FALSE(ft_Agree->Visible);

  g_Player->Id = kDeveloperId;
  const uint8_t areas = FCtrl->HideEventAreas, debug = FCtrl->DebugSwitch;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  EXPECT_TRUE(TabControl2->Visible);
  EXPECT_EQ(TabControl2->Left, 10);
  EXPECT_EQ(TabControl2->Top, 50);
  EXPECT_NE(FCtrl->HideEventAreas, areas);
  EXPECT_NE(FCtrl->DebugSwitch, debug);
  OpenAgreement();
  EXPECT_TRUE(ft_Agree->Visible);
  OpenPanel();
  OpenAgreement();
  EXPECT_FALSE(TabControl2->Visible);
  EXPECT_FALSE(ft_Agree->Visible);
  EXPECT_EQ(FCtrl->HideEventAreas, areas);
  EXPECT_EQ(FCtrl->DebugSwitch, debug);
}

TEST_F(DeveloperPanelTest, TheSwitchesCounterAndBodyLook) {
  g_Player->Id = kDeveloperId;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  for (int i = 0; i < 6; ++i) Press("Button28");
  EXPECT_EQ(TabControl2->Memo1->Lines, (std::vector<std::string>{"1", "2", "3", "4", "0", "1"}));
  Press("Button4");
  EXPECT_TRUE(TabControl2->Memo1->Data.empty());
  const uint8_t view = Map->TestView, paths = FCtrl->HidePaths, areas = FCtrl->HideEventAreas;
  Press("Button11");
  Press("Button14");
  Press("Button40");
  EXPECT_NE(Map->TestView, view);
  EXPECT_NE(FCtrl->HidePaths, paths);
  EXPECT_NE(FCtrl->HideEventAreas, areas);
  Press("Button6");
  EXPECT_EQ(g_Player->BodyLook, 12);
  TabControl2->Edit1->SetText("x7");
  Press("Button6");
  EXPECT_EQ(g_Player->BodyLook, 12) << "a field that is not a number changes nothing";
  Press("Button8");
  EXPECT_EQ(form->TransitionKind, 5);
  Press("Button44");
  EXPECT_FALSE(TabControl2->Visible);
}

TEST_F(DeveloperPanelTest, RawMessagesAndTheProtocolCapture) {
  g_Player->Id = kDeveloperId;
  OpenPanel();
  ASSERT_NE(TabControl2, nullptr);
  SessionOpen = true;
  Press("Button53");
  ASSERT_EQ(Sent().size(), 6u);
  Press("Button33");
  ASSERT_EQ(Sent().size(), 7u);
  // The captured message goes out once more on the button.
  TabControl2->ReChk_Protocol->OnMouseUp();
  EXPECT_TRUE(form->Transport()->CaptureNext);
  form->Transport()->CY_AddSedQueue(std::string("\x06\x02", 2));
  EXPECT_FALSE(form->Transport()->CaptureNext);
  EXPECT_EQ(form->Transport()->ProtocolCapture, std::string("\x06\x02", 2));
  Press("ReBtn_Protocol");
  ASSERT_EQ(Sent().size(), 9u);
  EXPECT_EQ(Sent()[8], Sent()[7]);
  SessionOpen = false;
}

// The loader's preview objects are made with the program and go with it.
TEST(PreviewObjectsTest, MadeByTheLoaderAndFreedWithTheForm) {
  testing_support::TempFolder folder{true};
  platform::FakeClock clock;
  platform::ScopedClock scoped{clock};
  InstallFeatures();
  std::unique_ptr<TForm1> form = road_test::MakeProgram();
  form->FormCreate({"2", "0", "0"});
  for (const void* made :
       {static_cast<const void*>(ShowHuman1), static_cast<const void*>(ShowHuman2),
        static_cast<const void*>(ShowHuman3), static_cast<const void*>(ShowRoleImage1),
        static_cast<const void*>(ShowRoleImage2)}) {
    EXPECT_NE(made, nullptr);
  }
  EXPECT_EQ(ShowHuman1->ObjectNo, -1);
  road_test::EndProgram(form);
  EXPECT_EQ(ShowHuman1, nullptr);
  EXPECT_EQ(ShowRoleImage2, nullptr);
}

}  // namespace

}  // namespace developer_panel_test
