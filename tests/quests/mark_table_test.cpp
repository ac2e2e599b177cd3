// The task table: the writer's round trip, a hand-scrambled record, the files the loader
// refuses, and the mark index against a walk over the records.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "common/data_table_fixture.h"
#include "datwriters/mark_writer.h"
#include "quests/AC_Mark.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace mark_table_test {

namespace {

using datwriters::MakeMarkDat;
using datwriters::TMarkRecord;

class MarkTableTest : public testing_support::DataTableTest {
 protected:
  TFMark LoadFile(const std::string& bytes) {
    WriteData("Mark.Dat", bytes);
    TFMark table;
    table.Load();
    return table;
  }
};

const std::string kSuffix = " <讀Mark.Dat檔錯誤>"_b5;

// The first record 1..count with the mark number; 0 when none.
uint16_t WalkForMark(const TFMark& table, uint16_t markNo) {
  for (int r = 1; r <= table.Count(); ++r)
    if (table.MarkNo(r) == markNo) return static_cast<uint16_t>(r);
  return 0;
}

TEST_F(MarkTableTest, RoundTrip) {
  TFMark table = LoadFile(MakeMarkDat({
      {"進度"_b5, 10001, 0, "#00開始#01第二步"_b5, false},
      {"任務"_b5, 10002, 4, "", false},
      {"藏", 10004, 2000, "", true},
      {"no id", 0, 7, "", false},
  }));
  EXPECT_TRUE(boxes_.texts.empty());
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(table.IndexOfId(10001), 1);
  EXPECT_EQ(table.Name(1), "進度"_b5);
  EXPECT_EQ(table.Text(1), "#00開始#01第二步"_b5);
  EXPECT_EQ(table.IndexOfId(10002), 2);
  EXPECT_EQ(table.MarkNo(2), 4);
  // Mark 4 is the header's version word too; the task carrying it is still found.
  EXPECT_EQ(table.IndexOfMarkNo(4), 2);
  EXPECT_TRUE(table.Hidden(3));
  EXPECT_FALSE(table.Hidden(2));
  EXPECT_EQ(table.IndexOfMarkNo(2000), 3);
  EXPECT_EQ(table.IndexOfId(0), 0);
  EXPECT_EQ(table.IndexOfMarkNo(7), 4);
  EXPECT_EQ(table.IndexOfMarkNo(9), 0);
  EXPECT_EQ(table.Name(99), "");
}

// The name (value + 17) XOR keys: the id word and the hidden byte; the name's bytes reversed.
TEST_F(MarkTableTest, HandScrambledRecord) {
  std::string header(553, '\0');
  header[258] = 4;
  std::string record(553, '\0');
  TByteWriter w(record);
  record[0] = 2;
  record[254] = 'a';
  record[253] = 'b';
  w.PutU16At(256, static_cast<uint16_t>((10001 + 17) ^ 0xB5C1));
  w.PutU16At(258, static_cast<uint16_t>((30 + 17) ^ 0xB5C1));
  w.PutU8At(517, static_cast<uint8_t>((1 + 17) ^ 0x4E));
  TFMark table = LoadFile(header + record);
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table.IndexOfId(10001), 1);
  EXPECT_EQ(table.IndexOfMarkNo(30), 1);
  EXPECT_EQ(table.Name(1), "ab");
  EXPECT_TRUE(table.Hidden(1));
}

TEST_F(MarkTableTest, DuplicateIdStopsTheIndex) {
  std::vector<TMarkRecord> records;
  for (uint16_t n = 1; n <= 25; ++n)
    records.push_back({"", static_cast<uint16_t>(n == 20 ? 500 : 1000 + n), n, "", false});
  records[9].Id = 500;
  TFMark table = LoadFile(MakeMarkDat(records));
  EXPECT_EQ(boxes_.texts,
            std::vector<std::string>{"讀Mark.Dat檔失敗，發現有重複的Id，於20行，請立刻修正!!!"_b5});
  EXPECT_EQ(table.IndexOfId(500), 10);
  EXPECT_EQ(table.IndexOfId(1019), 19);
  EXPECT_EQ(table.IndexOfId(1021), 0);
  // The mark numbers stay found whatever the ids.
  EXPECT_EQ(table.IndexOfMarkNo(21), 21);
}

// A wrong version, a cut or an oversized file leave the table empty: nothing is indexed from
// scrambled ids, and a file past the table's room is not read.
TEST_F(MarkTableTest, RefusedFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string box;
  } cases[] = {
      {"version 3", MakeMarkDat({{"", 1, 1, "", false}}, 3),
       "Mark.dat 版本不符, 請立刻更新"_b5 + kSuffix},
      {"version 5", MakeMarkDat({{"", 1, 1, "", false}}, 5),
       "Mark.dat 版本不符, 請立刻更新"_b5 + kSuffix},
      {"no record", "", "Read error !" + kSuffix},
      {"part of a header", std::string(300, '\0'), "Read error !" + kSuffix},
      {"3,001 task records",
       MakeMarkDat(std::vector<TMarkRecord>(3001, TMarkRecord{"", 1, 1, "", false})),
       "Too many records !" + kSuffix},
  };
  for (const Case& c : cases) {
    boxes_.texts.clear();
    TFMark table = LoadFile(c.bytes);
    EXPECT_EQ(boxes_.texts, std::vector<std::string>{c.box}) << c.name;
    EXPECT_EQ(table.Count(), 0) << c.name;
    EXPECT_EQ(table.IndexOfId(1), 0) << c.name;
    EXPECT_EQ(table.IndexOfMarkNo(1), 0) << c.name;
  }
}

TEST_F(MarkTableTest, MissingFile) {
  TFMark table;
  table.Load();
  EXPECT_EQ(boxes_.texts, std::vector<std::string>{"Mark.Dat檔不存在"_b5});
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.IndexOfMarkNo(1), 0);
}

TEST_F(MarkTableTest, FullTableAndMarkIndexAgreesWithTheWalk) {
  std::mt19937 random(80);
  std::uniform_int_distribution<int> mark(0, 60);
  std::vector<TMarkRecord> records;
  for (int n = 1; n <= 3000; ++n)
    records.push_back(
        {"", static_cast<uint16_t>(n), static_cast<uint16_t>(mark(random)), "", false});
  TFMark table = LoadFile(MakeMarkDat(records));
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table.IndexOfId(3000), 3000);
  for (int m = 0; m <= 70; ++m)
    EXPECT_EQ(table.IndexOfMarkNo(static_cast<uint16_t>(m)),
              WalkForMark(table, static_cast<uint16_t>(m)))
        << m;
}

}  // namespace

}  // namespace mark_table_test
