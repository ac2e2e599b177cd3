/*
 * Checks the text file that keeps one player's options, chat window and compound settings, first
 * as parsed lines in memory and then as files in a temporary folder. Text is parsed into
 * TSettingsLines, the load functions copy values from those lines into plain structs, and the save
 * functions put struct values back into the same lines, leaving the other lines as they were.
 * Every group of keys has its own fallback rules. Many tests start from one complete options block
 * and cut or append single lines, so a result can be traced to the line that changed.
 */
#include "hud/PlayerSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "common/temp_folder.h"

namespace player_settings_test {

namespace {

constexpr int32_t kId = 500001;
// Must fit kId: the low byte of 500001 is 0x21, and 0x21 xor 0xE3 is 0xC2, so 500001 - 33 + 194
// gives 500162.
constexpr const char* kFile = "user/save500162.dat";

// A whole options block of this player, as a second save writes it.
std::string OptionsFile(const std::string& extra = "") {
  // The User line takes 13 bytes with its CRLF, and later cases cut it off with substr(13), so an
  // id of another length would break them.
  return "User=500001\r\n[System]\r\nmusicOn=2\r\nsoundOn=1\r\nSpecSoundOn=2\r\n"
         "musicVolume=7\r\nsoundVolume=3\r\nHumInfo1=0\r\nHumInfo2=1\r\nHumInfo3=1\r\n"
         "HumInfo4=1\r\nHumInfo5=1\r\nHumInfo6=1\r\nHumInfo7=1\r\nHumInfo8=1\r\nHumInfo9=0\r\n"
         "HumInfo10=0\r\nChannelColor1=2\r\nChannelColor2=3\r\nChannelColor3=4\r\n"
         "ChannelColor4=5\r\nChannelColor5=6\r\nBattleSwitch=1\r\n" +
         extra;
}

std::string WithoutLine(std::string text, const std::string& line) {
  // Matches text, not whole lines: the first hit is cut even at the tail of a longer line, and
  // text without a hit comes back unchanged.
  const size_t at = text.find(line + "\r\n");
  if (at != std::string::npos) text.erase(at, line.size() + 2);
  return text;
}

TEST(PlayerSettings, TheFileNameXorsTheLowByteOfTheIdAsASignedNumber) {
  struct Case {
    int32_t id;
    const char* name;
  } cases[] = {{500001, "save500162.dat"},
               {0, "save227.dat"},
               {0xE3, "save0.dat"},
               {-1, "save-228.dat"},
               {INT32_MIN, "save-2147483421.dat"}};
  // Id 0 gives the mask itself, 227 or 0xE3. For -1 only the low byte changes, 0xFF to 0x1C, and
  // 0xFFFFFF1C prints as -228.
  for (const Case& c : cases) EXPECT_EQ(SettingsFileName(c.id), c.name) << c.id;
}

TEST(PlayerSettings, LinesFollowTheSharedRules) {
  TSettingsLines lines = TSettingsLines::Parse(
      "junk line\r\nMUSICON=2\nmusicOn=1\r\nempty=\r[talk]\r\nbad=12x\r\nneg=-3\r\n=7\r\n");
  EXPECT_EQ(lines.Number("musicon"), 2);  // the first occurrence, any case
  EXPECT_FALSE(lines.Value("empty"));     // empty counts as missing
  EXPECT_FALSE(lines.Number("bad"));
  EXPECT_EQ(lines.Number("neg"), -3);
  EXPECT_TRUE(lines.HasMarker("[Talk]"));
  EXPECT_FALSE(lines.HasMarker("[System]"));
  // Set rewrites the first matching line in the caller's spelling, so MUSICON=2 becomes musicOn=5;
  // a key without a line goes to the end.
  lines.Set("musicOn", 5);
  lines.Set("NewKey", 9);
  EXPECT_EQ(lines.Text(),
            "junk line\r\nmusicOn=5\r\nmusicOn=1\r\nempty=\r\n[talk]\r\nbad=12x\r\nneg=-3\r\n"
            "=7\r\nNewKey=9\r\n");
}

TEST(PlayerSettings, AFirstSaveWritesEveryKeyAndTheNextLoadReadsThemBack) {
  testing_support::TempFolder folder(true);
  TOptionSettings saved;
  saved.MusicOn = 2;
  saved.MusicVolume = 0;
  saved.ChannelColor = {1, 2, 3, 4, 10};
  saved.HumInfo[9] = 0;
  saved.BattleSwitch = 1;
  ASSERT_TRUE(SaveOptionSettingsFile(kId, saved, {1, 2}));
  const std::string text = folder.Read(kFile);
  EXPECT_EQ(text.rfind("User=500001\r\n[System]\r\nmusicOn=2\r\n", 0), 0u) << text;
  EXPECT_NE(text.find("HighCompoundUse=2\r\n"), std::string::npos);
  TOptionSettings loaded;
  EXPECT_TRUE(LoadOptionSettingsFile(kId, loaded));
  EXPECT_EQ(loaded.MusicOn, 2);
  EXPECT_EQ(loaded.MusicVolume, 0);
  EXPECT_EQ(loaded.ChannelColor, saved.ChannelColor);
  EXPECT_EQ(loaded.HumInfo, saved.HumInfo);
  EXPECT_EQ(loaded.BattleSwitch, 1);
}

TEST(PlayerSettings, OptionLoadsFallBackByTheirRules) {
  const TOptionSettings defaults;
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  } cases[] = {
      {"whole", OptionsFile(), true},
      {"foreign user", "User=7\r\n" + OptionsFile().substr(13), false},
      {"talk first, no system marker",
       "User=500001\r\n[Talk]\r\nFormMode=1\r\n" +
           WithoutLine(OptionsFile().substr(13), "[System]"),
       false},
      {"special sound missing", WithoutLine(OptionsFile(), "SpecSoundOn=2"), true},
      {"battle switch missing", WithoutLine(OptionsFile(), "BattleSwitch=1"), false},
      {"volume out of range", WithoutLine(OptionsFile(), "musicVolume=7") + "musicVolume=44\r\n",
       false},
      {"colour zero", WithoutLine(OptionsFile(), "ChannelColor2=3") + "ChannelColor2=0\r\n", false},
  };
  // The out of range cases cut the good line first, because a key's first line wins and the
  // appended 44 or 0 would not be read.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TSettingsLines lines = TSettingsLines::Parse(c.text);
    TOptionSettings s;
    // SpecSoundOn starts at 2 so that the 1 expected for a missing line must come from the load;
    // BattleSwitch starts at 0 so that its 1 must have been read.
    s.SpecSoundOn = 2;
    s.HumInfo[8] = 1;
    s.BattleSwitch = 0;
    EXPECT_EQ(LoadOptionSettings(&lines, kId, s), c.ok);
    if (c.ok) {
      EXPECT_EQ(s.MusicOn, 2);
      EXPECT_EQ(s.MusicVolume, 7);
      EXPECT_EQ(s.HumInfo[0], 0);
      EXPECT_EQ(s.BattleSwitch, 1);
      EXPECT_EQ(s.SpecSoundOn, std::string(c.what) == "special sound missing" ? 1 : 2);
    } else {
      // One bad required key drops good values too: the file's musicOn=2 gives way to 1, and a
      // volume of 44 is not clamped but becomes 5.
      EXPECT_EQ(s.MusicOn, 1);
      EXPECT_EQ(s.MusicVolume, 5);
      EXPECT_EQ(s.ChannelColor, defaults.ChannelColor);
      EXPECT_EQ(s.HumInfo[0], 1);
    }
  }
}

