// Fireworks: forty slots, the burst each shell kind turns into, the hit rectangle that lives
// one frame, bursts that stay on their map point or their screen point while the view
// scrolls, and the burst sounds.
#include "world/HL_Fireworks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "map_fixture.h"
#include "shell/CreationTable.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_GameGlobals.h"
#include "sound/sound_fixture.h"

namespace fireworks_test {

namespace {

using testing_support::MapTest;

constexpr uint32_t kStepMs = 30;

// Registers a picture of `rows` rows of 30 x 20, resident.
void AddStrip(TSe_CachePicDB& cache, const std::string& name, int rows) {
  cache.RegisterBmpStream(testing_support::FlatBmp(30, 20 * rows, 0x809060), name, true, 0);
}

void AddFireworkPictures(TSe_CachePicDB& cache) {
  AddStrip(cache, "Shell", 2);
  AddStrip(cache, "S10797", 10);
  AddStrip(cache, "S10241", 19);
  AddStrip(cache, "S10767", 13);
}

// A shell that stands at (x, y) for two frames of 30 ms, colour-keyed.
TLightSetup Shell(int32_t x, int32_t y) {
  TLightSetup s;
  s.Name = "Shell";
  s.FrameInterval = 30;
  s.Alpha = 255;
  s.X = x;
  s.Y = y;
  s.FramesInStrip = 2;
  s.FirstFrame = 1;
  s.LastFrame = 2;
  return s;
}

class FireworksTest : public MapTest {
 protected:
  FireworksTest() { AddFireworkPictures(cache_); }
  void Update(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_.Advance(kStepMs);
      ClearFrame();
      fireworks_.UpdateFireworks(*map_, Frame());
    }
  }
  // Launches a shell at (400, 300) on the screen and runs the frames until its burst starts.
  void ToBurst(THL_EffectManage& fireworks, uint8_t kind) {
    ASSERT_TRUE(fireworks.AddFirework(Shell(400, 300), kind, kAnchorScreen, *map_));
    for (int i = 0; i < 2; ++i) {
      clock_.Advance(kStepMs);
      fireworks.UpdateFireworks(*map_, Frame());
    }
  }

