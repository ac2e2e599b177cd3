/*
 * Pins the exact bytes of the numbered game texts and the make-up of the filter word list. Texts
 * are compared as raw bytes, because they are stored in double-byte encodings in which one
 * character takes two bytes and a trail byte can look like ASCII. The first tests go from a number
 * through LoadGameText to expected hex, and also cover numbers that have no text. The later ones
 * walk FilterWords, using CountBig5Characters to sort each word by the kind of characters it
 * holds. Adding, dropping or re-encoding an entry means updating the counts and positions here as
 * well.
 */
#include "support/GameText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/temp_folder.h"
#include "support/big5_literal.h"

namespace game_text_test {

using testing_support::HexBytes;
using testing_support::ToHex;

namespace {

// Hex holds byte pairs parted by blanks, which HexBytes turns into the raw string. A closing "20"
// is part of the text: 65248 ends in a blank because a name is appended to it.
struct ExpectedText {
  int Number;
  const char* Hex;
};

// Every numbered text as bytes: Big5, except 65293 in GBK.
// clang-format off
constexpr ExpectedText ExpectedTexts[] = {
    {65184, "C5 DC A7 F3 B2 D5 C2 B4 A6 57 BA D9 20 A6 A8 A5 5C"},
    {65185, "B8 D3 AA B1 AE 61 A8 53 A6 B3 A9 D2 C4 DD B2 D5 C2 B4"},
    {65186, "BF E9 A4 4A B2 D5 C2 B4 A6 57 BA D9 B5 6F B2 7B AD AB BD C6"},
    {65187, "A7 E4 A4 A3 A8 EC B8 D3 AA B1 AE 61"},
    {65188, "A7 E4 A4 A3 A8 EC B8 D3 AA B1 AE 61"},
    {65189, "B1 4B BD 58 BF F9 BB 7E A6 B8 BC C6 A4 77 B2 4D AC B0 B9 73"},
    {65190, "A6 B9 AA B1 AE 61 B1 4B BD 58 BF F9 BB 7E A6 B8 BC C6 A5 BC B6 57 B9 4C 33 A6 B8"},
    {65191, "A6 B9 AA B1 AE 61 B1 4B BD 58 AC B0"},
    {65200, "A5 F4 B0 C8 49 44"},
    {65201, "B7 73 BC 57 A8 42 C6 4A"},
    {65202, "A7 B9 A6 A8 BC D0 B0 4F"},
    {65203, "BC 57 A5 5B"},
    {65204, "B4 EE A4 D6"},
    {65205, "C3 F6 B3 AC"},
    {65206, "AA AB AB 7E 49 44"},
    {65207, "BC C6 B6 71"},
    {65208, "BD 54 BB 7B"},
    {65209, "A4 A3 AD AB C5 7C"},
    {65210, "BC D0 B0 4F"},
    {65211, "AD D3 BC D0 B0 4F"},
    {65212, "B3 51"},
    {65213, "B8 54 A8 A5"},
    {65214, "AA BA 49 50 A6 EC B8 6D AC B0 20"},
    {65215, "AA BA 49 50 A6 EC B8 6D AC B0 A6 B3 BB 7E"},
    {65216, "A5 48 A4 55 AC 4F AC 64 B3 51 C2 EA B1 62 B8 B9 AA BA B8 EA AE C6"},
    {65217, "B2 4D B3 E6 B5 B2 A7 F4"},
    {65218, "A5 48 A4 55 AC 4F AC 64 B3 E6 A4 40 A8 A4 A6 E2 B3 51 C2 EA AA BA B8 EA AE C6"},
    {65219, "43 6F 6D 70 6F 75 6E 64 32 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65220, "46 6F 72 6D 75 6C 61 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65221, "49 74 65 6D 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65222, "4D 61 72 6B 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65223, "4E 70 63 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65224, "A8 53 A6 B3 31 30 30 30 30 B3 6F AD D3 A6 ED A6 76 A5 4E AA ED B3 F5 B4 BA 2C 20 BD D0 A5 DF A8 E8 AD D7 A5 BF"},
    {65225, "53 63 65 6E 65 44 61 74 61 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65226, "53 6B 69 6C 6C 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65227, "54 61 6C 6B 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65228, "53 6B 69 6C 6C 2E 64 61 74 20 AA A9 A5 BB A4 A3 B2 C5 2C 20 BD D0 A5 DF A8 E8 A7 F3 B7 73"},
    {65229, "B6 C7 B0 65 AA B1 AE 61"},
    {65230, "BD 73 B8 B9 20 20 20 A7 B9 A6 A8 AB D7"},
    {65231, "A7 B9 A6 A8"},
    {65232, "A6 A8 A5 5C 2C 20 C2 D0 BB 5C AC 4A A6 B3 AA BA C2 EA A8 A4 A6 E2 B8 EA B0 54"},
    {65233, "A5 A2 B1 D1 2C 20 C2 EA A8 A4 A6 E2 B2 4D B3 E6 A4 77 BA A1"},
    {65234, "5B B8 D1 B0 A3 C2 EA A8 A4 A6 E2 28 49 64 3A"},
    {65235, "A5 A2 B1 D1 2C 20 B8 D3 A8 A4 A6 E2 A8 53 B3 51 C2 EA A8 A4 A6 E2"},
    {65236, "5B C2 EA B1 62 B8 B9 28 49 64 3A"},
    {65237, "A6 A8 A5 5C 2C 20 C2 D0 BB 5C AC 4A A6 B3 AA BA C2 EA B1 62 B8 B9 B8 EA B0 54"},
    {65238, "A5 A2 B1 D1 2C 20 C2 EA B1 62 B8 B9 B2 4D B3 E6 A4 77 BA A1"},
    {65239, "5B B8 D1 B0 A3 C2 EA B1 62 B8 B9 28 49 64 3A"},
    {65240, "A5 A2 B1 D1 2C 20 B8 D3 49 64 A8 53 B3 51 C2 EA B1 62 B8 B9"},
    {65241, "5B C3 F6 BA CA 28 49 64 3A"},
    {65242, "A5 A2 B1 D1 2C 20 C3 F6 BA CA B2 4D B3 E6 A4 77 BA A1"},
    {65243, "5B B8 D1 C3 F6 BA CA 28 49 64 3A"},
    {65244, "A5 A2 B1 D1 2C 20 B8 D3 49 64 A8 53 B3 51 C3 F6 BA CA"},
    {65245, "5B A7 EC A8 EC A5 7E B1 BE B3 F5 B4 BA 28 49 64 3A"},
    {65246, "A5 A2 B1 D1 A1 41 AA B1 AE 61 A6 62 BD 75 A4 57"},
    {65247, "A6 B9 49 44 B8 D3 A8 A4 A6 E2 A4 A3 A6 62 BD 75 A4 57"},
    {65248, "AA B1 AE 61 20"},
    {65249, "20 B3 51 B8 54 A8 A5"},
    {65250, "20 B3 51 B8 D1 A8 A5"},
    {65251, "A5 D8 AB 65 A8 53 A6 B3 AA B1 AE 61 B3 51 C3 F6 BA CA"},
    {65252, "5B B8 54 A8 A5 28 49 64 3A"},
    {65253, "2C 20 A8 A4 A6 E2 3A"},
    {65254, "29 2C 20 BA D8 C3 FE 3A"},
    {65255, "2C 20 A4 C0 C4 C1 3A"},
    {65256, "A6 A8 A5 5C"},
    {65257, "A6 A8 A5 5C 2C 20 C2 D0 BB 5C AC 4A A6 B3 AA BA B8 54 A8 A5 B8 EA B0 54"},
    {65258, "A5 A2 B1 D1 2C 20 B8 D3 49 64 A8 53 A6 B3 B3 51 B8 54 A8 A5"},
    {65259, "A5 A2 B1 D1 2C 20 B8 D3 49 64 A8 53 A6 B3 53 61 76 65 C0 C9"},
    {65260, "A5 A2 B1 D1 2C 20 A8 E4 A5 4C BF F9 BB 7E"},
    {65261, "5B B8 D1 B0 A3 B8 54 A8 A5 28 49 64 3A"},
    {65262, "5B C2 EA A8 A4 A6 E2 28 49 64 3A"},
    {65263, "29 2C 20 A4 D1 BC C6 3A"},
    {65264, "AC 50 AC E2 AF B5 B0 EC A1 6D BA D1 AE FC AF 42 AB B0 B0 4F A1 6E B9 43 C0 B8 A8 CF A5 CE A6 58 AC F9 AE D1"},
    {65265, "A6 50 B7 4E"},
    {65266, "A4 A3 A6 50 B7 4E"},
    {65267, "A5 FE C0 57"},
    {65268, "BB B4 C0 57"},
    {65269, "B1 4B C0 57"},
    {65270, "B8 54 A8 A5 C0 57 B9 44"},
    {65271, "B6 A4 C0 57"},
    {65272, "B2 D5 C0 57"},
    {65273, "B7 F9 C0 57"},
    {65274, "AA B1 AE 61 49 44 3A 20"},
    {65275, "AA B1 AE 61 49 44"},
    {65276, "AA B1 AE 61 A6 57 BA D9"},
    {65277, "A9 D2 A6 62 B3 F5 B4 BA"},
    {65278, "B9 EF AA B1 AE 61 20"},
    {65279, "20 B0 DD B0 DD C3 44"},
    {65293, "D0 C2 D0 C7 C9 B0 C3 D8 D3 F2"},
    {65294, "A4 55 A4 40 A8 42 20"},
    {65295, "AC 50 AC E2 AF B5 B0 EC A1 6D BA D1 AE FC AF 42 AB B0 B0 4F A1 6E A4 BD A7 69"},
};
// clang-format on

TEST(GameText, EveryNumberYieldsItsExactBytes) {
  // The loop below only checks rows that are present, so the count guards against one being lost.
  // The runs are 65184 to 65191 (8), 65200 to 65279 (80) and 65293 to 65295 (3), together 91.
  ASSERT_EQ(std::size(ExpectedTexts), 91u);
  for (const ExpectedText& expected : ExpectedTexts)
    EXPECT_EQ(ToHex(LoadGameText(expected.Number)), ToHex(HexBytes(expected.Hex)))
        << expected.Number;
}

TEST(GameText, NumbersWithoutTextYieldEmpty) {
  // Besides 0, a negative and a far number, these sit right at the edges of the three runs: 65183
  // and 65192 around the first, 65199 and 65280 around the second, 65292 and 65296 around the
  // third. An off-by-one in the lookup shows up here.
  for (int number : {0, -1, 65183, 65192, 65199, 65280, 65292, 65296, 70000})
    EXPECT_EQ(LoadGameText(number), "") << number;
}

TEST(GameText, TitleOfTheBrowserWindowIsGbk) {
  // Its neighbours are Big5, so converting the whole table with one encoding would garble this
  // entry.
  EXPECT_EQ(LoadGameText(65293), HexBytes("D0 C2 D0 C7 C9 B0 C3 D8 D3 F2"));
}

TEST(GameText, MuteLineJoinsTheNameWithOneBlankOnEachSide) {
  // The blanks belong to the stored texts: 65248 ends with 20 and 65249 begins with 20. Code that
  // joins them must add none of its own, and trimming either text would run the name into the
  // wording.
  const std::string line = LoadGameText(65248) + "Ann" + LoadGameText(65249);
  EXPECT_EQ(line, "玩家 Ann 被禁言"_b5);
}

// Equal wording under two numbers is expected, so a text cannot be traced back to a single number.
TEST(GameText, PairsWithSharedWording) {
  EXPECT_EQ(LoadGameText(65187), LoadGameText(65188));
  EXPECT_EQ(LoadGameText(65226), LoadGameText(65228));
}

TEST(GameText, EachCallReturnsItsOwnCopy) {
  std::string first = LoadGameText(65265);
  // Overwrites the first byte, A6, in the caller's string. The next load must still differ from
  // it, which shows that the change did not reach the stored text.
  first[0] = 'x';
  EXPECT_NE(LoadGameText(65265), first);
}

struct CharacterCounts {
  int DoubleByte = 0;
  int Ascii = 0;
  // Once false it stays false for the rest of the text, even if later pairs are valid.
  bool Whole = true;  // false when a lead byte lacks a valid trail byte
};

// Walks the bytes once, taking one byte for a character below 0x80 and two for anything else. The
// bytes A5 5C therefore count as one double-byte character, although 5C alone would be an ASCII
// backslash.
CharacterCounts CountBig5Characters(std::string_view text) {
  CharacterCounts counts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++counts.Ascii;
      continue;
    }
    // The increment consumes the trail byte, so the loop does not look at it again as a lead. When
    // the text ends after a lead byte, trail becomes 0, which lies in neither valid range and
    // clears Whole.
    const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[++i]) : 0;
    // Trail bytes come in two ranges with a gap from 0x7F to 0xA0. A bad pair is still added to
    // DoubleByte, so the counts mean something only while Whole is true.
    counts.Whole = counts.Whole && lead >= 0x81 && lead <= 0xFE &&
                   ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
    ++counts.DoubleByte;
  }
  return counts;
}

TEST(FilterWords, HasTheListedShape) {
  int doubleByteOnly = 0, asciiOnly = 0, mixed = 0, startsHigh = 0;
  for (std::string_view word : FilterWords) {
    // Sizes are in bytes: 2 is one double-byte character and 8 is four of them.
    EXPECT_GE(word.size(), 2u) << ToHex(word);
    EXPECT_LE(word.size(), 8u) << ToHex(word);
    const CharacterCounts counts = CountBig5Characters(word);
    EXPECT_TRUE(counts.Whole) << ToHex(word);
    if (counts.Ascii == 0) {
      ++doubleByteOnly;
    } else if (counts.DoubleByte == 0) {
      ++asciiOnly;
      // Pure ASCII words have a tighter limit; "STUPID" reaches it with six letters.
      EXPECT_LE(word.size(), 6u) << word;
    } else {
      ++mixed;
    }
    // The cast is needed because plain char may be signed, and a byte such as 0xA5 would then be
    // negative and never exceed 0x80.
    if (static_cast<unsigned char>(word[0]) > 0x80) ++startsHigh;
  }
  // The three groups exclude each other, so they add up to the whole list: 199 + 19 + 4 = 222
  // words.
  EXPECT_EQ(doubleByteOnly, 199);
  EXPECT_EQ(asciiOnly, 19);
  EXPECT_EQ(mixed, 4);
  // The 199 pure double-byte words all start high and the ASCII ones cannot, so three of the four
  // mixed words begin with a double-byte character and one begins with ASCII.
  EXPECT_EQ(startsHigh, 202);
}

TEST(FilterWords, QuotedEntriesAndTheOneRepeat) {
  EXPECT_EQ(FilterWords[1], "主席"_b5);
  EXPECT_EQ(FilterWords[2], "總理"_b5);
  // Compares each pair once, with i below j, and accepts equality only at 70 and 126. Inserting or
  // removing a word before either position shifts these indexes.
  for (std::size_t i = 0; i < FilterWordCount; ++i)
    for (std::size_t j = i + 1; j < FilterWordCount; ++j)
      if (FilterWords[i] == FilterWords[j]) {
        EXPECT_TRUE(i == 70 && j == 126) << i << " " << j;
      }
  // The loop would also pass if there were no repeat, so this line requires it.
  EXPECT_EQ(FilterWords[70], FilterWords[126]);
}

TEST(FilterWords, LatinCaseFormsAreSeparateEntries) {
  // Compares whole entries byte for byte, without folding case or matching parts of a word.
  const auto has = [](std::string_view word) {
    return std::find(std::begin(FilterWords), std::end(FilterWords), word) != std::end(FilterWords);
  };
  EXPECT_TRUE(has("STUPID"));
  EXPECT_TRUE(has("stupid"));
  // Case forms count separately, so a capitalised "Stupid" is refused by no entry.
  EXPECT_FALSE(has("Stupid"));
  EXPECT_TRUE(has("Fuck"));
}

}  // namespace

}  // namespace game_text_test
