/*
 * Exercises the readers for two kinds of archive and for the list files of picture names. Most
 * tests build the bytes with picwriters, sometimes overwrite one directory field, and hand them to
 * Create through a temporary folder or to FromStream directly. In a pack the members come before a
 * directory of 29-byte entries; in a picture archive a two-byte count and 32-byte entries come
 * first, so the patched positions are counted differently. A bad entry costs only itself and a log
 * line, while a directory that does not fit makes the whole open fail.
 */
#include "graphics/CY_WMG.h"

#include <sstream>

#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "graphics/pic_support.h"
#include "graphics/se_MrgData.h"
#include "picwriters/pic_writers.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"

namespace CY_WMG_test {

namespace {

using picwriters::Member;
using testing_support::TempFolder;

// Captures the picture loaders' log lines for one test.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    // The sink holds this object's address, so it has to be taken out again before the lines
    // vector is destroyed.
    SetPicLogSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~LogCapture() { SetPicLogSink(nullptr); }
};

TEST(PackTest, CountZeroAnswersNothing) {
  TempFolder folder(true);
  folder.Write("Data/Ground.MMG", picwriters::MakePack({}));
  auto pack = TCY_WmgData::Create("Data\\Ground.MMG");
  ASSERT_TRUE(pack);
  EXPECT_TRUE(pack->Entries().empty());
  EXPECT_EQ(pack->GetOffset("1.Map"), 0u);
  EXPECT_EQ(pack->GetSize("1.Map"), 0u);
  EXPECT_FALSE(pack->HasFile("1.Map"));
}

TEST(PackTest, LookupIgnoresCaseAndTakesTheFirstEntry) {
  TempFolder folder(true);
  folder.Write("Data/Wem.MMG", picwriters::MakePack({{"12.Map", "aaaa"}, {"12.MAP", "bbbbbbb"}}));
  // The path differs from the written one in case and uses a backslash, so this also covers how
  // Create resolves file names.
  auto pack = TCY_WmgData::Create("data\\wem.mmg");
  ASSERT_TRUE(pack);
  for (const char* name : {"12.Map", "12.MAP", "12.map"}) {
    // The first entry holds 4 bytes at offset 0 and the second 7 bytes behind it, so offset 0 and
    // size 4 prove that the first was taken.
    EXPECT_EQ(pack->GetOffset(name), 0u) << name;
    EXPECT_EQ(pack->GetSize(name), 4u) << name;
    EXPECT_TRUE(pack->HasFile(name));
  }
}

TEST(PackTest, NamesOfTwentyBytesReadWholeAndLongerLengthsAreClamped) {
  std::string name20 = "abcdefghijklmnop.Map";
  ASSERT_EQ(name20.size(), 20u);
  // The only member takes bytes 0 and 1, which puts the name's length byte at index 2, where it is
  // overwritten below.
  std::string bytes = picwriters::MakePack({{name20, "xy"}});
  std::istringstream in(bytes);
  auto pack = TCY_WmgData::FromStream(in, bytes.size(), "pack");
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->GetSize(name20), 2u);

  // A length byte of 200 keeps only the 20 stored bytes.
  bytes[2] = static_cast<char>(200);
  std::istringstream again(bytes);
  pack = TCY_WmgData::FromStream(again, bytes.size(), "pack");
  ASSERT_TRUE(pack);
  EXPECT_TRUE(pack->HasFile(name20));
}

TEST(PackTest, EntriesOutsideTheMemberAreaAreLeftOut) {
  LogCapture log;
  std::string bytes = picwriters::MakePack({{"1.Map", "1111"}, {"2.Map", "2222"}, {"3.Map", "33"}});
  // An entry holds a length byte and 20 name bytes, then the offset at 21 and the size at 25.
  // 3.Map really starts at 8 and ends at 10; moved to 9 its two bytes end at 11, one byte inside
  // the directory.
  const size_t directory = 10;  // members take 10 bytes before the directory
  TByteWriter patch(bytes);
  patch.PutU32At(directory + 29 + 25, 0xFFFFFFF0u);  // 2.Map: size runs past everything
  patch.PutU32At(directory + 58 + 21, 9);            // 3.Map: ends inside the directory
  std::istringstream in(bytes);
  auto pack = TCY_WmgData::FromStream(in, bytes.size(), "pack");
  ASSERT_TRUE(pack);
  EXPECT_TRUE(pack->HasFile("1.Map"));
  EXPECT_FALSE(pack->HasFile("2.Map"));
  EXPECT_FALSE(pack->HasFile("3.Map"));
  // One line for each of the two entries dropped; the good entry logs nothing.
  EXPECT_EQ(log.lines.size(), 2u);
}

TEST(PackTest, MissingOrTruncatedPackGivesAClearError) {
  TempFolder folder(true);
  std::string error;
  EXPECT_FALSE(TCY_WmgData::Create("Data\\Ground.MMG", &error));
  // The message repeats the path as the caller wrote it, backslash included.
  EXPECT_EQ(error, "找不到檔案:Data\\Ground.MMG"_b5);

  folder.Write("Data/odd.dat", std::string("\x05\x00", 2));  // 5 entries in a 2-byte file
  EXPECT_FALSE(TCY_WmgData::Create("Data\\odd.dat", &error));
  EXPECT_EQ(error, "Data\\odd.dat 檔案格式錯誤"_b5);
  // One byte is too short even for the two-byte count.
  folder.Write("Data/odd.dat", "x");
  EXPECT_FALSE(TCY_WmgData::Create("Data\\odd.dat", &error));
}

