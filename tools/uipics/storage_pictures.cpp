/*
 * Lists pictures by name, pixel size and cut for code that paints or measures them. Most entries
 * are a single uncut part; the four buttons are strips of three state rows.
 */
#include "uipics/storage_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& StoragePictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Form_Property", 255, 471, TCut::Plain, 1, 0},
      {"Icon_BlueNet32x32_1", 32, 32, TCut::Plain, 1, 0},
      {"Panel_RestrainBank_1", 168, 168, TCut::Plain, 1, 0},
      {"Form_Sale", 441, 474, TCut::Plain, 1, 0},
      {"Form_SaleNet", 234, 387, TCut::Plain, 1, 0},
      {"icon_ForSale", 32, 32, TCut::Plain, 1, 0},
      {"icon_Compete", 32, 32, TCut::Plain, 1, 0},
      {"icon_Check", 16, 16, TCut::Plain, 1, 0},
      {"icon_unCheck", 16, 16, TCut::Plain, 1, 0},
      // The sale buttons: three state rows each.
      {"icon_SaleLink", 60, 72, TCut::StateRows, 3, 0},
      {"icon_SaleManage", 60, 72, TCut::StateRows, 3, 0},
      {"icon_SendSale", 60, 72, TCut::StateRows, 3, 0},
      {"icon_Get", 60, 72, TCut::StateRows, 3, 0},
  };
  // A button entry of 60 x 72 with three parts gives PartsOf rows 0-24, 24-48 and 48-72, so a
  // changed height should stay a multiple of three.
  return pictures;
}

}  // namespace uipics
