// Number and word sprites: where each cell lands and at what size, which strip it comes
// from, the edges of the target, and the names that are no strips.
#include "graphics/se_DrawNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "sprite_fixture.h"
#include "support/numeric_helpers.h"

namespace se_DrawNumber_test {

namespace {

using testing_support::SpriteTest;

// Digit d of number strip s; letter l of letter strip s.
uint32_t DigitColour(int strip, int digit) {
  return uint32_t(0x100000 * (digit + 1) + 0x000400 * strip + 0x08);
}
uint32_t LetterColour(int strip, int letter) {
  return uint32_t(0x080000 * (letter + 1) + 0x002000 * strip + 0x10);
}

class NumberSpriteTest : public SpriteTest {
 protected:
  NumberSpriteTest() {
    // Cells of other sizes than any style draws, so that every draw is a stretch.
    for (int s = 1; s <= kNumberStripCount; ++s) {
      AddStrip(std::string(kNumberStripNames[size_t(s - 1)]), 6, 9, 10,
               [s](int d) { return DigitColour(s, d); });
    }
    for (int s = 1; s <= kWordStripCount; ++s) {
      AddStrip(std::string(kWordStripNames[size_t(s - 1)]), 7, 9, 26,
               [s](int l) { return LetterColour(s, l); });
    }
    LoadNumberStrips();
    LoadWordStrips();
  }
  ~NumberSpriteTest() override {
    // The next test's cache has other pictures.
    CachePicDB = nullptr;
    LoadNumberStrips();
    LoadWordStrips();
  }
  TFound Digit(int strip, int digit, bool reduced = false) const {
    return reduced ? InFrame(Pixel565(DigitColour(strip, digit)))
                   : OnBack(Pixel565(DigitColour(strip, digit)));
  }
  TFound Letter(int strip, char letter) const {
    const int l = letter >= 'a' ? letter - 'a' : letter - 'A';
    return OnBack(Pixel565(LetterColour(strip, l)));
  }
};

TEST_F(NumberSpriteTest, TheStripsAreLookedUpWithTheirCells) {
  EXPECT_EQ(NumberStrip(4).PicIndex, cache_.GetPicIndex("Num_Red1_1"));
  EXPECT_EQ(NumberStrip(13).CellWidth, 6);
  EXPECT_EQ(NumberStrip(13).CellHeight, 9);
  EXPECT_EQ(WordStrip(1).CellHeight, 9);
  EXPECT_FALSE(WordStrip(1).UpperCase);
  EXPECT_TRUE(WordStrip(6).UpperCase);
  EXPECT_EQ(NumberStrip(0).PicIndex, -1);
  EXPECT_EQ(NumberStrip(14).PicIndex, -1);
  EXPECT_EQ(WordStrip(7).PicIndex, -1);
}

TEST_F(NumberSpriteTest, DigitsStandWhereTheStyleAndTheCentringPutThem) {
  struct Case {
    int32_t x;
    int32_t number;
    int style;
    bool centred;
    std::vector<std::pair<int, TRect>> digits;  // digit, where it is drawn
  } cases[] = {
      // Half a step per digit: the number stands centred on x.
      {400, -25, 1, true, {{2, {392, 300, 400, 310}}, {5, {400, 300, 408, 310}}}},
      // A whole step per digit: the number ends at x.
      {400, -25, 7, true, {{2, {376, 300, 388, 315}}, {5, {388, 300, 400, 315}}}},
      {400, 25, 1, false, {{2, {400, 300, 408, 310}}, {5, {408, 300, 416, 310}}}},
      // The step of style 10 is narrower than its cells: the 0 covers the 3's right edge.
      {100, 30, 10, false, {{3, {100, 300, 110, 319}}, {0, {110, 300, 124, 319}}}},
      {400, 0, 6, true, {{0, {384, 300, 416, 341}}}},
  };
  for (const Case& c : cases) {
    ClearAll();
    DrawNumber(back_, c.x, 300, c.number, 4, c.style, c.centred, false);
    for (const auto& [digit, rect] : c.digits) {
      EXPECT_TRUE(IsFilled(Digit(4, digit), rect))
          << c.number << " style " << c.style << " digit " << digit;
    }
    EXPECT_EQ(InFrame(Pixel565(DigitColour(4, 2))).Count, 0) << "only the back surface";
  }
}

TEST_F(NumberSpriteTest, ReducedDigitsGoIntoTheGivenTarget) {
  DrawNumber(Frame(), 400, 300, 7, 13, 4, true, true);
  EXPECT_TRUE(IsFilled(Digit(13, 7, true), (TRect{390, 300, 410, 327})));
  EXPECT_EQ(Digit(13, 7).Count, 0);
}

TEST_F(NumberSpriteTest, ADigitCrossingAnEdgeIsLeftOutAndTheOthersDrawn) {
  struct Case {
    int32_t x, y;
    int32_t number;
    bool centred;
    std::vector<int> drawn, left;  // digits drawn, digits left out
  } cases[] = {
      {780, 100, 123, false, {1, 2}, {3}},  // the 3 would reach 804
      {784, 100, 123, false, {1, 2}, {3}},  // the 3 would end at 800 + 8
      {4, 100, 12, true, {2}, {1}},         // the 1 would start at -4
      {8, 100, 12, true, {1, 2}, {}},
      {300, 591, 45, false, {}, {4, 5}},  // both reach past the bottom
      {300, 590, 45, false, {4, 5}, {}},
      {300, -1, 45, false, {}, {4, 5}},
  };
  for (const Case& c : cases) {
    ClearAll();
    DrawNumber(back_, c.x, c.y, c.number, 2, 1, c.centred, false);
    for (int d : c.drawn) EXPECT_EQ(Digit(2, d).Count, 80) << c.x << "," << c.y << " " << d;
    for (int d : c.left) EXPECT_EQ(Digit(2, d).Count, 0) << c.x << "," << c.y << " " << d;
  }
}

TEST_F(NumberSpriteTest, TheLowestNumberKeepsAllItsDigits) {
  DrawNumber(back_, 10, 10, INT32_MIN, 5, 0, false, false);  // 2147483648
  EXPECT_TRUE(IsFilled(Digit(5, 2), (TRect{10, 10, 14, 16})));
  EXPECT_TRUE(IsFilled(Digit(5, 6), (TRect{38, 10, 42, 16})));
  EXPECT_EQ(Digit(5, 8).Box, (TRect{30, 10, 50, 16}));
}

TEST_F(NumberSpriteTest, NamesStripsAndStylesThatAreNoneDrawNothing) {
  const auto drawsNothing = [&](const std::function<void()>& draw, const char* what) {
    ClearAll();
    draw();
    EXPECT_EQ(Find(back_.Pixels, [](uint16_t p) { return p != 0; }).Count, 0) << what;
    EXPECT_EQ(DrawnInFrame().Count, 0) << what;
  };
  // Names that callers elsewhere use, letter case, a letter strip's name.
  for (const char* name : {"Num_MainInfo", "Num_YellowRed10_4", "num_white5_1", "Word_Red_64L", ""})
    drawsNothing([&] { DrawNumberByName(back_, 400, 300, 25, name, 1, false, false); }, name);
  drawsNothing([&] { DrawNumber(back_, 400, 300, 25, 0, 1, false, false); }, "strip 0");
  drawsNothing([&] { DrawNumber(back_, 400, 300, 25, 14, 1, false, false); }, "strip 14");
  drawsNothing([&] { DrawNumber(back_, 400, 300, 25, 1, 13, false, false); }, "style 13");
  drawsNothing([&] { DrawNumber(back_, 400, 300, 25, 1, -1, false, false); }, "style -1");
  drawsNothing([&] { DrawWordByName(back_, 400, 300, "Ab", "Word_Red_64", 1, 8, 0, false, false); },
               "no word strip");

  ClearAll();
  DrawNumberByName(back_, 400, 300, 25, "Num_White5_1", 1, false, false);
  EXPECT_EQ(Digit(13, 2).Count, 80);
}

TEST_F(NumberSpriteTest, CapitalsAndSmallLettersComeFromTheirCaseStrips) {
  // A capital A, a small b, a space and a digit, in style 1: strips 2 and 1, two gaps.
  DrawWord(back_, 100, 200, "Ab 1", 1, 1.0, 10, 0, false, false);
  EXPECT_TRUE(IsFilled(Letter(2, 'A'), (TRect{100, 200, 107, 209})));
  EXPECT_TRUE(IsFilled(Letter(1, 'b'), (TRect{110, 200, 117, 209})));
  EXPECT_EQ(Find(back_.Pixels, [](uint16_t p) { return p != 0; }).Box, (TRect{100, 200, 117, 209}));

  struct Case {
    int style;
    std::string text;
    int strip;
  } cases[] = {
      {2, "a", 1},
      {2, "A", 2},
      {3, "A", 4},
      {4, "z", 3},
      {6, "q", 5},
      // Style 0 or above 6 counts as 1.
      {0, "a", 1},
      {0, "A", 2},
      {7, "a", 1},
      {7, "Z", 2},
      {-3, "m", 1},
  };
  for (const Case& c : cases) {
    ClearAll();
    DrawWord(back_, 300, 300, c.text, c.style, 1.0, 10, 0, false, false);
    EXPECT_TRUE(IsFilled(Letter(c.strip, c.text[0]), (TRect{300, 300, 307, 309})))
        << "style " << c.style << " " << c.text;
  }
  EXPECT_EQ(FindWordStrip("Word_Pink_55U"), 6);
  EXPECT_EQ(FindWordStrip("word_pink_55u"), 0);
  EXPECT_EQ(FindWordStrip("Num_White5_1"), 0);
}

TEST_F(NumberSpriteTest, WordsScaleStepAndCentreByHalfTheirAdvance) {
  // Twice the cell, each letter 20 right and 4 down; centred, all move back by half of
  // (40, 8).
  DrawWordByName(back_, 400, 300, "AB", "Word_Orange_56U", 2.0, 20, 4, true, false);
  EXPECT_TRUE(IsFilled(Letter(4, 'A'), (TRect{380, 296, 394, 314})));
  EXPECT_TRUE(IsFilled(Letter(4, 'B'), (TRect{400, 300, 414, 318})));

  // A scale that leaves a fraction: the size is cut. Half of an odd or a leftward advance
  // goes toward zero: "ABC" with steps of -7 moves right by 10.
  ClearAll();
  DrawWord(back_, 400, 300, "ABC", 2, 1.5, -7, 3, true, false);
  EXPECT_TRUE(IsFilled(Letter(2, 'A'), (TRect{410, 296, 420, 309})));
  EXPECT_EQ(Letter(2, 'C').Box, (TRect{396, 302, 406, 315}));  // under the B

  // Reduced, into the given target.
  ClearAll();
  DrawWord(Frame(), 10, 10, "a", 1, 1.0, 8, 0, false, true);
  EXPECT_TRUE(IsFilled(InFrame(Pixel565(LetterColour(1, 0))), (TRect{10, 10, 17, 19})));
}

TEST_F(NumberSpriteTest, LettersOffTheTargetAndInsideDoubleByteCharactersAreLeftOut) {
  // The first letter's cell reaches past the left edge; the second is drawn.
  DrawWord(back_, -3, 50, "AB", 2, 1.0, 10, 0, false, false);
  EXPECT_EQ(Letter(2, 'A').Count, 0);
  EXPECT_EQ(Letter(2, 'B').Count, 63);

  // A Big5 character whose second byte is a capital: no letter, but its bytes keep their
  // places, so the C stands third.
  ClearAll();
  DrawWord(back_, 100, 50,
           "\xA4"
           "AC",
           2, 1.0, 10, 0, false, false);
  EXPECT_EQ(Letter(2, 'A').Count, 0);
  EXPECT_TRUE(IsFilled(Letter(2, 'C'), (TRect{120, 50, 127, 59})));

  // No size, no draw; a scale far past any screen neither.
  for (double scale : {0.0, -1.0, 1e12}) {
    ClearAll();
    DrawWord(back_, 100, 50, "C", 2, scale, 10, 0, false, false);
    EXPECT_EQ(Letter(2, 'C').Count, 0) << scale;
  }
}

// Reduced digits of a strip whose cells have a pattern and holes of the key colour, so that
// a cell drawn at the wrong scale, offset or with its holes filled shows.
class ReducedCellTest : public SpriteTest {
 protected:
  static constexpr int kCellWidth = 16, kCellHeight = 17;  // style 3's size

