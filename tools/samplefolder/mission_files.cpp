/*
 * Lists the names, sizes and cuts of a set of window, button and icon pictures and passes them in
 * one call to WriteSkinnedPictures, which does the writing and whose result is returned unchanged.
 */
#include "samplefolder/sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

// The activity schedule's, the online lottery's and the instance missions' windows and
// buttons, labelled placeholders at the skins' sizes.
bool WriteMissionFiles(const TSampleContext& context, std::string* error) {
  // The size is that of the whole bitmap. A StateRows height must hold three equal rows and so
  // divide by 3: Btn_GoToDup has 84 / 3 = 28 pixels a state, Btn_Team_1 63 / 3 = 21 and
  // Btn_AssignLeave_1 60 / 3 = 20. Plain entries are a single image, buttons such as Btn_Join
  // among them, so their height is used as it stands. Changing a cut therefore means changing the
  // height and the count with it.
  const std::vector<uipics::TNamedPicture> pictures = {
      {"Form_ActionList_2", 556, 360, uipics::TCut::Plain, 1, 0},
      {"Btn_Transmi", 64, 24, uipics::TCut::Plain, 1, 0},
      {"query", 27, 27, uipics::TCut::Plain, 1, 0},
      {"Form_LotteryOL", 171, 183, uipics::TCut::Plain, 1, 0},
      {"Btn_LotteryOL", 60, 24, uipics::TCut::Plain, 1, 0},
      {"Icon_UnKnow", 32, 32, uipics::TCut::Plain, 1, 0},
      {"Article", 337, 427, uipics::TCut::Plain, 1, 0},
      {"Arrow_L3", 16, 20, uipics::TCut::Plain, 1, 0},
      {"Arrow_R3", 16, 20, uipics::TCut::Plain, 1, 0},
      {"panel21", 180, 200, uipics::TCut::Plain, 1, 0},
      {"Form_Emblem_1", 371, 539, uipics::TCut::Plain, 1, 0},
      {"Form_DupDetail", 326, 473, uipics::TCut::Plain, 1, 0},
      {"Form_CreateDupMis", 377, 463, uipics::TCut::Plain, 1, 0},
      {"Btn_LeaveDup", 70, 24, uipics::TCut::Plain, 1, 0},
      {"Btn_EnterDup", 70, 24, uipics::TCut::Plain, 1, 0},
      {"Btn_StartDup", 70, 24, uipics::TCut::Plain, 1, 0},
      {"Btn_Join", 50, 22, uipics::TCut::Plain, 1, 0},
      {"Btn_GoToDup", 28, 84, uipics::TCut::StateRows, 3, 0},
      {"Btn_Team_1", 66, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_ArmyGrounp_1", 66, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_DupMis", 66, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_ArmyGrounpInfo_1", 44, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_ArmyGrounpHum_1", 44, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_DupChoose", 66, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_AssignLeave_1", 50, 60, uipics::TCut::StateRows, 3, 0},
      {"Form_DupInnerInfo", 319, 400, uipics::TCut::Plain, 1, 0},
      {"Form_DupInnerMember", 319, 400, uipics::TCut::Plain, 1, 0},
      {"Form_DupChoose", 319, 400, uipics::TCut::Plain, 1, 0},
      {"Icon_Nick", 28, 16, uipics::TCut::Plain, 1, 0},
      {"Icon_DupMemberNum", 70, 20, uipics::TCut::Plain, 1, 0},
      {"Icon_DupKillNum", 48, 20, uipics::TCut::Plain, 1, 0},
      {"Icon_Beat", 48, 20, uipics::TCut::Plain, 1, 0},
      {"Icon_Pass_1", 16, 16, uipics::TCut::Plain, 1, 0},
      {"Icon_StartDupNum", 80, 20, uipics::TCut::Plain, 1, 0},
  };
  // The list is local to this call, so it is rebuilt each time and released on return.
  return WriteSkinnedPictures(context, pictures, error);
}

}  // namespace samplefolder