TEST(ArchiveTest, FindsMembersByNameWithTheKindsExtension) {
  TempFolder folder(true);
  folder.Write(
      "pic/images.Bmg",
      picwriters::MakeArchive({{"Shadow.bmp", "S"}, {"Other.jpg", "O"}, {"SHADOW.BMP", "2"}}));
  auto archive = TSe_MrgData::Create("PIC\\images.BMG");
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->Kind(), kMrgBmp);
  std::string member;
  ASSERT_TRUE(archive->FindMember("shadow", member));
  EXPECT_EQ(member, "S");  // of two names equal without case, the first entry wins
  // Other.jpg is in the file, but a Bmg archive adds .bmp to the name it is asked for, so the .jpg
  // member cannot be reached.
  EXPECT_FALSE(archive->FindMember("Other", member));
}

TEST(ArchiveTest, KindFollowsTheExtension) {
  // Archives and lists number their kinds alike, 0 to 2, and each function answers -1 for the
  // other's extensions.
  struct Case {
    const char* path;
    int archiveKind;
    int listKind;
  } cases[] = {{"a.bMg", 0, -1}, {"a.JMG", 1, -1}, {"a.tmg", 2, -1},  {"a.BLs", -1, 0},
               {"a.jls", -1, 1}, {"a.TLS", -1, 2}, {"a.bmp", -1, -1}, {"noext", -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(MrgKindOfArchive(c.path), c.archiveKind) << c.path;
    EXPECT_EQ(MrgKindOfList(c.path), c.listKind) << c.path;
  }
}

TEST(ArchiveTest, NamesOfTwentyThreeBytesReadWhole) {
  std::string name23 = "abcdefghijklmnopqrs.bmp";
  ASSERT_EQ(name23.size(), 23u);
  std::string bytes = picwriters::MakeArchive({{name23, "pixels"}});
  bytes[2] = static_cast<char>(255);  // length byte beyond the storage
  auto archive = TSe_MrgData::FromStream(std::make_unique<std::istringstream>(bytes), bytes.size(),
                                         kMrgBmp, "a");
  ASSERT_TRUE(archive);
  std::string member;
  ASSERT_TRUE(archive->FindMember("abcdefghijklmnopqrs", member));
  EXPECT_EQ(member, "pixels");
}

TEST(ArchiveTest, BadEntriesAndDirectoriesAreRefused) {
  LogCapture log;
  std::string bytes = picwriters::MakeArchive({{"a.bmp", "AAAA"}, {"b.bmp", "BBBB"}});
  // Skips the count (2) and a.bmp's entry (32) to reach the size field at 28 in the second entry.
  TByteWriter(bytes).PutU32At(2 + 32 + 28, 0x7FFFFFFF);  // b.bmp's size
  auto archive = TSe_MrgData::FromStream(std::make_unique<std::istringstream>(bytes), bytes.size(),
                                         kMrgBmp, "a");
  ASSERT_TRUE(archive);
  std::string member;
  EXPECT_TRUE(archive->FindMember("a", member));
  EXPECT_FALSE(archive->FindMember("b", member));
  EXPECT_EQ(log.lines.size(), 1u);

  // Two entries need 2 + 2 * 32 = 66 bytes, so 40 bytes cut the second one short.
  std::string shortDirectory = bytes.substr(0, 40);
  EXPECT_FALSE(TSe_MrgData::FromStream(std::make_unique<std::istringstream>(shortDirectory),
                                       shortDirectory.size(), kMrgBmp, "a"));
}

TEST(ArchiveTest, TheLastAppendedArchiveWins) {
  TempFolder folder(true);
  folder.Write("pic/images.Bmg", picwriters::MakeArchive({{"x.bmp", "old"}, {"y.bmp", "Y"}}));
  folder.Write("pic/images1.Bmg", picwriters::MakeArchive({{"x.bmp", "new"}}));
  TMrgDataList list;
  ASSERT_TRUE(list.AddArchive("pic\\images.Bmg"));
  ASSERT_TRUE(list.AddArchive("pic\\images1.Bmg"));
  // A failed add leaves the list usable; the lookups below still search both archives.
  EXPECT_FALSE(list.AddArchive("pic\\missing.Bmg"));
  std::string member;
  ASSERT_TRUE(list.FindMember("x", member));
  EXPECT_EQ(member, "new");
  // The newer archive has no y, so the search falls back to the older one.
  ASSERT_TRUE(list.FindMember("Y", member));
  EXPECT_EQ(member, "Y");
  EXPECT_FALSE(list.FindMember("z", member));
}

TEST(ListFileTest, ReadsNamesAfterTheTwoHeaderLines) {
  // The second line must be a number, spaces allowed, but it does not limit the names: 7 is
  // accepted with two names. LF, CR and CRLF all end a line, and blank lines give no name.
  struct Case {
    std::string bytes;
    bool ok;
    std::vector<std::string> names;
  } cases[] = {
      {picwriters::MakeListFile({}), true, {}},
      {picwriters::MakeListFile({"1001", "Shadow"}), true, {"1001", "Shadow"}},
      {"title\n3\na\r\nb\rc", true, {"a", "b", "c"}},
      {"title\r\n 7 \r\nname\r\n\r\nnext\r\n", true, {"name", "next"}},
      {"title\r\nseven\r\nname\r\n", false, {}},
      {"title only", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    // The stale entry shows that the result is replaced on success and emptied on failure.
    std::vector<std::string> names{"stale"};
    EXPECT_EQ(ParseMrgList(c.bytes, names), c.ok) << c.bytes;
    EXPECT_EQ(names, c.names) << c.bytes;
  }
}

}  // namespace

}  // namespace CY_WMG_test
