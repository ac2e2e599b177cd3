#include "support/BIG5AndGB.h"

#include <algorithm>
#include <iterator>

#include "platform/locale.h"
#include "support/big5_gbk_rows.h"
#include "support/code_page_literal.h"
#include "support/cp936_data.h"
#include "support/cp950_data.h"

namespace {

std::uint16_t gGbkToBig5[kGbkToBig5TableSize];
std::uint16_t gBig5ToGbk[kBig5ToGbkTableSize];

constexpr std::uint16_t kNoCounterpart = 0x2020;

int Big5CodeIndex(std::uint16_t code) {
  return Big5Index(CodeToDbcsString(code));
}
int GbkCodeIndex(std::uint16_t code) {
  return GbkIndex(CodeToDbcsString(code));
}

// The Big5 code at a position of the table's layout.
std::uint16_t Big5CodeAt(int index) {
  const int column = index % 157;
  const int trail = column < 63 ? 0x40 + column : 0xA1 + column - 63;
  return static_cast<std::uint16_t>((0xA1 + index / 157) << 8 | trail);
}

// Calls visit(code) for the double-byte codes of lead bytes [first, last] and
// the trail bytes of one range, lead byte by lead byte.
template <typename Visit>
void ForEachCode(int first_lead, int last_lead, int first_trail, int last_trail, Visit visit) {
  for (int lead = first_lead; lead <= last_lead; ++lead)
    for (int trail = first_trail; trail <= last_trail; ++trail)
      visit(static_cast<std::uint16_t>(lead << 8 | trail));
}

// The GBK positions that code page 936 leaves to private use, in the order in
// which it gives them the code points from U+E000 on.
template <typename Visit>
void ForEachGbkPrivateCode(Visit visit) {
  ForEachCode(0xAA, 0xAF, 0xA1, 0xFE, visit);
  ForEachCode(0xF8, 0xFE, 0xA1, 0xFE, visit);
  for (int lead = 0xA1; lead <= 0xA7; ++lead) {
    ForEachCode(lead, lead, 0x40, 0x7E, visit);
    ForEachCode(lead, lead, 0x80, 0xA0, visit);
  }
  // Positions of the symbol rows to which code page 936 gives no character.
  static constexpr std::uint16_t kUnassigned[][2] = {
      {0xA2AB, 0xA2B0}, {0xA2E3, 0xA2E4}, {0xA2EF, 0xA2F0}, {0xA2FD, 0xA2FE}, {0xA4F4, 0xA4FE},
      {0xA5F7, 0xA5FE}, {0xA6B9, 0xA6C0}, {0xA6D9, 0xA6DF}, {0xA6EC, 0xA6ED}, {0xA6F3, 0xA6F3},
      {0xA6F6, 0xA6FE}, {0xA7C2, 0xA7D0}, {0xA7F2, 0xA7FE}, {0xA896, 0xA8A0}, {0xA8BC, 0xA8BC},
      {0xA8BF, 0xA8BF}, {0xA8C1, 0xA8C4}, {0xA8EA, 0xA8FE}, {0xA958, 0xA958}, {0xA95B, 0xA95B},
      {0xA95D, 0xA95F}, {0xA989, 0xA995}, {0xA997, 0xA9A3}, {0xA9F0, 0xA9FE}, {0xD7FA, 0xD7FE},
      {0xFE50, 0xFEA0}};
  for (const auto& range : kUnassigned)
    for (int code = range[0]; code <= range[1]; ++code)
      if ((code & 0xFF) != 0x7F) visit(static_cast<std::uint16_t>(code));
}

// The Big5 user-defined positions in the order in which code page 950 gives them
// the code points from U+E000 on.
template <typename Visit>
void ForEachBig5PrivateCode(Visit visit) {
  for (int lead : {0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94,
                   0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0xA0}) {
    ForEachCode(lead, lead, 0x40, 0x7E, visit);
    ForEachCode(lead, lead, 0xA1, 0xFE, visit);
  }
}

void FillGbkToBig5() {
  std::fill(std::begin(gGbkToBig5), std::end(gGbkToBig5), 0);
  // Private use: the n-th GBK private position takes the n-th Big5 one, so both
  // stand for the same private-use code point.
  std::uint16_t big5_private[24 * 157];
  int big5_count = 0;
  ForEachBig5PrivateCode([&](std::uint16_t code) { big5_private[big5_count++] = code; });
  int gbk_count = 0;
  ForEachGbkPrivateCode(
      [&](std::uint16_t code) { gGbkToBig5[GbkCodeIndex(code)] = big5_private[gbk_count++]; });
  // Kana take the consecutive positions of Big5's user-defined rows from 0xC6E7 on.
  int kana = Big5CodeIndex(0xC6E7);
  const auto place_kana = [&](std::uint16_t code) {
    gGbkToBig5[GbkCodeIndex(code)] = Big5CodeAt(kana++);
  };
  ForEachCode(0xA4, 0xA4, 0xA1, 0xF3, place_kana);
  ForEachCode(0xA5, 0xA5, 0xA1, 0xF6, place_kana);
  // Component forms, symbol substitutes, characters without counterpart and
  // traditional forms.
  for (std::uint32_t row : codepage::data::kGbkToBig5Rows) {
    const int index = GbkCodeIndex(static_cast<std::uint16_t>(row >> 16));
    if (gGbkToBig5[index] == 0) gGbkToBig5[index] = static_cast<std::uint16_t>(row);
  }
  // Every other character that both code pages have.
  for (std::uint32_t entry : codepage::data::kCp936ByUnicode) {
    const int index = GbkCodeIndex(static_cast<std::uint16_t>(entry));
    if (gGbkToBig5[index] != 0) continue;
    const std::uint16_t big5 = codepage::FindCode(codepage::data::kCp950ByUnicode, entry >> 16);
    if (big5 != 0) gGbkToBig5[index] = big5;
  }
  for (std::uint16_t& entry : gGbkToBig5)
    if (entry == 0) entry = kNoCounterpart;
}

void FillBig5ToGbk() {
  std::fill(std::begin(gBig5ToGbk), std::end(gBig5ToGbk), 0);
  for (std::uint32_t row : codepage::data::kBig5ToGbkRows)
    gBig5ToGbk[Big5CodeIndex(static_cast<std::uint16_t>(row >> 16))] =
        static_cast<std::uint16_t>(row);
  // Every other code page 950 character takes the GBK code of the same character.
  const auto same_character = [](std::uint16_t big5, char32_t code_point) {
    std::uint16_t& entry = gBig5ToGbk[Big5CodeIndex(big5)];
    if (entry == 0) entry = codepage::FindCode(codepage::data::kCp936ByUnicode, code_point);
  };
  for (std::uint32_t entry : codepage::data::kCp950ByUnicode)
    same_character(static_cast<std::uint16_t>(entry), entry >> 16);
  for (std::uint32_t entry : codepage::data::kCp950Secondary)
    same_character(static_cast<std::uint16_t>(entry >> 16), entry & 0xFFFF);
  for (std::uint16_t& entry : gBig5ToGbk)
    if (entry == 0) entry = kNoCounterpart;
}

void EnsureCodeTables() {
  static const bool filled = (FillCodeTables(), true);
  (void)filled;
}

template <typename IsPair, typename Index>
std::string Convert(std::string_view text, IsPair is_pair, Index index,
                    const std::uint16_t* table) {
  EnsureCodeTables();
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char pair[2] = {text[i], i + 1 < text.size() ? text[i + 1] : ' '};
    const std::string_view candidate(pair, 2);
    if (is_pair(candidate)) {
      const std::uint16_t code = table[index(candidate)];
      result += static_cast<char>(code >> 8);
      result += static_cast<char>(code & 0xFF);
      i += 2;
    } else {
      result += text[i];
      i += 1;
    }
  }
  return result;
}

}  // namespace

