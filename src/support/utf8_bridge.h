// UTF-8 <-> Big5 at run time, for text that crosses the edge of the game:
// typed and pasted characters arrive as UTF-8, and Big5 game text goes to logs,
// the terminal and window titles as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace codepage {

// A character's own Big5 code where it has one; else its GBK code through
// GbkToBig5Table, so simplified characters arrive as traditional ones; else it
// is dropped, as are malformed sequences. ASCII passes unchanged.
std::string Utf8ToBig5(std::string_view utf8);

// Typed or pasted text as the game takes it from the system. A Simplified-Chinese
// system hands text over as GBK: there every character with a GBK code goes through
// GbkToBig5Table, also one that Big5 has as it stands (台 becomes 臺), and one
// without counterpart becomes the table's filler (two spaces, or □); a character
// without GBK code keeps its own Big5 code, or is dropped. Any other system: as
// Utf8ToBig5. The first form asks the system's locale.
std::string TypedTextToBig5(std::string_view utf8);
std::string TypedTextToBig5(std::string_view utf8, bool simplifiedSystem);

// Every Big5 character as UTF-8; ASCII unchanged; a byte or pair that is no code
// page 950 character becomes U+FFFD. A lead byte (0x81-0xFE) and a trail byte
// (0x40-0x7E, 0xA1-0xFE) are one character even where no character is assigned,
// so a trail byte never shows as a letter of its own.
std::string Big5ToUtf8(std::string_view big5);
// The same for GBK text (the Simplified variant's files): a lead byte 0x81-0xFE and a
// trail byte 0x40-0xFE other than 0x7F are one character.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace codepage
