#pragma once
// The NPC shop windows' pictures: the store's three skins and its exchange button, the sale
// window's two skins, the earlier shop list's quantity and sale boxes with their buttons, and
// the boards' and boxes' buttons and icons (their frames are the box family's nine-slice
// skins).
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& NpcShopPictures();

}  // namespace uipics
