#pragma once
// The paid services' pictures: the top-up, payment channel, gift choice, point-refill,
// exchange-code, adventure level, gift card and mobile shop windows at their sizes, with the
// buttons and icons of theirs that no other window has.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& PaidPictures();

}  // namespace uipics
