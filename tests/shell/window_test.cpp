#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include <SDL.h>

#include "common/scoped_env.h"
#include "common/temp_folder.h"
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/sdl/sdl_display.h"
#include "shell/ClientMain.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace window_test {

namespace {

// Set in the child process that runs the client in the virtual display, to its program
// folder (the test main clears the program's own settings; the child sets them itself).
constexpr const char* kChildEnv = "CLIENT_WINDOW_TEST_CHILD";
constexpr int kFrames = 40;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string folders(path);
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::filesystem::path candidate =
        std::filesystem::path(folders.substr(start, end - start)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs the client windowed, in a virtual X display, as a child of this test program; the
// child closes the client by its own close message after kFrames frames, and the
// sanitizers check the whole process on its way out.
TEST(ClientWindowTest, OpensRunsAboutThirtyThreeFramesAndClosesCleanly) {
  if (std::getenv(kChildEnv)) GTEST_SKIP() << "the child runs only the client";
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempFolder folder;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  const std::string suppressions =
      std::string(CLIENT_SOURCE_DIR) + "/tests/shell/window_leaks.supp";
  // The software renderer without a hidden GL probe keeps the run free of the GL driver.
  const std::string command =
      "xvfb-run -a env " + std::string(kChildEnv) + "='" + folder.path().string() +
      "' SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0"
      " LSAN_OPTIONS=suppressions='" +
      suppressions + "' '" + self.string() + "' --gtest_filter=ClientWindowTest.ChildRun 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> chunk{};
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
  const int status = pclose(pipe);

  if (output.find("SDL video") != std::string::npos) GTEST_SKIP() << "no video: " << output;
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(
      output, match,
      std::regex(R"(client: (\d+) frames in \d+ ms on (\d+) ticks of the frame clock)")))
      << output;
  // The client closes after its frames, and draws one frame per tick of the 30 ms frame
  // clock at most (the first may come at once, as the loader ends on the main thread just
  // before). How many ticks a loaded machine lets pass per frame is not the test's business.
  EXPECT_EQ(std::stoi(match[1]), kFrames);
  EXPECT_LE(std::stoi(match[1]), std::stoi(match[2]) + 1) << output;
}

TEST(ClientWindowTest, ChildRun) {
  const char* folder = std::getenv(kChildEnv);
  if (!folder) GTEST_SKIP() << "runs only as the child of the window test";
  testing_support::ScopedEnv programFolder(platform::kProgramFolderEnv, folder);
  testing_support::ScopedEnv answer(kFormAnswerEnv, "ok");
  testing_support::ScopedEnv frames(kRunFramesEnv, std::to_string(kFrames));
  EXPECT_EQ(RunClient({"2", "0", "0"}, ReadRunOptions(), nullptr), 0);
  // The window's desktop clipboard is not left behind for what runs after the client.
  EXPECT_NE(dynamic_cast<platform::MemoryClipboard*>(&platform::GetClipboard()), nullptr);
}

// With no display to reach (no X, no Wayland, no video driver named) the client does not
// wait behind windows nobody sees: it ends at once and says why, on standard error and in
// the error log.
TEST(ClientWindowTest, WithoutADisplayTheClientEndsAndSaysWhy) {
  if (std::getenv(kChildEnv)) GTEST_SKIP() << "runs in the test program itself";
  testing_support::TempFolder folder(true);
  testing_support::ScopedEnv x("DISPLAY", nullptr);
  testing_support::ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  testing_support::ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  testing_support::ScopedEnv headless(kHeadlessEnv, nullptr);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (platform::SdlVideoHold::Take(nullptr)) GTEST_SKIP() << "a display is reachable anyway";
  const std::string title = platform::ApplicationTitle();
  platform::SetApplicationTitle("client");
  TErrorLog log;
  ErrorLog = &log;
  testing::internal::CaptureStderr();
  const int code = RunClient({"2", "0", "0"}, ReadRunOptions(), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  ErrorLog = nullptr;
  platform::SetApplicationTitle(title);
  EXPECT_EQ(code, 1);
  EXPECT_NE(said.find("client: no display reachable"), std::string::npos) << said;
  EXPECT_NE(said.find("CLIENT_HEADLESS=1"), std::string::npos) << said;
  EXPECT_NE(folder.Read("ErrorLog/CLIENT-ErrLogs001.txt").find("no display reachable"),
            std::string::npos);
}

// A driver that shows nothing is a display only when asked for by name.
TEST(ClientWindowTest, AnUnseenVideoDriverCountsOnlyWhenNamed) {
  struct Case {
    const char* driver;
    const char* chosen;
    bool unseen;
  };
  for (const Case& c : {Case{"offscreen", nullptr, true}, Case{"dummy", "", true},
                        Case{"dummy", "dummy", false}, Case{"x11", nullptr, false},
                        Case{"wayland", nullptr, false}, Case{"KMSDRM", nullptr, false}}) {
    EXPECT_EQ(platform::IsUnseenVideoDriver(c.driver, c.chosen), c.unseen)
        << c.driver << " " << (c.chosen ? c.chosen : "(none)");
  }
}

}  // namespace

}  // namespace window_test
