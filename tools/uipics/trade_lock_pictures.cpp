/*
 * Lists window skins, buttons and icons by name, pixel size and cut. The full buttons are strips
 * of three state rows, while the windows, icons and grey buttons are single pictures.
 */
#include "uipics/trade_lock_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& TradeLockPictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Form_ExchangeLock", 243, 343, TCut::Plain, 1, 0},
      {"Form_STSetPwd", 440, 300, TCut::Plain, 1, 0},
      {"Form_STUnLock", 440, 171, TCut::Plain, 1, 0},
      {"Form_ExchangeLockChang", 440, 300, TCut::Plain, 1, 0},
      {"Form_ExchangeLockCancel", 440, 171, TCut::Plain, 1, 0},
      // The buttons: three 71 x 20 state rows; the grey ones a single row.
      {"Btn_ExchangeLockChang", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_ExchangeLockDel", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_STUnLock", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_STSetPwd", 71, 60, TCut::StateRows, 3, 0},
      {"Btn_ExcLockChg_g", 71, 20, TCut::Plain, 1, 0},
      {"Btn_ExcLockDel_g", 71, 20, TCut::Plain, 1, 0},
      {"Btn_STUnLock_g", 71, 20, TCut::Plain, 1, 0},
      {"Icon_Savelock", 14, 16, TCut::Plain, 1, 0},
      {"Icon_UnSavelock", 14, 18, TCut::Plain, 1, 0},
  };
  // A grey button is 71 x 20, exactly one state row of its 71 x 60 counterpart; change both sizes
  // together so that they still cover the same area.
  return pictures;
}

}  // namespace uipics
