#include "graphics/kx_draw.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/kx_kernels.h"

namespace kx_draw_test {

namespace {

using kx_detail::SimdLevel;

// A w x h buffer of 16-bit pixels, rows `pitch` bytes apart, held in a vector of exactly
// its size so that AddressSanitizer sees any access past it.
struct Buffer {
  Buffer(int w, int h, uint16_t fill = 0, int pitchPixels = 0)
      : width(w),
        height(h),
        pitch((pitchPixels ? pitchPixels : w) * 2),
        pixels(static_cast<size_t>(pitch / 2) * h, fill) {}
  uint16_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * (pitch / 2) + x]; }
  uint16_t* data() { return pixels.data(); }
  TDrawTarget view() { return {pixels.data(), width, height, pitch}; }
  int width, height, pitch;
  std::vector<uint16_t> pixels;
};

// Pixel (x, y) of a numbered source: 0x100 * (y + 1) + x + 1, never 0.
Buffer Numbered(int w, int h) {
  Buffer b(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) b.at(x, y) = static_cast<uint16_t>(0x100 * (y + 1) + x + 1);
  }
  return b;
}

Buffer Random(int w, int h, std::mt19937& rng, int keyEvery = 3) {
  Buffer b(w, h);
  for (auto& p : b.pixels) p = rng() % keyEvery == 0 ? 0 : static_cast<uint16_t>(rng());
  return b;
}

std::string LevelName(const testing::TestParamInfo<SimdLevel>& info) {
  switch (info.param) {
    case SimdLevel::kScalar:
      return "Scalar";
    case SimdLevel::kSse2:
      return "Sse2";
    case SimdLevel::kAvx2:
      return "Avx2";
    case SimdLevel::kAvx512:
      return "Avx512";
  }
  return "Unknown";
}

std::vector<SimdLevel> Levels() {
  std::vector<SimdLevel> levels;
  for (auto l : {SimdLevel::kScalar, SimdLevel::kSse2, SimdLevel::kAvx2, SimdLevel::kAvx512}) {
    if (kx_detail::Supported(l)) levels.push_back(l);
  }
  return levels;
}

// Every test runs once per processor path the machine has.
class KxDraw : public testing::TestWithParam<SimdLevel> {
 protected:
  void SetUp() override {
    kx_detail::UseLevel(GetParam());
    kx_CheckMMX_Bit16(1);
  }
  void TearDown() override {
    kx_detail::UseLevel(kx_detail::BestLevel());
    kx_CheckMMX_Bit16(1);
  }
};

INSTANTIATE_TEST_SUITE_P(Paths, KxDraw, testing::ValuesIn(Levels()), LevelName);

TEST(KxArgb, PacksBytesFromTheTop) {
  struct Case {
    int a, r, g, b;
    uint32_t packed;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {255, 0, 0, 0, 0xFF000000u},
      {0, 0x12, 0x34, 0x56, 0x00123456u},
      {200, 40, 40, 40, 0xC8282828u},
      {0x80, 0xFF, 0x01, 0x7F, 0x80FF017Fu},
  };
  for (const auto& c : cases) EXPECT_EQ(kx_ARGB(c.a, c.r, c.g, c.b), c.packed);
}

TEST(KxInit, ChoosesTheBestPathAndTheFormatCheckSetsTheBlendFormat) {
  kx_CheckMMX_Bit16(0);
  kx_Init(0);
  EXPECT_EQ(kx_detail::ActiveLevel(), kx_detail::BestLevel());
  // 5-5-5: full white is 0x7FFF.
  std::vector<uint16_t> px(3, 0);
  kx_Clipper_Alpha_Fill(PackedTarget(px.data(), 3, 1), {0, 0, 800, 600},
                        kx_ARGB(255, 255, 255, 255));
  EXPECT_EQ(px, std::vector<uint16_t>(3, 0x7FFF));
  kx_CheckMMX_Bit16(1);
  kx_Clipper_Alpha_Fill(PackedTarget(px.data(), 3, 1), {0, 0, 800, 600},
                        kx_ARGB(255, 255, 255, 255));
  EXPECT_EQ(px, std::vector<uint16_t>(3, 0xFFFF));
  kx_Free();
}

