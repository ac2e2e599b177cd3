// The character window's and the item cells' pictures: the three window backgrounds, the
// bars, the cell block, the 11-frame blink, the grid frames of every size (the grid
// windows' and the marked cells'), the vehicle gauges, the class backgrounds, the window's
// buttons and icons, and pic\Mixed.bmp.
#include <string>
#include <vector>

#include "sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

// Each row gives a name, the width and height of the whole bitmap, the cut and the number of
// parts. The height therefore covers all the parts: blink is 32 * 11 = 352 pixels tall for 11
// frames of 32, and a StateRows button of height 60 has three states of 20.
std::vector<TNamedPicture> ItemWindowPictures() {
  std::vector<TNamedPicture> pictures = {
      {"Form_RoleStatus_1", 386, 461, TCut::Plain, 1, 0},
      {"Form_RoleStatus_2", 200, 461, TCut::Plain, 1, 0},
      {"Form_RoleStatus_3", 220, 461, TCut::Plain, 1, 0},
      {"Panel31", 64, 6, TCut::Plain, 1, 0},
      {"Panel32", 64, 6, TCut::Plain, 1, 0},
      {"Panel33", 64, 6, TCut::Plain, 1, 0},
      {"Panel34", 68, 10, TCut::Plain, 1, 0},
      {"Panel35", 68, 10, TCut::Plain, 1, 0},
      {"Panel36", 68, 10, TCut::Plain, 1, 0},
      {"Item_Block", 32, 32, TCut::Plain, 1, 0},
      {"blink", 32, 32 * 11, TCut::Frames, 11, 0},
      {"icon_SP2", 40, 4, TCut::Plain, 1, 0},
      {"icon_rail3", 30, 3, TCut::Plain, 1, 0},
      {"icon_HP3", 30, 3, TCut::Plain, 1, 0},
      {"icon_SP3", 30, 3, TCut::Plain, 1, 0},
      {"Btn_ArrowL_9", 20, 60, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_9", 20, 60, TCut::StateRows, 3, 0},
      {"Btn_ArrowUp_2", 9, 33, TCut::StateRows, 3, 0},
      {"Btn_Express_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Potential_1", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_Point_1", 16, 48, TCut::Frames, 3, 0},
      {"Icon_Gold_1", 24, 16, TCut::Plain, 1, 0},
      {"Icon_Faith_1", 24, 16, TCut::Plain, 1, 0},
      {"Icon_PetInCage", 30, 30, TCut::Plain, 1, 0},
      {"panel4", 45, 45, TCut::NineSlice, 1, 15},
  };
  // The class backgrounds share one size, so only their names are listed.
  for (const char* background :
       {"Bg_Asn", "Bg_Samurai", "Bg_Knight", "Bg_Sage", "Bg_Clergyman", "Bg_Prophet"}) {
    pictures.push_back({background, 160, 170, TCut::Plain, 1, 0});
  }
  for (int w = 1; w <= 5; ++w) {
    for (int h = 1; h <= 5; ++h) {
      // The name counts cells, width first. A cell is 32 pixels with a 2 pixel gap to the next,
      // hence 34 * n - 2: 2x3Grid is 66 x 100, and 1x1Grid is 32 x 32 like Item_Block. Each of the
      // 25 sizes gets a second picture of equal size with the suffix _2.
      const std::string name = std::to_string(w) + "x" + std::to_string(h) + "Grid";
      pictures.push_back({name, 34 * w - 2, 34 * h - 2, TCut::Plain, 1, 0});
      pictures.push_back({name + "_2", 34 * w - 2, 34 * h - 2, TCut::Plain, 1, 0});
    }
  }
  return pictures;
}

}  // namespace

bool WriteItemWindowFiles(const TSampleContext& context, std::string* error) {
  for (const TNamedPicture& picture : ItemWindowPictures()) {
    // The first failed write ends the run with its error, and the files written before it stay in
    // the folder.
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  // Kept out of the list because the loop puts every listed name under menu/skins/default/, while
  // this one belongs in pic/.
  const TNamedPicture mixed{"Mixed", 64, 64, TCut::Plain, 1, 0};
  return WriteSampleFile(context, "pic/Mixed.bmp", uipics::MakePlaceholderBmp(mixed), error);
}

}  // namespace samplefolder
