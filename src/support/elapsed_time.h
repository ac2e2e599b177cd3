#pragma once
// The elapsed-time tests that pace countdowns, animations and delayed actions. "Now" comes
// from platform::GetClock(): its date-time runs on the monotonic clock, so setting the
// system clock back does not stall a countdown.
#include <cstdint>

#include "platform/clock.h"

// Unit codes of IsTimeElapsed; any other code means milliseconds.
enum : uint8_t {
  kElapsedSeconds = 1,
  kElapsedMinutes = 2,
  kElapsedHours = 3,
  kElapsedDays = 4,
  kElapsedMilliseconds = 0,
};

// True when at least `amount` units have passed from `since` to now, the difference not
// rounded; false while `since` lies in the future.
bool IsTimeElapsed(uint32_t amount, uint8_t unit, platform::TDateTime since);

// True when the difference from `since` to now, rounded to whole milliseconds, is at least
// `ms`.
bool IsMsElapsed(uint32_t ms, platform::TDateTime since);

// True when at least `ms` milliseconds have passed since the tick count `since`, counted
// across the 32-bit wrap of the tick counter. A stamp up to 2^31 ms ahead of the counter
// lies in the future and stays "not yet" until the counter has passed it.
bool IsTickElapsed(uint32_t ms, uint32_t since);
