// Clouds: how many a map gets and where the scripted draws put them, the wind's step per
// direction and speed, the wrap at the map's edges and the draw in the view.
#include "world/se_CloudFloat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map_fixture.h"

namespace clouds_test {

namespace {

using testing_support::MapTest;

// Cloud n is (100 + 10 n) x (50 + 5 n) pixels.
int CloudWidth(int n) {
  return 100 + 10 * n;
}
int CloudHeight(int n) {
  return 50 + 5 * n;
}

class CloudTest : public MapTest {
 protected:
  CloudTest() {
    for (int n = 1; n <= 5; ++n) {
      const std::string name = "cloud" + std::to_string(n);
      cache_.RegisterBmpStream(testing_support::FlatBmp(CloudWidth(n), CloudHeight(n), 0x808080),
                               name, true, 0);
    }
  }
  void SetMapSize(int32_t width, int32_t height) {
    map_->Width = width;
    map_->Height = height;
  }
  // One cloud of picture n at (x, y) with the speed and wind given.
  void OneCloud(int n, int32_t x, int32_t y, int32_t speed, int32_t direction) {
    SetMapSize(600, 600);
    clock_.ScriptRandom({0, 0, uint32_t(n - 1)});
    clouds_.InitClouds(*map_);
    ASSERT_EQ(clouds_.Clouds().size(), 1u);
    ASSERT_EQ(cloud().Width, CloudWidth(n));
    cloud().X = x;
    cloud().Y = y;
    cloud().Speed = speed;
    clouds_.SetWindDir(direction);
  }
  TCloud& cloud() { return const_cast<TCloud&>(clouds_.Clouds()[0]); }

