// Floating numbers: their straight and hopping paths on the fake clock, the 200 ms spacing of
// numbers that start at one spot, their sizes, the word drawn with letters, and the list walk
// that frees arrived numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/scoped_global.h"
#include "fight/DZ_Fight.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/se_DrawNumber.h"
#include "picwriters/pic_writers.h"
#include "platform/clock.h"

namespace fight_number_test {

namespace {

using testing_support::ScopedGlobal;

// Sets up floating numbers on a fake clock and compares their place, delay and drawn size with
// values worked out from speed and time. The speed given to Setup is in pixels per millisecond, so
// 0.12 covers 60 pixels in 500 ms. Positions change in Update and pixels come from Draw, so a test
// advances the clock, updates, and then reads or draws. The fixture supplies flat strips in place
// of the game's pictures, which makes height and colour easy to measure.
constexpr int kW = 800;
constexpr int kH = 600;

class FightNumberTest : public ::testing::Test {
 protected:
  FightNumberTest() : scoped_(clock_), cache_(CachePicDB, &pictures_) {
    // Number strips in one colour, letter strips in another.
    for (const std::string_view name : kNumberStripNames)
      pictures_.RegisterBmpStream(Flat(20, 270, 0xFF0000), name, true, 0);
    for (const std::string_view name : kWordStripNames)
      pictures_.RegisterBmpStream(Flat(20, 520, 0x0000FF), name, true, 0);
    LoadNumberStrips();
    LoadWordStrips();
  }
  // The loaded strips are global and outlive the fixture, so they are loaded again from an empty
  // cache to let go of these pictures. CachePicDB must then leave `empty`, a local that dies at
  // the end of this body.
  ~FightNumberTest() override {
    // The strips go with this cache.
    TSe_CachePicDB empty;
    CachePicDB = &empty;
    LoadNumberStrips();
    LoadWordStrips();
    CachePicDB = &pictures_;
  }
  static std::string Flat(int w, int h, uint32_t rgb) {
    return picwriters::MakeBmp24(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb));
  }
  // The drawn box's height and the colours drawn.
  struct TDrawn {
    int Height = 0;
    std::vector<uint16_t> Colours;
  };
  // Draws on a black frame and takes each non-zero pixel as part of the number. The height runs
  // from the first lit row to the last and is 0 when nothing was drawn.
  TDrawn Drawn(TNumber& number) {
    std::vector<uint16_t> frame(static_cast<size_t>(kW) * kH, 0);
    number.Draw(PackedTarget(frame.data(), kW, kH));
    TDrawn drawn;
    int top = kH;
    int bottom = -1;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const uint16_t p = frame[static_cast<size_t>(y) * kW + x];
        if (p == 0) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        if (std::find(drawn.Colours.begin(), drawn.Colours.end(), p) == drawn.Colours.end())
          drawn.Colours.push_back(p);
      }
    }
    drawn.Height = bottom < 0 ? 0 : bottom - top + 1;
    return drawn;
  }

  // The order of these members matters: the clock and the picture cache are built before the
  // scoped objects that install them, and destroyed after those.
  platform::FakeClock clock_;
  platform::ScopedClock scoped_;
  TSe_CachePicDB pictures_;
  ScopedGlobal<TSe_CachePicDB*> cache_;
};

TEST_F(FightNumberTest, ANumberOnItsTargetArrivesAtOnce) {
  TNumber number;
  number.Setup("25", 3, 100, 300, 100, 300, 0.12, 8);
  EXPECT_EQ(number.PathLength, 0);
  number.Update();
  EXPECT_EQ(number.Arrived, 1);
}

TEST_F(FightNumberTest, AVerticalPathGoesStraightUpAndStopsOnTheTarget) {
  TNumber number;
  number.Setup("25", 3, 100, 300, 100, 100, 0.12, 8);
  EXPECT_EQ(number.PathLength, 200);
  clock_.Advance(500);  // 60 pixels
  number.Update();
  EXPECT_EQ(number.X, 100);
  EXPECT_EQ(number.Y, 240);
  EXPECT_EQ(number.Arrived, 0);
  clock_.Advance(2000);
  number.Update();
  // 2500 ms at 0.12 would be 300 pixels; the path has 200, so the number must stop at its end.
  EXPECT_EQ(number.Y, 100);
  EXPECT_EQ(number.Arrived, 1);
}

