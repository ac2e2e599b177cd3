#include "ui/se_procedures.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "graphics/se_BmpCacheAndDraw.h"
#include "ui/ui_display.h"
#include "ui/ui_frame.h"

bool TilePicInRect(const TRect& Rect, int32_t PicIndex) {
  if (PicIndex == -1 || CachePicDB == nullptr) return false;
  const int32_t w = CachePicDB->GetPicWidth(PicIndex);
  const int32_t h = CachePicDB->GetPicHeight(PicIndex);
  if (w <= 0 || h <= 0) return false;
  const int64_t width = std::llabs(int64_t{Rect.Right} - Rect.Left) + 1;
  const int64_t height = std::llabs(int64_t{Rect.Bottom} - Rect.Top) + 1;
  // The tile counts are 16-bit, as they always were.
  const int32_t nx = static_cast<uint16_t>(width / w);
  const int32_t ny = static_cast<uint16_t>(height / h);
  const int32_t restW = static_cast<int32_t>(width % w);
  const int32_t restH = static_cast<int32_t>(height % h);
  const auto draw = [PicIndex](int64_t x, int64_t y, int32_t pw, int32_t ph) {
    // A cut piece far beyond every surface may not even have a 32-bit place.
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
    DrawPicPiece(PicIndex, Bounds(0, 0, pw, ph), static_cast<int32_t>(x), static_cast<int32_t>(y));
  };
  // Only the tiles that reach into the back surface: a huge rectangle costs what is in view.
  const TPoint limit = ScreenLimit();
  const auto [i0, i1] = VisibleTiles(Rect.Left, w, nx, limit.X);
  const auto [j0, j1] = VisibleTiles(Rect.Top, h, ny, limit.Y);
  const int64_t cutX = Rect.Left + int64_t{w} * nx;
  const int64_t cutY = Rect.Top + int64_t{h} * ny;
  for (int32_t i = i0; i < i1; ++i) {
    for (int32_t j = j0; j < j1; ++j)
      draw(Rect.Left + int64_t{w} * i, Rect.Top + int64_t{h} * j, w, h);
  }
  if (restW > 0) {
    for (int32_t j = j0; j < j1; ++j) draw(cutX, Rect.Top + int64_t{h} * j, restW, h);
  }
  if (restH > 0) {
    for (int32_t i = i0; i < i1; ++i) draw(Rect.Left + int64_t{w} * i, cutY, w, restH);
  }
  if (restW > 0 && restH > 0) draw(cutX, cutY, restW, restH);
  return true;
}

static_assert(std::all_of(kEmoticonCodes.begin(), kEmoticonCodes.end(),
                          [](std::string_view Code) { return Code.size() == 2; }),
              "every emoticon code is two bytes");

namespace {

// The bytes that begin a code: any other byte is passed over with one look.
constexpr std::array<bool, 256> kCodeStarts = [] {
  std::array<bool, 256> starts{};
  for (std::string_view code : kEmoticonCodes) starts[static_cast<uint8_t>(code[0])] = true;
  return starts;
}();

}  // namespace

int32_t MatchEmoticonCode(std::string_view Text, int32_t From) {
  if (From < 1 || static_cast<size_t>(From) >= Text.size()) return 0;
  // Every code is two bytes: compared as such, the memo's draw scans its rows cheaply.
  const char first = Text[static_cast<size_t>(From) - 1];
  if (!kCodeStarts[static_cast<uint8_t>(first)]) return 0;
  const char second = Text[static_cast<size_t>(From)];
  for (size_t n = 0; n < kEmoticonCodes.size(); ++n) {
    if (kEmoticonCodes[n][0] == first && kEmoticonCodes[n][1] == second) {
      return static_cast<int32_t>(n + 1);
    }
  }
  return 0;
}

void BlinkCaret(uint32_t& Time, bool& On) {
  constexpr uint32_t kBlinkMs = 300;
  // Compared across the tick counter's wrap.
  if (static_cast<uint32_t>(FrameStamp - Time) <= kBlinkMs) return;
  Time = FrameStamp;
  On = !On;
}

uint8_t GridNeighbourCell(int Cell, uint32_t Rows, uint32_t Columns, int Direction) {
  constexpr int kWidth = 5;
  if (Direction == 5) return static_cast<uint8_t>(Cell);
  if (Direction < 1 || Direction > 9 || Cell < 1) return 0;
  const auto exists = [](uint32_t mask, int n) { return n >= 0 && n < 32 && (mask >> n & 1u); };
  const int row = (Cell - 1) / kWidth + 1;
  const int column = Cell - (row - 1) * kWidth;
  const int targetRow = row + (Direction <= 3 ? -1 : Direction >= 7 ? 1 : 0);
  const int targetColumn = column + ((Direction - 1) % 3) - 1;
  if (!exists(Rows, row) || !exists(Columns, column) || !exists(Rows, targetRow) ||
      !exists(Columns, targetColumn))
    return 0;
  const int target = (targetRow - 1) * kWidth + targetColumn;
  return target <= 255 ? static_cast<uint8_t>(target) : 0;
}
