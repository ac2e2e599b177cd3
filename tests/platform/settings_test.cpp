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

}  // namespace
