/*
 * Sizes and paints text boxes and picture gauges. A box's rectangle comes from the byte count of
 * its text alone and is then pushed back onto the screen; DrawBox fills, frames and letters it.
 * Sizing and drawing must agree on the 8-pixel cell and the bytes per line, or the text would wrap
 * differently from the box made for it. Both public gauge routines end in DrawGauge and differ
 * just in their default pictures.
 */
#include "ui/se_TipBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "support/numeric_helpers.h"
#include "ui/ui_display.h"

namespace {

constexpr int32_t kTipBoxCellWidth = 8;
constexpr int32_t kTipLineBytes = 40;
constexpr uint8_t kBoxAlpha = 200;
constexpr uint16_t kBoxTextColor = 0xFFFF;
constexpr uint16_t kBoxTextBackground = 2113;

// Each edge is clamped on its own after the 64-bit sums, so coordinates near the ends of the
// 32-bit range give a smaller box and not a wrapped one.
TRect BoxAt(int64_t Left, int64_t Top, int64_t Width, int64_t Height) {
  return {ClampToInt32(Left), ClampToInt32(Top), ClampToInt32(Left + Width),
          ClampToInt32(Top + Height)};
}

void MoveBox(TRect& Box, int64_t Dx, int64_t Dy) {
  Box = BoxAt(Box.Left + Dx, Box.Top + Dy, int64_t{Box.Right} - Box.Left,
              int64_t{Box.Bottom} - Box.Top);
}

// The box's fill and frame when the display can draw, then its white text at (3, 3) inside.
void DrawBox(const TRect& Box, std::string_view Text, int32_t LineHeight, int32_t WrapWidth,
             uint32_t FillColor, uint32_t BorderColor) {
  if (Twb_MemSur* surface = DrawableBackSurface()) {
    AlphaFillRect(*surface, Box, FillColor, kBoxAlpha);
    CanvasRectangle(*surface, UIDisplay.Pixel555, Box, BorderColor, 1, std::nullopt);
  }
  // The text needs just a back surface, so it is still drawn when DrawableBackSurface gives none
  // and the fill and frame are left out.
  if (UIDisplay.BackSurface == nullptr) return;
  TTextStyle style;
  style.Foreground = kBoxTextColor;
  style.Background = kBoxTextBackground;
  style.Effect = kFontShadowed;
  style.LineHeight = LineHeight;
  style.WrapWidth = WrapWidth;
  DrawText(*UIDisplay.BackSurface, ClampToInt32(int64_t{Box.Left} + 3),
           ClampToInt32(int64_t{Box.Top} + 3), Text, style);
}

}  // namespace

TRect TipBoxRect(int32_t X, int32_t Y, std::string_view Text) {
  const auto bytes = static_cast<int64_t>(std::min<size_t>(Text.size(), INT32_MAX));
  // The 6 extra pixels are DrawBox's 3-pixel inset on both sides. 45 bytes give 40 * 8 + 6 = 326
  // wide and 1 * 20 + 24 = 44 high; ending at (100, 200), the box would start at -226, so the left
  // check moves it by 228 to 2..328.
  const int64_t width = std::min<int64_t>(bytes, kTipLineBytes) * kTipBoxCellWidth + 6;
  const int64_t height = bytes / kTipLineBytes * 20 + 24;
  TRect box = BoxAt(int64_t{X} - width, int64_t{Y} - height, width, height);
  if (box.Right > 800) MoveBox(box, 798 - int64_t{box.Right}, 0);
  if (box.Left < 0) MoveBox(box, 2 - int64_t{box.Left}, 0);
  // Not to the screen's top: a point near it gets the box below the pointer.
  if (box.Top < 0) MoveBox(box, 0, 50);
  // Tested last, so this limit wins: a box too tall for the screen keeps its bottom at 570 and
  // runs off the top.
  if (box.Bottom > 570) MoveBox(box, 0, 570 - int64_t{box.Bottom});
  return box;
}

