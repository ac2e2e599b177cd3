#include "uipics/service_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ServicePictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Form_Career", 420, 539, TCut::Plain, 1, 0},
      {"Form_BeforeCareer", 323, 539, TCut::Plain, 1, 0},
      {"Icon_WarTotem", 121, 115, TCut::Plain, 1, 0},
      {"Icon_MagicTotem", 122, 115, TCut::Plain, 1, 0},
      {"Form_EightTwelve", 409, 525, TCut::Plain, 1, 0},
      {"Btn_Buy_1", 56, 60, TCut::StateRows, 3, 0},
      {"Form_SkillTree1", 620, 460, TCut::Plain, 1, 0},
      {"Form_SkillTree2", 620, 460, TCut::Plain, 1, 0},
      {"Form_SkillTree3", 620, 460, TCut::Plain, 1, 0},
      {"Form_SkillTree4", 620, 460, TCut::Plain, 1, 0},
      {"Form_SkillTree5", 620, 460, TCut::Plain, 1, 0},
      {"form_npcSkillTree", 380, 272, TCut::Plain, 1, 0},
      // The page buttons and the node frames: four 28 x 28 (32 x 32) state rows.
      {"btn_Element1", 28, 112, TCut::StateRows, 4, 0},
      {"btn_Element2", 28, 112, TCut::StateRows, 4, 0},
      {"btn_Element3", 28, 112, TCut::StateRows, 4, 0},
      {"btn_Element4", 28, 112, TCut::StateRows, 4, 0},
      {"btn_Element5", 28, 112, TCut::StateRows, 4, 0},
      {"btn_blank", 32, 128, TCut::StateRows, 4, 0},
      {"btn_blank1", 32, 128, TCut::StateRows, 4, 0},
      {"btn_Readme", 56, 60, TCut::StateRows, 3, 0},
      {"icon_levelUp", 30, 55, TCut::StateRows, 5, 0},
      {"icon_sk14026", 32, 32, TCut::Plain, 1, 0},
      {"icon_sk11003", 32, 32, TCut::Plain, 1, 0},
      {"icon_sk11002", 32, 32, TCut::Plain, 1, 0},
      {"icon_SKILLINFO", 60, 24, TCut::Plain, 1, 0},
      // Auto-play: its window with the bars' filled and empty pictures and the slider thumb,
      // the battle-plan window's two faces, tabs, target buttons and the picker's frame.
      {"form_autoPlay_1", 227, 501, TCut::Plain, 1, 0},
      {"Btn_Stop_2", 39, 60, TCut::StateRows, 3, 0},
      {"Btn_PlusSet", 61, 60, TCut::StateRows, 3, 0},
      {"bar_w4", 10, 30, TCut::StateRows, 3, 0},
      {"Panel40", 68, 8, TCut::Plain, 1, 0},
      {"Panel41", 70, 10, TCut::Plain, 1, 0},
      {"Form_AutoPlayerPlus_1", 240, 489, TCut::Plain, 1, 0},
      {"Form_AutoPlayerPlus_2", 240, 489, TCut::Plain, 1, 0},
      {"Icon_AutoTab_1", 66, 63, TCut::StateRows, 3, 0},
      {"Icon_AutoTab_2", 66, 63, TCut::StateRows, 3, 0},
      {"Icon_AutoTab_3", 66, 63, TCut::StateRows, 3, 0},
      {"Btn_Role_1", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_Role_2", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_Role_3", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_Role_4", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_Smaller", 43, 60, TCut::StateRows, 3, 0},
      {"Btn_Surpass", 43, 60, TCut::StateRows, 3, 0},
      {"Icon_To", 20, 14, TCut::Plain, 1, 0},
      {"Icon_sk60022s", 30, 30, TCut::Plain, 1, 0},
      {"Icon_sk60021s", 30, 30, TCut::Plain, 1, 0},
      {"Icon_sk60041s", 30, 30, TCut::Plain, 1, 0},
      // The home service windows: the piano with its pressed keys, the two gas tanks with
      // their gauges and store button, the partner crafting and the look transfer windows.
      {"Piano", 317, 200, TCut::Plain, 1, 0},
      {"Piano_do", 42, 194, TCut::Plain, 1, 0},
      {"Piano_re", 42, 194, TCut::Plain, 1, 0},
      {"Piano_mi", 42, 194, TCut::Plain, 1, 0},
      {"Piano_fa", 43, 194, TCut::Plain, 1, 0},
      {"Piano_sol", 43, 194, TCut::Plain, 1, 0},
      {"Piano_la", 43, 194, TCut::Plain, 1, 0},
      {"Piano_ci", 43, 194, TCut::Plain, 1, 0},
      {"Form_GasCan2", 333, 481, TCut::Plain, 1, 0},
      {"Form_SmallGasCan", 331, 481, TCut::Plain, 1, 0},
      {"GasCanCap", 83, 100, TCut::Plain, 1, 0},
      {"SmallGasCan", 83, 75, TCut::Plain, 1, 0},
      {"Btn_Gas", 61, 60, TCut::StateRows, 3, 0},
      {"Btn_Cancel_2", 56, 60, TCut::StateRows, 3, 0},
      {"Form_NPCMake", 247, 289, TCut::Plain, 1, 0},
      {"Form_BodyOff_1", 397, 389, TCut::Plain, 1, 0},
      {"Btn_confirm_1_g", 56, 20, TCut::Plain, 1, 0},
      // Levelling for hire: the contract window with its expand and use buttons, the memory
      // card window with its rows' cancel button, time and mail icons; express delivery: its
      // window, the name panel and the send, stop and name-list buttons (the balloon's
      // window and the close, OK and check boxes are the friends' and the boxes').
      {"Form_InsteadEcis", 228, 381, TCut::Plain, 1, 0},
      {"Btn_Expand", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Use", 56, 60, TCut::StateRows, 3, 0},
      {"Form_MemCard2", 371, 397, TCut::Plain, 1, 0},
      {"Btn_UnCachet_2", 56, 60, TCut::StateRows, 3, 0},
      {"icon_Time_1", 21, 63, TCut::StateRows, 3, 0},
      {"Form_Express_1", 299, 460, TCut::Plain, 1, 0},
      {"Form_Express_2", 228, 322, TCut::Plain, 1, 0},
      {"Btn_SendOut_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Stop_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_nameList_1", 56, 60, TCut::StateRows, 3, 0},
      // The item service windows: rename, dye with its arrows, restore button and the four
      // kinds' icons, repair, tent style, the chaos crystal with the ring's two fires (four
      // frames each), and the material query with its query button.
      {"Form_ChangeRoleName", 394, 434, TCut::Plain, 1, 0},
      {"Form_ChangeColor_1", 258, 323, TCut::Plain, 1, 0},
      {"Btn_ArrowL_2", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_2", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_primal_1", 56, 60, TCut::StateRows, 3, 0},
      {"Icon_hair", 32, 32, TCut::Plain, 1, 0},
      {"Icon_Skin", 32, 32, TCut::Plain, 1, 0},
      {"icon_eye", 32, 32, TCut::Plain, 1, 0},
      {"Icon_Part_3", 32, 32, TCut::Plain, 1, 0},
      {"Form_Repair", 175, 183, TCut::Plain, 1, 0},
      {"ChangCamp_Form", 243, 343, TCut::Plain, 1, 0},
      {"Form_ConfuseStone", 243, 360, TCut::Plain, 1, 0},
      {"PotentialFire1", 64, 26, TCut::Plain, 1, 0},
      {"PotentialFire3", 64, 26, TCut::Plain, 1, 0},
      {"Form_Alchemist", 221, 372, TCut::Plain, 1, 0},
      {"Btn_Query", 56, 60, TCut::StateRows, 3, 0},
      // The potential windows with the dial's mark and its small fire; the picnic and
      // experience boxes.
      {"Form_Potential_1", 299, 520, TCut::Plain, 1, 0},
      {"Form_Potential_2", 299, 460, TCut::Plain, 1, 0},
      {"Icon_PotentialMark_1", 16, 16, TCut::Plain, 1, 0},
      {"PotentialFire2", 32, 14, TCut::Plain, 1, 0},
      {"Form_Picnic", 223, 195, TCut::Plain, 1, 0},
      {"Form_ExpBox", 223, 195, TCut::Plain, 1, 0},
      // The item bank, the collection book and the blueprint view's three layouts with its
      // close buttons.
      {"Form_itemBank_1", 421, 481, TCut::Plain, 1, 0},
      {"Form_Cellection_1", 463, 367, TCut::Plain, 1, 0},
      {"Form_blueprint_1", 619, 405, TCut::Plain, 1, 0},
      {"Form_blueprint_2", 471, 378, TCut::Plain, 1, 0},
      {"Form_blueprint_3", 316, 378, TCut::Plain, 1, 0},
      {"Btn_Close_3", 34, 54, TCut::StateRows, 3, 0},
      {"Btn_Close_s_2", 13, 39, TCut::StateRows, 3, 0},
  };
  return pictures;
}

}  // namespace uipics
