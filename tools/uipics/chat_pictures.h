#pragma once
// The named pictures of the chat window, its input bar and the speakers' VIP badges, at
// their sizes. The background of the chat's middle mode is see-through: every pixel is the
// cache's transparent green, so the window's pixel-exact hit test lets every map click pass
// (its arrows and buttons are widgets of their own and show their own pictures).
#include <string>
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

// The pictures the chat draws that no other table writes.
const std::vector<TNamedPicture>& ChatPictures();

// The placeholder of one chat picture as a bitmap file (the see-through one for the middle
// mode's background, the ordinary placeholder otherwise).
std::string MakeChatPictureBmp(const TNamedPicture& Picture);

}  // namespace uipics
