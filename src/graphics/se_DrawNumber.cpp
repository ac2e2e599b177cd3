#include "graphics/se_DrawNumber.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/kx_draw.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "support/big5_chars.h"
#include "support/numeric_helpers.h"

const std::array<std::string_view, kNumberStripCount> kNumberStripNames = {
    "Num_White3_1", "Num_Black1_1",      "Num_Blue1_1",       "Num_Red1_1",   "Num_White1_1",
    "Num_White3_2", "Num_Yellow3_1",     "Num_YellowRed10_1", "Num_Blue10_1", "Num_YellowRed10_2",
    "Num_Blue10_2", "Num_YellowRed10_3", "Num_White5_1",
};

const std::array<std::string_view, kWordStripCount> kWordStripNames = {
    "Word_Red_64L",    "Word_Red_64U",  "Word_Orange_56L",
    "Word_Orange_56U", "Word_Pink_55L", "Word_Pink_55U",
};

// Styles 7, 8 and 9 shift by a whole step per digit, so that the number ends at x; the
// others by half a step or less, so that it stands centred on x.
const std::array<TNumberStyle, kNumberStyleCount> kNumberStyles = {{
    {4, 4, 6, 2},
    {8, 8, 10, 4},
    {12, 12, 14, 6},
    {16, 16, 17, 8},
    {20, 20, 27, 10},
    {26, 26, 35, 13},
    {32, 32, 41, 16},
    {12, 12, 15, 12},
    {20, 20, 28, 20},
    {10, 10, 12, 10},
    {10, 14, 19, 7},
    {14, 14, 19, 7},
    {11, 11, 13, 5},
}};

namespace {

constexpr int kDigitCells = 10;
constexpr int kLetterCells = 26;

struct TSpriteStrips {
  std::array<TSpriteStrip, kNumberStripCount> Numbers{};
  std::array<TSpriteStrip, kWordStripCount> Words{};
};

// The one table of the program, filled by the loader before the first frame.
TSpriteStrips Strips;

TSpriteStrip LookUp(std::string_view name, int cells) {
  TSpriteStrip strip;
  if (CachePicDB == nullptr) return strip;
  strip.PicIndex = CachePicDB->GetPicIndex(name);
  if (strip.PicIndex < 0) return strip;
  // Kept in bytes like the game's own table: strips are small by design.
  strip.CellWidth = static_cast<uint8_t>(CachePicDB->GetPicWidth(strip.PicIndex));
  strip.CellHeight = static_cast<uint8_t>(CachePicDB->GetPicHeight(strip.PicIndex) / cells);
  return strip;
}

// A cell of width x height at (left, top) when it lies wholly inside the target; a cell that
// reaches past any edge, or has no area, is left out.
std::optional<TRect> CellInside(const TDrawTarget& target, int64_t left, int64_t top, int32_t width,
                                int32_t height) {
  if (width <= 0 || height <= 0 || left < 0 || top < 0 || left + width > target.Width ||
      top + height > target.Height) {
    return std::nullopt;
  }
  return Bounds(int32_t(left), int32_t(top), width, height);
}

// A cell as the reduced draw lays it at one size, kept: a floating number draws the same
// digits at the same sizes frame after frame, and scaling a cell anew cost several times its
// keyed copy. The cell is reduced once into a block of key pixels, so that the kept copy,
// drawn keyed, leaves exactly the pixels the reduced draw would; it is made again when the
// picture's pixels change or the cache hands out another set of pictures.
struct TScaledCellKey {
  int32_t Pic;
  int32_t SourceTop;
  int32_t Width;
  int32_t Height;
  bool operator==(const TScaledCellKey&) const = default;
};
struct TScaledCellHash {
  size_t operator()(const TScaledCellKey& k) const {
    uint64_t h = uint32_t(k.Pic);
    h = h * 1000003u ^ uint32_t(k.SourceTop);
    h = h * 1000003u ^ uint32_t(k.Width);
    h = h * 1000003u ^ uint32_t(k.Height);
    return size_t(h);
  }
};
struct TScaledCell {
  uint64_t Generation = 0;
  uint64_t Stamp = 0;
  TRect Source{};
  std::vector<uint16_t> Pixels;
};
// Words may be drawn at any scale; past this many sizes the kept cells start over.
constexpr size_t kMaxScaledCells = 1024;
std::unordered_map<TScaledCellKey, TScaledCell, TScaledCellHash> ScaledCells;

const TScaledCell& ScaledCell(const TSpriteStrip& strip, const TRect& source, int32_t width,
                              int32_t height) {
  const TScaledCellKey key{strip.PicIndex, source.Top, width, height};
  const uint64_t generation = CachePicDB->Generation();
  auto found = ScaledCells.find(key);
  if (found != ScaledCells.end() && found->second.Generation == generation &&
      found->second.Stamp == CachePicDB->PicPixelsStamp(strip.PicIndex) &&
      found->second.Source == source) {
    return found->second;
  }
  if (found == ScaledCells.end() && ScaledCells.size() >= kMaxScaledCells) ScaledCells.clear();
  TScaledCell& cell = ScaledCells[key];
  cell.Pixels.assign(size_t(width) * size_t(height), 0);
  CachePicDB->DrawPicRectReduced(strip.PicIndex, Bounds(0, 0, width, height), source,
                                 PackedTarget(cell.Pixels.data(), width, height));
  // Read after the draw, which may have loaded the pixels.
  cell.Generation = generation;
  cell.Stamp = CachePicDB->PicPixelsStamp(strip.PicIndex);
  cell.Source = source;
  return cell;
}

void DrawCell(const TDrawTarget& target, const TSpriteStrip& strip, int cell,
              const TRect& destination, bool reduced) {
  const TRect source = Bounds(0, cell * strip.CellHeight, strip.CellWidth, strip.CellHeight);
  if (reduced) {
    // The destination lies wholly inside the target (CellInside), so the reduced draw maps
    // its pixels as it does into the kept block.
    const int32_t width = destination.Right - destination.Left;
    const int32_t height = destination.Bottom - destination.Top;
    const TScaledCell& scaled = ScaledCell(strip, source, width, height);
    kx_Clipper_ColorKey_Blt(target, PackedSource(scaled.Pixels.data(), width, height),
                            destination.Left, destination.Top, Bounds(0, 0, width, height), 0);
  } else {
    CachePicDB->StretchDrawPicTo(strip.PicIndex, target, destination, 0, true, source);
  }
}

int IndexOfName(std::string_view name, const auto& names) {
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? 0 : static_cast<int>(found - names.begin()) + 1;
}

}  // namespace

