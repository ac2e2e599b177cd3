/*
 * Lists whole window skins beside pictures cut into rows or frames, in one table built once.
 */
#include "uipics/household_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& HouseholdPictures() {
  // A cut picture's height covers all its parts: Btn_AddFish is 48 high for three rows of 16,
  // Btn_DelFish 84 for three of 28.
  static const std::vector<TNamedPicture> pictures = {
      {"Form1_doorplate_1", 209, 87, TCut::Plain, 1, 0},
      {"Form_BlackBoard_1", 418, 328, TCut::Plain, 1, 0},
      {"Btn_Delete_1", 43, 60, TCut::StateRows, 3, 0},
      {"Portrait3a", 227, 170, TCut::Plain, 1, 0},
      {"fishbow", 550, 370, TCut::Plain, 1, 0},
      {"Btn_AddFish", 30, 48, TCut::StateRows, 3, 0},
      {"Btn_DelFish", 30, 84, TCut::StateRows, 3, 0},
      {"Icon_Bubble_2", 20, 80, TCut::Frames, 4, 0},
      {"FormBuyFish", 243, 252, TCut::Plain, 1, 0},
      {"FormDelFish", 243, 252, TCut::Plain, 1, 0},
      {"Btn_ok_1", 56, 60, TCut::StateRows, 3, 0},
      {"Fishbowl_Explan_Form", 349, 509, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
