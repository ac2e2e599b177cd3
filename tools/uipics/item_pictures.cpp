/*
 * Serves a one-entry table, still a vector like the other picture tables.
 */
#include "uipics/item_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& CountBoxPictures() {
  static const std::vector<TNamedPicture> pictures = {
      {"Form_ThrowThing", 209, 87, TCut::Plain, 1, 0},
  };
  return pictures;
}

}  // namespace uipics
