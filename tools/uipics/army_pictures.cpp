#include "uipics/army_pictures.h"

#include <string>

namespace uipics {

const std::vector<TNamedPicture>& ArmyPictures() {
  static const std::vector<TNamedPicture> pictures = [] {
    std::vector<TNamedPicture> list = {
        {"form_modulePlus", 300, 420, TCut::Plain, 1, 0},
        {"Btn_ArmyMail", 60, 66, TCut::StateRows, 3, 0},
        {"btn_Resource", 60, 66, TCut::StateRows, 3, 0},
        {"btn_weaponry", 60, 66, TCut::StateRows, 3, 0},
        {"btn_ensign", 60, 66, TCut::StateRows, 3, 0},
        {"btn_Donate", 76, 66, TCut::StateRows, 3, 0},
        {"btn_weaponBank", 76, 66, TCut::StateRows, 3, 0},
        {"btn_module1", 24, 66, TCut::StateRows, 3, 0},
        {"Arrow_L2", 16, 48, TCut::StateRows, 3, 0},
        {"Arrow_R2", 16, 48, TCut::StateRows, 3, 0},
        {"panel9", 250, 250, TCut::Plain, 1, 0},
        {"panel16", 60, 20, TCut::Plain, 1, 0},
        {"icon_mixpaints_1", 120, 30, TCut::Plain, 1, 0},
        {"Icon_PreviewFrame", 34, 34, TCut::Plain, 1, 0},
        {"bar_H3", 12, 30, TCut::Plain, 1, 0},
        {"rail_H3", 12, 120, TCut::Plain, 1, 0},
    };
    for (int i = 1; i <= 6; ++i)
      list.push_back({"Btn_ArmyMain" + std::to_string(i), 76, 66, TCut::StateRows, 3, 0});
    for (int j = 1; j <= 11; ++j)
      list.push_back({"Btn_weapon" + std::to_string(j), 90, 72, TCut::StateRows, 3, 0});
    for (int i = 1; i <= 7; ++i)
      list.push_back({"icon_Resource" + std::to_string(i), 28, 28, TCut::Plain, 1, 0});
    for (const char* icon : {"icon_pen", "icon_drawLine", "icon_DrawRect", "icon_DrawCircle",
                             "icon_fill", "icon_Undo", "icon_Redo", "icon_Del"})
      list.push_back({icon, 20, 18, TCut::Plain, 1, 0});
    for (const char* icon : {"icon_loadFile", "icon_SaveFile", "icon_UpLoad"})
      list.push_back({icon, 24, 66, TCut::StateRows, 3, 0});
    return list;
  }();
  return pictures;
}

}  // namespace uipics