// The plain and keyed clipped blits against a direct model: every source pixel lands at
// its offset when that lies inside the destination.
TEST_P(KxDraw, ClippedBlitsClipAtEveryEdge) {
  struct Case {
    const char* name;
    int x, y;
    TRect src;
  } cases[] = {
      {"inside", 2, 1, {0, 0, 4, 3}},
      {"left", -2, 1, {0, 0, 4, 3}},
      {"top", 1, -2, {0, 0, 4, 3}},
      {"right", 6, 1, {0, 0, 4, 3}},
      {"bottom", 1, 4, {0, 0, 4, 3}},
      {"corner", -3, -2, {1, 0, 5, 3}},
      {"far left", -4, 0, {0, 0, 4, 3}},
      {"far below", 0, 6, {0, 0, 4, 3}},
      {"partial source", 0, 0, {1, 1, 3, 3}},
      {"empty source", 0, 0, {2, 1, 2, 3}},
      {"negative source", 0, 0, {-2, -1, 2, 2}},
      {"source past its row", 5, 0, {3, 0, 9, 1}},
      {"source past its rows", 0, 1, {0, 1, 5, 9}},
  };
  const int kW = 8, kH = 6;
  Buffer src = Numbered(5, 3);
  src.at(1, 1) = 0;  // a key pixel
  for (bool keyed : {false, true}) {
    for (const auto& c : cases) {
      Buffer dst(kW, kH, 0xAAAA);
      if (keyed) {
        kx_Clipper_ColorKey_Blt(dst.view(), src.view(), c.x, c.y, c.src);
      } else {
        kx_Clipper_Blt(dst.view(), src.view(), c.x, c.y, c.src);
      }
      Buffer want(kW, kH, 0xAAAA);
      for (int sy = std::max(c.src.Top, 0); sy < std::min(c.src.Bottom, src.height); ++sy) {
        for (int sx = std::max(c.src.Left, 0); sx < std::min(c.src.Right, src.width); ++sx) {
          const int dx = c.x + sx - c.src.Left, dy = c.y + sy - c.src.Top;
          if (dx < 0 || dy < 0 || dx >= kW || dy >= kH) continue;
          if (keyed && src.at(sx, sy) == 0) continue;
          want.at(dx, dy) = src.at(sx, sy);
        }
      }
      EXPECT_EQ(dst.pixels, want.pixels) << c.name << (keyed ? " keyed" : " plain");
    }
  }
}

TEST_P(KxDraw, ClipWidthNeverPassesTheRow) {
  // A clip width larger than the pitch would write into the next row.
  Buffer dst(4, 2, 0xAAAA);
  Buffer src = Numbered(8, 1);
  kx_Clipper_Blt({dst.pixels.data(), 100, 2, dst.pitch}, src.view(), 0, 0, {0, 0, 8, 1});
  EXPECT_EQ(dst.at(3, 0), src.at(3, 0));
  EXPECT_EQ(dst.at(0, 1), 0xAAAA);
}

TEST_P(KxDraw, NormalBltClipsToTheTarget) {
  Buffer src = Numbered(6, 6);
  Buffer frame(4, 3, 0xAAAA);
  // Wrong rectangles: past the right, the bottom and the top-left of a 4 x 3 buffer.
  kx_Normal_Blt(frame.view(), src.view(), 2, 1, {0, 0, 6, 6});
  kx_Normal_Blt(frame.view(), src.view(), -1, -1, {0, 0, 2, 2});
  Buffer want(4, 3, 0xAAAA);
  for (int y = 1; y < 3; ++y) {
    for (int x = 2; x < 4; ++x) want.at(x, y) = src.at(x - 2, y - 1);
  }
  want.at(0, 0) = src.at(1, 1);
  EXPECT_EQ(frame.pixels, want.pixels);
}

TEST_P(KxDraw, FrameCopyCopiesEveryPixel) {
  std::mt19937 rng(7);
  Buffer src = Random(800, 600, rng);
  Buffer dst(800, 600);
  kx_Normal_Blt(dst.view(), src.view(), 0, 0, {0, 0, 800, 600});
  EXPECT_EQ(dst.pixels, src.pixels);
  // A tile of the frame into a 40 x 40 buffer of its own.
  Buffer tile(40, 40);
  kx_Normal_Blt(tile.view(), src.view(), 0, 0, {40, 80, 80, 120});
  EXPECT_EQ(tile.at(0, 0), src.at(40, 80));
  EXPECT_EQ(tile.at(39, 39), src.at(79, 119));
}

