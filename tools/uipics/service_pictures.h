#pragma once
// The named pictures of the character service windows at their sizes: the two career
// windows and their totems, the points shop, the skill tree windows' five backgrounds, their
// page buttons, node frames and pictures, the auto-play and battle-plan windows, the
// levelling-for-hire contract and memory-card windows and the express delivery window, the
// item service windows (rename, dye, repair, tent style, chaos crystal with its ring's fires,
// material query), the potential windows with the dial's mark and fires, the picnic and
// experience boxes, the item bank, the collection book and the blueprint view (the close, OK
// and cancel buttons are the boxes').
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ServicePictures();

}  // namespace uipics
