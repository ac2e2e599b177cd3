/*
 * Checks how TFItem loads Item.Dat: decoding the scrambled records, indexing them by id and by
 * skill, correcting fixed items and reporting failures in message boxes. Tests that need ordinary
 * records build them with Item(), turn them into file bytes with MakeItemDat and then compare the
 * lookups of the table with the texts gathered in boxes_. The header takes the place of record 0,
 * so the first item has position 1 and an index of 0 means not found. The last test needs no file
 * and covers two static helpers.
 */
#include "items/AC_Item.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/data_table_fixture.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "datwriters/dat_writers.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "picwriters/pic_writers.h"
#include "support/big5_literal.h"

namespace item_table_test {

namespace {

using datwriters::MakeItemDat;
using testing_support::HexBytes;

TItemRecord Item(uint16_t id, uint8_t category = 1, uint8_t kind = 0, uint8_t slot = 0) {
  TItemRecord item;
  item.Id = id;
  item.Name = "I" + std::to_string(id);
  item.Category = category;
  item.Kind = kind;
  item.EquipSlot = slot;
  item.Width = 1;
  item.Height = 1;
  // Gives ids below 1000 different icons from 2000 up: id 5 gets 2005, the picture that the icon
  // test puts in its archive.
  item.Icon = static_cast<uint16_t>(id % 1000 + 2000);
  return item;
}

class ItemTableTest : public testing_support::DataTableTest {
 protected:
  void Read(const std::vector<TItemRecord>& items) {
    WriteData("Item.Dat", MakeItemDat(items));
    table_.LoadFromFile();
  }
  // Builds the text shown when the loader rejects a file it could open. A missing file and a
  // repeated id have texts of their own, without this suffix.
  static std::string Failure(std::string_view what) {
    return std::string(what) + std::string(" <讀Item.Dat檔錯誤>"_b5);
  }

