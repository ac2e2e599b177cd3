#include "graphics/mmxutil.h"

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/kx_kernels.h"

namespace mmxutil_test {

namespace {

TEST(PixelFormat, Convert565To555DropsTheLowGreenBit) {
  struct Case {
    uint16_t in, out;
  } cases[] = {{0xFFFF, 0x7FFF}, {0x0020, 0x0000}, {0x0000, 0x0000}, {0xF800, 0x7C00},
               {0x07E0, 0x03E0}, {0x001F, 0x001F}, {0x0040, 0x0020}};
  for (const auto& c : cases) EXPECT_EQ(Convert565To555(c.in), c.out) << std::hex << c.in;
}

// Rows exactly as wide as the copy, each in its own allocation, so that a read or write past
// a row's end shows up under AddressSanitizer.
TEST(KeyedCopy, FivePixelRowsCopyExactlyFivePixels) {
  const std::vector<uint16_t> src = {7, 0, 9, 0, 11, 12, 0, 14, 15, 16};  // 5 x 2
  std::vector<uint16_t> dst(10, 0xAAAA);
  CopyKeyed565MMX(PackedSource(src.data(), 5, 2), PackedTarget(dst.data(), 5, 2), {0, 0, 5, 2}, 0,
                  0, 0);
  EXPECT_EQ(dst, (std::vector<uint16_t>{7, 0xAAAA, 9, 0xAAAA, 11, 12, 0xAAAA, 14, 15, 16}));

  // One row, into the middle of a wider destination, with a key other than 0.
  std::vector<uint16_t> wide(8, 1);
  const std::vector<uint16_t> one = {5, 5, 6, 5, 6};
  CopyKeyed565MMX(PackedSource(one.data(), 5, 1), PackedTarget(wide.data(), 8, 1), {0, 0, 5, 1}, 5,
                  0, 2);
  EXPECT_EQ(wide, (std::vector<uint16_t>{1, 1, 1, 1, 6, 1, 6, 1}));
}

TEST(KeyedCopy, EmptyRectangleCopiesNothing) {
  const std::vector<uint16_t> src(4, 3);
  std::vector<uint16_t> dst(4, 1);
  CopyKeyed565MMX(PackedSource(src.data(), 4, 1), PackedTarget(dst.data(), 4, 1), {2, 0, 2, 1}, 0,
                  0, 0);
  CopyKeyed565To555MMX(PackedSource(src.data(), 4, 1), PackedTarget(dst.data(), 4, 1), {0, 1, 4, 1},
                       0, 0, 0);
  EXPECT_EQ(dst, std::vector<uint16_t>(4, 1));
}

TEST(KeyedCopy, To555ConvertsAndComparesConvertedKey) {
  // 0x0020 converts to 0, the converted key: skipped like the key itself.
  const std::vector<uint16_t> src = {0xFFFF, 0x0020, 0x0000, 0x07E0, 0xF81F};
  std::vector<uint16_t> dst(5, 0x1111);
  CopyKeyed565To555MMX(PackedSource(src.data(), 5, 1), PackedTarget(dst.data(), 5, 1), {0, 0, 5, 1},
                       0, 0, 0);
  EXPECT_EQ(dst, (std::vector<uint16_t>{0x7FFF, 0x1111, 0x1111, 0x03E0, 0x7C1F}));
}

// The palette is the identity on small numbers: byte v has colour v.
std::vector<uint16_t> IdentityPalette() {
  std::vector<uint16_t> p(256);
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint16_t>(i);
  return p;
}

TEST(PaletteStretch, DoubleSizeRepeatsEveryPixel) {
  const auto palette = IdentityPalette();
  const std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6};  // 3 x 2
  std::vector<uint16_t> dst(6 * 4, 0xAAAA);
  PaletteStretchBlt({dst.data(), 6, 4, 12}, true, 0, kPaletteCopy, {0, 0, 3, 2}, {0, 0, 6, 4},
                    palette.data(), {src.data(), 3, 2, 3});
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst[y * 6 + x], src[(y / 2) * 3 + x / 2]);
  }
}

