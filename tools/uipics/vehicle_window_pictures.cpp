/*
 * Lists window and panel pictures by name and pixel size. None is divided into states, so PartsOf
 * returns one rectangle covering the whole picture for each entry.
 */
#include "uipics/vehicle_window_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& VehicleWindowPictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Form_FixTraffic", 253, 313, TCut::Plain, 1, 0},
      {"Form_StoreTank_1", 215, 300, TCut::Plain, 1, 0},
      {"Form_CarCase", 380, 451, TCut::Plain, 1, 0},
      {"Form_Display", 71, 40, TCut::Plain, 1, 0},
      {"Form_Parkinglot", 109, 38, TCut::Plain, 1, 0},
      {"panel_restrainCarCase_1", 170, 150, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