  TFItem table_;
};

// The bytes are worked out by hand and not by MakeItemDat, so a mistake shared by the writer and
// the loader would show here.
TEST_F(ItemTableTest, HandScrambledRecordDecodes) {
  // The header is as long as a record, 451 bytes, which is why the file size checked below is 2 *
  // 451 for a single item.
  std::string file(451, '\0');
  file[114] = 9;  // version
  std::string record(451, '\0');
  const auto put = [&](size_t at, const std::string& bytes) {
    record.replace(at, bytes.size(), bytes);
  };
  // The length of the name. The text is stored reversed and ends at byte 14, so the loader needs
  // this count to know how many bytes belong to it.
  put(0, "\x03");
  put(12, "exA");                 // "Axe" reversed over 1..14
  put(15, HexBytes("D3"));        // category 39: (39 + 11) ^ 0xE1
  // Values of several bytes are stored low byte first: 48012 is 0xBB8C, the xor gives 0xF0E3, and
  // the file holds E3 F0.
  put(16, HexBytes("E3F0"));      // id 48001: (48001 + 11) ^ 0x4B6F
  put(18, HexBytes("B34C"));      // icon 2001
  put(36, HexBytes("CACAEB85"));  // effect 1 value 150: (150 + 11) ^ 0x85EBCA6B
  put(46, HexBytes("EF"));        // slot 3
  put(47, HexBytes("DB"));        // kind 47
  put(123, HexBytes("6049"));     // flags 0x204
  put(146, "\x02");
  put(399, "iH");              // description "Hi" reversed over 147..400
  put(406, HexBytes("EDEC"));  // width 1, height 2
  WriteData("Item.Dat", file + record);

  table_.LoadFromFile();
  EXPECT_TRUE(boxes_.texts.empty());
  ASSERT_EQ(table_.IndexOfId(48001), 1);
  const TItemRecord item = table_.Record(1);
  EXPECT_EQ(item.Name, "Axe");
  EXPECT_EQ(item.Icon, 2001);
  EXPECT_EQ(item.Effect1Value, 150u);
  EXPECT_EQ(item.Description, "Hi");
  EXPECT_EQ(item.Width, 1);
  EXPECT_EQ(item.Height, 2);
  EXPECT_EQ(table_.GetName(48001), "Axe");
  EXPECT_EQ(table_.GetCategory(48001), 39);
  EXPECT_EQ(table_.GetEquipSlot(48001), 3);
  EXPECT_EQ(table_.GetKind(48001), 47);
  EXPECT_EQ(table_.GetFlags(48001), 0x204);
  EXPECT_TRUE(table_.IsLargeItem(48001));
  EXPECT_EQ(table_.FileSize(), 2 * 451);
  EXPECT_EQ(RecordU32(table_.GetRecord(1), 114), 0u);  // an unknown id: the header, version cleared
}

// The record with id 0 still takes a position, so id 5 is found at 2. Category 26 would make
// GetPackedItemId return an id if the record were reachable.
TEST_F(ItemTableTest, IdZeroIsNeverIndexed) {
  Read({Item(0, 26), Item(5)});
  EXPECT_EQ(table_.IndexOfId(0), 0);
  EXPECT_EQ(table_.IndexOfId(5), 2);
  EXPECT_EQ(table_.GetName(0), "");
  EXPECT_EQ(table_.GetCategory(0), 0);
  EXPECT_FALSE(table_.IsCategory26Item(0));
  EXPECT_EQ(table_.GetPackedItemId(0), 0);
  EXPECT_EQ(table_.CompoundRefusal(0), 255);
  EXPECT_FALSE(table_.IsStackable(0));
  EXPECT_TRUE(table_.IsBlockedOnCrossServer(0));
}

TEST_F(ItemTableTest, IconsComeFromThePictureCache) {
  folder_.Write("pic/item.Bmg",
                picwriters::MakeArchive({{"2005.bmp", picwriters::MakeBmp24(2, 2, {1, 2, 3, 4})},
                                         {"1000.bmp", picwriters::MakeBmp24(1, 1, {9})}}));
  TSe_CachePicDB cache;
  cache.LoadArchive("pic\\item.Bmg");
  cache.LoadNames({"2005", "1000"}, kMrgBmp, false, 0);
  Read({Item(5), Item(6)});  // 6 has the icon 2006, which no archive holds

  EXPECT_EQ(table_.GetIconIndex(5), -1);  // no cache
  // Declared after cache and therefore destroyed before it, while the picture cache that
  // CachePicDB was pointed at still exists.
  testing_support::ScopedGlobal useCache(CachePicDB, &cache);
  const int noIcon = cache.GetPicIndex("1000");
  // Without this check a missing fallback picture would give -1 on both sides of the comparisons
  // below, and they would pass without showing anything.
  ASSERT_GE(noIcon, 0);
  EXPECT_EQ(table_.GetIconIndex(5), cache.GetPicIndex("2005"));
  EXPECT_EQ(table_.GetIconIndex(6), noIcon);
  EXPECT_EQ(table_.GetIconIndex(7), noIcon);  // unknown
}

// Records are decoded and indexed one by one, so the stop at record 2 leaves record 3 exactly as
// it is in the file, at offset 3 * 451 after the header and two records.
TEST_F(ItemTableTest, ARepeatedIdStopsTheIndexAndLeavesLaterRecordsScrambled) {
  const std::string file = MakeItemDat({Item(100), Item(100), Item(200)});
  WriteData("Item.Dat", file);
  table_.LoadFromFile();
  EXPECT_EQ(boxes_.texts,
            std::vector<std::string>{"讀Item.Dat檔失敗，發現有重複的Id，於2行，請立刻修正!!!"_b5});
  EXPECT_EQ(table_.IndexOfId(100), 1);
  EXPECT_EQ(table_.IndexOfId(200), 0);
  EXPECT_EQ(table_.RecordBytes(3), std::string_view(file).substr(3 * 451, 451));
}

// 102 records with a skill each overrun the 100 entries. Record 101 stops the load at its skill
// entry, so record 102 is never reached.
TEST_F(ItemTableTest, TheHundredAndFirstSkillEntryStops) {
  std::vector<TItemRecord> items;
  for (uint16_t n = 1; n <= 102; ++n) {
    items.push_back(Item(n));
    items.back().SkillId = static_cast<uint16_t>(11000 + n);
  }
  Read(items);
  EXPECT_EQ(boxes_.texts,
            std::vector<std::string>{"Item.Dat超過最大Item_To_Skill陣列大小: 100"_b5});
  EXPECT_EQ(table_.ItemOfSkill(11100), 100);
  EXPECT_EQ(table_.ItemOfSkill(11101), 0);
  EXPECT_EQ(table_.IndexOfId(101), 101);  // indexed before its skill entry was refused
  EXPECT_EQ(table_.IndexOfId(102), 0);
  EXPECT_EQ(table_.Item_To_Skill(100).ItemId, 100);
  EXPECT_EQ(table_.Item_To_Skill(101).ItemId, 0);
}

// b has no skill and takes no entry, so c lands in entry 2. Of two items with skill 500 the
// earlier one in the file wins, and skill 0 must not match an empty entry.
TEST_F(ItemTableTest, SkillListIsInFileOrderAndEndsAtTheFirstEmptyEntry) {
  TItemRecord a = Item(10), b = Item(11), c = Item(12);
  a.SkillId = 500;
  c.SkillId = 500;
  Read({a, b, c});
  EXPECT_EQ(table_.ItemOfSkill(500), 10);
  EXPECT_EQ(table_.ItemOfSkill(0), 0);
  EXPECT_EQ(table_.Item_To_Skill(2).ItemId, 12);
}

TEST_F(ItemTableTest, FixedCorrections) {
  TItemRecord timed = Item(34132, 1, 0, 1);
  timed.TimeLimit = 5;
  TItemRecord water = Item(60009);
  // The replaced word stands twice in both the name and the description, because only its first
  // occurrence is changed.
  water.Name = "飲用飲用"_b5;
  water.Description = "不可飲用的水，飲用前"_b5;
  TItemRecord value = Item(37247);
  value.Value118 = 99;
  TItemRecord helmet = Item(22501);
  helmet.Name = "old name";
  TItemRecord band = Item(22502);
  std::vector<TItemRecord> items = {timed, Item(61039), water,  Item(47009),
                                    value, Item(42074), helmet, band};
  for (uint16_t id : {21135, 21203, 21206}) {
    items.push_back(Item(id));
    items.back().Flags = 0xFFFF;
  }
  for (uint16_t id : {30064, 30067}) items.push_back(Item(id, 1, 0, 3));
  Read(items);
  ASSERT_TRUE(boxes_.texts.empty());
  EXPECT_EQ(table_.Record(table_.IndexOfId(34132)).TimeLimit, 0);
  EXPECT_EQ(table_.GetCategory(61039), 52);
  EXPECT_EQ(table_.GetName(60009), std::string("煮沸飲用"_b5));
  EXPECT_EQ(table_.Record(table_.IndexOfId(60009)).Description,
            std::string("不可煮沸的水，飲用前"_b5));
  EXPECT_EQ(table_.GetFlags(47009), 28);
  EXPECT_EQ(table_.Record(table_.IndexOfId(37247)).Value118, 0u);
  EXPECT_EQ(table_.GetFlags(42074), 8);
  EXPECT_EQ(table_.GetName(22501), std::string("鐵盔甲"_b5));
  EXPECT_EQ(table_.GetName(22502), std::string("鈴噹頭帶"_b5));
  for (uint16_t id : {21135, 21203, 21206}) EXPECT_EQ(table_.GetFlags(id), 0) << id;
  for (uint16_t id : {30064, 30067}) EXPECT_EQ(table_.GetEquipSlot(id), 8) << id;

  // The same id without the word in its name has to come through unchanged, so the correction
  // edits the text and does not set a fixed name.
  TFItem other;
  TItemRecord dry = Item(60009);
  dry.Name = "清水"_b5;
  WriteData("Item.Dat", MakeItemDat({dry}));
  other.LoadFromFile();
  EXPECT_EQ(other.GetName(60009), std::string("清水"_b5));
}

// Each load adds exactly one box, which is why the last text is compared each time and the total
// has to be 3.
TEST_F(ItemTableTest, FailuresAreShownAndLeaveNothingIndexed) {
  table_.LoadFromFile();
  EXPECT_EQ(boxes_.texts.back(), std::string("Item.Dat檔不存在"_b5));

  WriteData("Item.Dat", MakeItemDat({Item(5)}, 8));
  table_.LoadFromFile();
  EXPECT_EQ(boxes_.texts.back(), Failure("Item.dat 版本不符, 請立刻更新"_b5));
  EXPECT_EQ(table_.IndexOfId(5), 0);
  EXPECT_EQ(RecordU32(table_.GetRecord(5), 114), 8u);  // the header as read

  // All bytes are zero, so the version is wrong as well; the expected text shows that the number
  // of records is checked before the version.
  WriteData("Item.Dat", std::string(8002u * 451, '\0'));
  table_.LoadFromFile();
  EXPECT_EQ(boxes_.texts.back(), Failure("Too many records !"));
  EXPECT_EQ(table_.Count(), 0);
  EXPECT_EQ(boxes_.texts.size(), 3u);
}

// lowFirst reverses the digits: 0xA0 is 10100000, and 00000101 from the low end. CrystalIndex
// joins two runs of 16 ids: 61063 to 61078 give 1 to 16, 61084 to 61099 give 17 to 32, and 61079
// in the gap gives 0.
TEST(ItemHelpersTest, ByteToBitsAndCrystals) {
  struct Case {
    uint8_t value;
    bool lowFirst;
    const char* bits;
  } cases[] = {{0x01, false, "00000001"}, {0x01, true, "10000000"}, {0xA0, false, "10100000"},
               {0xA0, true, "00000101"},  {0x00, true, "00000000"}, {0xFF, false, "11111111"}};
  for (const Case& c : cases) EXPECT_EQ(TFItem::ByteToBits(c.value, c.lowFirst), c.bits);
  EXPECT_EQ(TFItem::CrystalIndex(0), 0);
  EXPECT_EQ(TFItem::CrystalIndex(61063), 1);
  EXPECT_EQ(TFItem::CrystalIndex(61078), 16);
  EXPECT_EQ(TFItem::CrystalIndex(61084), 17);
  EXPECT_EQ(TFItem::CrystalIndex(61099), 32);
  EXPECT_EQ(TFItem::CrystalIndex(61079), 0);
}

}  // namespace

}  // namespace item_table_test
