#pragma once
// The player trade windows' pictures: the three trade skins and the older window's at their
// sizes, the trade buttons, the status icons at the buttons' places and the friendliness
// heart; the pet and utensil stall windows' skins and the pets' shadow; the older stall
// windows' skins. The caged-pet mark is the character window's, the VIP icons and digit strips
// the status bar's.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& TradePictures();

}  // namespace uipics
