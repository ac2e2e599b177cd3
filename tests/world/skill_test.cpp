/*
 * Checks the skill table by writing small Skill.Dat files, loading them through ReadFile and
 * querying the result by id, by key and by record index. Records count from 1, so index 0 stands
 * for "not found" and lands on the file's header. Loading fills an id index first and a key index
 * after it, and the tests pin down how far each gets on bad input. Problems show up as recorded
 * message boxes or as log lines, so the tests compare those texts as well as the lookups.
 */
#include "world/AC_Skill.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "support/big5_literal.h"

namespace skill_test {

namespace {

using datwriters::MakeSkillDat;
using testing_support::HexBytes;

// Key 0, the default, means the skill has no key: looking up key 0 finds no skill.
TSkillRecord Skill(uint16_t id, uint8_t type = 1, uint16_t key = 0) {
  TSkillRecord skill;
  skill.Id = id;
  skill.Name = "K" + std::to_string(id);
  skill.Type = type;
  skill.Key = key;
  skill.SpCost = 10;
  return skill;
}

class SkillTest : public testing_support::DataTableTest {
 protected:
  void Read(const std::vector<TSkillRecord>& skills) {
    WriteData("Skill.Dat", MakeSkillDat(skills));
    table_.ReadFile();
  }
  // Adds the ending shared by the version and record count failures. The missing-file box has no
  // such ending, so its case spells out the whole text.
  static std::string Failure(std::string_view what) {
    return std::string(what) + std::string(" <讀Skill.Dat檔錯誤>"_b5);
  }

  TFSkill table_;
};

TEST_F(SkillTest, HandScrambledRecordDecodes) {
  // The header takes 148 bytes, the same as a record, so record 1 starts at offset 148.
  std::string file(148, '\0');
  file[21] = 11;  // version
  std::string record(148, '\0');
  // Replaces as many bytes as it writes, so the record stays 148 bytes long and later offsets
  // hold.
  const auto put = [&](size_t at, const std::string& bytes) {
    record.replace(at, bytes.size(), bytes);
  };
  // The length byte comes first. The name then fills its 20 bytes from the far end: "F" lies at 20
  // and "e" at 17.
  put(0, "\x04");
  put(17, "eriF");              // "Fire" reversed over 1..20
  put(21, HexBytes("AF"));      // type 3: (3 + 5) ^ 0xA7
  // Words use their own XOR value and are stored low byte first: 12051 + 5 = 0x2F18, XOR 0x5E93
  // gives 0x718B, written 8B 71.
  put(22, HexBytes("8B71"));    // id 12051: (12051 + 5) ^ 0x5E93
  put(24, HexBytes("BE5E"));    // SP cost 40
  put(29, HexBytes("A0"));      // effect kind 2
  put(32, "plain bytes kept");  // 32..47 are stored as they are
  put(97, HexBytes("825E"));    // key 12
  put(99, HexBytes("AF"));      // target rule 3
  put(102, HexBytes("9F5E"));   // motion id 7
  put(104, HexBytes("A1"));     // motion flag 1
  put(118, HexBytes("9D5E"));   // 9
  WriteData("Skill.Dat", file + record);

  table_.ReadFile();
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table_.IndexOfId(12051), 1);
  EXPECT_EQ(table_.GetName(12051), "Fire");
  EXPECT_EQ(table_.GetSkillType(12051), 3);
  EXPECT_EQ(table_.GetSpCost(12051), 40);
  EXPECT_EQ(table_.GetEffectKind(12051), 2);
  EXPECT_EQ(table_.GetKey(12051), 12);
  EXPECT_EQ(table_.GetIdByKey(12), 12051);
  EXPECT_EQ(table_.GetTargetRule(12051), 3);
  EXPECT_TRUE(table_.IsSelfOnly(12051));
  EXPECT_EQ(table_.GetMotionId(12051), 7);
  EXPECT_EQ(table_.GetMotionFlag(12051), 1);
  EXPECT_EQ(table_.Record(1).Value118, 9);
  EXPECT_EQ(table_.RecordBytes(1).substr(32, 16), "plain bytes kept");
}

TEST_F(SkillTest, UnknownSkillsGiveTheirUnknownValues) {
  // The one known skill has type 7 and a key, so a lookup that wrongly fell back to it would
  // return nonzero values below.
  Read({Skill(11075, 7, 12)});
  const uint16_t unknown = 11076;
  EXPECT_EQ(table_.GetSpCost(unknown), 65535);
  EXPECT_EQ(table_.GetEffectKind(unknown), 0);
  EXPECT_EQ(table_.GetName(unknown), "");
  EXPECT_EQ(table_.GetSkillType(unknown), 0);
  EXPECT_EQ(table_.GetKey(unknown), 0);
  EXPECT_EQ(table_.GetTargetRule(unknown), 0);
  EXPECT_EQ(table_.GetMotionFlag(unknown), 0);
  EXPECT_EQ(table_.GetMotionId(unknown), 0);
  EXPECT_FALSE(table_.IsSelfOnly(unknown));
  EXPECT_FALSE(table_.IsKeyedBattleSkill(unknown));
  // Offset 21 is the version in the header but the type in a record. Clearing it makes the type
  // byte of this fallback 0 instead of 11.
  const std::string header = table_.GetRecord(unknown);
  ASSERT_EQ(header.size(), 148u);
  EXPECT_EQ(header[21], 0);  // the version, cleared after loading
}

// The fight word read alone is the whole record's, for each record.
TEST_F(SkillTest, TheFightWordReadAloneIsTheRecords) {
  TSkillRecord zooming = Skill(12060);
  zooming.FightWord = 1;
  TSkillRecord wide = Skill(12061);
  // Both bytes are nonzero and differ, so a read that dropped or swapped one would show.
  wide.FightWord = 0xBEEF;
  Read({Skill(12059), zooming, wide});
  for (int index = 1; index <= table_.Count(); ++index)
    EXPECT_EQ(table_.FightWordAt(index), table_.Record(index).FightWord) << index;
  // Fixed values as well, because the loop would still pass if both readers were wrong in the same
  // way.
  EXPECT_EQ(table_.FightWordAt(table_.IndexOfId(12059)), 0);
  EXPECT_EQ(table_.FightWordAt(table_.IndexOfId(12060)), 1);
  EXPECT_EQ(table_.FightWordAt(table_.IndexOfId(12061)), 0xBEEF);
}

TEST_F(SkillTest, KeysAndKeyedBattleSkills) {
  Read({Skill(11001, 7, 12), Skill(11002, 8, 13), Skill(11003, 1, 0), Skill(11004, 1, 500)});
  struct Case {
    int key;
    // 500 is the last key the table holds; 14 lies within it but belongs to no skill.
    uint16_t id;
  } keys[] = {{12, 11001}, {13, 11002}, {500, 11004}, {0, 0}, {501, 0}, {-1, 0}, {14, 0}};
  for (const auto& c : keys) EXPECT_EQ(table_.GetIdByKey(c.key), c.id) << c.key;
  EXPECT_TRUE(table_.IsKeyedBattleSkill(11001));   // type 7, key 12
  EXPECT_FALSE(table_.IsKeyedBattleSkill(11002));  // type 8 with a key
  EXPECT_FALSE(table_.IsKeyedBattleSkill(11003));  // no key
}

TEST_F(SkillTest, DuplicatesStopTheirIndex) {
  Read({Skill(11001, 1, 1), Skill(11002, 1, 2), Skill(11001, 1, 3)});
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0],
            std::string("讀Skill.Dat檔失敗，發現有重複的Id，於3行，請立刻修正!!!"_b5));
  // Ids read before the duplicate in record 3 stay findable.
  EXPECT_EQ(table_.IndexOfId(11002), 2);
  EXPECT_EQ(table_.GetIdByKey(1), 0);  // the key table is not built

  TFSkill keys;
  WriteData("Skill.Dat",
            MakeSkillDat({Skill(11001, 1, 5), Skill(11002, 1, 5), Skill(11003, 1, 6)}));
  keys.ReadFile();
  ASSERT_EQ(boxes_.texts.size(), 2u);
  EXPECT_EQ(boxes_.texts[1],
            std::string("讀Skill.Dat檔失敗，發現有重複的Key，於2行，請立刻修正!!!"_b5));
  // The first owner of key 5 keeps it, and key 6 in record 3 is never reached. The id index was
  // already complete, so 11003 is still found.
  EXPECT_EQ(keys.GetIdByKey(5), 11001);
  EXPECT_EQ(keys.GetIdByKey(6), 0);
  EXPECT_EQ(keys.IndexOfId(11003), 3);
}

