#include "uipics/status_bar_pictures.h"

#include <string>

namespace uipics {

const std::vector<TNamedPicture>& StatusBarPictures() {
  static const std::vector<TNamedPicture> pictures = [] {
    std::vector<TNamedPicture> list = {
        // The status bar: its panel, the labels of its lines, its two buttons (three state
        // rows), the VIP badges and their digit strips (ten 13 x 15 cells side by side).
        {"Main_Status_1", 148, 190, TCut::Plain, 1, 0},
        {"Main_Word_Lv", 28, 14, TCut::Plain, 1, 0},
        {"Main_Word_Hp", 30, 12, TCut::Plain, 1, 0},
        {"Main_Word_Sp", 30, 12, TCut::Plain, 1, 0},
        {"Main_Word_Exp", 30, 12, TCut::Plain, 1, 0},
        {"Main_Word_Gold", 30, 12, TCut::Plain, 1, 0},
        {"Btn_Discussion_1", 22, 66, TCut::StateRows, 3, 0},
        {"Btn_Allrecovery_1", 22, 66, TCut::StateRows, 3, 0},
        {"icon_vip_1", 30, 20, TCut::Plain, 1, 0},
        {"icon_svip_1", 30, 20, TCut::Plain, 1, 0},
        {"icon_vvip_1", 30, 20, TCut::Plain, 1, 0},
        {"Num_Vip_1", 130, 15, TCut::StateColumns, 10, 0},
        {"Num_SVip_1", 130, 15, TCut::StateColumns, 10, 0},
        {"Num_VVip_1", 130, 15, TCut::StateColumns, 10, 0},
        // The small pet panel's parts; its level strip is ten 5 x 6 glyphs under each other.
        {"Word_Hp_1", 12, 6, TCut::Plain, 1, 0},
        {"Word_Sp_1", 12, 6, TCut::Plain, 1, 0},
        {"Word_Lv_1", 14, 6, TCut::Plain, 1, 0},
        {"Pet_Bmp_Hp", 27, 3, TCut::Plain, 1, 0},
        {"Pet_Bmp_Sp", 27, 3, TCut::Plain, 1, 0},
        {"Pet_Bmp_Exp", 27, 2, TCut::Plain, 1, 0},
        {"Pet_Frame_Exp", 29, 4, TCut::Plain, 1, 0},
        {"Pet_Percent_Exp", 6, 6, TCut::Plain, 1, 0},
        {"Pet_Num_Lv_White_1", 5, 60, TCut::Frames, 10, 0},
        {"Pet_Num_Lv_Black_1", 5, 60, TCut::Frames, 10, 0},
        // The hot-key bar in its three layouts, its buttons and page numbers.
        {"Form_HotKey_V", 56, 274, TCut::Plain, 1, 0},
        {"Form_HotKey_H", 274, 56, TCut::Plain, 1, 0},
        {"Form_HotKey_Mini", 39, 38, TCut::Plain, 1, 0},
        {"Btn_Window_1", 19, 54, TCut::StateRows, 3, 0},
        {"Btn_ArrowL_3", 11, 27, TCut::StateRows, 3, 0},
        {"Btn_ArrowR_3", 11, 27, TCut::StateRows, 3, 0},
        // The making timer under the player: its frame and the bar it fills (47 x 3).
        {"Panel_makeThingTimeForm_1", 49, 5, TCut::Plain, 1, 0},
        {"Panel_makeThingTime_1", 47, 3, TCut::Plain, 1, 0},
    };
    for (int page = 1; page <= 3; ++page)
      list.push_back({"HotKeyPage_" + std::to_string(page), 10, 10, TCut::Plain, 1, 0});
    return list;
  }();
  return pictures;
}

}  // namespace uipics
