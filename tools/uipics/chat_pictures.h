#pragma once
// The named pictures of the chat window, its input bar and the speakers' VIP badges, at
// their sizes. The background of the chat's middle mode is a hollow placeholder: only its
// left strip (arrows, scroll bar, mode button) is painted, the rest is the cache's
// transparent green, so the window's pixel-exact hit test lets map clicks through the lines.
#include <string>
#include <vector>

#include "uipics/toolkit_pictures.h"

namespace uipics {

// The pictures the chat draws that no other table writes.
const std::vector<TNamedPicture>& ChatPictures();

// The width of the painted strip of the middle mode's background.
inline constexpr int32_t kChatHollowStrip = 48;

// The placeholder of one chat picture as a bitmap file (the hollow one for the middle mode's
// background, the ordinary placeholder otherwise).
std::string MakeChatPictureBmp(const TNamedPicture& Picture);

}  // namespace uipics
