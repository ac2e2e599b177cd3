// The demo server's GPS: a recorded point is answered with that point in the sample town, the
// teleport to a point takes the player to the small map once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_answers_fixture.h"
#include "mapwriters/sample_maps.h"
#include "peer/DemoScript.h"
#include "peer/SceneMessageWriters.h"

namespace demo_gps_test {

namespace {

using testing_support::DemoAnswersTest;

class DemoGpsPointTest : public DemoAnswersTest {
 protected:
  DemoGpsPointTest() : DemoAnswersTest(74) {}
};

class DemoGpsTeleportTest : public DemoAnswersTest {
 protected:
  DemoGpsTeleportTest() : DemoAnswersTest(12) {}
};

TEST_F(DemoGpsPointTest, ARecordedPointComesBackInTheTown) {
  // Point 2 of the item in slot 3: scene 10001 (11 27), x 400 (90 01), y 300 (2C 01).
  EXPECT_EQ(Answers({std::string("\x4A\x01\x03\x02", 4), std::string("\x4A\x01\x03", 3)}),
            std::vector<std::string>{std::string("\x4A\x01\x02\x11\x27\x90\x01\x2C\x01", 9)});
}

TEST_F(DemoGpsTeleportTest, TheTeleportTakesThePlayerToTheSmallMapOnce) {
  const std::string toSmallMap =
      peer::SceneChangeMessage(peer::kDemoOwnId, mapwriters::kSampleTileMap,
                               peer::kSmallMapArrivalX, peer::kSmallMapArrivalY, 0, 0);
  EXPECT_EQ(Answers({std::string("\x4A\x02\x03", 3), std::string("\x4A\x02\x03\x01", 4),
                     std::string("\x4A\x02\x03\x01", 4)}),
            std::vector<std::string>{toSmallMap});
}

}  // namespace

}  // namespace demo_gps_test
