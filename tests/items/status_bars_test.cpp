// The status page's numbers: how much of a bar's fill shows, the experience into the level,
// and the adventure rank.
#include "items/StatusBars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Human.h"
#include "common/scoped_global.h"

namespace status_bars_test {

namespace {

TEST(StatusBarsTest, FillLengthIsTheCeilingOfTheShare) {
  struct Case {
    int32_t width;
    double ratio;
    int32_t length;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A share is rounded up, so any visible amount shows at least one pixel: 64 x 0.001 = 0.064
  // gives 1, and 64 x 0.51 = 32.64 gives 33. Ratios above 1 stop at the width, while negative and
  // NaN ratios give 0.
  for (const Case& c : {Case{64, 0.0, 0}, Case{64, 0.001, 1}, Case{64, 0.5, 32}, Case{64, 0.51, 33},
                        Case{64, 1.0, 64}, Case{64, 7.5, 64}, Case{64, -1.0, 0}, Case{64, nan, 0},
                        Case{0, 0.5, 0}}) {
    EXPECT_EQ(StatusBarLength(c.width, c.ratio), c.length) << c.width << " x " << c.ratio;
  }
}

// A zero maximum yields 0 instead of a division by zero. The upper end is not clamped here, since
// 200 of 120 stays above 1; StatusBarLength does that clamping.
TEST(StatusBarsTest, RatiosWithoutAMaximumAreEmpty) {
  EXPECT_DOUBLE_EQ(StatusRatio(30, 120), 0.25);
  EXPECT_DOUBLE_EQ(StatusRatio(30, 0), 0.0);
  EXPECT_DOUBLE_EQ(StatusRatio(-5, 120), 0.0);
  EXPECT_DOUBLE_EQ(StatusRatio(200, 120), 200.0 / 120.0);
}

// The rank is the level divided by thirty, rounded up: 30 gives 1, 31 gives 2 and 255 gives 9.
TEST(StatusBarsTest, AdventureRanksByThirties) {
  struct Case {
    uint8_t level;
    int rank;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{30, 1}, Case{31, 2}, Case{60, 2}, Case{61, 3},
                        Case{90, 3}, Case{91, 4}, Case{255, 9}}) {
    EXPECT_EQ(AdventureRank(c.level), c.rank) << int{c.level};
  }
}

TEST(StatusBarsTest, ExperienceIntoTheLevelAgainstTheNext) {
  THuman figure(-2);
  figure.Level = 10;
  figure.Rebirth = 1;  // the reborn formula needs no coefficients
  // This must run before the calculator is installed below.
  EXPECT_DOUBLE_EQ(ExperienceRatio(figure), 0.0) << "without the formulas";

  TCalculator calculator;
  testing_support::ScopedGlobal<TCalculator*> global{g_Calculator, &calculator};
  const int64_t reached = calculator.TotalExp(10, true);
  const int64_t next = calculator.ExpForLevel(11, true);
  ASSERT_GT(next, 0);
  // Exp is a running total, so progress is measured from the total that level 10 starts at.
  figure.Exp = static_cast<int32_t>(reached + next / 2);
  EXPECT_NEAR(ExperienceRatio(figure), static_cast<double>(next / 2) / next, 1e-9);
  figure.Exp = static_cast<int32_t>(reached - 1);
  EXPECT_DOUBLE_EQ(ExperienceRatio(figure), 0.0);
  figure.Exp = static_cast<int32_t>(reached + 3 * next);
  EXPECT_DOUBLE_EQ(ExperienceRatio(figure), 1.0);
  // Exp still lies far past the level's start, so the zero comes from the level alone.
  figure.Level = 255;
  EXPECT_DOUBLE_EQ(ExperienceRatio(figure), 0.0) << "no level after the last";
}

TEST(StatusBarsTest, ExperiencePartsAndPercent) {
  THuman figure(-2);
  figure.Level = 10;
  figure.Rebirth = 1;
  EXPECT_EQ(ExperiencePercent(figure), 0) << "without the formulas";
  TCalculator calculator;
  testing_support::ScopedGlobal<TCalculator*> global{g_Calculator, &calculator};
  const int64_t reached = calculator.TotalExp(10, true);
  const int64_t next = calculator.ExpForLevel(11, true);
  figure.Exp = static_cast<int32_t>(reached + next / 4);
  const TExperienceParts parts = ExperienceParts(figure);
  EXPECT_EQ(parts.Into, next / 4);
  EXPECT_EQ(parts.Next, next);
  // Multiplying before dividing keeps the whole percent: with next = 10, next / 4 is 2 and the
  // result is 20.
  EXPECT_EQ(ExperiencePercent(figure), static_cast<int>(100 * (next / 4) / next));
  figure.Exp = static_cast<int32_t>(reached - 5);
  EXPECT_EQ(ExperiencePercent(figure), 0);
  figure.Exp = static_cast<int32_t>(reached + 2 * next);
  EXPECT_EQ(ExperiencePercent(figure), 100);
}

}  // namespace

}  // namespace status_bars_test
