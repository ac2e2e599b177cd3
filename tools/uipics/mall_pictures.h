#pragma once
// The item mall's pictures: the mall window's skin, goods area, try-on room and forge corner,
// its tabs, buttons, marks, sale badges and game-corner entries; the cart's and the box
// contents window's skins and buttons.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& MallPictures();

}  // namespace uipics
