#pragma once
// The named pictures of the trade safety lock's five windows at their sizes: the windows, the
// buttons of the lock settings with their grey versions, and the two state icons (the close,
// OK and check-box pictures are the boxes').
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& TradeLockPictures();

}  // namespace uipics
