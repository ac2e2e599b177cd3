/*
 * Computes hit points, spell points and experience from the coefficients in g_Formula. Single
 * values are worked out on demand in extended precision, while the sums over levels are filled
 * once by MakeTotals and afterwards only looked up or walked. Two kinds of narrowing are used: the
 * stat formulas keep the low 32 bits and so wrap, while the experience sums stop at the limits of
 * their type. MakeTotals must have run on a formula before its totals are read.
 */
#include "characters/DZ_Calculate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "characters/AC_Formula.h"

TCalculator* g_Calculator = nullptr;

namespace {

// Powers are taken in extended precision and rounded half to even; the low 32 bits of the
// result count (a coefficient from the file may make it huge, infinite or not a number, which
// gives 0).
int32_t RoundedTerm(long double level, long double stat, size_t power, size_t powerFactor,
                    size_t levelFactor, size_t statFactor) {
  // Without coefficients the whole term drops out and the caller's bonuses alone remain.
  if (!g_Formula) return 0;
  const long double value = std::pow(level, static_cast<long double>(g_Formula->Double(power))) *
                                (stat * g_Formula->Double(powerFactor)) +
                            level * g_Formula->Double(levelFactor) +
                            stat * g_Formula->Double(statFactor);
  if (!std::isfinite(value)) return 0;
  // The remainder fits 64 bits, which keeps the casts below defined: 4,294,967,301 leaves 5, and
  // -1 stays -1.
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

// A rounded power term in 64 bits; a value the coefficients make infinite, not a number or
// beyond the 64-bit range gives 0.
int64_t Rounded64(long double value) {
  // The bound lies a little under the 64-bit limit of about 9.22e18, because converting a larger
  // value would be undefined.
  if (!std::isfinite(value) || std::fabs(value) > 9.0e18L) return 0;
  return static_cast<int64_t>(std::nearbyint(value));
}

// Tests the room left before adding, since signed overflow is undefined; a sum that would pass
// either limit stays at that limit.
int64_t SaturatedAdd(int64_t sum, int64_t step) {
  if (step > 0 && sum > INT64_MAX - step) return INT64_MAX;
  if (step < 0 && sum < INT64_MIN - step) return INT64_MIN;
  return sum + step;
}

// Clamps where Low32 wraps: 3,000,000,000 becomes 2,147,483,647 here.
int32_t To32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

double ExpPower(const TFormula* formula) {
  return formula ? formula->Double(formula::kExpPower) : 0.0;
}

int32_t ExpAddend(const TFormula* formula) {
  return formula ? formula->Int32(formula::kExpAddend) : 0;
}

int64_t ExpForLevelOf(const TFormula* formula, uint8_t level, bool reborn) {
  // The experience bar asks for the same level on every frame, and these powers are among
  // the dearest sums of a frame: the last answer is kept with everything it was made of.
  struct TLastNeed {
    bool Filled = false;
    bool Reborn = false;
    uint8_t Level = 0;
    // The power is compared by its bits, so that even a value that is not a number matches itself
    // and the kept answer is found.
    uint64_t PowerBits = 0;
    int32_t Addend = 0;
    int64_t Need = 0;
  };
  // One kept answer per thread, so no lock is needed.
  thread_local TLastNeed last;
  // The formulas after a rebirth use neither coefficient; with zeros in the key, a change of the
  // formula does not discard their answer.
  const double power = reborn ? 0.0 : ExpPower(formula);
  const int32_t addend = reborn ? 0 : ExpAddend(formula);
  const auto powerBits = std::bit_cast<uint64_t>(power);
  if (last.Filled && last.Reborn == reborn && last.Level == level && last.PowerBits == powerBits &&
      last.Addend == addend) {
    return last.Need;
  }
  const long double l = level;
  int64_t need = 0;
  if (!reborn) {
    // The addend goes in before rounding, so an infinite power term makes the whole result 0.
    need = Rounded64(std::pow(l, static_cast<long double>(power)) + addend);
  } else if (level <= 150) {
    // After a rebirth level 1 takes 1 + 50 = 51.
    need = Rounded64(std::pow(l, 3.3L) + 50);
  } else {
    // The second power starts small: at level 151 it adds 1^4.9 = 1.
    need = Rounded64(std::pow(l, 3.3L) + std::pow(l - 150, 4.9L));
  }
  last = {true, reborn, level, powerBits, addend, need};
  return need;
}

// Stays exact in 64 bits for the whole 16-bit level range; level 10 takes 1,000 + 20 = 1,020.
int64_t WorkExp64(uint16_t level) {
  const int64_t l = level;
  return l * l * l + 20;
}

// Rounds the power before the addend is added, unlike ExpForLevelOf. With halves going to even, a
// power of 2.5 and an addend of 1 give 2 + 1 = 3 here, but 3.5 rounded to 4 there.
int64_t LevelExpOf(const TFormula* formula, uint8_t level) {
  if (level == 1) return 0;
  return SaturatedAdd(Rounded64(std::pow(static_cast<long double>(level),
                                         static_cast<long double>(ExpPower(formula)))),
                      ExpAddend(formula));
}

// The sums of a program without Data\Formula.Dat: every coefficient 0.
const TFormulaTotals& Totals() {
  if (g_Formula) return g_Formula->Totals;
  static const TFormula none;
  return none.Totals;
}

}  // namespace

int32_t TCalculator::MaxHp(int32_t level, uint16_t baseStat, int32_t bonusA, int16_t bonusB,
                           int32_t bonusC) const {
  // The clamp follows the wrap, so a sum just past the largest 32-bit value turns negative and
  // comes out as 0.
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
  return ExpForLevelOf(g_Formula, level, reborn);
}

int64_t TCalculator::TotalExp(uint8_t count, bool reborn) const {
  return Totals().Exp[reborn ? 1 : 0][count];
}

// Compares exp with the total of all levels up to the next one. With totals of 30 for level 2 and
// 70 for level 3, exp 50 from level 1 gives 2. A startLevel at or above the cap comes back
// unchanged.
int32_t TCalculator::LevelFromExp(int32_t exp, bool reborn, uint8_t startLevel) const {
  const auto& totals = Totals().Exp[reborn ? 1 : 0];
  const int cap = reborn ? kRebornLevelCap : kLevelCap;
  // Levels stop at the cap long before the 65,535 steps the walk allows.
  int n = startLevel;
  while (n + 1 <= cap && totals[n + 1] <= exp) ++n;
  return n;
}

// Level 1,290 is the last below the clamp, with 2,146,689,020.
int32_t TCalculator::WorkExp(uint16_t level) const {
  return To32(WorkExp64(level));
}

uint32_t TCalculator::TotalWorkExp(uint16_t count) const {
  const auto& work = Totals().Work;
  if (count < work.size()) return work[count];
  uint64_t sum = work.back();
  // Counts beyond the table are summed on from its last entry until the limit is reached. The
  // counter has 32 bits, so a count of 65,535 still ends the loop.
  for (uint32_t level = work.size(); level <= count && sum < UINT32_MAX; ++level)
    sum += static_cast<uint64_t>(WorkExp(static_cast<uint16_t>(level)));
  return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

// Here n is the level being tried, hence the final n - 1. The totals start 21, 49, 96, so exp 60
// from level 0 passes 1 and 2, fails at 3 and gives 2.
int32_t TCalculator::WorkLevelFromExp(uint32_t exp, uint16_t startLevel) const {
  const auto& work = Totals().Work;
  int n = startLevel + 1;
  while (n <= kWorkLevelCap && exp >= work[n]) ++n;
  return n - 1;
}

int32_t TCalculator::LevelExp(uint8_t level) const {
  return To32(LevelExpOf(g_Formula, level));
}

int32_t TCalculator::TotalLevelExp(uint8_t count) const {
  return Totals().Level[count];
}

// Works on the formula passed in, not on g_Formula, so a formula can be filled before it becomes
// the global one.
void TCalculator::MakeTotals(TFormula& formula) {
  TFormulaTotals& totals = formula.Totals;
  for (int reborn = 0; reborn < 2; ++reborn) {
    auto& sums = totals.Exp[reborn];
    sums[0] = 0;
    for (int level = 1; level < static_cast<int>(sums.size()); ++level) {
      sums[level] = SaturatedAdd(sums[level - 1],
                                 ExpForLevelOf(&formula, static_cast<uint8_t>(level), reborn != 0));
    }
  }
  totals.Work[0] = 0;
  for (size_t level = 1; level < totals.Work.size(); ++level) {
    totals.Work[level] = totals.Work[level - 1] + static_cast<uint32_t>(WorkExp64(level));
  }
  int64_t sum = 0;
  totals.Level[0] = 0;
  for (size_t level = 1; level < totals.Level.size(); ++level) {
    // The running sum stays 64 bits wide and only the stored copy is clamped, so later levels
    // build on the true sum.
    sum = SaturatedAdd(sum, LevelExpOf(&formula, static_cast<uint8_t>(level)));
    totals.Level[level] = To32(sum);
  }
}
