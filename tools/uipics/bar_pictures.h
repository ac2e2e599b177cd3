#pragma once
// The named pictures of the main screen's two button bars, at their sizes.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ButtonBarPictures();

}  // namespace uipics
