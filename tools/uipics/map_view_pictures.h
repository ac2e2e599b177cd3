#pragma once
// The named pictures of the map views at their sizes: the explored small map's frame, its
// arrows, minimise buttons, the GPS icon and the player's marker strip.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& MapViewPictures();

}  // namespace uipics
