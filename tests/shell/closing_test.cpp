// Closing the main form: the close question, the leave request 23/54 before the socket
// closes, the client reset and the destruction in its order; and the client reset alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "common/scoped_global.h"
#include "form_fixture.h"
#include "peer/ScriptedPeer.h"
#include "platform/keyboard.h"
#include "platform/ordinary_form.h"
#include "shell/DZ_Ground.h"
#include "shell/DZ_Reset.h"
#include "shell/DZ_SessionMessages.h"
#include "shell/Se_IDPassored.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"

namespace closing_test {

namespace {

using testing_support::FormTest;
using testing_support::HexBytes;

constexpr uint16_t VK_MENU = 0x12, VK_F4 = 0x73;

// The leave request as the socket gets it: framed, then ciphered with the default key.
std::string LeaveOnTheWire() {
  return TFCtrl::EncodeStream(FrameMessage(HexBytes("17 36")), TFCtrl::kDefaultCipherKey);
}

// Answers every close question with OK or Cancel and counts them.
class Answers {
 public:
  explicit Answers(platform::FormReply reply)
      : previous_(platform::SetFormAnswerer([this, reply](platform::OrdinaryForm& form) {
          ++asked;
          return platform::ImmediateAnswerer(reply)(form);
        })) {}
  ~Answers() { platform::SetFormAnswerer(std::move(previous_)); }
  int asked = 0;

 private:
  platform::FormAnswerer previous_;
};

class ClosingTest : public FormTest {
 protected:
  ClosingTest() : FormTest({}, [](TFConnect& c) { InstallSessionMessages(c); }) {
    form.Closing.ClosingPromptExists = [] { return true; };
    form.Closing.DestroyTrace = [this](std::string_view step) { destroyed.emplace_back(step); };
    form.Loader.ShowServerSelection = [this] { ++serverListShown; };
    SessionOpen = true;
  }
  ~ClosingTest() override {
    // The form is destroyed after this fixture's members.
    form.Closing = {};
    form.Loader.ShowServerSelection = nullptr;
    SessionOpen = false;
    platform::ReleaseAllKeys();
    ResetSteps.Clear();
    FlowSteps.Clear();
  }

  std::vector<std::string> destroyed;
  int serverListShown = 0;
};

TEST_F(ClosingTest, CancelChangesNothingAndSendsNothing) {
  Answers cancel(platform::FormReply::kLastButton);
  FCtrl->InGame = 1;
  form.Close();
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_FALSE(form.Closed());
  EXPECT_EQ(FCtrl->InGame, 1);
  EXPECT_TRUE(form.Transport()->SedQueue.empty());
  EXPECT_TRUE(socket.wire.empty());
  EXPECT_FALSE(socket.closed);
  EXPECT_TRUE(destroyed.empty());
}

TEST_F(ClosingTest, ARunOfFramesWhoseCloseIsRefusedGoesOnDrawing) {
  Answers cancel(platform::FormReply::kLastButton);
  form.CloseAfterFrames = 2;
  for (int i = 0; i < 2; ++i) Frame();
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_FALSE(form.Closed());
  Frame();
  EXPECT_EQ(FramesDone, 3);
}

TEST_F(ClosingTest, ARunOfFramesWhoseCloseIsRefusedBehindADialogGoesOnDrawing) {
  Answers cancel(platform::FormReply::kLastButton);
  form.CloseAfterFrames = 2;
  Frame();
  form.FrameTimerProc();
  ASSERT_TRUE(form.ProcessMessage());
  // A dialog open as the run's close arrives: the close waits for it, then is refused.
  form.ModalIdle();
  EXPECT_EQ(cancel.asked, 0);
  while (form.ProcessMessage()) {
  }
  EXPECT_EQ(cancel.asked, 1);
  EXPECT_FALSE(form.Closed());
  Frame();
  EXPECT_EQ(FramesDone, 3);
}

TEST_F(ClosingTest, OkInTheGameSendsTheLeaveRequestThenResetsThenDestroys) {
  Answers ok(platform::FormReply::kDefaultButton);
  FCtrl->InGame = 1;
  std::vector<std::string> order;
  form.Closing.HideQuitBox = [&] { order.push_back("quit box"); };
  form.Closing.AbortExpress = [&] {
    order.push_back(form.Transport()->SedQueue.size() == 1 ? "express after leave" : "express");
  };
  ResetSteps.Add(TResetStep::kWindowResets, [&] {
    order.push_back(socket.wire == LeaveOnTheWire() && socket.closed ? "reset" : "reset early");
  });
  form.Close();
  EXPECT_EQ(ok.asked, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"quit box", "express after leave", "reset"}));
  // Handed over at once, without waiting for the send pace, before the socket closed.
  EXPECT_EQ(socket.wire, LeaveOnTheWire());
  EXPECT_TRUE(socket.closed);
  EXPECT_EQ(serverListShown, 1);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(destroyed.front(), "frame clock");
}

