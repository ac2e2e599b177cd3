#include "support/utf8_bridge.h"

#include <array>

#include "support/BIG5AndGB.h"
#include "support/code_page_literal.h"
#include "support/cp936_data.h"
#include "support/cp950_data.h"

namespace codepage {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {  // code page characters are all in the Basic Multilingual Plane
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Code point of every code page 950 character by its Big5 index; 0 for none.
using Big5Characters = std::array<char16_t, kBig5ToGbkTableSize>;

const Big5Characters& CharactersByBig5() {
  static const Big5Characters table = [] {
    Big5Characters result{};
    const auto place = [&](std::uint16_t big5, std::uint32_t code_point) {
      result[Big5Index(CodeToDbcsString(big5))] = static_cast<char16_t>(code_point);
    };
    for (std::uint32_t entry : data::kCp950ByUnicode)
      place(static_cast<std::uint16_t>(entry), entry >> 16);
    for (std::uint32_t entry : data::kCp950Secondary)
      place(static_cast<std::uint16_t>(entry >> 16), entry & 0xFFFF);
    return result;
  }();
  return table;
}

// Code point of every code page 936 character by its GBK index; 0 for none.
using GbkCharacters = std::array<char16_t, kGbkToBig5TableSize>;

const GbkCharacters& CharactersByGbk() {
  static const GbkCharacters table = [] {
    GbkCharacters result{};
    for (std::uint32_t entry : data::kCp936ByUnicode) {
      const std::int32_t index = GbkIndex(CodeToDbcsString(static_cast<std::uint16_t>(entry)));
      if (index >= 0) result[static_cast<std::size_t>(index)] = static_cast<char16_t>(entry >> 16);
    }
    return result;
  }();
  return table;
}

// The Big5 bytes of one character other than ASCII (none when it has no form the game
// takes). `simplifiedSystem`: the system hands it over as GBK, which goes through the
// table like every GBK text, fillers included.
std::string CharacterToBig5(char32_t code_point, bool simplifiedSystem) {
  const std::uint16_t gbk = FindCode(data::kCp936ByUnicode, code_point);
  if (simplifiedSystem && gbk != 0) return GbkToBig5(CodeToDbcsString(gbk));
  const std::uint16_t own = FindCode(data::kCp950ByUnicode, code_point);
  if (own != 0) return CodeToDbcsString(own);
  if (simplifiedSystem || gbk == 0) return {};
  std::string big5 = GbkToBig5(CodeToDbcsString(gbk));
  // Two spaces stand for "no counterpart"; typing should not insert them.
  return big5 == "  " ? std::string() : big5;
}

std::string ToBig5(std::string_view utf8, bool simplifiedSystem) {
  std::string result;
  result.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const DecodedCharacter c = DecodeUtf8(utf8.data() + i, utf8.size() - i);
    if (c.length == 0) {
      ++i;
      continue;
    }
    i += c.length;
    if (c.code_point < 0x80) {
      result += static_cast<char>(c.code_point);
    } else {
      result += CharacterToBig5(c.code_point, simplifiedSystem);
    }
  }
  return result;
}

// Whether a Big5 character starts at `i`: a lead byte 0x81-0xFE and a trail byte
// 0x40-0x7E or 0xA1-0xFE. Leads below 0xA1 are the user-defined rows, which have no
// character here but still take their trail byte with them.
bool IsBig5Character(std::string_view text, std::size_t i) {
  if (i + 1 >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto trail = static_cast<unsigned char>(text[i + 1]);
  return lead >= 0x81 && lead <= 0xFE &&
         ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}

// Whether a GBK character starts at `i`: a lead byte 0x81-0xFE and a trail byte 0x40-0xFE
// other than 0x7F.
bool IsGbkCharacter(std::string_view text, std::size_t i) {
  if (i + 1 >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto trail = static_cast<unsigned char>(text[i + 1]);
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// A double-byte text as UTF-8: ASCII unchanged, a well-formed pair through `characters`
// (U+FFFD where it has none), a stray byte U+FFFD.
template <typename Table>
std::string DoubleByteToUtf8(std::string_view text,
                             bool (*isCharacter)(std::string_view, std::size_t),
                             std::int32_t (*indexOf)(std::string_view), const Table& characters) {
  std::string result;
  result.reserve(text.size() * 3 / 2);
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      result += static_cast<char>(lead);
      ++i;
      continue;
    }
    const bool pair = isCharacter(text, i);
    const std::int32_t index = pair ? indexOf(text.substr(i, 2)) : -1;
    const char16_t c = index < 0 ? 0 : characters[static_cast<std::size_t>(index)];
    AppendUtf8(result, c == 0 ? kReplacement : c);
    // A pair that is well formed but unassigned still counts as one character.
    i += pair ? 2 : 1;
  }
  return result;
}

}  // namespace

std::string Utf8ToBig5(std::string_view utf8) {
  return ToBig5(utf8, false);
}

std::string TypedTextToBig5(std::string_view utf8, bool simplifiedSystem) {
  return ToBig5(utf8, simplifiedSystem);
}

std::string TypedTextToBig5(std::string_view utf8) {
  return ToBig5(utf8, IsSimplifiedChineseLocale());
}

std::string Big5ToUtf8(std::string_view big5) {
  return DoubleByteToUtf8(big5, IsBig5Character, Big5Index, CharactersByBig5());
}

std::string GbkToUtf8(std::string_view gbk) {
  return DoubleByteToUtf8(gbk, IsGbkCharacter, GbkIndex, CharactersByGbk());
}

}  // namespace codepage
