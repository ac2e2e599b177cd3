/*
 * Supplies ticks, time, sleep and random numbers through one replaceable clock, and converts
 * calendar fields to and from TDateTime, a count of days with the time as its fraction. The real
 * clock reads local wall time once, when built, and adds steady-clock time to it, so later changes
 * of the system time do not move Now. The fake clock goes forward by Advance and draws random
 * numbers from a script first, then from a repeatable sequence.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <thread>
#include <utility>

namespace platform {

namespace {

Clock* g_installed = nullptr;

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Days from 1970-01-01 to a civil date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // falls at the year's end.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 era is 4 and doe 135080: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following calendar year, undoing the shift in
  // DaysFromCivil.
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

constexpr int64_t kUnixEpochAsDateTimeDays = 25569;  // 1970-01-01 counted from 1899-12-30
constexpr double kFirstValidDateTime = -693593.0;    // 0001-01-01
constexpr double kLastValidDateTime = 2958466.0;     // 10000-01-01

}  // namespace

Clock& GetClock() {
  static RealClock real;
  return g_installed ? *g_installed : real;
}

// Returns the clock installed before, so a caller can put it back; null brings back the real
// clock.
Clock* SetClock(Clock* clock) {
  return std::exchange(g_installed, clock);
}

// 1970-01-02 06:00 becomes 25570.25. Fields are not range-checked.
TDateTime EncodeDateTime(const DateTimeParts& p) {
  const int64_t days =
      DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) +
      kUnixEpochAsDateTimeDays;
  const double ms = p.hour * 3'600'000.0 + p.minute * 60'000.0 + p.second * 1'000.0 + p.millisecond;
  return static_cast<double>(days) + ms / kMsPerDay;
}

// The range test is a negated comparison so that NaN, which fails both halves, also gives the
// default parts.
DateTimeParts DecodeDateTime(TDateTime value) {
  DateTimeParts p;
  // A value from outside (a message, a file) may be anything; only years 1 to 9999 decode,
  // everything else reads as the zero date instead of overflowing the arithmetic below.
  if (!(value >= kFirstValidDateTime && value < kLastValidDateTime)) return p;
  // Whole milliseconds, rounded, so that a value a hair below a boundary reads as it.
  const double totalMs = std::nearbyint(value * kMsPerDay);
  // floor, not truncation, keeps the time of day positive before the zero date: -0.25 is day -1 at
  // 18:00, as EncodeDateTime writes it.
  auto days = static_cast<int64_t>(std::floor(totalMs / kMsPerDay));
  auto msOfDay = static_cast<int64_t>(totalMs - static_cast<double>(days) * kMsPerDay);
  CivilFromDays(days - kUnixEpochAsDateTimeDays, p.year, p.month, p.day);
  p.hour = static_cast<int>(msOfDay / 3'600'000);
  p.minute = static_cast<int>(msOfDay / 60'000 % 60);
  p.second = static_cast<int>(msOfDay / 1'000 % 60);
  p.millisecond = static_cast<int>(msOfDay % 1'000);
  return p;
}

struct RealClock::Engine {
  std::mt19937 rng{std::random_device{}()};
};

RealClock::RealClock() : startNs_(MonotonicNs()), engine_(std::make_unique<Engine>()) {
  const auto wall = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(wall);
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(wall.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&secs, &local);
  startDateTime_ =
      EncodeDateTime({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, static_cast<int>(ms)});
}

// Wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction of two ticks still gives the
// right interval across one wrap.
uint32_t RealClock::GetTickCount() {
  return static_cast<uint32_t>(static_cast<uint64_t>(MonotonicNs() / 1'000'000));
}

TDateTime RealClock::Now() {
  const int64_t elapsedMs = (MonotonicNs() - startNs_) / 1'000'000;
  return startDateTime_ + static_cast<double>(elapsedMs) / kMsPerDay;
}

void RealClock::Sleep(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t RealClock::Random(uint32_t range) {
  // Without this, range - 1 would wrap to the largest uint32_t.
  if (range == 0) return 0;
  return std::uniform_int_distribution<uint32_t>(0, range - 1)(engine_->rng);
}

// Defined here because unique_ptr needs the complete Engine to delete it.
RealClock::~RealClock() = default;

FakeClock::FakeClock(TDateTime start, uint32_t startTick) : now_(start), tick_(startTick) {}

void FakeClock::Advance(uint32_t ms) {
  tick_ += ms;
  now_ += ms / kMsPerDay;
}

void FakeClock::ScriptRandom(std::initializer_list<uint32_t> values) {
  // A used-up script is dropped first; otherwise new values queue behind those still unused.
  if (nextScripted_ == scripted_.size()) {
    scripted_.clear();
    nextScripted_ = 0;
  }
  scripted_.insert(scripted_.end(), values.begin(), values.end());
}

uint32_t FakeClock::Random(uint32_t range) {
  if (range == 0) return 0;
  // Scripted values are reduced to the range too: 7 with range 5 gives 2.
  if (nextScripted_ < scripted_.size()) return scripted_[nextScripted_++] % range;
  // The product is taken in 64 bits because it can pass 32 before the modulo.
  sequence_ = static_cast<uint32_t>(uint64_t{sequence_} * 48271u % 2147483647u);
  return sequence_ % range;
}

}  // namespace platform
