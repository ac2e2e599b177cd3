#include "characters/DZ_Calculate.h"

#include <cmath>
#include <cstdint>

#include "characters/AC_Formula.h"

TCalculator* g_Calculator = nullptr;

namespace {

// Powers are taken in extended precision and rounded half to even; the low 32 bits of the
// result count (a coefficient from the file may make it huge, infinite or not a number, which
// gives 0).
int32_t RoundedTerm(long double level, long double stat, size_t power, size_t powerFactor,
                    size_t levelFactor, size_t statFactor) {
  if (!g_Formula) return 0;
  const long double value = std::pow(level, static_cast<long double>(g_Formula->Double(power))) *
                                (stat * g_Formula->Double(powerFactor)) +
                            level * g_Formula->Double(levelFactor) +
                            stat * g_Formula->Double(statFactor);
  if (!std::isfinite(value)) return 0;
  const long double low = std::fmod(std::nearbyint(value), 4294967296.0L);
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(low)));
}

int32_t Addend(size_t offset) {
  return g_Formula ? g_Formula->Word(offset) : 0;
}

// Sums in 64 bits; the result keeps the low 32 bits, as the stored values do.
int32_t Low32(int64_t sum) {
  return static_cast<int32_t>(static_cast<uint32_t>(sum));
}

}  // namespace

int32_t TCalculator::MaxHp(int32_t level, uint16_t baseStat, int32_t bonusA, int16_t bonusB,
                           int32_t bonusC) const {
  const int32_t result =
      Low32(int64_t{RoundedTerm(level, baseStat, formula::kHpPower, formula::kHpPowerFactor,
                                formula::kHpLevelFactor, formula::kHpStatFactor)} +
            Addend(formula::kHpAddend) + bonusA + bonusB + bonusC);
  return result < 0 ? 0 : result;
}

int32_t TCalculator::MaxSp(int32_t level, uint16_t baseStat, int32_t bonusA, int16_t bonusB) const {
  return Low32(int64_t{RoundedTerm(level, baseStat, formula::kSpPower, formula::kSpPowerFactor,
                                   formula::kSpLevelFactor, formula::kSpStatFactor)} +
               Addend(formula::kSpAddend) + bonusA + bonusB);
}

int64_t TCalculator::ExpForLevel(uint8_t level, bool reborn) const {
  const long double l = level;
  long double value = 0;
  if (!reborn) {
    const long double power = g_Formula ? g_Formula->Double(formula::kExpPower) : 0.0;
    value = std::pow(l, power) + (g_Formula ? g_Formula->Int32(formula::kExpAddend) : 0);
  } else if (level <= 150) {
    value = std::pow(l, 3.3L) + 50;
  } else {
    value = std::pow(l, 3.3L) + std::pow(l - 150, 4.9L);
  }
  // Levels stay below 256, so only a coefficient of the file can leave the 64-bit range.
  if (!std::isfinite(value) || std::fabs(value) > 9.0e18L) return 0;
  return static_cast<int64_t>(std::nearbyint(value));
}

int64_t TCalculator::TotalExp(uint8_t count, bool reborn) const {
  int64_t sum = 0;
  for (int level = 1; level <= count; ++level) {
    const int64_t step = ExpForLevel(static_cast<uint8_t>(level), reborn);
    // Saturates rather than wraps: a file's huge coefficient gives a huge total, not a
    // negative one.
    sum = step > 0 && sum > INT64_MAX - step ? INT64_MAX : sum + step;
  }
  return sum;
}
