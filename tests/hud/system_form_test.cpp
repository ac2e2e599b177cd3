#include "hud/Se_SystemForm.h"

#include <gtest/gtest.h>

#include "common/message_box_recorder.h"
#include "common/temp_folder.h"
#include "shell/DZ_Ctrl.h"

namespace {

class SystemFormTest : public ::testing::Test {
 protected:
  SystemFormTest() {
    Se_SystemForm = &form;
    InstallSystemFormSession();
  }
  ~SystemFormTest() override {
    Se_SystemForm = nullptr;
    FlowSteps.Clear();
    FlowNeighbours = TFlowNeighbours{};
  }

  testing_support::TempFolder folder{true};
  testing_support::MessageBoxRecorder boxes;
  TSe_SystemForm form;
  TFCtrl ctrl;
};

TEST_F(SystemFormTest, TheGameScreenDropsThePendingRequest) {
  form.SwitchState = 1;
  form.SavedAccount = "player1";
  ctrl.EnterGame();
  EXPECT_EQ(form.SwitchState, 0);
  EXPECT_EQ(form.SavedAccount, "player1");
  // The disconnect notice reaches it the same way.
  form.SwitchState = 2;
  FlowNeighbours.ClearPendingRequest();
  EXPECT_EQ(form.SwitchState, 0);
}

TEST_F(SystemFormTest, TheSceneEntryKeepsThePendingSwitchOnlyOnTheNamedServer) {
  struct Case {
    const char* pending;
    const char* current;
    uint8_t flag;
  } cases[] = {{"A", "A", 1}, {"A", "B", 0}, {"", "", 0}, {"", "A", 0}};
  for (const Case& c : cases) {
    form.PendingServerSwitch = 1 - c.flag;
    form.PendingServerName = c.pending;
    form.CurrentServerName = c.current;
    ctrl.EnterScene();
    EXPECT_EQ(form.PendingServerSwitch, c.flag) << c.pending << "/" << c.current;
    EXPECT_TRUE(form.PendingServerName.empty());
    EXPECT_EQ(form.CurrentServerName, c.current);
  }
}

TEST_F(SystemFormTest, WithoutTheWindowNothingHappens) {
  Se_SystemForm = nullptr;
  EXPECT_NO_THROW(ctrl.EnterScene());
  EXPECT_NO_THROW(ctrl.EnterGame());
  EXPECT_EQ(ctrl.InGame, 1);
}

}  // namespace
