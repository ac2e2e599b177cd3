/*
 * Checks how locale names are sorted into Chinese and Simplified Chinese, and which environment
 * variable supplies the name. The second part stacks scoped changes to the environment, so each
 * expectation depends on the ones still in force above it.
 */
#include "platform/locale.h"

#include <gtest/gtest.h>

#include "common/scoped_env.h"

namespace locale_test {

namespace {

using testing_support::ScopedEnv;

TEST(LocaleTest, ChineseAndSimplifiedLocaleNames) {
  // Letter case and the encoding after the dot do not matter, but a region counts only as a whole:
  // "zh_CNX" is Chinese without being Simplified, and "zhx" is neither.
  const struct {
    const char* locale;
    bool chinese, simplified;
  } cases[] = {
      {"zh_TW.UTF-8", true, false},  {"zh_CN.UTF-8", true, true},
      {"zh_SG", true, true},         {"ZH_cn.gbk", true, true},
      {"zh-Hans", true, true},       {"zh_Hans_CN", true, true},
      {"zh_HK.Big5", true, false},   {"zh", true, false},
      {"zh.UTF-8", true, false},     {"zh_CNX", true, false},
      {"en_US.UTF-8", false, false}, {"zhx", false, false},
      {"C", false, false},           {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::IsChineseLocale(c.locale), c.chinese) << c.locale;
    EXPECT_EQ(platform::IsSimplifiedChineseLocale(c.locale), c.simplified) << c.locale;
  }
}

TEST(LocaleTest, SettingComesBeforeTheLocaleVariables) {
  ScopedEnv all("LC_ALL", "en_US.UTF-8");
  ScopedEnv ctype("LC_CTYPE", nullptr);
  ScopedEnv lang("LANG", "zh_TW.Big5");
  {
    ScopedEnv setting(platform::kLocaleEnv, "zh_CN.UTF-8");
    EXPECT_EQ(platform::SystemLocale(), "zh_CN.UTF-8");
  }
  // An empty setting counts as none, so the search goes on to LC_ALL, and with that gone to LANG.
  ScopedEnv noSetting(platform::kLocaleEnv, "");
  EXPECT_EQ(platform::SystemLocale(), "en_US.UTF-8");
  ScopedEnv noAll("LC_ALL", nullptr);
  EXPECT_EQ(platform::SystemLocale(), "zh_TW.Big5");
  ScopedEnv noLang("LANG", nullptr);
  EXPECT_EQ(platform::SystemLocale(), "");
}

}  // namespace

}  // namespace locale_test