  ReducedCellTest() {
    WriteStrip(0);
    cache_.LoadBmpFile("pic\\", "Num_White3_1", false, 0);
    LoadNumberStrips();
  }
  ~ReducedCellTest() override {
    CachePicDB = nullptr;
    LoadNumberStrips();
  }
  // Black (the key) where the pattern says, a colour of the pixel's place elsewhere; `shade`
  // gives another picture of the same size.
  void WriteStrip(int shade) {
    std::vector<uint32_t> rgb;
    for (int y = 0; y < kCellHeight * 10; ++y) {
      for (int x = 0; x < kCellWidth; ++x) {
        const bool hole = (x * 37 + y * 11 + shade) % 7 == 0;
        rgb.push_back(hole ? 0 : uint32_t(x * 15 << 16 | (y % 64) * 4 << 8 | (40 + shade * 50)));
      }
    }
    folder_.Write("pic/Num_White3_1.bmp", picwriters::MakeBmp24(kCellWidth, kCellHeight * 10, rgb));
  }
  // The frame as the picture cache's reduced draw lays each digit of `number` from (x, y).
  std::vector<uint16_t> Expected(int32_t x, int32_t y, int32_t number, int style) {
    std::vector<uint16_t> expected(size_t{800} * 600, 0x1234);
    const TNumberStyle& s = kNumberStyles[size_t(style)];
    const std::string digits = std::to_string(number);
    const int pic = cache_.GetPicIndex("Num_White3_1");
    for (size_t k = 0; k < digits.size(); ++k) {
      const int d = digits[k] - '0';
      cache_.DrawPicRectReduced(pic, Bounds(x + int32_t(k) * s.Step, y, s.Width, s.Height),
                                Bounds(0, d * kCellHeight, kCellWidth, kCellHeight),
                                PackedTarget(expected.data(), 800, 600));
    }
    return expected;
  }
  void Draw(int32_t x, int32_t y, int32_t number, int style) {
    std::fill(frame_.begin(), frame_.end(), uint16_t{0x1234});
    DrawNumber(Frame(), x, y, number, 1, style, false, true);
  }
};

TEST_F(ReducedCellTest, EveryStyleDrawsTheReducedPixelsFirstTimeAndAgain) {
  // Style 3 is the cells' own size; the others shrink or enlarge, evenly or not.
  for (int style = 0; style < kNumberStyleCount; ++style) {
    const std::vector<uint16_t> expected = Expected(100, 200, 1234567890, style);
    for (const char* when : {"first", "again"}) {
      Draw(100, 200, 1234567890, style);
      EXPECT_TRUE(frame_ == expected) << "style " << style << ", " << when;
    }
  }
}

TEST_F(ReducedCellTest, NewPixelsOfTheStripAreDrawnAtOnce) {
  Draw(300, 300, 406, 5);
  WriteStrip(1);
  ASSERT_TRUE(cache_.RefillBmpFile("pic\\", "Num_White3_1", 0));
  const std::vector<uint16_t> expected = Expected(300, 300, 406, 5);
  Draw(300, 300, 406, 5);
  EXPECT_TRUE(frame_ == expected);
}

TEST_F(ReducedCellTest, AnotherCacheAtTheSameIndexIsDrawnFromItsOwnPixels) {
  Draw(300, 300, 406, 5);
  // A cache of its own, its strip at the same index with other pixels.
  TSe_CachePicDB other;
  other.SetDXDraw(&display_);
  WriteStrip(2);
  other.LoadBmpFile("pic\\", "Num_White3_1", false, 0);
  ASSERT_EQ(other.GetPicIndex("Num_White3_1"), cache_.GetPicIndex("Num_White3_1"));
  CachePicDB = &other;
  std::vector<uint16_t> expected(size_t{800} * 600, 0x1234);
  const int pic = other.GetPicIndex("Num_White3_1");
  for (const auto& [k, d] : {std::pair{0, 4}, std::pair{1, 0}, std::pair{2, 6}}) {
    other.DrawPicRectReduced(pic, Bounds(300 + k * 26, 300, 26, 35),
                             Bounds(0, d * kCellHeight, kCellWidth, kCellHeight),
                             PackedTarget(expected.data(), 800, 600));
  }
  Draw(300, 300, 406, 5);
  CachePicDB = &cache_;
  EXPECT_TRUE(frame_ == expected);
}

TEST_F(ReducedCellTest, AStripGoneAndRegisteredAgainIsDrawnOnceItIsBack) {
  // Registered again without its pixels, at the index the strip table still names: the
  // picture was not at hand while it was gone, and is loaded again at its next draw.
  const std::vector<uint16_t> expected = Expected(300, 300, 406, 5);
  const std::vector<uint16_t> blank(size_t{800} * 600, 0x1234);
  for (const bool emptied : {false, true}) {
    Draw(300, 300, 406, 5);
    ASSERT_TRUE(frame_ == expected) << "emptied " << emptied;
    if (emptied) {
      cache_.FreeAllPics();
    } else {
      cache_.ReleasePic(cache_.GetPicIndex("Num_White3_1"));
    }
    Draw(300, 300, 406, 5);
    EXPECT_TRUE(frame_ == blank) << "emptied " << emptied;
    cache_.LoadBmpFile("pic\\", "Num_White3_1", false, 0);
    ASSERT_EQ(cache_.GetPicIndex("Num_White3_1"), NumberStrip(1).PicIndex);
    Draw(300, 300, 406, 5);
    EXPECT_TRUE(frame_ == expected) << "emptied " << emptied;
  }
}

// Letters at many scales and places, on and past the edges, drawn from two caches in turn
// that hold other pixels at the same index, and past the number of sizes that are kept: each
// frame shows what the reduced draw of that cache lays there.
TEST_F(SpriteTest, ReducedLettersOfTwoCachesAtManySizesAreTheReducedDraw) {
  const auto strip = [](int shade) {
    std::vector<uint32_t> rgb;
    for (int y = 0; y < 9 * 26; ++y) {
      for (int x = 0; x < 7; ++x) {
        const bool hole = (x * 5 + y * 3 + shade) % 4 == 0;
        rgb.push_back(hole ? 0 : uint32_t((x * 30) << 16 | (y % 200) << 8 | (50 + shade)));
      }
    }
    return picwriters::MakeBmp24(7, 9 * 26, rgb);
  };
  // The strip table is left without this test's pictures, however it ends.
  struct TStripsReset {
    ~TStripsReset() {
      CachePicDB = nullptr;
      LoadWordStrips();
    }
  } reset;
  cache_.RegisterBmpStream(strip(0), "Word_Red_64L", true, 0);
  TSe_CachePicDB other;
  other.SetDXDraw(&display_);
  other.RegisterBmpStream(strip(9), "Word_Red_64L", true, 0);
  const int pic = cache_.GetPicIndex("Word_Red_64L");
  ASSERT_EQ(other.GetPicIndex("Word_Red_64L"), pic);
  LoadWordStrips();
  constexpr int32_t kSide = 300;
  std::vector<uint16_t> shown(size_t{kSide} * kSide), expected(shown.size());
  uint32_t seed = 12345;
  const auto next = [&seed](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  // 3000 draws of 26 letters at over 100 sizes: past the number of sizes that are kept.
  for (int n = 0; n < 3000; ++n) {
    TSe_CachePicDB& db = n % 2 == 0 ? cache_ : other;
    CachePicDB = &db;
    const double scale = 0.05 + next(1200) / 100.0;
    const int32_t x = int32_t(next(kSide + 40)) - 20, y = int32_t(next(kSide + 40)) - 20;
    const int letter = int(next(26));
    std::fill(shown.begin(), shown.end(), uint16_t{0x1234});
    std::fill(expected.begin(), expected.end(), uint16_t{0x1234});
    DrawWord(PackedTarget(shown.data(), kSide, kSide), x, y, std::string(1, char('a' + letter)), 1,
             scale, 0, 0, false, true);
    const int32_t w = TruncToInt(scale * 7), h = TruncToInt(scale * 9);
    if (w > 0 && h > 0 && x >= 0 && y >= 0 && x + w <= kSide && y + h <= kSide) {
      db.DrawPicRectReduced(pic, Bounds(x, y, w, h), Bounds(0, letter * 9, 7, 9),
                            PackedTarget(expected.data(), kSide, kSide));
    }
    ASSERT_TRUE(shown == expected)
        << "draw " << n << ", scale " << scale << " at " << x << ", " << y;
  }
}

}  // namespace

}  // namespace se_DrawNumber_test
