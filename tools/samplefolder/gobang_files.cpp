// Five in a row's and the two quiz events' placeholders: the hall and the board as loose JPEG
// pictures in "pic\", the quiz window's background in the white skin's folder, and the stones,
// turn icons, signs, marks, timer pieces, stake dialog and buttons, and the quiz and area icons
// among the skin pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "picwriters/placeholder_art.h"
#include "samplefolder/sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

// The whole screen in whole 64-pixel tiles: the cache keeps only a JPEG's whole tiles.
constexpr int kGobangArtWidth = 832;
constexpr int kGobangArtHeight = 640;

std::string GobangBackground(const char* name, uint32_t rgb, bool board) {
  picwriters::PlaceholderArt art(kGobangArtWidth, kGobangArtHeight, rgb);
  if (board) {
    // The 15 x 15 lines over x 134..493, y 121..480, stones placed on the crossings.
    for (int i = 0; i < 15; ++i) {
      art.Fill(134 + 12, 121 + 12 + 24 * i, 24 * 14, 1, 0x202020);
      art.Fill(134 + 12 + 24 * i, 121 + 12, 1, 24 * 14, 0x202020);
    }
  }
  art.Label(300, 20, name, 0xFFFFFF, 3);
  return art.Jpeg();
}

}  // namespace

bool WriteGobangFiles(const TSampleContext& context, std::string* error) {
  using uipics::TCut;
  const std::vector<uipics::TNamedPicture> skin = {
      {"Gobang_W", 24, 24, TCut::Plain, 1, 0},
      {"Gobang_B", 24, 24, TCut::Plain, 1, 0},
      {"Gobang_W2", 32, 32, TCut::Plain, 1, 0},
      {"Gobang_B2", 32, 32, TCut::Plain, 1, 0},
      {"Gobang_S", 48, 24, TCut::Plain, 1, 0},
      {"Gobang_N", 32, 32, TCut::Plain, 1, 0},
      {"icon_Gobang_y", 24, 24, TCut::Plain, 1, 0},
      {"Gobang_C", 300, 48, TCut::Plain, 1, 0},
      {"Cursor4", 16, 32, TCut::Frames, 2, 0},
      {"Icon_SecondBar_1", 14, 14, TCut::Plain, 1, 0},
      {"Icon_TimerBar", 172, 48, TCut::Plain, 1, 0},
      {"Form_Ante", 283, 173, TCut::Plain, 1, 0},
      {"btn_Gobang_T", 80, 90, TCut::StateRows, 3, 0},
      {"btn_Gobang_Exit", 74, 120, TCut::StateRows, 3, 0},
      {"btn_Gobang_A0", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Gobang_A1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Gobang_A2", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Gobang_A3", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Gobang_A4", 56, 60, TCut::StateRows, 3, 0},
      {"Icon_Miss", 100, 100, TCut::Plain, 1, 0},
      {"Icon_GotIt_1", 220, 120, TCut::Plain, 1, 0},
      {"Icon_Lost_1", 220, 120, TCut::Plain, 1, 0},
  };
  picwriters::PlaceholderArt quiz(kGobangArtWidth, kGobangArtHeight, 0x283C64);
  quiz.Fill(240, 50, 320, 400, 0x3C5078);
  quiz.Label(300, 560, "FORM_CONUNDRUM_1", 0xFFFFFF, 2);
  return WriteSkinnedPictures(context, skin, error) &&
         WriteSampleFile(context, "pic/GameHall.jpg", GobangBackground("GAMEHALL", 0x3A5A3A, false),
                         error) &&
         WriteSampleFile(context, "pic/Gobang_BG2.jpg",
                         GobangBackground("GOBANG_BG2", 0xC09050, true), error) &&
         WriteSampleFile(context, "menu/skins/white/Form_Conundrum_1.jpg", quiz.Jpeg(), error);
}

}  // namespace samplefolder
