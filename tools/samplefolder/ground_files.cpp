// The pictures of the ground and the warehouse: the five money heaps, the 11-frame sparkle
// over ground things (frames side by side), the stall sign's board, and the warehouse and
// 25-cell windows with the warehouse icon; and those of the item service windows: the plier
// and capsule windows and the refill bottles' menu with their buttons.
#include <string>
#include <vector>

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

}  // namespace

bool WriteGroundFiles(const TSampleContext& context, std::string* error) {
  for (const TNamedPicture& picture : GroundPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
