// The talk table: the writer's round trip, a hand-scrambled record, the number tag, and
// the files the loader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/data_table_fixture.h"
#include "datwriters/dat_writers.h"
#include "datwriters/talk_writer.h"
#include "quests/AC_Talk.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace talk_test {

namespace {

using datwriters::MakeTalkDat;
using datwriters::TTalkRecord;

// Runs a talk table over Talk.Dat bytes made by the writer, patched by hand or missing, and checks
// id and text lookups beside the message texts gathered in boxes_. LoadFile puts the bytes in the
// data folder before it loads a fresh table, so no rows carry over between loads. Positions count
// from 1, and 0 is the answer for an id that is not indexed.
class TalkTableTest : public testing_support::DataTableTest {
 protected:
  TFTalk LoadFile(const std::string& bytes) {
    WriteData("Talk.Dat", bytes);
    TFTalk table;
    table.Load();
    return table;
  }
};

// The refusals in RefusedFiles end with this text; the duplicate-id and missing-file boxes do not.
const std::string kSuffix = " <讀Talk.Dat檔錯誤>"_b5;

// The record with id 0 is loaded and counted but cannot be found by id, because 0 also means "not
// found".
TEST_F(TalkTableTest, RoundTrip) {
  TFTalk table = LoadFile(MakeTalkDat({{500, "你好"_b5}, {0, "no id"}, {65535, "last"}}));
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.IndexOfId(500), 1);
  EXPECT_EQ(table.Text(1), "你好"_b5);
  EXPECT_EQ(table.IndexOfId(0), 0);
  EXPECT_EQ(table.IndexOfId(65535), 3);
  EXPECT_EQ(table.TextOfId(65535), "last");
  EXPECT_EQ(table.IndexOfId(7), 0);
  EXPECT_EQ(table.TextOfId(7), "");
}

// A record scrambled by hand: the id (value + 9) XOR 0x3B4D, the text's bytes reversed, a
// byte field (value + 9) XOR 0x96.
TEST_F(TalkTableTest, HandScrambledRecord) {
  // The header fills one whole record of 292 bytes, so the first talk record begins at offset 292.
  std::string header(292, '\0');
  header[0] = 3;
  std::string record(292, '\0');
  TByteWriter w(record);
  // 1234 + 9 is 1243, or 0x04DB, and XOR 0x3B4D stores it as 0x3F96.
  w.PutU16At(0, static_cast<uint16_t>((1234 + 9) ^ 0x3B4D));
  record[2] = 3;
  // The 254 text bytes fill offsets 3 to 256 after the length byte, so reading back from 256 gives
  // a, b, c, and the length 3 ends it there.
  record[256] = 'a';  // text bytes 1..254 stored back to front
  record[255] = 'b';
  record[254] = 'c';
  w.PutU8At(257, static_cast<uint8_t>((5 + 9) ^ 0x96));
  TFTalk table = LoadFile(header + record);
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table.IndexOfId(1234), 1);
  EXPECT_EQ(table.Text(1), "abc");
}

TEST_F(TalkTableTest, HeaderOnly) {
  TFTalk table = LoadFile(MakeTalkDat({}));
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.IndexOfId(0), 0);
  EXPECT_EQ(table.IndexOfId(1), 0);
}

// Only the first complete pair is rewritten, with the blanks around the number dropped. Content
// that is no number, or too large as 99999999999 is, becomes 0, while an empty pair just vanishes.
TEST_F(TalkTableTest, NumberTag) {
  struct Case {
    std::string text, normalised;
  } cases[] = {
      {"get #P 050 /#P gold", "get 50 gold"},
      {"#P12/#P", "12"},
      {"#P-7/#P", "-7"},
      {"a #Pmany/#P b", "a 0 b"},
      {"a #P/#P b", "a  b"},
      {"#P alone", "#P alone"},
      {"/#P first #P 3 /#P", "/#P first #P 3 /#P"},
      {"#P 1 /#P and #P 2 /#P", "1 and #P 2 /#P"},
      {"#P 99999999999 /#P", "0"},
      {"#P\t8\r/#P", "8"},
  };
  for (const Case& c : cases) EXPECT_EQ(TFTalk::NormalizeNumberTag(c.text), c.normalised) << c.text;
  // Loading normalises too, so Text already returns the cleaned number.
  TFTalk table = LoadFile(MakeTalkDat({{1, "#P 050 /#P"}}));
  EXPECT_EQ(table.Text(1), "50");
}

// Records 10 and 20 share id 500. The first keeps it and indexing ends at row 20, so row 19 is
// found and row 21 is not.
TEST_F(TalkTableTest, DuplicateIdStopsTheIndex) {
  std::vector<TTalkRecord> records;
  for (uint16_t n = 1; n <= 25; ++n)
    records.push_back({static_cast<uint16_t>(n == 20 ? 500 : 1000 + n), ""});
  records[9].Id = 500;  // record 10
  TFTalk table = LoadFile(MakeTalkDat(records));
  EXPECT_EQ(boxes_.texts,
            std::vector<std::string>{"讀Talk.Dat檔失敗，發現有重複的Id，於20行，請立刻修正!!!"_b5});
  EXPECT_EQ(table.IndexOfId(500), 10);
  EXPECT_EQ(table.IndexOfId(1019), 19);
  EXPECT_EQ(table.IndexOfId(1021), 0);
}

// A refusal leaves an empty table and a single box. The oversized case repeats id 1 throughout,
// yet only the record limit is reported.
TEST_F(TalkTableTest, RefusedFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string box;
  } cases[] = {
      {"wrong version", MakeTalkDat({{1, "x"}}, 2), "Talk.dat 版本不符, 請立刻更新"_b5 + kSuffix},
      {"no record", "", "Read error !" + kSuffix},
      {"part of a header", std::string(100, '\0'), "Read error !" + kSuffix},
      {"18,001 talk records", MakeTalkDat(std::vector<TTalkRecord>(18001, TTalkRecord{1, ""})),
       "Too many records !" + kSuffix},
  };
  for (const Case& c : cases) {
    boxes_.texts.clear();
    TFTalk table = LoadFile(c.bytes);
    EXPECT_EQ(boxes_.texts, std::vector<std::string>{c.box}) << c.name;
    EXPECT_EQ(table.Count(), 0) << c.name;
    EXPECT_EQ(table.IndexOfId(1), 0) << c.name;
  }
}

TEST_F(TalkTableTest, MissingFile) {
  TFTalk table;
  table.Load();
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{"Talk.Dat檔不存在"_b5});
  EXPECT_EQ(table.Count(), 0);
}

// The text field holds 254 bytes, so a length of 255 has to be capped or the read would run into
// the field behind it.
TEST_F(TalkTableTest, LengthByteOver254ReadsTheWholeText) {
  std::string file = MakeTalkDat({{9, std::string(254, 'x')}});
  file[292 + 2] = static_cast<char>(255);
  TFTalk table = LoadFile(file);
  EXPECT_EQ(table.Text(1).size(), 254u);
}

// 18,000 records is the largest accepted count, one below the refused case above.
TEST_F(TalkTableTest, LongestTable) {
  std::vector<TTalkRecord> records;
  for (int n = 1; n <= 18000; ++n) records.push_back({static_cast<uint16_t>(n), ""});
  TFTalk table = LoadFile(MakeTalkDat(records));
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table.IndexOfId(18000), 18000);
}

}  // namespace

}  // namespace talk_test