TEST(PaletteStretch, NegativeLeftStartsAtTheMatchingSourceColumn) {
  const auto palette = IdentityPalette();
  std::vector<uint8_t> src(20);
  for (int i = 0; i < 20; ++i) src[i] = static_cast<uint8_t>(i + 1);
  std::vector<uint16_t> dst(30, 0);
  // 20 source columns at their own size from x = -10: column 10 comes first.
  PaletteStretchBlt({dst.data(), 30, 1, 60}, true, 0, kPaletteCopy, {0, 0, 20, 1}, {-10, 0, 10, 1},
                    palette.data(), {src.data(), 20, 1, 20});
  EXPECT_EQ(dst[0], 11);
  EXPECT_EQ(dst[9], 20);
  EXPECT_EQ(dst[10], 0);
  // Twice the size from x = -10: destination column 10 is source column 5.
  std::fill(dst.begin(), dst.end(), 0);
  PaletteStretchBlt({dst.data(), 30, 1, 60}, true, 0, kPaletteCopy, {0, 0, 20, 1}, {-10, 0, 30, 1},
                    palette.data(), {src.data(), 20, 1, 20});
  EXPECT_EQ(dst[0], 6);
  EXPECT_EQ(dst[29], 20);
}

TEST(PaletteStretch, ClipsAtTheRightAndBottom) {
  const auto palette = IdentityPalette();
  const std::vector<uint8_t> src = {1, 2, 3, 4};  // 2 x 2
  std::vector<uint16_t> dst(3 * 3, 0);
  PaletteStretchBlt({dst.data(), 3, 3, 6}, true, 0, kPaletteCopy, {0, 0, 2, 2}, {1, 1, 5, 5},
                    palette.data(), {src.data(), 2, 2, 2});
  EXPECT_EQ(dst, (std::vector<uint16_t>{0, 0, 0, 0, 1, 1, 0, 1, 1}));
}

uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

TEST(PaletteStretch, ModesPerChannel) {
  std::vector<uint16_t> palette(256, 0);
  palette[1] = Rgb565(20, 40, 10);
  const std::vector<uint8_t> src = {1, 0};
  const uint16_t d = Rgb565(10, 20, 30);
  // Level 16 (bits 27-31), tint red 248 (31), green 252 (63), blue 248 (31).
  const uint32_t w = (16u << 27) | (248u << 16) | (252u << 8) | 248u;
  struct Case {
    int mode;
    uint16_t first, second;  // the two destination pixels after the draw
  } cases[] = {
      {kPaletteCopy, Rgb565(20, 40, 10), 0},
      {kPaletteKeyed, Rgb565(20, 40, 10), d},
      // red: (15 x 10 + 16 x 20) / 32 = 14 (rounded down in its place), green 29, blue 19.
      {kPaletteBlend, Rgb565(14, 29, 19), d},
      // red 10 + 10 = 20, green 20 + 20 = 40, blue 30 + 5 = 35, capped at 31.
      {kPaletteAdd, Rgb565(20, 40, 31), d},
      // red (15 x 20 + 16 x 31) / 32 = 24, green (15 x 40 + 16 x 63) / 32 = 50, blue 19.
      {kPaletteTint, Rgb565(24, 50, 19), d},
      {5, d, d},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> dst(2, d);
    PaletteStretchBlt({dst.data(), 2, 1, 4}, true, w, c.mode, {0, 0, 2, 1}, {0, 0, 2, 1},
                      palette.data(), {src.data(), 2, 1, 2});
    EXPECT_EQ(dst[0], c.first) << "mode " << c.mode;
    EXPECT_EQ(dst[1], c.second) << "mode " << c.mode;
  }
}

