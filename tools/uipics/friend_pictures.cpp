#include "uipics/friend_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& FriendPictures() {
  static const std::vector<TNamedPicture> pictures = {
      // The friends window in its plain and tall layouts, its rows' and state buttons.
      {"form_Mail", 290, 414, TCut::Plain, 1, 0},
      {"form_Mailplus", 290, 444, TCut::Plain, 1, 0},
      {"btn_Mail", 70, 75, TCut::StateRows, 3, 0},
      {"btn_DeleteFriend", 70, 75, TCut::StateRows, 3, 0},
      {"Btn_State0", 70, 75, TCut::StateRows, 3, 0},
      {"Btn_State1", 70, 75, TCut::StateRows, 3, 0},
      {"Btn_State2", 70, 75, TCut::StateRows, 3, 0},
      {"Btn_State3", 70, 75, TCut::StateRows, 3, 0},
      {"Btn_FriendMail", 55, 90, TCut::StateRows, 3, 0},
      {"Btn_ArmyMail1", 70, 75, TCut::StateRows, 3, 0},
      {"online", 14, 14, TCut::Plain, 1, 0},
      {"offline", 14, 14, TCut::Plain, 1, 0},
      {"Away", 14, 14, TCut::Plain, 1, 0},
      {"OnBusy", 14, 14, TCut::Plain, 1, 0},
      // The rows' level label and the new-mail mark (two frames, 25 pixels apart).
      {"Icon_LV", 17, 12, TCut::Plain, 1, 0},
      {"anim_Gotmail", 70, 50, TCut::StateRows, 2, 0},
      // The mail box, the composer and the readers.
      {"Form_MailBox_1", 602, 391, TCut::Plain, 1, 0},
      {"Icon_MailBoxTitleMash_1", 40, 20, TCut::Plain, 1, 0},
      {"Form_MailSend_1", 249, 355, TCut::Plain, 1, 0},
      {"form_MailReceive_1", 253, 371, TCut::Plain, 1, 0},
      {"Btn_MailBoxTab_1", 64, 63, TCut::StateRows, 3, 0},
      {"Btn_MailBoxTab_2", 64, 63, TCut::StateRows, 3, 0},
      {"btn_Clear_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_PastMail_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_NextMail_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_PrevMail_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_reply_1", 56, 60, TCut::StateRows, 3, 0},
      {"icon_NextMail_1", 56, 20, TCut::Plain, 1, 0},
      {"icon_PrevMail_1", 56, 20, TCut::Plain, 1, 0},
      {"form_invitation2", 215, 225, TCut::Plain, 1, 0},
      {"icon_bado02", 32, 32, TCut::Plain, 1, 0},
      // The block list (its window is the organisation window's module picture).
      {"btn_unBlock", 44, 60, TCut::StateRows, 3, 0},
      {"btn_Block", 44, 75, TCut::StateRows, 3, 0},
      // The blacklist and the charm magnet.
      {"form_BlackNameList", 264, 415, TCut::Plain, 1, 0},
      {"Btn_Delete_1", 43, 60, TCut::StateRows, 3, 0},
      {"Form_Magnet_1", 228, 399, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
