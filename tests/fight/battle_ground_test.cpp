// The battle ground: the camera's bounds, the ground a fight names (or the fallback), pans
// and paths on the fake clock, follow steps by kind and speed class, the shake offset, and
// the layers drawn where their tops, the camera and the shake put them, and the finished ground
// kept while nothing it is made of changes.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "fight/CH_BattleGround.h"
#include "fight/DZ_Fight.h"
#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"

namespace battle_ground_test {

namespace {

using testing_support::ScopedGlobal;

constexpr int kW = 800;
constexpr int kH = 600;

TSceneRecord GroundScene(uint16_t id, std::array<uint16_t, 3> layers, uint16_t frontTop,
                         uint16_t middleTop) {
  TSceneRecord scene;
  scene.Id = id;
  scene.Name = "ground";
  scene.BattleLayers = layers;
  scene.FightGroundValue = frontTop;
  scene.MiniGameValue = middleTop;
  return scene;
}

class BattleGroundTest : public ::testing::Test {
 protected:
  BattleGroundTest()
      : scoped_(clock_),
        cache_(CachePicDB, &cachePics_),
        scenes_(FSceneData, &sceneTable_),
        manageGlobal_(g_FightManage, &manage_) {
    sceneTable_.Templates = nullptr;
    sceneTable_.Load(datwriters::MakeSceneDat(
        {GroundScene(kHouseTemplateScene, {}, 0, 0), GroundScene(59081, {700, 701, 702}, 752, 300),
         GroundScene(59003, {710, 0, 0}, 700, 0), GroundScene(59004, {720, 721, 722}, 640, 280)}));
    cachePics_.RegisterBmpStream(Flat(1664, 80, 0xC08040), "700", true, 0);
    cachePics_.RegisterBmpStream(Flat(1664, 240, 0x4080C0), "701", true, 0);
  }
  ~BattleGroundTest() override { g_FightField.reset(); }
  static std::string Flat(int w, int h, uint32_t rgb) {
    return picwriters::MakeBmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb));
  }

  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TSe_CachePicDB cachePics_;
  ScopedGlobal<TSe_CachePicDB*> cache_;
  TFSceneData sceneTable_;
  ScopedGlobal<TFSceneData*> scenes_;
  TFightManage manage_;
  ScopedGlobal<TFightManage*> manageGlobal_;
  CH_TBattleGround ground_{kW, kH};
};

TEST_F(BattleGroundTest, TheCameraStaysOnTheGround) {
  EXPECT_EQ(ground_.BattleScreenCentreX, 400);
  EXPECT_EQ(ground_.BattleScreenCentreY, 300);
  ground_.SetCamera(-5, 900);
  EXPECT_EQ(ground_.CameraX, 0);
  EXPECT_EQ(ground_.CameraY, 232);
  ground_.SetCamera(2000, 10);
  EXPECT_EQ(ground_.CameraX, 864);
  EXPECT_EQ(ground_.CameraY, 10);
}

TEST_F(BattleGroundTest, AnUnknownGroundFallsBackToTheWilds) {
  ground_.Load(0);  // scene 59000 is not in the table
  EXPECT_EQ(manage_.BattlePicNames, (std::vector<std::string>{"700", "701", "702"}));
  EXPECT_TRUE(ground_.FrontPresent);
  EXPECT_EQ(ground_.FrontWidth, 1664);
  EXPECT_EQ(ground_.FrontRect, (TRect{0, 0, 1664, 80}));
  EXPECT_TRUE(ground_.MiddlePresent);
  EXPECT_FALSE(ground_.BackPresent);  // "702" is found nowhere
  EXPECT_EQ(ground_.BackPic, -1);
  EXPECT_EQ(ground_.FrontTop, 752);
  EXPECT_EQ(ground_.MiddleTop, 300);
  EXPECT_EQ(ground_.Loaded, 1);
  EXPECT_EQ(ground_.CameraX, 432);
  EXPECT_EQ(ground_.CameraY, 232);
  EXPECT_EQ(ground_.MiddleX, 432);
  EXPECT_EQ(ground_.ViewRect, (TRect{432, 232, 1232, 832}));

  ground_.Load(3);  // scene 59003: a front layer only
  EXPECT_EQ(manage_.BattlePicNames, (std::vector<std::string>{"710", "0", "0"}));
  EXPECT_FALSE(ground_.FrontPresent);
  EXPECT_FALSE(ground_.MiddlePresent);
  EXPECT_EQ(ground_.MiddleWidth, 0);
  EXPECT_EQ(ground_.FrontTop, 700);
}

