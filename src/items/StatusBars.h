#pragma once
// The numbers the character window's status page draws its bars and marks from: how much of
// a bar's fill shows, how far the shown figure is into its level, and the adventure rank.
#include <cstdint>

class THuman;

// The length of a bar's fill for `ratio` (held to 0..1; not a number shows nothing):
// ceiling(width x ratio).
int32_t StatusBarLength(int32_t width, double ratio);
// value / maximum, 0 without a maximum.
double StatusRatio(int64_t value, int64_t maximum);
// The experience into the figure's level against the experience its next level takes (from
// the stat formulas; 0 without them or when the next level takes nothing), at most 1.
double ExperienceRatio(const THuman& figure);
// The two numbers of that ratio: the experience into the level and what the next level takes
// (both 0 without the stat formulas).
struct TExperienceParts {
  int64_t Into = 0;
  int64_t Next = 0;
};
TExperienceParts ExperienceParts(const THuman& figure);
// The ratio as a whole percentage, held to 0..100.
int ExperiencePercent(const THuman& figure);
// 0 for adventure level 0, else (level - 1) div 30 + 1.
int AdventureRank(uint8_t level);
