/*
 * Keeps the table of timed effects and builds the duration and rank texts that notices show.
 * SetTimedEffect fills an entry, ClearTimedEffects empties the table, and TickTimedEffects runs
 * down the entries whose id is not 0. The caller passes in the tick count, so setting and ticking
 * must use the same clock.
 */
#include "characters/PlayerEffects.h"

#include <algorithm>

#include "support/big5_literal.h"

void TPlayerEffects::SetTimedEffect(uint8_t index, uint16_t effectId, double seconds,
                                    uint32_t now) {
  if (index < 1 || index > kTimedEffects) return;
  TTimedEffect& entry = timed_[index];
  entry.EffectId = effectId;
  entry.Seconds = seconds;
  entry.Stamp = now;
  // The count says how many entries the tick looks for; it never names more than the table.
  count_ = static_cast<uint8_t>(std::min(count_ + 1, kTimedEffects));
}

void TPlayerEffects::ClearTimedEffects() {
  timed_ = {};
  count_ = 0;
}

void TPlayerEffects::TickTimedEffects(uint32_t now) {
  // The unsigned difference stays right when the tick count wraps round to 0.
  if (count_ == 0 || now - tableStamp_ < kTickMs) return;
  int seen = 0;
  for (int i = 1; i <= kTimedEffects && seen < count_; ++i) {
    TTimedEffect& entry = timed_[static_cast<size_t>(i)];
    if (entry.EffectId == 0) continue;
    ++seen;
    // Measures from the entry's own stamp: one set 400 ms before this tick loses 0.4 seconds, not
    // a whole one.
    if (entry.Seconds > 0) entry.Seconds -= (now - entry.Stamp) / 1000.0;
    // NaN from the server is no time left.
    if (!(entry.Seconds > 0))
      entry.Seconds = 0;
    else if (entry.Seconds > kMaxSeconds)
      entry.Seconds = kMaxSeconds;
    entry.Stamp = now;
  }
  tableStamp_ = now;
}

std::string HoursMinutesText(int32_t minutes) {
  const int32_t hours = minutes / 60;
  const std::string rest = std::to_string(minutes % 60) + "分"_b5;
  return hours != 0 ? std::to_string(hours) + "時"_b5 + rest : rest;
}

std::string DaysHoursMinutesText(int32_t minutes) {
  std::string text;
  if (const int32_t days = minutes / 1440; days != 0) text += std::to_string(days) + "天"_b5;
  // Hours within the last day: 1500 minutes are 25 hours, so 1 day and 1 hour.
  if (const int32_t hours = minutes / 60 % 24; hours != 0) text += std::to_string(hours) + "時"_b5;
  if (const int32_t rest = minutes % 60; rest != 0) text += std::to_string(rest) + "分"_b5;
  return text;
}

std::string AdventureRankText(int rank) {
  switch (rank) {
    case 2:
      return "冒險等級?"_b5;
    case 3:
      return "冒險等級??"_b5;
    default:
      return "冒險等級"_b5;
  }
}
