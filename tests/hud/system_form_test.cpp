/*
 * Checks how a pending server switch or re-login held by the system form is started, kept and
 * dropped. The form is mostly reached as the program reaches it, through callbacks put into
 * globals: the first fixture installs the session steps and drives them with TFCtrl, the second
 * installs the log-in callbacks and calls them under a fake clock. SwitchState carries the
 * progress: 0 is nothing pending, 1 is waiting and 2 is started. Both fixtures set the global form
 * pointer before installing, and reset it and the callbacks at the end.
 */
#include "hud/Se_SystemForm.h"

#include <gtest/gtest.h>

#include "common/message_box_recorder.h"
#include "common/temp_folder.h"
#include "common/web_page_recorder.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/LoginNeighbours.h"

namespace system_form_test {

namespace {

class SystemFormTest : public ::testing::Test {
 protected:
  SystemFormTest() {
    Se_SystemForm = &form;
    InstallSystemFormSession();
  }
  // The steps and callbacks are globals that outlive the test, so they are emptied before the form
  // they work on is destroyed.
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
  form.SavedPassword = "secret";
  ctrl.EnterGame();
  EXPECT_EQ(form.SwitchState, 0);
  // The re-login's account and password live only while the request is pending.
  EXPECT_TRUE(form.SavedAccount.empty());
  EXPECT_TRUE(form.SavedPassword.empty());
  // The disconnect notice reaches it the same way.
  form.SwitchState = 2;
  // State 2, a switch already started, is dropped just as a waiting one is.
  FlowNeighbours.ClearPendingRequest();
  EXPECT_EQ(form.SwitchState, 0);
}

// The flag survives only if the pending name is not empty and equals the current server's name.
// Two empty names are equal but still give 0.
TEST_F(SystemFormTest, TheSceneEntryKeepsThePendingSwitchOnlyOnTheNamedServer) {
  struct Case {
    const char* pending;
    const char* current;
    uint8_t flag;
  } cases[] = {{"A", "A", 1}, {"A", "B", 0}, {"", "", 0}, {"", "A", 0}};
  for (const Case& c : cases) {
    // Starts from the opposite of the expected flag, so a scene entry that left it alone would
    // fail in every case.
    form.PendingServerSwitch = 1 - c.flag;
    form.PendingServerName = c.pending;
    form.CurrentServerName = c.current;
    ctrl.EnterScene();
    EXPECT_EQ(form.PendingServerSwitch, c.flag) << c.pending << "/" << c.current;
    // The pending name is used up by the scene entry whether or not it matched.
    EXPECT_TRUE(form.PendingServerName.empty());
    EXPECT_EQ(form.CurrentServerName, c.current);
  }
}

// The steps were installed while the form existed, and the pointer is cleared afterwards, so they
// have to cope with a null pointer at the time of the call. InGame shows that EnterGame still does
// its own work.
TEST_F(SystemFormTest, WithoutTheWindowNothingHappens) {
  Se_SystemForm = nullptr;
  EXPECT_NO_THROW(ctrl.EnterScene());
  EXPECT_NO_THROW(ctrl.EnterGame());
  EXPECT_EQ(ctrl.InGame, 1);
}

}  // namespace

namespace {

class SystemFormLoginTest : public ::testing::Test {
 protected:
  SystemFormLoginTest() {
    Se_SystemForm = &form;
    InstallSystemFormLogin();
  }
  ~SystemFormLoginTest() override {
    Se_SystemForm = nullptr;
    LoginNeighbours = TLoginNeighbours{};
  }
  platform::FakeClock clock;
  // Takes the clock by reference, so it must stay declared after it; it is then also destroyed
  // first.
  platform::ScopedClock scoped{clock};
  TSe_SystemForm form;
};

// A switch is due when it is waiting, is timed and 3000 milliseconds have passed: not at 2999, but
// at exactly 3000. Once started it is no longer due, although the time is still past.
TEST_F(SystemFormLoginTest, TheSwitchIsDueThreeSecondsAfterItsTimerAndNeverOnceStarted) {
  EXPECT_FALSE(LoginNeighbours.IsPendingDue());
  form.SwitchState = 1;
  form.PendingTimed = true;
  form.PendingTick = clock.GetTickCount();
  clock.Advance(2999);
  EXPECT_FALSE(LoginNeighbours.IsPendingDue());
  clock.Advance(1);
  EXPECT_TRUE(LoginNeighbours.IsPendingDue());
  LoginNeighbours.SwitchStarted();
  EXPECT_EQ(form.SwitchState, 2);
  EXPECT_FALSE(LoginNeighbours.IsPendingDue());
}

// Without an address there is nowhere to go, so both states fall back to 0; with one, both move on
// to 2.
TEST_F(SystemFormLoginTest, AMoveWithoutAnAddressEndsThePendingStateAndKeepsNoPassword) {
  struct Case {
    const char* address;
    uint8_t state;
    uint8_t relogin;
  } cases[] = {{"", 0, 0}, {"10.0.0.9", 2, 2}};
  for (const Case& c : cases) {
    form.SetPendingRequest("player1", "secret1");
    form.SwitchToGroup95 = 1;
    form.Group95Address = c.address;
    LoginNeighbours.SwitchStarted();
    EXPECT_EQ(form.SwitchState, c.state) << c.address;
    EXPECT_EQ(form.ReloginState, c.relogin) << c.address;
    // The log-in has taken them either way.
    EXPECT_TRUE(form.SavedAccount.empty());
    EXPECT_TRUE(form.SavedPassword.empty());
    // Clears the state left by this case, so the next one starts with nothing pending.
    form.ClearPending();
  }
}

TEST_F(SystemFormLoginTest, TheSwitchTargetComesFromTheServerListOnly) {
  // An older address is put in first, so the test sees the callback replace it.
  form.SwitchAddress = "6.6.6.6";
  LoginNeighbours.SetSwitchTargetAddress("1.2.3.4");
  LoginNeighbours.SetSwitchTargetName("zu");
  EXPECT_EQ(LoginNeighbours.SwitchAddress(), "1.2.3.4");
  EXPECT_EQ(form.Group95Name, "zu");
}

// Of the four calls only the two with an http or https address reach the recorder, in the order of
// the calls. OpenUrlWithText is held to the same rule, and its address is the second argument.
TEST_F(SystemFormLoginTest, ThePasswordAnswersPagesOpenAsWebPagesOnly) {
  testing_support::WebPageRecorder pages;
  LoginNeighbours.OpenUrl("file:///etc/passwd");
  LoginNeighbours.OpenUrl("x; rm -rf /");
  LoginNeighbours.OpenUrlWithText("text", "https://example.test/pay");
  LoginNeighbours.OpenUrl("http://example.test/");
  EXPECT_EQ(pages.urls,
            (std::vector<std::string>{"https://example.test/pay", "http://example.test/"}));
}

}  // namespace

}  // namespace system_form_test