TEST_F(ClosingTest, AltF4HeldAsksNothingAndStillSendsTheLeaveRequest) {
  Answers ok(platform::FormReply::kDefaultButton);
  FCtrl->InGame = 1;
  platform::SetKeyHeld(VK_MENU, true);
  platform::SetKeyHeld(VK_F4, true);
  form.Close();
  EXPECT_EQ(ok.asked, 0);
  EXPECT_EQ(socket.wire, LeaveOnTheWire());
  EXPECT_TRUE(form.Closed());
}

TEST_F(ClosingTest, FromTheLoginScreensNoLeaveRequest) {
  Answers ok(platform::FormReply::kDefaultButton);
  form.Close();
  EXPECT_EQ(ok.asked, 1);
  EXPECT_TRUE(socket.wire.empty());
  EXPECT_EQ(serverListShown, 0);
  EXPECT_TRUE(form.Closed());
}

TEST_F(ClosingTest, BeforeTheClosingPromptExistsNoQuestion) {
  Answers cancel(platform::FormReply::kLastButton);
  form.Closing.ClosingPromptExists = nullptr;
  FCtrl->InGame = 1;
  form.Close();
  EXPECT_EQ(cancel.asked, 0);
  EXPECT_TRUE(form.Closed());
}

TEST_F(ClosingTest, ACloseRequestDuringTheQuestionWaitsForItsAnswer) {
  Answers ok(platform::FormReply::kDefaultButton);
  const platform::FormAnswerer answer = platform::SetFormAnswerer({});
  platform::SetFormAnswerer([&](platform::OrdinaryForm& question) {
    form.Close();  // a quit from behind the question
    EXPECT_FALSE(form.Closed());
    return answer(question);
  });
  FCtrl->InGame = 1;
  form.Close();
  EXPECT_EQ(ok.asked, 1);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(socket.wire, LeaveOnTheWire());
  platform::SetFormAnswerer(answer);
}

TEST_F(ClosingTest, TheCloseMessageClosesOnlyThisForm) {
  Answers ok(platform::FormReply::kDefaultButton);
  form.PostCloseToAll();
  while (form.ProcessMessage()) {
  }
  EXPECT_TRUE(form.Closed());
}

TEST_F(ClosingTest, DestructionRunsInItsOrderAndReleasesTheStillBuffer) {
  Answers ok(platform::FormReply::kDefaultButton);
  form.CopyBufToStillBuf();
  ASSERT_NE(StillBuffer, nullptr);
  std::vector<std::string> saved;
  form.Closing.SaveChatSettings = [&] { saved.push_back("chat"); };
  FCtrl->InGame = 1;
  platform::SetKeyHeld(VK_MENU, true);
  platform::SetKeyHeld(VK_F4, true);
  form.Close();
  EXPECT_EQ(StillBuffer, nullptr);
  // The reset left the game, so the chat settings are not saved a second time.
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(destroyed,
            (std::vector<std::string>{"frame clock", "player activities", "cursor", "managers",
                                      "controller", "windows", "mouse objects", "connection",
                                      "sound", "role shows", "frame buffer", "login background",
                                      "pictures", "still buffer", "sound output", "queues"}));
}

TEST_F(ClosingTest, InTheGameDestructionSavesTheChatSettingsFirst) {
  FCtrl->InGame = 1;
  form.Closing.SaveChatSettings = [&] { destroyed.emplace_back("saved"); };
  form.FormDestroy();
  ASSERT_GE(destroyed.size(), 3u);
  EXPECT_EQ(destroyed[1], "chat settings");
  EXPECT_EQ(destroyed[2], "saved");
}

