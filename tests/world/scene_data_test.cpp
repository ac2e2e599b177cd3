/*
 * Checks how TFSceneData reads SceneData.Dat, looks scenes up by id, and adds scenes that the file
 * does not hold. While it reads, each mission template gets ten copies, noted in the
 * TDupMisTemplates that Templates points to, and 1800 house scenes are copied from scene 10000.
 * The order in the table is header, file records, template copies, houses. Templates therefore has
 * to be set before ReadFile, and a file without scene 10000 is refused. An unknown id answers
 * index 0, the cleared header.
 */
#include "world/AC_SceneData.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "support/big5_literal.h"

namespace scene_data_test {

namespace {

using datwriters::MakeSceneDat;
using testing_support::HexBytes;

// Several different failures show this same box, so it does not tell the cause.
const std::string kErrorBox = "發生錯誤!! TFSceneData.ReadFile()"_b5;

// The music name is the same for each scene and not empty, so that a copied record can be told
// from a blank one.
TSceneRecord Scene(uint16_t id, uint8_t kind = 0, uint8_t flags = 0) {
  TSceneRecord scene;
  scene.Id = id;
  scene.Name = "S" + std::to_string(id);
  scene.Kind = kind;
  scene.Flags = flags;
  scene.MusicName = "BGM01";
  return scene;
}

class SceneDataTest : public testing_support::DataTableTest {
 protected:
  bool Read(const std::vector<TSceneRecord>& scenes) {
    WriteData("SceneData.Dat", MakeSceneDat(scenes));
    return table_.ReadFile();
  }

