/*
 * Describes window skins, icons and three-row buttons by name and size in one constant table. The
 * table is filled on the first call, and later calls return the same one. An entry carries no
 * pixels, only what is needed to paint or cut the picture.
 */
#include "uipics/paid_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& PaidPictures() {
  // The sizes are those of the whole picture, so a button's own height is a third of the number:
  // btn_PayChannel_1 at 120 has rows of 40, Btn_VipUseAll at 72 rows of 24, Btn_Close_s_3 at 54
  // rows of 18.
  static const std::vector<TNamedPicture> pictures = {
      {"Form_ReFill_1", 311, 247, TCut::Plain, 1, 0},
      {"form_ReFill_2", 311, 247, TCut::Plain, 1, 0},
      {"Form_Exchange2", 264, 193, TCut::Plain, 1, 0},
      {"Form_VIP", 341, 223, TCut::Plain, 1, 0},
      {"Panel43", 213, 16, TCut::Plain, 1, 0},
      {"Form_GiftExchange_1", 447, 293, TCut::Plain, 1, 0},
      {"Form_mobile", 409, 451, TCut::Plain, 1, 0},
      {"icon_SelectFeather", 200, 60, TCut::Plain, 1, 0},
      {"icon_SelectTreasure", 200, 60, TCut::Plain, 1, 0},
      {"icon_Feather1", 32, 32, TCut::Plain, 1, 0},
      {"icon_Feather2", 32, 32, TCut::Plain, 1, 0},
      {"icon_Feather3", 32, 32, TCut::Plain, 1, 0},
      {"icon_Feather4", 32, 32, TCut::Plain, 1, 0},
      {"Icon_Exchange_1", 90, 20, TCut::Plain, 1, 0},
      {"Icon_Exchange_2", 90, 20, TCut::Plain, 1, 0},
      {"Icon_Exchange_3", 90, 20, TCut::Plain, 1, 0},
      {"Icon_ExchangeMark_1", 16, 16, TCut::Plain, 1, 0},
      // The buttons: three state rows each.
      {"btn_PayChannel_1", 110, 120, TCut::StateRows, 3, 0},
      {"btn_PayChannel_2", 110, 120, TCut::StateRows, 3, 0},
      {"btn_Element_1", 28, 84, TCut::StateRows, 3, 0},
      {"btn_Element_2", 28, 84, TCut::StateRows, 3, 0},
      {"btn_Element_3", 28, 84, TCut::StateRows, 3, 0},
      {"btn_Element_4", 28, 84, TCut::StateRows, 3, 0},
      {"btn_cancel", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_VipUseAll", 80, 72, TCut::StateRows, 3, 0},
      {"Btn_VipReward_1", 80, 72, TCut::StateRows, 3, 0},
      {"Btn_GiftExchange_1", 80, 60, TCut::StateRows, 3, 0},
      {"Btn_Close_s_3", 18, 54, TCut::StateRows, 3, 0},
  };
  return pictures;
}

}  // namespace uipics