// The client reset.
class ResetTest : public ClosingTest {};

TEST_F(ResetTest, FromTheServerListTheQueuesStay) {
  form.Transport()->RevQueue.push_back("kept");
  FCtrl->ClosingShown = 0;
  FCtrl->LoggedIn = 1;
  ResetSession();
  EXPECT_EQ(form.Transport()->RevQueue.size(), 1u);
  EXPECT_EQ(FCtrl->ClosingShown, 1);
  EXPECT_EQ(FCtrl->LoggedIn, 0);
  EXPECT_EQ(serverListShown, 1);
  EXPECT_TRUE(socket.closed);
}

TEST_F(ResetTest, InTheGameTheQueuesAreNewAndTheNextPressIsALoginScreenPress) {
  form.Transport()->RevQueue.push_back("dropped");
  FCtrl->RecvBuffer.Append("\xF4\x44");
  FCtrl->InGame = 1;
  FCtrl->LoggedIn = 1;
  FCtrl->DisconnectText = "x";
  form.PendingSwitch = 3;
  form.PendingStep = [] {};
  // The sound stops at once: the reset waits for nothing.
  InstallSoundFlowSteps();
  const uint32_t before = clock.GetTickCount();
  ResetSession();
  EXPECT_EQ(clock.GetTickCount(), before);
  EXPECT_TRUE(form.Transport()->RevQueue.empty());
  EXPECT_EQ(FCtrl->RecvBuffer.Pending(), 0u);
  EXPECT_EQ(FCtrl->InGame, 0);
  EXPECT_EQ(FCtrl->LoggedIn, 0);
  EXPECT_TRUE(FCtrl->DisconnectText.empty());
  EXPECT_EQ(form.PendingSwitch, 0);
  EXPECT_FALSE(form.PendingStep);
  EXPECT_NE(Ground, nullptr);
  // The next press is a login-screen press: the world does not walk.
  int walks = 0;
  form.InputHooks.WalkToMouse = [&](int32_t, int32_t) { ++walks; };
  form.FormReady = 1;
  form.DXDraw1MouseDown(0, ssLeft, 300, 300);
  EXPECT_EQ(walks, 0);
}

TEST_F(ResetTest, AFailingStepIsLoggedAndTheRestStillRuns) {
  FCtrl->InGame = 1;
  FCtrl->LoggedIn = 1;
  ResetSteps.Add(TResetStep::kStopSound, [] { throw std::runtime_error("no sound device"); });
  ResetSteps.Add(TResetStep::kVehicleManager, [] { throw 7; });
  ResetSession();
  EXPECT_TRUE(socket.closed);
  EXPECT_EQ(FCtrl->InGame, 0);
  EXPECT_EQ(FCtrl->LoggedIn, 0);
  EXPECT_EQ(FCtrl->ClosingShown, 1);
  EXPECT_EQ(serverListShown, 1);
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "ErrorLog")) {
    log += folder.Read("ErrorLog/" + entry.path().filename().string());
  }
  EXPECT_NE(log.find("ResetSession stop sound: no sound device"), std::string::npos) << log;
  EXPECT_NE(log.find("ResetSession vehicle manager: unknown exception"), std::string::npos);
}

TEST_F(ResetTest, WhatTheSocketDoesNotTakeIsDropped) {
  FCtrl->InGame = 1;
  form.Transport()->CY_AddSedQueue("\x17\x36");
  form.Transport()->CY_AddSedQueue("\x02\x02");
  socket.takeNext = 3;
  ResetSession();
  EXPECT_EQ(socket.attempts.size(), 1u);
  EXPECT_TRUE(form.Transport()->SedQueue.empty());
  EXPECT_TRUE(socket.closed);
}

