/*
 * Checks that ReadRunOptions turns three environment variables into the headless flag, the frame
 * count and the save path, with unusable values falling back to defaults.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "common/scoped_env.h"
#include "shell/ClientMain.h"

namespace run_options_test {

namespace {

using testing_support::ScopedEnv;

struct OptionsCase {
  const char* name;
  std::optional<std::string> headless, frames, save;
  bool expectHeadless;
  int32_t expectFrames;
  std::string expectSave;
};

class RunOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(RunOptionsTest, ComeFromTheEnvironment) {
  const OptionsCase& c = GetParam();
  // The three guards must stand before ReadRunOptions runs, since it takes its input from the
  // environment.
  ScopedEnv headless(kHeadlessEnv, c.headless);
  ScopedEnv frames(kRunFramesEnv, c.frames);
  ScopedEnv save(kSaveFrameEnv, c.save);
  const TRunOptions options = ReadRunOptions();
  EXPECT_EQ(options.headless, c.expectHeadless);
  EXPECT_EQ(options.runFrames, c.expectFrames);
  EXPECT_EQ(options.saveFrame.string(), c.expectSave);
}

// Any headless text but "0" in these cases turns it on, even "yes". A frame count must be wholly a
// non-negative number: "12x" gives 0, not 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsTest,
    ::testing::Values(
        OptionsCase{"Nothing", std::nullopt, std::nullopt, std::nullopt, false, 0, ""},
        OptionsCase{"All", "1", "90", "/tmp/f.bmp", true, 90, "/tmp/f.bmp"},
        OptionsCase{"ZeroAndEmpty", "0", "", std::nullopt, false, 0, ""},
        OptionsCase{"BadFrames", "yes", "12x", std::nullopt, true, 0, ""},
        OptionsCase{"NegativeFrames", std::nullopt, "-5", std::nullopt, false, 0, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace

}  // namespace run_options_test
