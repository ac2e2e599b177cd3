// The hot-key file "user\<id>hotkey": its layout (slots, phrases at 64, the heart at 214),
// the read rules for a file that is short or holds values out of range, and the write that
// goes through a temporary file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "common/temp_folder.h"
#include "platform/files.h"
#include "social/HotkeyFile.h"

namespace {

using testing_support::HexBytes;
using testing_support::TempFolder;

class HotkeyFileTest : public ::testing::Test {
 public:
  TempFolder folder{true};
};

TEST_F(HotkeyFileTest, TheLayoutIsSlotsThenPhrasesThenTheHeart) {
  THotkeyFile file;
  file.Slots[0] = {13, kBarAction};
  file.Slots[2] = {5, kBarEmote};
  file.Phrases[0] = "hello";
  file.Phrases[4] = "bye";
  file.HeartOn = 1;
  const std::string bytes = FormatHotkeyFile(file);
  ASSERT_EQ(bytes.size(), kHotkeyFileBytes);
  EXPECT_EQ(bytes.substr(0, 8), HexBytes("0D 00 00 00 02 00 00 00"));
  EXPECT_EQ(bytes.substr(16, 8), HexBytes("05 00 00 00 01 00 00 00"));
  EXPECT_EQ(bytes.substr(64, 6), std::string("\x05hello", 6));
  EXPECT_EQ(bytes.substr(64 + 4 * 30, 4), std::string("\x03"
                                                      "bye",
                                                      4));
  EXPECT_EQ(bytes[214], '\x01');
  EXPECT_EQ(ParseHotkeyFile(bytes), file);
}

TEST_F(HotkeyFileTest, ReadRulesForShortFilesAndValuesOutOfRange) {
  THotkeyFile whole;
  whole.Slots[0] = {13, kBarAction};
  whole.HeartOn = 1;
  const std::string bytes = FormatHotkeyFile(whole);
  // Shorter than 214 bytes: nothing at all, not half a file.
  EXPECT_FALSE(ParseHotkeyFile(bytes.substr(0, 213)).has_value());
  // 214 bytes: everything but the heart switch.
  const auto noHeart = ParseHotkeyFile(bytes.substr(0, 214));
  ASSERT_TRUE(noHeart.has_value());
  EXPECT_FALSE(noHeart->HeartOn.has_value());
  EXPECT_EQ(noHeart->Slots[0], (TBarSlot{13, kBarAction}));

  struct Case {
    const char* what;
    std::string slot;  // eight bytes of slot 1
    TBarSlot read;
  };
  const Case cases[] = {
      {"an emote", "18 00 00 00 01 00 00 00", {24, kBarEmote}},
      {"a kind above 2", "05 00 00 00 03 00 00 00", {}},
      {"a negative kind", "05 00 00 00 FF FF FF FF", {}},
      {"code 0", "00 00 00 00 02 00 00 00", {}},
      {"code 25", "19 00 00 00 01 00 00 00", {}},
      {"an empty slot with a code", "05 00 00 00 00 00 00 00", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ParseHotkeyFile(HexBytes(c.slot) + bytes.substr(8));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->Slots[0], c.read);
  }
  // A heart byte other than 1 is off; a length byte above 29 is cut to 29.
  std::string odd = bytes;
  odd[214] = 7;
  odd[64] = static_cast<char>(200);
  const auto read = ParseHotkeyFile(odd);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->HeartOn, uint8_t{0});
  EXPECT_EQ(read->Phrases[0].size(), kQuickPhraseBytes);
}

TEST_F(HotkeyFileTest, APhraseOf29BytesSurvivesAndALongerOneIsCutOnACharacter) {
  THotkeyFile file;
  file.Phrases[1] = std::string(29, 'a');
  // 14 two-byte characters and one more: cut before the character that would pass 29.
  file.Phrases[2] = std::string(15 * 2, '\xA4');
  const auto read = ParseHotkeyFile(FormatHotkeyFile(file));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Phrases[1], std::string(29, 'a'));
  EXPECT_EQ(read->Phrases[2], std::string(28, '\xA4'));
}

TEST_F(HotkeyFileTest, TheFileIsWrittenWholeAndReadBack) {
  EXPECT_EQ(HotkeyFilePath(500001), "user\\500001hotkey");
  THotkeyFile file;
  EXPECT_EQ(ReadHotkeyFile(500001, file), THotkeyRead::kMissing);
  file.Slots[7] = {3, kBarEmote};
  file.HeartOn = 0;
  ASSERT_TRUE(WriteHotkeyFile(500001, file));
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(folder.path() / "user" / "500001hotkey", bytes));
  EXPECT_EQ(bytes.size(), kHotkeyFileBytes);
  THotkeyFile back;
  EXPECT_EQ(ReadHotkeyFile(500001, back), THotkeyRead::kRead);
  EXPECT_EQ(back, file);
  // A cut file is not taken: what the caller holds stays.
  ASSERT_TRUE(platform::ReplaceFileAtomically(folder.path() / "user" / "500001hotkey",
                                              bytes.substr(0, 100)));
  THotkeyFile kept;
  kept.Phrases[0] = "kept";
  EXPECT_EQ(ReadHotkeyFile(500001, kept), THotkeyRead::kUnreadable);
  EXPECT_EQ(kept.Phrases[0], "kept");
}

TEST_F(HotkeyFileTest, AHugeFileIsReadOnlyAsFarAsTheHotKeysReach) {
  THotkeyFile file;
  file.Slots[0] = {13, kBarAction};
  file.Phrases[3] = "far";
  file.HeartOn = 1;
  ASSERT_TRUE(WriteHotkeyFile(500001, file));
  // A sparse tail to 64 GiB: reading it whole would ask for that much memory.
  const std::filesystem::path path = folder.path() / "user" / "500001hotkey";
  std::filesystem::resize_file(path, uintmax_t{1} << 36);
  THotkeyFile back;
  EXPECT_EQ(ReadHotkeyFile(500001, back), THotkeyRead::kRead);
  EXPECT_EQ(back, file);
  std::filesystem::resize_file(path, kHotkeyFileBytes);
}

}  // namespace
