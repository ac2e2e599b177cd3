// The skill window's, the status window's and the camp window's pictures as labelled
// placeholders at their sizes: skins, tab strips, the window buttons, the raise and figure
// arrows and the tree's pictures.
#include <string>
#include <vector>

#include "samplefolder/sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

std::vector<TNamedPicture> SkillWindowPictures() {
  std::vector<TNamedPicture> pictures = {
      {"Form_Skill_2", 290, 459, TCut::Plain, 1, 0},
      {"Icon_SkillNeed", 240, 40, TCut::Plain, 1, 0},
      {"form_status", 228, 480, TCut::Plain, 1, 0},
      {"btn_skill", 44, 75, TCut::StateRows, 3, 0},
      {"btn_Moral", 44, 75, TCut::StateRows, 3, 0},
      {"btn_Job", 44, 75, TCut::StateRows, 3, 0},
      {"Btn_partner", 44, 75, TCut::StateRows, 3, 0},
      {"arrow_upBig1", 17, 36, TCut::StateRows, 3, 0},
      {"form_Moral", 227, 360, TCut::Plain, 1, 0},
  };
  for (int n = 1; n <= 5; ++n)
    pictures.push_back({"Btn_SkillIcon_" + std::to_string(n), 38, 63, TCut::StateRows, 3, 0});
  for (int n = 1; n <= 4; ++n)
    pictures.push_back({"form_skillexpress" + std::to_string(n), 160, 210, TCut::Plain, 1, 0});
  return pictures;
}

}  // namespace

bool WriteSkillWindowFiles(const TSampleContext& context, std::string* error) {
  for (const TNamedPicture& picture : SkillWindowPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
