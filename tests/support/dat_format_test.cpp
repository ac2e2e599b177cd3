/*
 * Pins the byte layout of four fixed-size record formats and the code that scrambles, stores and
 * reads such records. A format is a record size plus a list of spans, and the first two tests loop
 * over kFormats, so a format added there gets the layout and round-trip checks. The other tests
 * work on exact bytes and sizes of the scene and skill formats, where records lie back to back and
 * a record is found by its number times the record size.
 */
#include "support/DatFormat.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "support/big5_literal.h"

namespace dat_format_test {

namespace {

using testing_support::HexBytes;
using testing_support::ToHex;

struct NamedFormat {
  const char* name;
  const TDatFormat& format;
};

const NamedFormat kFormats[] = {
    {"scene", kSceneDat}, {"skill", kSkillDat}, {"npc", kNpcDat}, {"item", kItemDat}};

// Gives the bytes a span takes up, not its element count. A text has a length byte ahead of its
// characters, so a Count of 20 takes 21 bytes.
size_t SpanSize(const TDatSpan& span) {
  switch (span.Kind) {
    case TDatField::kWord:
      return 2u * span.Count;
    case TDatField::kDword:
      return 4u * span.Count;
    case TDatField::kText:
      return 1u + span.Count;
    default:
      return span.Count;
  }
}

TEST(DatFormatTest, FieldLayoutsCoverEachRecordExactlyOnce) {
  for (const NamedFormat& f : kFormats) {
    size_t next = 0;
    for (const TDatSpan& span : f.format.Fields) {
      // Strict equality catches gaps, overlaps and spans out of order: after a 20-character text
      // at 0 the next span must start at 21.
      EXPECT_EQ(span.Offset, next) << f.name;
      next = span.Offset + SpanSize(span);
    }
    EXPECT_EQ(next, f.format.RecordSize) << f.name;
  }
}

TEST(DatFormatTest, ScrambleAndRestoreAreInverse) {
  std::mt19937 random(7);
  for (const NamedFormat& f : kFormats) {
    std::string records(3 * f.format.RecordSize, '\0');
    for (char& c : records) c = static_cast<char>(random());
    const std::string original = records;
    // The offset selects the second of three records, so the first must stay as it was.
    ScrambleDatRecord(f.format, records, f.format.RecordSize);
    EXPECT_NE(records, original) << f.name;
    EXPECT_EQ(records.substr(0, f.format.RecordSize), original.substr(0, f.format.RecordSize));
    RestoreDatRecord(f.format, records, f.format.RecordSize);
    EXPECT_EQ(records, original) << f.name;
  }
}

TEST(DatFormatTest, ScrambleAddsTheConstantThenXorsAndReversesTexts) {
  // Skill record: name "AB" (length 2), type 3 at 21, id 0x1234 at 22, a plain byte at 32.
  std::string record(kSkillDat.RecordSize, '\0');
  record[0] = 2;
  record[1] = 'A';
  record[2] = 'B';
  record[21] = 3;
  record[22] = 0x34;
  record[23] = 0x12;
  record[32] = 0x55;
  // The little-endian word 0x1234 becomes 0x1239, then 0x4CAA, stored as AA 4C. The text reverses
  // over all 20 places, padding included, which moves A from 1 to 20.
  ScrambleDatRecord(kSkillDat, record, 0);
  EXPECT_EQ(record[0], 2);                                          // length stays
  EXPECT_EQ(record.substr(19, 2), "BA");                            // characters 1..20 reversed
  EXPECT_EQ(static_cast<uint8_t>(record[21]), 0xAF);                // (3 + 5) ^ 0xA7
  EXPECT_EQ(ToHex(record.substr(22, 2)), ToHex(HexBytes("AA4C")));  // (0x1234 + 5) ^ 0x5E93
  EXPECT_EQ(record[32], 0x55);                                      // not scrambled
}

TEST(DatFormatTest, RecordsKeepOnlyWholeRecordsWithinTheRoom) {
  TDatRecords records(kSceneDat);
  EXPECT_EQ(records.Count(), 0);
  EXPECT_TRUE(records.Record(0).empty());
  // Of 267 bytes the last 5 make no whole record and are dropped. Two records remain, but Count
  // leaves out record 0 and gives 1.
  ASSERT_TRUE(records.Assign(std::string(2 * 131 + 5, '\1')));
  EXPECT_EQ(records.Count(), 1);
  EXPECT_EQ(records.Record(1).size(), 131u);
  EXPECT_TRUE(records.Record(2).empty());
  EXPECT_TRUE(records.Record(-1).empty());
  // One record over the room refuses the whole input and also empties what was held before.
  EXPECT_FALSE(records.Assign(std::string(3502u * 131, '\0')));
  EXPECT_EQ(records.Count(), 0);
  EXPECT_TRUE(records.Assign(std::string(3501u * 131, '\0')));
  EXPECT_EQ(records.Count(), 3500);
}

TEST(DatFormatTest, FieldWritesStayInsideTheRecords) {
  TDatRecords records(kSceneDat);
  records.PutU16(1, 0, 7);  // no records: nothing happens
  ASSERT_TRUE(records.Assign(std::string(2 * 131, '\0')));
  records.PutU16(1, 0, 0x1234);
  // Four bytes from 129 would end at 133 in a 131-byte record. The write is dropped whole, so even
  // byte 129, which would fit, stays 0.
  records.PutU32(1, 129, 1);  // would cross the record's end
  records.PutU8(2, 0, 1);     // no such record
  records.PutText(1, 2, 20, "a text longer than twenty bytes");
  EXPECT_EQ(RecordU16(records.Record(1), 0), 0x1234);
  EXPECT_EQ(RecordU8(records.Record(1), 129), 0);
  EXPECT_EQ(RecordText(records.Record(1), 2, 20), "a text longer than t");
  records.Append("x");
  EXPECT_EQ(records.Count(), 2);
  EXPECT_EQ(records.Record(2).substr(0, 2), std::string("x\0", 2));
}

TEST(DatFormatTest, LoaderTexts) {
  EXPECT_EQ(DatDuplicateText("Npc.Dat", "GrowKey", 12),
            std::string("讀Npc.Dat檔失敗，發現有重複的GrowKey，於12行，請立刻修正!!!"_b5));
  EXPECT_EQ(DatVersionText("Npc.dat"), std::string("Npc.dat 版本不符, 請立刻更新"_b5));
  EXPECT_EQ(DatErrorSuffix("Npc.Dat"), std::string(" <讀Npc.Dat檔錯誤>"_b5));
}

TEST(DatFormatTest, FileReadRefusesMissingAndOversizedFiles) {
  testing_support::TempFolder folder(true);
  std::string bytes = "old";
  EXPECT_EQ(ReadDatFile(kSkillDat, {}, bytes), TDatRead::kMissing);
  EXPECT_TRUE(bytes.empty());
  folder.Write("data/skill.dat", std::string(2002u * 148, '\0'));
  EXPECT_EQ(ReadDatFile(kSkillDat, {}, bytes), TDatRead::kTooLarge);
  // One byte short of 2002 records still passes, and the partial record at the end is returned
  // too.
  folder.Write("data/skill.dat", std::string(2001u * 148 + 147, '\0'));
  EXPECT_EQ(ReadDatFile(kSkillDat, {}, bytes), TDatRead::kRead);
  EXPECT_EQ(bytes.size(), 2001u * 148 + 147);
  EXPECT_EQ(ReadDatFile(kSkillDat, "Data\\..\\x", bytes), TDatRead::kMissing);
}

}  // namespace

}  // namespace dat_format_test