  THL_EffectManage fireworks_;
};

TEST_F(FireworksTest, FortyInFlightTheFortyFirstDroppedAndASlotFreeAgainAfterItsBurst) {
  for (int i = 0; i < THL_EffectManage::kSlots; ++i)
    ASSERT_TRUE(fireworks_.AddFirework(Shell(100 + 10 * i, 300), 1, kAnchorMap, *map_)) << i;
  EXPECT_EQ(fireworks_.Busy(), 40);
  EXPECT_FALSE(fireworks_.AddFirework(Shell(400, 300), 1, kAnchorMap, *map_));

  // The shells turn into their bursts in their slots: still busy.
  Update(2);
  EXPECT_EQ(fireworks_.Slot(40).PicName, "S10797");
  EXPECT_EQ(fireworks_.Busy(), 40);
  EXPECT_FALSE(fireworks_.AddFirework(Shell(400, 300), 1, kAnchorMap, *map_));

  // A burst of ten frames switches itself off after its last; its slot is free again.
  Update(9);
  EXPECT_EQ(fireworks_.Busy(), 40);
  Update(1);
  EXPECT_EQ(fireworks_.Busy(), 0);
  EXPECT_TRUE(fireworks_.Slot(1).Free);
  EXPECT_EQ(fireworks_.Slot(1).Kind, 0);
  EXPECT_TRUE(fireworks_.AddFirework(Shell(400, 300), 3, kAnchorMap, *map_));
  EXPECT_EQ(fireworks_.Busy(), 1);
  // Nothing is left to free: the count stays at what is busy.
  Update(40);
  EXPECT_EQ(fireworks_.Busy(), 0);
}

TEST_F(FireworksTest, EachShellKindTurnsIntoItsBurst) {
  EXPECT_EQ(kFireworkBursts.size(), 3u);
  struct Case {
    uint8_t kind;
    const char* picture;
    int32_t interval;
    double speed;
    uint8_t rows, first, last;
    int32_t below;
    uint8_t anchor;
  } cases[] = {
      {1, "S10797", 10, 0.0, 10, 1, 10, 30, kAnchorMap},
      {2, "S10241", 10, 0.0, 19, 8, 12, 65, kAnchorScreen},
      {3, "S10767", 50, 5.0, 13, 1, 13, 85, kAnchorMap},
  };
  for (const Case& c : cases) {
    THL_EffectManage fireworks;
    ToBurst(fireworks, c.kind);
    const TEffectLight& burst = fireworks.Slot(1);
    EXPECT_EQ(burst.PicName, c.picture);
    EXPECT_EQ(burst.FrameInterval, c.interval) << c.picture;
    EXPECT_EQ(burst.Speed, c.speed) << c.picture;
    EXPECT_EQ(burst.Alpha, 25) << c.picture;
    EXPECT_EQ(burst.Motion, kLightOneShot) << c.picture;
    EXPECT_EQ(burst.FramesInStrip, c.rows) << c.picture;
    EXPECT_EQ(burst.FirstFrame, c.first) << c.picture;
    EXPECT_EQ(burst.LastFrame, c.last) << c.picture;
    EXPECT_EQ(burst.FrameHeight, 20) << c.picture;
    EXPECT_EQ(TPoint(burst.X, burst.Y), TPoint(400, 300 + c.below)) << c.picture;
    EXPECT_EQ(burst.Anchor, c.anchor) << c.picture;
    EXPECT_EQ(burst.Kind, 0) << c.picture;
    EXPECT_FALSE(burst.Free);
    EXPECT_EQ(fireworks.Busy(), 1);
  }
}

TEST_F(FireworksTest, TheBurstsHitRectangleLivesOneFrameAroundTheShellsEndInTheWorld) {
  map_->ViewX = 100;
  map_->ViewY = 50;
  // The shell ends at (400, 300) on the screen: (500, 350) in the world.
  ToBurst(fireworks_, 1);
  struct Case {
    int32_t x, y;
    uint8_t kind;
  } cases[] = {{545, 350, 1}, {550, 350, 0}, {450, 350, 1}, {449, 350, 0},
               {500, 320, 1}, {500, 319, 0}, {500, 379, 1}, {500, 380, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(fireworks_.HitFirework(c.x, c.y), c.kind) << c.x << "," << c.y;
  EXPECT_EQ(fireworks_.HitRectCount(), 1);
  Update();
  EXPECT_EQ(fireworks_.HitFirework(500, 350), 0);
  EXPECT_EQ(fireworks_.HitRectCount(), 0);
}

TEST_F(FireworksTest, KindTwoAndThreeHitRectanglesAreWiderAndKindThreesLower) {
  struct Case {
    uint8_t kind;
    TRect inside;  // the first and last points inside, each way
  } cases[] = {{2, {340, 260, 459, 339}}, {3, {340, 280, 459, 359}}};
  for (const Case& c : cases) {
    THL_EffectManage fireworks;
    ToBurst(fireworks, c.kind);
    const TRect& r = c.inside;
    EXPECT_EQ(fireworks.HitFirework(r.Left, r.Top), c.kind);
    EXPECT_EQ(fireworks.HitFirework(r.Right, r.Bottom), c.kind);
    EXPECT_EQ(fireworks.HitFirework(r.Left - 1, r.Top), 0);
    EXPECT_EQ(fireworks.HitFirework(r.Right + 1, r.Bottom), 0);
    EXPECT_EQ(fireworks.HitFirework(r.Left, r.Top - 1), 0);
    EXPECT_EQ(fireworks.HitFirework(r.Right, r.Bottom + 1), 0);
  }
}

TEST_F(FireworksTest, BurstsOnTheMapFollowItWhileTheViewScrollsAndKindTwoStaysOnTheScreen) {
  struct Case {
    uint8_t kind;
    TPoint shown;  // the burst's bottom centre after the view moved by (100, 50)
  } cases[] = {{1, {300, 280}}, {2, {400, 365}}, {3, {300, 335}}};
  for (const Case& c : cases) {
    map_->ViewX = 0;
    map_->ViewY = 0;
    THL_EffectManage fireworks;
    ToBurst(fireworks, c.kind);
    map_->ViewX = 100;
    map_->ViewY = 50;
    clock_.Advance(kStepMs);
    ClearFrame();
    fireworks.UpdateFireworks(*map_, Frame());
    EXPECT_EQ(Drawn(), Bounds(c.shown.X - 15, c.shown.Y - 20, 30, 20)) << int(c.kind);
  }
}

TEST_F(FireworksTest, AShellOnTheMapBurstsWhereItsMapPointHasGone) {
  // Launched over the map at view (0, 0); the view moves before the shell ends.
  ASSERT_TRUE(fireworks_.AddFirework(Shell(400, 300), 1, kAnchorMap, *map_));
  Update();
  map_->ViewX = 100;
  map_->ViewY = 50;
  Update();
  const TEffectLight& burst = fireworks_.Slot(1);
  EXPECT_EQ(TPoint(burst.X, burst.Y), TPoint(300, 280));
  EXPECT_EQ(burst.StartView, TPoint(100, 50));
  // Still the same world point.
  EXPECT_EQ(fireworks_.HitFirework(445, 300), 1);
  EXPECT_EQ(fireworks_.HitFirework(450, 300), 0);
}

TEST_F(FireworksTest, HitRectangleNumbersOutsideTheTableAndEmptyOnesChangeNothing) {
  for (int i = 0; i < 41; ++i) fireworks_.AddHitRect(100 * i, 100, 2, 10, 10);
  EXPECT_EQ(fireworks_.HitRectCount(), 40);
  EXPECT_EQ(fireworks_.HitFirework(4000, 100), 0);  // the 41st was not taken
  EXPECT_EQ(fireworks_.HitFirework(3900, 100), 2);
  for (int n : {0, 41, -1, 1000}) fireworks_.ClearHitRect(n);
  EXPECT_EQ(fireworks_.HitRectCount(), 40);
  fireworks_.ClearHitRect(5);
  fireworks_.ClearHitRect(5);  // already empty
  EXPECT_EQ(fireworks_.HitRectCount(), 39);
  EXPECT_EQ(fireworks_.HitRect(5).Kind, 0);
  // The rectangles after the emptied one are still found.
  EXPECT_EQ(fireworks_.HitFirework(3900, 100), 2);
  // A kind-0 rectangle holds nothing and takes no place.
  fireworks_.AddHitRect(400, 100, 0, 10, 10);
  EXPECT_EQ(fireworks_.HitRectCount(), 39);
  fireworks_.AddHitRect(400, 100, 3, 10, 10);
  EXPECT_EQ(fireworks_.HitRect(5).Kind, 3);
  // Far-away centres and sizes stay within range.
  fireworks_.ClearHitRect(5);
  fireworks_.AddHitRect(INT32_MAX, INT32_MIN, 1, INT32_MAX, INT32_MAX);
  EXPECT_EQ(fireworks_.HitRect(5).Rect, (TRect{0, INT32_MIN, INT32_MAX, -1}));
  for (int n = 1; n <= 40; ++n) fireworks_.ClearHitRect(n);
  fireworks_.ClearHitRect(1);
  EXPECT_EQ(fireworks_.HitRectCount(), 0);
}

TEST_F(FireworksTest, TheCreationTableMakesTheManagerAndItsStepJoinsTheFramesEffects) {
  TForm1 form([](const TDisplayRequest&) { return std::unique_ptr<platform::Display>(); });
  ClearCreationEntries();
  InstallFireworks();
  EXPECT_EQ(RegisteredCreationNumbers(), std::vector<int>{46});
  CreateTableEntries(1, 48);
  ASSERT_NE(FireworksManage, nullptr);
  ASSERT_TRUE(FireworksManage->AddFirework(Shell(400, 300), 1, kAnchorScreen, *map_));

  // The effects phase draws it into the frame buffer, over the map's view.
  Map = map_.get();
  FrameBuffer = frame_.data();
  clock_.Advance(kStepMs);
  form.Frame.Run(TFramePhase::kEffects, TFramePhase::kEffects);
  EXPECT_NE(Pixel(400, 290), 0);
  clock_.Advance(kStepMs);
  form.Frame.Run(TFramePhase::kEffects, TFramePhase::kEffects);
  EXPECT_EQ(FireworksManage->Slot(1).PicName, "S10797");
  // Without a map the step waits.
  Map = nullptr;
  clock_.Advance(kStepMs);
  form.Frame.Run(TFramePhase::kEffects, TFramePhase::kEffects);
  EXPECT_EQ(FireworksManage->Slot(1).FrameCounter, 0);

  FrameBuffer = nullptr;
  FreeTableEntries();
  EXPECT_EQ(FireworksManage, nullptr);
  ClearCreationEntries();
}

// The burst sounds with the sound manager running.
class FireworkSoundTest : public testing_support::SoundTest {
 protected:
  FireworkSoundTest() {
    CachePicDB = &cache_;
    AddFireworkPictures(cache_);
  }
  ~FireworkSoundTest() override { CachePicDB = nullptr; }
  void Burst(uint8_t kind) {
    THL_EffectManage fireworks;
    ASSERT_TRUE(fireworks.AddFirework(Shell(400, 300), kind, kAnchorScreen, map_));
    for (int i = 0; i < 2; ++i) {
      clock_.Advance(kStepMs);
      fireworks.UpdateFireworks(map_, PackedTarget(frame_.data(), 800, 600));
    }
    ASSERT_EQ(fireworks.Slot(1).Kind, 0);
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_{clock_};
  TSe_CachePicDB cache_;
  TMap map_;
  std::vector<uint16_t> frame_ = std::vector<uint16_t>(size_t{800} * 600, 0);
};

TEST_F(FireworkSoundTest, ABurstPlaysItsSoundWhenTheFileIsThere) {
  WriteWave("sound/SEB0153.wav");
  Burst(1);
  ASSERT_EQ(PlayingSlots(), std::vector<int>{8});
  EXPECT_EQ(Slot(8).FileName(), "sound\\SEB0153.wav");
  // The other two are missing: skipped.
  Burst(2);
  Burst(3);
  EXPECT_EQ(PlayingSlots(), std::vector<int>{8});
}

}  // namespace

}  // namespace fireworks_test