TEST_P(KxDraw, KeyedBlitSkipsKeyPixelsInLongRows) {
  std::mt19937 rng(11);
  for (int w : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100}) {
    Buffer src = Random(w, 3, rng);
    Buffer dst = Random(w, 3, rng, 1000);
    Buffer want = dst;
    for (size_t i = 0; i < src.pixels.size(); ++i) {
      if (src.pixels[i] != 0) want.pixels[i] = src.pixels[i];
    }
    kx_Clipper_ColorKey_Blt(dst.view(), src.view(), 0, 0, {0, 0, w, 3});
    EXPECT_EQ(dst.pixels, want.pixels) << "width " << w;
  }
}

// Random pictures, from all key to no key, of widths on both sides of every vector size,
// placed across every edge of a target whose rows are wider than it draws, with a source
// rectangle that may reach outside the picture: the pixels drawn are those of the per-pixel
// rule, and nothing outside the clipped rectangle changes.
TEST_P(KxDraw, KeyedBlitsOfRandomPicturesFollowThePixelRuleAcrossEveryEdge) {
  std::mt19937 rng(29);
  const auto roll = [&rng](int below) { return static_cast<int>(rng() % unsigned(below)); };
  constexpr int kW = 90, kH = 7, kPitchPixels = 97;
  for (int round = 0; round < 400; ++round) {
    const int w = 1 + roll(140), h = 1 + roll(5);
    const int keyEvery = 1 + roll(8);  // 1: every pixel is the key
    Buffer src(w, h);
    for (auto& p : src.pixels)
      p = roll(keyEvery) == 0 ? 0 : static_cast<uint16_t>(1 + roll(0xFFFF));
    const uint16_t key = round % 5 == 0 ? src.pixels[static_cast<size_t>(roll(w * h))] : 0;
    const int l = roll(w + 2) - 1, t = roll(h + 2) - 1;
    const TRect rect{l, t, l + 1 + roll(w + 2), t + 1 + roll(h + 2)};
    const int x = roll(kW + 2 * w) - w - 20, y = roll(kH + 2 * h) - h;
    Buffer dst(kW, kH, 0, kPitchPixels);
    for (auto& p : dst.pixels) p = static_cast<uint16_t>(rng());
    Buffer want = dst;
    for (int sy = std::max(rect.Top, 0); sy < std::min(rect.Bottom, h); ++sy) {
      for (int sx = std::max(rect.Left, 0); sx < std::min(rect.Right, w); ++sx) {
        const int dx = x + sx - rect.Left, dy = y + sy - rect.Top;
        if (dx < 0 || dy < 0 || dx >= kW || dy >= kH || src.at(sx, sy) == key) continue;
        want.at(dx, dy) = src.at(sx, sy);
      }
    }
    kx_Clipper_ColorKey_Blt(dst.view(), src.view(), x, y, rect, key);
    ASSERT_EQ(dst.pixels, want.pixels)
        << "round " << round << ": " << w << " x " << h << " at " << x << "," << y;
  }
}

// A surface that chose another key colour: that colour is skipped and 0 is drawn.
TEST_P(KxDraw, KeyedCallsSkipTheKeyTheCallerGives) {
  Buffer src = Numbered(20, 2);
  const uint16_t key = src.at(3, 0);
  src.at(17, 1) = key;
  src.at(5, 0) = 0;
  Buffer want(20, 2, 0xAAAA);
  for (size_t i = 0; i < src.pixels.size(); ++i) {
    if (src.pixels[i] != key) want.pixels[i] = src.pixels[i];
  }
  const TRect r{0, 0, 20, 2};
  for (bool reduce : {false, true}) {
    Buffer dst(20, 2, 0xAAAA);
    if (reduce) {
      kx_Reduce_ColorKey_Blt(dst.view(), src.view(), r, r, key);
    } else {
      kx_Clipper_ColorKey_Blt(dst.view(), src.view(), 0, 0, r, key);
    }
    EXPECT_EQ(dst.pixels, want.pixels) << (reduce ? "reduce" : "clipper");
  }
}

