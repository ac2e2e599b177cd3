/*
 * Surrounds a small draw target with guard pixels to show where a draw writes.
 * ExpectDrawsStayInside hands the inside to the draw, then checks the border for changes and the
 * inside for any effect.
 */
#include "common/guarded_target.h"

#include <gtest/gtest.h>

namespace testing_support {

// block_ is sized from stride_, so stride_ must stay declared before it. With width 4 and border 3
// the stride is 10, and the first inside pixel has index 3 * 10 + 3 = 33.
GuardedTarget::GuardedTarget(int width, int height, uint16_t inside, int border)
    : width_(width),
      height_(height),
      border_(border),
      stride_(width + 2 * border),
      inside_(inside),
      block_(static_cast<size_t>(stride_) * (height + 2 * border), kGuard) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      block_[static_cast<size_t>(y + border) * stride_ + x + border] = inside;
    }
  }
}

TDrawTarget GuardedTarget::Target() {
  // The last value is the row pitch in bytes, two for each 16-bit pixel.
  return {block_.data() + static_cast<size_t>(border_) * stride_ + border_, width_, height_,
          stride_ * 2};
}

uint16_t GuardedTarget::At(int x, int y) const {
  return block_[static_cast<size_t>(y + border_) * stride_ + x + border_];
}

bool GuardedTarget::InsideUntouched() const {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (At(x, y) != inside_) return false;
    }
  }
  return true;
}

std::string GuardedTarget::BrokenGuard() const {
  const int rows = height_ + 2 * border_;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < stride_; ++x) {
      const bool inside =
          x >= border_ && x < border_ + width_ && y >= border_ && y < border_ + height_;
      if (!inside && block_[static_cast<size_t>(y) * stride_ + x] != kGuard) {
        // Coordinates are relative to the inside, so a guard pixel left of it or above it has a
        // negative one.
        return "guard pixel (" + std::to_string(x - border_) + ", " + std::to_string(y - border_) +
               ") of the target was written";
      }
    }
  }
  return {};
}

void ExpectDrawsStayInside(const std::string& name, int width, int height,
                           const std::vector<TPoint>& positions,
                           const std::function<void(const TDrawTarget&, TPoint)>& draw) {
  constexpr uint16_t kInside = 0x0841;
  bool drewInside = false;
  for (const TPoint& position : positions) {
    // A fresh target for each position ties a broken guard to the position that caused it.
    GuardedTarget target(width, height, kInside);
    draw(target.Target(), position);
    EXPECT_EQ(target.BrokenGuard(), "") << name << " at " << position.X << ", " << position.Y;
    drewInside = drewInside || !target.InsideUntouched();
  }
  EXPECT_TRUE(drewInside) << name << " drew nothing at all";
}

}  // namespace testing_support
