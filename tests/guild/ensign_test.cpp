// The emblem format, its drawing, its files and the cache file, and the manager's cache
// handling through the emblem messages.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "guild/CY_Organ.h"
#include "guild/organ_fixture.h"
#include "guild/se_EnsignType.h"
#include "platform/files.h"

namespace ensign_test {

namespace {

using namespace organ_testing;

// The result of ReadWholeFile is dropped, so a failed read shows up in the caller's check of the
// size or the records.
std::string Read(const std::filesystem::path& file) {
  std::string bytes;
  platform::ReadWholeFile(file, bytes);
  return bytes;
}

// An output stream does not create folders, so they are made first. The unnamed stream closes at
// the end of its statement, so the bytes are on file before the tested code opens it; binary mode
// keeps 0x0A bytes from being translated.
void Write(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

TEnsign Filled(uint8_t byte) {
  TEnsign e;
  e.fill(byte);
  return e;
}

// Pixel i is in byte i / 2 (high nibble when even), column-major: pixel 0 at the top-left,
// pixel 1 one row below it, pixel 24 the top of the second column.
TEST(EnsignTest, PixelOrderAndPalette) {
  // A blank emblem has 15 in its nibbles. Pixels 0 and 1 share byte 0, giving 0x1C from 1 and 12;
  // pixel 24 is the high half of byte 12 and its untouched neighbour keeps 15, giving 0x4F.
  TEnsign e = BlankEnsign();
  SetEnsignPixel(e, 0, 1);
  SetEnsignPixel(e, 1, 12);
  SetEnsignPixel(e, 24, 4);
  EXPECT_EQ(e[0], 0x1C);
  EXPECT_EQ(e[12], 0x4F);
  EXPECT_EQ(GetEnsignPixel(e, 1), 12);
  SetEnsignPixel(e, 1, 0x3F);  // only the low four bits
  EXPECT_EQ(e[0], 0x1F);
  // Put back to 12, because the drawing below expects pixel 1 to be the visible black and not the
  // transparent 15 just written.
  SetEnsignPixel(e, 1, 12);

  // The background is neither 0 nor a colour expected from the emblem, so a pixel left alone can
  // be told from one drawn black.
  std::vector<uint16_t> frame(30 * 30, 0x1111);
  // The row comes before the column here: 2 is y and 3 is x. The pitch is in bytes, 60 for 30
  // pixels of two bytes.
  DrawEnsignToBuffer(30, 30, e, 2, 3, 60, frame.data());
  const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y * 30 + x)]; };
  EXPECT_EQ(at(3, 2), 0xF800);  // pixel 0
  EXPECT_EQ(at(3, 3), 0x0020);  // pixel 1: black stays visible
  EXPECT_EQ(at(4, 2), 0x07E0);  // pixel 24
  EXPECT_EQ(at(4, 3), 0x1111);  // transparent
  EXPECT_EQ(EnsignPalette()[15], 0);
}

// A full emblem is 24 * 24 = 576 pixels. At x -10 the first 10 columns fall off the left and 14
// remain; at x 40 in a frame 48 wide 8 columns fit. From y 3 the 24 rows end at 27, inside the 30,
// so just the sides clip.
TEST(EnsignTest, EdgeCasesAsPictures) {
  struct Case {
    const char* what;
    TEnsign ensign;
    int32_t x;
    int64_t drawn;  // pixels changed
    uint16_t colour;
  };
  for (const Case& c : std::vector<Case>{{"all 0xFF", Filled(0xFF), 0, 0, 0},
                                         {"all 0x00", Filled(0x00), 0, 576, 0x8000},
                                         {"at x -10", Filled(0x00), -10, 14 * 24, 0x8000},
                                         {"at x 40", Filled(0x00), 40, 8 * 24, 0x8000}}) {
    std::vector<uint16_t> frame(48 * 30, 0);
    const TDrawTarget target{frame.data(), 48, 30, 96};
    DrawEnsign(c.ensign, target, c.x, 3);
    int64_t drawn = 0;
    for (uint16_t p : frame) drawn += p != 0 ? 1 : 0;
    EXPECT_EQ(drawn, c.drawn) << c.what;
    // Looks at the first visible pixel of the top row: column 0 when the emblem starts left of the
    // frame, otherwise column x.
    if (c.drawn > 0) EXPECT_EQ(frame[static_cast<size_t>(3 * 48 + std::max(0, c.x))], c.colour);
    // The unpacked form draws the very same picture.
    std::vector<uint16_t> again(48 * 30, 0);
    DrawUnpackedEnsign(UnpackEnsign(c.ensign), {again.data(), 48, 30, 96}, c.x, 3);
    EXPECT_EQ(again, frame) << c.what;
  }
}