const std::uint16_t (&GbkToBig5Table())[kGbkToBig5TableSize] {
  EnsureCodeTables();
  return gGbkToBig5;
}
const std::uint16_t (&Big5ToGbkTable())[kBig5ToGbkTableSize] {
  EnsureCodeTables();
  return gBig5ToGbk;
}

void FillCodeTables() {
  FillBig5ToGbk();
  FillGbkToBig5();
}

std::int32_t GbkIndex(std::string_view text) {
  if (text.size() < 2) return -1;
  const int lead = static_cast<unsigned char>(text[0]);
  const int trail = static_cast<unsigned char>(text[1]);
  if (lead < 0x81 || lead > 0xFE) return -1;
  if (trail >= 0x40 && trail <= 0x7E) return (lead - 0x81) * 190 + (trail - 0x40);
  if (trail >= 0x80 && trail <= 0xFE) return (lead - 0x81) * 190 + (trail - 0x41);
  return -1;
}

std::int32_t Big5Index(std::string_view text) {
  if (text.size() < 2) return -1;
  const int lead = static_cast<unsigned char>(text[0]);
  const int trail = static_cast<unsigned char>(text[1]);
  // The lead byte is the caller's to check (IsBig5Pair); outside the table's
  // rows there is no index.
  if (lead < 0xA1 || lead > 0xFE) return -1;
  if (trail >= 0x40 && trail <= 0x7E) return (lead - 0xA1) * 157 + (trail - 0x40);
  if (trail >= 0xA1 && trail <= 0xFE) return (lead - 0xA1) * 157 + 63 + (trail - 0xA1);
  return -1;
}

bool IsGbkPair(std::string_view text) {
  return GbkIndex(text) >= 0;
}

bool IsBig5Pair(std::string_view text) {
  return text.size() >= 2 && static_cast<unsigned char>(text[0]) <= 0xF9 && Big5Index(text) >= 0;
}

std::string CodeToDbcsString(std::uint16_t code) {
  return std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

std::string GbkToBig5(std::string_view text) {
  return Convert(text, IsGbkPair, GbkIndex, gGbkToBig5);
}

std::string Big5ToGbk(std::string_view text) {
  return Convert(text, IsBig5Pair, Big5Index, gBig5ToGbk);
}

bool IsSimplifiedChineseLocale() {
  return platform::IsSimplifiedChineseLocale(platform::SystemLocale());
}

std::string SystemTextToBig5(std::string_view text) {
  return IsSimplifiedChineseLocale() ? GbkToBig5(text) : std::string(text);
}
