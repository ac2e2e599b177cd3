// Battle effect sprites on the fake clock: the four play modes forward and backward, loops,
// late frames, delays by step and by time, the arc's height, the direction flight's pictures
// by band, the pictures loaded from the archives listed for release, and frames drawn keyed
// and translucent where the shake puts them, compared with the frame alone drawn there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "fight/CH_BattleGround.h"
#include "fight/CH_Light.h"
#include "fight/DZ_Fight.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"

namespace battle_light_test {

namespace {

using testing_support::ScopedGlobal;

constexpr int kW = 800;
constexpr int kH = 600;
// The second colour keeps blue at 0x80, so it stays distinct from this pure green and only the
// corner pixel matches the key.
constexpr uint32_t kKey = 0x00FF00;
// Four frames of 10 x 10, one colour each, with a keyed corner.
constexpr uint32_t kFrameColours[] = {0xF00000, 0x00F000 | 0x80, 0x0000F0, 0xF0F000};

// Row by row in a 10 x 10 frame, index 99 is the last pixel of the last row. The first pixel stays
// free because the strips use it as a mark.
std::vector<uint32_t> FramePixels(uint32_t colour) {
  std::vector<uint32_t> pixels(100, colour);
  pixels[99] = kKey;
  return pixels;
}

// Stacks the four frames downwards into a 10 x 40 picture, so frame n covers rows 10(n-1) up to
// 10n. The first pixel is overwritten after stacking: 0x000008 has blue 8, which becomes 1 once
// the low three bits are dropped for 16-bit colour.
std::string Strip(uint32_t first) {
  std::vector<uint32_t> pixels;
  for (const uint32_t colour : kFrameColours) {
    const std::vector<uint32_t> frame = FramePixels(colour);
    pixels.insert(pixels.end(), frame.begin(), frame.end());
  }
  pixels[0] = first;
  return picwriters::MakeBmp24(10, 40, pixels);
}

class BattleLightTest : public ::testing::Test {
 protected:
  BattleLightTest()
      : scoped_(clock_), cache_(CachePicDB, &pictures_), manageGlobal_(g_FightManage, &manage_) {
    pictures_.RegisterBmpStream(Strip(kFrameColours[0]), "S10101", true, 0);
    // A first pixel of 16-bit value 1 marks a translucent strip.
    pictures_.RegisterBmpStream(Strip(0x000008), "S10102", true, 0);
    // The same frames as separate pictures, "frame1" to "frame4", give the drawing test a
    // reference that needs no source rectangle. The first one gets the mark pixel too, to match
    // the first frame of S10102.
    for (size_t n = 0; n < 4; ++n) {
      std::vector<uint32_t> pixels = FramePixels(kFrameColours[n]);
      if (n == 0) pixels[0] = 0x000008;
      pictures_.RegisterBmpStream(picwriters::MakeBmp24(10, 10, pixels),
                                  "frame" + std::to_string(n + 1), true, 0);
    }
  }
  // The field is a global that outlives the fixture; left set, its shake would carry over into the
  // next test.
  ~BattleLightTest() override { g_FightField.reset(); }

  // A sprite of the four-frame strip standing at (x, y), started.
  CH_TLight Started(uint8_t first, uint8_t last, uint8_t playMode, int32_t frameTime = 100,
                    const std::string& name = "S10101") {
    // The start takes an Update of its own: with delay 0 it moves State from 0 to 1, and the first
    // frame is shown by a later Update, once the frame time has passed. Path is filled from index
    // 1, so a sprite that stands still has one point, at its own place.
    CH_TLight light;
    light.PictureName = name;
    light.Setup(4, first, last, 400, 300, 0, 0, 255, 0, frameTime, playMode, 0, 0, false);
    light.Path[1] = {400, 300};
    light.PathCount = 1;
    light.Update(0);
    EXPECT_EQ(light.State, 1);
    return light;
  }
  // Turns the bottom edge of the source rectangle back into a frame number: a bottom of 20 with
  // frames 10 high is frame 2. An emptied rectangle gives 0, and the height is tested first
  // because a sprite without a picture would divide by zero.
  static int Shown(const CH_TLight& light) {
    return light.FrameHeight == 0 ? 0 : light.SourceRect.Bottom / light.FrameHeight;
  }
  // The frames shown while the sprite runs, one frame time apart, at most `steps`.
  std::vector<int> Run(CH_TLight& light, int steps, uint32_t ms = 100) {
    // The clock moves before each Update, and the Update that takes State away from 1 adds
    // nothing. A sprite of four frames played once therefore gives four entries and ends on the
    // fifth step.
    std::vector<int> shown;
    for (int n = 0; n < steps; ++n) {
      clock_.Advance(ms);
      light.Update(0);
      if (light.State != 1) break;
      shown.push_back(Shown(light));
    }
    return shown;
  }