TEST_F(BattleGroundTest, APanLandsOnItsTargetWithTheMiddleLayerKept) {
  ground_.SetCamera(432, 232);
  ground_.MiddleX = 432;
  ground_.ResetPath();
  ground_.BeginPan(432, 232, 500, 232);
  ground_.BeginPan(0, 0, 0, 0);  // ignored while a pan is set
  EXPECT_EQ(ground_.PanToX, 500);
  clock_.Advance(100);
  ground_.PanStep(0.3);  // 30 pixels, the middle layer 20
  EXPECT_EQ(ground_.CameraX, 462);
  EXPECT_EQ(ground_.MiddleX, 452);
  EXPECT_FALSE(ground_.PanArrived());
  clock_.Advance(200);
  ground_.PanStep(0.3);  // would pass 500
  EXPECT_EQ(ground_.CameraX, 500);
  EXPECT_EQ(ground_.MiddleX, 452);
  EXPECT_EQ(ground_.CameraY, 232);  // the start and target share y: no vertical move
  EXPECT_TRUE(ground_.PanArrived());
}

TEST_F(BattleGroundTest, PathsAndTheirWaits) {
  ground_.ResetPath();
  ground_.PathCount = 0;
  EXPECT_EQ(ground_.RunPath(0), 1);

  ground_.SetCamera(432, 232);
  ground_.PathCount = 2;
  ground_.PathPoint[1] = {442, 232};
  ground_.PathSpeed[1] = 1.0;
  ground_.PathWait[1] = 50;  // motion steps
  ground_.PathPoint[2] = {442, 200};
  ground_.PathSpeed[2] = 1.0;
  ground_.PathWait[2] = 500;  // milliseconds
  ground_.ResetPath();
  clock_.Advance(20);
  EXPECT_EQ(ground_.RunPath(0), 0);
  EXPECT_EQ(ground_.CameraX, 442);
  EXPECT_TRUE(ground_.Arrived);
  EXPECT_EQ(ground_.RunPath(49), 0);
  EXPECT_EQ(ground_.PathStep, 1);
  EXPECT_EQ(ground_.RunPath(50), 0);
  EXPECT_EQ(ground_.PathStep, 2);
  clock_.Advance(40);
  EXPECT_EQ(ground_.RunPath(0), 0);
  EXPECT_EQ(ground_.CameraY, 200);
  clock_.Advance(499);
  ground_.RunPath(200);  // a wait above 100 counts milliseconds, not steps
  EXPECT_EQ(ground_.PathStep, 2);
  clock_.Advance(1);
  ground_.RunPath(0);
  EXPECT_EQ(ground_.RunPath(0), 3);

  // Jump cuts: armed by the reset, the camera centres on the point.
  ground_.PathCount = 1;
  ground_.PathWait[1] = 0;
  ground_.ResetPath();
  ground_.JumpPath(1000, 500, 0);
  EXPECT_EQ(ground_.CameraX, 600);
  EXPECT_EQ(ground_.CameraY, 200);
  EXPECT_EQ(ground_.PathStep, 2);
}

TEST_F(BattleGroundTest, FollowStepsByKindAndClass) {
  ground_.MiddleX = 432;
  ground_.PanDX = 100;
  ground_.PanDY = 0;
  ground_.FollowSpeed = 0.5;
  const double start = clock_.GetTickCount();
  clock_.Advance(100);
  struct Case {
    int kind, speedClass, delay;
    int32_t x, middle;
  } cases[] = {
      {1, 0, 0, 50, 25},   // the field's follow speed, the middle at half of it
      {0, 0, 0, 60, 30},   // class 0
      {2, 1, 0, 80, 40},   // class 1
      {0, 1, 50, 40, 20},  // the delay comes off the time
      {2, 1, 50, 80, 40},  // but not for kind 2
      {0, 5, 0, 0, 0},     // no such class
      {3, 0, 0, 0, 0},     // no such kind
  };
  for (const Case& c : cases) {
    ground_.MiddleX = 432;
    EXPECT_EQ(ground_.FollowStepX(0, 1000, start, c.delay, c.kind, c.speedClass), c.x)
        << c.kind << "/" << c.speedClass;
    EXPECT_EQ(ground_.MiddleX, 432 + c.middle) << c.kind << "/" << c.speedClass;
  }
  // Passing the target lands on it with the middle layer kept.
  ground_.MiddleX = 432;
  EXPECT_EQ(ground_.FollowStepX(990, 1000, start, 0, 0, 0), 1000);
  EXPECT_EQ(ground_.MiddleX, 432);
  // Vertical: the dominant axis stops on its target, the other axis does not.
  EXPECT_EQ(ground_.FollowStepY(0, 30, start, 0, 0, 0), 0);  // PanDY 0 of PanDX 100
  ground_.PanDY = 200;
  EXPECT_EQ(ground_.FollowStepY(0, 30, start, 0, 0, 0), 30);
  EXPECT_EQ(ground_.FollowStepY(100, 30, start, 0, 0, 1), 30);
}