uint16_t Rgb555(int r, int g, int b) {
  return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

TEST(PaletteStretch, FiveFiveFiveChannels) {
  std::vector<uint16_t> palette(256, 0);
  palette[1] = Rgb555(20, 20, 10);
  const std::vector<uint8_t> src = {1};
  const uint32_t w = (16u << 27) | (248u << 16) | (252u << 8) | 248u;
  struct Case {
    int mode;
    uint16_t want;
  } cases[] = {
      {kPaletteAdd, Rgb555(20, 20, 31)},
      // the tint's green is its top five bits here: 31
      {kPaletteTint, Rgb555(24, 24, 19)},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> dst(1, Rgb555(10, 10, 30));
    PaletteStretchBlt({dst.data(), 1, 1, 2}, false, w, c.mode, {0, 0, 1, 1}, {0, 0, 1, 1},
                      palette.data(), {src.data(), 1, 1, 1});
    EXPECT_EQ(dst[0], c.want) << "mode " << c.mode;
  }
}

TEST(PaletteStretch, NothingForEmptyRectanglesOrMissingPixels) {
  const auto palette = IdentityPalette();
  const std::vector<uint8_t> src = {1, 2, 3, 4};
  std::vector<uint16_t> dst(4, 9);
  PaletteStretchBlt({dst.data(), 2, 2, 4}, true, 0, 0, {0, 0, 2, 2}, {1, 0, 1, 2}, palette.data(),
                    {src.data(), 2, 2, 2});
  PaletteStretchBlt({dst.data(), 2, 2, 4}, true, 0, 0, {0, 0, 2, 2}, {0, 0, 2, 2}, palette.data(),
                    {nullptr, 2, 2, 2});
  PaletteStretchBlt({nullptr, 2, 2, 4}, true, 0, 0, {0, 0, 2, 2}, {0, 0, 2, 2}, palette.data(),
                    {src.data(), 2, 2, 2});
  PaletteStretchBlt({dst.data(), 2, 2, 4}, true, 0, 0, {0, 0, 2, 2}, {5, 5, 9, 9}, palette.data(),
                    {src.data(), 2, 2, 2});
  EXPECT_EQ(dst, std::vector<uint16_t>(4, 9));
}

}  // namespace

