/*
 * Describes the skins, buttons and icons of trade and stall windows as one table of name, pixel
 * size and cut. Windows, icons and marks are uncut, and each button strip holds three state rows.
 * The table does no drawing itself: PartsOf derives the rectangles from an entry, and
 * PaintPlaceholder paints them.
 */
#include "uipics/trade_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& TradePictures() {
  // Fields are name, width, height, cut, parts and border. The height is that of the whole strip,
  // not of one state: 60 with three parts means rows 0-20, 20-40 and 40-60. Icons that stand in
  // for a button are therefore 56 x 20, the size of one row.
  static const std::vector<TNamedPicture> pictures = {
      {"Form_TradeItem_1", 401, 481, TCut::Plain, 1, 0},
      {"Form_TradeUtensil_1", 409, 481, TCut::Plain, 1, 0},
      {"Form_TradePet_1", 400, 440, TCut::Plain, 1, 0},
      {"Form_Trade", 400, 480, TCut::Plain, 1, 0},
      // The buttons: three 56 x 20 state rows.
      {"Btn_Trade_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_Trade_2", 56, 60, TCut::StateRows, 3, 0},
      // Shown at a button's place while the button is hidden.
      {"icon_Confirm_1", 56, 20, TCut::Plain, 1, 0},
      {"icon_trade_1", 56, 20, TCut::Plain, 1, 0},
      {"Bmp_Friend_1", 16, 16, TCut::Plain, 1, 0},
      // The business menu, the throw-money box, the item stall and its buyer's window.
      {"Form_Business_1", 260, 217, TCut::Plain, 1, 0},
      {"Form_ThrowMoney", 209, 87, TCut::Plain, 1, 0},
      {"Form_ItemStall_1", 355, 461, TCut::Plain, 1, 0},
      {"Form_CardStall_1", 400, 247, TCut::Plain, 1, 0},
      {"Form_BuyItemStall_1", 409, 525, TCut::Plain, 1, 0},
      {"Btn_Card_1", 56, 60, TCut::StateRows, 3, 0},
      {"btn_TradeThing_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_TradePet_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_TradeUtensil_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_StallThing_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_StallPet_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_StallUtensil_1", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_Abandon_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_KeepStall_1", 56, 60, TCut::StateRows, 3, 0},
      {"Btn_RevokeStall_1", 56, 60, TCut::StateRows, 3, 0},
      {"Icon_KeepStall_1", 56, 20, TCut::Plain, 1, 0},
      {"Icon_RevokeStall_1", 56, 20, TCut::Plain, 1, 0},
      {"icon_Card", 32, 32, TCut::Plain, 1, 0},
      {"Icon_CardWord_1", 100, 20, TCut::Plain, 1, 0},
      // The pet and utensil stalls' windows and the older stall windows never shown.
      {"Form_KeepPETStall_1", 781, 441, TCut::Plain, 1, 0},
      {"Form_BuyPet1Stall_1", 243, 441, TCut::Plain, 1, 0},
      {"Form_BuyPet2Stall_1", 442, 441, TCut::Plain, 1, 0},
      {"Form_BuyPet3Stall_1", 644, 441, TCut::Plain, 1, 0},
      {"Form_KeepUtensilStall", 781, 461, TCut::Plain, 1, 0},
      {"Form_Buy1Utensil_1", 655, 489, TCut::Plain, 1, 0},
      {"Form_Buy2Utensil_1", 655, 489, TCut::Plain, 1, 0},
      {"Form_Buy3Utensil_1", 655, 489, TCut::Plain, 1, 0},
      {"PetShadow", 60, 20, TCut::Plain, 1, 0},
      {"Form_KeepItemStall_1", 377, 481, TCut::Plain, 1, 0},
      {"form_BuyQ_Npc", 452, 250, TCut::Plain, 1, 0},
  };
  // The list is built on the first call and lives until the program ends, so callers may keep the
  // reference.
  return pictures;
}

}  // namespace uipics
