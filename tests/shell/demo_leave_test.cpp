// The demo server's ways out of the game: the leave request and walking onto the sample
// town's exit end the connection; the next connection logs in again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eventwriters/sample_exit.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "shell/DZ_SessionMessages.h"
#include "transport_fixture.h"

namespace demo_leave_test {

namespace {

using testing_support::TransportTest;

class DemoLeaveTest : public TransportTest {
 protected:
  void TearDown() override { SessionOpen = false; }

  void Connect(const peer::ScriptedPeer& peer) {
    std::string error;
    transport.SetSocket(nullptr);
    ASSERT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
    SessionOpen = true;
    ctrl.LoggedIn = 1;
  }
  // Frames until the peer drops the connection (false when it does not).
  bool RunUntilDropped() {
    for (int i = 0; i < 4000 && ctrl.LoggedIn == 1; ++i) {
      transport.TcpSocket()->Wait(2);
      transport.Poll();
      Frame();
    }
    return ctrl.LoggedIn == 0;
  }
  // A walk report 6/1 to a map point, as the player sends it.
  static std::string WalkTo(uint16_t x, uint16_t y) {
    return std::string{6,
                       1,
                       4,
                       static_cast<char>(x & 0xFF),
                       static_cast<char>(x >> 8),
                       static_cast<char>(y & 0xFF),
                       static_cast<char>(y >> 8),
                       5,
                       7};
  }
};

TEST_F(DemoLeaveTest, TheLeaveRequestEndsTheConnection) {
  peer::ScriptedPeer peer;
  peer.Serve(peer::MakeDemoScript().Game);
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  peer.Start();
  transport.SetSocket(nullptr);
  ASSERT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
  InstallSessionMessages(connect);
  SessionOpen = true;
  ctrl.LoggedIn = 1;
  connect.SedMessage(23, 54, 0);
  for (int i = 0; i < 4000 && ctrl.LoggedIn == 1; ++i) {
    transport.TcpSocket()->Wait(2);
    transport.Poll();
    Frame();
  }
  EXPECT_EQ(ctrl.LoggedIn, 0);
  peer.Stop();
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
}

TEST_F(DemoLeaveTest, WalkingOntoTheExitEndsTheConnectionAndTheNextOneLogsInAgain) {
  using eventwriters::OnSampleExit;
  static_assert(OnSampleExit(180, 1180) && OnSampleExit(219, 1219));
  static_assert(!OnSampleExit(179, 1180) && !OnSampleExit(220, 1200) && !OnSampleExit(200, 1220));
  peer::ScriptedPeer peer;
  peer.SetConnections(2);
  peer.Serve(peer::MakeDemoScript().Game);
  std::string error;
  ASSERT_TRUE(peer.Listen(&error)) << error;
  peer.Start();
  // The session-open request and the server's name, recorded.
  connect.RegisterMajorBuilder(0, [](TMessageWriter&, uint8_t, int32_t) { return true; });
  std::vector<std::string> answers;
  connect.RegisterHandler(1, 9,
                          [&](const TMessageContext&, TMessageView&) { answers.push_back("1/9"); });
  connect.RegisterHandler(
      1, 12, [&](const TMessageContext&, TMessageView&) { answers.push_back("1/12"); });
  Connect(peer);
  connect.SedWholeMessage(WalkTo(800, 560));  // the entry point: walking on
  connect.SedWholeMessage(WalkTo(200, 1200));
  EXPECT_TRUE(RunUntilDropped());
  // The second connection is answered from the start: the server's name and its accounts.
  Connect(peer);
  connect.SedMessage(0, 0, 0);
  for (int i = 0; i < 4000 && answers.size() < 2; ++i) {
    transport.TcpSocket()->Wait(2);
    transport.Poll();
    Frame();
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"1/9", "1/12"}));
  peer.Stop();
  EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
  ASSERT_GE(peer.Received().size(), 3u);
  EXPECT_EQ(peer.Received()[0], WalkTo(800, 560));
  EXPECT_EQ(peer.Received()[1], WalkTo(200, 1200));
}

}  // namespace

}  // namespace demo_leave_test
