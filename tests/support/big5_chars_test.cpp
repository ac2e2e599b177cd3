#include "support/big5_chars.h"

#include <gtest/gtest.h>

#include <string>

#include "support/big5_literal.h"

namespace big5_chars_test {

namespace {

// "A發B" followed by a lone lead byte: characters at 0 (1 byte), 1 (2), 3 (1), 4 (1).
const std::string kText = "A" + std::string("發"_b5) + "B\xA4";

TEST(Big5Chars, LengthOfTheCharacterAtEachStart) {
  const struct {
    size_t pos;
    size_t length;
  } cases[] = {{0, 1}, {1, 2}, {3, 1}, {4, 1}, {5, 0}, {99, 0}};
  for (const auto& c : cases) EXPECT_EQ(Big5CharLength(kText, c.pos), c.length) << c.pos;
  // Any byte of 0x80 or more leads, whatever follows it.
  EXPECT_EQ(Big5CharLength("\x80\x20", 0), 2u);
  EXPECT_EQ(Big5CharLength("\xFF\x41", 0), 2u);
  EXPECT_EQ(Big5CharLength("\x7F\xA4", 0), 1u);
}

TEST(Big5Chars, StartOfTheCharacterHoldingAByte) {
  // The trail byte of 發 (0x6F) looks like a character of its own; walked from the start
  // it belongs to the lead before it.
  const size_t starts[] = {0, 1, 1, 3, 4};
  for (size_t pos = 0; pos < 5; ++pos) EXPECT_EQ(Big5CharStart(kText, pos), starts[pos]) << pos;
  EXPECT_EQ(Big5CharStart(kText, 5), 5u);
  EXPECT_EQ(Big5CharStart("", 0), 0u);
  // A trail byte of 0xA4 after a lead: its start is the lead, not itself.
  EXPECT_EQ(Big5CharStart("\xA4\xA4\xA4\xA4", 3), 2u);
}

TEST(Big5Chars, CutsNeverSplitACharacter) {
  const struct {
    size_t limit;
    std::string cut;
  } cases[] = {{0, ""},
               {1, "A"},
               {2, "A"},  // 發 does not fit whole
               {3, "A" + std::string("發"_b5)},
               {4, "A" + std::string("發"_b5) + "B"},
               {5, kText},
               {100, kText}};
  for (const auto& c : cases) EXPECT_EQ(CutBig5(kText, c.limit), c.cut) << c.limit;
}

}  // namespace

}  // namespace big5_chars_test
