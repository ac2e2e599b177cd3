#pragma once
// Small drawing and text helpers that the lists, the editors, the memo and the message
// panel share.
#include <array>
#include <cstdint>
#include <string_view>

#include "support/geometry.h"

// Fills a screen rectangle (Right and Bottom inside it) with a picture of the cache: whole
// tiles from its top-left corner, then the right column and the bottom row cut to what is
// left, and their corner. False when there is no picture.
bool TilePicInRect(const TRect& Rect, int32_t PicIndex);

// The chat emoticon codes, tried in this order; code n (1-based) is drawn with the picture
// "icon_expre_" followed by n.
inline constexpr std::array<std::string_view, 31> kEmoticonCodes = {
    "@|", ":$",  ">|", "-\"", "XD", "TT", ":D", ":S", "==", "8D", "%#",
    "8(", ":)",  "^T", ">@",  ":(", ":!", "JL", "8o", ":[", ":m", ":o",
    "|T", "\"_", "*:", "j-",  ":P", "|E", "zZ", "@#", "-P"};

// The number (1..31) of the emoticon code that starts at the 1-based position From of Text,
// 0 when none does or when From is not below the text's length.
int32_t MatchEmoticonCode(std::string_view Text, int32_t From);

// The editors' caret blink: once the frame time stamp is more than 300 ms past Time, Time
// takes the stamp and On flips.
void BlinkCaret(uint32_t& Time, bool& On);
