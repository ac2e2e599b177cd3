// The demo server's door: the sample town's lit door sends the player to the small map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"
#include "peer/ScriptedPeer.h"
#include "shell/DZ_SessionMessages.h"
#include "transport_fixture.h"

namespace {

using testing_support::TransportTest;

class DemoDoorTest : public TransportTest {
 protected:
  DemoDoorTest() {
    InstallSessionMessages(connect);
    connect.RegisterMajorHandler(12, [this](const TMessageContext&, TMessageView& m) {
      changes.push_back("\x0C" + std::string(m.bytes()));
    });
  }
  // The scene changes the peer sends, from their major byte on, after the zone requests.
  std::vector<std::string> Answers(const std::vector<std::string>& requests) {
    peer::ScriptedPeer peer;
    peer.Serve(peer::MakeDemoScript().Game);
    std::string error;
    EXPECT_TRUE(peer.Listen(&error)) << error;
    peer.Start();
    changes.clear();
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
    return changes;
  }

  std::vector<std::string> changes;
};

TEST_F(DemoDoorTest, TheDoorZoneTakesThePlayerToTheSmallMapOnce) {
  const std::string toSmallMap =
      peer::SceneChangeMessage(peer::kDemoOwnId, mapwriters::kSampleTileMap,
                               peer::kSmallMapArrivalX, peer::kSmallMapArrivalY, 0, 0);
  EXPECT_EQ(Answers({std::string("\x14\x08\x01\x00", 4), std::string("\x14\x04\x01\x00", 4)}),
            std::vector<std::string>{toSmallMap});
  EXPECT_EQ(Answers({std::string("\x14\x04\x01\x00", 4)}), std::vector<std::string>{toSmallMap});
}

TEST_F(DemoDoorTest, TheArrivalInTheSmallMapIsAnsweredWithTheSceneShown) {
  int shown = 0;
  connect.RegisterHandler(5, 4, [&](const TMessageContext&, TMessageView&) { ++shown; });
  // An arrival before the door and a second one after it are not answered.
  Answers({std::string("\x0C\x01", 2), std::string("\x14\x08\x01\x00", 4),
           std::string("\x0C\x01", 2), std::string("\x0C\x01", 2)});
  EXPECT_EQ(shown, 1);
}

TEST_F(DemoDoorTest, OtherZonesAndCutRequestsAreNotAnswered) {
  EXPECT_TRUE(Answers({std::string("\x14\x08\x02\x00", 4), std::string("\x14\x08\x01", 3),
                       std::string("\x14\x04", 2)})
                  .empty());
}

}  // namespace
