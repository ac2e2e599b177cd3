#pragma once
// The named pictures of the friends window, the mail box, composer and readers, the block
// list, the blacklist and the charm magnet at their sizes (the close, OK and check-box pictures are
// the boxes').
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& FriendPictures();

}  // namespace uipics
