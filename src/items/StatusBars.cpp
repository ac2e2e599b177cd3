/*
 * Turns a figure's level and experience, or a plain value and maximum, into ratios, fill lengths
 * and percentages; ExperienceParts feeds ExperienceRatio, which feeds ExperiencePercent, and no
 * state is kept.
 */
#include "items/StatusBars.h"

#include <algorithm>
#include <cmath>

#include "characters/DZ_Calculate.h"
#include "characters/DZ_Human.h"

int32_t StatusBarLength(int32_t width, double ratio) {
  // Written as !(ratio > 0) because a NaN fails the comparison and so also gives 0.
  if (width <= 0 || !(ratio > 0)) return 0;
  // Rounding up keeps the smallest progress visible: width 100 at ratio 0.001 gives 1.
  return static_cast<int32_t>(std::ceil(width * std::min(ratio, 1.0)));
}

double StatusRatio(int64_t value, int64_t maximum) {
  if (maximum <= 0 || value <= 0) return 0;
  return static_cast<double>(value) / static_cast<double>(maximum);
}

TExperienceParts ExperienceParts(const THuman& figure) {
  if (g_Calculator == nullptr) return {};
  const bool reborn = figure.Rebirth > 0;
  const int64_t reached = g_Calculator->TotalExp(figure.Level, reborn);
  // At 255 the cast of level + 1 would wrap to 0, so next stays 0.
  const int64_t next =
      figure.Level < 255 ? g_Calculator->ExpForLevel(static_cast<uint8_t>(figure.Level + 1), reborn)
                         : 0;
  return {int64_t{figure.Exp} - reached, next};
}

double ExperienceRatio(const THuman& figure) {
  const TExperienceParts parts = ExperienceParts(figure);
  return std::min(StatusRatio(parts.Into, parts.Next), 1.0);
}

int ExperiencePercent(const THuman& figure) {
  const double ratio = ExperienceRatio(figure);
  if (!(ratio > 0)) return 0;
  return static_cast<int>(std::floor(std::min(ratio, 1.0) * 100));
}

int AdventureRank(uint8_t level) {
  // Levels 1 to 30 give 1, 31 gives 2 and 255 gives 9.
  return level == 0 ? 0 : (level - 1) / 30 + 1;
}
