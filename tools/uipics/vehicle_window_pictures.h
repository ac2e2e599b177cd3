#pragma once
// The named pictures of the vehicle service windows at their sizes: the repair window, the
// fuel tank, the storage case (the display case and the car park draw on it under their own
// titles) with its take-back-only panel (the close and OK pictures are the boxes').
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& VehicleWindowPictures();

}  // namespace uipics
