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

// The rows or columns of a grid that exist, as a mask: bit n stands for row or column n.
constexpr uint32_t GridLines(int first, int last) {
  uint32_t mask = 0;
  for (int n = first; n <= last && n < 32; ++n)
    if (n >= 0) mask |= uint32_t{1} << n;
  return mask;
}

// The keyboard neighbour of a cell in a grid five cells wide (cells numbered from 1, row by
// row): directions as on a telephone keypad, 1 up-left, 2 up, 3 up-right, 4 left, 5 the cell
// itself, 6 right, 7 down-left, 8 down, 9 down-right. 0 when the cell's row or column, or
// the neighbour's, does not exist, and for any other direction.
uint8_t GridNeighbourCell(int Cell, uint32_t Rows, uint32_t Columns, int Direction);
