/*
 * Checks how a TFNpc loads Npc.Dat and what its lookups answer afterwards. A test writes the bytes
 * of a data file into a temporary folder, has the table read them, and then asks by id, by key, by
 * grow key or by record index. Index 0 is the header, so the file's records count from 1 and a
 * lookup that finds nothing answers 0. Message boxes and log lines are captured, so a load that
 * goes wrong is judged by what it reports as well as by what stays indexed.
 */
#include "world/AC_Npc.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "support/big5_literal.h"

namespace npc_test {

namespace {

using datwriters::MakeNpcDat;
using testing_support::HexBytes;

// A key or grow key of 0 means the record has none, so many such records can share a file without
// counting as duplicates. The name is built from the last three digits of the id: 12001 becomes
// "N1".
TNpcRecord Npc(uint16_t id, uint16_t key = 0, uint8_t growKey = 0) {
  TNpcRecord npc;
  npc.Id = id;
  npc.Name = "N" + std::to_string(id % 1000);
  npc.Key = key;
  npc.GrowKey = growKey;
  return npc;
}

class NpcTest : public testing_support::DataTableTest {
 protected:
  // Replaces the file and loads the same table_ again, so a second call in one test also shows
  // whether anything of the first load stays behind. The outcome is not returned; tests judge it
  // by boxes_ and the lookups.
  void Read(const std::vector<TNpcRecord>& npcs) {
    WriteData("Npc.Dat", MakeNpcDat(npcs));
    table_.ReadFile();
  }

