/*
 * Puts the skins, icons and buttons of the pet windows into one constant table, which is built
 * once and shared by its callers.
 */
#include "uipics/pet_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& PetWindowPictures() {
  // With three state rows, the 24 x 72 arrows show as 24 x 24 squares and the 80 x 54 buttons as
  // 80 x 18. The count and the height have to change together.
  static const std::vector<TNamedPicture> pictures = {
      {"Form_Inn_1", 472, 476, TCut::Plain, 1, 0},
      {"Icon_Inn_1", 24, 24, TCut::Plain, 1, 0},
      {"Btn_ArrowL_8", 24, 72, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_8", 24, 72, TCut::StateRows, 3, 0},
      {"Form_PetCage", 247, 249, TCut::Plain, 1, 0},
      {"Form_PetStatus", 90, 64, TCut::Plain, 1, 0},
      {"Btn_AssignRest_1", 80, 54, TCut::StateRows, 3, 0},
      {"Btn_AssignFight_1", 80, 54, TCut::StateRows, 3, 0},
      {"Btn_AssignRide_1", 80, 54, TCut::StateRows, 3, 0},
      // The element icons beside the pets' names (none, earth, water, fire, wind).
      {"Icon_Element_0_1", 16, 16, TCut::Plain, 1, 0},
      {"Icon_Element_1_1", 16, 16, TCut::Plain, 1, 0},
      {"Icon_Element_2_1", 16, 16, TCut::Plain, 1, 0},
      {"Icon_Element_3_1", 16, 16, TCut::Plain, 1, 0},
      {"Icon_Element_4_1", 16, 16, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
