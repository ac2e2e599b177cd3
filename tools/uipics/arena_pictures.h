#pragma once
// The named pictures of the PK arena window and the cooperative battle windows at their sizes.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ArenaPictures();

}  // namespace uipics