  // Declared before table_ and so destroyed after it, which keeps the pointer in table_.Templates
  // valid for the table's whole life.
  TDupMisTemplates templates_;
  TFSceneData table_;
};

// Built by hand so that the reader is checked without MakeSceneDat. A number is stored as (value +
// 3) XOR a mask by width: 0x5B for one byte, 0xC3A5 for two, 0x6D2B79F5 for four, low byte first.
// Flags 16 give 19 ^ 0x5B = 0x48.
TEST_F(SceneDataTest, HandScrambledRecordDecodes) {
  std::string file(131, '\0');
  file[0] = 4;  // version
  std::string record(131, '\0');
  const auto put = [&](size_t at, const std::string& bytes) {
    record.replace(at, bytes.size(), bytes);
  };
  put(0, HexBytes("B6E4"));  // id 10000: (10000 + 3) ^ 0xC3A5 = 0xE4B6
  // The text fills its field from the end backwards: of the bytes 3..22, "A" takes 22 and "B"
  // takes 21.
  put(2, "\x02");            // name length 2, characters reversed over 3..22
  put(21, "BA");
  put(23, HexBytes("5C"));  // kind 4: (4 + 3) ^ 0x5B
  put(25, "\x02");          // music "M1" reversed over 26..32
  put(31, "1M");
  put(33, HexBytes("48"));         // flags 16
  put(35, HexBytes("5E"));         // effect kind 2
  // The lists hold two-byte numbers, so element 1 at 38 means that element 0 would start at 36.
  put(38, HexBytes("A9C0"));       // first list, element 1: 777
  // The 0 has to be written out: a byte left at zero would decode to 0x5B - 3 = 88, and the flag
  // would be set.
  put(96, HexBytes("58"));         // template flag 0
  put(111, HexBytes("FD792B6D"));  // 5: (5 + 3) ^ 0x6D2B79F5
  WriteData("SceneData.Dat", file + record);

  ASSERT_TRUE(table_.ReadFile());
  EXPECT_TRUE(boxes_.texts.empty());
  const TSceneRecord scene = table_.RecordOfId(10000);
  EXPECT_EQ(scene.Id, 10000);
  EXPECT_EQ(scene.Name, "AB");
  EXPECT_EQ(scene.Kind, 4);
  EXPECT_EQ(scene.MusicName, "M1");
  EXPECT_EQ(scene.Flags, 16);
  EXPECT_EQ(scene.EffectKind, 2);
  EXPECT_EQ(table_.GetEffectKind(10000), 2);
  EXPECT_EQ(table_.GetEffectKind(10001), 0);  // unknown
  EXPECT_EQ(scene.FirstList[1], 777);
  EXPECT_EQ(scene.TemplateFlag, 0);
  EXPECT_EQ(RecordU32(table_.RecordBytes(1), 111), 5u);
  EXPECT_EQ(RecordU16(table_.RecordBytes(0), 0), 0);  // the header's version is cleared
  // One record from the file and the houses 63501 to 65300, which are 1800 scenes. The header is
  // not counted.
  EXPECT_EQ(table_.Count(), 1 + 1800);
}

TEST_F(SceneDataTest, LookupsOfKnownAndUnknownScenes) {
  ASSERT_TRUE(Read({Scene(10000, 3, 4), Scene(10001, 1, kSceneNoPk | kSceneNoTent)}));
  struct Case {
    uint16_t id;
    uint16_t index;
    uint8_t kind;
    uint8_t flags;
  } cases[] = {
      {10000, 1, 3, 4}, {10001, 2, 1, kSceneNoPk | kSceneNoTent},
      {10002, 0, 0, 0},  // unknown: everything allowed
      {0, 0, 0, 0},     {65535, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table_.IndexOfId(c.id), c.index) << c.id;
    EXPECT_EQ(table_.GetSceneKind(c.id), c.kind) << c.id;
    EXPECT_EQ(table_.GetSceneFlags(c.id), c.flags) << c.id;
  }
}

// The copies take ids from 61501 in the order of the templates: 61501 to 61510 belong to the first
// and 61511 to 61520 to the second. Their records follow the four of the file, so 61505 is at
// index 9.
TEST_F(SceneDataTest, TemplatesGetTenCopyScenesEach) {
  TSceneRecord first = Scene(20001, 2, 8);
  first.TemplateFlag = 1;
  first.MissionByte = 3;
  first.MissionValues = {1, 2, 3, 4, 5};
  // In a copy, element 1 of both lists becomes the copy's own id, while the later elements are
  // taken over: the 5 here turns into 61505 and the 6 stays.
  first.FirstList = {0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
  first.EffectKind = 9;
  TSceneRecord second = Scene(20002, 5);
  second.TemplateFlag = 2;
  table_.Templates = &templates_;
  ASSERT_TRUE(Read({Scene(10000), first, Scene(10500), second}));

  ASSERT_EQ(templates_.TemplateCount(), 2);
  EXPECT_EQ(templates_.TemplateScene(1), 20001);
  EXPECT_EQ(templates_.TemplateRecord(2), 4);
  EXPECT_EQ(table_.IndexOfId(61505), 4 + 5);  // the fifth created record
  EXPECT_EQ(table_.IndexOfId(61520), 4 + 20);
  EXPECT_EQ(table_.IndexOfId(61521), 0);
  const TSceneRecord copy = table_.RecordOfId(61505);
  EXPECT_EQ(copy.Name, "S20001");
  EXPECT_EQ(copy.Kind, 2);
  EXPECT_EQ(copy.Flags, 8);
  EXPECT_EQ(copy.MusicName, "BGM01");
  EXPECT_EQ(copy.TemplateFlag, 1);
  EXPECT_EQ(copy.MissionByte, 3);
  EXPECT_EQ(copy.MissionValues, first.MissionValues);
  EXPECT_EQ(copy.FirstList[1], 61505);
  EXPECT_EQ(copy.SecondList[1], 61505);
  EXPECT_EQ(copy.FirstList[2], 6);
  EXPECT_EQ(copy.FirstList[0], 0);
  EXPECT_EQ(copy.EffectKind, 0);  // not copied
  EXPECT_EQ(table_.RecordOfId(61511).Kind, 5);
  EXPECT_EQ(table_.Count(), 4 + 20 + 1800);
}

// The ids tried are the first house, one in the middle and the last. A house takes kind, music,
// flags and list values from scene 10000, but has its own id in element 1 of both lists and no
// effect kind. Element 0 is given as 1 here and still comes back as 0.
TEST_F(SceneDataTest, HousesCopyTheHouseTemplate) {
  TSceneRecord house = Scene(10000, 7, kSceneNoStall);
  house.EffectKind = 3;
  house.SecondList = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  ASSERT_TRUE(Read({house}));
  for (uint16_t id : {63501, 64000, 65300}) {
    const TSceneRecord scene = table_.RecordOfId(id);
    EXPECT_EQ(scene.Id, id);
    EXPECT_EQ(scene.Kind, 7);
    EXPECT_EQ(scene.MusicName, "BGM01");
    EXPECT_EQ(scene.Flags, kSceneNoStall);
    EXPECT_EQ(scene.FirstList[1], id);
    EXPECT_EQ(scene.SecondList[1], id);
    EXPECT_EQ(scene.SecondList[10], 11);
    EXPECT_EQ(scene.SecondList[0], 0);
    EXPECT_EQ(scene.EffectKind, 0);
  }
  EXPECT_EQ(table_.IndexOfId(65301), 0);
}

// Some scenes have values fixed by the loader whatever the file says: 10005 ends with flags 32
// even from 0xFF, and 30005 loses its template flag and so gets no copies. Scene 10000 is present
// because the read fails without it.
TEST_F(SceneDataTest, FixedRules) {
  TSceneRecord open = Scene(10005, 0, 0xFF);
  TSceneRecord notTemplate = Scene(30005);
  notTemplate.TemplateFlag = 1;
  table_.Templates = &templates_;
  ASSERT_TRUE(Read({Scene(10000), open, notTemplate}));
  EXPECT_EQ(table_.GetSceneFlags(10005), 32);
  EXPECT_EQ(table_.RecordOfId(30005).TemplateFlag, 0);
  EXPECT_EQ(templates_.TemplateCount(), 0);
}

// Row 7 repeats the id of row 3. ReadFile answers false, but unlike the failures in the next test
// it leaves the rows before the duplicate indexed.
TEST_F(SceneDataTest, DuplicateIdNamesItsRecord) {
  std::vector<TSceneRecord> scenes;
  for (uint16_t id : {10000, 10001, 10002, 10003, 10004, 10006, 10002, 10007})
    scenes.push_back(Scene(id));
  EXPECT_FALSE(Read(scenes));
  ASSERT_EQ(boxes_.texts.size(), 1u);
  EXPECT_EQ(boxes_.texts[0],
            std::string("讀SceneData.Dat檔失敗，發現有重複的Id，於7行，請立刻修正!!!"_b5));
  EXPECT_EQ(table_.IndexOfId(10002), 3);
  EXPECT_EQ(table_.IndexOfId(10006), 6);
  EXPECT_EQ(table_.IndexOfId(10007), 0);  // after the duplicate
}

TEST_F(SceneDataTest, FailuresShowTheirBoxAndLeaveNothingIndexed) {
  struct Case {
    const char* what;
    std::string file;  // empty: no file
    std::string box;
  } cases[] = {
      {"no file", "", std::string("失敗!! 檔案不存在"_b5)},
      {"no scene 10000", MakeSceneDat({Scene(10001)}), kErrorBox},
      {"wrong version", MakeSceneDat({Scene(10000)}, 5), kErrorBox},
      {"empty file", std::string(), kErrorBox},
      {"no whole header", std::string(100, '\4'), kErrorBox},
  };
  for (const Case& c : cases) {
    testing_support::MessageBoxRecorder boxes;
    TFSceneData table;
    // The choice goes by the case's name because "empty file" has an empty string as well. "no
    // file" must stay the first case: later ones leave a file in the folder that it would find.
    if (std::string(c.what) != "no file") WriteData("SceneData.Dat", c.file);
    EXPECT_FALSE(table.ReadFile()) << c.what;
    ASSERT_EQ(boxes.texts.size(), 1u) << c.what;
    EXPECT_EQ(boxes.texts[0], c.box) << c.what;
    EXPECT_EQ(table.IndexOfId(10000), 0) << c.what;
    EXPECT_EQ(table.GetSceneKind(10001), 0) << c.what;
  }
  EXPECT_NE(Logged().find("10000"), std::string::npos);  // the cause is kept in the log
}

// The 1800 houses count towards the room, and so do ten copies for each template: 1690 + 10 + 1800
// is exactly 3500 and fits, while 1691 with one template makes 3501.
TEST_F(SceneDataTest, ScenesBeyondTheRoomAreRefused) {
  // The file's records and the created ones must fit 3,500 records.
  struct Case {
    int fileScenes;
    int templates;
    bool fits;
  } cases[] = {
      {1700, 0, true},  {1690, 1, true},  {1691, 1, false}, {1700, 1, false},
      {3500, 0, false}, {3501, 0, false},  // more records than the table's room: not even read
  };
  for (const Case& c : cases) {
    std::vector<TSceneRecord> scenes;
    for (int i = 0; i < c.fileScenes; ++i) {
      TSceneRecord scene = Scene(static_cast<uint16_t>(10000 + i));
      // Flags the scenes right after the first, so that 10000, which the houses copy, is never a
      // template itself.
      scene.TemplateFlag = i >= 1 && i <= c.templates;
      scenes.push_back(scene);
    }
    testing_support::MessageBoxRecorder boxes;
    TDupMisTemplates templates;
    TFSceneData table;
    table.Templates = &templates;
    WriteData("SceneData.Dat", MakeSceneDat(scenes));
    EXPECT_EQ(table.ReadFile(), c.fits) << c.fileScenes << " " << c.templates;
    if (c.fits) {
      EXPECT_TRUE(boxes.texts.empty());
      EXPECT_EQ(table.Count(), c.fileScenes + 10 * c.templates + 1800);
    } else {
      EXPECT_EQ(boxes.texts, std::vector<std::string>{kErrorBox});
      EXPECT_EQ(table.Count(), 0);
      EXPECT_EQ(table.IndexOfId(10000), 0);
      // A refused file must not leave templates noted whose records the table does not hold.
      EXPECT_EQ(templates.TemplateCount(), 0);
    }
  }
}

// Both files hold scene 10000 with different kinds, so the kind tells which file a table read. The
// given path is taken from the same folder, and the two tables share nothing.
TEST_F(SceneDataTest, TheDefaultFileIsTheProgramFoldersAndAPathMayNameAnother) {
  WriteData("SceneData.Dat", MakeSceneDat({Scene(10000, 1)}));
  folder_.Write("Other/Scenes.dat", MakeSceneDat({Scene(10000, 2)}));
  TFSceneData other;
  ASSERT_TRUE(table_.ReadFile());
  ASSERT_TRUE(other.ReadFile("Other\\Scenes.dat"));
  EXPECT_EQ(table_.GetSceneKind(10000), 1);
  EXPECT_EQ(other.GetSceneKind(10000), 2);
}

// Templates are numbered from 1. The 36th is dropped without disturbing the 35 before it, and
// asking for number 36 or 0 answers 0.
TEST(DupMisTemplatesTest, HoldsAtMostThirtyFiveTemplates) {
  TDupMisTemplates templates;
  for (int i = 1; i <= 36; ++i)
    templates.AddTemplate(static_cast<uint16_t>(20000 + i), static_cast<uint16_t>(i));
  EXPECT_EQ(templates.TemplateCount(), 35);
  EXPECT_EQ(templates.TemplateScene(35), 20035);
  EXPECT_EQ(templates.TemplateRecord(36), 0);
  EXPECT_EQ(templates.TemplateRecord(0), 0);
}

}  // namespace

}  // namespace scene_data_test
