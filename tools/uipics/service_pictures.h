#pragma once
// The named pictures of the character service windows at their sizes: the two career
// windows and their totems, the points shop, the skill tree windows' five backgrounds, their
// page buttons, node frames and pictures, the auto-play and battle-plan windows, the
// levelling-for-hire contract and memory-card windows and the express delivery window (the
// close, OK and cancel buttons are the boxes').
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ServicePictures();

}  // namespace uipics
