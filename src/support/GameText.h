#pragma once
// The numbered message texts that windows, data-table loaders and the GM tools fetch, and
// the phrase list that the name check and the message filter search entered texts for.
#include <cstddef>
#include <string>
#include <string_view>

// A new copy of the text under `number` (Big5; 65293 is GBK). Numbers without a text give
// the empty text.
std::string LoadGameText(int number);

inline constexpr std::size_t FilterWordCount = 222;

// Big5 phrases refused in names and messages, searched from position 0 to the end. Every
// case form and full-width form of a Latin word is an entry of its own. No entry is empty:
// an empty phrase would be found in every text.
extern const std::string_view FilterWords[FilterWordCount];