TEST(PlayerSettings, AMissingBattleSwitchKeepsTheBoxesJustRead) {
  TSettingsLines lines = TSettingsLines::Parse(WithoutLine(OptionsFile(), "BattleSwitch=1"));
  TOptionSettings s;
  s.BattleSwitch = 1;
  // False does not mean that s was left alone or wholly reset: it now mixes values from the file
  // with defaults.
  EXPECT_FALSE(LoadOptionSettings(&lines, kId, s));
  EXPECT_EQ(s.HumInfo[8], 0);  // boxes 9 and 10 as read
  EXPECT_EQ(s.HumInfo[9], 0);
  EXPECT_EQ(s.HumInfo[0], 1);  // box 1 back to ticked
  EXPECT_EQ(s.SpecSoundOn, 2);
  EXPECT_EQ(s.BattleSwitch, 1);
  EXPECT_EQ(s.MusicVolume, 5);
}

TEST(PlayerSettings, AKeyTwiceIsReadAndReplacedAtItsFirstLine) {
  TSettingsLines lines = TSettingsLines::Parse(OptionsFile("musicVolume=9\r\n"));
  TOptionSettings s;
  ASSERT_TRUE(LoadOptionSettings(&lines, kId, s));
  EXPECT_EQ(s.MusicVolume, 7);
  s.MusicVolume = 2;
  SaveOptionSettings(lines, kId, s, {});
  // The leading CRLF ties the match to a whole line. The old 9 stays behind, but a load stops at
  // the first line, now 2.
  EXPECT_NE(lines.Text().find("\r\nmusicVolume=2\r\n"), std::string::npos);
  EXPECT_NE(lines.Text().find("\r\nmusicVolume=9\r\n"), std::string::npos);
}

