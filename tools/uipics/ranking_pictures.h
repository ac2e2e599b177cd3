#pragma once
// The named pictures of the title window, the contest ranking window and the Top-100 ranking
// window at their sizes, and the sample picture title.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& RankingPictures();

}  // namespace uipics
