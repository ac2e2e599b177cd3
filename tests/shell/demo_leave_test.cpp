// The demo server's answer to the leave request: it ends the connection.
#include <gtest/gtest.h>

#include <string>

#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "shell/DZ_SessionMessages.h"
#include "transport_fixture.h"

namespace {

using testing_support::TransportTest;

class DemoLeaveTest : public TransportTest {
 protected:
  void TearDown() override { SessionOpen = false; }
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

}  // namespace
