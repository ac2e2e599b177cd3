#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/scoped_env.h"

namespace settings_test {

namespace {

TEST(SettingsTest, ByteSettingTakesOnlyWholeNumbersInRange) {
  struct Case {
    const char* value;
    uint8_t expected;
  } cases[] = {
      {nullptr, 7}, {"", 7},   {"0", 0},   {"255", 255}, {"0x9e", 0x9E}, {"0XFF", 0xFF},
      {"256", 7},   {"-1", 7}, {"12a", 7}, {"abc", 7},   {" 5", 5},      {"5 ", 7},
  };
  for (const auto& c : cases) {
    testing_support::ScopedEnv env("CLIENT_TEST_BYTE", c.value);
    EXPECT_EQ(platform::ByteSetting("CLIENT_TEST_BYTE", 7), c.expected)
        << (c.value ? c.value : "(unset)");
  }
}

TEST(SettingsTest, WordSettingTakesWholeNumbersUpTo65535) {
  struct Case {
    const char* value;
    uint16_t expected;
  } cases[] = {{nullptr, 6416}, {"7001", 7001}, {"0", 0},       {"65535", 65535},
               {"65536", 6416}, {"-1", 6416},   {"0x1F", 0x1F}, {"80x", 6416}};
  for (const auto& c : cases) {
    testing_support::ScopedEnv env("CLIENT_TEST_WORD", c.value);
    EXPECT_EQ(platform::WordSetting("CLIENT_TEST_WORD", 6416), c.expected)
        << (c.value ? c.value : "(unset)");
  }
}

// What every test program's main does before its tests: the program's settings go, the
// variables that steer the tests themselves stay; a variable set afterwards by a test is its
// own, and the guard puts back what was there.
TEST(SettingsTest, TheTestsStartWithoutTheProgramsSettings) {
  const char* kept = testing_support::kTestControls[0];
  testing_support::ScopedEnv control(kept, "1");
  testing_support::ScopedEnv key("CLIENT_CIPHER_KEY", "17");
  testing_support::ScopedEnv locale("LANG", "zh_CN.UTF-8");
  testing_support::ScopedEnv other("PATH_FOR_THIS_TEST", "x");
  testing_support::ClearProgramSettings();
  EXPECT_EQ(std::getenv("CLIENT_CIPHER_KEY"), nullptr);
  EXPECT_EQ(std::getenv("LANG"), nullptr);
  EXPECT_STREQ(std::getenv(kept), "1");
  EXPECT_STREQ(std::getenv("PATH_FOR_THIS_TEST"), "x");
  {
    testing_support::ScopedEnv again("CLIENT_CIPHER_KEY", "9");
    EXPECT_EQ(platform::ByteSetting("CLIENT_CIPHER_KEY", 0x9E), 9);
  }
  EXPECT_EQ(platform::ByteSetting("CLIENT_CIPHER_KEY", 0x9E), 0x9E);
}

}  // namespace

}  // namespace settings_test
