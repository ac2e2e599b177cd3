#pragma once
// Time and chance for the whole client: tick counts, the date-time value, sleeping and
// random numbers all come through one replaceable clock, so that tests run on a fake clock
// with scripted random values and never sleep or read the wall clock.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

// Days since 1899-12-30 00:00 local time; the fraction is the time of day.
using TDateTime = double;

constexpr double kMsPerDay = 86'400'000.0;

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds from an arbitrary start, wrapping at 2^32 (about 49.7 days). Compare two
  // tick counts only through TickElapsed.
  virtual uint32_t GetTickCount() = 0;
  // The current local date-time, to the millisecond.
  virtual TDateTime Now() = 0;
  virtual void Sleep(uint32_t ms) = 0;
  // A random integer in [0, range); 0 when range is 0.
  virtual uint32_t Random(uint32_t range) = 0;
};

// The clock in use: the real one unless a test installed another.
Clock& GetClock();
// Installs `clock` (not owned) in place of the real one; nullptr puts the real one back.
// Returns the clock installed before (nullptr: the real one).
Clock* SetClock(Clock* clock);

// Milliseconds from `since` to `now`, correct across the 32-bit wrap as long as the two
// are less than 2^31 ms apart.
constexpr uint32_t TickElapsed(uint32_t now, uint32_t since) {
  return now - since;
}

// Calendar parts <-> date-time (proleptic Gregorian, no time zone involved).
struct DateTimeParts {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
TDateTime EncodeDateTime(const DateTimeParts& parts);
DateTimeParts DecodeDateTime(TDateTime value);

// The real clock. The date-time is the local wall-clock time read once at construction and
// carried on by the monotonic clock, so that setting the system clock back or forward while
// the program runs cannot stall or skip countdowns.
class RealClock final : public Clock {
 public:
  RealClock();
  ~RealClock() override;
  uint32_t GetTickCount() override;
  TDateTime Now() override;
  void Sleep(uint32_t ms) override;
  uint32_t Random(uint32_t range) override;

 private:
  // The random engine lives in the source file: this header is read by nearly every file
  // of the client, and the standard random header is costly to compile.
  struct Engine;
  int64_t startNs_;
  TDateTime startDateTime_;
  std::unique_ptr<Engine> engine_;
};

// A clock for tests: time moves only when told to (Advance, or Sleep, which advances
// instead of waiting). Random answers the scripted values first, each reduced modulo its
// range, then a fixed pseudo-random sequence.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(TDateTime start = 46000.5, uint32_t startTick = 1000);
  uint32_t GetTickCount() override { return tick_; }
  TDateTime Now() override { return now_; }
  void Sleep(uint32_t ms) override { Advance(ms); }
  uint32_t Random(uint32_t range) override;

  void Advance(uint32_t ms);
  // Moves only the date-time, as when the user changes the system clock.
  void SetNow(TDateTime now) { now_ = now; }
  void SetTick(uint32_t tick) { tick_ = tick; }
  void ScriptRandom(std::initializer_list<uint32_t> values);

 private:
  TDateTime now_;
  uint32_t tick_;
  // Scripted values not yet answered are scripted_[nextScripted_..].
  std::vector<uint32_t> scripted_;
  std::size_t nextScripted_ = 0;
  // The minimal standard generator (multiplier 48271, modulus 2^31 - 1) seeded with 1,
  // written out so that this header needs no random-number header.
  uint32_t sequence_ = 1;
};

// Installs a clock for the life of a scope (tests) and puts back the one it replaced.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) : previous_(SetClock(&clock)) {}
  ~ScopedClock() { SetClock(previous_); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* previous_;
};

}  // namespace platform
