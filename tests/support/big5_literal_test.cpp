#include "support/big5_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/cp936_data.h"
#include "support/cp950_data.h"
#include "support/gbk_literal.h"

// The address of "同意"_b5 as another translation unit sees it (big5_literal_second_unit.cpp).
const void* AgreeOfTheSecondUnit();

namespace big5_literal_test {

namespace {

// The conversion happens at compile time, so the checks that matter most are static.
static_assert(" (發生次數x"_b5 == "\x20\x28\xB5\x6F\xA5\xCD\xA6\xB8\xBC\xC6\x78");
static_assert(""_b5.size() == 0);
static_assert("abc\n"_b5 == "abc\n");
// Characters that code page 950 holds twice take the code the game writes.
static_assert("═╞╪╡╭╮╰╯十卅"_b5 ==
              "\xF9\xF9\xF9\xE9\xF9\xEA\xF9\xEB\xA2\x7E\xA2\xA1\xA2\xA2\xA2\xA3\xA4\x51\xA4\xCA");
static_assert("€ˍ"_b5 == "\xA3\xE1\xA1\xC5");
static_assert("发國"_gbk == "\xB7\xA2\x87\xF8");

constexpr std::string_view kChoices[] = {"同意"_b5, "取消"_b5};
static_assert(kChoices[1] == "\xA8\xFA\xAE\xF8");

TEST(Big5Literal, ConvertsToStringTypes) {
  const std::string text = "同意"_b5;
  EXPECT_EQ(text, "\xA6\x50\xB7\x4E");
  EXPECT_EQ(text, "同意"_b5);
  EXPECT_EQ("同意"_b5.c_str()[4], '\0');
  EXPECT_EQ(text + "取消"_b5, "\xA6\x50\xB7\x4E\xA8\xFA\xAE\xF8");
  EXPECT_EQ("取消"_b5 + text, "\xA8\xFA\xAE\xF8\xA6\x50\xB7\x4E");
  const std::string_view view = "取消"_b5;
  EXPECT_EQ(view.size(), 4u);
}

TEST(Big5Literal, EachLiteralIsOneStaticConstant) {
  // One object for a text in the whole program, whatever unit writes it: no copy per use.
  EXPECT_EQ(static_cast<const void*>(&"同意"_b5), AgreeOfTheSecondUnit());
  EXPECT_NE(static_cast<const void*>(&"取消"_b5), AgreeOfTheSecondUnit());
}

// The ways code writes literals. Clang 14 once crashed on several of them (a literal inside
// a non-constant initializer, mostly); this file is also compiled with Clang by a test of its own.
constexpr std::string_view kYes = "同意"_b5;
constinit std::string_view kNo = "取消"_b5;
const std::string kLine = std::string("發"_b5) + "A" + std::string("生"_b5);

struct Entry {
  int id;
  std::string_view text;
};
constexpr Entry kEntries[] = {{1, "同意"_b5}, {2, "取消"_b5}};
static_assert(kEntries[0].text == "\xA6\x50\xB7\x4E");

struct Named {
  std::string name;
  static constexpr std::string_view kDefault = "勇者"_b5;
  inline static const std::string kTitle = "勇者之劍"_b5;
};

std::string Joined(const std::string& a, std::string_view b, std::string c) {
  return a + std::string(b) + c;
}
std::string Defaulted(std::string text = "同意"_b5) {
  return text;
}

TEST(Big5Literal, CompilesInEveryUsualPlace) {
  const std::string local = "同意"_b5;
  std::string changed = "取消"_b5;
  changed += "同意"_b5;
  changed.append("同意"_b5);
  changed = "同意"_b5;
  const std::string joined = std::string("發"_b5) + "A" + std::string("生"_b5);
  const std::string left = "A" + std::string("發生"_b5);
  const std::string direct = "A" + "發"_b5 + "生"_b5;
  const Named named{"勇者"_b5};
  const std::vector<std::string> list{"同意"_b5, "取消"_b5};

  EXPECT_EQ(local, kYes);
  EXPECT_EQ(changed, "同意"_b5);
  EXPECT_EQ(joined,
            "\xB5\x6F"
            "A"
            "\xA5\xCD");
  EXPECT_EQ(kLine, joined);
  EXPECT_EQ(left, "A\xB5\x6F\xA5\xCD");
  EXPECT_EQ(direct, left);
  EXPECT_EQ(named.name, Named::kDefault);
  EXPECT_EQ(Named::kTitle, "勇者"_b5 + std::string("之劍"_b5));
  EXPECT_EQ(list[1], kNo);
  EXPECT_EQ(Joined("同意"_b5, "取消"_b5, "同意"_b5), local + std::string(kNo) + local);
  EXPECT_EQ(Defaulted(), local);
  EXPECT_TRUE("同意"_b5 == local && local == "同意"_b5);
  EXPECT_TRUE("同意"_b5 != kNo && kNo != "同意"_b5);
  EXPECT_EQ(std::string_view("發"_b5 + local), "\xB5\x6F\xA6\x50\xB7\x4E");
  EXPECT_EQ(std::string("发"_gbk) + "国"_gbk, "\xB7\xA2\xB9\xFA");
}

// The literals search a string form of the code tables; it must answer exactly what the
// tables of the run-time conversions answer, and nothing for characters they do not hold.
template <std::size_t M, std::size_t N>
void ExpectSameCodes(const std::uint32_t (&numbers)[M], const char (&records)[N]) {
  ASSERT_EQ(N, M * 4 + 1);
  char32_t previous = 0;
  for (const std::uint32_t entry : numbers) {
    const char32_t code_point = entry >> 16;
    ASSERT_EQ(codepage::FindCode(records, code_point), static_cast<std::uint16_t>(entry))
        << std::hex << static_cast<std::uint32_t>(code_point);
    // Every code point between two entries has no code.
    for (char32_t gap = previous + 1; gap < code_point; ++gap)
      ASSERT_EQ(codepage::FindCode(records, gap), 0u)
          << std::hex << static_cast<std::uint32_t>(gap);
    previous = code_point;
    // Beyond 16 bits nothing is found, whatever the low bits are.
    ASSERT_EQ(codepage::FindCode(records, code_point | 0x10000), 0u)
        << std::hex << static_cast<std::uint32_t>(code_point);
  }
  for (const char32_t beyond : {char32_t(previous + 1), char32_t{0xFFFF}, char32_t{0x10FFFF}})
    EXPECT_EQ(codepage::FindCode(records, beyond), 0u)
        << std::hex << static_cast<std::uint32_t>(beyond);
}

TEST(Big5Literal, LiteralTablesHoldTheConversionTablesCodes) {
  ExpectSameCodes(codepage::data::kCp950ByUnicode, codepage::data::kCp950Literal);
  ExpectSameCodes(codepage::data::kCp936ByUnicode, codepage::data::kCp936Literal);
}

}  // namespace

}  // namespace big5_literal_test
