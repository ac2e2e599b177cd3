// The stat formula table (Data\Formula.Dat) from arbitrary bytes, then the maximum HP and SP
// and the derived stats of a figure over it, the figure's values taken from the input's tail.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "characters/AC_Formula.h"
#include "characters/DZ_Calculate.h"
#include "characters/DZ_Human.h"
#include "dat_tables.h"

namespace {

// Grows across inputs; 64 bits wide because it adds up 32-bit results.
int64_t Sink = 0;

// Little-endian 32-bit values from the input's last bytes, 0 past its start.
int32_t TailValue(const uint8_t* data, size_t size, size_t n) {
  uint32_t value = 0;
  for (size_t b = 0; b < 4; ++b) {
    // Counts back from the end, so the last byte is the lowest of value 0: an input ending in 01
    // 02 03 04 gives 0x01020304. Value 1 starts at the fifth byte from the end.
    const size_t back = 4 * n + b + 1;
    if (back <= size) value |= static_cast<uint32_t>(data[size - back]) << (8 * b);
  }
  return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFormula formula;
  // The table gets the whole input, tail included, so the bytes that set the figure are table
  // bytes too.
  formula.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  g_Formula = &formula;

  THuman figure(-2);
  const auto value = [&](size_t n) { return TailValue(data, size, n); };
  // One value fills four byte fields: 0x01020304 gives Level 4, Rebirth 3, Element 2 and Class 1.
  figure.Level = static_cast<uint8_t>(value(0));
  figure.Rebirth = static_cast<uint8_t>(value(0) >> 8);
  figure.Element = static_cast<uint8_t>(value(0) >> 16);
  figure.Class = static_cast<uint8_t>(value(0) >> 24);
  figure.RiddenPetSlot = static_cast<uint8_t>(value(1));
  figure.Str = static_cast<uint16_t>(value(2));
  figure.Con = static_cast<uint16_t>(value(2) >> 16);
  figure.Int = static_cast<uint16_t>(value(3));
  figure.Wis = static_cast<uint16_t>(value(3) >> 16);
  figure.Agi = static_cast<uint16_t>(value(4));
  // The bonuses keep all 32 bits and may be negative, yet each stat read below must come out at 0
  // or more.
  figure.AttackBonus = value(5);
  figure.DefenseBonus = value(6);
  figure.MagicAttackBonus = value(7);
  figure.MagicDefenseBonus = value(8);
  figure.DexterityBonus = value(9);
  figure.RideAttack = value(10);
  for (uint8_t code = kAttrAttack; code <= kAttrDexterity; ++code) {
    const int32_t stat = figure.GetAttr(code);
    if (stat < 0) __builtin_trap();
    Sink += stat;
  }
  // Every code is set to the same value, and MaxHP is checked once, after the last.
  for (uint8_t code : {kAttrHpBonus, kAttrSpBonus, kAttrMaxHpBonus2, kAttrMaxHpBonus,
                       kAttrMaxSpBonus, kAttrWis, kAttrLevel}) {
    figure.SetAttr(code, value(11), 0);
  }
  if (figure.MaxHP < 0) __builtin_trap();
  const TCalculator calculator;
  Sink += calculator.MaxHp(value(12), static_cast<uint16_t>(value(13)), value(14),
                           static_cast<int16_t>(value(15)), value(16));
  Sink += calculator.MaxSp(value(12), static_cast<uint16_t>(value(13)), value(14),
                           static_cast<int16_t>(value(15)));
  g_Formula = nullptr;
  return 0;
}
