#pragma once
// The named pictures of the home's selling windows at their sizes: the price window, the buy
// window, the vending machine, the two capsule machine skins with the frame of their places and
// the price panel, and the stall case.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& HomeStallPictures();

}  // namespace uipics
