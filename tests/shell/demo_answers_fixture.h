#pragma once
// The demo server's answers to a few requests: its script on loopback, the transport wired to
// it, and every message of one major that comes back kept from its major byte on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "shell/DZ_SessionMessages.h"
#include "transport_fixture.h"

namespace testing_support {

class DemoAnswersTest : public TransportTest {
 protected:
  // Keeps the server's messages of `major`.
  explicit DemoAnswersTest(uint8_t major) {
    InstallSessionMessages(connect);
    connect.RegisterMajorHandler(major, [this, major](const TMessageContext&, TMessageView& m) {
      answers.push_back(static_cast<char>(major) + std::string(m.bytes()));
    });
  }
  // The kept messages after the requests (each from its major byte on).
  std::vector<std::string> Answers(const std::vector<std::string>& requests) {
    peer::ScriptedPeer peer;
    peer.Serve(peer::MakeDemoScript().Game);
    std::string error;
    EXPECT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
    answers.clear();
    transport.SetSocket(nullptr);
    EXPECT_TRUE(transport.Open(peer.address(), peer.port(), &error)) << error;
    SessionOpen = true;
    ctrl.LoggedIn = 1;
    for (const std::string& request : requests) connect.SedWholeMessage(request);
    // A leave request closes the connection: everything before it was answered.
    connect.SedMessage(23, 54, 0);
    for (int i = 0; i < 4000 && ctrl.LoggedIn == 1; ++i) {
      transport.TcpSocket()->Wait(2);
      transport.Poll();
      Frame();
    }
    SessionOpen = false;
    peer.Stop();
    EXPECT_TRUE(peer.Finish()) << ::testing::PrintToString(peer.Failures());
    return answers;
  }

  std::vector<std::string> answers;
};

}  // namespace testing_support
