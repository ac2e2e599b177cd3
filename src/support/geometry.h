#pragma once
// Points and rectangles in pixels or cells; a rectangle's right and bottom edges are kept
// as given, whether a routine takes them as inside or outside is its own rule.
#include <cstdint>

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  bool operator==(const TRect&) const = default;
};

// The rectangle of Width x Height at (Left, Top), as widgets keep their source rectangles.
constexpr TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  return {Left, Top, Left + Width, Top + Height};
}

// True when the point lies inside the rectangle, all four edges included.
constexpr bool PointInRectInclusive(const TPoint& point, const TRect& rect) {
  return rect.Left <= point.X && point.X <= rect.Right && rect.Top <= point.Y &&
         point.Y <= rect.Bottom;
}
