#pragma once
// Skins for the widget tests whose every slice has its own colour in each state row and
// whose tiled slices mark their first column (edges across), first row (edges down) or both
// (the centre) in white, so that a picture painted from a layout table shows any piece
// drawn from the wrong place, row or offset.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ui_harness.h"

namespace ui_test {

// Slices of a nine-slice skin, row by row.
enum Slice : int {
  kTopLeft,
  kTop,
  kTopRight,
  kLeft,
  kCentre,
  kRight,
  kBottomLeft,
  kBottom,
  kBottomRight
};

inline uint32_t SliceRgb(int slice, int row) {
  return static_cast<uint32_t>(slice * 24 + 40) << 16 | static_cast<uint32_t>(row * 72 + 40) << 8 |
         static_cast<uint32_t>(slice * 16 + 64);
}
inline constexpr uint32_t kMarkRgb = 0xFFFFFF;
inline uint16_t SlicePixel(int slice, int row) {
  return testing_support::UIHarness::PixelOf(SliceRgb(slice, row));
}
inline const uint16_t kMarkPixel = testing_support::UIHarness::PixelOf(kMarkRgb);

struct SkinShape {
  int32_t width = 30;   // SrcW
  int32_t height = 30;  // SrcH, one state row
  int32_t rows = 3;
  int32_t left = 6, top = 6, right = 6, bottom = 6;
};

// The slice that a point of one state row of the skin lies in.
inline int SliceAt(const SkinShape& s, int32_t x, int32_t y) {
  const int column = x < s.left ? 0 : x < s.width - s.right ? 1 : 2;
  const int line = y < s.top ? 0 : y < s.height - s.bottom ? 1 : 2;
  return line * 3 + column;
}

// Registers the skin picture (all rows under each other) and answers its index.
inline int32_t AddSkin(testing_support::UIHarness& h, const std::string& name, const SkinShape& s) {
  std::vector<uint32_t> rgb;
  for (int32_t row = 0; row < s.rows; ++row) {
    for (int32_t y = 0; y < s.height; ++y) {
      for (int32_t x = 0; x < s.width; ++x) {
        const int slice = SliceAt(s, x, y);
        const bool markColumn =
            (slice == kTop || slice == kBottom || slice == kCentre) && x == s.left;
        const bool markRow = (slice == kLeft || slice == kRight || slice == kCentre) && y == s.top;
        rgb.push_back(markColumn || markRow ? kMarkRgb : SliceRgb(slice, row));
      }
    }
  }
  return h.AddPicture(name, s.width, s.height * s.rows, rgb);
}

// Paints a piece of the skin as the screen should show it: the slice's colour over the
// piece, with the tile's marks where the piece starts.
inline void PaintPiece(testing_support::Painting& p, int slice, int row, const TRect& at) {
  p.Fill(at, SlicePixel(slice, row));
  if (slice == kTop || slice == kBottom || slice == kCentre) {
    p.Fill({at.Left, at.Top, at.Left + 1, at.Bottom}, kMarkPixel);
  }
  if (slice == kLeft || slice == kRight || slice == kCentre) {
    p.Fill({at.Left, at.Top, at.Right, at.Top + 1}, kMarkPixel);
  }
}

// The nine-slice table, painted: a panel of W x H at (PX, PY) with the skin's
// borders, in state row `row`. Tiles of TW x TH, NX x NY whole ones and the remainders;
// borders that leave no tile paint the corners only.
inline void PaintNineSlice(testing_support::Painting& p, const SkinShape& s, int row, int32_t px,
                           int32_t py, int32_t w, int32_t h) {
  const int32_t l = s.left, t = s.top, r = s.right, b = s.bottom;
  PaintPiece(p, kTopLeft, row, Bounds(px, py, l, t));
  PaintPiece(p, kTopRight, row, Bounds(px + w - r, py, r, t));
  PaintPiece(p, kBottomRight, row, Bounds(px + w - r, py + h - b, r, b));
  PaintPiece(p, kBottomLeft, row, Bounds(px, py + h - b, l, b));
  const int32_t tw = s.width - l - r, th = s.height - t - b;
  if (tw <= 0 || th <= 0) return;
  const int32_t innerW = std::max(w - l - r, 0), innerH = std::max(h - t - b, 0);
  const int32_t nx = innerW / tw, ny = innerH / th, restW = innerW % tw, restH = innerH % th;
  // Tile i across is tw wide, or restW at i == nx; likewise down.
  const auto across = [&](int32_t i) { return i < nx ? tw : restW; };
  const auto down = [&](int32_t j) { return j < ny ? th : restH; };
  for (int32_t i = 0; i <= nx; ++i) {
    if (across(i) == 0) continue;
    PaintPiece(p, kTop, row, Bounds(px + l + i * tw, py, across(i), t));
    PaintPiece(p, kBottom, row, Bounds(px + l + i * tw, py + h - b, across(i), b));
  }
  for (int32_t j = 0; j <= ny; ++j) {
    if (down(j) == 0) continue;
    PaintPiece(p, kLeft, row, Bounds(px, py + t + j * th, l, down(j)));
    PaintPiece(p, kRight, row, Bounds(px + w - r, py + t + j * th, r, down(j)));
  }
  for (int32_t i = 0; i <= nx; ++i) {
    for (int32_t j = 0; j <= ny; ++j) {
      if (across(i) == 0 || down(j) == 0) continue;
      PaintPiece(p, kCentre, row, Bounds(px + l + i * tw, py + t + j * th, across(i), down(j)));
    }
  }
}

}  // namespace ui_test
