#include "graphics/StepToward.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int32_t StepTowardToward(int32_t from, int32_t to, double by) {
  const auto step = static_cast<int64_t>(std::nearbyint(by));
  const int64_t moved = from < to ? int64_t{from} + step : int64_t{from} - step;
  return static_cast<int32_t>(moved);
}

}  // namespace

bool StepToward(int32_t& x, int32_t& y, int32_t targetX, int32_t targetY, int32_t distance) {
  const double dx = std::abs(double(targetX) - x);
  const double dy = std::abs(double(targetY) - y);
  // A negative distance (a clock that ran backwards) is no step.
  const double r = std::max(distance, 0);
  if (r > dx && r > dy) {
    x = targetX;
    y = targetY;
    return true;
  }
  const double longer = std::max(dx, dy);
  const double shorter = std::min(dx, dy);
  // The small terms keep a zero axis from dividing by zero; they make the shorter share a
  // hair smaller, never larger, than the straight line's.
  const double share = std::min(r, r / (longer / (shorter + 0.001) + 0.001));
  const double byX = dx >= dy ? r : share;
  const double byY = dx >= dy ? share : r;
  if (x != targetX) x = StepTowardToward(x, targetX, byX);
  if (y != targetY) y = StepTowardToward(y, targetY, byY);
  return false;
}

int32_t StepAxisToward(int32_t value, int32_t target, int32_t step) {
  if (value < target) return static_cast<int32_t>(std::min(int64_t{value} + step, int64_t{target}));
  if (value > target) return static_cast<int32_t>(std::max(int64_t{value} - step, int64_t{target}));
  return value;
}
