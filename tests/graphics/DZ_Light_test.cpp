// Lights on the fake clock: their strips and frames, moves and jumps, circles, fades,
// trails, jitter and the fight field's origin, and the strips that would read past their
// picture.
#include "graphics/DZ_Light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "sprite_fixture.h"

namespace DZ_Light_test {

namespace {

using testing_support::SpriteTest;

// The high byte grows by 0x20 per row, from 0x20 to 0xA0, so the five colours stay distinct and
// non-zero after the reduction to 16 bits. ShownRow depends on both.
uint32_t RowColour(int row) {
  return uint32_t(0x200000 * (row + 1) + 0x001800 + 0x10 * row + 8);
}
constexpr uint32_t kShadowColour = 0x304050;

class LightTest : public SpriteTest {
 protected:
  LightTest() {
    // 20 pixels wide, five rows of 40.
    AddStrip("Strip5", 20, 40, 5, RowColour);
    AddStrip("Dot", 20, 10, 1, RowColour);
    AddStrip("Shadow", 23, 11, 1, [](int) { return kShadowColour; });
  }
  // The hooks are global, and a test may have set one that refers to its own local variables, so
  // they are cleared before the next test.
  ~LightTest() override { LightHooks = {}; }

  // A still light of the five-row strip, colour-keyed, at (x, y).
  static TLightSetup Still(const std::string& name, int32_t x, int32_t y, uint8_t first = 1,
                           uint8_t last = 5, uint8_t rows = 5) {
    TLightSetup s;
    s.Name = name;
    s.FrameInterval = 100;
    // 255 selects colour-keyed drawing; a lower alpha, such as the 60 used further down, makes the
    // light blended.
    s.Alpha = 255;
    s.X = x;
    s.Y = y;
    s.FramesInStrip = rows;
    s.FirstFrame = first;
    s.LastFrame = last;
    return s;
  }
  // A one-row light at (x, y) that moves to (targetX, targetY) at `speed`.
  static TLightSetup Moving(uint8_t motion, int32_t x, int32_t y, int32_t targetX, int32_t targetY,
                            double speed = 0.1) {
    // The dot has a single frame, so what changes on the screen comes from the movement and not
    // from the animation.
    TLightSetup s = Still("Dot", x, y, 1, 1, 1);
    s.Motion = motion;
    s.Speed = speed;
    s.TargetX = targetX;
    s.TargetY = targetY;
    return s;
  }
  // The row of the strip the frame shows; -1 for none, -2 for more than one.
  int ShownRow() const {
    std::array<uint16_t, 5> colours{};
    for (int row = 0; row < 5; ++row) colours[size_t(row)] = Pixel565(RowColour(row));
    int shown = -1;
    for (const uint16_t p : frame_) {
      const auto found = std::find(colours.begin(), colours.end(), p);
      if (p == 0 || found == colours.end()) continue;
      const int row = int(found - colours.begin());
      // Once two rows have been seen the value stays at -2, since only -1 can still be replaced by
      // a row number.
      if (shown != row) shown = shown == -1 ? row : -2;
    }
    return shown;
  }
  // Draws at the given steps of the clock: the rows shown and the results.
  void Play(TLight& light, int draws, uint32_t stepMs, std::vector<int>& rows,
            std::vector<int>& results) {
    for (int i = 0; i < draws; ++i) {
      // The clock moves before each draw, so with a step equal to FrameInterval every draw has a
      // frame step due.
      clock_.Advance(stepMs);
      ClearAll();
      results.push_back(light.DrawLight(Frame(), true));
      rows.push_back(ShownRow());
    }
  }
};

TEST_F(LightTest, TheStripIsFoundByNameNumberOrIndexOrLoadedFromTheArchives) {
  AddStrip("L12", 16, 8, 3, RowColour);
  TLight light;
  EXPECT_EQ(light.Number, 0);
  // The picture name is built from the number, 12 giving L12, and the number is kept as the
  // light's Number.
  light.InitLightByNumber(12, Still("", 100, 100, 1, 3, 3));
  EXPECT_EQ(light.PicName, "L12");
  EXPECT_EQ(light.Number, 12);
  EXPECT_EQ(light.PicIndex, cache_.GetPicIndex("L12"));
  EXPECT_EQ(light.PicWidth, 16);
  EXPECT_EQ(light.FrameHeight, 8);

  // A picture only in an archive is loaded from it.
  folder_.Write("pic/lights.Bmg",
                picwriters::MakeArchive(
                    {{"Spark.bmp", picwriters::MakeBmp24(10, 30, std::vector<uint32_t>(300, 1))}}));
  cache_.LoadArchive("pic\\lights.Bmg");
  TLight spark;
  spark.InitLight(Still("Spark", 100, 100, 1, 3, 3));
  EXPECT_GE(spark.PicIndex, 0);
  EXPECT_EQ(spark.Number, 1);  // a light that was off gets number 1
  // The frame height is the picture's height divided by the rows in the setup: 30 / 3 = 10.
  EXPECT_EQ(spark.FrameHeight, 10);

  TLight byIndex;
  // An index outside the cache leaves the light off, with Number 0, instead of failing.
  byIndex.InitLightByIndex(-1, Still("", 100, 100));
  EXPECT_EQ(byIndex.Number, 0);
  byIndex.InitLightByIndex(9999, Still("", 100, 100));
  EXPECT_EQ(byIndex.Number, 0);
  byIndex.InitLightByIndex(cache_.GetPicIndex("Dot"), Still("", 100, 100, 1, 1, 1));
  EXPECT_EQ(byIndex.PicName, "Dot");

  TLight missing;
  missing.InitLight(Still("NoSuchStrip", 100, 100));
  EXPECT_EQ(missing.PicIndex, -1);
  EXPECT_EQ(missing.PicWidth, 0);
  // Without a picture the draw still answers 1, so the result does not tell whether anything was
  // drawn.
  EXPECT_EQ(missing.DrawLight(Frame(), true), 1);
  EXPECT_EQ(DrawnInFrame().Count, 0);
}

TEST_F(LightTest, ALightAtZeroOrLessOnBothAxesIsNeverDrawn) {
  struct Case {
    int32_t x, y;
    bool drawn;
  } cases[] = {{0, 0, false}, {-4, -1, false}, {0, 40, true}, {40, 0, true}, {-4, 40, true}};
  for (const Case& c : cases) {
    TLight light;
    TLightSetup setup = Still("Strip5", c.x, c.y);
    setup.YOffset = 100;  // so that every place would show
    light.InitLight(setup);
    ClearAll();
    EXPECT_EQ(light.DrawLight(Frame(), true), 1);
    // X is the middle of the picture: at -4 the 20-pixel strip spans -14 to 6, so six columns
    // would show. The empty frame at (-4, -1) therefore comes from the rule and not from clipping.
    EXPECT_EQ(DrawnInFrame().Count > 0, c.drawn) << c.x << "," << c.y;
  }
}

TEST_F(LightTest, FramesStepAtTheirIntervalForwardBackwardLoopingOrOnce) {
  // The result is 0 from the draw that shows the last frame onward, and 1 before that. Looping
  // lights keep answering 1, and so does a one-shot light after it has switched off, so 1 does not
  // mean that the light is still on.
  struct Case {
    const char* what;
    uint8_t first, last, loop, motion;
    std::vector<int> rows, results;
  } cases[] = {
      {"forward", 1, 5, 0, 0, {0, 1, 2, 3, 4, 4}, {1, 1, 1, 1, 0, 0}},
      {"backward", 5, 1, 0, 0, {4, 3, 2, 1, 0, 0}, {1, 1, 1, 1, 0, 0}},
      {"looping", 1, 3, 1, 0, {0, 1, 2, 0, 1, 2}, {1, 1, 1, 1, 1, 1}},
      {"part of the strip", 2, 3, 0, 0, {1, 2, 2, 2, 2, 2}, {1, 0, 0, 0, 0, 0}},
      // One shot: off after its last frame, and an off light draws nothing.
      {"once", 1, 2, 0, kLightOneShot, {0, 1, -1, -1, -1, -1}, {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    TLight light;
    TLightSetup setup = Still("Strip5", 400, 300, c.first, c.last);
    setup.Loop = c.loop;
    setup.Motion = c.motion;
    light.InitLight(setup);
    std::vector<int> rows, results;
    Play(light, 6, 100, rows, results);
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(results, c.results) << c.what;
  }

  // Between its steps a finished light still answers 0; set up again, it runs again.
  TLight light;
  light.InitLight(Still("Strip5", 400, 300, 1, 2));
  std::vector<int> rows, results;
  Play(light, 2, 100, rows, results);
  EXPECT_EQ(light.Finished, 1);
  clock_.Advance(50);
  EXPECT_EQ(light.DrawLight(Frame(), true), 0);
  // Setting the light up again clears Finished; without that it would go on answering 0.
  light.InitLight(Still("Strip5", 400, 300, 1, 2));
  EXPECT_EQ(light.Finished, 0);
  EXPECT_EQ(light.DrawLight(Frame(), true), 1);
}

TEST_F(LightTest, AFrameOutsideTheStripDrawsNothing) {
  // Going forward, frame n shows row n - 1, so 4 to 7 gives rows 3 and 4 and then nothing. Do not
  // carry this over to backward runs: 5 to 1 starts at row 4, but 3 to 0 starts at row 1.
  struct Case {
    const char* what;
    uint8_t first, last, rows;
    std::vector<int> shown;
  } cases[] = {
      {"no rows", 1, 5, 0, {-1, -1, -1, -1}},
      {"last beyond the strip", 4, 7, 5, {3, 4, -1, -1}},
      {"first beyond the strip", 9, 8, 5, {-1, -1, -1, -1}},
      {"reversed below the first row", 3, 0, 5, {1, 0, -1, -1}},
      {"frame 0", 0, 2, 5, {-1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    TLight light;
    light.InitLight(Still("Strip5", 400, 300, c.first, c.last, c.rows));
    std::vector<int> rows, results;
    Play(light, 4, 100, rows, results);
    EXPECT_EQ(rows, c.shown) << c.what;
    if (c.rows == 0) {
      // With no rows there is nothing to divide the picture's height by, so the frame height has
      // to be 0.
      EXPECT_EQ(light.FrameHeight, 0);
    }
  }
}

TEST_F(LightTest, AMoveStepsByElapsedTimeTimesSpeedAndArrivesPastBothDistances) {
  // Each update covers 30 ms * 0.1 = 3 pixels along the longer axis, and the shorter axis follows
  // in proportion. For (130, 115) Y gains 1.5 a step, so 1.5, 3, 4.5 and 6 are cut to 1, 3, 4 and
  // 6. The fraction has to be carried from step to step. A step that would pass the target ends on
  // it.
  struct Case {
    int32_t targetX, targetY;
    std::vector<TPoint> places;  // after each update, 30 ms apart
  } cases[] = {
      {110, 100, {{103, 100}, {106, 100}, {109, 100}, {110, 100}}},
      {130, 115, {{103, 101}, {106, 103}, {109, 104}, {112, 106}}},
      {100, 90, {{100, 97}, {100, 94}, {100, 91}, {100, 90}}},
  };
  for (const Case& c : cases) {
    TLight light;
    light.InitLight(Moving(kLightStraight, 100, 100, c.targetX, c.targetY));
    for (const TPoint& place : c.places) {
      clock_.Advance(30);
      light.UpdateLight();
      EXPECT_EQ(TPoint(light.X, light.Y), place) << c.targetX << "," << c.targetY;
    }
  }

  // Arrived: the next step finds it on its target and switches it off.
  TLight light;
  TLightSetup setup = Moving(kLightStraight, 100, 100, 102, 100);
  light.InitLight(setup);
  clock_.Advance(30);
  light.UpdateLight();
  // The 3-pixel step covers the 2 pixels left, but the light stays on, so it can still be drawn
  // once on its target.
  EXPECT_EQ(light.Arrived, 1);
  EXPECT_EQ(light.Number, 1);
  clock_.Advance(30);
  light.UpdateLight();
  EXPECT_EQ(light.Number, 0);
  EXPECT_EQ(light.Motion, 0);

  // Started on its target: off at the first step.
  setup.TargetX = 100;
  light.InitLight(setup);
  // No clock advance is needed here, because a light already on its target is switched off
  // whatever time has passed.
  light.UpdateLight();
  EXPECT_EQ(light.Number, 0);
}

TEST_F(LightTest, ValuesFarOutOfTheirRangeStayWithinIt) {
  struct Case {
    double speed;
    uint8_t motion;
  } cases[] = {{1e12, kLightStraight},
               {-1e12, kLightStraight},
               {std::nan(""), kLightStraight},
               {1e12, kLightJump},
               {-3.0, kLightJump}};
  for (const Case& c : cases) {
    TLight light;
    // Start and target lie 4294967293 apart on each axis, more than a 32-bit integer holds, so the
    // distance has to be worked out in a wider type.
    TLightSetup setup =
        Moving(c.motion, INT32_MAX - 1, INT32_MIN + 1, INT32_MIN + 1, INT32_MAX - 1, c.speed);
    setup.YOffset = INT16_MIN;
    light.InitLight(setup);
    // These fields are set after InitLight, which takes only the setup, and they turn on circling,
    // fading, trail and jitter together with values that overflow when added.
    light.Circling = 1;
    light.Radius = INT32_MAX;
    light.Angle = INT32_MAX;
    light.AngleStep = INT32_MAX;
    light.Fading = 1;
    light.FadeLevel = INT32_MAX;
    light.FadeStep = INT32_MAX;
    light.TrailOn = 1;
    light.TrailCount = 4;
    light.TrailAlphaStep = INT32_MAX;
    light.SetJitter(INT32_MAX, -5);
    for (int i = 0; i < 3; ++i) {
      clock_.Advance(1000);
      light.UpdateAndDraw(Frame(), true);
    }
    // Only the fade level is compared; for the rest the test asks no more than that three rounds
    // of update and draw run through.
    EXPECT_EQ(light.FadeLevel, 254) << c.speed;
  }
}

TEST_F(LightTest, AJumpLiftsTheLightAboutEightyThreePixelsAtMidWayOverItsShadow) {
  TLight light;
  // 200 pixels at 0.1 per millisecond take 2000 ms, so the single advance of 1000 ms below lands
  // exactly at mid-way.
  light.InitLight(Moving(kLightJump, 100, 300, 300, 300));
  EXPECT_EQ(light.JumpDistance, 200);
  EXPECT_EQ(light.ShadowPic, cache_.GetPicIndex("Shadow"));

  // At the start it stands on the ground.
  light.DrawLight(Frame(), true);
  EXPECT_EQ(InFrame(Pixel565(RowColour(0))).Box, (TRect{90, 290, 110, 300}));

  clock_.Advance(1000);
  light.UpdateLight();
  ASSERT_EQ(TPoint(light.X, light.Y), TPoint(200, 300));
  ClearAll();
  light.DrawLight(Frame(), true);
  // The shadow's top left corner is the light's place on the ground, so the 23 by 11 picture fills
  // (200, 300) to (223, 311) however high the light is.
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(kShadowColour)), (TRect{200, 300, 223, 311})));
  // The bottom edge is at 300 - 83 = 217, and the dot is 10 pixels high.
  EXPECT_EQ(InFrame(Pixel565(RowColour(0))).Box, (TRect{190, 207, 210, 217}));
  EXPECT_EQ(light.Y, 300);  // back on the ground after drawing

  // Without its shadow.
  light.ShadowOn = 0;
  ClearAll();
  light.DrawLight(Frame(), true);
  EXPECT_EQ(InFrame(Pixel565(kShadowColour)).Count, 0);
}

TEST_F(LightTest, ACirclingLightIsDrawnOffItsPlaceAndTurnsAtItsInterval) {
  TLight light;
  light.InitLight(Still("Dot", 200, 200, 1, 1, 1));
  light.Circling = 1;
  light.Radius = 10;
  light.AngleStep = 30;
  light.CircleInterval = 100;
  // Starting the interval now keeps the first draw from turning the light, so it shows angle 0.
  light.CircleClock = clock_.Now();
  light.DrawLight(Frame(), true);
  // Angle 0 points right: without the circle the box would start at 190, and the radius adds 10.
  // The offset is used only for drawing, so X and Y keep their values.
  EXPECT_EQ(InFrame(Pixel565(RowColour(0))).Box, (TRect{200, 190, 220, 200}));
  EXPECT_EQ(TPoint(light.X, light.Y), TPoint(200, 200));
  EXPECT_EQ(light.Angle, 0);
  clock_.Advance(100);
  light.DrawLight(Frame(), true);
  EXPECT_EQ(light.Angle, 30);
  // Angles are in degrees and wrap at 360: 350 + 30 = 380 becomes 20.
  light.Angle = 350;
  clock_.Advance(100);
  light.DrawLight(Frame(), true);
  EXPECT_EQ(light.Angle, 20);
}

TEST_F(LightTest, AFadeHoldsBetweenOneAnd254AndStopsAtItsTarget) {
  // One update adds one step, then holds the level within 1 to 254. Reaching the target ends the
  // fade, and so does hitting a limit: 250 + 10 is held at 254 and stops although the target is
  // 300. The level is copied to Alpha except when Alpha is 255, so a colour-keyed light stays
  // keyed while its level moves.
  struct Case {
    uint8_t alpha;
    int32_t level, step, target;
    int32_t levelAfter;
    uint8_t fading, alphaAfter;
  } cases[] = {
      {100, 250, 10, 300, 254, 0, 254},  {100, 5, -10, 0, 1, 0, 1},
      {100, 100, 20, 140, 120, 1, 120},  {100, 120, 20, 140, 140, 0, 140},
      {100, 150, -20, 130, 130, 0, 130}, {255, 100, 20, 200, 120, 1, 255},
  };
  for (const Case& c : cases) {
    TLight light;
    TLightSetup setup = Still("Dot", 100, 100, 1, 1, 1);
    setup.Alpha = c.alpha;
    light.InitLight(setup);
    light.Fading = 1;
    light.FadeLevel = c.level;
    light.FadeStep = c.step;
    light.FadeTarget = c.target;
    light.UpdateLight();
    EXPECT_EQ(light.FadeLevel, c.levelAfter) << c.level << "+" << c.step;
    EXPECT_EQ(light.Fading, c.fading) << c.level << "+" << c.step;
    EXPECT_EQ(light.Alpha, c.alphaAfter) << c.level << "+" << c.step;
  }
}

TEST_F(LightTest, TheTrailIsDrawnAtRisingAlphaAndNeverPastItsFifthPlace) {
  // Place 0 is not drawn as part of the trail, which leaves places 1 to 4; a count of 7 or 255
  // must not read past them.
  struct Case {
    uint8_t count;
    int drawn;  // trail places drawn
  } cases[] = {{3, 3}, {4, 4}, {7, 4}, {255, 4}};
  const int32_t dot = cache_.GetPicIndex("Dot");
  for (const Case& c : cases) {
    TLight light;
    TLightSetup setup = Still("Dot", 500, 100, 1, 1, 1);
    setup.Alpha = 100;
    light.InitLight(setup);
    light.TrailCount = c.count;
    light.TrailAlphaStep = 50;
    // The places are 100 pixels apart and the dot is 20 wide, so nothing overlaps and the
    // comparison does not depend on the drawing order.
    for (int i = 1; i < TLight::kTrailPositions; ++i) light.Trail[size_t(i)] = {100 * i, 100};
    ClearAll();
    light.DrawLight(Frame(), true);

    // The same drawn by hand: the light at its alpha, trail place i at 100 + 50 i.
    std::vector<uint16_t> expected(size_t{800} * 600, 0);
    const TDrawTarget reference = PackedTarget(expected.data(), 800, 600);
    cache_.DrawPicRectAlpha(dot, 490, 90, {0, 0, 20, 10}, 100, reference);
    // The alpha is capped: places 1 to 4 get 150, 200, 250 and 255, the last instead of 300.
    for (int i = 1; i <= c.drawn; ++i)
      cache_.DrawPicRectAlpha(dot, 100 * i - 10, 90, {0, 0, 20, 10}, std::min(100 + 50 * i, 255),
                              reference);
    EXPECT_EQ(frame_, expected) << int(c.count);
  }

  // On, the places move back one at each interval, the newest first.
  TLight light;
  light.InitLight(Still("Dot", 300, 200, 1, 1, 1));
  light.TrailOn = 1;
  light.TrailCount = 9;
  light.TrailInterval = 100;
  light.TrailClock = clock_.Now();
  for (int i = 0; i < 6; ++i) {
    clock_.Advance(100);
    light.X += 10;
    light.DrawLight(Frame(), true);
  }
  // Six draws record X from 310 to 360 but only five places exist, so 310 has dropped out and 320
  // is the oldest. The count of 9 must not make the shift write beyond them.
  EXPECT_EQ(light.Trail[0], TPoint(360, 200));
  EXPECT_EQ(light.Trail[4], TPoint(320, 200));
}

TEST_F(LightTest, JitterMovesTheFrameByScriptedOffsetsWithOneSign) {
  TLight light;
  light.InitLight(Still("Dot", 400, 300, 1, 1, 1));
  light.SetJitter(10, 6);
  // Each draw takes three random numbers in this order: the sign, the X offset and the Y offset. A
  // sign of 1 keeps both positive and 0 makes both negative. In the last case 10 and 6 equal the
  // ranges given to SetJitter and come out as 0.
  struct Case {
    std::initializer_list<uint32_t> draws;
    TPoint offset;
  } cases[] = {{{1, 7, 4}, {7, 4}}, {{0, 3, 2}, {-3, -2}}, {{1, 10, 6}, {0, 0}}};
  for (const Case& c : cases) {
    clock_.ScriptRandom(c.draws);
    ClearAll();
    light.DrawLight(Frame(), true);
    EXPECT_EQ(TPoint(light.JitterX, light.JitterY), c.offset);
    EXPECT_EQ(InFrame(Pixel565(RowColour(0))).Box,
              Bounds(390 + c.offset.X, 290 + c.offset.Y, 20, 10));
  }
  // Zero ranges clear the last offset at once, without waiting for a draw.
  light.SetJitter(0, 0);
  EXPECT_EQ(TPoint(light.JitterX, light.JitterY), TPoint(0, 0));
}

TEST_F(LightTest, AnOpenFightsOriginIsAddedAndKeptAfterTheFight) {
  TLight light;
  light.InitLight(Still("Dot", 400, 300, 1, 1, 1));
  bool fight = true;
  // An empty result means that no fight is open. The light then keeps the origin it last got, so
  // it does not jump by (20, 30) when the fight closes.
  LightHooks.FightFieldOrigin = [&]() -> std::optional<TPoint> {
    if (!fight) return std::nullopt;
    return TPoint{20, 30};
  };
  light.DrawLight(Frame(), true);
  // The dot's left edge is 400 - 10 + 20 = 410 and its top is 300 - 10 + 30 = 320.
  EXPECT_EQ(InFrame(Pixel565(RowColour(0))).Box, (TRect{410, 320, 430, 330}));
  fight = false;
  ClearAll();
  light.DrawLight(Frame(), true);
  EXPECT_EQ(InFrame(Pixel565(RowColour(0))).Box, (TRect{410, 320, 430, 330}));
}

TEST_F(LightTest, KeyedLightsGoToTheBufferOrTheBackSurfaceAndBlendedOnesAlwaysToTheBuffer) {
  TLight light;
  light.InitLight(Still("Dot", 400, 300, 1, 1, 1));
  // With false a colour-keyed light leaves the frame buffer alone and goes to the back surface.
  light.DrawLight(Frame(), false);
  EXPECT_EQ(DrawnInFrame().Count, 0);
  EXPECT_TRUE(IsFilled(OnBack(Pixel565(RowColour(0))), (TRect{390, 290, 410, 300})));

  ClearAll();
  TLightSetup blended = Still("Dot", 400, 300, 1, 1, 1);
  blended.Alpha = 60;
  light.InitLight(blended);
  light.DrawLight(Frame(), false);
  EXPECT_EQ(DrawnInFrame().Box, (TRect{390, 290, 410, 300}));
}

TEST_F(LightTest, ASkillLightIsReadOnlyFromTheSkillLightFolder) {
  const std::string bmp = picwriters::MakeBmp24(8, 8, std::vector<uint32_t>(64, 0x808080));
  folder_.Write("SkillLight/Fire.bmp", bmp);
  folder_.Write("SkillLight/sub/Deep.bmp", bmp);
  folder_.Write("Outside.bmp", bmp);
  // The name must be a plain file name: a separator of either kind is refused, even where the path
  // leads back to Fire.bmp in the right folder. Fire is loaded first, so the later path to it is
  // refused although the picture is already in the cache.
  struct Case {
    const char* name;
    bool loaded;
  } cases[] = {
      {"Fire", true},
      {"sub\\Deep", false},
      {"sub/Deep", false},
      {"..\\Outside", false},
      {"..\\SkillLight\\Fire", false},
      {"", false},
  };
  for (const Case& c : cases) {
    TLight light;
    TLightSetup setup = Still(c.name, 100, 100, 1, 1, 1);
    light.InitSkillLight(setup);
    EXPECT_EQ(light.PicIndex >= 0, c.loaded) << c.name;
    // The light is switched on even when its picture was refused, so callers have to look at
    // PicIndex to learn whether it loaded.
    EXPECT_EQ(light.Number, 1) << c.name;
  }
  EXPECT_GE(cache_.GetPicIndex("Fire"), 0);
  // Refused names must not get into the picture cache either, where a later lookup by name would
  // find them.
  EXPECT_EQ(cache_.GetPicIndex("sub\\Deep"), -1);
  EXPECT_EQ(cache_.GetPicIndex("..\\Outside"), -1);
}

}  // namespace

}  // namespace DZ_Light_test
