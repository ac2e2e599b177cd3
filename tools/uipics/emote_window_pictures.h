#pragma once
// The named pictures of the friends-and-emote window at their sizes: the three page frames,
// the page tabs, the friend page's mail and delete buttons, the set-up page's state buttons
// and heart switch (the close, arrow, check-box and couple-tab pictures are others').
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& EmoteWindowPictures();

}  // namespace uipics
