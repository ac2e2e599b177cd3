// The auto-play settings file: its lines, the bounded and clamping reader, the writer's round
// trip, the older version's amounts, cut files and the file name of a character.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "datwriters/autoplay_writer.h"
#include "platform/files.h"
#include "services/AutoPlayFile.h"

namespace autoplay_file_test {

namespace {

using datwriters::AutoPlayResetNumbers;
using datwriters::MakeAutoPlayFile;

// Every read starts from these numbers, so whatever a short file does not reach keeps them. They
// must match AutoPlayResetNumbers, whose file is compared byte for byte below. The first value
// line is Values[1] and the lowest option bit Options[1]; ThrowIds and Plans count from 0.
TAutoPlayFileSettings ResetSettings() {
  TAutoPlayFileSettings s;
  s.Options[11] = 1;
  s.Values = {0, 50, 50, 50, 50, 3, 3, 0};
  s.Plans = {TAutoBattlePlan::Reset(), TAutoBattlePlan::Reset()};
  return s;
}

// The numbers stay within the reader's limits, because the round trip compares whole structs and a
// clamped value would come back changed. The ids above 32,767 would turn negative in a signed
// 16-bit field.
TAutoPlayFileSettings Busy() {
  TAutoPlayFileSettings s;
  s.Options = {0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 1};
  s.Values = {0, 30, 40, 20, 10, 5, 0, 120};
  s.FirstSlot = 3;
  s.LastSlot = 12;
  s.ThrowIds = {34058, 0, 60001, 0, 7};
  TAutoBattlePlan& p = s.Plans[0];
  p.PlanOptions = {1, 1, 1, 1, 1, 0};
  p.DefaultSkills = {10001, 11020};
  p.ProcIds = {11021, 6301, 0};
  p.ProcKinds = {2, 1, 0};
  p.ProcTargets = {1, 2, 1};
  p.Thresholds = {800, 300, 0};
  p.HealKinds = {1, 2, 0};
  p.HealIds = {6301, 11030, 0};
  p.HealTargets = {4, 3, 0};
  p.CompareMode = 2;
  p.CompareValue = 12345;
  p.EmergencySkill = 11040;
  p.EmergencyTarget = 3;
  s.Plans[1] = TAutoBattlePlan::Reset();
  s.Plans[1].EmergencySkill = 60041;
  return s;
}

// Runs the reader's three steps in the order they depend on each other: split into lines, take the
// version, read by that version over the reset settings. The count of lines read includes the
// version line.
TAutoPlayFileSettings Read(const std::string& bytes, int32_t& version, size_t& lines) {
  TAutoPlayFileSettings s = ResetSettings();
  const std::vector<std::string> list = AutoPlayFileLines(bytes);
  version = AutoPlayFileVersion(list);
  lines = ReadAutoPlaySettings(list, version, s);
  return s;
}

}  // namespace

TEST(AutoPlayFileTest, WhatTheWindowWritesReadsBackTheSame) {
  const TAutoPlayFileSettings busy = Busy();
  const std::string bytes = AutoPlayFileBytes(AutoPlaySettingsLines(busy));
  ASSERT_EQ(AutoPlaySettingsLines(busy).size(), kAutoPlayFileLines);
  int32_t version = 0;
  size_t lines = 0;
  EXPECT_EQ(Read(bytes, version, lines), busy);
  EXPECT_EQ(version, kAutoPlayFileVersion);
  EXPECT_EQ(lines, kAutoPlayFileLines);
  // The tools' writer and the client's agree on the bytes of the reset settings.
  EXPECT_EQ(AutoPlayFileBytes(AutoPlaySettingsLines(ResetSettings())),
            MakeAutoPlayFile(AutoPlayResetNumbers(kAutoPlayFileVersion)));
  // Nothing in the file is plain: every byte went through the key.
  EXPECT_EQ(bytes[0], '\x02');
  // Byte 0 is the length of the first line, two bytes, and the version follows with its low byte
  // first: 3006 is 0x0BBE, so 0xBE XORed with the key stands here.
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), (3006 & 0xFF) ^ kAutoPlayFileKey);
}

