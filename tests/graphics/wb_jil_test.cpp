/*
 * Tests the JPEG decoder: opening pictures from memory and from files, decoding a rectangle to
 * 24-bit or 565 pixels with a tint, and the cases it turns down. The decode tests build a picture
 * with picwriters, open it in a TIJL_JpgToBmp and read regions from it. JPEG loses detail, so a
 * decode is checked against another decode of the same stream, never against the source pattern;
 * Whole565 supplies that reference. An open has to succeed before a decode can: after a refused
 * open or a failed decode Ready answers false.
 */
#include "graphics/wb_jil.h"

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "graphics/pic_support.h"
#include "picwriters/pic_writers.h"

namespace wb_jil_test {

namespace {

using testing_support::TempFolder;

// Every pixel of a whole-picture decode, as the reference for the region decodes.
std::vector<uint16_t> Whole565(TIJL_JpgToBmp& jpg, uint32_t tint = 0) {
  std::vector<uint16_t> out(size_t(jpg.Width()) * jpg.Height());
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function that returns
  // a vector cannot do.
  EXPECT_TRUE(jpg.DecodeRect16(out.data(), {0, 0, jpg.Width(), jpg.Height()}, tint));
  return out;
}

// One decoder is reopened all the way through, so each open has to replace what the last one left:
// three channels, then one, then nothing once the four-channel picture is refused.
TEST(JpgTest, OpensColourAndGreyAndRefusesCmyk) {
  auto rgb = picwriters::TestPattern(40, 30);
  TIJL_JpgToBmp jpg;
  ASSERT_TRUE(jpg.OpenStream(picwriters::MakeJpeg(40, 30, rgb)));
  EXPECT_TRUE(jpg.Ready());
  EXPECT_EQ(jpg.Width(), 40);
  EXPECT_EQ(jpg.Height(), 30);
  EXPECT_EQ(jpg.Channels(), 3);

  ASSERT_TRUE(jpg.OpenStream(picwriters::MakeJpeg(40, 30, rgb, 1)));
  EXPECT_EQ(jpg.Channels(), 1);
  // DecodeRect pads its rows to a multiple of four bytes; 40 * 3 = 120 already is one, so the
  // buffer needs no padding.
  std::vector<uint8_t> bgr(size_t(40 * 3) * 30);
  ASSERT_TRUE(jpg.DecodeRect(bgr.data(), {0, 0, 40, 30}));
  EXPECT_EQ(bgr[3 * 5], bgr[3 * 5 + 1]);  // grey comes out as three equal channels
  EXPECT_EQ(bgr[3 * 5 + 1], bgr[3 * 5 + 2]);

  EXPECT_FALSE(jpg.OpenStream(picwriters::MakeJpeg(40, 30, rgb, 4)));
  EXPECT_FALSE(jpg.Ready());
  uint16_t tile[4] = {7, 7, 7, 7};
  EXPECT_FALSE(jpg.DecodeRect16(tile, {0, 0, 2, 2}, 0));
  EXPECT_EQ(tile[0], 7);  // a refused picture leaves the target as it was

  EXPECT_FALSE(jpg.OpenStream("not a jpeg"));
  EXPECT_FALSE(jpg.OpenStream(""));
}

// The file is written as pic/Back.jpg and asked for with a backslash and other letter case. It is
// still found, and FileName keeps the caller's spelling, not the one on disk.
TEST(JpgTest, OpensFilesThroughTheGamePath) {
  TempFolder folder(true);
  folder.Write("pic/Back.jpg", picwriters::MakeJpeg(16, 16, picwriters::TestPattern(16, 16)));
  TIJL_JpgToBmp jpg;
  EXPECT_TRUE(jpg.OpenFile("PIC\\back.JPG"));
  EXPECT_EQ(jpg.FileName(), "PIC\\back.JPG");
  EXPECT_FALSE(jpg.OpenFile("pic\\none.jpg"));
  EXPECT_FALSE(jpg.OpenFile("..\\pic\\Back.jpg"));
}

TEST(JpgTest, RegionsMatchTheWholePictureAndAreClampedWithZeros) {
  const int w = 150, h = 100;
  TIJL_JpgToBmp jpg;
  ASSERT_TRUE(jpg.OpenStream(picwriters::MakeJpeg(w, h, picwriters::TestPattern(w, h))));
  const std::vector<uint16_t> whole = Whole565(jpg);
  // In turn: a tile cut by the bottom edge, one wholly inside, one that starts off any 8-pixel
  // block, one past the right and bottom edges (only 150 - 128 = 22 columns and 36 rows hold
  // picture), one with a negative corner, and one wholly outside, which still succeeds and is all
  // zeros. The 0x5555 fill shows that the zeros are really written.
  const TRect rects[] = {{64, 64, 128, 100},  {0, 0, 64, 64},    {37, 21, 101, 85},
                         {128, 64, 192, 128}, {-10, -5, 20, 10}, {200, 200, 210, 210}};
  for (const TRect& r : rects) {
    std::vector<uint16_t> tile(size_t(RectWidth(r)) * RectHeight(r), 0x5555);
    ASSERT_TRUE(jpg.DecodeRect16(tile.data(), r, 0));
    for (int y = 0; y < RectHeight(r); ++y) {
      for (int x = 0; x < RectWidth(r); ++x) {
        int px = r.Left + x, py = r.Top + y;
        uint16_t expected =
            (px >= 0 && py >= 0 && px < w && py < h) ? whole[size_t(py) * w + px] : 0;
        ASSERT_EQ(tile[size_t(y) * RectWidth(r) + x], expected)
            << r.Left << "," << r.Top << " " << x << "," << y;
      }
    }
  }
}

// Arguments run blue, green, red; the tint is 0xRRGGBB. A pixel with no channel above 3 ignores
// the tint, so (3, 3, 3) stays 0. One channel at 4 is enough to tint all three: (4, 0, 0) with
// 0x102030 gives blue 0x34, green 0x20, red 0x10. Sums stop at 255, so 250 + 255 gives a full
// channel and does not wrap.
TEST(JpgTest, TintRule) {
  EXPECT_EQ(JpgColorTo565(2, 3, 1, 0x00FFFFFF), (2 >> 3) | (3 / 4) << 5 | (1 / 8) << 11);
  EXPECT_EQ(JpgColorTo565(3, 3, 3, 0x00404040), 0);
  EXPECT_EQ(JpgColorTo565(4, 0, 0, 0x00000010), (20 >> 3));
  EXPECT_EQ(JpgColorTo565(4, 0, 0, 0x00102030), (0x34 >> 3) | (0x20 / 4) << 5 | (0x10 / 8) << 11);
  EXPECT_EQ(JpgColorTo565(250, 250, 250, 0x00FFFFFF), 0xFFFF);
}

TEST(JpgTest, Decode16AppliesTheTintRuleToEveryPixel) {
  const int w = 37, h = 11;
  std::vector<uint32_t> rgb = picwriters::TestPattern(w, h);
  for (int x = 0; x < 8; ++x) rgb[x] = 0x010203;  // dark pixels stay untinted
  TIJL_JpgToBmp jpg;
  ASSERT_TRUE(jpg.OpenStream(picwriters::MakeJpeg(w, h, rgb, 3, 100)));
  // 37 * 3 = 111 bytes are rounded up to 112 a row here, while the words of DecodeRect16 follow
  // each other without padding.
  const size_t stride = (w * 3 + 3) & ~3;
  std::vector<uint8_t> bgr(stride * h);
  ASSERT_TRUE(jpg.DecodeRect(bgr.data(), {0, 0, w, h}));
  // No tint, then one whose red of 0xF0 takes any red above 15 past 255, so the clamp is exercised
  // too.
  for (uint32_t tint : {0x00000000u, 0x00F01008u}) {
    std::vector<uint16_t> words(size_t(w) * h);
    ASSERT_TRUE(jpg.DecodeRect16(words.data(), {0, 0, w, h}, tint));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &bgr[y * stride + x * 3];
        ASSERT_EQ(words[size_t(y) * w + x], JpgColorTo565(p[0], p[1], p[2], tint)) << x << "," << y;
      }
    }
  }
}

