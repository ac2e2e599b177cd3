// Big5 (code page 950) <-> GBK (code page 936) conversion, one double-byte
// character at a time, through two code tables. GBK -> Big5 also turns
// simplified characters into traditional ones and Big5 -> GBK the reverse; a
// character without counterpart becomes two spaces, so a text keeps its length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kGbkToBig5TableSize = 126 * 190;  // lead 0x81-0xFE, 190 trails
inline constexpr int kBig5ToGbkTableSize = 94 * 157;   // lead 0xA1-0xFE, 157 trails

// Target codes (lead byte in the high 8 bits) or the fillers 0x2020 (no
// counterpart) and 0xA1BC (□, GBK -> Big5 only). Filled by FillCodeTables on
// first use (not before main: every test program would pay for it at each start)
// and never changed afterwards.
const std::uint16_t (&GbkToBig5Table())[kGbkToBig5TableSize];
const std::uint16_t (&Big5ToGbkTable())[kBig5ToGbkTableSize];

// Writes both tables; the first conversion or table read runs it. Calling it again
// rewrites the same values.
void FillCodeTables();

// Index of the character at the start of the text in its table, or -1 when the
// first two bytes are no such character. Further bytes are ignored.
std::int32_t GbkIndex(std::string_view text);
std::int32_t Big5Index(std::string_view text);

// Whether the text starts with a GBK pair (lead 0x81-0xFE, trail 0x40-0xFE but
// 0x7F) or a Big5 pair (lead 0xA1-0xF9, trail 0x40-0x7E or 0xA1-0xFE).
bool IsGbkPair(std::string_view text);
bool IsBig5Pair(std::string_view text);

// The two bytes of a table code, high byte first.
std::string CodeToDbcsString(std::uint16_t code);

// Converts every pair the source pair test accepts, left to right, and copies
// every other byte unchanged; the result has as many bytes as the text.
std::string GbkToBig5(std::string_view text);
std::string Big5ToGbk(std::string_view text);

// Whether the system's locale is Chinese (Simplified). Text that enters from
// the system as GBK bytes is converted to Big5 only then.
bool IsSimplifiedChineseLocale();

// GbkToBig5 on a Simplified-Chinese system, the text unchanged elsewhere.
std::string SystemTextToBig5(std::string_view text);
