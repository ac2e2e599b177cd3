#pragma once
// The date-time as the player reads it: the short date, then the long time unless the time
// of day is exactly midnight. The client fixes one clear form for every user,
// "2026/12/12 13:07:38" (year/month/day, 24-hour clock), instead of following locale
// settings that differ between machines.
#include <string>

#include "platform/clock.h"

std::string DateTimeToStr(platform::TDateTime value);