// A plan lists band heights from top to bottom, and they add up to the picture's height. 1448 x
// 1448 is 2,096,704 pixels and stays whole; 2000 x 2000 is split, each band taking half of the
// rows left until the last two are equal: 1000 + 500 + 500.
TEST(JpgTest, BandPlan) {
  struct Case {
    int w, h;
    std::vector<int> bands;
  } cases[] = {{1000, 2000, {2000}},
               {2000, 2000, {1000, 500, 500}},
               {1448, 1448, {1448}},
               {4000, 4000, {2000, 1000, 500, 250, 250}},
               {4096, 1, {1}}};
  for (const Case& c : cases) {
    EXPECT_EQ(PlanJpgBands(c.w, c.h).bands, c.bands) << c.w << "x" << c.h;
  }
}

// Cutting into bands must not change a pixel, at the seams or in the tint. 1500 x 1500 is
// 2,250,000 pixels and takes three bands; 100 x 80 takes one, the undivided path.
TEST(JpgTest, BandedDecodeEqualsTheDirectDecode) {
  const struct {
    int w, h;
    int bands;
  } cases[] = {{100, 80, 1}, {1500, 1500, 3}};
  for (const auto& c : cases) {
    TIJL_JpgToBmp jpg;
    ASSERT_TRUE(
        jpg.OpenStream(picwriters::MakeJpeg(c.w, c.h, picwriters::TestPattern(c.w, c.h), 3, 75)));
    const std::vector<uint16_t> whole = Whole565(jpg, 0x00050505);
    int bands = 0;
    auto block = jpg.DecodeBanded({0, 0, c.w, c.h}, 0x00050505, &bands);
    ASSERT_TRUE(block);
    EXPECT_EQ(bands, c.bands);
    EXPECT_TRUE(std::equal(whole.begin(), whole.end(), block.get()));
  }
}