TEST(EnsignTest, FilesRoundTripAndAShortFileIsRefused) {
  testing_support::TempFolder folder;
  const auto file = folder.path() / "a.ens";
  TEnsign e = Filled(0x12);
  // A different last byte shows that the end of the emblem survives the trip, which an even fill
  // would not prove.
  e[287] = 0xAB;
  ASSERT_TRUE(SaveEnsignFile(file, e));
  EXPECT_EQ(std::filesystem::file_size(file), 288u);
  TEnsign back = BlankEnsign();
  ASSERT_TRUE(LoadEnsignFile(file, back));
  EXPECT_EQ(back, e);
  // One byte short of 288. The target must keep its earlier contents after a refusal, so `back` is
  // compared with `e` after both failed loads.
  Write(folder.path() / "short.ens", std::string(287, '\x33'));
  EXPECT_FALSE(LoadEnsignFile(folder.path() / "short.ens", back));
  EXPECT_EQ(back, e);
  EXPECT_FALSE(LoadEnsignFile(folder.path() / "missing.ens", back));
  EXPECT_EQ(back, e);
}

TEST(EnsignTest, CacheRecordsRoundTripAndAPartialRecordEndsTheReading) {
  std::vector<TOrgEnsignRec> records = {{7, Filled(0x01), 3}, {300, Filled(0x22), 4}};
  const std::string bytes = EncodeEnsignCache(records);
  ASSERT_EQ(bytes.size(), 2 * kEnsignRecordBytes);
  EXPECT_EQ(ToHex(bytes.substr(0, 5)), "07 00 00 00 01");
  // The version follows the four id bytes and the 288 emblem bytes, hence offset 292. It is not
  // the end of the record: 295 bytes still decode to nothing below.
  EXPECT_EQ(static_cast<uint8_t>(bytes[292]), 3);
  const auto back = DecodeEnsignCache(bytes);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].OrgId, 300);
  EXPECT_EQ(back[1].Version, 4);
  EXPECT_EQ(back[1].Ensign, Filled(0x22));
  EXPECT_EQ(DecodeEnsignCache(bytes.substr(0, bytes.size() - 1)).size(), 1u);
  EXPECT_TRUE(DecodeEnsignCache(bytes.substr(0, 295)).empty());
}

TEST(EnsignTest, PathsByServerAndSample) {
  EXPECT_EQ(EnsignCacheFile(1203, 0), "user\\Server1203\\AllOrgEnsign.dat");
  // With the flag set the folder takes the server number without its last two digits: 1203 gives
  // 12.
  EXPECT_EQ(EnsignCacheFile(1203, 1), "user\\Server12\\AllOrgEnsign.dat");
  EXPECT_EQ(SampleEnsignFile(5), "user\\sample05.ens");
  EXPECT_EQ(SampleEnsignFile(12), "user\\sample12.ens");
}

// Listed by name, whatever the folder's order, with "sample255" last.
TEST(EnsignTest, TemplatesByNameWithSample255Last) {
  testing_support::TempFolder folder;
  for (const char* name : {"sample255.ens", "b.ens", "A.ENS", "sample01.ens", "note.txt"})
    Write(folder.path() / name, std::string(288, '\0'));
  // A folder whose name ends like an emblem file must not be listed. The names come back without
  // their extension, and "A.ENS" shows that the extension matches in capitals too.
  std::filesystem::create_directories(folder.path() / "dir.ens");
  std::vector<std::string> names;
  for (const TEnsignTemplateFile& f : ListEnsignTemplates(folder.path())) names.push_back(f.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "sample01", "sample255"}));
  EXPECT_TRUE(ListEnsignTemplates(folder.path() / "none").empty());
}

// One record of 39/32: the id, the version, then the 288 emblem bytes, 293 in all. The version
// stands before the emblem here but after it in the cache file, so the two layouts cannot be
// swapped.
std::string EnsignRecordBytes(int32_t orgId, uint8_t version, uint8_t fill) {
  return HexBytes(LongHex(orgId)) + static_cast<char>(version) +
         std::string(kEnsignBytes, static_cast<char>(fill));
}

