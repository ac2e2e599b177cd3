// The pictures of the home's furniture windows: the pillar editing window with its buttons,
// the adjust tool's turn and put-away buttons (also worn by a piece's right-click question)
// and the retained list's title.
#include <string>
#include <vector>

#include "sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

std::vector<TNamedPicture> HomeToolPictures() {
  return {
      {"Form_HomeAdorn_1", 223, 223, TCut::Plain, 1, 0},
      {"Btn_AddNew_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Move_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Remove_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Rotate_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Gather_1", 56, 60, TCut::StateRows, 3, 0},
      {"Icon_BringUpFurTitle_1", 86, 20, TCut::Plain, 1, 0},
  };
}

}  // namespace

bool WriteHomeToolFiles(const TSampleContext& context, std::string* error) {
  for (const TNamedPicture& picture : HomeToolPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
