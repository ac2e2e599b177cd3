#pragma once
// The paid storage services' pictures: the lost-property window and its row mark, the extra
// bag's restraint panel, the web sale's two windows with their icons and buttons.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& StoragePictures();

}  // namespace uipics
