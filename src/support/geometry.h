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

// The rectangle slid, its size kept, into the frame 0..Width x 0..Height: a side past the
// left or top edge comes back to 0, then a side past the right or bottom edge comes back to
// it (a rectangle larger than the frame thus ends at the right and bottom edges).
constexpr TRect SlideIntoFrame(TRect rect, int32_t Width, int32_t Height) {
  if (rect.Left < 0) {
    rect.Right -= rect.Left;
    rect.Left = 0;
  }
  if (rect.Right > Width) {
    rect.Left -= rect.Right - Width;
    rect.Right = Width;
  }
  if (rect.Top < 0) {
    rect.Bottom -= rect.Top;
    rect.Top = 0;
  }
  if (rect.Bottom > Height) {
    rect.Top -= rect.Bottom - Height;
    rect.Bottom = Height;
  }
  return rect;
}
