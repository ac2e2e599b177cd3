/*
 * Keeps one constant table of uncut pictures, the large skins and the small titles and icons
 * alike, and lends it to callers.
 */
#include "uipics/home_store_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& HomeStorePictures() {
  // The two cupboard skins are both 209 wide but 155 and 179 high, so one size can't serve for
  // both.
  static const std::vector<TNamedPicture> pictures = {
      {"Form_Cupboard_1", 209, 155, TCut::Plain, 1, 0},
      {"Form_Cupboard_2", 209, 179, TCut::Plain, 1, 0},
      {"Form_IceBox_1", 225, 199, TCut::Plain, 1, 0},
      {"Form_Medical", 215, 147, TCut::Plain, 1, 0},
      {"Form_Pledge_1", 215, 249, TCut::Plain, 1, 0},
      {"Form_Bed_1", 472, 254, TCut::Plain, 1, 0},
      {"Pan_addBed_1", 200, 37, TCut::Plain, 1, 0},
      {"Form_Cabinet", 80, 40, TCut::Plain, 1, 0},
      {"Icon_Stroe_1", 64, 40, TCut::Plain, 1, 0},
      {"Icon_BookCase_1", 60, 40, TCut::Plain, 1, 0},
      {"Icon_BookDesk_1", 60, 40, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
