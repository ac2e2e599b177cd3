/*
 * Checks how the command line and two small text files become the startup settings. Exactly three
 * parameters decide the window, font and memory values by themselves; with another count the lines
 * of Sinfo.txt decide, and without that file the result is 1, 1, 0. Finfo.txt separately chooses
 * the surface memory. The readers are given no path, so each test sets up its temporary folder and
 * files before it calls them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "shell/DZ_StartupSettings.h"

namespace startup_settings_test {
using testing_support::TempFolder;

namespace {

struct SettingsCase {
  // Used as the suffix of the gtest name, so it has to be unique in its suite and made of letters
  // and digits.
  const char* name;
  std::vector<std::string> params;
  std::optional<std::string> sinfo;  // Sinfo.txt's content; none: no file
  TStartupSettings expected;
};

TStartupSettings Make(uint8_t window, uint16_t font, uint8_t memory) {
  return TStartupSettings{window, font, memory};
}

class StartupSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(StartupSettingsTest, Reads) {
  const SettingsCase& c = GetParam();
  TempFolder folder(true);
  // An absent value writes no file at all, which is a different case from an empty file.
  if (c.sinfo) folder.Write("Sinfo.txt", *c.sinfo);
  const TStartupSettings got = ReadStartupSettings(c.params);
  EXPECT_EQ(got.WindowMode, c.expected.WindowMode);
  EXPECT_EQ(got.FontVariant, c.expected.FontVariant);
  EXPECT_EQ(got.MemoryMode, c.expected.MemoryMode);
}

// Read from the file this gives 2, 0, 2. The "ThreeNumbers" case expects memory 0, which proves
// that its parameters win over the file.
const char kFullSinfo[] = "WindowScreen\r\nSimplified\r\nShortMemory\r\n";

// As parameters, a font of 1 gives variant 0, and a memory number other than 0 or 1 gives 2. Text
// that isn't a plain number gives 2, 1, 1 by position; "1 " counts as such text, or its font would
// be 0. Lines of Sinfo.txt must match exactly, including case and trailing blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartupSettingsTest,
    ::testing::Values(
        SettingsCase{"ThreeNumbers", {"2", "1", "0"}, kFullSinfo, Make(2, 0, 0)},
        SettingsCase{"ThreeNonNumbers", {"a", "b", "c"}, std::nullopt, Make(2, 1, 1)},
        SettingsCase{"OtherNumbers", {"1", "0", "7"}, std::nullopt, Make(1, 1, 2)},
        SettingsCase{"HalfMemoryNumber", {"3", "2", "1"}, std::nullopt, Make(1, 1, 1)},
        SettingsCase{"NegativeAndSigned", {"-2", "+1", "-1"}, std::nullopt, Make(1, 0, 2)},
        SettingsCase{"BlankIsNotANumber", {" 2", "1 ", ""}, std::nullopt, Make(2, 1, 1)},
        SettingsCase{"TwoParamsUseSinfo", {"2", "1"}, kFullSinfo, Make(2, 0, 2)},
        SettingsCase{"FourParamsUseSinfo", {"1", "0", "0", "0"}, kFullSinfo, Make(2, 0, 2)},
        SettingsCase{"OnlyWindowScreen", {}, "WindowScreen", Make(2, 1, 0)},
        SettingsCase{
            "LowerCaseIsFullScreen", {}, "windowscreen\nSimplified\nHalfMemory\n", Make(1, 0, 1)},
        SettingsCase{
            "UnknownMemoryStaysFull", {}, "WindowScreen\nTraditional\nfullmemory\n", Make(2, 1, 0)},
        SettingsCase{
            "TrailingBlankDoesNotMatch", {}, "WindowScreen \nSimplified \n", Make(1, 1, 0)},
        SettingsCase{"NoFileNoParams", {}, std::nullopt, Make(1, 1, 0)}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

struct FinfoCase {
  const char* name;
  std::optional<std::string> finfo;
  bool systemMemory;
};

class FinfoTest : public ::testing::TestWithParam<FinfoCase> {};

TEST_P(FinfoTest, ChoosesSurfaceMemory) {
  TempFolder folder(true);
  if (GetParam().finfo) folder.Write("Finfo.txt", *GetParam().finfo);
  EXPECT_EQ(ReadSystemMemorySetting(), GetParam().systemMemory);
}

// Only the second line counts, and unlike Sinfo.txt it is matched without regard to case or
// surrounding blanks. "on" gives false; a missing line, other text or no file gives true.
INSTANTIATE_TEST_SUITE_P(Cases, FinfoTest,
                         ::testing::Values(FinfoCase{"OnWithBlanks", "144\r\n ON \r\n", false},
                                           FinfoCase{"LowerOn", "60\non", false},
                                           FinfoCase{"OneLine", "144\n", true},
                                           FinfoCase{"OtherText", "144\noff\n", true},
                                           FinfoCase{"NoFile", std::nullopt, true}),
                         [](const ::testing::TestParamInfo<FinfoCase>& info) {
                           return info.param.name;
                         });

TEST(StartupSettingsFileTest, UnreadableSinfoCountsAsAbsent) {
  TempFolder folder(true);
  // A directory under the file's name exists but can't be read as text, so the defaults of the
  // "NoFileNoParams" case are expected.
  std::filesystem::create_directories(folder.path() / "Sinfo.txt");
  EXPECT_EQ(ReadStartupSettings({}), Make(1, 1, 0));
}

}  // namespace

}  // namespace startup_settings_test