// Version 3 cached while the server lists 4: the organisation leaves the list until its
// emblem comes, is fetched again, and the file is rewritten with version 4.
TEST_F(OrganTest, CachedEmblemOfAnOldVersionIsFetchedAgain) {
  const auto cache = folder.path() / "user" / "Server7" / "AllOrgEnsign.dat";
  Write(cache,
        EncodeEnsignCache({{5, Filled(0x11), 3}, {6, Filled(0x22), 1}, {9, Filled(0x33), 1}}));
  SceneFigure(2, kOtherId, "Ann").OrganId = 5;
  player.OrganId = 6;
  // The message is a run of five-byte pairs, an id and a version. 6 matches its cached version and
  // stays, 5 is stale and goes to the queue, and 9 is cached but not listed, so it is dropped.
  Receive(31, HexBytes(LongHex(5) + "04" + LongHex(6) + "01"));
  ASSERT_EQ(organ.EnsignList.size(), 1u);
  EXPECT_EQ(organ.EnsignList[0].OrgId, 6);
  EXPECT_EQ(organ.EnsignList[0].Ensign, Filled(0x22));
  // OrganIndex is a place in EnsignList. The player's organisation 6 is at 0, while the figure of
  // organisation 5 gets -1 until its emblem arrives.
  EXPECT_EQ(player.OrganIndex, 0);
  EXPECT_EQ(g_Humans[2]->OrganIndex, -1);
  EXPECT_EQ(std::vector<int32_t>(organ.EnsignQueue.begin(), organ.EnsignQueue.end()),
            std::vector<int32_t>{5});
  // The queue sends nothing before 1,000 ms have passed since it was filled.
  h.clock.Advance(1000);
  organ.Tick();
  EXPECT_EQ(sent, std::vector<std::string>{"27 13 05 00 00 00"});
  // The emblem is appended, so 5 lands at index 1 behind 6. The file follows the list's order,
  // which is why the new record is the second one and 9 is gone.
  Receive(32, EnsignRecordBytes(5, 4, 0x44));
  EXPECT_EQ(g_Humans[2]->OrganIndex, 1);
  const auto records = DecodeEnsignCache(Read(cache));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].OrgId, 5);
  EXPECT_EQ(records[1].Version, 4);
  EXPECT_EQ(records[1].Ensign, Filled(0x44));
}

TEST_F(OrganTest, EmblemMessagesCutOrPartialChangeNothing) {
  Receive(31, HexBytes(LongHex(5) + "01"));
  const std::string whole = EnsignRecordBytes(5, 2, 0x44);
  // A whole record with 100 bytes of a second one behind it: the good first record is not applied
  // either, and the entry made by the list message stays blank.
  Receive(32, whole + whole.substr(0, 100));
  EXPECT_EQ(organ.EnsignList[0].Ensign, BlankEnsign());
  // Nine bytes are one pair and an id without its version, so the list stays as it was.
  Receive(31, HexBytes(LongHex(5) + "01" + LongHex(6)));
  EXPECT_EQ(organ.EnsignList.size(), 1u);
  Receive(30, "\x02" + std::string(100, '\0'));
  EXPECT_EQ(organ.EnsignList[0].Ensign, BlankEnsign());
  // The folder is made when the cache is written, so its absence shows that none of these messages
  // led to a save.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "user" / "Server7"));
}

// Without a cache file every organisation is fetched; each 39/32 writes the whole list anew
// (through a temporary file, so nothing is left half written beside it).
TEST_F(OrganTest, CacheWrittenWholeAfterEachBatch) {
  const auto cache = folder.path() / "user" / "Server7" / "AllOrgEnsign.dat";
  Receive(31, HexBytes(LongHex(5) + "01" + LongHex(6) + "01"));
  EXPECT_EQ(organ.EnsignQueue.size(), 2u);
  Receive(32, EnsignRecordBytes(5, 1, 0x44));
  // Two records although one emblem has come: organisation 6 is written as well, with its emblem
  // still outstanding.
  EXPECT_EQ(Read(cache).size(), 2 * kEnsignRecordBytes);
  // Organisation 8 was never listed, yet its emblem is taken and appended as the third record.
  Receive(32, EnsignRecordBytes(6, 1, 0x55) + EnsignRecordBytes(8, 2, 0x66));
  const auto records = DecodeEnsignCache(Read(cache));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].OrgId, 8);
  // A temporary file left behind would make this count 2.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cache.parent_path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);
  // An empty list writes nothing over the file.
  organ.ClearEnsigns();
  organ.SaveEnsignCache();
  EXPECT_EQ(Read(cache).size(), 3 * kEnsignRecordBytes);
}

TEST_F(OrganTest, ForcedEmblemFromTheSampleFiles) {
  Write(folder.path() / "user" / "sample05.ens", std::string(kEnsignBytes, '\x05'));
  Write(folder.path() / "user" / "sample12.ens", std::string(kEnsignBytes, '\x12'));
  Receive(31, HexBytes(LongHex(5) + "01" + LongHex(6) + "01"));
  // The last byte is the sample number in binary, so 0C is 12 and picks sample12.ens. The fill
  // 0x12 is that file's content and has nothing to do with its number.
  Receive(34, HexBytes(LongHex(5) + "05"));
  Receive(34, HexBytes(LongHex(6) + "0C"));
  EXPECT_EQ(organ.EnsignList[0].Ensign, Filled(0x05));
  EXPECT_EQ(organ.EnsignList[1].Ensign, Filled(0x12));
  EXPECT_EQ(Notices().back(), "組織徽已強制更改"_b5);
  notices.ClearLines();
  Receive(34, HexBytes(LongHex(5) + "07"));  // no such sample
  Receive(34, HexBytes(LongHex(8) + "05"));  // no such organisation
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(organ.EnsignList[0].Ensign, Filled(0x05));
}

}  // namespace

}  // namespace ensign_test
