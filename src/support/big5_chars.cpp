/*
 * Steps through Big5 text from its first byte, because Big5CharLength gives a true length only
 * when asked at a character's start.
 */
#include "support/big5_chars.h"

size_t Big5CharLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  return static_cast<unsigned char>(text[pos]) >= 0x80 && pos + 1 < text.size() ? 2 : 1;
}

size_t Big5CharStart(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  size_t start = 0;
  // For bytes A4 40 41 and pos 1, next goes from 0 to 2 and ends the loop, leaving start at 0.
  for (size_t next = 0; next <= pos; next += Big5CharLength(text, next)) start = next;
  return start;
}

std::string_view CutBig5(std::string_view text, size_t limit) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = end + Big5CharLength(text, end);
    if (next > limit) break;
    end = next;
  }
  return text.substr(0, end);
}