  TSe_CloudManage clouds_;
};

TEST_F(CloudTest, TheWindStartsFromARandomDirection) {
  clock_.ScriptRandom({77});
  TSe_CloudManage clouds;
  EXPECT_EQ(clouds.WindDir(), 77);
  EXPECT_TRUE(clouds.Clouds().empty());
}

TEST_F(CloudTest, AMapGetsACloudForEvery600PixelsEachWay) {
  struct Case {
    int32_t width, height;
    size_t clouds;
  } cases[] = {{599, 2000, 0},
               {2000, 599, 0},
               {600, 600, 1},
               {2944, 1472, 8},
               {1800, 1200, 6},
               {-600, 1200, 0},
               {1 << 30, 1 << 30, 900},  // a map entry's sizes
                                         // far past any map
               {1 << 30, 600, 30}};
  for (const Case& c : cases) {
    SetMapSize(c.width, c.height);
    clouds_.InitClouds(*map_);
    EXPECT_EQ(clouds_.Clouds().size(), c.clouds) << c.width << " x " << c.height;
  }
}

TEST_F(CloudTest, TheScriptedDrawsPlaceEachCloudNearItsCellsCorner) {
  // 1,800 x 1,200: three columns, two rows; per cloud the x place, the y place, the picture.
  SetMapSize(1800, 1200);
  clock_.ScriptRandom({0, 4, 0, 1, 2, 1, 2, 3, 4, 3, 0, 2, 4, 4, 3, 1, 1, 0});
  clouds_.InitClouds(*map_);
  ASSERT_EQ(clouds_.Clouds().size(), 6u);
  struct Expected {
    int32_t x, y;
    int picture;
  } expected[] = {
      // Column 0 rows 0 and 1, then column 1, then column 2 (index row + 2 x column).
      {-125, 75, 1}, {-75, 575, 2}, {575, 25, 5}, {625, 475, 3}, {1275, 75, 4}, {1125, 525, 1},
  };
  for (size_t i = 0; i < 6; ++i) {
    const TCloud& c = clouds_.Clouds()[i];
    const Expected& e = expected[i];
    EXPECT_EQ(TPoint(c.X, c.Y), TPoint(e.x, e.y)) << i;
    EXPECT_EQ(c.PicIndex, cache_.GetPicIndex("cloud" + std::to_string(e.picture))) << i;
    EXPECT_EQ(c.Width, CloudWidth(e.picture)) << i;
    EXPECT_EQ(c.Height, CloudHeight(e.picture)) << i;
    EXPECT_EQ(c.Speed, 0) << i;  // until the wind is set
  }
  EXPECT_EQ(clouds_.AlphaLevel(), 11);

  // Every speed 1..3; a cloud kept by the next map keeps it, a new one has none.
  clock_.ScriptRandom({0, 2, 1, 0, 0, 0});
  clouds_.SetWindSpeed(3);
  EXPECT_EQ(clouds_.Clouds()[0].Speed, 3);
  EXPECT_EQ(clouds_.Clouds()[1].Speed, 1);
  EXPECT_EQ(clouds_.Clouds()[2].Speed, 2);
  SetMapSize(600, 600);
  clouds_.InitClouds(*map_);
  SetMapSize(1200, 600);
  clouds_.InitClouds(*map_);
  EXPECT_EQ(clouds_.Clouds()[0].Speed, 3);
  EXPECT_EQ(clouds_.Clouds()[1].Speed, 0);
}

TEST_F(CloudTest, EachFrameTheWindMovesACloudByItsDirectionAndSpeed) {
  struct Case {
    int32_t direction, speed;
    TPoint step;
  } cases[] = {
      {32, 3, {2, 2}},   {32, 1, {1, 1}},   {0, 3, {0, 3}},   {64, 3, {3, 0}},
      {128, 3, {0, -3}}, {192, 3, {-3, 0}}, {96, 3, {2, -2}}, {288, 2, {1, 1}},  // 288 is 32
  };
  for (const Case& c : cases) {
    OneCloud(1, 1000, 1000, c.speed, c.direction);
    SetMapSize(3000, 3000);
    clouds_.DrawClouds(*map_, Frame());
    EXPECT_EQ(TPoint(cloud().X, cloud().Y), TPoint(1000 + c.step.X, 1000 + c.step.Y))
        << c.direction << " at " << c.speed;
  }
}

TEST_F(CloudTest, ACloudLeavingTheMapComesBackAtTheFarEdge) {
  struct Case {
    int32_t direction, x, y;
    TPoint after;
  } cases[] = {
      // Past the right edge: its right edge at the map's left edge.
      {64, 1998, 500, {-CloudWidth(2), 500}},
      {64, 1996, 500, {1999, 500}},
      {192, 2, 500, {2000, 500}},  // past the left edge: at the right edge
      {192, 4, 500, {1, 500}},
      {0, 500, 1998, {500, -CloudHeight(2)}},
      {128, 500, 3, {500, 1000}},
  };
  for (const Case& c : cases) {
    OneCloud(2, c.x, c.y, 3, c.direction);
    SetMapSize(2000, 1000);
    clouds_.DrawClouds(*map_, Frame());
    EXPECT_EQ(TPoint(cloud().X, cloud().Y), c.after) << c.direction << " " << c.x << "," << c.y;
  }
}

TEST_F(CloudTest, CloudsAreBlendedIntoTheFrameAtTheirPlaceInTheView) {
  OneCloud(3, 400, 300, 0, 0);
  SetMapSize(2000, 2000);
  map_->ViewX = 150;
  map_->ViewY = 100;
  clouds_.DrawClouds(*map_, Frame());
  const TRect drawn = Bounds(250, 200, CloudWidth(3), CloudHeight(3));
  for (int y = 0; y < 600; y += 7) {
    for (int x = 0; x < 800; x += 7) {
      const bool inside = x >= drawn.Left && x < drawn.Right && y >= drawn.Top && y < drawn.Bottom;
      ASSERT_EQ(Pixel(x, y) != 0, inside) << x << "," << y;
    }
  }
  // Light: at level 11 a grey cloud adds far less than its own colour.
  EXPECT_LT(Pixel(300, 250), testing_support::Rgb565(0x808080));
}

}  // namespace

}  // namespace clouds_test
