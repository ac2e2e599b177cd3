// The star sky's pictures: the 29 constellations (a dim row over a lit one, drawn added to
// what lies under them, so their black adds nothing), the night sky that scrolls behind them
// (832 wide, as the view wraps it), the rising light, the role pictures the book's clicks
// show, and the note book's skin pictures.
#include <string>
#include <vector>

#include "picwriters/pic_writers.h"
#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {
namespace {

constexpr int kStars = 29;

// Constellation n: a few stars joined in a chain, their places taken from n, in a picture
// 60..116 wide with rows 40..68 high.
std::string Constellation(int n) {
  const int width = 60 + (n * 7) % 57;
  const int row = 40 + (n * 5) % 29;
  picwriters::PlaceholderArt art(width, row * 2, 0x000000);
  const int points = 3 + n % 4;
  for (int lit = 0; lit < 2; ++lit) {
    const uint32_t colour = lit ? 0xFFF0A0 : 0x6070A0;
    const int size = lit ? 7 : 5;
    for (int i = 0; i < points; ++i) {
      const int x = 4 + (width - 12) * i / (points - 1);
      const int y = lit * row + 4 + ((n * 13 + i * 17) % (row - 12));
      art.Ellipse(x, y, size, size, colour);
    }
    art.Label(2, lit * row + row - 9, std::to_string(n), lit ? 0xA0A060 : 0x404860);
  }
  return art.Bmp();
}

std::string Sky() {
  picwriters::PlaceholderArt art(832, 640, 0x0A1030);
  art.Fill(0, 420, 832, 220, 0x101838);
  for (int i = 0; i < 180; ++i) {
    const int x = (i * 193) % 832;
    const int y = (i * 71) % 600;
    const int size = 1 + i % 3;
    art.Fill(x, y, size, size, i % 5 == 0 ? 0xE0E0FF : 0x8890C0);
  }
  art.Label(8, 620, "STAR_SKY", 0x303860);
  return art.Jpeg();
}

// The rising light: four rows of a glow that swells.
std::string RiseLight() {
  constexpr int kSize = 48;
  constexpr int kRows = 4;
  picwriters::PlaceholderArt art(kSize, kSize * kRows, 0x000000);
  for (int row = 0; row < kRows; ++row) {
    const int r = 12 + row * 5;
    art.Ellipse(kSize / 2 - r, row * kSize + kSize / 2 - r, 2 * r, 2 * r, 0x403820);
    art.Ellipse(kSize / 2 - r / 2, row * kSize + kSize / 2 - r / 2, r, r, 0xA09050);
  }
  return art.Bmp();
}

std::string RolePicture(const std::string& name) {
  picwriters::PlaceholderArt art(800, 600, 0x202848);
  art.Fill(250, 100, 300, 400, 0x384070);
  art.Label(290, 280, name, 0xE0E0F0, 3);
  return art.Jpeg();
}

}  // namespace

bool WriteStarFiles(const TSampleContext& context, std::string* error) {
  std::vector<picwriters::Member> pictures;
  for (int n = 1; n <= kStars; ++n)
    pictures.push_back({"Star_" + std::to_string(n) + ".bmp", Constellation(n)});
  pictures.push_back({"S10231.bmp", RiseLight()});
  std::vector<picwriters::Member> roles;
  for (const char* name : {"JRole_5_1", "JRole_5_2", "JRole_5_8"})
    roles.push_back({std::string(name) + ".jpg", RolePicture(name)});
  const std::vector<uipics::TNamedPicture> skin = {
      {"Form_NoteBook", 200, 220, uipics::TCut::Plain, 1, 0},
      {"Btn_MissionBook", 80, 108, uipics::TCut::StateRows, 3, 0},
      {"Btn_MonsterBook", 80, 108, uipics::TCut::StateRows, 3, 0},
      {"Btn_StarBook", 80, 108, uipics::TCut::StateRows, 3, 0},
  };
  return WriteSampleFile(context, "pic/images_c01.Bmg", picwriters::MakeArchive(pictures), error) &&
         WriteSampleFile(context, "pic/jpeg_a01.Jmg", picwriters::MakeArchive(roles), error) &&
         WriteSampleFile(context, "pic/Star_Sky.jpg", Sky(), error) &&
         WriteSkinnedPictures(context, skin, error);
}

}  // namespace samplefolder