TRect TextBoxRect(int32_t X, int32_t Y, std::string_view Text, uint8_t CharsPerLine,
                  int32_t LineHeight, int32_t DisplayWidth, int32_t DisplayHeight) {
  const auto bytes = static_cast<int64_t>(std::min<size_t>(Text.size(), INT32_MAX));
  // DrawTextBox turns a 0 away, but a direct caller could still pass one, and the height divides
  // by this.
  const int64_t perLine = std::max<uint8_t>(CharsPerLine, 1);
  const int64_t width = perLine * kTipBoxCellWidth + 6;
  // 50 bytes at 20 a line and a line height of 16 give 16 * (2 + 1) + 4 = 52.
  const int64_t height = int64_t{LineHeight} * (bytes / perLine + 1) + 4;
  TRect box = BoxAt(X, Y, width, height);
  if (box.Right > DisplayWidth) MoveBox(box, int64_t{DisplayWidth} - 2 - box.Right, 0);
  // Comes after the right check, so a box wider than the display starts at 2 and overhangs on the
  // right.
  if (box.Left < 0) MoveBox(box, 2 - int64_t{box.Left}, 0);
  if (box.Top < 0) MoveBox(box, 0, 2 - int64_t{box.Top});
  if (box.Bottom > DisplayHeight - 30) MoveBox(box, 0, int64_t{DisplayHeight} - 30 - box.Bottom);
  return box;
}

void DrawTipBox(int32_t X, int32_t Y, std::string_view Text, uint32_t, uint32_t FillColor,
                uint32_t BorderColor) {
  if (Text.empty()) return;
  DrawBox(TipBoxRect(X, Y, Text), Text, 16, kTipLineBytes * kTipBoxCellWidth, FillColor,
          BorderColor);
}

void DrawTextBox(int32_t X, int32_t Y, std::string_view Text, uint8_t CharsPerLine,
                 int32_t LineHeight, uint32_t, uint32_t FillColor, uint32_t BorderColor) {
  if (Text.empty() || CharsPerLine == 0) return;
  // The display's size: the back surface's, or the game's screen before there is one.
  const Twb_MemSur* back = UIDisplay.BackSurface;
  const TRect box = TextBoxRect(X, Y, Text, CharsPerLine, LineHeight, back ? back->Width : 800,
                                back ? back->Height : 600);
  DrawBox(box, Text, LineHeight, CharsPerLine * kTipBoxCellWidth, FillColor, BorderColor);
}

int32_t GaugeBarWidth(int32_t PicWidth, int32_t Value, int32_t Max) {
  if (Max == 0) return 0;
  // In double, PicWidth * Value cannot overflow. Rounding up keeps a small value in sight: 1 of
  // 300 on a 100-pixel picture is 0.33 and gives 1 pixel.
  const double width = std::ceil(static_cast<double>(PicWidth) * Value / Max);
  return static_cast<int32_t>(std::clamp(width, double{INT32_MIN}, double{INT32_MAX}));
}

namespace {

void DrawGauge(int32_t Value, int32_t Max, TPoint BackPos, TPoint BarPos, int32_t BarPicture,
               int32_t BackPicture, const char* DefaultBar, const char* DefaultBack) {
  if (CachePicDB == nullptr || Max == 0) return;
  if (BarPicture == -1) BarPicture = CachePicDB->GetPicIndex(DefaultBar);
  if (BarPicture == -1) return;
  // Both pictures are settled before the first draw, so a missing one never leaves half a gauge.
  if (BackPicture == -1) BackPicture = CachePicDB->GetPicIndex(DefaultBack);
  if (BackPicture == -1) return;
  CachePicDB->DrawPic(BackPicture, BackPos.X, BackPos.Y, true);
  const int32_t width = GaugeBarWidth(CachePicDB->GetPicWidth(BarPicture), Value, Max);
  // A value of 0 shows the background alone.
  if (width <= 0) return;
  CachePicDB->DrawPicRect(BarPicture, BarPos.X, BarPos.Y,
                          {0, 0, width, CachePicDB->GetPicHeight(BarPicture)}, true);
}

}  // namespace

void DrawGaugeBar(int32_t Value, int32_t Max, TPoint BackPos, TPoint BarPos, int32_t BarPicture,
                  int32_t BackPicture) {
  DrawGauge(Value, Max, BackPos, BarPos, BarPicture, BackPicture, "Panel31_1", "Panel34_1");
}

void DrawGaugeBar2(int32_t Value, int32_t Max, TPoint BackPos, TPoint BarPos, int32_t BarPicture,
                   int32_t BackPicture) {
  DrawGauge(Value, Max, BackPos, BarPos, BarPicture, BackPicture, "Panel32_1", "Panel35_1");
}