TEST(PlayerSettings, AForeignFileIsTakenOverKeepingWhatTheSaveDoesNotTouch) {
  TSettingsLines lines =
      TSettingsLines::Parse("User=7\r\n[Talk]\r\nFormMode=2\r\nOther=x\r\nmusicOn=2\r\n");
  // Keys are replaced wherever they stand, so musicOn stays above the added [System] marker, while
  // soundOn, which had no line, follows it.
  SaveOptionSettings(lines, kId, TOptionSettings{}, {});
  const auto& l = lines.Lines();
  ASSERT_GE(l.size(), 6u);
  EXPECT_EQ(l[0], "User=500001");
  EXPECT_EQ(l[1], "[Talk]");
  EXPECT_EQ(l[2], "FormMode=2");
  EXPECT_EQ(l[3], "Other=x");
  EXPECT_EQ(l[4], "musicOn=1");  // replaced in place
  EXPECT_EQ(l[5], "[System]");   // appended after the chat keys
  EXPECT_EQ(l[6], "soundOn=1");
}

TEST(PlayerSettings, ChatKeysComeAllOrNoneAndAMissingOneIsSavedWithItsCurrentValue) {
  const std::string talk =
      "User=500001\r\n[Talk]\r\nFormMode=0\r\nFormPositionX=10\r\nFormPositionY=20\r\n"
      "FormSizeW=300\r\nFormSizeH=90\r\nBackGroundNo=2\r\nMsgChannel=5\r\nReSizeX=276\r\n";
  TSettingsLines whole = TSettingsLines::Parse(talk + "ReSizeY=4\r\n");
  const TTalkSettings read = LoadTalkSettings(&whole, kId);
  EXPECT_EQ(read.FormMode, 0);
  EXPECT_EQ(read.FormSizeW, 300);
  EXPECT_EQ(read.ReSizeY, 4);
  EXPECT_EQ(read.MsgChannel, 2);  // always 2 after a load

  TSettingsLines cut = TSettingsLines::Parse(talk);
  const TTalkSettings fallen = LoadTalkSettings(&cut, kId);
  // Only ReSizeY is missing, yet the file's 20 and 300 are dropped for the defaults 475 and 520.
  EXPECT_EQ(fallen.FormPositionY, 475);
  EXPECT_EQ(fallen.FormSizeW, 520);
  TTalkSettings current = fallen;
  current.ReSizeY = 7;
  SaveTalkSettings(cut, kId, current);
  EXPECT_EQ(cut.Lines().back(), "ReSizeY=7");
  EXPECT_EQ(LoadTalkSettings(nullptr, kId).FormMode, 1);
}

TEST(PlayerSettings, TheCompoundKeysNeedOnlyTheFilesCharacter) {
  struct Case {
    const char* text;
    TCompoundSettings expected;
  } cases[] = {
      {"User=500001\r\nMiddleCompoundUse=1\r\n", {1, 2}},
      {"User=500001\r\nMiddleCompoundUse=1\r\nHighCompoundUse=0\r\n", {1, 2}},
      {"User=500001\r\nMiddleCompoundUse=0\r\nHighCompoundUse=5\r\n", {0, 5}},
      {"User=500001\r\nHighCompoundUse=\r\n", {0, 0}},
      {"User=8\r\nMiddleCompoundUse=1\r\nHighCompoundUse=5\r\n", {0, 0}},
  };
  for (const Case& c : cases) {
    TSettingsLines lines = TSettingsLines::Parse(c.text);
    TCompoundSettings s;
    // With MiddleCompoundUse at 1, a HighCompoundUse that is missing or 0 becomes 2; with it at 0,
    // a 5 is kept. No [System] marker is needed.
    LoadCompoundSettings(&lines, kId, s);
    EXPECT_EQ(s.MiddleCompoundUse, c.expected.MiddleCompoundUse) << c.text;
    EXPECT_EQ(s.HighCompoundUse, c.expected.HighCompoundUse) << c.text;
  }
  testing_support::TempFolder folder(true);
  ASSERT_TRUE(SaveCompoundSettingsFile(kId, {1, 3}));
  TCompoundSettings back;
  LoadCompoundSettingsFile(kId, back);
  EXPECT_EQ(back.HighCompoundUse, 3);
}

TEST(PlayerSettings, AFileThatCannotBeReadIsNotWrittenOver) {
  testing_support::TempFolder folder(true);
  // A folder in the file's place cannot be read as a file: nothing replaces it.
  std::filesystem::create_directories(folder.path() / kFile);
  EXPECT_FALSE(SaveOptionSettingsFile(kId, TOptionSettings{}, {}));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / kFile));
  TOptionSettings s;
  EXPECT_FALSE(LoadOptionSettingsFile(kId, s));
}

}  // namespace

}  // namespace player_settings_test
