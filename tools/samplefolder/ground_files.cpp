// The pictures of the ground and the warehouse: the five money heaps, the 11-frame sparkle
// over ground things (frames side by side), the stall sign's board, and the warehouse and
// 25-cell windows with the warehouse icon; and those of the item service windows: the plier
// and capsule windows and the refill bottles' menu with their buttons; the stall keepers'
// sign pictures (fourteen for item and utensil stalls, four for pet stalls).
#include <cctype>
#include <string>
#include <vector>

#include "picwriters/placeholder_art.h"
#include "sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

std::vector<TNamedPicture> GroundPictures() {
  return {
      {"GdMoney1", 32, 32, TCut::Plain, 1, 0},
      {"GdMoney2", 32, 32, TCut::Plain, 1, 0},
      {"GdMoney3", 32, 32, TCut::Plain, 1, 0},
      {"GdMoney4", 32, 32, TCut::Plain, 1, 0},
      {"GdMoney5", 32, 32, TCut::Plain, 1, 0},
      {"GdBlink", 32 * 11, 32, TCut::StateColumns, 11, 0},
      {"panel_VenderName_1", 120, 24, TCut::Plain, 1, 0},
      {"Form_Garage_1", 209, 461, TCut::Plain, 1, 0},
      {"Form_ThingGrid5x5_1", 209, 287, TCut::Plain, 1, 0},
      {"Icon_WareHouse_1", 60, 20, TCut::Plain, 1, 0},
      {"Form_dismantle", 175, 183, TCut::Plain, 1, 0},
      {"Btn_Cancel_3", 39, 60, TCut::StateRows, 3, 0},
      {"Form_Capsulem", 243, 343, TCut::Plain, 1, 0},
      {"Form_Capsulem_2", 243, 343, TCut::Plain, 1, 0},
      {"Btn_Close_s_3", 18, 54, TCut::StateRows, 3, 0},
      {"Btn_MagicPutIn_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_StoreFiring_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_Cancel_5", 71, 60, TCut::StateRows, 3, 0},
  };
}

struct TStallSign {
  std::string Name;
  int Width;
  int Height;
  uint32_t Colour;
};

// Item and utensil stalls take "Icon_ThingStall_L_n"/"_R_n" (n 1..7), pet stalls
// "Icon_PetStall_L_n"/"_R_n" (n 1..2). The item stall window's preview crops reach 258 x 213
// into its pictures.
std::vector<TStallSign> StallSigns() {
  std::vector<TStallSign> signs;
  for (int n = 1; n <= 7; ++n) {
    const uint32_t colour = 0x40A0F0 + static_cast<uint32_t>(n) * 0x140000;
    signs.push_back({"Icon_ThingStall_L_" + std::to_string(n), 280, 220, colour});
    signs.push_back({"Icon_ThingStall_R_" + std::to_string(n), 280, 220, colour ^ 0x303000});
  }
  for (int n = 1; n <= 2; ++n) {
    signs.push_back({"Icon_PetStall_L_" + std::to_string(n), 200, 160, 0x60D080});
    signs.push_back({"Icon_PetStall_R_" + std::to_string(n), 200, 160, 0xD0C060});
  }
  return signs;
}

// A booth around the keeper standing at its centre: an awning over two posts and a counter
// at the feet, open in the middle so the keeper shows through.
std::string StallSignBmp(const TStallSign& sign) {
  picwriters::PlaceholderArt art(sign.Width, sign.Height, kTransparent);
  const int w = sign.Width;
  const int h = sign.Height;
  art.Fill(w / 8, h / 8, w * 3 / 4, h / 8, sign.Colour);
  art.Fill(w / 8, h / 8, 6, h * 5 / 8, sign.Colour);
  art.Fill(w * 7 / 8 - 6, h / 8, 6, h * 5 / 8, sign.Colour);
  art.Fill(w / 8, h * 5 / 8, w * 3 / 4, h / 10, sign.Colour & 0xC0C0C0);
  std::string label = sign.Name.substr(5);
  for (char& c : label) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  art.Label(w / 8 + 4, h / 8 + 4, label, 0x202020);
  return art.Bmp();
}

}  // namespace

bool WriteGroundFiles(const TSampleContext& context, std::string* error) {
  for (const TNamedPicture& picture : GroundPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  for (const TStallSign& sign : StallSigns()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + sign.Name + ".bmp", StallSignBmp(sign),
                         error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
