#pragma once
// A small draw target inside a block with a border of guard pixels around it. The block is
// an allocation of exactly its size, so a draw that writes past the target either changes
// a guard pixel (seen by GuardsIntact) or leaves the block (reported by AddressSanitizer).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/draw_target.h"
#include "support/geometry.h"

namespace testing_support {

class GuardedTarget {
 public:
  static constexpr uint16_t kGuard = 0xA5A5;

  GuardedTarget(int width, int height, uint16_t inside = 0, int border = 3);

  // The inside, width x height pixels; its rows are the block's rows, so the guard columns
  // lie between them.
  TDrawTarget Target();
  int Width() const { return width_; }
  int Height() const { return height_; }
  // A pixel of the inside.
  uint16_t At(int x, int y) const;
  // True when every inside pixel still holds the value it was filled with.
  bool InsideUntouched() const;
  // Empty when every guard pixel is as it was, else where the first changed one lies.
  std::string BrokenGuard() const;

 private:
  int width_, height_, border_, stride_;
  uint16_t inside_;
  std::vector<uint16_t> block_;
};

// Draws with `draw` at each position into a fresh width x height target: a failure for every
// position where a guard pixel was written, and one when no position drew anything inside
// (a draw that never draws proves nothing).
void ExpectDrawsStayInside(const std::string& name, int width, int height,
                           const std::vector<TPoint>& positions,
                           const std::function<void(const TDrawTarget&, TPoint)>& draw);

}  // namespace testing_support
