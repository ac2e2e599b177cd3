/*
 * A single fixed-size record is filled from named coefficients, each written at an offset taken
 * from the formula namespace. WriteSampleFormula joins the steps: SampleFormula gives the numbers,
 * MakeFormulaDat the bytes, and the result replaces the table in the folder. SampleFigurePictures
 * stands apart and returns names and sizes without drawing anything.
 */
#include "datwriters/formula_writer.h"

#include <bit>
#include <system_error>

#include "characters/AC_Formula.h"
#include "platform/files.h"
#include "support/ByteStream.h"

namespace datwriters {
namespace {

// The double's bit pattern goes out as two halves, the low one first, so no precision is lost. For
// 1.0 the word at `at` is 0 and the word at `at + 4` is 0x3FF00000.
void PutDouble(TByteWriter& out, size_t at, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  out.PutU32At(at, static_cast<uint32_t>(bits));
  out.PutU32At(at + 4, static_cast<uint32_t>(bits >> 32));
}

}  // namespace

std::string MakeFormulaDat(const TFormulaCoefficients& c) {
  // The record has its full size from the start because the fields are placed by offset, not
  // appended. Bytes that no field covers stay zero, and the order of the puts does not matter.
  std::string record(formula::kRecordSize, '\0');
  TByteWriter out(record);
  out.PutU8At(formula::kVersion, c.Version);
  // The group number picks both the struct and the offsets, so the order of Stats is part of the
  // format. kFormulaStatGroups must not exceed the five entries of Stats.
  for (int group = 0; group < kFormulaStatGroups; ++group) {
    const TFormulaStatWeights& w = c.Stats[static_cast<size_t>(group)];
    PutDouble(out, formula::StatWeight(group), w.Stat);
    PutDouble(out, formula::LevelWeight(group), w.Level);
    PutDouble(out, formula::EquipWeight(group), w.Equipment);
    PutDouble(out, formula::ElementWeight(group), w.Element);
  }
  PutDouble(out, formula::kExpPower, c.ExpPower);
  PutDouble(out, formula::kHpLevelFactor, c.HpLevelFactor);
  PutDouble(out, formula::kHpPowerFactor, c.HpPowerFactor);
  PutDouble(out, formula::kHpPower, c.HpPower);
  PutDouble(out, formula::kHpStatFactor, c.HpStatFactor);
  PutDouble(out, formula::kSpLevelFactor, c.SpLevelFactor);
  PutDouble(out, formula::kSpPowerFactor, c.SpPowerFactor);
  PutDouble(out, formula::kSpPower, c.SpPower);
  PutDouble(out, formula::kSpStatFactor, c.SpStatFactor);
  out.PutI32At(formula::kExpAddend, c.ExpAddend);
  out.PutU16At(formula::kHpAddend, c.HpAddend);
  out.PutU16At(formula::kSpAddend, c.SpAddend);
  return record;
}

TFormulaCoefficients SampleFormula() {
  TFormulaCoefficients c;
  c.Stats = {{
      {2.0, 1.5, 1.0, 0.5},  // attack: strength
      {1.6, 1.2, 1.0, 0.4},  // defense: constitution
      {2.0, 1.4, 1.0, 0.5},  // magic attack: intelligence
      {1.6, 1.2, 1.0, 0.4},  // magic defense: wisdom
      {1.2, 0.8, 1.0, 0.3},  // dexterity: agility
  }};
  c.ExpPower = 2.8;
  c.HpLevelFactor = 8.0;
  c.HpPowerFactor = 0.05;
  c.HpPower = 1.1;
  c.HpStatFactor = 3.0;
  c.SpLevelFactor = 4.0;
  c.SpPowerFactor = 0.03;
  c.SpPower = 1.1;
  c.SpStatFactor = 2.0;
  c.ExpAddend = 20;
  c.HpAddend = 50;
  c.SpAddend = 20;
  return c;
}

bool WriteSampleFormula(const std::filesystem::path& folder) {
  // The error is dropped because a missing folder shows up in the result of the file write below.
  std::error_code ignored;
  std::filesystem::create_directories(folder / "Data", ignored);
  return platform::ReplaceFileAtomically(folder / "Data" / "Formula.Dat",
                                         MakeFormulaDat(SampleFormula()));
}

std::vector<TPlaceholderPicture> SampleFigurePictures() {
  // Banner is 144 high: six frames of 24, one below the other.
  std::vector<TPlaceholderPicture> pictures = {
      {"icon_HP2", 40, 4},      {"icon_rail2", 42, 6}, {"Hum1", 32, 32},
      {"Banner", 64, 6 * 24},   {"icon_Fan", 32, 32},  {"icon_KillEmyNum", 48, 16},
      {"icon_DeadMan", 32, 32}, {"Camp", 64, 64},      {"icon_GuestWar", 32, 32},
  };
  for (int n = 1; n <= 4; ++n) pictures.push_back({"head" + std::to_string(n), 32, 32});
  // The zeros are fixed text, giving f001 to f007; a number of two digits would make a longer
  // name, such as f0010.
  for (int n = 1; n <= 7; ++n) pictures.push_back({"f00" + std::to_string(n), 16, 16});
  for (int n = 1; n <= 7; ++n) pictures.push_back({"sf00" + std::to_string(n), 16, 16});
  return pictures;
}

}  // namespace datwriters