TEST_F(FightNumberTest, NumbersAtOneSpotWait200MsEach) {
  TFightHum fighter(1);
  TFightField::AddNumber(fighter, "10", 3, 100, 300, 100, 100, 0.12, 8);
  TFightField::AddNumber(fighter, "20", 3, 100, 300, 100, 100, 0.12, 8);
  TFightField::AddNumber(fighter, "30", 3, 100, 300, 100, 100, 0.12, 8);
  TFightField::AddNumber(fighter, "40", 3, 100, 280, 100, 100, 0.12, 8);  // another spot
  ASSERT_EQ(fighter.Numbers.size(), 4u);
  EXPECT_EQ(fighter.Numbers[0]->Delay, 0);
  EXPECT_EQ(fighter.Numbers[1]->Delay, 200);
  EXPECT_EQ(fighter.Numbers[2]->Delay, 400);
  EXPECT_EQ(fighter.Numbers[3]->Delay, 0);
  // A waiting number neither moves nor shows.
  clock_.Advance(100);
  fighter.Present = 1;
  fighter.UpdateNumbers();
  EXPECT_EQ(fighter.Numbers[1]->Y, 300);
  EXPECT_EQ(Drawn(*fighter.Numbers[1]).Height, 0);
  EXPECT_LT(fighter.Numbers[0]->Y, 300);
  clock_.Advance(100);
  fighter.UpdateNumbers();  // the 200 ms are over: it starts from now
  EXPECT_EQ(fighter.Numbers[1]->Delay, 0);
  EXPECT_EQ(fighter.Numbers[1]->Y, 300);
  EXPECT_EQ(fighter.Numbers[2]->Delay, 400);
  // Arrived numbers are freed; the list keeps the others in order.
  clock_.Advance(1500);
  fighter.UpdateNumbers();
  // After 1700 ms \"10\" has gone 204 of its 200 pixels and \"40\" has passed its 180, so both are
  // freed. \"20\" started at 200 ms and is at 180 of 200; \"30\" has just ended its wait.
  ASSERT_EQ(fighter.Numbers.size(), 2u);
  EXPECT_EQ(fighter.Numbers[0]->Text, "20");
  EXPECT_EQ(fighter.Numbers[1]->Text, "30");
}

TEST_F(FightNumberTest, SizesByKind) {
  TNumber fixed;
  fixed.Setup("123", 3, 400, 300, 400, 100, 0.12, 8);
  TNumber shrinking;
  shrinking.Setup("123", 1, 400, 300, 400, 100, 0.12, 10);
  EXPECT_EQ(Drawn(fixed).Height, 27);  // style 4
  EXPECT_EQ(shrinking.ShrinkStyle(), 5);
  EXPECT_EQ(Drawn(shrinking).Height, 35);
  clock_.Advance(1000);  // 120 of 200 pixels
  fixed.Update();
  shrinking.Update();
  EXPECT_EQ(Drawn(fixed).Height, 27);
  // The style falls with the way left: 5 at the start, 2 with 80 of 200 pixels to go (5 × 80 /
  // 200), 0 on the target.
  EXPECT_EQ(shrinking.ShrinkStyle(), 2);
  clock_.Advance(1000);
  fixed.Update();
  shrinking.Update();
  EXPECT_EQ(Drawn(fixed).Height, 27);
  EXPECT_EQ(shrinking.ShrinkStyle(), 0);
  EXPECT_EQ(Drawn(shrinking).Height, 6);
}

TEST_F(FightNumberTest, AWordIsDrawnWithLetters) {
  TNumber word;
  word.Setup("Fail", 3, 400, 300, 400, 100, 0.24, 8);
  TNumber number;
  number.Setup("7", 3, 400, 300, 400, 100, 0.24, 8);
  const TDrawn letters = Drawn(word);
  const TDrawn digits = Drawn(number);
  ASSERT_EQ(letters.Colours.size(), 1u);
  ASSERT_EQ(digits.Colours.size(), 1u);
  EXPECT_NE(letters.Colours[0], digits.Colours[0]);
  // The function needs an int32_t to write to; the temporary one lives until the whole expression
  // has been evaluated.
  EXPECT_FALSE(IsDecimalText("Fail", *std::make_unique<int32_t>().get()));
}

TEST_F(FightNumberTest, AHoppingNumberLiftsHalfWayAndLandsAgain) {
  TNumber hop;
  hop.Setup("9", 4, 100, 300, 300, 300, 0.2, 1);
  clock_.Advance(500);  // 100 pixels: half way
  hop.Update();
  EXPECT_EQ(hop.X, 200);
  // BaseY keeps the ground line while Y carries the lift, so between Update and Draw Y is not the
  // height of the path.
  EXPECT_EQ(hop.BaseY, 300);
  EXPECT_EQ(hop.Y, 300 - 83);  // c = 180: 180 - 0.003 * 180² = 82.8
  std::vector<uint16_t> frame(static_cast<size_t>(kW) * kH, 0);
  hop.Draw(PackedTarget(frame.data(), kW, kH));
  EXPECT_EQ(hop.Y, 300);  // the lift is undone after drawing
  clock_.Advance(500);
  hop.Update();
  EXPECT_EQ(hop.Arrived, 1);
  EXPECT_EQ(hop.Y, 300);
}

}  // namespace

}  // namespace fight_number_test
