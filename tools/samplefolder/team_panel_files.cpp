/*
 * Pairs picture names with sizes and cuts in one fixed list, then leaves all the writing to
 * WriteSkinnedPictures, whose result and error text go straight back to the caller.
 */
#include "samplefolder/sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

// The team panel's skin, its buttons and the pictures of its team and pet rows, labelled
// placeholders at the sizes the panel shows them.
bool WriteTeamPanelFiles(const TSampleContext& context, std::string* error) {
  // The StateRows entries carry a 3 where the Plain ones carry a 1, and their heights divide
  // evenly by it (63 into 21s, 60 into 20s). Keep a changed height a multiple of that count so
  // that the rows stay whole pixels.
  const std::vector<uipics::TNamedPicture> pictures = {
      {"Form_Team_2", 356, 539, uipics::TCut::Plain, 1, 0},
      {"Btn_ArmyGrounpinfo_1", 44, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_Emblem_1", 44, 63, uipics::TCut::StateRows, 3, 0},
      {"Btn_OrgNotice", 66, 63, uipics::TCut::StateRows, 3, 0},
      {"btn_LeaveTeam_1", 71, 60, uipics::TCut::StateRows, 3, 0},
      {"btn_DismissTeam_1", 71, 60, uipics::TCut::StateRows, 3, 0},
      {"Btn_AssignLeave_2", 71, 60, uipics::TCut::StateRows, 3, 0},
      {"Btn_AssignLeader_1", 71, 60, uipics::TCut::StateRows, 3, 0},
      {"btn_AssignRest_1", 43, 60, uipics::TCut::StateRows, 3, 0},
      {"btn_AssignFight_1", 43, 60, uipics::TCut::StateRows, 3, 0},
      {"Btn_Make_1", 43, 60, uipics::TCut::StateRows, 3, 0},
      {"btn_Dead", 43, 60, uipics::TCut::StateRows, 3, 0},
      {"btn_release", 43, 60, uipics::TCut::StateRows, 3, 0},
      {"Word_Hp_2", 20, 10, uipics::TCut::Plain, 1, 0},
      {"Word_Sp_2", 20, 10, uipics::TCut::Plain, 1, 0},
      {"Icon_Career", 16, 16, uipics::TCut::Plain, 1, 0},
  };
  // `error` is passed through untouched here.
  return WriteSkinnedPictures(context, pictures, error);
}

}  // namespace samplefolder
