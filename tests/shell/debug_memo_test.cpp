#include <gtest/gtest.h>

#include "common/temp_folder.h"
#include "shell/DZ_DebugMemo.h"

using testing_support::HexBytes;
using testing_support::TempFolder;

namespace {

TEST(DebugMemo, KeepsLinesAndWritesThemEscapedToItsFile) {
  TempFolder folder;
  TDebugMemo memo;
  memo.SetEcho(false);
  std::vector<std::string> panel;
  memo.OnLine = [&](const std::string& line) { panel.push_back(line); };
  ASSERT_TRUE(memo.SetLogFile(folder.path() / "memo.txt"));
  memo.Add("error: 2," + HexBytes("02 01 1B 5B 41 5C"));
  memo.Add("error: 63," + MessageForLog(63, HexBytes("3F 04 08") + "password"));
  memo.Clear();
  EXPECT_TRUE(memo.Lines().empty());
  EXPECT_EQ(panel.size(), 2u);
  EXPECT_EQ(folder.Read("memo.txt"),
            "error: 2,\\x02\\x01\\x1B[A\\x5C\nerror: 63,(11 bytes withheld)\n");
}

TEST(DebugMemo, KeepsABoundedNumberOfLines) {
  TDebugMemo memo;
  memo.SetEcho(false);
  for (size_t i = 0; i < TDebugMemo::kMaxLines + 10; ++i) memo.Add(std::to_string(i));
  EXPECT_EQ(memo.Lines().size(), TDebugMemo::kMaxLines);
  EXPECT_EQ(memo.Lines().front(), "10");
}

TEST(DebugMemo, WithholdsOnlyPasswordCarryingMessages) {
  for (int major : {9, 21, 35, 63}) {
    EXPECT_EQ(MessageForLog(static_cast<uint8_t>(major), "secret"), "(6 bytes withheld)");
  }
  EXPECT_EQ(MessageForLog(2, "chat"), "chat");
}

}  // namespace