TEST(AutoPlayFileTest, ValuesOutsideTheirFieldsTakeTheClampOfOk) {
  // Offsets from the value line are one below the index in Values: offset 4 is Values[5], where
  // 45000 becomes 40000. Percentages stop at 100 and negatives at 0.
  std::vector<int32_t> n = AutoPlayResetNumbers(kAutoPlayFileVersion);
  n[datwriters::kAutoPlayValueLine + 0] = 120;    // a percentage
  n[datwriters::kAutoPlayValueLine + 1] = -5;     // below any field
  n[datwriters::kAutoPlayValueLine + 4] = 45000;  // the player death limit
  n[datwriters::kAutoPlayValueLine + 6] = 40000;  // the largest time limit stays
  n[datwriters::kAutoPlaySlotLine] = 60;
  n[datwriters::kAutoPlaySlotLine + 1] = 70;
  n[datwriters::kAutoPlayThrowLine] = 70000;  // no item has such an id
  n[datwriters::kAutoPlayThrowLine + 1] = 34058;
  // Ids, kinds and targets out of range become 0 instead of the nearest limit; three places
  // separate ProcKinds[0] from ProcTargets[0] in a plan's lines.
  n[datwriters::kAutoPlayPlanLine + 6] = 9;    // a rotation kind past "skill"
  n[datwriters::kAutoPlayPlanLine + 9] = 300;  // a target past a byte
  int32_t version = 0;
  size_t lines = 0;
  const TAutoPlayFileSettings s = Read(MakeAutoPlayFile(n), version, lines);
  EXPECT_EQ(lines, kAutoPlayFileLines);
  EXPECT_EQ(s.Values[1], 100);
  EXPECT_EQ(s.Values[2], 0);
  EXPECT_EQ(s.Values[5], 40000);
  EXPECT_EQ(s.Values[7], 40000);
  EXPECT_EQ(s.FirstSlot, 50);
  EXPECT_EQ(s.LastSlot, 50);
  EXPECT_EQ(s.ThrowIds[0], 0);
  EXPECT_EQ(s.ThrowIds[1], 34058);
  EXPECT_EQ(s.Plans[0].ProcKinds[0], 0);
  EXPECT_EQ(s.Plans[0].ProcTargets[0], 0);
}

TEST(AutoPlayFileTest, TheSlotRangeAndValueClampsOfOk) {
  struct Case {
    int64_t first, last;
    int32_t from, to;
  };
  for (const Case& c : {Case{0, 0, 1, 1}, Case{10, 5, 10, 10}, Case{60, 70, 50, 50},
                        Case{1, 50, 1, 50}, Case{-3, 7, 1, 7}, Case{4, 0, 4, 4}}) {
    // The first slot is brought into 1..50, then the last into the range from that slot to 50: 10
    // and 5 give 10 and 10, while 60 and 70 both end at 50.
    const auto [from, to] = ClampPotionSlots(c.first, c.last);
    EXPECT_EQ(from, c.from) << c.first << ".." << c.last;
    EXPECT_EQ(to, c.to) << c.first << ".." << c.last;
  }
  EXPECT_EQ(ClampAutoPlayValue(5, 45000), 40000);
  EXPECT_EQ(ClampAutoPlayValue(1, 120), 100);
  EXPECT_EQ(ClampAutoPlayValue(7, 120), 120);
  EXPECT_EQ(ClampAutoPlayValue(3, -1), 0);
}

TEST(AutoPlayFileTest, TheOlderVersionHoldsAmountsAndSwitchesTheOverlayOn) {
  std::vector<int32_t> n = AutoPlayResetNumbers(kAutoPlayAmountsVersion);
  n[datwriters::kAutoPlayOptionLine] = 1;  // option 1 only
  n[datwriters::kAutoPlayValueLine] = 2500;
  int32_t version = 0;
  size_t lines = 0;
  const TAutoPlayFileSettings s = Read(MakeAutoPlayFile(n), version, lines);
  EXPECT_EQ(version, kAutoPlayAmountsVersion);
  EXPECT_EQ(s.Options[1], 1);
  // The file sets the lowest option bit alone, so this switch comes from the reader, which turns
  // it on for this version.
  EXPECT_EQ(s.Options[11], 1);
  EXPECT_EQ(s.Values[1], 2500) << "an amount, turned into a percentage by the window";
  EXPECT_EQ(AutoPlayPercentOf(500, 2000), 25);
  // 2500 of 2000 would be 125 and is capped; one of three is 33.3 and goes up to 34. A maximum of
  // 0 gives 100.
  EXPECT_EQ(AutoPlayPercentOf(2500, 2000), 100);
  EXPECT_EQ(AutoPlayPercentOf(1, 3), 34) << "rounded up";
  EXPECT_EQ(AutoPlayPercentOf(40, 0), 100) << "no battle pet";
}

TEST(AutoPlayFileTest, ACutFileKeepsWhatWasRead) {
  std::vector<int32_t> n = AutoPlayResetNumbers(kAutoPlayFileVersion);
  n[datwriters::kAutoPlayOptionLine] = 0b101;
  n[datwriters::kAutoPlayValueLine] = 30;
  n[datwriters::kAutoPlayValueLine + 1] = 40;
  n[datwriters::kAutoPlayValueLine + 2] = 20;
  // Version 3 bytes, options 3 bytes, values 1 and 2 five each, value 3 cut after two bytes.
  const std::string cut = MakeAutoPlayFile(n, 3 + 3 + 5 + 5 + 3);
  int32_t version = 0;
  size_t lines = 0;
  const TAutoPlayFileSettings s = Read(cut, version, lines);
  // The 19 bytes hold the version, the options and two values whole: four lines. The third value
  // has its length byte and two of its four bytes, so it does not count.
  EXPECT_EQ(lines, 4u);
  EXPECT_EQ(s.Options[1], 1);
  EXPECT_EQ(s.Options[3], 1);
  EXPECT_EQ(s.Options[11], 0);
  EXPECT_EQ(s.Values[1], 30);
  EXPECT_EQ(s.Values[2], 40);
  EXPECT_EQ(s.Values[3], 50) << "the reset value stays";
  EXPECT_EQ(s.Plans[0], TAutoBattlePlan::Reset());

  // A line too short for its value ends the reading as a cut does.
  std::vector<std::string> list = AutoPlayFileLines(MakeAutoPlayFile(n));
  // List entry 0 is the version and 1 the options, so entry 5 is value 4. One byte cannot hold its
  // four, and the five lines before it count as read.
  list[5] = "\r";
  TAutoPlayFileSettings t = ResetSettings();
  EXPECT_EQ(ReadAutoPlaySettings(list, kAutoPlayFileVersion, t), 5u);
  EXPECT_EQ(t.Values[3], 20);
  EXPECT_EQ(t.Values[4], 50);
}