namespace {

// The one-to-one keyed and added blits (rows of colours stored by the drawing library's
// kernels) against the percent maps the scalar level keeps: random pictures with margins of
// index 0, palettes with and without a transparent index 0, levels, placements across every
// edge and source rectangles reaching outside the picture.
TEST(PaletteStretch, OneToOneRunsDrawAsThePercentMapsAtEveryLevel) {
  std::mt19937 random(41);
  const auto roll = [&random](int below) { return static_cast<int>(random() % unsigned(below)); };
  const kx_detail::SimdLevel active = kx_detail::ActiveLevel();
  for (int round = 0; round < 400; ++round) {
    const int w = 1 + roll(70), h = 1 + roll(9), pitch = w + roll(5);
    std::vector<uint8_t> pixels(size_t(pitch) * size_t(h));
    for (int y = 0; y < h; ++y) {
      const int margin = roll(w / 2 + 1);
      for (int x = margin; x < w - roll(w / 2 + 1) && x < w; ++x)
        pixels[size_t(y * pitch + x)] = static_cast<uint8_t>(roll(4) == 0 ? 0 : roll(256));
    }
    std::array<uint16_t, 256> palette;
    for (uint16_t& c : palette) c = static_cast<uint16_t>(random());
    if (roll(3) != 0) palette[0] = 0;
    const int mode = roll(2) == 0 ? kPaletteKeyed : kPaletteAdd;
    const uint32_t word = static_cast<uint32_t>(random());
    const int sl = roll(6) - 2, st = roll(4) - 1;
    const int dl = roll(120) - 30, dt = roll(16) - 5;
    const TRect from{sl, st, sl + w, st + h}, to{dl, dt, dl + w, dt + h};
    const TIndexedPixels src{pixels.data(), w, h, pitch};
    std::vector<uint16_t> background(size_t{64} * 12);
    for (uint16_t& p : background) p = static_cast<uint16_t>(random());
    kx_detail::UseLevel(kx_detail::SimdLevel::kScalar);
    std::vector<uint16_t> expected = background;
    PaletteStretchBlt({expected.data(), 61, 12, 128}, true, word, mode, from, to, palette.data(),
                      src);
    for (const auto level : {kx_detail::SimdLevel::kSse2, kx_detail::SimdLevel::kAvx2,
                             kx_detail::SimdLevel::kAvx512}) {
      if (!kx_detail::Supported(level)) continue;
      kx_detail::UseLevel(level);
      std::vector<uint16_t> drawn = background;
      PaletteStretchBlt({drawn.data(), 61, 12, 128}, true, word, mode, from, to, palette.data(),
                        src);
      ASSERT_EQ(drawn, expected) << "round " << round << " level " << int(level);
    }
  }
  kx_detail::UseLevel(active);
}

// The keyed blit scaled (colours looked up through the column map, rows that repeat a source
// row looked up once, the index-0 margins of each row left out, stored by the drawing library's
// keyed row) against the plain rows the scalar level keeps: a table of stretch factors down
// and up, each placed across every edge of the frame and wholly inside it, with and without a
// transparent index 0, in both 16-bit formats, on pictures with margins and holes of index 0.
TEST(PaletteStretch, ScaledKeyedRowsDrawAsThePlainRowsAtEveryLevel) {
  std::mt19937 random(43);
  const auto roll = [&random](int below) { return static_cast<int>(random() % unsigned(below)); };
  const kx_detail::SimdLevel active = kx_detail::ActiveLevel();
  constexpr int kW = 37, kH = 23, kPitch = 40;
  std::vector<uint8_t> pixels(size_t{kPitch} * kH, 0);
  for (int y = 0; y < kH; ++y) {
    const int left = roll(12), right = kW - roll(12);
    for (int x = left; x < right; ++x)
      pixels[size_t(y * kPitch + x)] = static_cast<uint8_t>(roll(5) == 0 ? 0 : roll(256));
  }
  for (int x = 0; x < kW; ++x) pixels[size_t(4 * kPitch + x)] = 0;  // a row of index 0 alone
  const TIndexedPixels src{pixels.data(), kW, kH, kPitch};
  struct Stretch {
    int w, h;  // the destination's size for the whole picture
  } stretches[] = {{18, 11}, {28, 17}, {33, 21}, {37, 23}, {36, 24}, {41, 25},
                   {55, 34}, {74, 46}, {120, 9}, {5, 70},  {1, 1}};
  constexpr int kFrameW = 90, kFrameH = 60;
  for (const Stretch& stretch : stretches) {
    for (const auto& [x, y] :
         {std::pair{20, 15}, std::pair{-11, 10}, std::pair{kFrameW - stretch.w / 2, 5},
          std::pair{10, -7}, std::pair{3, kFrameH - stretch.h / 3}, std::pair{-50, -40}}) {
      for (const bool zeroKeyed : {true, false}) {
        for (const bool is565 : {true, false}) {
          std::array<uint16_t, 256> palette;
          for (uint16_t& c : palette) c = static_cast<uint16_t>(random() | 1);
          palette[7] = 0;  // a colour that is transparent though its index is not 0
          if (zeroKeyed) palette[0] = 0;
          const TRect from{0, 0, kW, kH}, to{x, y, x + stretch.w, y + stretch.h};
          std::vector<uint16_t> background(size_t{kFrameW} * kFrameH);
          for (uint16_t& p : background) p = static_cast<uint16_t>(random());
          kx_detail::UseLevel(kx_detail::SimdLevel::kScalar);
          std::vector<uint16_t> expected = background;
          PaletteStretchBlt({expected.data(), kFrameW, kFrameH, kFrameW * 2}, is565, 0,
                            kPaletteKeyed, from, to, palette.data(), src);
          for (const auto level : {kx_detail::SimdLevel::kSse2, kx_detail::SimdLevel::kAvx2,
                                   kx_detail::SimdLevel::kAvx512}) {
            if (!kx_detail::Supported(level)) continue;
            kx_detail::UseLevel(level);
            std::vector<uint16_t> drawn = background;
            PaletteStretchBlt({drawn.data(), kFrameW, kFrameH, kFrameW * 2}, is565, 0,
                              kPaletteKeyed, from, to, palette.data(), src);
            ASSERT_EQ(drawn, expected) << stretch.w << " x " << stretch.h << " at " << x << ", "
                                       << y << " index 0 " << (zeroKeyed ? "transparent" : "drawn")
                                       << (is565 ? " 5-6-5" : " 5-5-5") << " level " << int(level);
          }
        }
      }
    }
  }
  kx_detail::UseLevel(active);
}

}  // namespace

}  // namespace mmxutil_test
