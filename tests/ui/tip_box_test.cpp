// Tip boxes, text boxes and gauge bars: where the boxes lie and stay on the screen, their
// frame and white text, and the gauge's bar cut to the value's part of its width.
#include "ui/se_TipBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui_harness.h"
#include "ui/ui_display.h"

namespace tip_box_test {

namespace {

using testing_support::RectText;
using testing_support::UIHarness;

constexpr uint32_t kWhite = 0xFFFFFF;   // RGB(255, 255, 255)
// Fill and border keep red in the low byte, so 0xFF0000 is blue here. White reads the same in
// either byte order, which is why it can also go through PixelOf.
constexpr uint32_t kFill = 0xF98B3D;    // RGB(61, 139, 249)
constexpr uint32_t kBorder = 0xFF0000;  // RGB(0, 0, 255)
constexpr uint16_t kBackground = 0x0841;

// The point is the box's bottom-right corner. Ten characters of 8 pixels plus 6 make 86, so the
// left edge is 500 - 86 = 414. At 45 bytes the width stops at 40 characters (326) and the second
// line raises the height from 24 to 44.
TEST(TipBox, EndsAtThePointAndStaysOnTheScreen) {
  struct Case {
    const char* what;
    int32_t x, y;
    size_t bytes;
    const char* rect;
  };
  // For y = 10 the top would be 10 - 24 = -14, and moving the box 50 down gives 36. The other edge
  // cases slide the box back until it ends at 798 or 570, or begins at 2, with its size unchanged.
  const Case cases[] = {
      {"10 bytes", 500, 300, 10, "414,276,500,300"},
      {"45 bytes: two lines", 500, 300, 45, "174,256,500,300"},
      {"past the right edge", 900, 300, 10, "712,276,798,300"},
      {"past the left edge", 20, 300, 10, "2,276,88,300"},
      {"above the top: 50 pixels lower", 500, 10, 10, "414,36,500,60"},
      {"below the line 570", 500, 590, 10, "414,546,500,570"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectText(TipBoxRect(c.x, c.y, std::string(c.bytes, 'a'))), c.rect) << c.what;
  }
}

TEST(TipBox, FramedWithWhiteTextWrappedAfter40Bytes) {
  UIHarness h;
  h.ClearScreen(kBackground);
  // The text colour passed here is 0x0000FF, yet white is expected below: a tip box's text does
  // not follow this argument.
  DrawTipBox(500, 300, std::string(45, 'a'), 0x0000FF, kFill, kBorder);
  const TRect box = TipBoxRect(500, 300, std::string(45, 'a'));
  const uint16_t border = WinColorToPixel(kBorder, false);
  // Right and Bottom are exclusive, so the last border pixel is one less and the pixel at Right is
  // background again.
  EXPECT_EQ(h.Pixel(box.Left, box.Top), border);
  EXPECT_EQ(h.Pixel(box.Right - 1, box.Bottom - 1), border);
  EXPECT_EQ(h.Pixel(box.Left - 1, box.Top), kBackground);
  EXPECT_EQ(h.Pixel(box.Right, box.Bottom - 1), kBackground);
  // Inside, the fill lies over the background.
  const uint16_t inside = h.Pixel(box.Left + 1, box.Bottom - 2);
  EXPECT_NE(inside, kBackground);
  EXPECT_NE(inside, border);
  // White text from (3, 3): 40 characters, then 5 on the line 16 pixels lower.
  const uint16_t white = UIHarness::PixelOf(kWhite);
  const int32_t x = box.Left + 3, y = box.Top + 3;
  EXPECT_EQ(h.Pixel(x, y), white);
  // Column 319 is the last of 40 characters of 8 pixels, so the first line must be full before the
  // text wraps.
  EXPECT_EQ(h.Pixel(x + 319, y), white);
  EXPECT_EQ(h.Pixel(x + 4 * 8, y + 16), white);
  EXPECT_EQ(h.Pixel(x + 5 * 8, y + 16), inside);
  // An empty text draws nothing.
  h.ClearScreen(kBackground);
  DrawTipBox(500, 300, "", kWhite, kFill, kBorder);
  EXPECT_EQ(h.Pixel(499, 299), kBackground);
}

// Here the point is the top-left corner. The line count is bytes / perLine + 1: 20 / 8 + 1 = 3
// lines of 16 plus 4 give 52, and 8 / 8 + 1 = 2 lines give 36. The width is 8 * 8 + 6 = 70.
TEST(TextBox, CharsPerLineAndLineHeight) {
  struct Case {
    const char* what;
    int32_t x, y;
    size_t bytes;
    uint8_t perLine;
    const char* rect;
  };
  const Case cases[] = {
      {"20 bytes at 8 a line: three lines", 100, 100, 20, 8, "100,100,170,152"},
      {"a text exactly one line long: two line heights", 100, 100, 8, 8, "100,100,170,136"},
      {"past the right edge", 780, 100, 20, 8, "728,100,798,152"},
      {"above the top", 100, -20, 20, 8, "100,2,170,54"},
      {"below the line 30 above the bottom", 100, 560, 20, 8, "100,518,170,570"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RectText(TextBoxRect(c.x, c.y, std::string(c.bytes, 'a'), c.perLine, 16, 800, 600)),
              c.rect)
        << c.what;
  }
  // The display's own size keeps the box.
  EXPECT_EQ(RectText(TextBoxRect(1000, 100, std::string(20, 'a'), 8, 16, 1024, 768)),
            "952,100,1022,152");
}

// The screen is cleared once, so the first two calls must leave it untouched; the third shows that
// the same spot is painted once there is text and a line length.
TEST(TextBox, NoCharactersPerLineDrawsNothing) {
  UIHarness h;
  h.ClearScreen(kBackground);
  DrawTextBox(100, 100, "abc", 0, 16, kWhite, kFill, kBorder);
  DrawTextBox(100, 100, "", 8, 16, kWhite, kFill, kBorder);
  EXPECT_EQ(h.Pixel(100, 100), kBackground);
  DrawTextBox(100, 100, "abc", 8, 16, kWhite, kFill, kBorder);
  EXPECT_EQ(h.Pixel(100, 100), WinColorToPixel(kBorder, false));
  EXPECT_EQ(h.Pixel(103, 103), UIHarness::PixelOf(kWhite));
}

// Both pictures must be in the cache under these names before a gauge is drawn with -1 for its
// pictures. The back is larger than the bar, so it stays visible around it.
struct GaugeScreen {
  GaugeScreen() {
    h.ClearScreen(kBackground);
    h.AddSolidPicture("Panel31_1", 100, 4, kBar);
    h.AddSolidPicture("Panel34_1", 104, 8, kBack);
  }
  // How many bar pixels the row y = 12 shows from x = 12.
  int32_t BarPixels() const {
    // The count cannot run past a full bar: the back reaches x = 113, while a bar of 100 from x =
    // 12 ends at 111.
    int32_t n = 0;
    while (h.Pixel(12 + n, 12) == UIHarness::PixelOf(kBar)) ++n;
    return n;
  }
  static constexpr uint32_t kBar = 0xE02020;
  static constexpr uint32_t kBack = 0x203060;
  UIHarness h;
};

TEST(GaugeBar, TheBarIsCutUpToTheValue) {
  struct Case {
    int32_t value, max, pixels;
  };
  // 1 of 300 would be a third of a pixel but still shows one; 250 of 100 is held at the full 100.
  const Case cases[] = {{37, 100, 37}, {1, 300, 1}, {100, 100, 100}, {0, 100, 0}, {250, 100, 100}};
  for (const Case& c : cases) {
    // A fresh screen for each case keeps a longer bar from an earlier case out of the count.
    GaugeScreen s;
    DrawGaugeBar(c.value, c.max, {10, 10}, {12, 12}, -1, -1);
    EXPECT_EQ(s.BarPixels(), c.pixels) << c.value << "/" << c.max;
    EXPECT_EQ(s.h.Pixel(10, 10), UIHarness::PixelOf(GaugeScreen::kBack));
    EXPECT_EQ(s.h.Pixel(12 + c.pixels, 12), UIHarness::PixelOf(GaugeScreen::kBack));
  }
  EXPECT_EQ(GaugeBarWidth(100, 37, 100), 37);
  EXPECT_EQ(GaugeBarWidth(100, 1, 300), 1);
  EXPECT_EQ(GaugeBarWidth(100, 5, 0), 0);
}

TEST(GaugeBar, AMissingDefaultOrNoMaximumDrawsNothing) {
  GaugeScreen s;
  // The second set's pictures are not in the cache.
  DrawGaugeBar2(50, 100, {10, 10}, {12, 12}, -1, -1);
  // Not even the back is drawn when a default picture is missing.
  EXPECT_EQ(s.h.Pixel(10, 10), kBackground);
  DrawGaugeBar(50, 0, {10, 10}, {12, 12}, -1, -1);
  EXPECT_EQ(s.h.Pixel(10, 10), kBackground);
  // Given pictures need no defaults.
  const int32_t bar = s.h.pictures.GetPicIndex("Panel31_1");
  const int32_t back = s.h.pictures.GetPicIndex("Panel34_1");
  DrawGaugeBar2(50, 100, {10, 10}, {12, 12}, bar, back);
  EXPECT_EQ(s.BarPixels(), 50);
}

}  // namespace

}  // namespace tip_box_test
