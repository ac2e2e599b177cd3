#pragma once
// The named pictures of the organisation main window at their sizes: the window, its tabs,
// action, weapon, tool and file buttons, the arrows, the panels, the swatches and the frames.
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

const std::vector<TNamedPicture>& ArmyPictures();

}  // namespace uipics