TEST_F(BattleGroundTest, ShakeOffset) {
  int32_t x = 7;
  int32_t y = 7;
  ground_.GetShakeOffset(2, x, y);  // no field: no shake
  EXPECT_EQ(x, 0);
  g_FightField = std::make_unique<TFightField>(0);
  g_FightField->ShakeX = -3;
  g_FightField->ShakeY = 5;
  ground_.GetShakeOffset(2, x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 2);
  x = y = 9;
  ground_.GetShakeOffset(0, x, y);
  EXPECT_EQ(x, 9);
}

TEST_F(BattleGroundTest, TheLayersLieWhereTheirTopsAndTheCameraPutThem) {
  ground_.Load(0);
  const uint16_t front = cachePics_.GetPixel(ground_.FrontPic, 0, 0);
  const uint16_t middle = cachePics_.GetPixel(ground_.MiddlePic, 0, 0);
  ASSERT_NE(front, 0);
  ASSERT_NE(middle, 0);
  // The expected frame painted from the rules: middle at (-MiddleX, MiddleTop - CameraY),
  // front at (-CameraX, max(FrontTop - CameraY, FrontTop - 232)), clipped to the screen.
  const auto expected = [&](int middleY, int frontY) {
    std::vector<uint16_t> frame(static_cast<size_t>(kW) * kH, 0);
    const auto paint = [&](int top, int height, uint16_t colour) {
      for (int y = std::max(top, 0); y < std::min(top + height, kH); ++y)
        for (int x = 0; x < kW; ++x) frame[static_cast<size_t>(y) * kW + x] = colour;
    };
    paint(middleY, 240, middle);
    paint(frontY, 80, front);
    return frame;
  };
  const auto draw = [&] {
    std::vector<uint16_t> frame(static_cast<size_t>(kW) * kH, 0);
    ground_.Draw(PackedTarget(frame.data(), kW, kH));
    return frame;
  };
  EXPECT_EQ(draw(), expected(300 - 232, 752 - 232));
  ground_.SetCamera(432, 100);
  EXPECT_EQ(draw(), expected(300 - 100, 752 - 100));
  ground_.SetCamera(432, 232);
  g_FightField = std::make_unique<TFightField>(0);
  g_FightField->Shaking = 1;
  g_FightField->ShakeX = 0;
  g_FightField->ShakeY = -9;  // the middle moves by -4, the front by -9
  EXPECT_EQ(draw(), expected(300 - 4 - 232, 752 - 9 - 232));
}

