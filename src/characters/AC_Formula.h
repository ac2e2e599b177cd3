#pragma once
// The stat formula coefficients (Data\Formula.Dat): one 407-byte record of little-endian
// doubles and addends, read at start-up and kept as read. The derived stats of the figures
// and the maximum HP and SP formulas take their coefficients from it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The five derived-stat groups: attack, defense, magic attack, magic defense, dexterity.
inline constexpr int kFormulaStatGroups = 5;

// Offsets in the record.
namespace formula {
inline constexpr size_t kVersion = 0;
// Group k (0..4) has four weights from 1 + 32k: the base stat, the effective level, the
// equipment bonus and the effective level when the figure has the group's element.
constexpr size_t StatWeight(int group) {
  return 1 + 32 * static_cast<size_t>(group);
}
constexpr size_t LevelWeight(int group) {
  return 9 + 32 * static_cast<size_t>(group);
}
constexpr size_t EquipWeight(int group) {
  return 17 + 32 * static_cast<size_t>(group);
}
constexpr size_t ElementWeight(int group) {
  return 25 + 32 * static_cast<size_t>(group);
}
inline constexpr size_t kExpPower = 241;
inline constexpr size_t kHpLevelFactor = 249;
inline constexpr size_t kHpPowerFactor = 257;
inline constexpr size_t kHpPower = 265;
inline constexpr size_t kHpStatFactor = 273;
inline constexpr size_t kSpLevelFactor = 281;
inline constexpr size_t kSpPowerFactor = 289;
inline constexpr size_t kSpPower = 297;
inline constexpr size_t kSpStatFactor = 305;
inline constexpr size_t kExpAddend = 361;
inline constexpr size_t kHpAddend = 365;
inline constexpr size_t kSpAddend = 367;
inline constexpr size_t kRecordSize = 407;
}  // namespace formula

// Running sums of the experience formulas, made whenever the coefficients change: the status
// bar, the status window and the command bar's hint ask for them every frame, and the level of
// an amount of experience walks them level by level.
struct TFormulaTotals {
  // Experience of levels 1..n together, before and after a rebirth, saturated in 64 bits.
  std::array<std::array<int64_t, 256>, 2> Exp{};
  // Work experience of levels 1..n together, n up to the work level cap 200.
  std::array<uint32_t, 201> Work{};
  // The level experience of levels 1..n together.
  std::array<int32_t, 256> Level{};
};

class TFormula {
 public:
  TFormula();
  // Reads Data\Formula.Dat from the program folder; problems are shown in message boxes and
  // leave the coefficients as far as they were read.
  void Load();
  // The same from the bytes of such a file.
  void LoadBytes(std::string_view bytes);

  double Double(size_t offset) const;
  int32_t Int32(size_t offset) const;
  uint16_t Word(size_t offset) const;

  std::string Record = std::string(formula::kRecordSize, '\0');
  // Records read minus one, as the file was read.
  uint16_t Count = 0;
  TFormulaTotals Totals;
};

extern TFormula* g_Formula;
