#pragma once
// The named pictures of the main status bar, its small pet panel, the hot-key bar and the
// making timer under the player at their sizes (the gauges, career icons, digit strips and
// experience bar are the command bar's and the character screens').
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& StatusBarPictures();

}  // namespace uipics
