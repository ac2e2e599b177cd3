#pragma once
// Layout of the two bitmap font files and the glyph index of a Big5 byte pair. Kept free
// of any drawing code so that the font writer in tools/ shares it with the reader.
#include <cstddef>
#include <cstdint>

namespace font_format {

// Number of glyph indexes; indexes 0..kBig5GlyphCount-1 are double-byte glyphs.
inline constexpr int kBig5GlyphCount = 13'910;
// The large file stops after this many Big5 glyphs (its symbols end at index 13,866).
inline constexpr int kLargeBig5GlyphCount = 13'867;
// Indexes from here on are stored in the second part of each glyph set.
inline constexpr int kBig5SecondPart = 13'094;
// What the index function returns for a single-byte lead.
inline constexpr uint16_t kNotAGlyph = 65'500;

// First file: ASCII 8 x 15, Big5 16 x 15, one bit a pixel, rows of whole bytes.
inline constexpr int kNormalAsciiWidth = 8;
inline constexpr int kNormalBig5Width = 16;
inline constexpr int kNormalHeight = 15;
inline constexpr size_t kNormalAsciiBytes = 15;
inline constexpr size_t kNormalBig5Bytes = 30;
inline constexpr size_t kNormalBig5Offset = 256 * kNormalAsciiBytes;
inline constexpr size_t kNormalFileSize = kNormalBig5Offset + kBig5GlyphCount * kNormalBig5Bytes;

// Second file: ASCII 16 x 24 (of which 12 columns are drawn), Big5 24 x 24.
inline constexpr int kLargeAsciiWidth = 16;
inline constexpr int kLargeBig5Width = 24;
inline constexpr int kLargeHeight = 24;
inline constexpr size_t kLargeAsciiBytes = 48;
inline constexpr size_t kLargeBig5Bytes = 72;
inline constexpr size_t kLargeBig5Offset = 256 * kLargeAsciiBytes;
inline constexpr size_t kLargeFileSize = kLargeBig5Offset + kLargeBig5GlyphCount * kLargeBig5Bytes;

static_assert(kNormalFileSize == 421'140);
static_assert(kLargeFileSize == 1'010'712);

// Default of the one-byte key that every byte of both files is XORed with. The files are
// our own; this value is ours too, and the setting CLIENT_FONT_KEY can replace it.
inline constexpr uint8_t kDefaultXorKey = 0x5C;

// File names below the program folder, by variant (1 Traditional, 0 Simplified).
inline constexpr const char* kNormalFileName[2] = {"font\\tatpc1.jpc", "font\\tatpc1.twn"};
inline constexpr const char* kLargeFileName[2] = {"font\\tatpc2.jpc", "font\\tatpc2.twn"};

// Glyph index of the byte pair (lead, trail): symbols A1..A3 from 13,094, frequent
// characters A440..C67E from 0, the ETen rows C6A1..C8FE from 13,502 and the less frequent
// characters from C940 on at 5,401. Computed in signed integers and taken modulo 2^16,
// so lead bytes 0x80..0xA0 and stray trail bytes give whatever the formulas give; a
// result above 13,909 means "draw the lead as a single-byte character".
constexpr uint16_t Big5GlyphIndex(uint8_t lead, uint8_t trail) {
  const int l = lead;
  const int t = trail;
  const int column = t > 0x7E ? t - 0x62 : t - 0x40;
  int index;
  if (l < 0x80) {
    index = kNotAGlyph;
  } else if (l < 0xA4) {
    index = (l - 0xA1) * 157 + column + kBig5SecondPart;
  } else if (l < 0xC6 || (l == 0xC6 && t < 0xA1)) {
    index = (l - 0xA4) * 157 + column;
  } else if (l < 0xC9) {
    index = (l - 0xC6) * 94 + t - 0xA1 + 13'502;
  } else {
    index = (l - 0xC9) * 157 + 5'401 + column;
  }
  return static_cast<uint16_t>(index);
}

}  // namespace font_format
