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
      // The tile mini-map's skin and its backgrounds by scene kind; the reload button.
      {"MiniMapForm", 226, 144, TCut::NineSlice, 1, 4},
      {"MiniMap_1", 212, 131, TCut::Plain, 1, 0},
      {"MiniMap_2", 212, 131, TCut::Plain, 1, 0},
      {"MiniMap_3", 212, 131, TCut::Plain, 1, 0},
      {"MiniMap_4", 212, 131, TCut::Plain, 1, 0},
      {"MiniMap_5", 212, 131, TCut::Plain, 1, 0},
      {"Btn_Reload", 19, 54, TCut::StateRows, 3, 0},
      {"Icon_Sign_1", 11, 11, TCut::Plain, 1, 0},
      {"Icon_Sign_2", 11, 11, TCut::Plain, 1, 0},
      {"Icon_Sign_3", 11, 11, TCut::Plain, 1, 0},
      // A place of the globe windows.
      {"GlobaBtn", 18, 51, TCut::StateRows, 3, 0},
      // The way mark: normal and pointed at, over a spare row.
      {"WayMark", 48, 72, TCut::Frames, 3, 0},
  };
  return pictures;
}

}  // namespace uipics
