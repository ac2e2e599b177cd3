#pragma once
// The stat formulas over the coefficients of Data\Formula.Dat (`g_Formula`): what the client
// computes itself instead of waiting for the server. Without the coefficients every formula
// gives its additive terms only.
#include <cstdint>

class TCalculator {
 public:
  // round(L^HpPower x B x HpPowerFactor + L x HpLevelFactor + B x HpStatFactor) + HpAddend
  // + the three bonuses, at least 0.
  int32_t MaxHp(int32_t level, uint16_t baseStat, int32_t bonusA, int16_t bonusB,
                int32_t bonusC) const;
  // The same form with the SP coefficients and two bonuses; it may be negative.
  int32_t MaxSp(int32_t level, uint16_t baseStat, int32_t bonusA, int16_t bonusB) const;
  // The experience level L takes: round(L^ExpPower + ExpAddend) before any rebirth; after
  // one round(L^3.3 + 50) up to level 150 and round(L^3.3 + (L - 150)^4.9) above. A result
  // the coefficients make infinite or not a number gives 0.
  int64_t ExpForLevel(uint8_t level, bool reborn) const;
  // The experience of levels 1..count together.
  int64_t TotalExp(uint8_t count, bool reborn) const;
};

extern TCalculator* g_Calculator;
