#include "platform/settings.h"

#include <gtest/gtest.h>

#include "common/scoped_env.h"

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

}  // namespace