// The light blit adds the source to the destination, weighted by the level's weight.
TEST(KxLightWeight, RisesWithTheLevelFromNothingToAll) {
  EXPECT_EQ(kx_detail::LightWeight(0), 0);
  EXPECT_EQ(kx_detail::LightWeight(255), 256);
  EXPECT_EQ(kx_detail::LightWeight(10), 87);
  EXPECT_EQ(kx_detail::LightWeight(15), 100);
  EXPECT_EQ(kx_detail::LightWeight(-5), 0);
  EXPECT_EQ(kx_detail::LightWeight(999), 256);
  for (int l = 1; l < 256; ++l) {
    EXPECT_GE(kx_detail::LightWeight(l), kx_detail::LightWeight(l - 1)) << l;
  }
}

uint16_t Pack565(int r, int g, int b) {
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}
uint16_t Pack555(int r, int g, int b) {
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

TEST_P(KxDraw, LightAlphaAddsWeightedAndSaturates) {
  struct Case {
    const char* name;
    bool is565;
    uint16_t src, dst;
    int level;
    uint16_t want;
  } cases[] = {
      {"full level adds", true, Pack565(10, 20, 5), Pack565(3, 4, 5), 255, Pack565(13, 24, 10)},
      {"full level saturates", true, Pack565(31, 63, 31), Pack565(1, 1, 1), 255,
       Pack565(31, 63, 31)},
      // weight 87 of 256: white adds 11, 21 and 11.
      {"light level 10", true, 0xFFFF, 0, 10, Pack565(11, 21, 11)},
      {"zero level", true, 0xFFFF, 0x1234, 0, 0x1234},
      {"key pixel", true, 0, 0x1234, 255, 0x1234},
      {"hover over itself brightens", true, Pack565(16, 32, 16), Pack565(16, 32, 16), 15,
       Pack565(22, 45, 22)},
      {"5-5-5", false, Pack555(31, 31, 31), Pack555(2, 3, 4), 255, Pack555(31, 31, 31)},
      {"5-5-5 level 10", false, Pack555(31, 31, 31), 0, 10, Pack555(11, 11, 11)},
  };
  for (const auto& c : cases) {
    kx_CheckMMX_Bit16(c.is565 ? 1 : 0);
    // The same pixel across a row long enough for every vector width, and a tail.
    const int w = 37;
    Buffer src(w, 1, c.src), dst(w, 1, c.dst);
    kx_Clipper_LightAlpha_ColorKey_Blt(dst.view(), src.view(), 0, 0, {0, 0, w, 1}, c.level);
    for (int x = 0; x < w; ++x) ASSERT_EQ(dst.at(x, 0), c.want) << c.name << " at " << x;
  }
}

TEST_P(KxDraw, LightAlphaClipsLikeTheOtherBlits) {
  Buffer src(4, 4, 0xFFFF), dst(5, 5, 0);
  kx_Clipper_LightAlpha_ColorKey_Blt(dst.view(), src.view(), -2, 3, {0, 0, 4, 4}, 255);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(dst.at(x, y), x < 2 && y >= 3 ? 0xFFFF : 0) << x << "," << y;
    }
  }
}

// The fill's rule per channel: d * (255 - a) / 255 + c * a / 255, rounded to nearest, where
// c is the colour byte's top 5 (or 6) bits. Checked for every destination pixel.
TEST_P(KxDraw, FillFollowsTheRoundedBlendForEveryPixel) {
  struct Case {
    bool is565;
    int a, r, g, b;
  } cases[] = {{true, 0, 255, 255, 255},   {true, 1, 255, 0, 0},      {true, 128, 40, 40, 40},
               {true, 200, 40, 40, 40},    {true, 254, 0, 255, 8},    {true, 255, 0, 0, 0},
               {true, 255, 255, 255, 255}, {false, 100, 90, 200, 30}, {false, 255, 8, 16, 24}};
  for (const auto& c : cases) {
    kx_CheckMMX_Bit16(c.is565 ? 1 : 0);
    Buffer dst(256, 256);
    for (int i = 0; i < 65536; ++i) dst.pixels[i] = static_cast<uint16_t>(i);
    kx_Clipper_Alpha_Fill(dst.view(), {0, 0, 800, 600}, kx_ARGB(c.a, c.r, c.g, c.b));
    const int redShift = c.is565 ? 11 : 10, greenMax = c.is565 ? 63 : 31;
    const int cr = c.r >> 3, cg = c.is565 ? c.g >> 2 : c.g >> 3, cb = c.b >> 3;
    auto blend = [&](int d, int col) { return (2 * (d * (255 - c.a) + col * c.a) + 255) / 510; };
    for (int i = 0; i < 65536; ++i) {
      const int r = blend((i >> redShift) & 31, cr);
      const int g = blend((i >> 5) & greenMax, cg);
      const int b = blend(i & 31, cb);
      const int want = (r << redShift) | (g << 5) | b;
      ASSERT_EQ(dst.pixels[i], want) << "pixel " << i << " alpha " << c.a;
    }
  }
}

