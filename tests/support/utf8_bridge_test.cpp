#include "support/utf8_bridge.h"

#include <gtest/gtest.h>

#include "common/scoped_env.h"
#include "platform/locale.h"
#include "support/BIG5AndGB.h"
#include "support/big5_literal.h"
#include "support/gbk_literal.h"

namespace utf8_bridge_test {

namespace {

using codepage::Big5ToUtf8;
using codepage::GbkToUtf8;
using codepage::TypedTextToBig5;
using codepage::Utf8ToBig5;

TEST(Utf8Bridge, TypedTextBecomesBig5) {
  EXPECT_EQ(Utf8ToBig5("同意 ok"), "同意 ok"_b5);
  // Simplified input becomes traditional; a character Big5 has keeps its code.
  EXPECT_EQ(Utf8ToBig5("汉语"), "漢語"_b5);
  EXPECT_EQ(Utf8ToBig5("台"), "台"_b5);
  EXPECT_EQ(Utf8ToBig5("═十"), "═十"_b5);
}

TEST(Utf8Bridge, TypedCharactersWithoutBig5FormAreDropped) {
  // No code page has the emoji; 齄 is GBK whose table entry is two spaces; the
  // rest is malformed UTF-8.
  EXPECT_EQ(Utf8ToBig5("a\xF0\x9F\x98\x80"
                       "b"),
            "ab");
  EXPECT_EQ(Utf8ToBig5("a齄b"), "ab");
  EXPECT_EQ(Utf8ToBig5("a\xC3\x28\xE4\xBA"
                       "b\xFF"),
            "a(b");
  EXPECT_EQ(Utf8ToBig5("\xED\xA0\x80"
                       "c"),
            "c");  // a surrogate
  EXPECT_EQ(Utf8ToBig5(""), "");
}

TEST(Utf8Bridge, TypedTextOnASimplifiedSystemGoesThroughTheGbkTable) {
  // Characters that both code pages share take the table's traditional form, as every
  // typed GBK character does; so do simplified ones.
  const std::string shared = TypedTextToBig5("台才只几", true);
  EXPECT_EQ(shared, GbkToBig5("台才只几"_gbk));
  EXPECT_EQ(shared.substr(0, 2), "臺"_b5);
  EXPECT_EQ(TypedTextToBig5("汉语 ok", true), "漢語 ok"_b5);
  // Without counterpart: the table's fillers, two spaces for 齄 and □ for 酞.
  EXPECT_EQ(TypedTextToBig5("a齄b", true), "a  b");
  EXPECT_EQ(TypedTextToBig5("酞", true), "□"_b5);
  // No GBK code: its own Big5 code, else nothing.
  EXPECT_EQ(TypedTextToBig5("╴", true), "╴"_b5);
  EXPECT_EQ(TypedTextToBig5("a\xF0\x9F\x98\x80", true), "a");
  // Any other system keeps the characters Big5 has.
  EXPECT_EQ(TypedTextToBig5("台才只几", false), "台才只几"_b5);
  EXPECT_EQ(TypedTextToBig5("a齄b", false), "ab");
}

TEST(Utf8Bridge, TypedTextFollowsTheSystemLocale) {
  {
    testing_support::ScopedEnv locale(platform::kLocaleEnv, "zh_CN.UTF-8");
    EXPECT_EQ(TypedTextToBig5("台"), "臺"_b5);
  }
  testing_support::ScopedEnv locale(platform::kLocaleEnv, "zh_TW.UTF-8");
  EXPECT_EQ(TypedTextToBig5("台"), "台"_b5);
}

TEST(Utf8Bridge, Big5BecomesUtf8) {
  EXPECT_EQ(Big5ToUtf8(" (發生次數x"_b5), " (發生次數x");
  EXPECT_EQ(Big5ToUtf8("\xA2\xA4"), "═");
  // Unassigned pairs, bytes that start no pair and a lead byte at the end.
  EXPECT_EQ(Big5ToUtf8("\xFA\x40"
                       "a\x80"
                       "b\xA4"),
            "\uFFFD"
            "a\uFFFD"
            "b\uFFFD");
  EXPECT_EQ(Big5ToUtf8("\xA4\x20"), "\uFFFD ");
  // Lead bytes of the user-defined rows take their trail byte with them, '\\' and
  // letters included; a byte that is no trail byte stays a character of its own.
  EXPECT_EQ(Big5ToUtf8("\x81\x41"
                       "b\xA0\x5C"
                       "c\x8E\xFE"),
            "\uFFFD"
            "b\uFFFD"
            "c\uFFFD");
  EXPECT_EQ(Big5ToUtf8("\x81\x20\xA0\x7F\xFE\x80"), "\uFFFD \uFFFD\x7F\uFFFD\uFFFD");
  EXPECT_EQ(Big5ToUtf8("\x80\x41\xFF\x41"),
            "\uFFFD"
            "A\uFFFD"
            "A");
  EXPECT_EQ(Big5ToUtf8(std::string("\0z", 2)), std::string("\0z", 2));
}

TEST(Utf8Bridge, GbkBecomesUtf8) {
  EXPECT_EQ(GbkToUtf8("新星砂秘域OnLine游戏使用合约书"_gbk), "新星砂秘域OnLine游戏使用合约书");
  // 0x7F is no trail byte; 0x80 is one (the euro sign's code), and an unassigned pair or
  // a lead byte at the end becomes one replacement character.
  EXPECT_EQ(GbkToUtf8("\xB0\x7F"), "\uFFFD\x7F");
  EXPECT_EQ(GbkToUtf8("\xA2\xA0z\xB0"), "\uFFFDz\uFFFD");
  EXPECT_EQ(GbkToUtf8("\x80\xFF"), "\uFFFD\uFFFD");
}

}  // namespace

}  // namespace utf8_bridge_test
