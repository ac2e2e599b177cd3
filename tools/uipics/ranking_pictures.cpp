#include "uipics/ranking_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& RankingPictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Form_PlayerTitle", 236, 280, TCut::Plain, 1, 0},
      {"Btn_Apply1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Apply2", 56, 60, TCut::StateRows, 3, 0},
      {"Title_12", 48, 16, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
