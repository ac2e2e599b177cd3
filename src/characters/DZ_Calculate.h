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
};

extern TCalculator* g_Calculator;
