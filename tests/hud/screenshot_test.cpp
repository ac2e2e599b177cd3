// Screenshots: the file stem and the date line, the colour sums, the side file's record and
// its scrambling, and saving both files whole or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/data_table_fixture.h"
#include "common/temp_folder.h"
#include "hud/Screenshot.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "support/gbk_literal.h"

namespace screenshot_test {

namespace {

using testing_support::HexBytes;
using testing_support::ToHex;

// Sunday 13 December 2026, 14:05:09.
const platform::TDateTime kSunday = platform::EncodeDateTime({2026, 12, 13, 14, 5, 9, 0});
// A platform::TDateTime counts in days, so a second is this fraction of one.
constexpr double kSecond = 1.0 / 86'400.0;

TEST(ScreenshotText, StemAndDateLine) {
  // Month, day, hour, minute and second take two digits each; the year is left out, so the same
  // moment a year later has the same stem.
  EXPECT_EQ(ScreenshotStem(kSunday), "1213140509");
  EXPECT_EQ(ScreenshotStem(platform::EncodeDateTime({2027, 1, 2, 0, 0, 7, 0})), "0102000007");
  // The clock has 12 hours, so hour 0 reads 12 AM, and the flag picks the encoding: Big5 for
  // false, GBK for true.
  EXPECT_EQ(ScreenshotDateLine(kSunday, false), "星期日, 十二月 13日, 2026, 02:05:09 PM"_b5);
  EXPECT_EQ(ScreenshotDateLine(platform::EncodeDateTime({2027, 1, 2, 0, 0, 7, 0}), true),
            "星期六, 一月 2日, 2027, 12:00:07 AM"_gbk);
}

TEST(ScreenshotSums, AllBlackCountsTheMarkedBits) {
  const std::vector<uint16_t> black(800 * 600, 0);
  const TColourSums sums = SumColours(black.data(), 800, 600, 1600);
  // Black adds nothing to the three channel sums. The last two count 1 for each odd pixel in their
  // marked rows: 400 a row over 12 rows, 4800 each.
  EXPECT_EQ(sums, (TColourSums{0, 0, 0, 12 * 400, 12 * 400}));
}

TEST(ScreenshotSums, ChannelsAreWidenedAndMarkedByPixelParity) {
  // Row 0: white, red; row 1 (a marked green row): green, blue.
  const std::vector<uint16_t> pixels = {0xFFFF, 0xF800, 0x07E0, 0x001F};
  // The pitch is in bytes, 4 for two pixels. The green sum takes unmarked values, 255 from white
  // and 255 from green, while the fourth sum takes the marked 254 + 1 = 255.
  const TColourSums sums = SumColours(pixels.data(), 2, 2, 4);
  // Green on the even pixel 2 loses its low bit (254); blue on the odd pixel 3 has no green
  // but gains the low bit (1).
  EXPECT_EQ(sums, (TColourSums{510, 510, 510, 255, 0}));
  // A pitch wider than the row: the padding is not a pixel.
  const std::vector<uint16_t> padded = {0xFFFF, 0xF800, 0x1234, 0x07E0, 0x001F, 0x1234};
  EXPECT_EQ(SumColours(padded.data(), 2, 2, 6), sums);
}

TEST(ScreenshotRecord, GoldenBytesForASmallScene) {
  Tft_CheckBmp record;
  record.PlayerId = 0x01020304;
  record.SceneId = 0x0506;
  record.X = -1;
  record.Y = 300;
  record.Ip = "192.168.1.20";
  record.Stem = "1213140509";
  record.Sums = {510, 510, 510, 255, 7};
  // Figures are stored from slot 1 on, so 12 zero bytes for slot 0 stand between the count and the
  // first figure.
  record.SetFigures({{500001, 10, 20}, {-3, 0, 65536}});
  const std::string bytes = record.Bytes();
  ASSERT_EQ(bytes.size(), kCheckBmpBytes);
  // Numbers are little-endian: 500001 is 0x7A121, stored as 21 A1 07 00. Each text is a length
  // byte and a fixed field, 20 bytes for Ip and 15 for Stem. That ends at offset 53, and three
  // zero bytes bring the sums to 56. The last sum, 7, is stored twice.
  EXPECT_EQ(ToHex(bytes.substr(0, 120)),
            ToHex(HexBytes("04 03 02 01 06 05 00 00 FF FF FF FF 2C 01 00 00"
                           "0C 31 39 32 2E 31 36 38 2E 31 2E 32 30 00 00 00 00 00 00 00 00"
                           "0A 31 32 31 33 31 34 30 35 30 39 00 00 00 00 00 00 00 00"
                           "FE 01 00 00 FE 01 00 00 FE 01 00 00 FF 00 00 00 07 00 00 00 07 00 00 00"
                           "02 00 00 00"
                           "00 00 00 00 00 00 00 00 00 00 00 00"
                           "21 A1 07 00 0A 00 00 00 14 00 00 00"
                           "FD FF FF FF 00 00 00 00 00 00 01 00")));
  // Longer texts are cut to their fields.
  record.Ip = "1234567890123456789012345";
  record.Stem = "12345678901234567890";
  const std::string cut = record.Bytes();
  EXPECT_EQ(cut.size(), kCheckBmpBytes);
  // The length byte follows the cut: 20 of the 25 characters are kept here, and 15 of 20 for the
  // stem.
  EXPECT_EQ(cut.substr(16, 21), "\x14" + std::string("12345678901234567890"));
  EXPECT_EQ(cut.substr(37, 16), "\x0F" + std::string("123456789012345"));
}

TEST(ScreenshotRecord, ScramblingTwiceGivesTheRecordBack) {
  Tft_CheckBmp record;
  record.PlayerId = 77;
  const std::string bytes = record.Bytes();
  const std::string scrambled = ScrambleCheckFile(bytes);
  // The scrambling is a xor, which undoes itself: 77 ^ 71 is 10, and the zero byte of SceneId at
  // offset 4 turns into 71.
  EXPECT_EQ(static_cast<uint8_t>(scrambled[0]), 77 ^ 71);
  EXPECT_EQ(static_cast<uint8_t>(scrambled[4]), 71);
  EXPECT_EQ(ScrambleCheckFile(scrambled), bytes);
}

// The same record goes into each Save of a test, so what one save leaves in it is there for the
// next.
class ScreenshotSaveTest : public testing_support::DataTableTest {
 protected:
  std::filesystem::path Save(const TScreenshotScene& scene, platform::TDateTime now) {
    return SaveScreenshot(pixels.data(), 8, 4, 16, photo, scene, "10.0.0.5", now, false, record);
  }
  // The side file beside a bitmap, unscrambled.
  std::string ReadSide(const std::filesystem::path& bitmap) const {
    std::filesystem::path side = bitmap;
    side.replace_extension(".bft");
    return ScrambleCheckFile(
        folder_.Read(std::filesystem::relative(side, folder_.path()).generic_string()));
  }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    if (!std::filesystem::is_directory(photo)) return names;
    for (const auto& e : std::filesystem::directory_iterator(photo))
      names.push_back(e.path().filename().string());
    // Directory iteration has no set order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<uint16_t> pixels = std::vector<uint16_t>(8 * 4, 0x07E0);
  std::filesystem::path photo = folder_.path() / "photo";
  Tft_CheckBmp record;
};

TEST_F(ScreenshotSaveTest, TwoPressesInOneSecondGiveTwoFilesAndNoneIsOverwritten) {
  const std::filesystem::path first = Save({}, kSunday);
  // 0.4 s later is still second 09, whose stem is taken, so the save moves on to 10; a name can
  // run ahead of the clock.
  const std::filesystem::path second = Save({}, kSunday + 0.4 * kSecond);
  EXPECT_EQ(first.filename(), "1213140509.bmp");
  EXPECT_EQ(second.filename(), "1213140510.bmp");
  EXPECT_EQ(Files(), (std::vector<std::string>{"1213140509.bft", "1213140509.bmp", "1213140510.bft",
                                               "1213140510.bmp"}));
  // A side file left alone takes its stem too.
  folder_.Write("photo/1213140511.bft", "x");
  EXPECT_EQ(Save({}, kSunday).filename(), "1213140512.bmp");
  EXPECT_EQ(folder_.Read("photo/1213140511.bft"), "x");
  const std::string bitmap = folder_.Read("photo/1213140509.bmp");
  // 54 bytes of headers, then 4 rows of 8 x 3 = 24 bytes, which need no padding to a multiple of
  // 4.
  ASSERT_GE(bitmap.size(), 54u + 8 * 3 * 4);
  EXPECT_EQ(bitmap.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<uint8_t>(bitmap[28]), 24);  // bits per pixel
}

TEST_F(ScreenshotSaveTest, TheSideFileKeepsOlderEntriesAboveASmallerCount) {
  TScreenshotScene crowded;
  crowded.PlayerId = 9;
  crowded.SceneId = 100;
  crowded.Figures = {{1, 2, 3}, {4, 5, 6}};
  Save(crowded, kSunday);
  EXPECT_EQ(record.Count, 2);
  const std::filesystem::path empty = Save({}, kSunday);
  EXPECT_EQ(record.Count, 0);
  // The crowded save filled slots 1 and 2. The empty one lowers the count but clears no slot, so
  // old entries also reach the side file and only Count tells which are current.
  EXPECT_EQ(record.Figures[2].Id, 4);
  EXPECT_EQ(record.Sums.Green, 8u * 4u * 255u);
  EXPECT_EQ(record.Stem, "1213140510");
  EXPECT_EQ(record.Ip, "10.0.0.5");
  EXPECT_EQ(ReadSide(empty), record.Bytes());
}

TEST_F(ScreenshotSaveTest, AFailedWriteKeepsNothingAndLogsOnce) {
  folder_.Write("photo", "a file where the folder should be");
  // A plain file named photo stands where the folder must go, so the save fails and reports it
  // with an empty path.
  EXPECT_TRUE(Save({}, kSunday).empty());
  EXPECT_EQ(folder_.Read("photo"), "a file where the folder should be");
  const std::string logged = Logged();
  EXPECT_NE(logged.find("screenshot"), std::string::npos);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1);

  // A stem whose bitmap's place is taken by anything, even a folder, is passed over.
  std::filesystem::remove(folder_.path() / "photo");
  std::filesystem::create_directories(photo / "1213140509.bmp" / "inside");
  EXPECT_EQ(Save({}, kSunday).filename(), "1213140510.bmp");
  EXPECT_FALSE(std::filesystem::exists(photo / "1213140509.bft"));
}

TEST_F(ScreenshotSaveTest, TheFolderIsMadeWhenMissing) {
  ASSERT_FALSE(std::filesystem::exists(photo));
  EXPECT_FALSE(Save({}, kSunday).empty());
  EXPECT_TRUE(std::filesystem::is_directory(photo));
}

}  // namespace

}  // namespace screenshot_test