// After the peer closed, the closing prompt's back button resets the client; a second
// log-in on a new connection then works.
TEST_F(ResetTest, AfterAPeerCloseTheResetLeadsToASecondLogIn) {
  peer::ScriptedPeer first;
  first.Close();
  std::string error;
  ASSERT_TRUE(first.Listen(&error)) << error;
  first.Start();
  TTransport& transport = *form.Transport();
  transport.SetSocket(nullptr);
  ASSERT_TRUE(transport.Open(first.address(), first.port(), &error)) << error;
  FCtrl->InGame = 1;
  for (int i = 0; i < 2000 && FCtrl->ClosingShown == 0; ++i) {
    transport.TcpSocket()->Wait(2);
    transport.Poll();
  }
  ASSERT_EQ(FCtrl->ClosingShown, 1);
  EXPECT_TRUE(first.Finish());
  ResetSession();  // the back button
  EXPECT_EQ(serverListShown, 1);
  EXPECT_EQ(FCtrl->InGame, 0);

  peer::ScriptedPeer second;
  second.Expect(HexBytes("00"));
  ASSERT_TRUE(second.Listen(&error)) << error;
  second.Start();
  ASSERT_TRUE(transport.Open(second.address(), second.port(), &error)) << error;
  FConnect->SedMessage(0, 0, 0);
  for (int i = 0; i < 2000 && !transport.SedQueue.empty(); ++i) {
    transport.TcpSocket()->Wait(2);
    transport.Poll();
    transport.CY_DelSedQueue();
    clock.Advance(30);
  }
  EXPECT_TRUE(second.Finish()) << ::testing::PrintToString(second.Failures());
}

}  // namespace

namespace {

// A window over the whole screen whose press and key close the program at once, as the
// server list's exit button does.
class QuitWindow : public TSe_Component {
 public:
  QuitWindow() { SetSize(800, 600); }
  void Render(TSe_HInputDevice& Input) override {
    if (HitTest(Input.MouseX, Input.MouseY)) Input.FStopObject = this;
  }
  void MouseDown(TShiftState, int32_t, int32_t) override {
    if (OnRelease == 0) Quit();
  }
  void MouseUp(TShiftState, int32_t, int32_t) override {
    if (OnRelease == 1) Quit();
  }
  void Click() override {
    if (OnRelease == 2) Quit();
  }
  void KeyDown(uint16_t&, TShiftState) override { Quit(); }
  static void Quit() {
    if (!Form1) return;
    Form1->CloseConfirmed = 1;
    Form1->Close();
  }
  int OnRelease = 0;  // 0 the press closes, 1 the release, 2 the click
};

}  // namespace

TEST_F(ClosingTest, AWindowThatClosesTheProgramFromItsOwnPressReturnsThroughLiveObjects) {
  Answers ok(platform::FormReply::kDefaultButton);
  UIHandler->AddForm(std::make_unique<QuitWindow>());
  Frame();
  form.DXDraw1MouseMove(0, 100, 100);
  Frame();
  form.DXDraw1MouseDown(kMouseLeft, 0, 100, 100);
  // The message loop closes once the press has returned.
  EXPECT_FALSE(form.Closed());
  form.ProcessMessage();
  EXPECT_EQ(ok.asked, 0);
  EXPECT_TRUE(form.Closed());
}

class ClosingFromReleaseTest : public ClosingTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClosingFromReleaseTest,
       AWindowThatClosesTheProgramFromItsReleaseOrClickReturnsThroughLiveObjects) {
  Answers ok(platform::FormReply::kDefaultButton);
  auto window = std::make_unique<QuitWindow>();
  window->OnRelease = GetParam();
  UIHandler->AddForm(std::move(window));
  Frame();
  form.DXDraw1MouseMove(0, 100, 100);
  Frame();
  form.DXDraw1MouseDown(kMouseLeft, 0, 100, 100);
  form.DXDraw1MouseUp(kMouseLeft, 0, 100, 100);
  form.DXDraw1Click();
  EXPECT_FALSE(form.Closed());
  form.ProcessMessage();
  EXPECT_TRUE(form.Closed());
}

INSTANTIATE_TEST_SUITE_P(ReleaseAndClick, ClosingFromReleaseTest, ::testing::Values(1, 2));

