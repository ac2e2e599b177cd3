// The sprites of the number and letter strips, the clouds, the light and the fireworks'
// burst strips, all in one picture archive, and the burst sounds.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/se_DrawNumber.h"
#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "soundwriters/sound_writers.h"

namespace samplefolder {
namespace {

constexpr const char* kEffectArchive = "pic/images_3.Bmg";

// A strip's cell and its two colours: the character and the edge under it.
struct TCellLook {
  int Width;
  int Height;
  uint32_t Ink;
  uint32_t Edge;
};

// In the order of the number strips: the small ones 8 x 10, the middle ones 16 x 17, the
// two-coloured ones 14 x 19, the large white one 26 x 35.
constexpr std::array<TCellLook, kNumberStripCount> kNumberLooks = {{
    {16, 17, 0xF8F8F8, 0x404040},
    {8, 10, 0x282828, 0xC8C8C8},
    {8, 10, 0x4888F8, 0x102048},
    {8, 10, 0xF84848, 0x481010},
    {8, 10, 0xF8F8F8, 0x404040},
    {16, 17, 0xE8E8F8, 0x303060},
    {16, 17, 0xF8E040, 0x504010},
    {14, 19, 0xF8D040, 0xC02810},
    {14, 19, 0x68A8F8, 0x102050},
    {14, 19, 0xF8C838, 0xB82010},
    {14, 19, 0x88C0F8, 0x183068},
    {14, 19, 0xF8E060, 0xD03018},
    {26, 35, 0xF8F8F8, 0x404040},
}};

// The letter strips, in pairs of small and capital letters: 64, 56 and 55 pixels high.
constexpr std::array<TCellLook, kWordStripCount> kWordLooks = {{
    {48, 64, 0xF84040, 0x601010},
    {48, 64, 0xF84040, 0x601010},
    {42, 56, 0xF8A030, 0x603010},
    {42, 56, 0xF8A030, 0x603010},
    {41, 55, 0xF880C0, 0x602040},
    {41, 55, 0xF880C0, 0x602040},
}};

// One character of the 5 x 7 letters in a cell: as large as the cell holds, or (small
// letters) about two thirds of that at its foot, with its edge one dot down and right.
void DrawCellCharacter(picwriters::PlaceholderArt& art, int top, const TCellLook& look, char c,
                       bool small) {
  int scale = std::max(1, std::min((look.Width - 2) / 5, (look.Height - 2) / 7));
  if (small) scale = std::max(1, scale * 2 / 3);
  const int x = (look.Width - 5 * scale) / 2;
  const int y = top + (small ? look.Height - 7 * scale - 2 : (look.Height - 7 * scale) / 2);
  const std::string text(1, c);
  art.Label(x + 1, y + 1, text, look.Edge, scale);
  art.Label(x, y, text, look.Ink, scale);
}

std::string EffectFilesNumberStrip(const TCellLook& look) {
  picwriters::PlaceholderArt art(look.Width, look.Height * 10, kTransparent);
  for (int digit = 0; digit < 10; ++digit)
    DrawCellCharacter(art, digit * look.Height, look, char('0' + digit), false);
  return art.Bmp();
}

std::string EffectFilesWordStrip(const TCellLook& look, bool capitals) {
  picwriters::PlaceholderArt art(look.Width, look.Height * 26, kTransparent);
  for (int letter = 0; letter < 26; ++letter)
    DrawCellCharacter(art, letter * look.Height, look, char('A' + letter), !capitals);
  return art.Bmp();
}

// A soft cloud of overlapping ellipses, brighter inside, its name faint in its middle.
std::string Cloud(int n, int width, int height) {
  picwriters::PlaceholderArt art(width, height, kTransparent);
  const int w = width, h = height;
  art.Ellipse(0, h / 4, w / 2, h * 3 / 4, 0xB0B8C0);
  art.Ellipse(w / 2, h / 3, w / 2, h * 2 / 3, 0xB0B8C0);
  art.Ellipse(w / 5, 0, w * 3 / 5, h, 0xB8C0C8);
  art.Ellipse(w / 12, h / 3, w / 3, h / 2, 0xD8DCE0);
  art.Ellipse(w / 2, h * 2 / 5, w / 3, h / 2, 0xD8DCE0);
  art.Ellipse(w * 3 / 10, h / 6, w * 2 / 5, h * 2 / 3, 0xE8ECF0);
  const std::string name = "CLOUD" + std::to_string(n);
  art.Label(w / 2 - int(name.size()) * 3, h / 2 - 3, name, 0xA0A8B0);
  return art.Bmp();
}

// A light of `rows` square frames: a glow that swells, the strip's name over it.
std::string LightStrip(const std::string& name, int size, int rows, uint32_t outer,
                       uint32_t inner) {
  picwriters::PlaceholderArt art(size, size * rows, kTransparent);
  for (int row = 0; row < rows; ++row) {
    const int top = row * size;
    const int r = size / 4 + (size / 4) * row / std::max(1, rows - 1);
    art.Ellipse(size / 2 - r, top + size / 2 - r, 2 * r, 2 * r, outer);
    art.Ellipse(size / 2 - r / 2, top + size / 2 - r / 2, r, r, inner);
    art.Label(2, top + 2, name, 0xFFFFFF);
  }
  return art.Bmp();
}

// A burst of `rows` square frames: a ring of sparks that opens, the strip's name in a
// corner of each frame.
std::string BurstStrip(const std::string& name, int size, int rows, uint32_t spark, uint32_t core) {
  picwriters::PlaceholderArt art(size, size * rows, kTransparent);
  constexpr int kSparks = 12;
  for (int row = 0; row < rows; ++row) {
    const int top = row * size;
    const double reach = (size / 2.0 - 8) * (row + 1) / rows;
    for (int s = 0; s < kSparks; ++s) {
      const double angle = 2 * std::numbers::pi * s / kSparks;
      const int x = size / 2 + int(std::lround(std::cos(angle) * reach));
      const int y = top + size / 2 + int(std::lround(std::sin(angle) * reach));
      art.Ellipse(x - 3, y - 3, 7, 7, spark);
    }
    const int glow = std::max(4, size / 6 - row);
    art.Ellipse(size / 2 - glow / 2, top + size / 2 - glow / 2, glow, glow, core);
    art.Label(2, top + 2, name, 0xFFFFFF);
  }
  return art.Bmp();
}

// The work progress frame (68 x 6) and its bar of 22 steps of 3 pixels (66 x 4).
std::string WorkFrame() {
  picwriters::PlaceholderArt art(68, 6, 0x202020);
  art.Fill(1, 1, 66, 4, 0x000000);
  return art.Bmp();
}
std::string WorkBar() {
  picwriters::PlaceholderArt art(66, 4, 0x40D060);
  return art.Bmp();
}

// A short falling tone, as a burst sounds.
std::string BurstSound(double hz) {
  constexpr uint32_t kRate = 22050;
  std::vector<int16_t> samples = soundwriters::Sine(1, kRate, kRate / 2, hz);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(samples[i] * (1.0 - double(i) / samples.size()));
  return soundwriters::MakePcmWave(1, kRate, 16, samples);
}

constexpr std::array<std::array<int, 2>, 5> kCloudSizes = {
    {{320, 180}, {260, 150}, {380, 210}, {240, 130}, {300, 170}}};

}  // namespace

std::vector<std::string> EffectPictureNames() {
  std::vector<std::string> names;
  for (const std::string_view name : kNumberStripNames) names.emplace_back(name);
  for (const std::string_view name : kWordStripNames) names.emplace_back(name);
  for (size_t n = 1; n <= kCloudSizes.size(); ++n) names.push_back("cloud" + std::to_string(n));
  for (std::string& name : FightPictureNames()) names.push_back(std::move(name));
  for (std::string& name : FigureEffectPictureNames()) names.push_back(std::move(name));
  return names;
}

bool WriteEffectFiles(const TSampleContext& context, std::string* error) {
  std::vector<picwriters::Member> pictures;
  for (size_t i = 0; i < kNumberStripNames.size(); ++i)
    pictures.push_back(
        {std::string(kNumberStripNames[i]) + ".bmp", EffectFilesNumberStrip(kNumberLooks[i])});
  for (size_t i = 0; i < kWordStripNames.size(); ++i) {
    const bool capitals = kWordStripNames[i].back() == 'U';
    pictures.push_back(
        {std::string(kWordStripNames[i]) + ".bmp", EffectFilesWordStrip(kWordLooks[i], capitals)});
  }
  for (size_t n = 1; n <= kCloudSizes.size(); ++n) {
    const auto& [width, height] = kCloudSizes[n - 1];
    pictures.push_back({"cloud" + std::to_string(n) + ".bmp", Cloud(int(n), width, height)});
  }
  pictures.push_back({"L12.bmp", LightStrip("L12", 48, 8, 0xF0D060, 0xFFF8D0)});
  pictures.push_back({"S10797.bmp", BurstStrip("S10797", 120, 10, 0xF8C040, 0xFFF0C0)});
  pictures.push_back({"S10241.bmp", BurstStrip("S10241", 100, 19, 0x60C0F8, 0xE0F8FF)});
  pictures.push_back({"S10767.bmp", BurstStrip("S10767", 140, 13, 0xF860A0, 0xFFE0F0)});
  // The shells the launchers send up, one row each, and the work progress.
  pictures.push_back({"3369.bmp", LightStrip("3369", 24, 1, 0xF8C040, 0xFFF0C0)});
  pictures.push_back({"3431.bmp", LightStrip("3431", 24, 1, 0x60C0F8, 0xE0F8FF)});
  pictures.push_back({"3440.bmp", LightStrip("3440", 24, 1, 0xF860A0, 0xFFE0F0)});
  pictures.push_back({"WorkFrame.bmp", WorkFrame()});
  pictures.push_back({"WorkBar.bmp", WorkBar()});
  for (picwriters::Member& member : FightPictures()) pictures.push_back(std::move(member));
  for (picwriters::Member& member : FigureEffectPictures()) pictures.push_back(std::move(member));
  return WriteSampleFile(context, kEffectArchive, picwriters::MakeArchive(pictures), error) &&
         WriteSampleFile(context, "sound/SEB0153.wav", BurstSound(660.0), error) &&
         WriteSampleFile(context, "sound/SEB0031.wav", BurstSound(520.0), error) &&
         WriteSampleFile(context, "sound/SEB0017.wav", BurstSound(780.0), error);
}

}  // namespace samplefolder
