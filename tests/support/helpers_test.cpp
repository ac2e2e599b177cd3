#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/assertion.h"
#include "support/date_time_text.h"
#include "support/elapsed_time.h"
#include "support/geometry.h"
#include "support/numeric_helpers.h"

namespace helpers_test {

namespace {

using platform::EncodeDateTime;
using platform::kMsPerDay;

TEST(RoundHalfUpTest, RoundsHalvesUpAndNegativeFractionsDown) {
  struct Case {
    double x;
    int32_t expected;
  } cases[] = {
      {0.5, 1},
      {0.4999, 0},
      {2.5, 3},
      {2.49, 2},
      {7.0, 7},
      {-7.0, -7},
      {-0.5, -1},
      {-2.5, -3},
      {-2.3, -3},
      {-0.3, -1},
      {0.0, 0},
      {2147483647.0, 2147483647},
      {-2147483648.0, -2147483647 - 1},  // the bottom of the range stays exact
      {4294967296.0 + 5.2, 5},           // outside the range: the low 32 bits
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.expected) << c.x;
}

TEST(TruncToIntTest, TruncatesTowardsZeroWithinTheRange) {
  struct Case {
    double x;
    int32_t expected;
  } cases[] = {
      {66.67, 66},
      {-2.9, -2},
      {1e12, 2147483647},
      {-1e12, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {std::numeric_limits<double>::infinity(), 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.x), c.expected) << c.x;
}

TEST(RoundToIntTest, HalvesGoToTheEvenNeighbourWithinTheRange) {
  struct Case {
    double x;
    int32_t expected;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {82.8, 83},
      {-0.4, 0},
      {1e12, 2147483647},
      {-1e12, -2147483647 - 1},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {-std::numeric_limits<double>::infinity(), -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
}

TEST(GetBitFieldTest, ReadsGroupsFromTheLowEnd) {
  struct Case {
    uint32_t value;
    uint8_t bits, index;
    uint32_t expected;
  } cases[] = {
      {0x3210, 4, 1, 0},
      {0x3210, 4, 2, 1},
      {0x3210, 4, 3, 2},
      {0x3210, 4, 4, 3},
      {0x3210, 4, 5, 0},
      {0xABCD1234, 0, 1, 0},
      {0xABCD1234, 63, 1, 0},
      {0xABCD1234, 255, 1, 0},
      {0xABCD1234, 32, 1, 0xABCD1234},
      {0xABCD1234, 62, 1, 0xABCD1234},
      {0xABCD1234, 4, 9, 4},    // shift 32 counts as 0: the lowest group
      {0xABCD1234, 4, 0, 0xA},  // shift -4 counts as 28: the highest group
      {0xABCD1234, 8, 2, 0x12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetBitField(c.value, c.bits, c.index), c.expected)
        << std::hex << c.value << std::dec << " bits " << int{c.bits} << " index " << int{c.index};
  }
}

class ElapsedTest : public ::testing::Test {
 protected:
  platform::FakeClock clock_{EncodeDateTime({2026, 12, 12, 12, 0, 0})};
  platform::ScopedClock installed_{clock_};
  platform::TDateTime now() { return clock_.Now(); }
};

TEST_F(ElapsedTest, IsTimeElapsedCountsEachUnit) {
  // Differences of a quarter and an eighth of a day are exact in binary, so the boundaries
  // are met exactly; the difference is not rounded.
  struct Case {
    uint32_t amount;
    uint8_t unit;
    double ago;  // days before now
    bool expected;
  } cases[] = {
      {21'600, kElapsedSeconds, 0.25, true},
      {21'601, kElapsedSeconds, 0.25, false},
      {180, kElapsedMinutes, 0.125, true},
      {181, kElapsedMinutes, 0.125, false},
      {6, kElapsedHours, 0.25, true},
      {7, kElapsedHours, 0.25, false},
      {1, kElapsedDays, 1.0, true},
      {1, kElapsedDays, 0.5, false},
      {10'800'000, kElapsedMilliseconds, 0.125, true},
      {10'800'001, kElapsedMilliseconds, 0.125, false},
      {10'800'000, 5, 0.125, true},  // unknown codes mean milliseconds
      {10'800'001, 255, 0.125, false},
      {0, kElapsedSeconds, 0.0, true},
      {0, kElapsedSeconds, -0.125, false},  // a stamp in the future
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsTimeElapsed(c.amount, c.unit, now() - c.ago), c.expected)
        << c.amount << " unit " << int{c.unit} << " ago " << c.ago;
  }
  // A stamp of 0 lies some 46,000 days back: every pacing amount has passed.
  EXPECT_TRUE(IsTimeElapsed(5000, 0, 0.0));
}

TEST_F(ElapsedTest, IsTimeElapsedFollowsTheClock) {
  const platform::TDateTime since = now();
  clock_.Advance(3100);
  EXPECT_FALSE(IsTimeElapsed(3200, kElapsedMilliseconds, since));
  clock_.Advance(101);
  EXPECT_TRUE(IsTimeElapsed(3200, kElapsedMilliseconds, since));
  EXPECT_TRUE(IsTimeElapsed(3, kElapsedSeconds, since));
}

TEST_F(ElapsedTest, IsMsElapsedRoundsToWholeMilliseconds) {
  struct Case {
    uint32_t ms;
    double agoMs;
    bool expected;
  } cases[] = {
      {500, 500, true},
      {500, 499.4, false},
      {500, 499.6, true},
      {0, 0, true},
      {0, -1, false},   // a stamp in the future
      {0, -0.4, true},  // rounds to 0
      {4'294'967'295u, 4'294'967'295.0, true},
      {1000, 1e18, true},  // far back: no overflow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsMsElapsed(c.ms, now() - c.agoMs / kMsPerDay), c.expected)
        << c.ms << " ago " << c.agoMs;
  }
  EXPECT_FALSE(IsMsElapsed(0, std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(ElapsedTest, IsTickElapsedCountsAcrossTheWrap) {
  struct Case {
    uint32_t now, since, ms;
    bool expected;
  } cases[] = {
      {1500, 1000, 500, true},
      {1499, 1000, 500, false},
      {1000, 1000, 0, true},
      {100, 0xFFFFFF00u, 356, true},  // the counter wrapped between stamp and now
      {100, 0xFFFFFF00u, 357, false},
      {0, 0xFFFFFFFFu, 1, true},
      {5000, 0, 400, true},  // a stamp of 0 lies far back
  };
  for (const auto& c : cases) {
    clock_.SetTick(c.now);
    EXPECT_EQ(IsTickElapsed(c.ms, c.since), c.expected)
        << c.now << " since " << c.since << " ms " << c.ms;
  }
}

TEST_F(ElapsedTest, IsTickElapsedKeepsAStampAheadOfTheCounterPending) {
  struct Case {
    uint32_t now, since, ms;
    bool expected;
  } cases[] = {
      {1000, 1001, 0, false},        {1000, 1001, 400, false},
      {0xFFFFFF00u, 50, 0, false},    // stamped just after a wrap that has not come yet
      {0x7FFF'FFFFu, 0, 400, true},   // the largest difference still counted as passed
      {0x8000'0000u, 0, 400, false},  // the smallest counted as ahead
  };
  for (const auto& c : cases) {
    clock_.SetTick(c.now);
    EXPECT_EQ(IsTickElapsed(c.ms, c.since), c.expected)
        << c.now << " since " << c.since << " ms " << c.ms;
  }
  // Once the counter passes the stamp across the wrap, it counts from there.
  clock_.SetTick(0xFFFFFF00u);
  const uint32_t stamp = 50;
  clock_.Advance(0x100 + 50 + 399);
  EXPECT_FALSE(IsTickElapsed(400, stamp));
  clock_.Advance(1);
  EXPECT_TRUE(IsTickElapsed(400, stamp));
}

TEST(PointInRectInclusiveTest, IncludesAllFourEdges) {
  const TRect rect{10, 20, 30, 40};
  struct Case {
    TPoint point;
    bool expected;
  } cases[] = {
      {{10, 20}, true},  {{30, 40}, true},  {{20, 30}, true},  {{9, 30}, false},
      {{31, 30}, false}, {{20, 19}, false}, {{20, 41}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PointInRectInclusive(c.point, rect), c.expected) << c.point.X << "," << c.point.Y;
  }
}

// A zoomed view slid back into the 800 x 600 frame keeps its size; one larger than the
// frame ends at the right and bottom edges.
TEST(SlideIntoFrameTest, KeepsTheSizeAndEndsInsideTheFrame) {
  struct Case {
    const char* name;
    TRect view;
    TRect expected;
  } cases[] = {
      {"inside stays", {100, 75, 700, 525}, {100, 75, 700, 525}},
      {"past the left and top", {-20, -15, 780, 585}, {0, 0, 800, 600}},
      {"past the right and bottom", {40, 30, 840, 630}, {0, 0, 800, 600}},
      {"small past the right", {780, 590, 820, 610}, {760, 580, 800, 600}},
      {"larger than the frame", {-10, -10, 900, 700}, {-110, -110, 800, 600}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlideIntoFrame(c.view, 800, 600), c.expected) << c.name;
  }
}

TEST(DateTimeToStrTest, ShortDateAndLongTimeExceptAtMidnight) {
  EXPECT_EQ(DateTimeToStr(EncodeDateTime({2026, 12, 12, 13, 7, 38})), "2026/12/12 13:07:38");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime({2027, 1, 2, 0, 0, 0})), "2027/01/02");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime({2027, 1, 2, 0, 0, 1})), "2027/01/02 00:00:01");
  EXPECT_EQ(DateTimeToStr(EncodeDateTime({2027, 1, 2, 0, 0, 0, 999})), "2027/01/02");
}

TEST(AssertTest, NamesTheUnitAndLine) {
  try {
    Assert(false);
    FAIL() << "no assertion error";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Assertion failure (helpers_test, line ", 0), 0)
        << e.what();
  }
  EXPECT_NO_THROW(Assert(true));
}

}  // namespace

}  // namespace helpers_test
