#include "support/big5_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/gbk_literal.h"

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
  EXPECT_EQ(static_cast<const void*>(&"同意"_b5), static_cast<const void*>(&"同意"_b5));
}

}  // namespace
