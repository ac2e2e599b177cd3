#pragma once
// The word lists of the name check (besides the phrase list FilterWords of the support
// library): reserved words, searched as plain substrings, and reserved names, searched
// character by character. Entries are Big5 bytes.
#include <cstddef>
#include <string_view>

inline constexpr std::size_t ReservedWordCount = 35;
// Entries of at most 8 bytes.
extern const std::string_view ReservedWords[ReservedWordCount];

inline constexpr std::size_t ReservedNameCount = 436;
// Entries of at most 14 bytes, in three runs: names and terms (political, staff titles
// and service words, companies, the game's title, the two staff names, currency sellers,
// drugs), swear words, then symbols.
extern const std::string_view ReservedNames[ReservedNameCount];
inline constexpr std::size_t FirstReservedSwearWord = 71;
inline constexpr std::size_t FirstReservedSymbol = 249;
