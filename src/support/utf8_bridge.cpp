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

// Big5 code of a character typed or pasted, or 0 when it has none.
std::uint16_t TypedCharacterToBig5(char32_t code_point) {
  const std::uint16_t own = FindCode(data::kCp950ByUnicode, code_point);
  if (own != 0) return own;
  const std::uint16_t gbk = FindCode(data::kCp936ByUnicode, code_point);
  if (gbk == 0) return 0;
  const std::string big5 = GbkToBig5(CodeToDbcsString(gbk));
  // Two spaces stand for "no counterpart"; typing should not insert them.
  if (big5 == "  ") return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(big5[0]) << 8 |
                                    static_cast<unsigned char>(big5[1]));
}

}  // namespace

std::string Utf8ToBig5(std::string_view utf8) {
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
    } else if (const std::uint16_t code = TypedCharacterToBig5(c.code_point); code != 0) {
      result += CodeToDbcsString(code);
    }
  }
  return result;
}

std::string Big5ToUtf8(std::string_view big5) {
  const Big5Characters& characters = CharactersByBig5();
  std::string result;
  result.reserve(big5.size() * 3 / 2);
  for (std::size_t i = 0; i < big5.size();) {
    const unsigned char lead = static_cast<unsigned char>(big5[i]);
    if (lead < 0x80) {
      result += static_cast<char>(lead);
      ++i;
      continue;
    }
    const int index = Big5Index(big5.substr(i, 2));
    const char16_t c = index < 0 ? 0 : characters[index];
    AppendUtf8(result, c == 0 ? kReplacement : c);
    // A pair that is well formed but unassigned still counts as one character.
    i += index < 0 ? 1 : 2;
  }
  return result;
}

}  // namespace codepage