// Every 16-bit pixel under every alpha, in both formats, black (the fades) and a colour that
// changes with the alpha: each path's fill gives the scalar path's pixels, and its keyed blit
// that fades lays every source pixel but the key as that fill turns it (the key leaves the
// destination, also where a faded pixel comes out as the key's value). The rows are 300
// pixels wide, so the wide paths also end each row with a partial step.
TEST(KxFill, EveryPathMatchesTheScalarPathForEveryPixelAndEveryAlpha) {
  Buffer start(300, 219);
  for (size_t i = 0; i < start.pixels.size(); ++i)
    start.pixels[i] = static_cast<uint16_t>(i % 65536);
  std::mt19937 rng(99);
  const Buffer under = Random(300, 219, rng, 1000);
  for (const bool is565 : {true, false}) {
    kx_CheckMMX_Bit16(is565 ? 1 : 0);
    for (int a = 0; a < 256; ++a) {
      for (const uint32_t colour :
           {kx_ARGB(a, 0, 0, 0), kx_ARGB(a, a * 37 & 255, a * 91 & 255, a * 53 & 255)}) {
        Buffer filled = start;
        kx_detail::UseLevel(SimdLevel::kScalar);
        kx_Clipper_Alpha_Fill(filled.view(), {0, 0, 300, 219}, colour);
        Buffer keyed = under;
        for (size_t i = 0; i < keyed.pixels.size(); ++i) {
          if (start.pixels[i] != 0) keyed.pixels[i] = filled.pixels[i];
        }
        for (const SimdLevel level : Levels()) {
          kx_detail::UseLevel(level);
          Buffer got = start;
          kx_Clipper_Alpha_Fill(got.view(), {0, 0, 300, 219}, colour);
          ASSERT_EQ(got.pixels, filled.pixels)
              << "fill " << (is565 ? "5-6-5" : "5-5-5") << " alpha " << a << " path "
              << static_cast<int>(level);
          got = under;
          kx_Clipper_ColorKey_Fill_Blt(got.view(), start.view(), 0, 0, {0, 0, 300, 219}, colour);
          ASSERT_EQ(got.pixels, keyed.pixels)
              << "keyed fill " << (is565 ? "5-6-5" : "5-5-5") << " alpha " << a << " path "
              << static_cast<int>(level);
        }
      }
    }
  }
  kx_detail::UseLevel(kx_detail::BestLevel());
  kx_CheckMMX_Bit16(1);
}

// Clipped as the keyed blit is, with a key other than 0.
TEST_P(KxDraw, KeyedFillBlitClipsLikeTheKeyedBlit) {
  struct Case {
    int x, y;
    TRect rect;
  } cases[] = {{0, 0, {0, 0, 40, 30}},    {-7, -3, {0, 0, 40, 30}}, {20, 10, {0, 0, 40, 30}},
               {5, 4, {3, 2, 38, 29}},    {-50, 0, {0, 0, 40, 30}}, {0, 0, {-4, -4, 90, 90}},
               {33, 21, {10, 10, 12, 11}}};
  std::mt19937 rng(5);
  const Buffer src = Random(40, 30, rng, 4);
  const uint16_t key = src.pixels[0] != 0 ? src.pixels[0] : 1;
  const uint32_t colour = kx_ARGB(120, 10, 200, 90);
  Buffer filled = src;
  kx_Clipper_Alpha_Fill(filled.view(), {0, 0, 40, 30}, colour);
  for (const auto& c : cases) {
    const Buffer dst = Random(36, 25, rng, 1000);
    Buffer want = dst, got = dst;
    Buffer source = src;
    const TRect inside{std::max(c.rect.Left, 0), std::max(c.rect.Top, 0),
                       std::min(c.rect.Right, 40), std::min(c.rect.Bottom, 30)};
    for (int sy = inside.Top; sy < inside.Bottom; ++sy) {
      for (int sx = inside.Left; sx < inside.Right; ++sx) {
        const int dx = c.x + sx - c.rect.Left, dy = c.y + sy - c.rect.Top;
        if (dx < 0 || dy < 0 || dx >= 36 || dy >= 25 || source.at(sx, sy) == key) continue;
        want.at(dx, dy) = filled.at(sx, sy);
      }
    }
    kx_Clipper_ColorKey_Fill_Blt(got.view(), source.view(), c.x, c.y, c.rect, colour, key);
    EXPECT_EQ(got.pixels, want.pixels) << c.x << "," << c.y;
  }
}

