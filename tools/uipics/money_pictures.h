#pragma once
// The money services' pictures: the money account's and the inn's windows, the follower
// storage window, the bank machine's three windows and the cash machine, at their sizes, with
// the buttons of theirs that no other window has.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& MoneyPictures();
// The cash machine's fee strip, a loose bitmap of the program folder's default\ folder.
TNamedPicture FeeStripPicture();

}  // namespace uipics
