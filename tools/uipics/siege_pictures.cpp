/*
 * Holds two uncut window pictures in a table that is built once and shared.
 */
#include "uipics/siege_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& SiegePictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Form_Warehouse", 440, 470, TCut::Plain, 1, 0},
      {"form_task", 605, 354, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
