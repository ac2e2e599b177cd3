// The GPS item's location points of 74/1.
#include <string>

#include <gtest/gtest.h>

#include "characters/GpsMessages.h"
#include "characters/pet_fixture.h"

namespace gps_messages_test {

namespace {

// Sends type 74 messages as hex through Receive and checks which of the player's numbered GPS
// points change. The constructor installs the GPS handlers on the connection first, so that
// Receive has something to dispatch to.
class GpsMessagesTest : public testing_support::PetTest {
 protected:
  GpsMessagesTest() { InstallGpsMessages(connect_); }
};

TEST_F(GpsMessagesTest, ARecordedPointOverwritesOnlyItsOwnNumber) {
  player_->GpsPoints[1] = {10001, 5, 6};
  player_->GpsPoints[3] = {10003, 7, 8};
  // Point 2: scene 12100 (0x2F44), x 1800 (0x0708), y 1300 (0x0514).
  EXPECT_EQ(Receive(74, "0102442F08071405"), TDispatch::kHandled);
  EXPECT_EQ(player_->GpsPoints[2].SceneId, 12100);
  EXPECT_EQ(player_->GpsPoints[2].X, 1800);
  EXPECT_EQ(player_->GpsPoints[2].Y, 1300);
  EXPECT_EQ(player_->GpsPoints[1].SceneId, 10001);
  EXPECT_EQ(player_->GpsPoints[3].SceneId, 10003);
}

TEST_F(GpsMessagesTest, APointOutsideOneToThreeOrACutMessageChangesNothing) {
  // Numbers 0 and 4 border the accepted range and 255 is the byte's limit; the last message has a
  // good number but lacks the high byte of y.
  for (const std::string& hex : {std::string("0100442F08071405"), std::string("0104442F08071405"),
                                 std::string("01FF442F08071405"), std::string("0102442F080714")}) {
    // Clearing before each message keeps one wrong write from being reported again under the next
    // message's hex.
    player_->GpsPoints = {};
    Receive(74, hex);
    for (const TPlayer::TGpsPoint& point : player_->GpsPoints) EXPECT_EQ(point.SceneId, 0) << hex;
  }
  EXPECT_EQ(Receive(74, "0102442F080714"), TDispatch::kShort);
}

}  // namespace

}  // namespace gps_messages_test