  // The clock, the pictures and the manager are each declared before the guard built on them.
  // Members are destroyed in reverse order, so each guard goes while its object still exists.
  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TSe_CachePicDB pictures_;
  ScopedGlobal<TSe_CachePicDB*> cache_;
  TFightManage manage_;
  ScopedGlobal<TFightManage*> manageGlobal_;
};

// Backward play needs no flag: a first frame above the last one reverses the order. State 2 means
// the sprite has ended, 1 that it still runs.
TEST_F(BattleLightTest, PlayModesForwardAndBackward) {
  struct TModeCase {
    const char* name;
    uint8_t first, last, mode, loops;
    std::vector<int> shown;
    bool ends;
  };
  // Rows that do not end list exactly ten frames because Run is given ten steps below; the two
  // numbers must change together. In mode 1 a loop count of 2 ends after 2 x 4 frames, while 0
  // sets no end.
  const TModeCase cases[] = {
      {"once forward", 1, 4, 3, 0, {1, 2, 3, 4}, true},
      {"once backward", 4, 1, 3, 0, {4, 3, 2, 1}, true},
      {"two loops", 1, 4, 1, 2, {1, 2, 3, 4, 1, 2, 3, 4}, true},
      {"endless loops", 2, 3, 1, 0, {2, 3, 2, 3, 2, 3, 2, 3, 2, 3}, false},
      {"held on the last", 1, 3, 2, 0, {1, 2, 3, 3, 3, 3, 3, 3, 3, 3}, false},
      {"one frame held", 2, 4, 4, 0, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, false},
      // Without animation the first frame stays shown from the start.
      {"no animation", 1, 4, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false},
      {"an unknown mode", 3, 4, 7, 0, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, false},
  };
  for (const TModeCase& c : cases) {
    // Started has no parameter for loops, so the count is set on the running sprite, before any
    // frame has been shown.
    CH_TLight light = Started(c.first, c.last, c.mode);
    light.Loops = c.loops;
    // Mode 4 waits more than the frame time.
    const std::vector<int> shown = Run(light, 10, c.mode == 4 ? 101 : 100);
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(light.State, c.ends ? 2 : 1) << c.name;
  }
}

// A step shows the current frame and then moves on by the whole frame times that have passed. At
// 250 ms with a frame time of 100, frame 1 is shown and 1 + 2 = 3 comes next; at 130 ms it is 2.
TEST_F(BattleLightTest, LateFramesSkipAndAFrameTimeOfZeroStepsOneAFrame) {
  struct TTimingCase {
    const char* name;
    int32_t frameTime;
    uint32_t wait;
    int shown;  // the frame shown
    int next;   // the frame after it
  };
  const TTimingCase cases[] = {
      {"early", 100, 99, 1, 1},          {"on time", 100, 100, 1, 2},
      {"a little late", 100, 130, 1, 2}, {"two and a half late", 100, 250, 1, 3},
      {"frame time 0", 0, 0, 1, 2},
  };
  for (const TTimingCase& c : cases) {
    CH_TLight light = Started(1, 4, 3, c.frameTime);
    // Emptied so that Shown gives 0 unless this Update sets the rectangle itself.
    light.SourceRect = {};
    clock_.Advance(c.wait);
    light.Update(0);
    // The early row waits 99 of 100 ms and must leave the rectangle empty, so its table value is
    // not compared. The row with frame time 0 also waits less than 100 but does show its frame,
    // hence the second condition.
    EXPECT_EQ(Shown(light), c.wait < 100 && c.frameTime > 0 ? 0 : c.shown) << c.name;
    EXPECT_EQ(light.CurrentFrame, c.next) << c.name;
  }
  // The clock stands still here, so it is the calls to Update that step the frames.
  CH_TLight zero = Started(1, 4, 3, 0);
  EXPECT_EQ(Run(zero, 10, 0), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(BattleLightTest, DelaysByStepAndByTime) {
  CH_TLight byStep;
  byStep.PictureName = "S10101";
  // The delay is the argument before the last. This one, 30, is compared with the step number
  // handed to Update: 29 leaves the sprite waiting and 30 starts it.
  byStep.Setup(4, 1, 4, 0, 0, 0, 0, 255, 0, 100, 3, 0, 30, false);
  byStep.Update(29);
  EXPECT_EQ(byStep.State, 0);
  byStep.Update(30);
  EXPECT_EQ(byStep.State, 1);
  EXPECT_TRUE(byStep.PictureReady);
  EXPECT_EQ(byStep.FrameWidth, 10);
  EXPECT_EQ(byStep.FrameHeight, 10);

  CH_TLight byTime;
  byTime.Setup(4, 1, 4, 0, 0, 0, 0, 255, 0, 100, 3, 0, 500, false);
  byTime.Reset();
  clock_.Advance(499);
  // One millisecond short of the delay. The next call starts the sprite at 500 ms although its
  // step number is 0, so the clock decides here and not the step.
  byTime.Update(200);
  EXPECT_EQ(byTime.State, 0);
  clock_.Advance(1);
  byTime.Update(0);
  EXPECT_EQ(byTime.State, 1);
  EXPECT_FALSE(byTime.PictureReady) << "no picture named: it runs without one";
}

// The picture exists and loads, so the frame count of 0 alone is what leaves no frame height to
// cut the strip by. The sprite must still start, update and draw without dividing by it.
TEST_F(BattleLightTest, AStripOfNoFramesRunsWithoutAPicture) {
  CH_TLight light;
  light.PictureName = "S10101";
  light.Setup(0, 1, 4, 400, 300, 0, 0, 255, 0, 100, 1, 0, 0, false);
  light.Update(0);
  ASSERT_EQ(light.State, 1);
  std::vector<uint16_t> frame(size_t{kW} * kH, 0);
  for (int n = 0; n < 5; ++n) {
    clock_.Advance(100);
    light.Update(0);
    light.Draw(PackedTarget(frame.data(), kW, kH));
  }
  EXPECT_EQ(frame, std::vector<uint16_t>(size_t{kW} * kH, 0));
}

// Three outcomes of a load: already in the cache, fetched from an archive, and found nowhere. Just
// the fetched one goes on the manager's list, so releasing the effects does not name a picture
// that was cached before.
TEST_F(BattleLightTest, PicturesFromTheArchivesAreListedForRelease) {
  testing_support::TempFolder folder(true);
  folder.Write("pic/fx.Bmg", picwriters::MakeArchive({{"S10103.bmp", Strip(0xF00000)}}));
  pictures_.LoadArchive("pic\\fx.Bmg");
  CH_TLight cached;
  cached.LoadPicture("S10101");
  CH_TLight loaded;
  loaded.LoadPicture("S10103");
  EXPECT_TRUE(loaded.PictureReady);
  // The picture height is that of the whole strip, 4 x 10, not of one frame.
  EXPECT_EQ(loaded.PictureHeight, 40);
  CH_TLight missing;
  missing.LoadPicture("S10199");
  EXPECT_FALSE(missing.PictureReady);
  EXPECT_EQ(missing.PictureWidth, 0);
  EXPECT_EQ(manage_.EffectPicNames, (std::vector<std::string>{"S10103"}));
  manage_.ReleaseEffectPictures();
  EXPECT_TRUE(manage_.EffectPicNames.empty());
}

TEST_F(BattleLightTest, TheArcIsHighestInItsMiddle) {
  struct TArcCase {
    int32_t x;
    float factor;
    int32_t lift;
  };
  // Over a segment from 0 to 200 the lift is 0 at both ends and 83 in the middle. The curve is not
  // straight: a quarter of the way gives 66, far more than half the peak. A factor of 0.5 brings
  // 83 down to 42.
  const TArcCase cases[] = {{100, 1, 83}, {0, 1, 0}, {200, 1, 0}, {100, 0.5f, 42}, {50, 1, 66}};
  for (const TArcCase& c : cases) {
    CH_TLight light;
    light.BeginSegment(0, 0, 200, 0);
    // Set after BeginSegment, so that ArcLift reads the table's x against the segment's ends.
    light.PosX = c.x;
    light.ArcFactor = c.factor;
    light.ArcLift();
    EXPECT_EQ(light.Lift, c.lift) << c.x << " " << c.factor;
  }
}

TEST_F(BattleLightTest, DirectionBandsByArcSide) {
  struct TBandCase {
    double e;
    bool up;
    uint8_t side;
    int direction;
  };
  // The same kind of value maps to different numbers by rising or falling and by side. From 0.866
  // on the rows expect 0, which lies outside the 1 to 16 used for pictures.
  const TBandCase cases[] = {
      {0, true, 1, 16},    {0.05, false, 0, 8}, {0.1, true, 1, 15},   {0.2, false, 0, 7},
      {0.25, true, 0, 2},  {0.5, false, 1, 10}, {0.707, true, 1, 13}, {0.8, false, 0, 5},
      {0.866, true, 1, 0}, {3.0, false, 0, 0},
  };
  for (const TBandCase& c : cases)
    EXPECT_EQ(DirectionBand(c.e, c.up, c.side), c.direction) << c.e << " " << c.side;
}

TEST_F(BattleLightTest, ADirectionFlightTurnsItsPictureAsItRises) {
  // All sixteen pictures have the same pixels, so the name behind the sprite's picture index is
  // what tells them apart. Numbers below 10 are padded to two digits.
  for (int direction = 1; direction <= 16; ++direction) {
    const std::string name =
        "S512" + std::string(direction < 10 ? "0" : "") + std::to_string(direction) + "L";
    pictures_.RegisterBmpStream(Strip(0xF00000), name, true, 0);
  }
  CH_TLight light;
  light.PictureName = "S51205L";
  light.PictureNumber = 51205;
  light.Setup(4, 1, 4, 100, 300, 0, 0, 255, 1.0, 100, 1, 2, 0, false);
  light.Path[1] = {100, 300};
  light.Path[2] = {500, 300};
  light.PathCount = 2;
  light.ArcFactor = 1;
  light.Update(0);
  ASSERT_EQ(light.State, 1);
  std::vector<std::string> names;
  for (int n = 0; n < 7; ++n) {
    clock_.Advance(30);
    light.Update(0);
    names.push_back(pictures_.GetPicName(light.Picture));
  }
  // The sprite starts as 05 but is turned from the first step on. The numbers run down while it
  // rises, wrapping from 01 to 16, and jump to 08 at the seventh step as it starts to fall.
  EXPECT_EQ(names, (std::vector<std::string>{"S51203L", "S51202L", "S51202L", "S51202L", "S51201L",
                                             "S51216L", "S51208L"}));
  EXPECT_EQ(light.FacingKind, 1);
  // The bound of 20 makes a flight that never ends fail on State instead of hanging the test.
  for (int n = 0; n < 20 && light.State == 1; ++n) {
    clock_.Advance(30);
    light.Update(0);
  }
  EXPECT_EQ(light.State, 2) << "the flight ends at its target";
  EXPECT_EQ(light.PosX, 500);
  EXPECT_EQ(light.PathIndex, 2);
}

TEST_F(BattleLightTest, APathOfPointsIsWalkedAndTheLastKept) {
  CH_TLight light;
  // At speed 0.5, a step of 100 ms covers 50 pixels. The first leg of 100 takes two steps; the
  // second is 40 long, so the third step would overshoot and lands on the point instead.
  light.Setup(4, 1, 4, 0, 0, 0, 0, 255, 0.5, 100, 1, 1, 0, false);
  light.Path[1] = {0, 0};
  light.Path[2] = {100, 0};
  light.Path[3] = {100, 40};
  light.PathCount = 3;
  light.Update(0);
  std::vector<TPoint> points;
  for (int n = 0; n < 8; ++n) {
    clock_.Advance(100);
    light.Update(0);
    points.push_back({light.PosX, light.PosY});
  }
  EXPECT_EQ(
      points,
      (std::vector<TPoint>{
          {50, 0}, {100, 0}, {100, 40}, {100, 40}, {100, 40}, {100, 40}, {100, 40}, {100, 40}}));
  // Reaching the last point switches the path off, and the index stays on that point.
  EXPECT_EQ(light.PathMode, 0);
  EXPECT_EQ(light.PathIndex, 3);
}

TEST_F(BattleLightTest, FramesAreDrawnKeyedOrTranslucentWhereTheShakePutsThem) {
  g_FightField = std::make_unique<TFightField>(0);
  for (const bool translucent : {false, true}) {
    g_FightField->ShakeX = 3;
    g_FightField->ShakeY = -2;
    CH_TLight light = Started(1, 4, 3, 100, translucent ? "S10102" : "S10101");
    EXPECT_EQ(light.Translucent, translucent);
    Run(light, 2);  // frame 2 shown
    ASSERT_EQ(Shown(light), 2);
    // A background that is not black lets the keyed corner show through visibly and gives the
    // translucent frame something to blend with.
    std::vector<uint16_t> drawn(size_t{kW} * kH, 0x1234);
    light.Draw(PackedTarget(drawn.data(), kW, kH));
    std::vector<uint16_t> expected(size_t{kW} * kH, 0x1234);
    const int index = pictures_.GetPicIndex("frame2");
    const TDrawTarget target = PackedTarget(expected.data(), kW, kH);
    if (translucent) {
      // The sprite is centred on its point: 400 - 10 / 2 = 395 across and 300 - 5 = 295 down, with
      // the shake added.
      pictures_.DrawPicRectAlpha(index, 395 + 3, 295 - 2, {0, 0, 10, 10}, 30, target);
    } else {
      pictures_.DrawPicToBuf(index, 395 + 3, 295 - 2, target);
    }
    EXPECT_EQ(drawn, expected) << translucent;
    // Without this, a sprite and a reference that both drew nothing would pass.
    EXPECT_NE(drawn, std::vector<uint16_t>(size_t{kW} * kH, 0x1234));
  }
  // Wholly above and left of the screen, or beyond its far corner: nothing is drawn.
  CH_TLight away = Started(1, 4, 3);
  Run(away, 1);
  // The shake of (3, -2) is still set. Even moved by it, the first rectangle ends at row -2 and
  // the second starts at column 835.
  for (const TRect bounds : {TRect{-20, -20, 0, 0}, TRect{832, 640, 842, 650}}) {
    away.BoundLeft = bounds.Left;
    away.BoundTop = bounds.Top;
    away.BoundRight = bounds.Right;
    away.BoundBottom = bounds.Bottom;
    std::vector<uint16_t> frame(size_t{kW} * kH, 0);
    CH_TLight copy = away;
    copy.Draw(PackedTarget(frame.data(), kW, kH));
    EXPECT_EQ(frame, std::vector<uint16_t>(size_t{kW} * kH, 0));
  }
}

}  // namespace

}  // namespace battle_light_test
