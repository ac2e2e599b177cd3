// The movement step toward a target that the scene effects and the cut-scenes share.
#include "graphics/StepToward.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "support/geometry.h"

namespace step_toward_test {

namespace {

TEST(StepTowardTest, TheLongerAxisTakesTheDistanceAndTheShorterItsShare) {
  struct Case {
    TPoint from, target;
    int32_t distance;
    TPoint after;
    bool jumped;
  } cases[] = {
      {{0, 0}, {100, 50}, 10, {10, 5}, false},
      {{0, 0}, {30, 100}, 20, {6, 20}, false},
      {{100, 100}, {0, 40}, 30, {70, 82}, false},  // up and to the left
      {{0, 0}, {10, 10}, 4, {4, 4}, false},
      {{50, 0}, {50, 100}, 10, {50, 10}, false},  // already on the target's x
      {{0, 0}, {10, 0}, 10, {10, 0}, false},      // exactly the way left: a step, not a jump
      {{0, 0}, {5, 3}, 6, {5, 3}, true},
      {{10, 0}, {10, 0}, 1, {10, 0}, true},  // any distance lands what stands there
      {{5, 5}, {5, 5}, 0, {5, 5}, false},
      {{0, 0}, {10, 10}, -5, {0, 0}, false},  // no step backwards
  };
  for (const Case& c : cases) {
    TPoint p = c.from;
    EXPECT_EQ(StepToward(p.X, p.Y, c.target.X, c.target.Y, c.distance), c.jumped)
        << c.from.X << "," << c.from.Y << " by " << c.distance;
    EXPECT_EQ(p, c.after) << c.from.X << "," << c.from.Y << " by " << c.distance;
  }
}

TEST(StepTowardTest, FarPointsDoNotOverflow) {
  int32_t x = INT32_MIN + 10, y = INT32_MAX - 10;
  EXPECT_FALSE(StepToward(x, y, INT32_MAX, INT32_MIN, 1000));
  EXPECT_EQ(x, INT32_MIN + 1010);
  EXPECT_EQ(y, INT32_MAX - 1009);  // the shorter share is a hair under the distance
}

}  // namespace

}  // namespace step_toward_test
