/*
 * Formats a date-time as zero-padded text, leaving the time out when hour, minute and second are
 * all zero.
 */
#include "support/date_time_text.h"

#include <cstdio>

std::string DateTimeToStr(platform::TDateTime value) {
  const platform::DateTimeParts p = platform::DecodeDateTime(value);
  // The long form takes 19 characters; snprintf would cut a text that outgrew the buffer.
  char text[48];
  if (p.hour == 0 && p.minute == 0 && p.second == 0) {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", p.year, p.month, p.day);
  } else {
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
  }
  return text;
}
