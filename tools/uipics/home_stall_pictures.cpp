/*
 * Holds one constant table of whole, uncut window pictures and hands it out by reference.
 */
#include "uipics/home_stall_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& HomeStallPictures() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<TNamedPicture> pictures = {
      {"Form_setPrice_1", 209, 87, TCut::Plain, 1, 0},
      {"Form_BuyItemInHome_1", 223, 223, TCut::Plain, 1, 0},
      {"Form_Vendingmachine_1", 408, 425, TCut::Plain, 1, 0},
      {"Form_EggMachine_1", 223, 277, TCut::Plain, 1, 0},
      {"Form_EggMachine_2", 223, 277, TCut::Plain, 1, 0},
      {"Panel_itemGr_10_1", 176, 74, TCut::Plain, 1, 0},
      {"Panel27", 90, 18, TCut::Plain, 1, 0},
      {"Form_StallCase_1", 232, 181, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
