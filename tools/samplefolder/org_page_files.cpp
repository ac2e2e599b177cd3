/*
 * Describes a set of window, icon and button pictures in one table and writes them all as skin
 * pictures, then writes one of them again as a loose bitmap. The table is local and built anew on
 * each call, and the second write finds its entry by position, so the order of the table matters.
 * A failure in the skin pictures ends the work before the loose bitmap is tried.
 */
#include "samplefolder/sample_folder.h"
#include "uipics/toolkit_pictures.h"

namespace samplefolder {

// The team panel's organisation pages, the notice boards and the two rights windows: labelled
// placeholders at the sizes the windows show them; the leader mark also under pic\.
bool WriteOrgPageFiles(const TSampleContext& context, std::string* error) {
  using uipics::TCut;
  // For the StateRows entries the height is that of all three rows together: 61 x 60 means rows of
  // 20, and 27 x 81 means rows of 27. Keep these heights divisible by three when changing a size.
  const std::vector<uipics::TNamedPicture> pictures = {
      {"Form_ArmyGrounpInfo_1", 356, 539, TCut::Plain, 1, 0},
      {"Form_ArmyGrounp_1", 356, 539, TCut::Plain, 1, 0},
      {"Form_OrgNotice", 356, 539, TCut::Plain, 1, 0},
      {"Notice", 654, 365, TCut::Plain, 1, 0},
      {"notice1", 417, 251, TCut::Plain, 1, 0},
      {"notice2", 417, 275, TCut::Plain, 1, 0},
      {"Form_BlackBoard_2", 418, 252, TCut::Plain, 1, 0},
      {"Form_setauthority_1", 239, 345, TCut::Plain, 1, 0},
      {"Form_MYauthority_1", 239, 345, TCut::Plain, 1, 0},
      {"OrgLeader", 59, 20, TCut::Plain, 1, 0},
      {"Icon_drafting_1", 243, 243, TCut::Plain, 1, 0},
      {"Icon_OrgPosition", 44, 26, TCut::Plain, 1, 0},
      {"icon_portentFram_1", 28, 28, TCut::Plain, 1, 0},
      {"icon_mail_1", 20, 15, TCut::Plain, 1, 0},
      {"icon_mailGary_1", 20, 15, TCut::Plain, 1, 0},
      {"Btn_Del_B", 56, 20, TCut::Plain, 1, 0},
      {"btn_Send_B", 56, 20, TCut::Plain, 1, 0},
      {"Btn_AddNew_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_UPdata_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_deleteMail_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_sendMail_2", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_groupMail_1", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_InviteJoin_1", 61, 60, TCut::StateRows, 3, 0},
      {"btn_exitgroup_1", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_fireMember_1", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_myauthority_1", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_setauthority_1", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_Abdicate", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_edit_Rule_1", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_dismiss_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_drawpoint_1", 27, 81, TCut::StateRows, 3, 0},
      {"Btn_UpLoad_1", 44, 60, TCut::StateRows, 3, 0},
      {"Btn_readFile_1", 44, 60, TCut::StateRows, 3, 0},
  };
  // The whole table goes out first; on failure the error text is left as that call set it.
  if (!WriteSkinnedPictures(context, pictures, error)) return false;
  // Index 9 is the OrgLeader entry, counting from 0. Adding or removing an entry above it in the
  // table makes this write a different picture under the OrgLeader name, so the index has to move
  // with it.
  return WriteSampleFile(context, "pic/OrgLeader.bmp", uipics::MakePlaceholderBmp(pictures[9]),
                         error);
}

}  // namespace samplefolder
