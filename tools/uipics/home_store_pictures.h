#pragma once
// The named pictures of the home's storage and bed windows at their sizes: the two cupboards
// (the bookcase and book desk and the stove case and cabinet draw on the ten-place one), the
// ice box, the medicine chest, the pledge box, the bed with its extra-place panel, and the
// titles and icons they draw over their skins.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& HomeStorePictures();

}  // namespace uipics
