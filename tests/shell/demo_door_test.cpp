// The demo server's door: the sample town's lit door sends the player to the small map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_answers_fixture.h"
#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"

namespace demo_door_test {

namespace {

using testing_support::DemoAnswersTest;

class DemoDoorTest : public DemoAnswersTest {
 protected:
  DemoDoorTest() : DemoAnswersTest(12) {}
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

}  // namespace demo_door_test
