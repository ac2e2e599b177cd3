#pragma once
// The named pictures of the castle warehouse window and the officer view at their sizes.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& SiegePictures();

}  // namespace uipics
