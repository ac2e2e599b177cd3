/*
 * Draws status figures at places the caller gives: numbers cut from vertical digit strips, the
 * career icon with its hover hint, and the experience bar. The number functions describe their
 * picture in a TStrip and pass it to DrawDigits, which hands the x position on from digit to
 * digit. ExpProgress supplies the fraction that sets both the bar's width and the percentage.
 * Nothing is kept between calls; pictures are looked up by name each time.
 */
#include "roles/MainStatusDraw.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "characters/DZ_Calculate.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "roles/LoginPictures.h"
#include "support/InterfaceTexts.h"
#include "ui/jo_Cursor.h"
#include "ui/se_TipBox.h"
#include "ui/ui_display.h"

namespace main_status {

namespace {

constexpr const char* kCareerIcons[] = {"Icon_Asn",  "Icon_Samurai",   "Icon_Knight",
                                        "Icon_Sage", "Icon_Clergyman", "Icon_Prophet"};
constexpr int32_t kSmallIcon = 16;
constexpr int32_t kLargeIcon = 18;
constexpr uint32_t kHintFill = 16354109;
constexpr uint32_t kHintBorder = 0x800000;
constexpr uint8_t kHintAlpha = 200;
constexpr int32_t kPercentRow = 10;
constexpr int32_t kSeparatorRow = 11;

// A digit strip: the picture, its cell height and the pitch of its digits.
struct TStrip {
  int32_t Pic = -1;
  int32_t Width = 0;
  int32_t Cell = 0;
  int32_t Pitch = 0;
};

// "Num_MainInfo": eleven rows' height a cell, digits strip width - 3 apart.
TStrip MainInfoStrip() {
  TStrip strip;
  strip.Pic = CachePicIndex("Num_MainInfo");
  strip.Width = CachePictureWidth(strip.Pic, 0);
  strip.Cell = CachePictureHeight(strip.Pic, 0) / 11;
  strip.Pitch = strip.Width - 3;
  return strip;
}

// Row `row` of the strip at (x, y); the x of the next cell.
int32_t DrawRow(const TStrip& strip, int32_t row, int32_t x, int32_t y) {
  // Rows are stacked downwards, so digit 7 is cut from y = 7 * Cell. The pitch is smaller than the
  // cell width, which lets neighbouring digits overlap slightly.
  DrawPicPiece(strip.Pic, Bounds(0, row * strip.Cell, strip.Width, strip.Cell), x, y);
  return x + strip.Pitch;
}

// The decimal digits of `value` (a minus sign has no cell and is left out).
int32_t DrawDigits(const TStrip& strip, int64_t value, int32_t x, int32_t y) {
  for (const char c : std::to_string(value)) {
    if (c >= '0' && c <= '9') x = DrawRow(strip, c - '0', x, y);
  }
  return x;
}

void DrawLine(int32_t Current, int32_t Max, TPoint Point) {
  const TStrip strip = MainInfoStrip();
  int32_t x = DrawDigits(strip, Current, Point.X, Point.Y);
  x = DrawRow(strip, kSeparatorRow, x, Point.Y);
  DrawDigits(strip, Max, x, Point.Y);
}

}  // namespace

void DrawLevelNumber(int32_t Level, TPoint Point) {
  TStrip strip;
  strip.Pic = CachePicIndex("Num_White3_1");
  strip.Width = CachePictureWidth(strip.Pic, 0);
  strip.Cell = CachePictureHeight(strip.Pic, 0) / 10;
  strip.Pitch = strip.Width - 1;
  DrawDigits(strip, Level, Point.X, Point.Y);
}

void DrawCareerIcon(int32_t Career, TPoint Point, bool Large, bool HintAbove) {
  // This check keeps both lookups in range: the icon table counts from 0, while CareerNames is
  // indexed with the career number itself.
  if (Career < 1 || Career > 6) return;
  const std::string name = std::string(kCareerIcons[Career - 1]) + (Large ? "_2" : "");
  DrawCachePicture(CachePicIndex(name), Point.X, Point.Y);
  const int32_t size = Large ? kLargeIcon : kSmallIcon;
  const TfMouse* mouse = MouseInfo;
  // The right and bottom edges are outside, so a small icon at x = 100 reacts from 100 to 115.
  if (mouse == nullptr || mouse->MouseX < Point.X || mouse->MouseX >= Point.X + size ||
      mouse->MouseY < Point.Y || mouse->MouseY >= Point.Y + size) {
    return;
  }
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const std::string_view text = CareerNames[Career];
  // Eight pixels a byte plus 7 for the margins: a four-byte name gets a box 39 pixels wide.
  const int32_t width = static_cast<int32_t>(text.size()) * 8 + 7;
  const TPoint at = HintAbove ? TPoint{Point.X, Point.Y - 20} : TPoint{Point.X + 24, Point.Y};
  const TRect box = Bounds(at.X, at.Y, width, 22);
  AlphaFillRect(*back, box, kHintFill, kHintAlpha);
  CanvasRectangle(*back, false, box, kHintBorder, 1, std::nullopt);
  DrawText(*back, at.X + 4, at.Y + 3, text, TTextStyle{});
}

void DrawHpNumbersFor(int32_t Hp, int32_t MaxHp, TPoint Point) {
  DrawLine(Hp, MaxHp, Point);
}

void DrawSpNumbersFor(int32_t Sp, int32_t MaxSp, TPoint Point) {
  DrawLine(Sp, MaxSp, Point);
}

double ExpProgress(int32_t Level, int32_t Exp, int32_t Rebirth) {
  const TCalculator calculator;
  const bool reborn = Rebirth != 0;
  // The calculator takes the level as one byte, so it is clamped before the cast. Level 255 has no
  // next level; its need stays 0 and the progress is 0.
  const uint8_t level = static_cast<uint8_t>(std::clamp(Level, 0, 255));
  const int64_t reached = calculator.TotalExp(level, reborn);
  const int64_t need = level < 255 ? calculator.ExpForLevel(level + 1, reborn) : 0;
  // A need the coefficients make nothing or less leaves nothing to show.
  if (need <= 0) return 0;
  // Exp is the running total, not the amount within the level. With 1000 reached, a need of 500
  // and Exp 1250 the part is 0.5; an Exp below the level's start counts as 0.
  const double part =
      static_cast<double>(std::max<int64_t>(Exp, reached) - reached) / static_cast<double>(need);
  return std::clamp(part, 0.0, 1.0);
}

void DrawExpPercentFor(int32_t Level, int32_t Exp, int32_t Rebirth, TPoint Point) {
  const double part = ExpProgress(Level, Exp, Rebirth);
  const int32_t frame = CachePicIndex("Panel37");
  const int32_t fill = CachePicIndex("Panel38");
  DrawCachePicture(frame, Point.X - 2, Point.Y + 1);
  // The fill is cut rather than scaled: half progress on a 120-pixel fill shows its left 60
  // pixels.
  const int32_t width = static_cast<int32_t>(CachePictureWidth(fill, 0) * part);
  DrawPicPiece(fill, Bounds(0, 0, width, CachePictureHeight(fill, 0)), Point.X, Point.Y + 3);
  const TStrip strip = MainInfoStrip();
  // The fraction is dropped, so 0.999 shows 99 and 100 appears only when the part reaches 1. The
  // number starts at the frame's right edge.
  const int32_t x = DrawDigits(strip, static_cast<int64_t>(part * 100),
                               Point.X - 2 + CachePictureWidth(frame, 0) + 2, Point.Y);
  DrawRow(strip, kPercentRow, x, Point.Y);
}

void DrawNumber(int32_t Value, TPoint Point) {
  DrawDigits(MainInfoStrip(), Value, Point.X, Point.Y);
}

}  // namespace main_status
