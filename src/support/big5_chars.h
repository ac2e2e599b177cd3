#pragma once
// The one Big5 character rule of editors, memos, mark-up, wrapping and cuts: a byte of
// 0x80 or more starts a two-byte character (a lead byte with nothing after it stands alone),
// every other byte is a character of its own. No cut or step splits a two-byte character.
#include <cstddef>
#include <string_view>

// Length in bytes of the character that starts at pos: 2 or 1; 0 at or past the end.
size_t Big5CharLength(std::string_view text, size_t pos);

// Where the character holding byte pos starts (text.size() for pos at or past the end).
// Walks from the text's start, since a trail byte may look like a lead.
size_t Big5CharStart(std::string_view text, size_t pos);

// The longest start of text of at most limit bytes that ends on a character boundary.
std::string_view CutBig5(std::string_view text, size_t limit);