TEST_P(KxDraw, FillCoversOnlyItsRectangleInsideTheBuffer) {
  struct Case {
    int l, t, r, b;
  } cases[] = {{0, 0, 800, 600}, {2, 1, 5, 3}, {-3, -3, 2, 2}, {6, 4, 900, 900}, {3, 3, 3, 5}};
  for (const auto& c : cases) {
    Buffer dst(7, 5, 0xFFFF);
    kx_Clipper_Alpha_Fill(dst.view(), {c.l, c.t, c.r, c.b}, kx_ARGB(255, 0, 0, 0));
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 7; ++x) {
        const bool inside = x >= c.l && x < c.r && y >= c.t && y < c.b;
        EXPECT_EQ(dst.at(x, y), inside ? 0 : 0xFFFF)
            << c.l << "," << c.t << " at " << x << "," << y;
      }
    }
  }
}

// Every SIMD row against the scalar reference on random pixels, lengths and levels.
TEST_P(KxDraw, RowsMatchTheScalarReference) {
  const auto& ref = kx_detail::ScalarKernels();
  const auto& path = kx_detail::ActiveKernels();
  std::mt19937 rng(1234);
  for (int round = 0; round < 300; ++round) {
    const int n = static_cast<int>(rng() % 70);
    Buffer src = Random(n + 1, 1, rng, 2 + round % 5), dst = Random(n + 1, 1, rng, 1000);
    const uint16_t key = round % 4 == 0 ? static_cast<uint16_t>(rng()) : 0;
    const int weight = static_cast<int>(rng() % 257);
    kx_detail::FillTerms terms;
    const int a = static_cast<int>(rng() % 256);
    terms.keep = static_cast<uint16_t>(255 - a);
    terms.red = static_cast<uint16_t>((rng() % 32) * a + 128);
    terms.green = static_cast<uint16_t>((rng() % 64) * a + 128);
    terms.blue = static_cast<uint16_t>((rng() % 32) * a + 128);
    auto check = [&](auto runRef, auto runPath, const char* what) {
      Buffer want = dst, got = dst;
      runRef(want.data());
      runPath(got.data());
      ASSERT_EQ(got.pixels, want.pixels) << what << " n=" << n;
    };
    check([&](uint16_t* d) { ref.keyRow(d, src.data(), n, key); },
          [&](uint16_t* d) { path.keyRow(d, src.data(), n, key); }, "key");
    check([&](uint16_t* d) { ref.lightRow565(d, src.data(), n, weight); },
          [&](uint16_t* d) { path.lightRow565(d, src.data(), n, weight); }, "light 565");
    check([&](uint16_t* d) { ref.lightRow555(d, src.data(), n, weight); },
          [&](uint16_t* d) { path.lightRow555(d, src.data(), n, weight); }, "light 555");
    terms.green = static_cast<uint16_t>((rng() % 64) * a + 128);
    check([&](uint16_t* d) { ref.fillRow565(d, n, terms); },
          [&](uint16_t* d) { path.fillRow565(d, n, terms); }, "fill 565");
    terms.green = static_cast<uint16_t>((rng() % 32) * a + 128);
    check([&](uint16_t* d) { ref.fillRow555(d, n, terms); },
          [&](uint16_t* d) { path.fillRow555(d, n, terms); }, "fill 555");
    // A block of rows with room past each row's end that must stay as it was; the larger
    // blocks take the wide paths' whole-fill way.
    const int w = static_cast<int>(rng() % 70), h = 1 + static_cast<int>(rng() % 40);
    Buffer block = Random(w + 3, h, rng, 1000);
    for (const bool is565 : {true, false}) {
      terms.green = static_cast<uint16_t>((rng() % (is565 ? 64 : 32)) * a + 128);
      Buffer want = block, got = block;
      (is565 ? ref.fillRows565 : ref.fillRows555)(want.data(), want.pitch, w, h, terms);
      (is565 ? path.fillRows565 : path.fillRows555)(got.data(), got.pitch, w, h, terms);
      ASSERT_EQ(got.pixels, want.pixels) << "fill rows " << w << " x " << h << " 565 " << is565;
      const Buffer over = Random(w + 3, h, rng, 3);
      Buffer keyedWant = block, keyedGot = block;
      (is565 ? ref.keyFillRows565 : ref.keyFillRows555)(
          keyedWant.data(), keyedWant.pitch, over.pixels.data(), over.pitch, w, h, key, terms);
      (is565 ? path.keyFillRows565 : path.keyFillRows555)(
          keyedGot.data(), keyedGot.pitch, over.pixels.data(), over.pitch, w, h, key, terms);
      ASSERT_EQ(keyedGot.pixels, keyedWant.pixels)
          << "keyed fill rows " << w << " x " << h << " 565 " << is565;
    }
  }
}

