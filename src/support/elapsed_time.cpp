#include "support/elapsed_time.h"

#include <cmath>

namespace {

double UnitsPerDay(uint8_t unit) {
  switch (unit) {
    case kElapsedSeconds:
      return 86'400.0;
    case kElapsedMinutes:
      return 1'440.0;
    case kElapsedHours:
      return 24.0;
    case kElapsedDays:
      return 1.0;
    default:
      return platform::kMsPerDay;
  }
}

}  // namespace

bool IsTimeElapsed(uint32_t amount, uint8_t unit, platform::TDateTime since) {
  const double elapsed = (platform::GetClock().Now() - since) * UnitsPerDay(unit);
  return elapsed >= static_cast<double>(amount);
}

bool IsMsElapsed(uint32_t ms, platform::TDateTime since) {
  // Rounded half to even like the rest of the program; compared as a real number so that a
  // stamp from anywhere (0, far future, NaN) cannot overflow an integer conversion.
  const double elapsed = std::nearbyint((platform::GetClock().Now() - since) * platform::kMsPerDay);
  return elapsed >= static_cast<double>(ms);
}

bool IsTickElapsed(uint32_t ms, uint32_t since) {
  // A difference in the upper half of the range is a stamp ahead of the counter (taken
  // later than now, or before a wrap that has not come yet): not yet elapsed.
  const uint32_t elapsed = platform::TickElapsed(platform::GetClock().GetTickCount(), since);
  return elapsed < 0x8000'0000u && elapsed >= ms;
}
