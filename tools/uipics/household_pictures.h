#pragma once
// The named pictures of the household windows at their sizes: the doorplate's input window,
// the blackboard with its buttons, the portrait frame's panel, the fish bowl with its buttons,
// counters and bubbles, the fish window in its two modes and the explanation picture.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& HouseholdPictures();

}  // namespace uipics