TEST_P(KxDraw, ReduceMapsNearestByExactIntegerSteps) {
  Buffer src = Numbered(64, 64);
  Buffer small(4, 4, 0xAAAA);
  kx_Reduce_Blt(small.view(), src.view(), {0, 0, 4, 4}, {0, 0, 64, 64});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(small.at(x, y), src.at(16 * x, 16 * y));
  }
  // Twice the size repeats every pixel twice both ways.
  Buffer src2 = Numbered(3, 2);
  Buffer big(6, 4, 0xAAAA);
  kx_Reduce_Blt(big.view(), src2.view(), {0, 0, 6, 4}, {0, 0, 3, 2});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(big.at(x, y), src2.at(x / 2, y / 2));
  }
}

TEST_P(KxDraw, ReduceClipsAndKeys) {
  Buffer src = Numbered(4, 4);
  src.at(1, 1) = 0;
  for (bool keyed : {false, true}) {
    Buffer dst(5, 5, 0xAAAA);
    // 8 x 8 at (-4, 2): half of it leaves the buffer at the left and the bottom.
    const TRect dr{-4, 2, 4, 10};
    if (keyed) {
      kx_Reduce_ColorKey_Blt(dst.view(), src.view(), dr, {0, 0, 4, 4});
    } else {
      kx_Reduce_Blt(dst.view(), src.view(), dr, {0, 0, 4, 4});
    }
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 5; ++x) {
        uint16_t want = 0xAAAA;
        if (x < 4 && y >= 2) {
          const uint16_t p = src.at((x + 4) / 2, (y - 2) / 2);
          if (!keyed || p != 0) want = p;
        }
        EXPECT_EQ(dst.at(x, y), want) << (keyed ? "keyed " : "") << x << "," << y;
      }
    }
  }
}

// Rows wide enough for every path's vectors, shrunk and enlarged, with scattered key pixels:
// each destination pixel takes its mapped source pixel unless that one is the key.
TEST_P(KxDraw, ReduceKeyedWideRowsFollowThePixelRule) {
  std::mt19937 rng(77);
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {{100, 9, 37, 5}, {37, 5, 100, 11}, {64, 4, 64, 8}, {33, 3, 99, 3}};
  for (const Case& c : cases) {
    Buffer src = Random(c.sw, c.sh, rng, 4);
    Buffer dst = Random(c.dw, c.dh, rng, 1000);
    Buffer want = dst;
    for (int y = 0; y < c.dh; ++y) {
      for (int x = 0; x < c.dw; ++x) {
        const uint16_t p = src.at(x * c.sw / c.dw, y * c.sh / c.dh);
        if (p != 0) want.at(x, y) = p;
      }
    }
    kx_Reduce_ColorKey_Blt(dst.view(), src.view(), {0, 0, c.dw, c.dh}, {0, 0, c.sw, c.sh});
    EXPECT_EQ(dst.pixels, want.pixels) << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh;
  }
}

