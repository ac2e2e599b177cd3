// The battle command bar's and the pet skill list's pictures as labelled placeholders: the
// member panel, the HP and SP gauges of members and pets, the eight command buttons in
// their normal and dimmed forms, the list's background and the skill buttons' four-row
// strip; the skill picker's window and forbid mark, and the normal and grey icon of every
// sample skill.
#include <string>
#include <vector>

#include "datwriters/sample_tables.h"
#include "sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

std::vector<TNamedPicture> CommandBarPictures() {
  std::vector<TNamedPicture> pictures = {
      {"BattleStatus_1", 190, 120, TCut::Plain, 1, 0}, {"Main_Hp", 70, 6, TCut::Plain, 1, 0},
      {"Main_Sp", 70, 6, TCut::Plain, 1, 0},           {"Pet_Frame_Hp", 40, 4, TCut::Plain, 1, 0},
      {"Pet_Frame_Sp", 40, 4, TCut::Plain, 1, 0},      {"form_npcSkill", 30, 84, TCut::Plain, 1, 0},
      {"btn_blank2", 24, 96, TCut::StateRows, 4, 0},
  };
  for (int n = 1; n <= 8; ++n) {
    for (int form = 1; form <= 2; ++form) {
      pictures.push_back({"Btn_Battle_" + std::to_string(n) + "_" + std::to_string(form), 28, 28,
                          TCut::Plain, 1, 0});
    }
  }
  pictures.push_back({"Form_BattleSkill_1", 274, 353, TCut::Plain, 1, 0});
  pictures.push_back({"Icon_Forbid_2", 24, 24, TCut::Plain, 1, 0});
  for (const TSkillRecord& skill : datwriters::SampleSkills()) {
    const std::string icon = "Icon_sk" + std::to_string(skill.Value100);
    pictures.push_back({icon + "s", 24, 24, TCut::Plain, 1, 0});
    pictures.push_back({icon + "s_g", 24, 24, TCut::Plain, 1, 0});
  }
  return pictures;
}

}  // namespace

bool WriteCommandBarFiles(const TSampleContext& context, std::string* error) {
  for (const TNamedPicture& picture : CommandBarPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
