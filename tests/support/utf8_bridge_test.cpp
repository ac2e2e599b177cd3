#include "support/utf8_bridge.h"

#include <gtest/gtest.h>

#include "support/big5_literal.h"

namespace {

using codepage::Big5ToUtf8;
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
  EXPECT_EQ(Big5ToUtf8(std::string("\0z", 2)), std::string("\0z", 2));
}

}  // namespace
