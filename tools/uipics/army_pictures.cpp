/*
 * Builds one list of placeholder picture descriptions for a family of windows, partly from a
 * literal table and partly from loops that make numbered names or give several names one size. A
 * lambda fills the list on the first call; the result is then kept as a constant that later calls
 * share. The names have to match exactly what asks for them, so the loop bounds and the spelling
 * of each prefix matter as much as the sizes.
 */
#include "uipics/army_pictures.h"

#include <string>

namespace uipics {

const std::vector<TNamedPicture>& ArmyPictures() {
  // The lambda is called on the spot, which lets the list grow by push_back and still end up
  // const. It runs once, when the static is initialised.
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
    // The bounds are inclusive and start at 1: this adds Btn_ArmyMain1 to Btn_ArmyMain6, each with
    // three rows of 76 x 22.
    for (int i = 1; i <= 6; ++i)
      list.push_back({"Btn_ArmyMain" + std::to_string(i), 76, 66, TCut::StateRows, 3, 0});
    // These rows are taller than the tabs' rows: 72 / 3 = 24 pixels.
    for (int j = 1; j <= 11; ++j)
      list.push_back({"Btn_weapon" + std::to_string(j), 90, 72, TCut::StateRows, 3, 0});
    for (int i = 1; i <= 7; ++i)
      list.push_back({"icon_Resource" + std::to_string(i), 28, 28, TCut::Plain, 1, 0});
    for (const char* icon : {"icon_pen", "icon_drawLine", "icon_DrawRect", "icon_DrawCircle",
                             "icon_fill", "icon_Undo", "icon_Redo", "icon_Del"})
      list.push_back({icon, 20, 18, TCut::Plain, 1, 0});
    // Unlike the drawing icons above, these have three state rows of 24 x 22 in spite of their
    // icon prefix.
    for (const char* icon : {"icon_loadFile", "icon_SaveFile", "icon_UpLoad"})
      list.push_back({icon, 24, 66, TCut::StateRows, 3, 0});
    // The member list, the command, founding, rules and alliance windows.
    for (int a = 1; a <= 4; ++a)
      list.push_back({"Btn_ArmyList" + std::to_string(a), 22, 60, TCut::StateRows, 3, 0});
    // The trailing underscore makes this a name of its own beside Btn_ArmyList2, which the loop
    // has already added.
    list.push_back({"Btn_ArmyList2_", 22, 60, TCut::StateRows, 3, 0});
    for (const char* button : {"Btn_cmd1", "Btn_cmd1_"})
      list.push_back({button, 76, 66, TCut::StateRows, 3, 0});
    // Each number adds a pair: a button with state rows and a plain icon of 20 x 20.
    for (int k = 1; k <= 4; ++k) {
      list.push_back({"btn_ArmyType" + std::to_string(k), 76, 66, TCut::StateRows, 3, 0});
      list.push_back({"Icon_ArmyType" + std::to_string(k), 20, 20, TCut::Plain, 1, 0});
    }
    for (const char* icon : {"icon_ArmyCmd1", "icon_ArmyCmd2"})
      list.push_back({icon, 24, 24, TCut::Plain, 1, 0});
    list.push_back({"icon_TaskMaster", 20, 20, TCut::Plain, 1, 0});
    list.push_back({"Form_CreatArmyGroup_1", 260, 140, TCut::Plain, 1, 0});
    list.push_back({"Form_EditRule_1", 300, 260, TCut::Plain, 1, 0});
    list.push_back({"icon_AllyInfo", 340, 24, TCut::Plain, 1, 0});
    for (const char* button :
         {"Btn_DisableAllyFunc", "Btn_EnableAllyFunc", "Btn_UpdateAllyInfo", "btn_LeaveAlly"})
      list.push_back({button, 90, 60, TCut::StateRows, 3, 0});
    // The duty window, the donation window and the weapon bank.
    for (int s = 1; s <= 8; ++s)
      list.push_back({"icon_task" + std::to_string(s), 20, 20, TCut::Plain, 1, 0});
    list.push_back({"form_Donate", 422, 320, TCut::Plain, 1, 0});
    // The numbers are listed one by one because they are not a full run: 36965 is absent. Each
    // name also ends in s, as in icon_36964s.
    for (int number : {36964, 36967, 36966, 36961, 36960, 36963, 36962})
      list.push_back({"icon_" + std::to_string(number) + "s", 28, 28, TCut::Plain, 1, 0});
    for (const char* icon : {"icon_armyWareHouse", "icon_withDraw", "icon_weaponry"})
      list.push_back({icon, 180, 20, TCut::Plain, 1, 0});
    return list;
  }();
  return pictures;
}

}  // namespace uipics