void LoadNumberStrips() {
  for (size_t i = 0; i < kNumberStripNames.size(); ++i)
    Strips.Numbers[i] = LookUp(kNumberStripNames[i], kDigitCells);
}

void LoadWordStrips() {
  for (size_t i = 0; i < kWordStripNames.size(); ++i) {
    Strips.Words[i] = LookUp(kWordStripNames[i], kLetterCells);
    Strips.Words[i].UpperCase = kWordStripNames[i].back() == 'U';
  }
}

TSpriteStrip NumberStrip(int strip) {
  return strip >= 1 && strip <= kNumberStripCount ? Strips.Numbers[size_t(strip - 1)]
                                                  : TSpriteStrip{};
}

TSpriteStrip WordStrip(int style) {
  return style >= 1 && style <= kWordStripCount ? Strips.Words[size_t(style - 1)] : TSpriteStrip{};
}

void DrawNumber(const TDrawTarget& target, int32_t x, int32_t y, int32_t number, int strip,
                int style, bool centred, bool reduced) {
  if (strip < 1 || strip > kNumberStripCount || style < 0 || style >= kNumberStyleCount) return;
  const TSpriteStrip& cells = Strips.Numbers[size_t(strip - 1)];
  if (CachePicDB == nullptr || cells.PicIndex < 0) return;
  const TNumberStyle& s = kNumberStyles[size_t(style)];
  // No sign is drawn; 64 bits, so that the lowest number has an absolute value too.
  const std::string digits = std::to_string(number < 0 ? -int64_t{number} : int64_t{number});
  const int64_t shift = centred ? int64_t(digits.size()) * s.ShiftPerDigit : 0;
  for (size_t k = 0; k < digits.size(); ++k) {
    const int64_t left = int64_t{x} + int64_t(k) * s.Step - shift;
    if (const auto place = CellInside(target, left, y, s.Width, s.Height))
      DrawCell(target, cells, digits[k] - '0', *place, reduced);
  }
}

void DrawNumberByName(const TDrawTarget& target, int32_t x, int32_t y, int32_t number,
                      std::string_view stripName, int style, bool centred, bool reduced) {
  const int strip = IndexOfName(stripName, kNumberStripNames);
  if (strip != 0) DrawNumber(target, x, y, number, strip, style, centred, reduced);
}

void DrawWord(const TDrawTarget& target, int32_t x, int32_t y, std::string_view text, int style,
              double scale, int32_t xStep, int32_t yStep, bool centred, bool reduced) {
  if (CachePicDB == nullptr) return;
  if (style < 1 || style > kWordStripCount) style = 1;
  const bool styleUpper = Strips.Words[size_t(style - 1)].UpperCase;
  const int upperStyle = styleUpper ? style : style + 1;
  const int lowerStyle = styleUpper ? style - 1 : style;
  const int64_t count = int64_t(text.size());
  const int64_t backX = centred ? count * xStep / 2 : 0;
  const int64_t backY = centred ? count * yStep / 2 : 0;

  // A Big5 character is one "other" character: its second byte is no letter.
  std::vector<bool> trail(text.size(), false);
  for (size_t i = 0; i < text.size();) {
    const size_t length = Big5CharLength(text, i);
    if (length == 2) trail[i + 1] = true;
    i += length;
  }
  // Drawn from the last character to the first, so the first lies on top.
  for (int64_t i = count - 1; i >= 0; --i) {
    const auto c = static_cast<unsigned char>(text[size_t(i)]);
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    if ((!upper && !lower) || trail[size_t(i)]) continue;
    const int letterStyle = upper ? upperStyle : lowerStyle;
    if (letterStyle < 1 || letterStyle > kWordStripCount) continue;
    const TSpriteStrip& cells = Strips.Words[size_t(letterStyle - 1)];
    if (cells.PicIndex < 0) continue;
    const int64_t left = int64_t{x} + i * xStep - backX;
    const int64_t top = int64_t{y} + i * yStep - backY;
    const int32_t width = TruncToInt(scale * cells.CellWidth);
    const int32_t height = TruncToInt(scale * cells.CellHeight);
    if (const auto place = CellInside(target, left, top, width, height))
      DrawCell(target, cells, upper ? c - 'A' : c - 'a', *place, reduced);
  }
}

int FindWordStrip(std::string_view stripName) {
  return IndexOfName(stripName, kWordStripNames);
}

void DrawWordByName(const TDrawTarget& target, int32_t x, int32_t y, std::string_view text,
                    std::string_view stripName, double scale, int32_t xStep, int32_t yStep,
                    bool centred, bool reduced) {
  const int style = FindWordStrip(stripName);
  if (style != 0) DrawWord(target, x, y, text, style, scale, xStep, yStep, centred, reduced);
}
