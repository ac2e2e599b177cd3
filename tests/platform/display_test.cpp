/*
 * Checks how the 800 by 600 frame is fitted into an output of another size, how output points are
 * mapped back into frame points, and what a headless display saves as a BMP. The first two run as
 * tables of cases, and the mapping cases take their rectangle from the fitting itself. The BMP
 * test draws, flips, saves and then reads the file back byte by byte, so the order of those calls
 * decides what it finds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "platform/display.h"
#include "platform/files.h"

namespace display_test {

namespace {

struct FitCase {
  int width, height;
  platform::FrameRect expected;
};

class FitFrameTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitFrameTest, KeepsTheAspect) {
  const platform::FrameRect fit = platform::FitFrame(GetParam().width, GetParam().height);
  EXPECT_EQ(fit.x, GetParam().expected.x);
  EXPECT_EQ(fit.y, GetParam().expected.y);
  EXPECT_EQ(fit.w, GetParam().expected.w);
  EXPECT_EQ(fit.h, GetParam().expected.h);
}

// The tighter side sets the scale and the rest is halved into bars: for 1920 x 1080 the width is
// 1080 * 4 / 3 = 1440 and x is (1920 - 1440) / 2 = 240. At 401 x 300 the one spare column halves
// to 0, and an output without a size gets the frame unscaled.
INSTANTIATE_TEST_SUITE_P(Sizes, FitFrameTest,
                         ::testing::Values(FitCase{800, 600, {0, 0, 800, 600}},
                                           FitCase{1920, 1080, {240, 0, 1440, 1080}},
                                           FitCase{1600, 1600, {0, 200, 1600, 1200}},
                                           FitCase{1024, 600, {112, 0, 800, 600}},
                                           FitCase{401, 300, {0, 0, 400, 300}},
                                           FitCase{0, 0, {0, 0, 800, 600}}));

struct MapCase {
  int x, y;
  int frameX, frameY;
};

class OutputToFrameTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(OutputToFrameTest, MapsBackToTheFrame) {
  // A 1920 x 1080 screen: the frame is 1440 x 1080 at x 240.
  const platform::FrameRect fit = platform::FitFrame(1920, 1080);
  int x = -1, y = -1;
  platform::OutputToFrame(fit, GetParam().x, GetParam().y, x, y);
  EXPECT_EQ(x, GetParam().frameX);
  EXPECT_EQ(y, GetParam().frameY);
}

// Results round down, not towards zero: (239 - 240) * 800 / 1440 is -0.56 and gives -1, so a point
// just left of the frame is not taken for column 0.
INSTANTIATE_TEST_SUITE_P(Points, OutputToFrameTest,
                         ::testing::Values(MapCase{240, 0, 0, 0},          // top left
                                           MapCase{1679, 1079, 799, 599},  // bottom right
                                           MapCase{960, 540, 400, 300},    // centre
                                           MapCase{100, 500, -78, 277},    // left bar
                                           MapCase{1900, -20, 922, -12},   // right bar, above
                                           MapCase{239, 1080, -1, 600}));  // just outside

// Goes from the last byte to the first, as the lowest comes first in the file: 20 03 00 00 gives
// 0x320, which is 800. The cast keeps bytes above 0x7F from being sign-extended.
uint32_t ReadLe(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  }
  return value;
}

TEST(HeadlessDisplayTest, SavesTheLastFlippedFrameAsBmp) {
  testing_support::TempFolder folder;
  platform::HeadlessDisplay display;
  display.FillBack(0xF800);                         // red
  display.BackSurface()[0] = 0xFFFF;                // white at the top left
  display.BackSurface()[799 + 599 * 800] = 0x07E0;  // green at the bottom right
  display.Flip();
  display.FillBack(0x001F);  // drawn after the flip: not shown, not saved
  EXPECT_EQ(display.FlipCount(), 1u);

  ASSERT_TRUE(display.SaveFrame(folder.path() / "frame.bmp"));
  const std::string bmp = folder.Read("frame.bmp");
  ASSERT_EQ(bmp.size(), 54u + 800u * 600u * 3u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(ReadLe(bmp, 2, 4), bmp.size());
  EXPECT_EQ(ReadLe(bmp, 10, 4), 54u);
  EXPECT_EQ(ReadLe(bmp, 18, 4), 800u);
  EXPECT_EQ(ReadLe(bmp, 22, 4), 600u);
  EXPECT_EQ(ReadLe(bmp, 28, 2), 24u);
  // Rows are stored bottom-up as blue, green, red.
  const auto pixel = [&](int x, int y) {
    // Row 599 comes first in the file, so pixel(0, 0) lies at 54 + 599 * 800 * 3 = 1,437,654. A
    // row of 2,400 bytes needs no padding.
    return testing_support::ToHex(bmp.substr(54 + (static_cast<size_t>(599 - y) * 800 + x) * 3, 3));
  };
  EXPECT_EQ(pixel(0, 0), "FF FF FF");
  EXPECT_EQ(pixel(1, 0), "00 00 FF");
  EXPECT_EQ(pixel(799, 599), "00 FF 00");
}

TEST(BmpTest, PadsRowsToFourBytes) {
  const uint16_t pixels[2] = {0x0000, 0x0000};
  // One pixel takes three bytes and each row is filled up to four, so the two rows take 8 bytes.
  const std::string bmp = platform::EncodeBmp565(pixels, 1, 2, 2);
  EXPECT_EQ(bmp.size(), 54u + 2u * 4u);
}

}  // namespace

}  // namespace display_test
