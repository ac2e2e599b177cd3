// The recipe table (Data\Compound2.Dat): the writer's files read back, a record scrambled by
// hand, the searches by workbench and by required item, and the refused files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "datwriters/compound_writer.h"
#include "datwriters/sample_tables.h"
#include "items/AC_Compound2.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace compound_table_test {

namespace {

using datwriters::MakeCompound2Dat;

// Only the three numbers the searches compare are set here; the rest keeps what TCompoundRecord
// starts with.
TCompoundRecord Recipe(uint16_t id, uint16_t workbench = 0, uint16_t required = 0) {
  TCompoundRecord r;
  r.Id = id;
  r.Workbench = workbench;
  r.RequiredItem = required;
  return r;
}

// Adds the ending the loader puts after its reason when an existing file is refused; the message
// for a missing file comes without it.
std::string Failure(const std::string& what) {
  return what + " <讀Compound2.Dat檔錯誤>"_b5;
}

class CompoundTableTest : public testing_support::DataTableTest {
 protected:
  TFCompound2 table_;
};

TEST_F(CompoundTableTest, TheWritersFileReadsBackFieldForField) {
  TCompoundRecord r = Recipe(41001, 41010, 41009);
  r.Byte4 = 0xFF;
  r.BatchCount = 3;
  r.Reserved = {0x11, 0x22, 0x33};
  // The last three pairs are edge values: the largest id with the largest count, an id with count
  // 0, and a count with id 0. They must come back untouched, as a half-filled pair is neither
  // dropped nor tidied.
  r.Materials = {{{41007, 3}, {41008, 1}, {0xFFFF, 255}, {1, 0}, {0, 9}}};
  r.MaterialCount = 4;
  r.Minutes = 90;
  r.Bytes = {1, 2, 3, 4, 5, 0xFE};
  r.Words = {10, 20, 30, 40, 0xFFFF};
  r.Values = {1, 0xFFFFFFFFu, 3, 70000, 5};
  WriteData("Compound2.Dat", MakeCompound2Dat({r, Recipe(41002)}));
  table_.LoadFromFile();
  ASSERT_EQ(table_.Count(), 2);
  const TCompoundRecord back = table_.Record(table_.IndexOfId(41001));
  EXPECT_EQ(back.Id, r.Id);
  EXPECT_EQ(back.RequiredItem, r.RequiredItem);
  EXPECT_EQ(back.Byte4, r.Byte4);
  EXPECT_EQ(back.Workbench, r.Workbench);
  EXPECT_EQ(back.BatchCount, r.BatchCount);
  EXPECT_EQ(back.Reserved, r.Reserved);
  for (size_t n = 0; n < r.Materials.size(); ++n) {
    EXPECT_EQ(back.Materials[n].ItemId, r.Materials[n].ItemId);
    EXPECT_EQ(back.Materials[n].Count, r.Materials[n].Count);
  }
  EXPECT_EQ(back.MaterialCount, r.MaterialCount);
  EXPECT_EQ(back.Minutes, r.Minutes);
  EXPECT_EQ(back.Bytes, r.Bytes);
  EXPECT_EQ(back.Words, r.Words);
  EXPECT_EQ(back.Values, r.Values);
  EXPECT_EQ(RecordU16(table_.RecordBytes(0), 0), 0);  // the version is cleared after loading
  EXPECT_TRUE(boxes_.texts.empty());
}

TEST_F(CompoundTableTest, AHandScrambledRecordRestores) {
  const TDatFormat& f = kCompound2Dat;
  // Two records: the first carries the version, the second, starting at RecordSize, the one
  // recipe.
  std::string file(2 * f.RecordSize, '\0');
  TByteWriter w(file);
  // The version 6 is written plain, without the addition and the key.
  w.PutU16At(0, 6);
  const size_t at = f.RecordSize;
  // Scrambling adds Subtract first and applies the key second, so loading has to undo the key
  // before it subtracts. The cast keeps the low 16 bits, so a sum past 0xFFFF wraps.
  const auto word = [&](size_t offset, uint16_t value) {
    w.PutU16At(at + offset, static_cast<uint16_t>((value + f.Subtract) ^ f.WordKey));
  };
  const auto byte = [&](size_t offset, uint8_t value) {
    w.PutU8At(at + offset, static_cast<uint8_t>((value + f.Subtract) ^ f.ByteKey));
  };
  // Every other field holds 0, which is stored scrambled as well.
  for (size_t offset = 0; offset < f.RecordSize;) {
    if (offset >= 8 && offset <= 10) {
      ++offset;
      continue;
    }
    // From 45 on come the five 32-bit Values, which makes 45 + 5 * 4 = 65 bytes in all.
    if (offset >= 45) {
      w.PutU32At(at + offset, (0u + f.Subtract) ^ f.DwordKey);
      offset += 4;
      continue;
    }
    // The material ids stand at 11, 14, 17, 20 and 23, each followed by its one-byte count. The
    // words from 35 need no parity test, since the loop enters at 35 and moves on by 2.
    const bool isWord = offset == 0 || offset == 2 || offset == 5 || offset == 27 ||
                        (offset >= 11 && offset <= 23 && (offset - 11) % 3 == 0) ||
                        (offset >= 35 && offset < 45);
    if (isWord) {
      word(offset, 0);
      offset += 2;
    } else {
      byte(offset, 0);
      offset += 1;
    }
  }
  word(0, 52001);
  word(5, 41011);
  byte(7, 2);
  w.PutU8At(at + 9, 0xAB);  // stored plain
  word(14, 41008);
  word(27, 45);
  WriteData("Compound2.Dat", file);
  table_.LoadFromFile();
  // Place 1, because the version record takes place 0.
  ASSERT_EQ(table_.IndexOfId(52001), 1);
  const TCompoundRecord r = table_.Record(1);
  EXPECT_EQ(r.Workbench, 41011);
  EXPECT_EQ(r.BatchCount, 2);
  EXPECT_EQ(r.Reserved[1], 0xAB);
  EXPECT_EQ(r.Materials[1].ItemId, 41008);
  EXPECT_EQ(r.Minutes, 45);
  EXPECT_EQ(r.Values[4], 0u);
}

TEST_F(CompoundTableTest, FindByWorkbenchStartsAtOneAndEndsPastTheLastRecord) {
  // Workbench 7 stands at places 1 and 3. Searching from 2 goes on to 3, from 4 there is nothing
  // left, and a start of 0 or below is taken as 1. The answer 0 means no match.
  table_.Load(MakeCompound2Dat({Recipe(10, 7), Recipe(11, 8), Recipe(12, 7)}));
  EXPECT_EQ(table_.FindByWorkbench(7, 0), 1);
  EXPECT_EQ(table_.FindByWorkbench(7, 2), 3);
  EXPECT_EQ(table_.FindByWorkbench(7, 4), 0);
  EXPECT_EQ(table_.FindByWorkbench(7, 4000), 0);
  EXPECT_EQ(table_.FindByWorkbench(9, 0), 0);
  EXPECT_EQ(table_.FindByWorkbench(7, -5), 1);
}

TEST_F(CompoundTableTest, IdOfKeyLooksAtEveryPlaceAndAnswersTheLastMatch) {
  std::vector<TCompoundRecord> records(TFCompound2::kPlaces);
  for (size_t n = 0; n < records.size(); ++n) records[n] = Recipe(static_cast<uint16_t>(n + 1));
  // Index 4 is place 5 and index 998 is place 999, so both match 77 and the Id of the later one,
  // 999, is the answer.
  records[4].RequiredItem = 77;
  records[998].RequiredItem = 77;
  records[999].RequiredItem = 88;
  table_.Load(MakeCompound2Dat(records));
  ASSERT_EQ(table_.Count(), 1000);
  EXPECT_EQ(table_.IdOfKey(77), 999);
  EXPECT_EQ(table_.IdOfKey(88), 1000);
  EXPECT_EQ(table_.IdOfKey(66), 0);
  // With fewer records, the empty places past them match the key 0 last.
  table_.Load(MakeCompound2Dat({Recipe(5, 0, 0)}));
  // Place 1 matches with Id 5, but the empty places after it match too and carry Id 0, which
  // replaces the 5.
  EXPECT_EQ(table_.IdOfKey(0), 0);
}

TEST_F(CompoundTableTest, IdZeroIsNeverIndexedAndADuplicateNamesItsRecord) {
  // The second 20, at place 4, ends the indexing: place 2 keeps the id, 21 at place 3 was indexed
  // in time, and 22 at place 5 is not found.
  table_.Load(MakeCompound2Dat({Recipe(0, 7), Recipe(20), Recipe(21), Recipe(20), Recipe(22)}));
  EXPECT_EQ(table_.IndexOfId(0), 0);
  EXPECT_EQ(table_.IndexOfId(20), 2);
  EXPECT_EQ(table_.IndexOfId(21), 3);
  EXPECT_EQ(table_.IndexOfId(22), 0);
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0], "讀Compound2.Dat檔失敗，發現有重複的Id，於4行，請立刻修正!!!"_b5);
}

