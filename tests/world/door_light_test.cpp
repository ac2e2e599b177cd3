// Door lights.
#include "world/CY_Door.h"

#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "map_fixture.h"
#include "shell/MiniGameNeighbours.h"

namespace door_light_test {

namespace {

using testing_support::FlatBmp;
using testing_support::MapTest;

// The pictures must be in the cache before a test adds a light, because AddLight goes by picture
// name. Add passes a kind's own frame count, time and alpha on, so tests vary just the point.
class DoorLightTest : public MapTest {
 protected:
  DoorLightTest() {
    // "DoorLight": 13 frames of 60 x 60.
    std::vector<uint32_t> strip(size_t(60) * 780, 0xECD26C);
    // The strip heights fix the frame sizes: 780 rows over 13 frames make 60, and 160 rows over 4
    // frames make 40.
    WritePictures({{"DoorLight.bmp", picwriters::MakeBmp24(60, 780, strip)},
                   {"SmallDoorLight.bmp", FlatBmp(40, 160, 0xECD26C)}});
    // The game's list files preload them; a light only looks its picture up.
    cache_.LoadNames({"DoorLight", "SmallDoorLight"}, kMrgBmp, false, 0);
  }
  void Add(const TDoorLightKind& kind, int32_t x, int32_t y) {
    door_.AddLight(kind.PicName, x, y, kind.FrameCount, kind.FrameTime, kind.AlphaLevel);
  }
  TCY_Door door_;
};

TEST_F(DoorLightTest, TheKindsOfDoorLight) {
  ASSERT_NE(DoorLightOfKind(1), nullptr);
  EXPECT_EQ(DoorLightOfKind(1)->PicName, "DoorLight");
  EXPECT_EQ(DoorLightOfKind(1)->FrameCount, 13);
  EXPECT_EQ(DoorLightOfKind(2)->PicName, "SmallDoorLight");
  EXPECT_EQ(DoorLightOfKind(2)->FrameCount, 4);
  EXPECT_EQ(DoorLightOfKind(2)->FrameTime, 300);
  EXPECT_EQ(DoorLightOfKind(2)->AlphaLevel, 24);
  EXPECT_EQ(DoorLightOfKind(0), nullptr);
  EXPECT_EQ(DoorLightOfKind(3), nullptr);
}

// Slot 0 is a spare, so lights fill slots 1 to 30: the thirtieth, added with i = 29, stands at X
// 290. ClearLights must keep the spare.
TEST_F(DoorLightTest, AThirtyFirstLightIsIgnored) {
  ASSERT_NE(door_.Lights[0], nullptr);  // the spare in slot 0
  for (int i = 0; i < 31; ++i) Add(*DoorLightOfKind(2), 10 * i, 100);
  EXPECT_EQ(door_.Count, 30);
  EXPECT_EQ(door_.Lights[30]->X, 290);
  door_.ClearLights();
  EXPECT_EQ(door_.Count, 0);
  EXPECT_EQ(door_.Lights[1], nullptr);
  EXPECT_NE(door_.Lights[0], nullptr);
}

TEST_F(DoorLightTest, ALightStandsCentredOnItsPoint) {
  Add(*DoorLightOfKind(1), 400, 300);
  const TCY_DoorLight& light = *door_.Lights[1];
  EXPECT_EQ(light.FrameWidth, 60);
  EXPECT_EQ(light.FrameHeight, 60);
  door_.DrawLights(*map_, Frame());
  // Its top edge 45 above the point (60 - 60 div 4), centred across it.
  EXPECT_EQ(Drawn(), (TRect{370, 255, 430, 315}));

  // The light keeps its map point and the view origin is taken off when drawing: 370 - 100 = 270
  // and 255 - 50 = 205.
  ClearFrame();
  map_->SetViewOrigin(100, 50);
  door_.DrawLights(*map_, Frame());
  EXPECT_EQ(Drawn(), (TRect{270, 205, 330, 265}));
}

// The point decides, edges included, and not the picture: at x 801 a frame 40 wide would still
// reach back to column 781, yet nothing is drawn.
TEST_F(DoorLightTest, OnlyLightsWhosePointIsOnTheScreenAreDrawn) {
  struct Case {
    int32_t x, y;
    bool drawn;
  };
  const Case cases[] = {{800, 300, true}, {801, 300, false}, {0, 300, true}, {-1, 300, false},
                        {400, 600, true}, {400, 601, false}, {400, 0, true}, {400, -1, false}};
  map_->SetViewOrigin(0, 0);
  for (const Case& c : cases) {
    door_.ClearLights();
    ClearFrame();
    Add(*DoorLightOfKind(2), c.x, c.y);
    door_.DrawLights(*map_, Frame());
    EXPECT_EQ(Drawn() != TRect{}, c.drawn) << c.x << "," << c.y;
  }
}

TEST_F(DoorLightTest, FramesChangeEvery300Milliseconds) {
  Add(*DoorLightOfKind(1), 400, 300);
  TCY_DoorLight& light = *door_.Lights[1];
  door_.DrawLights(*map_, Frame());  // the stamp starts long past: the first draw moves on
  ASSERT_EQ(light.Frame, 1);
  // The draw after 299 ms must leave the time stamp alone, or the 1 ms that follows would not
  // complete the 300.
  for (int frame = 2; frame <= 14; ++frame) {
    clock_.Advance(299);
    door_.DrawLights(*map_, Frame());
    ASSERT_EQ(light.Frame, (frame - 1) % 13) << frame;
    clock_.Advance(1);
    door_.DrawLights(*map_, Frame());
    ASSERT_EQ(light.Frame, frame % 13) << frame;  // after frame 12 comes 0
  }
}

TEST_F(DoorLightTest, StripsOfNoFramesUnknownPicturesAndMiniGames) {
  // A frame count of 0 is taken as 1, so the frame is the whole strip of 160 rows.
  door_.AddLight("SmallDoorLight", 400, 300, 0, 300, 24);
  EXPECT_EQ(door_.Lights[1]->FrameCount, 1);
  EXPECT_EQ(door_.Lights[1]->FrameHeight, 160);
  // An unknown picture still takes a slot, with index -1, and the last draw shows that it adds
  // nothing to the frame.
  door_.AddLight("NoSuchLight", 400, 300, 4, 300, 24);
  EXPECT_EQ(door_.Lights[2]->PicIndex, -1);

  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
  door_.DrawLights(*map_, Frame());
  EXPECT_EQ(Drawn(), TRect{});
  MiniGameNeighbours.RunningOp = nullptr;
  MapNeighbours.PuzzleActive = [] { return true; };
  door_.DrawLights(*map_, Frame());
  EXPECT_EQ(Drawn(), TRect{});
  // With both hooks empty again the same lights appear, so it was the hooks that held the drawing
  // back.
  MapNeighbours.PuzzleActive = nullptr;
  door_.DrawLights(*map_, Frame());
  EXPECT_EQ(Drawn(), (TRect{380, 180, 420, 340}));  // one frame of 160: 120 above, 40 below
}

}  // namespace

}  // namespace door_light_test
