/*
 * Draws status figures from cached pictures: digit strips, labels, career icons, gauges and the
 * experience bar. Number drawing goes through one path: `Labelled` places the optional label and
 * moves the point, a strip function measures the digit picture, and `DrawDigits` and `DrawRow`
 * copy cells from left to right, handing on the x where the next cell belongs. The variants that
 * take a `THuman` just unpack it for the ones that take plain values. Sizes are read from the
 * pictures on each call, so the layout follows the picture in the cache.
 */
#include "characters/MainStatusDraw.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Human.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "support/InterfaceTexts.h"
#include "ui/jo_Cursor.h"
#include "ui/kept_picture.h"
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
constexpr TPoint kLabelShift{35, 1};
constexpr TPoint kLevelLabelShift{30, 1};

// The strips and bars that windows draw on every frame, each looked up by name once for each
// set of pictures the cache hands out.
TKeptPicture MainInfoDigits{"Num_MainInfo"};
TKeptPicture LevelDigits{kLevelDigits};
TKeptPicture ExpFrame{"Panel37"};
TKeptPicture ExpFill{"Panel38"};

// A digit strip: the picture, its cell height and the pitch of its digits.
struct TStrip {
  // -1 stands for no picture.
  int32_t Pic = -1;
  int32_t Width = 0;
  int32_t Cell = 0;
  int32_t Pitch = 0;
};

// "Num_MainInfo": eleven rows' height a cell, digits strip width - 3 apart.
TStrip MainInfoStrip() {
  TStrip strip;
  strip.Pic = MainInfoDigits.Index();
  strip.Width = CachePictureWidth(strip.Pic, 0);
  strip.Cell = CachePictureHeight(strip.Pic, 0) / 11;
  // The pitch is smaller than the cell, so neighbouring digits overlap by 3 pixels.
  strip.Pitch = strip.Width - 3;
  return strip;
}

// Row `row` of the strip at (x, y); the x of the next cell.
int32_t DrawRow(const TStrip& strip, int32_t row, int32_t x, int32_t y) {
  // Cells are stacked downwards, so the row number times the cell height gives the top of the cut:
  // row 4 of a strip with 12-pixel cells starts at 48.
  DrawPicPiece(strip.Pic, Bounds(0, row * strip.Cell, strip.Width, strip.Cell), x, y);
  return x + strip.Pitch;
}

// The decimal digits of `value` (a minus sign has no cell and is left out).
int32_t DrawDigits(const TStrip& strip, int64_t value, int32_t x, int32_t y) {
  // The longest 64-bit value takes 20 characters with its sign, so 24 are enough; `to_chars` adds
  // no terminator, which is why the loop runs to `end`.
  char text[24];
  const auto [end, error] = std::to_chars(std::begin(text), std::end(text), value);
  for (const char* c = text; error == std::errc() && c != end; ++c) {
    if (*c >= '0' && *c <= '9') x = DrawRow(strip, *c - '0', x, y);
  }
  return x;
}

// "Num_White3_1" by its index: ten rows' height a cell, digits strip width - 1 apart.
TStrip LevelStrip(int32_t pic) {
  TStrip strip;
  strip.Pic = pic;
  strip.Width = CachePictureWidth(strip.Pic, 0);
  strip.Cell = CachePictureHeight(strip.Pic, 0) / 10;
  strip.Pitch = strip.Width - 1;
  return strip;
}

// The label picture at the point and where the figure then stands.
TPoint Labelled(const char* label, TPoint point, bool withLabel, TPoint shift = kLabelShift) {
  // Without a label the figure stands at the point itself; the shift applies just to make room for
  // the label picture.
  if (!withLabel) return point;
  DrawCachePicture(CachePicIndex(label), point.X, point.Y);
  return {point.X + shift.X, point.Y + shift.Y};
}

