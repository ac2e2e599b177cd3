/*
 * Gathers skins, tab and button strips and a digit strip in one constant table that callers read
 * by reference.
 */
#include "uipics/ranking_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& RankingPictures() {
  // The 60-wide buttons come in two heights that are easy to mix up: 63 makes three rows of 21, 60
  // makes three rows of 20. The digit strip is 140 high for ten frames, so a digit is 10 x 14.
  static const std::vector<TNamedPicture> pictures = {
      {"Form_PlayerTitle", 236, 280, TCut::Plain, 1, 0},
      {"Btn_Apply1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Apply2", 56, 60, TCut::StateRows, 3, 0},
      {"Title_12", 48, 16, TCut::Plain, 1, 0},
      {"Form_Top100_1", 356, 523, TCut::Plain, 1, 0},
      {"Form_Top100_2", 356, 523, TCut::Plain, 1, 0},
      {"Btn_TopLV_1", 60, 63, TCut::StateRows, 3, 0},
      {"Btn_TopGold_1", 60, 63, TCut::StateRows, 3, 0},
      {"Btn_TopQA_1", 60, 63, TCut::StateRows, 3, 0},
      {"Btn_TopPK_1", 60, 63, TCut::StateRows, 3, 0},
      {"Btn_TopDEvent_1", 60, 63, TCut::StateRows, 3, 0},
      {"Btn_TopDamage_1", 60, 63, TCut::StateRows, 3, 0},
      {"Btn_TopPK_a", 60, 60, TCut::StateRows, 3, 0},
      {"Btn_TopPK_b", 60, 60, TCut::StateRows, 3, 0},
      {"Btn_TopDPK_1", 60, 60, TCut::StateRows, 3, 0},
      {"Btn_TopDPK_2", 60, 60, TCut::StateRows, 3, 0},
      {"DEventBg_1", 310, 290, TCut::Plain, 1, 0},
      // The damage digits 0 to 9 under each other.
      {"Num_YellowRed10_4", 10, 140, TCut::Frames, 10, 0},
  };
  return pictures;
}

}  // namespace uipics
