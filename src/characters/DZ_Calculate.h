#pragma once
// The stat formulas over the coefficients of Data\Formula.Dat (`g_Formula`): what the client
// computes itself instead of waiting for the server. Without the coefficients every formula
// gives its additive terms only.
#include <cstdint>

class TFormula;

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
  // The experience of levels 1..count together, saturated rather than wrapped.
  int64_t TotalExp(uint8_t count, bool reborn) const;
  // The level `exp` reaches counting up from startLevel, at most the level cap (199, after a
  // rebirth 190); startLevel itself when the next level needs more.
  int32_t LevelFromExp(int32_t exp, bool reborn, uint8_t startLevel) const;
  // round(L^3) + 20, at most the largest 32-bit value.
  int32_t WorkExp(uint16_t level) const;
  // The work experience of levels 1..count together, at most the largest unsigned 32-bit value.
  uint32_t TotalWorkExp(uint16_t count) const;
  // The work level `exp` reaches counting up from startLevel, at most 200.
  int32_t WorkLevelFromExp(uint32_t exp, uint16_t startLevel) const;
  // 0 for level 1, else round(L^ExpPower) + ExpAddend (within 32 bits).
  int32_t LevelExp(uint8_t level) const;
  // The level experience of levels 1..count together, within 32 bits.
  int32_t TotalLevelExp(uint8_t count) const;

  // Fills the running sums of `formula` from its record; its loads call this.
  static void MakeTotals(TFormula& formula);
};

// The level caps of the experience walk.
inline constexpr int kLevelCap = 199;
inline constexpr int kRebornLevelCap = 190;
inline constexpr int kWorkLevelCap = 200;

extern TCalculator* g_Calculator;