// The ground with the battle's fade laid on as it draws gives the pixels of the ground drawn
// plain and the fade over the whole frame after it: with the backdrop covering the frame (a
// fade seen for the first time, one that holds and is kept, one kept again, a change of the
// home point, the frame's size or the format), with it not covering (the home point far
// right), on a smaller and a larger frame, shaking, and in both pixel formats. The layers
// have holes, and dark pixels that the fade turns black.
TEST_F(BattleGroundTest, AFadeLaidOnAsTheGroundDrawsIsTheFadeOverTheGround) {
  std::mt19937 rng(17);
  const auto noise = [&](int w, int h, int holeEvery) {
    std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
    for (auto& p : rgb) {
      const uint32_t v = rng();
      p = v % holeEvery == 0 ? 0 : v % 7 == 0 ? 0x080408 : v & 0xFFFFFF;
    }
    return rgb;
  };
  cachePics_.RegisterBmpStream(picwriters::MakeBmp24(1664, 120, noise(1664, 120, 5)), "720", true,
                               0);
  cachePics_.RegisterBmpStream(picwriters::MakeBmp24(1664, 260, noise(1664, 260, 3)), "721", true,
                               0);
  cachePics_.LoadJpgStream(picwriters::MakeJpeg(1240, 840, noise(1240, 840, 1000)), "722");
  ground_.Load(4);
  ASSERT_TRUE(ground_.FrontPresent && ground_.MiddlePresent && ground_.BackPresent);
  g_FightField = std::make_unique<TFightField>(0);
  struct Case {
    int w, h, alpha, homeX, shakeX, shakeY;
    bool is565;
  } cases[] = {
      {800, 600, 55, 432, 0, 0, true},    {800, 600, 55, 432, 0, 0, true},
      {800, 600, 55, 432, 0, 0, true},    {800, 600, 200, 432, 3, 2, true},
      {800, 600, 200, 432, 3, 2, true},   {800, 600, 0, 432, 3, 2, true},
      {800, 600, 255, 432, 0, 0, true},   {800, 600, 128, 432, -5, 4, false},
      {800, 600, 128, 432, -5, 4, false}, {800, 600, 128, 432, -5, 4, true},
      {800, 600, 1, 432, 0, 0, true},     {800, 600, 90, 1000, 0, 0, true},
      {640, 480, 90, 432, 0, 0, true},    {1024, 700, 90, 432, 0, 0, true},
      {800, 600, 90, 432, 0, 0, true},
  };
  for (const auto& c : cases) {
    kx_CheckMMX_Bit16(c.is565 ? 1 : 0);
    ground_.SetHome(c.homeX, kBattleHomeY);
    g_FightField->Shaking = c.shakeX != 0 || c.shakeY != 0 ? 1 : 0;
    g_FightField->ShakeX = c.shakeX;
    g_FightField->ShakeY = c.shakeY;
    std::vector<uint16_t> before(static_cast<size_t>(c.w) * c.h);
    for (auto& p : before) p = static_cast<uint16_t>(rng());
    const uint32_t fade = kx_ARGB(c.alpha, 0, 0, 0);
    std::vector<uint16_t> want = before, got = before;
    ground_.Draw(PackedTarget(want.data(), c.w, c.h));
    kx_Clipper_Alpha_Fill(PackedTarget(want.data(), c.w, c.h), TRect{0, 0, 800, 600}, fade);
    ground_.Draw(PackedTarget(got.data(), c.w, c.h), fade);
    ASSERT_EQ(got, want) << c.w << " x " << c.h << " alpha " << c.alpha << " home " << c.homeX;
  }
  kx_CheckMMX_Bit16(1);
}

