/*
 * Checks the conversion between GBK and Big5 at two levels: single entries of the two code tables,
 * and whole strings run through GbkToBig5 and Big5ToGbk. The table tests turn a code into its two
 * bytes, the bytes into an index and the index into an entry, so an indexing error shows up there
 * as a wrong code. The conversion tests check that indexing on its own, then what happens to bytes
 * that form no pair. The last test covers SystemTextToBig5, whose result depends on the locale
 * variables.
 */
#include "support/BIG5AndGB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "common/scoped_env.h"
#include "platform/locale.h"
#include "support/big5_literal.h"
#include "support/gbk_literal.h"

namespace BIG5AndGB_test {

namespace {

using testing_support::ScopedEnv;

std::string Bytes(std::uint16_t code) {
  return CodeToDbcsString(code);
}

// The code must be a valid GBK pair: GbkIndex gives -1 for anything else, which would read in
// front of the table. For 0xB7A2 the index is (0xB7 - 0x81) * 190 + (0xA2 - 0x41) = 10357.
std::uint16_t GbkEntry(std::uint16_t gbk) {
  return GbkToBig5Table()[GbkIndex(Bytes(gbk))];
}
std::uint16_t Big5Entry(std::uint16_t big5) {
  return Big5ToGbkTable()[Big5Index(Bytes(big5))];
}

// A code in the page the table is read by, and the entry expected in the other page; 0x2020, two
// spaces, stands for no counterpart.
struct CodePair {
  std::uint16_t from, to;
};

// Index 0 is 0x8140 in the GBK table but 0xA140 in the Big5 table; the last index of both is
// 0xFEFE.
TEST(CodeTables, EdgePositions) {
  EXPECT_EQ(Big5ToGbkTable()[0], 0xA1A1);
  EXPECT_EQ(Big5ToGbkTable()[1], 0xA3AC);
  EXPECT_EQ(Big5ToGbkTable()[kBig5ToGbkTableSize - 1], 0x2020);
  EXPECT_EQ(GbkToBig5Table()[0], 0x2020);
  EXPECT_EQ(GbkToBig5Table()[kGbkToBig5TableSize - 1], 0x90DC);
}

// Private GBK positions are numbered on through Big5's user-defined rows, 157 codes to a row, lead
// bytes 0xFA-0xFE first and 0x8E onward after them. 0xAAA1-0xAFFE is 6 * 94 = 564 codes, so its
// last lies 563 after 0xFA40: three full rows and 92 more, which is 0xFDBE. 0xF8A1 then takes the
// next code. Kana run on in the same way from 0xC6E7 across the row end.
TEST(CodeTables, GbkToBig5Positions) {
  const CodePair cases[] = {
      // Private use: both code pages' private positions in their code point order.
      {0xAAA1, 0xFA40},
      {0xAFFE, 0xFDBE},
      {0xF8A1, 0xFDBF},
      {0xFEFE, 0x90DC},
      {0xA140, 0x90DD},
      {0xA7A0, 0x9549},
      {0xA2AB, 0x954A},
      {0xFEA0, 0x96CD},
      // Kana.
      {0xA4A1, 0xC6E7},
      {0xA4A2, 0xC6E8},
      {0xA4F3, 0xC77A},
      {0xA5A1, 0xC77B},
      {0xA5F6, 0xC7F2},
      // Simplified -> traditional, and shared characters that keep their code.
      {0xB7A2, 0xB56F},
      {0xB06C, 0xB56F},
      {0xC0FA, 0xBEFA},
      {0xC4DA, 0xA4BA},
      {0xBBA7, 0xA4E1},
      {0xB8C9, 0xA47A},
      {0xBAF3, 0xA65A},
      {0xC0EF, 0xA8BD},
      {0xC3E6, 0xADB1},
      {0xC1CB, 0xA446},
      // Same character.
      {0xC8CB, 0xA448},
      {0xA3AC, 0xA141},
      {0xB0A1, 0xB0DA},
      {0xA854, 0xF9F9},
      // White square and no counterpart.
      {0xC3B8, 0xA1BC},
      {0xF7FE, 0x2020},
      {0xA2D9, 0x2020},
      {0xA7A1, 0x2020}};
  for (const CodePair& c : cases) EXPECT_EQ(GbkEntry(c.from), c.to) << std::hex << c.from;
}

// Different GBK codes may share a substitute, so these entries cannot simply be inverted: 0xA1C4
// and 0xA3DE both give 0xA173.
TEST(CodeTables, GbkComponentFormsAndSymbolSubstitutes) {
  const CodePair cases[] = {
      {0xD8AD, 0xC6C1}, {0xD8AF, 0xC6C0}, {0xD8D6, 0xC87D}, {0xD8E7, 0xC6C3}, {0xD8E9, 0x8BC7},
      {0xD9E8, 0xC6C6}, {0xD9EF, 0xC6C2}, {0xD9FB, 0xC6C5}, {0xDAA2, 0xC6C4}, {0xDAA5, 0x8BE7},
      {0xDAE0, 0xC6C8}, {0xDAE2, 0x8BFB}, {0xDBC8, 0xFBFD}, {0xDBCC, 0xC6C9}, {0xDCB3, 0x994A},
      {0xDED0, 0x8BCD}, {0xE1EA, 0xC6D1}, {0xE1EB, 0x8BD5}, {0xE2BA, 0x8BC1}, {0xE2BB, 0x8BF2},
      {0xE2E0, 0x8BCB}, {0xE3DC, 0x8BD4}, {0xE3DF, 0x8BD0}, {0xE5B2, 0xC6CB}, {0xE5E6, 0xC6D0},
      {0xE7DD, 0xC6CC}, {0xEAB7, 0xC6D2}, {0xEBB6, 0xC6CA}, {0xECE1, 0x8BD2}, {0xECEA, 0x8BD8},
      {0xEEC4, 0x8BE9}, {0xF0DA, 0xC6D4}, {0xF1B3, 0xFEC0}, {0xF1C2, 0x8BE4}, {0xF6D3, 0x916D},
      {0xA1A4, 0xA145}, {0xA1A5, 0xA1C2}, {0xA1A7, 0xA14C}, {0xA1AA, 0xA156}, {0xA1AC, 0xA1FC},
      {0xA1C3, 0xA14A}, {0xA1C4, 0xA173}, {0xA1C5, 0xA174}, {0xA1C6, 0xA355}, {0xA1C7, 0xA353},
      {0xA1D0, 0xA15F}, {0xA1DC, 0xA1D8}, {0xA1DD, 0xA1D9}, {0xA1E5, 0xA1AA}, {0xA2E5, 0xA440},
      {0xA2E6, 0xA447}, {0xA2E7, 0xA454}, {0xA2E8, 0xA57C}, {0xA2E9, 0xA4AD}, {0xA2EA, 0xA4BB},
      {0xA2EB, 0xA443}, {0xA2EC, 0xA44B}, {0xA2ED, 0xA445}, {0xA2EE, 0xA451}, {0xA3A2, 0xA1A8},
      {0xA3A7, 0xA1AC}, {0xA3AE, 0xA14F}, {0xA3DB, 0xA165}, {0xA3DD, 0xA166}, {0xA3DE, 0xA173},
      {0xA3DF, 0xA15A}, {0xA3E0, 0xA1AB}, {0xA3FC, 0xA1FD}, {0xA844, 0xA277}, {0xA891, 0xA1F3},
      {0xA95A, 0xAEE8}, {0xA9A5, 0xF9F9}, {0xA9A6, 0xA157}, {0xA9A7, 0xF9F8}, {0xA9A8, 0xA14B},
      {0xA9B1, 0xF9E6}, {0xA9B2, 0xF9EF}, {0xA9B3, 0xF9DD}, {0xA9B5, 0xF9E8}, {0xA9B6, 0xF9F1},
      {0xA9B7, 0xF9DF}, {0xA9B9, 0xF9EC}, {0xA9BA, 0xF9F5}, {0xA9BB, 0xF9E3}, {0xA9BD, 0xF9EE},
      {0xA9BE, 0xF9F7}, {0xA9BF, 0xF9E5}, {0xA9C1, 0xF9E9}, {0xA9C4, 0xF9F2}, {0xA9C7, 0xF9E0},
      {0xA9C9, 0xF9EB}, {0xA9CC, 0xF9F4}, {0xA9CF, 0xF9E2}, {0xA9D3, 0xF9E7}, {0xA9D4, 0xF9F0},
      {0xA9D7, 0xF9DE}, {0xA9DB, 0xF9ED}, {0xA9DC, 0xF9F6}, {0xA9DF, 0xF9E4}, {0xA9E3, 0xF9EA},
      {0xA9E6, 0xF9F3}, {0xA9EF, 0xF9E1}};
  for (const CodePair& c : cases) EXPECT_EQ(GbkEntry(c.from), c.to) << std::hex << c.from;
}

TEST(CodeTables, GbkCharactersWithoutCounterpartShowAsWhiteSquare) {
  const std::string_view listed =
      "酶酞鼗劐仫凼垡垅垧垴埝塄塬墚苊芪苄苘茚荬荮萘萜葜蒈蒽蔸揞擀甙吡吲哌哚噍峁犸狍猹猸馇沲溻辶"
      "胬尜珉桕桊榀轱轷軎晗毪敫肟肼肽肷胨胩脎脒腈腙腚膪臁炻烀煳煊煺砘砜砹砼硇碹磙眍睃罱锪镩鹋鹱"
      "疬痃痖癔耢耱颥蝽蝰螋螨蟮筻舭舾糍酰醌踺鐾鲆鲴鲺鲼鳊鳋鳙鞒鞴骶骺鬏黢"_gbk;
  // Ends the test early if the list no longer matches the number of squares built below; each
  // character takes two bytes, so 121 of them make 242.
  ASSERT_EQ(listed.size(), 121u * 2);
  std::string squares;
  for (int i = 0; i < 121; ++i) squares += "□"_b5;
  EXPECT_EQ(GbkToBig5(listed), squares);
}

// A GBK code has one entry, so neighbouring characters cannot influence the choice: 发 becomes 發
// even in a word that needs 髮. The second group keeps its own forms, although 后 and 里 are also
// what 後 and 裏 turn into on the way back.
TEST(CodeTables, GbkTraditionalForms) {
  EXPECT_EQ(GbkToBig5("发历钟汇脏龙这国会内户台才几并斗只系范准云复"_gbk),
            "發歷鐘彙髒龍這國會內戶臺纔幾並鬥隻繫範準雲復"_b5);
  EXPECT_EQ(GbkToBig5("干后里面了人啊，"_gbk), "干后里面了人啊，"_b5);
}

// Two Big5 codes can lead to one GBK code, so a round trip need not return to its start: 0xBE76
// gives 0xB7A2, which GbkToBig5Table() turns into 0xB56F.
TEST(CodeTables, Big5Positions) {
  const CodePair cases[] = {{0xA140, 0xA1A1}, {0xA141, 0xA3AC}, {0xFEFE, 0x2020}, {0xB56F, 0xB7A2},
                            {0xBE76, 0xB7A2}, {0xC6E8, 0x2020}, {0xA3E1, 0x2020}, {0xA1C5, 0x2020},
                            {0xFA40, 0x2020}, {0xA2A4, 0xA854}, {0xF9F9, 0xA854}, {0xA654, 0x85BC},
                            {0xC940, 0x8156}, {0xC8FE, 0x2020}, {0xA3C0, 0x2020}, {0xC6A1, 0x2020}};
  for (const CodePair& c : cases) EXPECT_EQ(Big5Entry(c.from), c.to) << std::hex << c.from;
}

TEST(CodeTables, Big5SimplifiedFormsAndSymbolSubstitutes) {
  EXPECT_EQ(Big5ToGbk("干乾幹榦台臺颱檯只祇衹隻里浬裡裏了暸瞭復複复曆歷厤發髮后後內戶瑒"_b5),
            "干干干干台台台台只只只只里里里里了了了复复复历历历发发后后内户玚"_gbk);
  EXPECT_EQ(Big5ToGbk("﹐︰﹙﹚﹔﹕﹖≦≧‧¯╴"_b5), "，∶（）；：？≤≥·ˉ＿"_gbk);
  EXPECT_EQ(Big5ToGbk("吋乂人"_b5), "吋乂人"_gbk);
}

TEST(CodeTables, FillersAndInvariants) {
  const auto count = [](const auto& table, std::uint16_t value) {
    return std::count(std::begin(table), std::end(table), value);
  };
  // 785 of these are the five rows with lead bytes 0xFA-0xFE, 5 * 157, which the loop at the end
  // of this test walks.
  EXPECT_EQ(count(Big5ToGbkTable(), 0x2020), 1256);
  EXPECT_EQ(count(GbkToBig5Table(), 0x2020), 5696);
  EXPECT_EQ(count(Big5ToGbkTable(), 0xA1BC), 0);
  // The bounds are those of a GBK pair, which also hold the Big5 codes with lead bytes below 0xA1,
  // such as 0x8BC7.
  const auto check = [](const auto& table) {
    for (std::uint16_t entry : table) {
      // The filler's low byte 0x20 lies below 0x40 and would fail the range check.
      if (entry == 0x2020) continue;
      const int high = entry >> 8, low = entry & 0xFF;
      EXPECT_TRUE(high >= 0x81 && high <= 0xFE && low >= 0x40 && low <= 0xFE && low != 0x7F)
          << std::hex << entry;
    }
  };
  check(GbkToBig5Table());
  check(Big5ToGbkTable());
  // Lead bytes 0xFA-0xFE of the Big5 table are never read and hold only fillers.
  for (int i = Big5Index(Bytes(0xFA40)); i < kBig5ToGbkTableSize; ++i)
    EXPECT_EQ(Big5ToGbkTable()[i], 0x2020);
}

TEST(CodeTables, PrivatePositionsFillBig5UserDefinedRows) {
  // 2,149 GBK private positions, and four component forms (廴 癯 艹 鲇), hold
  // codes of Big5's user-defined rows.
  const auto user_defined = [](std::uint16_t entry) {
    // The four component forms counted here are 0xFBFD, 0x994A, 0xFEC0 and 0x916D; others, such as
    // 0x8BC7, lie below 0x8E40 and stay out.
    return entry >= 0xFA40 || (entry >= 0x8E40 && entry <= 0xA0FE);
  };
  EXPECT_EQ(std::count_if(std::begin(GbkToBig5Table()), std::end(GbkToBig5Table()), user_defined),
            2149 + 4);
}

// The tables have already been read when FillCodeTables() runs again, so a fill that built on the
// old contents could change this entry.
TEST(CodeTables, RefillIsIdempotent) {
  const std::uint16_t before = GbkEntry(0xB7A2);
  FillCodeTables();
  EXPECT_EQ(GbkEntry(0xB7A2), before);
}

// A -1 in gbk is asserted and means no pair; a -1 in big5 only leaves Big5Index out of the check
// for that text.
struct IndexCase {
  std::string_view text;
  std::int32_t gbk, big5;
};

// A row has 190 GBK trail bytes (0x40-0x7E, 0x80-0xFE) but 157 Big5 ones (0x40-0x7E, 0xA1-0xFE).
// So 0xA1A1 is 32 * 190 + 96 = 6176 in one and 0 + 63 in the other. Only the first two bytes
// count, and shorter text gives -1.
TEST(Conversion, IndexFunctions) {
  const IndexCase cases[] = {{"\x81\x40", 0, -1},     {"\x81\x7E", 62, -1},
                             {"\x81\x80", 63, -1},    {"\x81\xFE", 189, -1},
                             {"\x82\x40", 190, -1},   {"\xFE\xFE", 23939, 14757},
                             {"\xA1\x40", 6080, 0},   {"\xA1\x7E", 6142, 62},
                             {"\xA1\xA1", 6176, 63},  {"\xA1\xFE", 6269, 156},
                             {"\xA2\x40", 6270, 157}, {"\xF9\xFE", 22989, 13972},
                             {"\x80\x40", -1, -1},    {"\x81\x7F", -1, -1},
                             {"\x81\xFF", -1, -1},    {"\xA1\x80", 6143, -1},
                             {"\xA1", -1, -1},        {"", -1, -1},
                             {"\xA1\x40zz", 6080, 0}, {std::string_view("\x81\x00", 2), -1, -1}};
  for (const IndexCase& c : cases) {
    EXPECT_EQ(GbkIndex(c.text), c.gbk) << testing::PrintToString(c.text);
    EXPECT_EQ(IsGbkPair(c.text), c.gbk >= 0);
    if (c.big5 >= 0) {
      EXPECT_EQ(Big5Index(c.text), c.big5) << testing::PrintToString(c.text);
    }
  }
}

// IsBig5Pair is narrower than Big5Index: it refuses the lead byte 0xFA, while Big5Index still
// numbers 0xFEFE as 14757.
TEST(Conversion, PairTests) {
  EXPECT_TRUE(IsGbkPair("\x81\x80"));
  EXPECT_TRUE(IsGbkPair("\xFE\xFE"));
  EXPECT_FALSE(IsGbkPair("\x81\x7F"));
  EXPECT_FALSE(IsGbkPair("\x81\xFF"));
  EXPECT_TRUE(IsBig5Pair("\xA1\x40"));
  EXPECT_TRUE(IsBig5Pair("\xF9\xFE"));
  EXPECT_FALSE(IsBig5Pair("\xA1\x80"));
  EXPECT_FALSE(IsBig5Pair("\xFA\xA1"));
  EXPECT_FALSE(IsBig5Pair("\xA1"));
  // Every Big5 pair is also a GBK pair.
  for (int lead = 0xA1; lead <= 0xF9; ++lead)
    for (int trail = 0; trail <= 0xFF; ++trail) {
      // Braces make a string of these two bytes, even when the trail is 0; parentheses would
      // select the constructor that repeats a character.
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      if (IsBig5Pair(pair)) {
        EXPECT_TRUE(IsGbkPair(pair));
      }
    }
}

TEST(Conversion, CodeToDbcsStringPutsHighByteFirst) {
  EXPECT_EQ(CodeToDbcsString(0xA3AC), "\xA3\xAC");
  // The length is given because the string starts with a NUL, where a bare literal would end.
  EXPECT_EQ(CodeToDbcsString(0x0041), std::string("\0A", 2));
}

// Owns its strings, since some expected values come from Bytes() as temporaries that a view would
// outlive.
struct ConvertCase {
  std::string text, gbk_to_big5, big5_to_gbk;
};

TEST(Conversion, ScanCopiesWhatItCannotConvert) {
  const std::string ascii = [] {
    std::string all;
    for (int c = 0; c < 0x80; ++c) all += static_cast<char>(c);
    return all;
  }();
  // Taking expected codes from the tables keeps this test about the scan, whatever the mappings
  // are.
  const std::string b0a1 = Bytes(GbkEntry(0xB0A1));
  const std::string a1a1 = Bytes(Big5Entry(0xA1A1));
  const ConvertCase cases[] = {
      {"", "", ""},
      {ascii, ascii, ascii},
      {"\xB0", "\xB0", "\xB0"},
      {"\x81\x7F", "\x81\x7F", "\x81\x7F"},
      {"\xFA\x40", Bytes(GbkEntry(0xFA40)), "\xFA\x40"},
      {"\xA0\xFE", Bytes(GbkEntry(0xA0FE)), "\xA0\xFE"},
      {"\xA1\x41", Bytes(GbkEntry(0xA141)), "\xA3\xAC"},
      {"\x80\xFF\x80", "\x80\xFF\x80", "\x80\xFF\x80"},
  };
  for (const ConvertCase& c : cases) {
    EXPECT_EQ(GbkToBig5(c.text), c.gbk_to_big5) << testing::PrintToString(c.text);
    EXPECT_EQ(Big5ToGbk(c.text), c.big5_to_gbk) << testing::PrintToString(c.text);
  }
  // A failed candidate costs one byte; a lead byte at the end stays.
  EXPECT_EQ(GbkToBig5("\xA1\x20\xB0\xA1"), "\xA1\x20" + b0a1);
  EXPECT_EQ(Big5ToGbk("\xA1\xA1\xA1"), a1a1 + "\xA1");
  // No counterpart: two spaces, and the length stays.
  EXPECT_EQ(GbkToBig5("a\x81\x40z"), "a  z");
}

TEST(Conversion, KeepsLengthAndNulBytes) {
  // Without the length the string would end at the NUL, and the lone lead byte after it would go
  // untested.
  const std::string text("\xB7\xA2\0\xB0", 4);
  EXPECT_EQ(GbkToBig5(text), std::string("\xB5\x6F\0\xB0", 4));
}

TEST(Conversion, LocaleRuleForSystemText) {
  const std::string gbk = "发"_gbk;
  // Named objects last until the test ends, while a temporary would be gone at the semicolon. They
  // are destroyed in reverse order, so the second LANG and LC_ALL objects go before the first
  // ones.
  ScopedEnv setting(platform::kLocaleEnv, nullptr);
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv type("LC_CTYPE", nullptr);
  ScopedEnv lang("LANG", nullptr);
  EXPECT_FALSE(IsSimplifiedChineseLocale());
  EXPECT_EQ(SystemTextToBig5(gbk), gbk);
  ScopedEnv simplified("LANG", "zh_CN.UTF-8");
  EXPECT_TRUE(IsSimplifiedChineseLocale());
  EXPECT_EQ(SystemTextToBig5(gbk), "發"_b5);
  // LANG still says zh_CN here, so the false result shows that LC_ALL outranks it.
  ScopedEnv traditional("LC_ALL", "zh_TW.UTF-8");
  EXPECT_FALSE(IsSimplifiedChineseLocale());
}

}  // namespace

}  // namespace BIG5AndGB_test
