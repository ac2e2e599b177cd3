// The demo server's events: a click on the sample town's elder plays its talk line, the
// request for the next step ends the event, a click on another event NPC ends its event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eventwriters/sample_elder.h"
#include "peer/DemoScript.h"
#include "peer/ScriptedPeer.h"
#include "shell/DZ_SessionMessages.h"
#include "transport_fixture.h"

namespace {

using testing_support::HexBytes;
using testing_support::TransportTest;

class DemoEventTest : public TransportTest {
 protected:
  DemoEventTest() {
    InstallSessionMessages(connect);
    connect.RegisterMajorHandler(20, [this](const TMessageContext&, TMessageView& m) {
      answers.push_back("\x14" + std::string(m.bytes()));
    });
  }
  // The event messages the peer sends, from their major byte on, after the requests.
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

TEST_F(DemoEventTest, TheEldersTalkIsOneLineAndTheNextStepEndsIt) {
  const std::string elder("\x14\x01\x01\x00", 4);
  const std::string next("\x14\x06", 2);
  EXPECT_EQ(Answers({elder, next}),
            (std::vector<std::string>{
                HexBytes("14 07"),
                peer::EventTalkStep(eventwriters::kSampleElderNpc, eventwriters::kSampleElderTalk),
                HexBytes("14 08")}));
  // The step: kind 1 (talk), sub-kind 3 (an NPC speaks), the elder, its talk id.
  EXPECT_EQ(peer::EventTalkStep(1, 1), HexBytes("14 01 00 0000 01 01 03 0100 01 00000000 0100 00"));
}

TEST_F(DemoEventTest, AnotherNpcsEventEndsAtOnce) {
  EXPECT_EQ(Answers({std::string("\x14\x01\x02\x00", 4)}),
            std::vector<std::string>{HexBytes("14 08")});
}

}  // namespace