void DrawLine(const char* label, int32_t current, int32_t max, TPoint point, bool withLabel) {
  point = Labelled(label, point, withLabel);
  const TStrip strip = MainInfoStrip();
  // The x returned by one call feeds the next, so the separator and the maximum move right as the
  // current value gains digits.
  int32_t x = DrawDigits(strip, current, point.X, point.Y);
  x = DrawRow(strip, kSeparatorRow, x, point.Y);
  DrawDigits(strip, max, x, point.Y);
}

// Takes the maximum before the current value, the reverse of `GaugePercent`; both are integers, so
// the compiler won't notice a swap.
void DrawGauge(const char* picture, int32_t max, int32_t current, TPoint point) {
  if (DrawableBackSurface() == nullptr || CachePicDB == nullptr) return;
  const int32_t pic = CachePicIndex(picture);
  if (pic < 0) return;
  // The cut works on the picture's surface, so the picture is made resident first.
  if (!CachePicDB->IsPicReady(pic)) return;
  // The cut has to come right before the drawing: the picture is looked up by name and shared, so
  // another figure's bar may have left it cut to a different percent.
  CachePicDB->CutGaugePic(GaugePercent(current, max), pic);
  DrawCachePicture(pic, point.X, point.Y);
}

}  // namespace

// Rounds up so that a small remainder stays visible: 1 of 300 is 0.33 and gives 1, while 299 of
// 300 is 99.67 and already gives 100. A current value above the maximum also gives 100.
int32_t GaugePercent(int64_t Current, int64_t Max) {
  if (Max == 0) return 100;
  int64_t percent = static_cast<int64_t>(
      std::ceil(static_cast<double>(Current) * 100.0 / static_cast<double>(Max)));
  // A negative current value is also not 0, so it ends at 1 as well.
  if (Current != 0) percent = std::max<int64_t>(percent, 1);
  return static_cast<int32_t>(std::clamp<int64_t>(percent, 0, 100));
}

void DrawLevelNumber(int32_t Level, TPoint Point, bool WithLabel) {
  Point = Labelled("Main_Word_Lv", Point, WithLabel, kLevelLabelShift);
  DrawDigits(LevelStrip(LevelDigits.Index()), Level, Point.X, Point.Y);
}

void DrawLevelNumber(int32_t Level, TPoint Point, TKeptPicture& Digits) {
  DrawDigits(LevelStrip(Digits.Index()), Level, Point.X, Point.Y);
}

void DrawCareerIcon(int32_t Career, TPoint Point, bool Large, bool HintAbove) {
  // This check also guards both table lookups below. The icon table starts at career 1, hence the
  // `- 1`, while `CareerNames` is indexed by the career itself.
  if (Career < 1 || Career > 6) return;
  const std::string name = std::string(kCareerIcons[Career - 1]) + (Large ? "_2" : "");
  DrawCachePicture(CachePicIndex(name), Point.X, Point.Y);
  const int32_t size = Large ? kLargeIcon : kSmallIcon;
  const TfMouse* mouse = MouseInfo;
  // The right and lower edges are outside the icon: a small one at x 100 reacts to the mouse from
  // 100 to 115.
  if (mouse == nullptr || mouse->MouseX < Point.X || mouse->MouseX >= Point.X + size ||
      mouse->MouseY < Point.Y || mouse->MouseY >= Point.Y + size) {
    return;
  }
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const std::string_view text = CareerNames[Career];
  // Width is reckoned at 8 pixels a byte plus 7 for the margins, so a name of 6 bytes gets a box
  // 55 pixels wide.
  const int32_t width = static_cast<int32_t>(text.size()) * 8 + 7;
  const TPoint at = HintAbove ? TPoint{Point.X, Point.Y - 20} : TPoint{Point.X + 24, Point.Y};
  const TRect box = Bounds(at.X, at.Y, width, 22);
  AlphaFillRect(*back, box, kHintFill, kHintAlpha);
  CanvasRectangle(*back, false, box, kHintBorder, 1, std::nullopt);
  DrawText(*back, at.X + 4, at.Y + 3, text, TTextStyle{});
}