// A progressive (or multi-scan) picture keeps every coefficient while it is read: one that
// declares 16,384 x 4,096 pixels would need about 200 MB, and is refused instead; a
// baseline picture of that size decodes a tile in little memory.
TEST(JpgTest, ProgressiveDecodesAreBoundedInMemory) {
  const auto rgb = picwriters::TestPattern(48, 32);
  std::vector<std::string> log;
  SetPicLogSink([&](const std::string& line) { log.push_back(line); });
  TIJL_JpgToBmp jpg;
  std::vector<uint16_t> tile(64 * 64, 0x5555);

  ASSERT_TRUE(jpg.OpenStream(picwriters::MakeProgressiveJpeg(48, 32, rgb)));
  EXPECT_TRUE(jpg.DecodeRect16(tile.data(), {0, 0, 64, 64}, 0));  // an ordinary one decodes

  ASSERT_TRUE(
      jpg.OpenStream(picwriters::DeclaringSize(picwriters::MakeJpeg(48, 32, rgb), 16384, 4096)));
  // The coded data is that of a 48 x 32 picture, so this tile lies far beyond it; the decode still
  // answers true and logs nothing.
  EXPECT_TRUE(jpg.DecodeRect16(tile.data(), {8000, 2000, 8064, 2064}, 0));

  ASSERT_TRUE(jpg.OpenStream(
      picwriters::DeclaringSize(picwriters::MakeProgressiveJpeg(48, 32, rgb), 16384, 4096)));
  // Opening succeeds, as the refusal comes only with the decode. It also closes the picture and
  // logs the one line counted below; the two decodes before it added none.
  EXPECT_FALSE(jpg.DecodeRect16(tile.data(), {0, 0, 64, 64}, 0));
  EXPECT_FALSE(jpg.Ready());
  ASSERT_EQ(log.size(), 1u);
  SetPicLogSink(nullptr);
}

// A decode reads at most kJpgMaxScans scans: each scan of a progressive picture is a pass
// over all of it, and a small file can hold thousands.
TEST(JpgTest, TooManyScansEndTheDecode) {
  const auto rgb = picwriters::TestPattern(40, 24);
  std::vector<std::string> log;
  SetPicLogSink([&](const std::string& line) { log.push_back(line); });
  TIJL_JpgToBmp jpg;
  ASSERT_TRUE(jpg.OpenStream(picwriters::MakeProgressiveJpeg(40, 24, rgb, true)));  // 190 scans
  std::vector<uint16_t> pixels(40 * 24, 0x5555);
  // 190 scans against a limit of 100: the decode fails partway, closes the picture and logs a
  // single line that carries the error's text.
  EXPECT_FALSE(jpg.DecodeRect16(pixels.data(), {0, 0, 40, 24}, 0));
  EXPECT_FALSE(jpg.Ready());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(TIJL_JpgToBmp::ErrorText(kJpgTooManyScans)), std::string::npos) << log[0];
  EXPECT_EQ(TIJL_JpgToBmp::ErrorText(kJpgTooManyScans), "more than 100 scans(-2)");
  SetPicLogSink(nullptr);
}

// The code stands in brackets after the text, also for a number that has no text of its own, so a
// log line can be traced to its code.
TEST(JpgTest, ErrorTextCarriesTheCode) {
  std::string text = TIJL_JpgToBmp::ErrorText(3);
  EXPECT_FALSE(text.empty());
  EXPECT_NE(text.find("(3)"), std::string::npos);
  EXPECT_EQ(TIJL_JpgToBmp::ErrorText(100000), "unknown error(100000)");
}

}  // namespace

}  // namespace wb_jil_test