TEST_F(SkillTest, KeysBeyondTheKeyTableAreLeftOutWithALogLine) {
  // Unlike a duplicate, a key above 500 does not stop the loading: record 3 still gets its key,
  // and the skipped records stay findable by id.
  Read({Skill(11001, 1, 501), Skill(11002, 1, 65535), Skill(11003, 1, 7)});
  EXPECT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table_.GetIdByKey(7), 11003);
  EXPECT_EQ(table_.IndexOfId(11001), 1);
  EXPECT_NE(Logged().find("Skill.Dat record 1: Key 501"), std::string::npos);
  EXPECT_NE(Logged().find("Skill.Dat record 2: Key 65535"), std::string::npos);
}

TEST_F(SkillTest, FailuresLeaveTheTableEmpty) {
  // The missing-file case has to come first, since the loop never removes a file that a case has
  // written. The 2001 records all share one id, yet only the count is reported, so that check
  // precedes the duplicate check.
  struct Case {
    const char* what;
    std::optional<std::string> file;
    std::string box;
  } cases[] = {
      {"no file", std::nullopt, std::string("Skill.Dat檔不存在"_b5)},
      {"wrong version", MakeSkillDat({Skill(11001, 1, 1)}, 10),
       Failure("Skill.dat 版本不符, 請立刻更新"_b5)},
      {"too many records", MakeSkillDat(std::vector<TSkillRecord>(2001, Skill(11001, 1, 1))),
       Failure("Too many records !")},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, so the comparison sees that case's boxes alone.
    testing_support::MessageBoxRecorder boxes;
    if (c.file) WriteData("Skill.Dat", *c.file);
    TFSkill table;
    table.ReadFile();
    EXPECT_EQ(boxes.texts, std::vector<std::string>{c.box}) << c.what;
    EXPECT_EQ(table.IndexOfId(11001), 0) << c.what;
    EXPECT_EQ(table.GetIdByKey(1), 0) << c.what;
    EXPECT_EQ(table.Count(), 0) << c.what;
  }
}

}  // namespace

}  // namespace skill_test
