#pragma once
// The pictures of the pet windows in the sample folder: the pet inn window and its icon and
// arrows, the pet cage window and the pet status window with its three buttons.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& PetWindowPictures();

}  // namespace uipics