TEST(AutoPlayFileTest, LinesStopAtALengthPastTheEnd) {
  const std::string key(1, static_cast<char>(kAutoPlayFileKey));
  struct Case {
    const char* name;
    std::string bytes;
    size_t lines;
  };
  // A line is a length byte and that many bytes. The explicit size 2 keeps the leading zero byte
  // in the string, which makes a line of no bytes before the one-byte line. The length 09 stands
  // apart from "abc" because a hex escape would take the letters in as digits.
  const std::vector<Case> cases = {
      {"empty", "", 0},
      {"a single byte is not read", "\x01", 0},
      {"an empty line", std::string("\x00\x01", 2) + key, 2},
      {"a length past the end", std::string("\x01") + key + "\x09" + "abc", 1},
      {"the last single byte is left", std::string("\x01") + key + "\x00", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoPlayFileLines(c.bytes).size(), c.lines) << c.name;
  EXPECT_EQ(AutoPlayFileVersion({}), -1);
  // A version takes two bytes, so a line of one byte gives -1 like no line at all.
  EXPECT_EQ(AutoPlayFileVersion({"\x01"}), -1);
  // No more than 72 lines are taken whatever follows.
  std::string longFile = MakeAutoPlayFile(AutoPlayResetNumbers(kAutoPlayFileVersion));
  longFile += longFile;
  EXPECT_EQ(AutoPlayFileLines(longFile).size(), kAutoPlayFileLines);
}

TEST(AutoPlayFileTest, TheFileOfACharacterOnDisk) {
  const testing_support::TempFolder folder(true);
  // The number is the id XORed with 0x2E9F0D and written as a signed decimal: 0 gives the constant
  // itself, 3055373, and 7 changes the low hex digit D to A, giving 3055370.
  EXPECT_EQ(AutoPlaySettingsFileNumber(0), "3055373");
  EXPECT_EQ(AutoPlaySettingsFileNumber(4501234), std::to_string(4501234 ^ 0x2E9F0D));
  EXPECT_EQ(AutoPlaySettingsFileNumber(-1), "-3055374");
  EXPECT_EQ(AutoPlaySettingsFileName(7), "User\\sd3055370.asd");

  std::string bytes;
  EXPECT_FALSE(ReadAutoPlaySettingsFile(7, bytes));
  ASSERT_TRUE(WriteAutoPlaySettingsFile(7, Busy()));
  ASSERT_TRUE(ReadAutoPlaySettingsFile(7, bytes));
  EXPECT_EQ(bytes, folder.Read("User/sd3055370.asd"));
  int32_t version = 0;
  size_t lines = 0;
  EXPECT_EQ(Read(bytes, version, lines), Busy());
  // Written again whole, never appended to.
  ASSERT_TRUE(WriteAutoPlaySettingsFile(7, ResetSettings()));
  EXPECT_EQ(folder.Read("User/sd3055370.asd"),
            MakeAutoPlayFile(AutoPlayResetNumbers(kAutoPlayFileVersion)));
  DeleteAutoPlaySettingsFile(8);  // another character's, not there: nothing happens
  DeleteAutoPlaySettingsFile(7);
  EXPECT_FALSE(ReadAutoPlaySettingsFile(7, bytes));
}

TEST(AutoPlayFileTest, TheFuzzSeedsAreTheWritersFiles) {
  const std::string folder = std::string(CLIENT_SOURCE_DIR) + "/fuzz/corpus/autoplay_file/";
  // The read's result is dropped: a seed that cannot be read fails the comparison by its bytes. A
  // change in the writer's output needs these seeds made anew.
  const auto read = [&](const char* name) {
    std::string bytes;
    platform::ReadWholeFile(folder + name, bytes);
    return bytes;
  };
  EXPECT_EQ(read("reset_3006"), MakeAutoPlayFile(AutoPlayResetNumbers(kAutoPlayFileVersion)));
  EXPECT_EQ(read("old_2999"), MakeAutoPlayFile(AutoPlayResetNumbers(2999)));
  std::vector<int32_t> amounts = AutoPlayResetNumbers(kAutoPlayAmountsVersion);
  amounts[datwriters::kAutoPlayValueLine] = 500;
  EXPECT_EQ(read("amounts_3005"), MakeAutoPlayFile(amounts));
}

}  // namespace autoplay_file_test
