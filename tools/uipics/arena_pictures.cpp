/*
 * Holds a fixed table of placeholder picture descriptions for two groups of windows and hands it
 * out by reference. Each row gives a name, the size of the whole picture, how it is cut and into
 * how many pieces. There is no other state and no order of calls to keep: the table is built when
 * it is first asked for, and later calls return the same one.
 */
#include "uipics/arena_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ArenaPictures() {
  // The height covers the whole sheet, so a button with three state rows needs a height that
  // divides by 3: 168 x 141 gives three rows of 168 x 47, and 106 x 279 three of 106 x 93. Plain
  // rows have the count 1. The last value stays 0 because no row here is a nine-slice or a rail.
  static const std::vector<TNamedPicture> pictures = {
      // The arena window: the background and its pages, the chest sets (unopened _01,
      // opened _02), the tabs and buttons (three state rows each) and the vitality bar.
      {"Form_PlayerBattleBG", 356, 493, TCut::Plain, 1, 0},
      {"Form_PlayerBattleMain", 314, 370, TCut::Plain, 1, 0},
      {"Form_PlayerBattleRank", 314, 370, TCut::Plain, 1, 0},
      {"Form_MyPlayerBattleRank", 240, 70, TCut::Plain, 1, 0},
      {"Form_PlayerBattleSetting", 314, 340, TCut::Plain, 1, 0},
      {"Btn_Reward01_01", 106, 279, TCut::StateRows, 3, 0},
      {"Btn_Reward01_02", 106, 279, TCut::StateRows, 3, 0},
      {"Btn_Reward02_01", 106, 279, TCut::StateRows, 3, 0},
      {"Btn_Reward02_02", 106, 279, TCut::StateRows, 3, 0},
      {"Btn_Reward03_01", 106, 279, TCut::StateRows, 3, 0},
      {"Btn_Reward03_02", 106, 279, TCut::StateRows, 3, 0},
      {"Panel42", 136, 4, TCut::Plain, 1, 0},
      {"Btn_PlayerBattleStart", 168, 141, TCut::StateRows, 3, 0},
      {"Btn_PlayerBattleStop", 168, 141, TCut::StateRows, 3, 0},
      {"Btn_PlayerBattleRestore", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_PlayerBattleMain", 87, 63, TCut::StateRows, 3, 0},
      {"Btn_PlayerBattleRank", 87, 63, TCut::StateRows, 3, 0},
      {"Btn_PlayerBattleSetting", 87, 63, TCut::StateRows, 3, 0},
      {"Btn_PlayerBattleCheckRank", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_PlayerBattleMyRank", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_ArrowL_8a", 31, 63, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_8a", 31, 63, TCut::StateRows, 3, 0},
      // The cooperative windows.
      {"Form_ChooseCooperation", 375, 463, TCut::Plain, 1, 0},
      {"Btn_CooperationChoose", 87, 63, TCut::StateRows, 3, 0},
      {"Btn_CreateCooperation", 72, 60, TCut::StateRows, 3, 0},
      {"Btn_CooperationInfo", 60, 60, TCut::StateRows, 3, 0},
      {"Btn_CooperationPlayer", 60, 60, TCut::StateRows, 3, 0},
      {"Btn_CooperationQuit", 60, 60, TCut::StateRows, 3, 0},
      {"Icon_CooperationList", 310, 60, TCut::Plain, 1, 0},
      {"Form_CreateCooperation", 377, 463, TCut::Plain, 1, 0},
      {"Btn_Create", 56, 60, TCut::StateRows, 3, 0},
      {"Form_CooperationTeam", 317, 441, TCut::Plain, 1, 0},
      {"Icon_CooperationTeam_G", 250, 70, TCut::Plain, 1, 0},
      {"Form_ReceiveReward", 353, 251, TCut::Plain, 1, 0},
      {"Btn_Reward", 171, 513, TCut::StateRows, 3, 0},
  };
  // The vector is static, so the reference outlives the call.
  return pictures;
}

}  // namespace uipics