// Rectangles at the ends of the int range, source rectangles reaching past the picture on
// every side, and enlargements far beyond the buffer: each destination pixel inside the buffer
// takes the source pixel its position maps to, where that one lies in the picture (keyed: and
// is not the key); nothing else is touched.
TEST_P(KxDraw, ReduceWithExtremeRectanglesFollowsThePixelRule) {
  constexpr int kMin = INT_MIN, kMax = INT_MAX;
  const struct {
    TRect dr, sr;
  } cases[] = {
      {{kMin, kMin, kMax, kMax}, {0, 0, 9, 7}},
      {{-5, -3, kMax, kMax}, {0, 0, 9, 7}},
      {{kMin, 2, 11, 6}, {0, 0, 9, 7}},
      {{0, 0, 17, 13}, {kMin, kMin, kMax, kMax}},
      {{0, 0, 17, 13}, {-4, -6, 5, 3}},
      {{1, 1, 16, 12}, {3, 2, 40, 30}},
      {{-3, -3, 15, 11}, {1, 1, 7, 5}},
      {{kMin + 6, -9, 15, 11}, {0, -3, 9, 7}},
      {{-2, -1, 40, 30}, {8, 6, 9, 7}},
      {{0, 0, 17, 13}, {kMax - 3, 0, kMax, 7}},
      {{kMax - 2, kMax - 2, kMax, kMax}, {0, 0, 9, 7}},
      {{3, 3, 2, 9}, {0, 0, 9, 7}},
  };
  std::mt19937 rng(5);
  Buffer src = Random(9, 7, rng, 3);
  for (const bool keyed : {false, true}) {
    for (const auto& c : cases) {
      Buffer dst = Random(17, 13, rng, 1000);
      Buffer want = dst;
      const int64_t dw = int64_t{c.dr.Right} - c.dr.Left, dh = int64_t{c.dr.Bottom} - c.dr.Top;
      const int64_t sw = int64_t{c.sr.Right} - c.sr.Left, sh = int64_t{c.sr.Bottom} - c.sr.Top;
      const auto map = [](int64_t p, int64_t d0, int64_t dl, int64_t s0, int64_t sl) {
        return s0 + static_cast<int64_t>(static_cast<__int128>(p - d0) * sl / dl);
      };
      for (int y = 0; dw > 0 && dh > 0 && sw > 0 && sh > 0 && y < 13; ++y) {
        for (int x = 0; x < 17; ++x) {
          if (x < c.dr.Left || x >= c.dr.Right || y < c.dr.Top || y >= c.dr.Bottom) continue;
          const int64_t sx = map(x, c.dr.Left, dw, c.sr.Left, sw);
          const int64_t sy = map(y, c.dr.Top, dh, c.sr.Top, sh);
          if (sx < 0 || sx >= 9 || sy < 0 || sy >= 7) continue;
          const uint16_t p = src.at(static_cast<int>(sx), static_cast<int>(sy));
          if (!keyed || p != 0) want.at(x, y) = p;
        }
      }
      if (keyed) {
        kx_Reduce_ColorKey_Blt(dst.view(), src.view(), c.dr, c.sr);
      } else {
        kx_Reduce_Blt(dst.view(), src.view(), c.dr, c.sr);
      }
      EXPECT_EQ(dst.pixels, want.pixels)
          << (keyed ? "keyed " : "") << c.dr.Left << "," << c.dr.Top << "," << c.dr.Right << ","
          << c.dr.Bottom << " from " << c.sr.Left << "," << c.sr.Top << "," << c.sr.Right << ","
          << c.sr.Bottom;
    }
  }
}

TEST_P(KxDraw, NullBuffersAndBadPitchesDrawNothing) {
  Buffer src = Numbered(4, 4), dst(4, 4, 0xAAAA);
  const TRect r{0, 0, 4, 4};
  uint16_t* d = dst.pixels.data();
  const uint16_t* p = src.pixels.data();
  kx_Clipper_Blt({nullptr, 4, 4, 8}, src.view(), 0, 0, r);
  kx_Clipper_ColorKey_Blt(dst.view(), {nullptr, 4, 4, 8}, 0, 0, r);
  kx_Clipper_Blt({d, 4, 4, 7}, src.view(), 0, 0, r);
  kx_Clipper_Blt(dst.view(), {p, 4, 4, -8}, 0, 0, r);
  kx_Clipper_Blt(dst.view(), {p, 4, -4, 8}, 0, 0, r);
  kx_Reduce_Blt(dst.view(), src.view(), r, {0, 0, 0, 4});
  kx_Reduce_Blt({d, 4, 0, 8}, src.view(), r, r);
  kx_Clipper_Alpha_Fill({nullptr, 4, 4, 8}, r, kx_ARGB(255, 0, 0, 0));
  EXPECT_EQ(dst.pixels, Buffer(4, 4, 0xAAAA).pixels);
}

}  // namespace

}  // namespace kx_draw_test
