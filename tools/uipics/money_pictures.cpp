/*
 * Serves a shared table of window skins, icons and buttons, and apart from it a single picture
 * made afresh at each call.
 */
#include "uipics/money_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& MoneyPictures() {
  // The height must divide evenly by the row count: 30 gives the arrows rows of 10, 66 gives
  // btn_Bank_Gold_L rows of 22.
  static const std::vector<TNamedPicture> pictures = {
      {"Form_BankMoney_1", 385, 210, TCut::Plain, 1, 0},
      {"icon_inn", 32, 32, TCut::Plain, 1, 0},
      {"form_INN_FNpc", 420, 330, TCut::Plain, 1, 0},
      {"SelFNpcRect", 171, 33, TCut::Plain, 1, 0},
      {"Form_ATM_Deposit", 385, 173, TCut::Plain, 1, 0},
      {"Form_ATM_Transfer", 232, 223, TCut::Plain, 1, 0},
      {"Form_ATM_List", 228, 321, TCut::Plain, 1, 0},
      {"Form_Exchange", 190, 243, TCut::Plain, 1, 0},
      // The buttons: three state rows each.
      {"arrow_up1", 17, 30, TCut::StateRows, 3, 0},
      {"arrow_dw1", 17, 30, TCut::StateRows, 3, 0},
      {"btn_YES", 56, 60, TCut::StateRows, 3, 0},
      {"btn_NO", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Bank_Gold_L", 27, 66, TCut::StateRows, 3, 0},
      {"btn_Bank_Gold_R", 27, 66, TCut::StateRows, 3, 0},
      {"Btn_List", 20, 60, TCut::StateRows, 3, 0},
  };
  return pictures;
}

// A walk over MoneyPictures does not meet this entry, so it has to be asked for separately.
TNamedPicture FeeStripPicture() {
  return {"Form_headling", 120, 13, TCut::Plain, 1, 0};
}

}  // namespace uipics
