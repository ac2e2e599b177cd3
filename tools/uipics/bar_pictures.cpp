#include "uipics/bar_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ButtonBarPictures() {
  static const std::vector<TNamedPicture> pictures = {
      // The main bar: buttons 1..6, the attention animation of button 1 (frames of 39 x 43),
      // the furniture button and the background.
      {"Btn_11", 41, 51, TCut::Plain, 1, 0},
      {"Btn_12", 46, 51, TCut::Plain, 1, 0},
      {"Btn_13", 42, 52, TCut::Plain, 1, 0},
      {"Btn_14", 46, 49, TCut::Plain, 1, 0},
      {"Btn_15", 46, 54, TCut::Plain, 1, 0},
      {"Btn_16", 47, 51, TCut::Plain, 1, 0},
      {"Btn_11_1", 39, 172, TCut::Frames, 4, 0},
      {"Btn_BringUpFur_1", 28, 28, TCut::Plain, 1, 0},
      {"Btn_BackGround_2", 269, 37, TCut::Plain, 1, 0},
      // The function bar: buttons 1..10 (9 and 10 with their frames), the mall button and
      // the background.
      {"Btn_PlayerBattle", 36, 36, TCut::Plain, 1, 0},
      {"Btn_1", 37, 33, TCut::Plain, 1, 0},
      {"Btn_2", 37, 34, TCut::Plain, 1, 0},
      {"Btn_3", 37, 33, TCut::Plain, 1, 0},
      {"Btn_4", 37, 33, TCut::Plain, 1, 0},
      {"Btn_5", 37, 33, TCut::Plain, 1, 0},
      {"Btn_6", 38, 33, TCut::Plain, 1, 0},
      {"Btn_7", 37, 34, TCut::Plain, 1, 0},
      {"Btn_8", 36, 99, TCut::Frames, 3, 0},
      {"Btn_9", 36, 99, TCut::Frames, 3, 0},
      {"Btn_711", 37, 34, TCut::Plain, 1, 0},
      {"Btn_BackGround_1", 405, 38, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