TEST_F(CompoundTableTest, RefusedFilesLeaveTheTableEmpty) {
  table_.LoadFromFile();
  EXPECT_EQ(boxes_.texts.back(), std::string("Compound2.Dat檔不存在"_b5));
  EXPECT_EQ(table_.Count(), 0);

  WriteData("Compound2.Dat", MakeCompound2Dat({Recipe(30, 7)}, 5));
  table_.LoadFromFile();
  EXPECT_EQ(boxes_.texts.back(), Failure("Compound2.dat 版本不符, 請立刻更新"_b5));
  EXPECT_EQ(table_.Count(), 0);
  EXPECT_EQ(table_.IndexOfId(30), 0);
  EXPECT_EQ(table_.FindByWorkbench(7, 0), 0);

  // The version record and 1001 recipes, one more than the 1000 places. The version word is 0 here
  // as well, yet the one message is about the count.
  WriteData("Compound2.Dat", std::string(1002u * 65, '\0'));
  table_.LoadFromFile();
  EXPECT_EQ(boxes_.texts.back(), Failure("Too many records !"));
  EXPECT_EQ(table_.Count(), 0);
  EXPECT_EQ(boxes_.texts.size(), 3u);
}

TEST_F(CompoundTableTest, TheSampleRecipesNeedTheirWorkbenchesAndOneAPattern) {
  table_.Load(MakeCompound2Dat(datwriters::SampleRecipes()));
  EXPECT_GE(table_.Count(), 3);
  EXPECT_NE(table_.FindByWorkbench(datwriters::kSampleWorkbenchA, 0), 0);
  EXPECT_NE(table_.FindByWorkbench(datwriters::kSampleWorkbenchB, 0), 0);
  EXPECT_EQ(table_.IdOfKey(datwriters::kSamplePattern), datwriters::kSampleSword);
}

}  // namespace

}  // namespace compound_table_test
