#include "uipics/trade_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& TradePictures() {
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
  };
  return pictures;
}

}  // namespace uipics