// A ground whose key holds is kept after its second frame and copied whole from the third: every
// frame is the pixels a fresh ground (nothing kept) draws of the same state, over a sequence
// of frames with each thing the ground is made of changed in turn, and where the backdrop does
// not cover the frame, so that nothing is kept.
TEST_F(BattleGroundTest, AKeptGroundIsTheGroundDrawnAfresh) {
  testing_support::TempFolder folder(true);
  std::mt19937 rng(29);
  const auto noise = [&](int w, int h, int holeEvery) {
    std::vector<uint32_t> rgb(static_cast<size_t>(w) * h);
    for (auto& p : rgb) {
      const uint32_t v = rng();
      p = v % holeEvery == 0 ? 0 : v & 0xFFFFFF;
    }
    return rgb;
  };
  const std::string front = picwriters::MakeBmp24(1664, 120, noise(1664, 120, 5));
  const std::string middle = picwriters::MakeBmp24(1664, 260, noise(1664, 260, 3));
  cachePics_.RegisterBmpStream(front, "720", true, 0);
  cachePics_.RegisterBmpStream(middle, "721", true, 0);
  cachePics_.LoadJpgStream(picwriters::MakeJpeg(1240, 840, noise(1240, 840, 1000)), "722");
  folder.Write("pic/730.bmp", picwriters::MakeBmp24(1664, 200, noise(1664, 200, 4)));
  cachePics_.LoadBmpFile("pic\\", "730", true, 0);
  ground_.Load(4);
  ASSERT_TRUE(ground_.FrontPresent && ground_.MiddlePresent && ground_.BackPresent);
  g_FightField = std::make_unique<TFightField>(0);
  uint32_t fade = kx_ARGB(200, 0, 0, 0);
  int w = kW, h = kH;

  // What a ground with nothing kept draws of the present state.
  const auto afresh = [&](std::vector<uint16_t> frame) {
    CH_TBattleGround fresh = ground_;
    fresh.ForgetKept();
    fresh.Draw(PackedTarget(frame.data(), w, h), fade);
    return frame;
  };
  const auto frames = [&](const char* what) {
    for (int n = 1; n <= 3; ++n) {
      std::vector<uint16_t> before(static_cast<size_t>(w) * h);
      for (auto& p : before) p = static_cast<uint16_t>(rng());
      std::vector<uint16_t> got = before;
      ground_.Draw(PackedTarget(got.data(), w, h), fade);
      ASSERT_EQ(got, afresh(before)) << what << ", frame " << n;
    }
  };
  const auto shake = [&](int x, int y) {
    g_FightField->Shaking = x != 0 || y != 0 ? 1 : 0;
    g_FightField->ShakeX = x;
    g_FightField->ShakeY = y;
  };
  frames("standing");
  ground_.SetCamera(500, 200);
  frames("the camera moved");
  ground_.MiddleX += 7;
  frames("the middle band moved");
  ground_.FrontTop -= 11;
  ground_.MiddleTop += 5;
  frames("the layer tops moved");
  shake(3, 2);
  frames("shaking");
  shake(-5, 4);
  frames("another shake");
  shake(0, 0);
  frames("the shake over");
  fade = kx_ARGB(90, 0, 0, 0);
  frames("another fade");
  fade = 0;
  frames("no fade");
  fade = kx_ARGB(120, 0, 0, 0);
  ground_.Tint = 0x00302010;
  frames("another tint");
  kx_CheckMMX_Bit16(0);
  frames("5-5-5");
  kx_CheckMMX_Bit16(1);
  frames("5-6-5 again");
  w = 640;
  h = 480;
  frames("a smaller frame");
  w = kW;
  h = kH;
  ground_.LoadLayer("730", 2);
  frames("another middle picture");
  folder.Write("pic/730.bmp", picwriters::MakeBmp24(1664, 200, noise(1664, 200, 4)));
  ASSERT_TRUE(cachePics_.RefillBmpFile("pic\\", "730", 0));
  frames("the middle picture's pixels read again");
  ground_.SetCamera(ground_.CameraX + 1, ground_.CameraY);
  frames("panned by one pixel");
  ground_.SetCamera(ground_.CameraX, ground_.CameraY - 1);
  frames("panned up by one pixel");
  // The middle picture released, then registered again from its file without its pixels
  // read: its stamp is still the one it had while gone, and the draw reads its pixels.
  const int32_t middleIndex = ground_.MiddlePic;
  cachePics_.ReleasePic(middleIndex);
  frames("the middle picture released");
  cachePics_.LoadBmpFile("pic\\", "730", false, 0);
  ASSERT_EQ(cachePics_.GetPicIndex("730"), middleIndex);
  frames("the middle picture registered again without its pixels");
  // The front picture released in the fight, then registered again in its place with other
  // pixels: the ground holds the same index throughout.
  const int32_t frontIndex = ground_.FrontPic;
  cachePics_.ReleasePic(frontIndex);
  frames("the front picture released");
  cachePics_.RegisterBmpStream(picwriters::MakeBmp24(1664, 120, noise(1664, 120, 2)), "720", true,
                               0);
  ASSERT_EQ(cachePics_.GetPicIndex("720"), frontIndex);
  frames("the front picture registered again with other pixels");
  // The cache emptied and its pictures registered again in another order: the indices the
  // ground holds now name other pictures.
  cachePics_.FreeAllPics();
  cachePics_.RegisterBmpStream(middle, "721", true, 0);
  cachePics_.RegisterBmpStream(front, "720", true, 0);
  frames("the cache emptied");
  ground_.Load(4);
  frames("the ground loaded again");
  // Where the backdrop does not cover the frame nothing is kept.
  ground_.SetHome(1000, kBattleHomeY);
  frames("the backdrop not covering the frame");
  ground_.SetHome(kBattleHomeX, kBattleHomeY);
  w = 1024;
  h = 700;
  frames("a frame larger than the fade");
}

}  // namespace

}  // namespace battle_ground_test