  TFNpc table_;
};

// The record is built by hand so that the reader is checked without MakeNpcDat, whose mistakes
// could otherwise match the reader's. A number is stored as (value + 7) XOR a mask that depends on
// its width: 0x3C for one byte, 0x9D27 for two, 0xCC9E2D51 for four, low byte first. Speed 5 gives
// 12 ^ 0x3C = 0x30.
TEST_F(NpcTest, HandScrambledRecordDecodes) {
  std::string file(138, '\0');
  file[38] = 12;  // version
  // Bytes left at zero do not decode to zero: a scrambled byte field would give (0 ^ 0x3C) - 7 =
  // 53. A field without a put below must therefore not be expected to read 0.
  std::string record(138, '\0');
  const auto put = [&](size_t at, const std::string& bytes) {
    record.replace(at, bytes.size(), bytes);
  };
  put(0, "\x04");
  // The letters sit against the end of their ten bytes: with length 4 they fill 7..10, and the "W"
  // lies at 10.
  put(7, "floW");                 // "Wolf" reversed over 1..10
  put(11, HexBytes("2C"));        // kind 9: (9 + 7) ^ 0x3C
  put(12, HexBytes("BAAA"));      // id 14230: (14230 + 7) ^ 0x9D27
  put(14, HexBytes("D49E"));      // picture 1004
  put(18, HexBytes("263C9FCC"));  // 70000: (70000 + 7) ^ 0xCC9E2D51
  put(35, HexBytes("36"));        // body kind 3
  put(37, HexBytes("30"));        // speed 5
  put(57, HexBytes("37"));        // element 4
  put(58, HexBytes("6DB6"));      // first skill 11075
  put(74, HexBytes("34"));        // shadow kind 1
  put(90, HexBytes("299D"));      // key 7
  put(99, HexBytes("36"));        // grow key 3
  WriteData("Npc.Dat", file + record);

  table_.ReadFile();
  EXPECT_TRUE(boxes_.texts.empty());
  ASSERT_EQ(table_.IndexOfId(14230), 1);
  const TNpcRecord npc = table_.Record(1);
  EXPECT_EQ(npc.Name, "Wolf");
  EXPECT_EQ(npc.PictureNumber, 1004);
  EXPECT_EQ(npc.LookNumbers[0], 70000u);
  EXPECT_EQ(npc.BodyKind, 3);
  EXPECT_EQ(table_.GetKind(14230), 9);
  EXPECT_EQ(table_.GetSpeedByte(14230), 5);
  EXPECT_EQ(table_.GetElement(14230), 4);
  EXPECT_EQ(table_.GetSkillSlot(14230, 11075), 1);
  EXPECT_EQ(table_.GetShadowKind(14230), 1);
  EXPECT_EQ(table_.IndexOfKey(7), 1);
  EXPECT_EQ(table_.GetGrowKey(14230), 3);
  EXPECT_EQ(table_.GetIdByGrowKey(3), 14230);
  EXPECT_EQ(table_.GetOriginalId(31029), 14230);  // a base form with a grow key
}

TEST_F(NpcTest, AccessorsOfKnownAndUnknownNpcs) {
  TNpcRecord npc = Npc(12001);
  npc.Kind = 10;
  npc.Speed = 6;
  npc.Element = 2;
  npc.ShadowKind = 1;
  npc.Mercenary = 3;
  npc.ExtraLook = 77;
  // A slot is the position in this list counted from 1, and an entry that does not count still
  // takes its place: 10001 answers 2 because 10000 stands before it.
  npc.Skills = {10000, 10001, 25000};
  Read({npc});
  EXPECT_EQ(table_.GetKind(12001), 10);
  EXPECT_TRUE(table_.IsSpecialKind(12001));
  EXPECT_EQ(table_.GetSpeedByte(12001), 6);
  EXPECT_EQ(table_.GetElement(12001), 2);
  EXPECT_EQ(table_.GetShadowKind(12001), 1);
  EXPECT_EQ(table_.GetMercenary(12001), 3);
  EXPECT_EQ(table_.GetExtraLook(12001), 77);
  EXPECT_EQ(table_.GetSkillSlot(12001, 10000), 0);  // 10000 and below never count
  EXPECT_EQ(table_.GetSkillSlot(12001, 10001), 2);
  EXPECT_EQ(table_.GetSkillSlot(12001, 25000), 3);
  EXPECT_EQ(table_.GetSkillSlot(12001, 25001), 0);

  // An id that is not in the file leads to the header record, and the zeros there give the neutral
  // answers. That works only while the header's version is cleared after the load.
  const uint16_t unknown = 12002;
  EXPECT_EQ(table_.GetKind(unknown), 0);
  EXPECT_FALSE(table_.IsSpecialKind(unknown));
  EXPECT_EQ(table_.GetSpeedByte(unknown), 0);
  EXPECT_EQ(table_.GetElement(unknown), 0);
  EXPECT_EQ(table_.GetSkillSlot(unknown, 25000), 0);
  EXPECT_EQ(table_.GetShadowKind(unknown), 0);
  EXPECT_EQ(table_.GetGrowKey(unknown), 0);
  EXPECT_EQ(table_.GetMercenary(unknown), 0);
  EXPECT_EQ(table_.GetExtraLook(unknown), 0);
  const std::string header = table_.GetRecord(unknown);
  ASSERT_EQ(header.size(), 138u);
  EXPECT_EQ(RecordU32(header, 38), 0u);  // the version, cleared after loading
}

TEST_F(NpcTest, SpecialKinds) {
  std::vector<TNpcRecord> npcs;
  for (uint8_t kind = 0; kind <= 11; ++kind) {
    npcs.push_back(Npc(static_cast<uint16_t>(13000 + kind)));
    npcs.back().Kind = kind;
  }
  Read(npcs);
  for (uint8_t kind = 0; kind <= 11; ++kind)
    EXPECT_EQ(table_.IsSpecialKind(static_cast<uint16_t>(13000 + kind)),
              kind == 6 || kind == 9 || kind == 10)
        << int(kind);
}

// The two directions differ: a base form names its reborn form with or without a grow key, but the
// way back needs the base form's grow key. So 31029 leads to 14230 in the first table and to 0 in
// noGrowKey. Either form of the pair answers the same mark id, 50383.
TEST_F(NpcTest, RebornForms) {
  Read({Npc(14230, 0, 1), Npc(31029), Npc(14156)});  // 14156 has no grow key
  EXPECT_EQ(table_.GetRebornId(14230), 31029);
  EXPECT_EQ(table_.GetRebornId(31029), 0);
  EXPECT_EQ(table_.GetRebornMarkId(31029), 50383);
  EXPECT_EQ(table_.GetRebornMarkId(14230), 50383);
  EXPECT_EQ(table_.GetRebornMarkId(12345), 0);
  EXPECT_EQ(table_.GetOriginalId(31029), 14230);
  EXPECT_EQ(table_.GetOriginalId(31027), 0);
  EXPECT_EQ(table_.GetOriginalId(14230), 0);

  TFNpc noGrowKey;
  WriteData("Npc.Dat", MakeNpcDat({Npc(14230)}));
  noGrowKey.ReadFile();
  EXPECT_EQ(noGrowKey.GetOriginalId(31029), 0);
  EXPECT_EQ(noGrowKey.GetRebornId(14230), 31029);
}

// 5500 and 50 are the highest key and grow key accepted, and both must still be found. Asking for
// 0, for a number above the range or for a negative grow key answers 0.
TEST_F(NpcTest, GrowKeysAndKeys) {
  Read({Npc(12001, 5500, 50), Npc(12002, 1, 1)});
  struct Case {
    int growKey;
    uint16_t id;
  } growKeys[] = {{50, 12001}, {1, 12002}, {0, 0}, {51, 0}, {-1, 0}};
  for (const auto& c : growKeys) EXPECT_EQ(table_.GetIdByGrowKey(c.growKey), c.id) << c.growKey;
  EXPECT_EQ(table_.IndexOfKey(5500), 1);
  EXPECT_EQ(table_.IndexOfKey(1), 2);
  EXPECT_EQ(table_.IndexOfKey(0), 0);
  EXPECT_EQ(table_.IndexOfKey(5501), 0);
}

// A key out of range costs the record only that key: it stays reachable by id, no box appears, and
// the log names the record and the value. The third record shows that loading goes on afterwards.
TEST_F(NpcTest, KeysBeyondTheirTablesAreLeftOutWithALogLine) {
  Read({Npc(12001, 5501, 0), Npc(12002, 0, 51), Npc(12003, 9, 9)});
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table_.IndexOfId(12001), 1);
  EXPECT_EQ(table_.IndexOfId(12002), 2);
  EXPECT_EQ(table_.IndexOfKey(9), 3);
  EXPECT_EQ(table_.GetIdByGrowKey(9), 12003);
  EXPECT_NE(Logged().find("Npc.Dat record 1: Key 5501"), std::string::npos);
  EXPECT_NE(Logged().find("Npc.Dat record 2: GrowKey 51"), std::string::npos);
}

// In each case the third record repeats exactly one value of an earlier record, so the box must
// name that field and row 3. Indexing stops there: the first owner of the value keeps it, and
// 12004 in row 4 is not found.
TEST_F(NpcTest, DuplicatesNameTheirRecordAndStop) {
  struct Case {
    const char* what;
    std::vector<TNpcRecord> npcs;
    std::string box;
  } cases[] = {
      {"id", {Npc(12001, 1, 1), Npc(12002, 2, 2), Npc(12001), Npc(12004, 4, 4)}, "Id"},
      {"key", {Npc(12001, 1, 1), Npc(12002, 2, 2), Npc(12003, 1), Npc(12004, 4, 4)}, "Key"},
      {"grow key",
       {Npc(12001, 1, 1), Npc(12002, 2, 2), Npc(12003, 3, 2), Npc(12004, 4, 4)},
       "GrowKey"},
  };
  for (const Case& c : cases) {
    // A new recorder and a new table for each case keep the boxes and indexes of the previous case
    // out of the comparison.
    testing_support::MessageBoxRecorder boxes;
    TFNpc table;
    WriteData("Npc.Dat", MakeNpcDat(c.npcs));
    table.ReadFile();
    EXPECT_EQ(boxes.texts,
              std::vector<std::string>{std::string("讀Npc.Dat檔失敗，發現有重複的"_b5) + c.box +
                                       std::string("，於3行，請立刻修正!!!"_b5)})
        << c.what;
    EXPECT_EQ(table.IndexOfId(12002), 2) << c.what;
    EXPECT_EQ(table.IndexOfKey(2), 2) << c.what;
    EXPECT_EQ(table.GetIdByGrowKey(2), 12002) << c.what;
    EXPECT_EQ(table.IndexOfId(12004), 0) << c.what;  // later records stay unindexed
  }
}

// Of the ids tried, 17767 and 17770 lose their Byte34 while loading. Their neighbours 17766 and
// 17771 keep the 9, which marks the edges of the rule.
TEST_F(NpcTest, FixedRuleClearsByte34OfFourNpcs) {
  std::vector<TNpcRecord> npcs;
  for (uint16_t id : {17766, 17767, 17770, 17771}) {
    npcs.push_back(Npc(id));
    npcs.back().Byte34 = 9;
  }
  Read(npcs);
  EXPECT_EQ(table_.Record(1).Byte34, 9);
  EXPECT_EQ(table_.Record(2).Byte34, 0);
  EXPECT_EQ(table_.Record(3).Byte34, 0);
  EXPECT_EQ(table_.Record(4).Byte34, 9);
}

TEST_F(NpcTest, FailuresLeaveTheTableEmpty) {
  const std::string suffix = " <讀Npc.Dat檔錯誤>"_b5;
  Read({Npc(12001, 1, 1)});
  // Something must be indexed first, or the zeros expected after the failed reads would prove
  // nothing.
  ASSERT_EQ(table_.IndexOfId(12001), 1);

  WriteData("Npc.Dat", MakeNpcDat({Npc(12001, 1, 1)}, 13));
  table_.ReadFile();
  EXPECT_EQ(boxes_.texts.back(), std::string("Npc.dat 版本不符, 請立刻更新"_b5) + suffix);
  EXPECT_EQ(table_.IndexOfId(12001), 0);
  EXPECT_EQ(table_.IndexOfKey(1), 0);
  EXPECT_EQ(table_.GetIdByGrowKey(1), 0);

  // This is a header and 5501 records, all zero. The version bytes are wrong too, yet the box
  // reports the number of records.
  WriteData("Npc.Dat", std::string(5502u * 138, '\0'));
  table_.ReadFile();
  EXPECT_EQ(boxes_.texts.back(), "Too many records !" + suffix);

  std::filesystem::remove(folder_.path() / "Data" / "Npc.Dat");
  table_.ReadFile();
  EXPECT_EQ(boxes_.texts.back(), std::string("Npc.Dat檔不存在"_b5));
  EXPECT_EQ(table_.Count(), 0);
}

// The decoded records are kept from the load: every index of the table, the header record
// and none outside, each the decoding of its bytes; a table read again, or emptied by a
// failed read, answers from the new bytes.
TEST_F(NpcTest, DecodedRecordsFollowTheTableTheyWereReadFrom) {
  TNpcRecord wolf = Npc(12001, 3);
  wolf.PictureNumber = 1201;
  wolf.DirectionScheme = 2;
  Read({wolf, Npc(12002)});
  // The range runs one step past both ends, so the indexes -1 and Count() + 1 are compared as
  // well.
  for (int index = -1; index <= table_.Count() + 1; ++index) {
    const TNpcRecord& kept = table_.Record(index);
    const TNpcRecord decoded = DecodeNpcRecord(table_.RecordBytes(index));
    EXPECT_EQ(kept.Id, decoded.Id) << index;
    EXPECT_EQ(kept.Name, decoded.Name) << index;
    EXPECT_EQ(kept.PictureNumber, decoded.PictureNumber) << index;
    EXPECT_EQ(kept.DirectionScheme, decoded.DirectionScheme) << index;
  }
  EXPECT_EQ(table_.Record(1).PictureNumber, 1201);
  EXPECT_EQ(table_.Record(99).Id, 0);

  wolf.PictureNumber = 1202;
  wolf.Name = "Wolf";
  // The order is swapped, which moves 12001 from index 1 to index 2. A record kept from the first
  // load would show up at index 1 with the wrong id.
  Read({Npc(12002), wolf});
  EXPECT_EQ(table_.Record(table_.IndexOfId(12001)).PictureNumber, 1202);
  EXPECT_EQ(table_.Record(table_.IndexOfId(12001)).Name, "Wolf");
  EXPECT_EQ(table_.Record(1).Id, 12002);

  std::filesystem::remove(folder_.path() / "Data" / "Npc.Dat");
  table_.ReadFile();
  EXPECT_EQ(table_.Record(1).Id, 0);
  EXPECT_EQ(table_.Record(1).Name, "");
}

}  // namespace

}  // namespace npc_test
