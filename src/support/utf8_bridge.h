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

// Every Big5 character as UTF-8; ASCII unchanged; a byte or pair that is no code
// page 950 character becomes U+FFFD.
std::string Big5ToUtf8(std::string_view big5);

}  // namespace codepage
