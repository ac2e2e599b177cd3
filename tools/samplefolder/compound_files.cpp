// The pictures of the compound window (its panel, buttons, level pictures, the popup's frame
// and the 23-frame cauldron strip), of the two making windows (panels, arrows, the minute
// icon and the material rows' pictures), of the equipment service windows and of the pet
// rebirth and career windows.
#include <string>
#include <vector>

#include "sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

namespace {

using uipics::TCut;
using uipics::TNamedPicture;

std::vector<TNamedPicture> CompoundPictures() {
  return {
      {"Form_Compound_1", 299, 467, TCut::Plain, 1, 0},
      {"Btn_Compound_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_CompSk_1", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_CompSk_2", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_CompSk_3", 43, 60, TCut::StateRows, 3, 0},
      {"Icon_RoleSelectFrame", 47, 84, TCut::Plain, 1, 0},
      {"Icon_UseCompoundSkill", 36, 20, TCut::Plain, 1, 0},
      {"Compounding", 64, 64 * 23, TCut::Plain, 1, 0},
      {"Form_MakeThing_1", 288, 449, TCut::Plain, 1, 0},
      {"Form_MakeThingInfo_1", 323, 449, TCut::Plain, 1, 0},
      {"Btn_ArrowUp_3", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowDn_3", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowL_7", 13, 42, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_7", 13, 42, TCut::StateRows, 3, 0},
      {"Icon_Minute_1", 17, 17, TCut::Plain, 1, 0},
      {"Icon_Enough_1", 16, 16, TCut::Plain, 1, 0},
      {"Icon_Lack_1", 16, 16, TCut::Plain, 1, 0},
      {"Icon_Semicolon_1", 20, 30, TCut::Plain, 1, 0},
      {"Icon_Piece_1", 20, 30, TCut::Plain, 1, 0},
      {"Icon_MakeThingInfo_Grid_1", 272, 40, TCut::Plain, 1, 0},
      {"Icon_MakeThingInfo_Plus_1", 16, 16, TCut::Plain, 1, 0},
      {"Icon_MakeThingInfo_MakeQuant_1", 68, 16, TCut::Plain, 1, 0},
      {"Icon_MakeThingInfo_MakeQuant_2", 24, 14, TCut::Plain, 1, 0},
      {"Form_SewingKit_1", 237, 288, TCut::Plain, 1, 0},
      {"Form_WeaponMold_1", 237, 288, TCut::Plain, 1, 0},
      {"Form_SewingKit_2", 237, 288, TCut::Plain, 1, 0},
      {"Form_Packing", 171, 183, TCut::Plain, 1, 0},
      {"Form_Reinforce_1", 207, 345, TCut::Plain, 1, 0},
      {"Icon_MagicBox_1", 120, 40, TCut::Plain, 1, 0},
      // The pet rebirth and career windows, the instance panel's VIP badges and digit strips.
      {"form_NPCUpgrade", 420, 330, TCut::Plain, 1, 0},
      {"btn_cancel", 56, 60, TCut::StateRows, 3, 0},
      {"Arrow_L2", 20, 60, TCut::StateRows, 3, 0},
      {"Arrow_R2", 20, 60, TCut::StateRows, 3, 0},
      {"From_PetUp", 350, 401, TCut::Plain, 1, 0},
      {"rand_pet", 62, 60, TCut::StateRows, 3, 0},
      {"icon_vip_3", 20, 16, TCut::Plain, 1, 0},
      {"icon_svip_3", 20, 16, TCut::Plain, 1, 0},
      {"icon_vvip_3", 20, 16, TCut::Plain, 1, 0},
      {"Num_Vip_3", 70, 8, TCut::Plain, 1, 0},
      {"Num_SVip_3", 70, 8, TCut::Plain, 1, 0},
      {"Num_VVip_3", 70, 8, TCut::Plain, 1, 0},
  };
}

}  // namespace

bool WriteCompoundFiles(const TSampleContext& context, std::string* error) {
  for (const TNamedPicture& picture : CompoundPictures()) {
    if (!WriteSampleFile(context, "menu/skins/default/" + picture.Name + ".bmp",
                         uipics::MakePlaceholderBmp(picture), error)) {
      return false;
    }
  }
  return true;
}

}  // namespace samplefolder