TEST_F(ClosingTest, AWindowThatClosesTheProgramFromItsOwnKeyReturnsThroughLiveObjects) {
  Answers ok(platform::FormReply::kDefaultButton);
  auto window = std::make_unique<QuitWindow>();
  QuitWindow* raw = window.get();
  UIHandler->AddForm(std::move(window));
  InputDevice->SetFocusObject(raw);
  uint16_t key = 'K';
  form.FormKeyDown(key, 0);
  form.ProcessMessage();
  EXPECT_TRUE(form.Closed());
}

TEST_F(ResetTest, AResetWhileTheMouseWalkIsHeldLetsItGo) {
  FCtrl->InGame = 1;
  HeldWalk = 1;
  ResetSession();
  // The next log-in does not find the player following the mouse by itself.
  EXPECT_EQ(HeldWalk, 0);
}

// A login request of the closed connection waits for nothing: its time-out would close the
// next connection.
TEST_F(ResetTest, TheResetEndsAWaitingLogin) {
  auto account = std::make_unique<TSe_IDPassored>();
  testing_support::ScopedGlobal<TSe_IDPassored*> accountGlobal(Se_IDPassored, account.get());
  account->LoginWait = TLoginWait{true, clock.GetTickCount()};
  ResetSession();
  EXPECT_FALSE(account->LoginWait.Active);
}

// The own player came and the scene was entered, but the game screen had not come when the
// connection dropped: the scene's queues, figures and pending entry go as in the game.
TEST_F(ResetTest, ASceneEnteredBeforeTheGameScreenIsResetAsTheGame) {
  form.Transport()->RevQueue.push_back("of the dead connection");
  FCtrl->LoggedIn = 1;
  FCtrl->EnterTime = 46000.5;
  HeldWalk = 1;
  THuman figure(1);
  form.NearHumans = {&figure};
  form.NearSelectActive = 1;
  ResetSession();
  EXPECT_TRUE(form.Transport()->RevQueue.empty());
  EXPECT_EQ(FCtrl->EnterTime, 0.0);
  EXPECT_EQ(HeldWalk, 0);
  // No pointer to a freed figure stays behind.
  EXPECT_TRUE(form.NearHumans.empty());
  EXPECT_EQ(form.NearSelectActive, 0);
}

TEST_F(ClosingTest, AQuestionAnsweredAfterTheGameWasLeftSendsNothingAndCloses) {
  FCtrl->InGame = 1;
  int asked = 0;
  // While the question is open the session ends (the socket closed, the client reset).
  platform::FormAnswerer previous =
      platform::SetFormAnswerer([&](platform::OrdinaryForm& question) {
        ++asked;
        ResetSession();
        return platform::ImmediateAnswerer(platform::FormReply::kDefaultButton)(question);
      });
  const std::string before = socket.wire;
  form.Close();
  platform::SetFormAnswerer(std::move(previous));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(socket.wire, before);
  EXPECT_TRUE(form.Closed());
}

TEST_F(ClosingTest,
       AltF4AgainAfterTheCloseSendsNoSecondLeaveRequestAndEscWithNoWindowsDoesNothing) {
  FCtrl->InGame = 1;
  uint16_t esc = 0x1B;
  UIHandler->HideAll();
  form.FormKeyDown(esc, 0);
  EXPECT_FALSE(form.Closed());
  platform::SetKeyHeld(VK_MENU, true);
  platform::SetKeyHeld(VK_F4, true);
  form.Close();
  const std::string wire = socket.wire;
  form.Close();
  form.ProcessMessage();
  form.Close();
  EXPECT_EQ(socket.wire, wire);
  EXPECT_EQ(wire, LeaveOnTheWire());
  EXPECT_TRUE(form.Closed());
}

namespace {

// A window whose frame step resets the client, as a time-out would.
class ResettingWindow : public TSe_Component {
 public:
  void Process() override {
    if (armed) {
      armed = false;
      ResetSession();
    }
  }
  bool armed = true;
};

}  // namespace

TEST_F(ResetTest, AResetFromAWindowsFrameStepFinishesTheFrameOnLiveObjects) {
  FCtrl->InGame = 1;
  HeldWalk = 1;
  UIHandler->AddForm(std::make_unique<ResettingWindow>());
  Frame();
  Frame();
  EXPECT_EQ(FCtrl->InGame, 0);
  EXPECT_EQ(serverListShown, 1);
  Frame();
}

}  // namespace closing_test
