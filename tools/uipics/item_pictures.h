#pragma once
// The named pictures of the item windows at their sizes: the count box's window (its field,
// buttons and arrows are the toolkit's and the boxes' pictures).
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& CountBoxPictures();

}  // namespace uipics
