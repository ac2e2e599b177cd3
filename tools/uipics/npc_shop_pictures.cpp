#include "uipics/npc_shop_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& NpcShopPictures() {
  static const std::vector<TNamedPicture> pictures = {
      // The store: equipment, items, the activity exchange.
      {"Form_EquipStore_1", 409, 525, TCut::Plain, 1, 0},
      {"Form_ThingStore_1", 409, 525, TCut::Plain, 1, 0},
      {"Form_ActivityExchange", 409, 525, TCut::Plain, 1, 0},
      {"Btn_Exchange_1", 56, 60, TCut::StateRows, 3, 0},
      // The sale window by kind: equipment, other items.
      {"Form_SaleEquip_1", 241, 505, TCut::Plain, 1, 0},
      {"Form_SaleThing_1", 241, 505, TCut::Plain, 1, 0},
      // The earlier shop list's boxes, never shown but made.
      {"form_BuyQuant_Npc", 200, 75, TCut::Plain, 1, 0},
      {"Form_SaleQ_Item", 300, 300, TCut::Plain, 1, 0},
      {"btn_Buy", 56, 60, TCut::StateRows, 3, 0},
      {"btn_Sale", 56, 60, TCut::StateRows, 3, 0},
      // The leave-word board's buttons, the money box's and the boxes' icons.
      {"btn_clear", 56, 60, TCut::StateRows, 3, 0},
      {"btn_SeekName", 56, 60, TCut::StateRows, 3, 0},
      {"btn_module_2", 71, 60, TCut::StateRows, 3, 0},
      {"icon_Ability", 32, 32, TCut::Plain, 1, 0},
      {"icon_LoverName", 32, 32, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
