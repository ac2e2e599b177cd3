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
