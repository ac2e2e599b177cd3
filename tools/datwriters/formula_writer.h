#pragma once
// The stat formula table (Data\Formula.Dat) from its coefficients by name, the sample game
// folder's coefficients, and the pictures the figures and their manager look up, which the
// sample folder maker draws as labelled placeholders.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datwriters {

// The four weights of a derived stat.
struct TFormulaStatWeights {
  double Stat = 0;
  double Level = 0;
  double Equipment = 0;
  double Element = 0;
};

struct TFormulaCoefficients {
  uint8_t Version = 2;
  // Attack, defense, magic attack, magic defense, dexterity.
  std::array<TFormulaStatWeights, 5> Stats{};
  double ExpPower = 0;
  double HpLevelFactor = 0;
  double HpPowerFactor = 0;
  double HpPower = 0;
  double HpStatFactor = 0;
  double SpLevelFactor = 0;
  double SpPowerFactor = 0;
  double SpPower = 0;
  double SpStatFactor = 0;
  int32_t ExpAddend = 0;
  uint16_t HpAddend = 0;
  uint16_t SpAddend = 0;
};

// The file: one 407-byte record.
std::string MakeFormulaDat(const TFormulaCoefficients& coefficients);

TFormulaCoefficients SampleFormula();
// Writes Data\Formula.Dat into `folder`; false when it cannot be written.
bool WriteSampleFormula(const std::filesystem::path& folder);

struct TPlaceholderPicture {
  std::string Name;
  int Width = 0;
  int Height = 0;
};
// The pictures of the figures ("icon_HP2", "icon_rail2") and of the scene figure manager
// ("Banner" of six frames, the head marks ...); the shadows come with the sprite sets.
std::vector<TPlaceholderPicture> SampleFigurePictures();

}  // namespace datwriters
