/*
 * Checks the date and tick helpers, the real clock and the fake one that tests install in its
 * place. A ScopedClock makes GetClock answer another clock until its scope ends, so the fake must
 * be declared first and outlive it. Ticks are 32-bit milliseconds that wrap, while dates are
 * doubles counting days; Sleep on the fake moves both.
 */
#include "platform/clock.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace clock_test {

namespace {

using platform::DateTimeParts;

TEST(ClockTest, TickElapsedAcrossTheWrap) {
  // Unsigned subtraction carries over the wrap: 5 - 0xFFFFFFF0 modulo 2^32 is 5 + 16 = 21.
  struct Case {
    uint32_t now, since, elapsed;
  } cases[] = {
      {1000, 1000, 0},
      {1100, 1000, 100},
      {5, 0xFFFFFFF0u, 21},  // the counter wrapped between the two readings
      {0, 0xFFFFFFFFu, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::TickElapsed(c.now, c.since), c.elapsed) << c.now << " " << c.since;
  }
}

TEST(ClockTest, DateTimeEncodingMatchesTheDayCount) {
  // Day 0 is 30 December 1899 and the fraction is the time of day, so noon of day 36526 is
  // 36526.5.
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({1899, 12, 30}), 0.0);
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({1900, 1, 1}), 2.0);
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({2000, 1, 1, 12}), 36526.5);
  EXPECT_DOUBLE_EQ(platform::EncodeDateTime({1899, 12, 29}), -1.0);

  // This time has no exact double, so decoding has to round to the millisecond; cutting off could
  // give 998.
  const DateTimeParts p =
      platform::DecodeDateTime(platform::EncodeDateTime({2026, 12, 12, 13, 7, 38, 999}));
  EXPECT_EQ(p.year, 2026);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 12);
  EXPECT_EQ(p.hour, 13);
  EXPECT_EQ(p.minute, 7);
  EXPECT_EQ(p.second, 38);
  EXPECT_EQ(p.millisecond, 999);
}

TEST(ClockTest, DecodingAnImpossibleDateTimeGivesTheZeroDate) {
  // 2958466 is the first day after year 9999. Values outside years 1 to 9999 give day 0 instead of
  // raising.
  for (double value : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e12, 2958466.0}) {
    const DateTimeParts p = platform::DecodeDateTime(value);
    EXPECT_EQ(p.year, 1899) << value;
    EXPECT_EQ(p.day, 30) << value;
    EXPECT_EQ(p.hour, 0) << value;
  }
  EXPECT_EQ(platform::DecodeDateTime(2958465.5).year, 9999);
  EXPECT_EQ(platform::DecodeDateTime(-693593.0).year, 1);
}

TEST(ClockTest, FakeClockMovesOnlyWhenTold) {
  platform::FakeClock fake(100.0, 0xFFFFFF00u);
  platform::ScopedClock installed(fake);
  auto& clock = platform::GetClock();
  EXPECT_EQ(clock.GetTickCount(), 0xFFFFFF00u);
  // 0xFFFFFF00 + 0x200 passes 2^32 and leaves 0x100, while the date simply goes on by 512 ms.
  clock.Sleep(0x200);
  EXPECT_EQ(clock.GetTickCount(), 0x100u);
  EXPECT_DOUBLE_EQ(clock.Now(), 100.0 + 0x200 / platform::kMsPerDay);
}

TEST(ClockTest, ScopedClocksNestAndPutBackTheOneTheyReplaced) {
  platform::Clock& before = platform::GetClock();
  platform::FakeClock outer(1.0, 100), inner(2.0, 200);
  {
    platform::ScopedClock useOuter(outer);
    {
      platform::ScopedClock useInner(inner);
      EXPECT_EQ(platform::GetClock().GetTickCount(), 200u);
    }
    EXPECT_EQ(&platform::GetClock(), &outer);
  }
  EXPECT_EQ(&platform::GetClock(), &before);
}

TEST(ClockTest, FakeRandomAnswersScriptedValuesFirst) {
  platform::FakeClock fake;
  fake.ScriptRandom({7, 25});
  EXPECT_EQ(fake.Random(10), 7u);
  EXPECT_EQ(fake.Random(10), 5u);  // reduced into the range
  EXPECT_LT(fake.Random(10), 10u);
  EXPECT_EQ(fake.Random(0), 0u);
}

// Tests that script only some values rely on what follows them: the fixed sequence is the
// standard library's minimal standard generator seeded with 1, whatever scripting came between.
TEST(ClockTest, FakeRandomSequenceIsTheMinimalStandardOneAroundScriptedValues) {
  platform::FakeClock fake;
  std::minstd_rand reference(1);
  const uint32_t ranges[] = {1u, 2u, 10u, 100u, 65'536u, 0x7FFFFFFFu, 0xFFFFFFFFu};
  for (int round = 0; round < 3; ++round) {
    for (const uint32_t range : ranges) {
      SCOPED_TRACE(range);
      // The reference advances for unscripted draws alone, so a scripted answer that used one up
      // would make the next round disagree.
      EXPECT_EQ(fake.Random(range), static_cast<uint32_t>(reference()) % range);
    }
    // Scripted values come first and leave the sequence where it was; a script added
    // after the last one was answered is answered too.
    fake.ScriptRandom({3, 0xFFFFFFFFu});
    EXPECT_EQ(fake.Random(0), 0u);  // a range of 0 answers 0 and takes nothing
    EXPECT_EQ(fake.Random(100), 3u);
    // Added while 0xFFFFFFFF still waits, so 42 must queue behind it: first 0xFFFFFFFF % 7 = 3,
    // then 42.
    fake.ScriptRandom({42});
    EXPECT_EQ(fake.Random(7), 0xFFFFFFFFu % 7);
    EXPECT_EQ(fake.Random(1000), 42u);
  }
}

TEST(ClockTest, RealClockDateTimeAdvancesWithTicks) {
  platform::RealClock real;
  const double before = real.Now();
  const uint32_t tick = real.GetTickCount();
  // Real time has no fixed value to compare with, so order and wide bounds are checked.
  EXPECT_GE(real.Now(), before);
  EXPECT_LT(platform::TickElapsed(real.GetTickCount(), tick), 60'000u);
  EXPECT_LT(real.Random(3), 3u);
}

}  // namespace

}  // namespace clock_test
