/*
 * Checks the debug memo and the text that messages get in the log. A line given to Add is kept in
 * a bounded list, handed to OnLine and, after SetLogFile, written to the file in escaped form;
 * Clear empties only the list. MessageForLog and MessageHeadForLog turn raw bytes into major,
 * sub-code and size, the former with the bytes in hex unless the message may carry a password.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "shell/DZ_DebugMemo.h"

namespace debug_memo_test {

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
  // Control bytes and the backslash itself are written as \x and two hex digits; "[" and "A" stay
  // as they are.
  memo.Add("error: 2," + HexBytes("02 01 1B 5B 41 5C"));
  // The size still counts the withheld bytes: 3 + 8 = 11.
  memo.Add("error: " + MessageForLog(HexBytes("3F 04 08") + "password"));
  memo.Clear();
  EXPECT_TRUE(memo.Lines().empty());
  EXPECT_EQ(panel.size(), 2u);
  EXPECT_EQ(folder.Read("memo.txt"),
            "error: 2,\\x02\\x01\\x1B[A\\x5C\nerror: 63/4 11: (withheld)\n");
}

TEST(DebugMemo, KeepsABoundedNumberOfLines) {
  TDebugMemo memo;
  memo.SetEcho(false);
  for (size_t i = 0; i < TDebugMemo::kMaxLines + 10; ++i) memo.Add(std::to_string(i));
  EXPECT_EQ(memo.Lines().size(), TDebugMemo::kMaxLines);
  // Lines "0" to "9" were dropped, the oldest first.
  EXPECT_EQ(memo.Lines().front(), "10");
}

TEST(DebugMemo, ALineAddedOnceIsSaidOnlyForItsFirstKey) {
  TDebugMemo memo;
  memo.SetEcho(false);
  EXPECT_TRUE(memo.AddOnce("a", "first a"));
  EXPECT_FALSE(memo.AddOnce("a", "second a"));
  EXPECT_TRUE(memo.AddOnce("b", "first b"));
  memo.Clear();  // the shown lines go; what was said stays said
  EXPECT_FALSE(memo.AddOnce("a", "third a"));
  memo.Add("plain");
  EXPECT_EQ(std::vector<std::string>(memo.Lines().begin(), memo.Lines().end()),
            std::vector<std::string>{"plain"});
}

TEST(DebugMemo, WithholdsOnlyPasswordCarryingMessages) {
  for (int major : {9, 21, 35, 63}) {
    const std::string message = std::string(1, static_cast<char>(major)) + "secret";
    // The second byte is read as the sub-code, here "s" = 115, and the size is 1 + 6 = 7.
    EXPECT_EQ(MessageForLog(message), std::to_string(major) + "/115 7: (withheld)");
  }
  EXPECT_EQ(MessageForLog(HexBytes("02 01 41")), "2/1 3: 02 01 41");
}

TEST(DebugMemo, LogsTheHeadOfAMessageWhateverItsSize) {
  struct Case {
    std::string message;
    const char* head;
    const char* line;
  };
  // A missing major or sub-code becomes "-". Sixteen bytes are shown whole; the longest message is
  // cut and ends in two dots.
  const std::vector<Case> cases = {
      {"", "-/- 0", "-/- 0:"},
      {HexBytes("0C"), "12/- 1", "12/- 1: 0C"},
      {HexBytes("0B 01") + std::string(14, 'A'), "11/1 16",
       "11/1 16: 0B 01 41 41 41 41 41 41 41 41 41 41 41 41 41 41"},
      {HexBytes("0B 02") + std::string(65533, '\xFF'), "11/2 65535",
       "11/2 65535: 0B 02 FF FF FF FF FF FF FF FF FF FF FF FF FF FF .."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageHeadForLog(c.message), c.head);
    EXPECT_EQ(MessageForLog(c.message), c.line);
  }
  // A major without sub-codes: its second byte is a field, not a sub-code.
  EXPECT_EQ(MessageHeadForLog(HexBytes("04 A5 01"), true), "4/- 3");
  EXPECT_EQ(MessageHeadForLog(HexBytes("04"), true), "4/- 1");
}

}  // namespace

}  // namespace debug_memo_test
