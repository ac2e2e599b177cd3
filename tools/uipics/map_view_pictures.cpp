#include "uipics/map_view_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& MapViewPictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"panel17", 50, 50, TCut::NineSlice, 1, 3},
      {"btn_015", 14, 42, TCut::StateRows, 3, 0},
      {"btn_016", 14, 42, TCut::StateRows, 3, 0},
      {"Btn_Arrow_nW", 10, 30, TCut::StateRows, 3, 0},
      {"Btn_Arrow_n", 10, 30, TCut::StateRows, 3, 0},
      {"Btn_Arrow_nE", 10, 30, TCut::StateRows, 3, 0},
      {"Btn_Arrow_w", 10, 30, TCut::StateRows, 3, 0},
      {"Btn_Arrow_e", 10, 30, TCut::StateRows, 3, 0},
      {"Btn_Arrow_SW", 10, 30, TCut::StateRows, 3, 0},
      {"Btn_Arrow_s", 10, 30, TCut::StateRows, 3, 0},
      {"Btn_Arrow_sE", 10, 30, TCut::StateRows, 3, 0},
      {"Icon_GPS", 14, 14, TCut::Plain, 1, 0},
      // The marker is the part (0, 20)-(9, 30) of a strip of three.
      {"Icon_ThrowDown", 9, 30, TCut::Frames, 3, 0},
  };
  return pictures;
}

}  // namespace uipics