void DrawOkMark(uint8_t Flag, TPoint Point) {
  if (Flag == 1) DrawCachePicture(CachePicIndex("Okey3"), Point.X, Point.Y);
}

void DrawHpNumbersFor(int32_t Hp, int32_t MaxHp, TPoint Point, bool WithLabel) {
  DrawLine("Main_Word_Hp", Hp, MaxHp, Point, WithLabel);
}

void DrawSpNumbersFor(int32_t Sp, int32_t MaxSp, TPoint Point, bool WithLabel) {
  DrawLine("Main_Word_Sp", Sp, MaxSp, Point, WithLabel);
}

void DrawHpNumbers(const THuman& Human, TPoint Point, bool WithLabel) {
  DrawHpNumbersFor(Human.HP, Human.MaxHP, Point, WithLabel);
}

void DrawSpNumbers(const THuman& Human, TPoint Point, bool WithLabel) {
  DrawSpNumbersFor(Human.SP, Human.MaxSP, Point, WithLabel);
}

// Measures `Exp` from the total at which the level begins against what the next level needs. With
// a level starting at 1000 and a need of 500, 1250 gives 0.5. Experience below the level's start
// counts as 0, and anything past the need as 1.
double ExpProgress(int32_t Level, int32_t Exp, int32_t Rebirth) {
  const TCalculator calculator;
  const bool reborn = Rebirth != 0;
  const uint8_t level = static_cast<uint8_t>(std::clamp(Level, 0, 255));
  const int64_t reached = calculator.TotalExp(level, reborn);
  // Level 255 has no next level within a byte, so its need is 0 and the progress comes out as 0,
  // not as full.
  const int64_t need = level < 255 ? calculator.ExpForLevel(level + 1, reborn) : 0;
  // A need the coefficients make nothing or less leaves nothing to show.
  if (need <= 0) return 0;
  const double part =
      static_cast<double>(std::max<int64_t>(Exp, reached) - reached) / static_cast<double>(need);
  return std::clamp(part, 0.0, 1.0);
}

void DrawExpPercentFor(int32_t Level, int32_t Exp, int32_t Rebirth, TPoint Point, bool WithLabel) {
  Point = Labelled("Main_Word_Exp", Point, WithLabel);
  const double part = ExpProgress(Level, Exp, Rebirth);
  const int32_t frame = ExpFrame.Index();
  const int32_t fill = ExpFill.Index();
  DrawCachePicture(frame, Point.X - 2, Point.Y + 1);
  // Both the fill width and the percent drop their fraction, so 0.996 of a level shows 99 and the
  // figure 100 needs the whole part.
  const int32_t width = static_cast<int32_t>(CachePictureWidth(fill, 0) * part);
  DrawPicPiece(fill, Bounds(0, 0, width, CachePictureHeight(fill, 0)), Point.X, Point.Y + 3);
  const TStrip strip = MainInfoStrip();
  const int32_t x = DrawDigits(strip, static_cast<int64_t>(part * 100),
                               Point.X - 2 + CachePictureWidth(frame, 0) + 2, Point.Y);
  DrawRow(strip, kPercentRow, x, Point.Y);
}

void DrawExpPercent(const THuman& Human, TPoint Point, bool WithLabel) {
  DrawExpPercentFor(Human.Level, Human.Exp, Human.Rebirth, Point, WithLabel);
}

TNumberEnd DrawNumber(int32_t Value, TPoint Point, bool WithLabel) {
  Point = Labelled("Main_Word_Gold", Point, WithLabel);
  const TStrip strip = MainInfoStrip();
  // The returned x lies just past the last digit, so a caller can go on drawing there.
  return {DrawDigits(strip, Value, Point.X, Point.Y), Point.Y, strip.Cell};
}

void DrawHpBar(int32_t Max, int32_t Current, TPoint Point) {
  DrawGauge("Main_Hp", Max, Current, Point);
}

void DrawSpBar(int32_t Max, int32_t Current, TPoint Point) {
  DrawGauge("Main_Sp", Max, Current, Point);
}

}  // namespace main_status
