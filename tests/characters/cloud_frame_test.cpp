// The clouds in the game frame: over the figures, before what lies over them (the door
// lights), and only while the player walks in the open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/FigureFrame.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"
#include "world/se_CloudFloat.h"

namespace cloud_frame_test {

namespace {

class CloudFrameTest : public ::testing::Test {
 protected:
  CloudFrameTest() : scoped_(clock_), frame_(size_t{800} * 600, 0) {
    CachePicDB = &cache_;
    for (int n = 1; n <= 5; ++n) {
      cache_.RegisterBmpStream(
          picwriters::MakeBmp24(200, 100, std::vector<uint32_t>(200 * 100, 0x8090A0)),
          "cloud" + std::to_string(n), true, 0);
    }
    map_.Width = 1200;
    map_.Height = 1200;
    Map = &map_;
    g_Player = &player_;
    FrameBuffer = frame_.data();
    CloudManage = &clouds_;
    clouds_.InitClouds(map_);
    // What lies over the figures is in the phase before the figures join the frame, as the
    // map puts its door lights there at the main form's creation.
    frame_loop_.Add(TFramePhase::kWorldFront, [this] {
      trace_.push_back(std::any_of(frame_.begin(), frame_.end(), [](uint16_t p) { return p != 0; })
                           ? "door lights over clouds"
                           : "door lights alone");
    });
    AddFigureFramePhases(frame_loop_);
  }
  ~CloudFrameTest() override {
    CloudManage = nullptr;
    FrameBuffer = nullptr;
    g_Player = nullptr;
    Map = nullptr;
    CachePicDB = nullptr;
  }
  std::vector<std::string> RunFront() {
    std::fill(frame_.begin(), frame_.end(), uint16_t{0});
    trace_.clear();
    frame_loop_.Run(TFramePhase::kWorldFront, TFramePhase::kWorldFront);
    return trace_;
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TSe_CachePicDB cache_;
  TMap map_;
  TPlayer player_;
  TSe_CloudManage clouds_;
  std::vector<uint16_t> frame_;
  TFrameLoop frame_loop_;
  std::vector<std::string> trace_;
};

TEST_F(CloudFrameTest, TheCloudsComeBeforeTheDoorLightsAndOnlyOnFootInTheOpen) {
  ASSERT_EQ(clouds_.Clouds().size(), 4u);
  EXPECT_EQ(RunFront(), std::vector<std::string>{"door lights over clouds"});
  struct Case {
    uint8_t areaKind, transportMode;
    const char* trace;
  } cases[] = {{0, 0, "door lights over clouds"},
               {0, 2, "door lights alone"},  // sea travel
               {1, 0, "door lights alone"},
               {2, 0, "door lights alone"}};
  for (const Case& c : cases) {
    player_.AreaKind = c.areaKind;
    player_.TransportMode = c.transportMode;
    EXPECT_EQ(RunFront(), std::vector<std::string>{c.trace})
        << int(c.areaKind) << "/" << int(c.transportMode);
  }
  // Without a cloud manager the frame goes on.
  player_.AreaKind = 0;
  player_.TransportMode = 0;
  CloudManage = nullptr;
  EXPECT_EQ(RunFront(), std::vector<std::string>{"door lights alone"});
}

}  // namespace

}  // namespace cloud_frame_test
