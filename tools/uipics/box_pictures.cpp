#include "uipics/box_pictures.h"

#include "picwriters/pic_writers.h"

namespace uipics {

const std::vector<TNamedPicture>& BoxPictures() {
  static const std::vector<TNamedPicture> pictures = {
      // The talk boxes' skins: the wide ones and the small one of skin 2.
      {"Form_Talk_1", 768, 169, TCut::Plain, 1, 0},
      {"Form_Talk_2", 768, 169, TCut::Plain, 1, 0},
      {"Form_Talk_3", 332, 168, TCut::NineSlice, 1, 31},
      // The box's buttons: three 56 x 20 state rows.
      {"btn_ok_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_cancel_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Close_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_confirm_1", 56, 60, TCut::StateRows, 3, 0},
      // The choice list's rail.
      {"rail_H4", 13, 170, TCut::Rail, 1, 10},
      // The closing prompt and the command menus.
      {"panel15", 50, 50, TCut::NineSlice, 1, 15},
      {"editorBG", 50, 20, TCut::Plain, 1, 0},
      {"btn_module_1", 30, 90, TCut::NineSlice, 3, 6},
      {"form_module", 200, 180, TCut::NineSlice, 1, 20},
      {"Panel3", 100, 100, TCut::NineSlice, 1, 22},
      // The skin windows and the picture viewer.
      {"form_module_1", 218, 218, TCut::NineSlice, 1, 30},
      {"panel10", 50, 50, TCut::NineSlice, 1, 7},
      {"Btn_Close_S_1", 18, 54, TCut::StateRows, 3, 0},
      {"icon_Skin_1", 32, 32, TCut::Plain, 1, 0},
      {"Form_SelectMsgForm_1", 351, 387, TCut::Plain, 1, 0},
      {"btn_Check_1", 16, 48, TCut::StateRows, 3, 0},
      {"btn_UnCheck_1", 16, 48, TCut::StateRows, 3, 0},
      {"Btn_NextPage_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_PrePage_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Minimize_1", 16, 48, TCut::StateRows, 3, 0},
      // The options window, its channel and figure-information windows.
      {"Form_System_2", 388, 451, TCut::Plain, 1, 0},
      {"icon_System", 32, 32, TCut::Plain, 1, 0},
      {"Btn_On_1", 39, 60, TCut::StateRows, 3, 0},
      {"Btn_Off_1", 39, 60, TCut::StateRows, 3, 0},
      {"Btn_setup_1", 39, 60, TCut::StateRows, 3, 0},
      {"Btn_ArrowL_4", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_4", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowL_5", 17, 51, TCut::StateRows, 3, 0},
      {"Btn_ArrowR_5", 17, 51, TCut::StateRows, 3, 0},
      {"Panel29", 100, 12, TCut::Plain, 1, 0},
      {"Panel30", 96, 6, TCut::Plain, 1, 0},
      {"Btn_ExchangeLockSet", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_SetAccount", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_OfficialWeb_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_Readme_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_SetMsgForm", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_ReTurn_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_ChangePassword_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_CheckNumber_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_Logout_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_Exit_2", 71, 60, TCut::StateRows, 3, 0},
      {"btn_ReFill_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_Exchange_2", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_Vip_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_NewebPay_1", 71, 60, TCut::StateRows, 3, 0},
      {"Form_channel_1", 169, 237, TCut::Plain, 1, 0},
      {"Form_Huminfo_1", 186, 379, TCut::Plain, 1, 0},
      {"Btn_OK_2", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Close_2", 56, 60, TCut::StateRows, 3, 0},
      {"icon_check_1", 16, 16, TCut::Plain, 1, 0},
      // The mini-games' start windows, at the sizes the start window lays them out.
      {"Throw_Exp_Form", 388, 507, TCut::Plain, 1, 0},
      {"HitMouse_Exp_Form", 331, 483, TCut::Plain, 1, 0},
      {"HitRabit_Exp_Form", 331, 483, TCut::Plain, 1, 0},
      {"HitTurtle_Exp_Form", 331, 483, TCut::Plain, 1, 0},
      {"Hunt_Exp_Form", 345, 483, TCut::Plain, 1, 0},
      {"Sheep_Exp_Form", 409, 507, TCut::Plain, 1, 0},
      {"Pig_Exp_Form", 409, 507, TCut::Plain, 1, 0},
      {"MiniGame_Explan_Form", 409, 525, TCut::Plain, 1, 0},
      {"TrunEgg_Exp_Form", 409, 525, TCut::Plain, 1, 0},
      {"Doll_Exp_Form", 409, 525, TCut::Plain, 1, 0},
      {"Slotmach_Exp_Form", 409, 525, TCut::Plain, 1, 0},
      {"Boxing_Exp_Form", 409, 525, TCut::Plain, 1, 0},
      {"Mario_Exp_Form", 409, 525, TCut::Plain, 1, 0},
      {"MiniGame_Lucky_Form", 409, 525, TCut::Plain, 1, 0},
      {"MemGame_Exp", 409, 525, TCut::Plain, 1, 0},
      {"MiniGame_Poke_Form", 409, 525, TCut::Plain, 1, 0},
      {"MiniGame_Pumpkin_Form", 409, 525, TCut::Plain, 1, 0},
      {"MiniGame_Gobang_Form", 409, 525, TCut::Plain, 1, 0},
      {"MiniGame_DigHole_Form", 409, 525, TCut::Plain, 1, 0},
      {"MiniGame_TG_Form", 409, 525, TCut::Plain, 1, 0},
      // Their start buttons and the exit panel's buttons: three state rows each.
      {"btn_Start_1", 56, 60, TCut::StateRows, 3, 0},
      {"ThrowGame_Exit_Btn", 74, 120, TCut::StateRows, 3, 0},
      {"MiniGame_Exit_Btn", 74, 120, TCut::StateRows, 3, 0},
      {"HitMouse_Exit_Btn", 74, 120, TCut::StateRows, 3, 0},
      {"Hunting_Exit_Btn", 74, 120, TCut::StateRows, 3, 0},
      // The catch-doll machine's buttons and the claw's four strips of frames.
      {"CatchButton", 56, 132, TCut::StateRows, 3, 0},
      {"CatcherBasic", 154, 126, TCut::Plain, 1, 0},
      {"CatcherMoving", 154, 1175, TCut::Frames, 5, 0},
      {"Catching", 154, 1452, TCut::Frames, 6, 0},
      {"CatcherDroping", 154, 640, TCut::Frames, 5, 0},
      // The boxing machine: the strength bar in its frame, the monster's four poses, the
      // boxer ready and punching, the two result pictures, and the score board's labels (its
      // digit strip, drawn digits, is the mini-games' own: minigame_files.cpp).
      {"StrengthBarFrame", 575, 65, TCut::Plain, 1, 0},
      {"BoxingBar", 284, 19, TCut::Plain, 1, 0},
      {"BoxingGameMonst", 417, 1220, TCut::Frames, 4, 0},
      {"BoxingGameBoxer", 339, 402, TCut::Frames, 2, 0},
      {"BoxerLose", 237, 85, TCut::Plain, 1, 0},
      {"BoxerKo", 157, 108, TCut::Plain, 1, 0},
      {"left", 88, 30, TCut::Plain, 1, 0},
      {"1st", 73, 31, TCut::Plain, 1, 0},
      {"2nd", 73, 31, TCut::Plain, 1, 0},
      {"3rd", 73, 31, TCut::Plain, 1, 0},
      // The blink of a picture spinner's winning result, two frames (the spinners' strips of
      // drawn symbols are the mini-games' own: minigame_files.cpp).
      {"Mario_Bingo", 210, 420, TCut::Frames, 2, 0},
      // The card-flip game: the card back, the fifteen faces, and the marks of a matching
      // and a missed pair.
      {"PokeCardBack", 160, 230, TCut::Plain, 1, 0},
      {"PokeCard_1", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_2", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_3", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_4", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_5", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_6", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_7", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_8", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_9", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_10", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_11", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_12", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_13", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_14", 145, 215, TCut::Plain, 1, 0},
      {"PokeCard_15", 145, 215, TCut::Plain, 1, 0},
      {"Icon_Currect_1", 184, 100, TCut::Plain, 1, 0},
      {"Icon_Miss_1", 184, 100, TCut::Plain, 1, 0},
      // The dig-hole game: an open hole, the finger (pointing above, poking below) and the
      // new-board button.
      {"DigHole_Hole", 76, 76, TCut::Plain, 1, 0},
      {"DigHole_Finger", 64, 167, TCut::Plain, 1, 0},
      {"icon_dig_1", 123, 33, TCut::Plain, 1, 0},
      // The capsule machines: the two handles (8 frames of 125 x 125), the dropping capsule
      // (frames 0..13 of 193 x 116) and a prize's frame.
      {"TrunEggButton", 125, 1000, TCut::Frames, 8, 0},
      {"TrunEggButton2", 125, 1000, TCut::Frames, 8, 0},
      {"TrunEggA", 193, 1624, TCut::Frames, 14, 0},
      {"TrunEggItemDB", 44, 44, TCut::Plain, 1, 0},
      // The slot machines: the lever (three states), the reel strip of 16 symbols of 127 x
      // 122, the prize highlight's two frames, and the lucky star with its on and off marks.
      {"SlotmachBtnBG", 80, 240, TCut::StateRows, 3, 0},
      {"SlotmachRing", 127, 1952, TCut::Frames, 16, 0},
      {"SlotmachItemT", 202, 80, TCut::Frames, 2, 0},
      {"Btn_LuckyStar", 53, 216, TCut::Frames, 4, 0},
      {"Icon_LSUse", 53, 16, TCut::Plain, 1, 0},
      {"Icon_LSNoUse", 53, 16, TCut::Plain, 1, 0},
      // The turn wheel: its window, the four buttons and the three greyed ones, the prize
      // markers, the running light, the unknown cell, the double mark and the show's light.
      {"Form_TurnGame", 680, 490, TCut::Plain, 1, 0},
      {"Btn_TGFresh", 123, 99, TCut::StateRows, 3, 0},
      {"Btn_TGDouble", 123, 99, TCut::StateRows, 3, 0},
      {"Btn_TGStart", 123, 99, TCut::StateRows, 3, 0},
      {"Btn_TGReFill_1", 123, 99, TCut::StateRows, 3, 0},
      {"Icon_TGFresh_G", 123, 33, TCut::Plain, 1, 0},
      {"Icon_TGDouble_G", 123, 33, TCut::Plain, 1, 0},
      {"Icon_TGStart_G", 123, 33, TCut::Plain, 1, 0},
      {"Icon_TGPrize_A", 48, 48, TCut::Plain, 1, 0},
      {"Icon_TGPrize_B", 48, 48, TCut::Plain, 1, 0},
      {"Icon_TGPrize_C", 48, 48, TCut::Plain, 1, 0},
      {"Icon_TGGetPrize", 56, 56, TCut::Plain, 1, 0},
      {"Icon_UnKnow", 32, 32, TCut::Plain, 1, 0},
      {"Icon_X2", 60, 40, TCut::Plain, 1, 0},
      {"S40003", 100, 100, TCut::Plain, 1, 0},
  };
  return pictures;
}

const std::vector<TNamedPicture>& BoxPicFolderPictures() {
  // The speaker box's next indicator: two frames under each other.
  static const std::vector<TNamedPicture> pictures = {
      {"Icon_Nextone_1", 24, 32, TCut::Frames, 2, 0},
      // The card-flip game's exit button (three states) and its big start text.
      {"Poke_Exit_Btn", 93, 147, TCut::StateRows, 3, 0},
      {"Poke_Text_Tc", 400, 60, TCut::Plain, 1, 0},
      // The slot machines' banner, which slides away while the reels turn.
      {"SlotmachText", 330, 60, TCut::Plain, 1, 0},
  };
  return pictures;
}

std::string MakeSkinList(const std::vector<TSkinListLines>& Entries) {
  std::string text;
  for (const TSkinListLines& e : Entries) {
    text += e.Name + "\r\n" + e.Colour + "\r\n" + e.Folder + "\r\n";
  }
  return text;
}

const std::vector<TSkinListLines>& SampleSkinList() {
  static const std::vector<TSkinListLines> list = {
      {"white", "2113", "menu\\Skins\\white\\"},
      {"blue", "65535", "menu\\Skins\\blue\\"},
      {"black", "0", "menu\\Skins\\black\\"},
  };
  return list;
}

std::string MakeTintedPlaceholderBmp(const TNamedPicture& Picture, bool Light) {
  std::vector<uint32_t> rgb = PaintPlaceholder(Picture);
  for (uint32_t& c : rgb) {
    const uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    c = Light ? (((r + 255) / 2) << 16) | (((g + 255) / 2) << 8) | ((b + 255) / 2)
              : (b << 16) | (r << 8) | g;
    // Pure green is the transparent colour: never made by the tint.
    if (c == 0x00FF00) c = 0x00FE00;
  }
  return picwriters::MakeBmp24(Picture.Width, Picture.Height, rgb);
}

}  // namespace uipics
