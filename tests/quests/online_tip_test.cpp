// The tips window's topics and their lines, its two pages, and the staff task window's
// editors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/scoped_global.h"
#include "common/temp_folder.h"
#include "common/ui_harness.h"
#include "platform/files.h"
#include "quests/jo_OnLineTip.h"
#include "support/big5_literal.h"

namespace online_tip_test {

namespace {

using testing_support::ScopedGlobal;

// Tests the topic parser on plain strings, then the tips window on files in a temporary folder,
// then the task window on a player set as g_Player. A topic line gives a start counted from 1, and
// the topic runs to the line before the next start, or to the end of the text. The body built here
// has indented lines with CRLF ends, while the expected lines have neither, so the parser must
// strip both. The window needs LoadFiles before ShowTopic can find a topic.
std::string TwelveLines() {
  std::string text;
  for (int n = 1; n <= 12; ++n) text += "    L" + std::to_string(n) + "\r\n";
  return text;
}

// Both ends are included, so Range(4, 8) gives the five lines L4 to L8.
std::vector<std::string> Range(int first, int last) {
  std::vector<std::string> out;
  for (int n = first; n <= last; ++n) out.push_back("L" + std::to_string(n));
  return out;
}

TEST(TipBook, TopicsRunToTheNextStart) {
  TTipBook book;
  book.Parse("001 一\r\n004 二\r\n009 三\r\n"_b5, TwelveLines());
  EXPECT_EQ(book.Titles, (std::vector<std::string>{"一"_b5, "二"_b5, "三"_b5}));
  EXPECT_EQ(book.TopicLines(0), Range(1, 3));
  EXPECT_EQ(book.TopicLines(1), Range(4, 8));
  EXPECT_EQ(book.TopicLines(2), Range(9, 12));
  // Topics are counted from 0, so 3 is one past the last. An index outside the list gives no lines
  // instead of failing.
  EXPECT_TRUE(book.TopicLines(3).empty());
  EXPECT_TRUE(book.TopicLines(-1).empty());
}

TEST(TipBook, BadStartsShowNothing) {
  struct Case {
    const char* what;
    std::string topics;
    int topic;
    std::vector<std::string> lines;
  } cases[] = {
      {"start 0", "000 a\n005 b", 0, {}},
      {"past the lines", "013 a", 0, {}},
      {"not a number", "x1y a\n002 b", 0, {}},
      {"next start before its own", "005 a\n002 b", 0, {}},
      {"a blank line is no topic", "001 a\n\n003 b", 1, Range(3, 12)},
      {"a short line", "002", 0, Range(2, 12)},
  };
  // The last two cases do give lines. The blank line is skipped, so topic 1 is the one starting at
  // 3, and "002" counts as a topic even without a title.
  for (const Case& c : cases) {
    TTipBook book;
    book.Parse(c.topics, TwelveLines());
    EXPECT_EQ(book.TopicLines(c.topic), c.lines) << c.what;
  }
  TTipBook none;
  none.Parse("001 a", "");
  EXPECT_TRUE(none.TopicLines(0).empty());
}

TEST(OnLineTip, PagesAndFiles) {
  testing_support::TempFolder folder(true);
  // The first file holds the topic starts and titles, the second the lines they point into.
  folder.Write("txt/hotkeyt.txt", "001 a\r\n004 b\r\n009 c\r\n");
  folder.Write("txt/hotkeye.txt", TwelveLines());
  testing_support::UIHarness h;
  auto& tips = h.AddWindow<Tjo_OnLineTip>();
  tips.LoadFiles();
  EXPECT_EQ(tips.TopicList->GetCount(), 3);
  EXPECT_EQ(tips.PageLabel, "1/1");
  tips.ToggleVisible();
  EXPECT_TRUE(tips.Visible);
  tips.ShowTopic(1);
  EXPECT_TRUE(tips.Reading);
  EXPECT_EQ(tips.TextBox->Items, Range(4, 8));
  // The close button has a place for each page: 294 while reading, 276 on the topic list.
  EXPECT_EQ(tips.CloseButton->Left, 294);
  EXPECT_FALSE(tips.TopicList->Visible);
  tips.ToggleVisible();
  tips.ToggleVisible();
  EXPECT_TRUE(tips.Reading);  // the page is kept across hide and show
  tips.BackToTopics();
  EXPECT_EQ(tips.CloseButton->Left, 276);
  EXPECT_FALSE(tips.TextBox->Visible);
  // Only topics 0 to 2 exist, so the request is ignored and the topic list stays.
  tips.ShowTopic(3);
  EXPECT_FALSE(tips.Reading);
  h.Frame();
}

TEST(OnLineTip, MissingFilesGiveNoTopics) {
  testing_support::TempFolder folder(true);
  testing_support::UIHarness h;
  auto& tips = h.AddWindow<Tjo_OnLineTip>();
  tips.LoadFiles();
  EXPECT_EQ(tips.TopicList->GetCount(), 0);
  tips.ShowTopic(0);
  EXPECT_FALSE(tips.Reading);
}

TEST(GetTask, EditorsChangeTheCountersAndMarks) {
  testing_support::UIHarness h;
  TPlayer player;
  ScopedGlobal<TPlayer*> g{g_Player, &player};
  auto& window = h.AddWindow<Tjo_GetTask>();
  // IdText is left alone here, so the first edits use the id the window starts with, 10001.
  window.StepsText = "2";
  window.MarkText = "7";
  window.AddSteps();
  EXPECT_EQ(player.Tasks.Counter(player.Tasks.FindTaskCounter(10001)).Count, 2);
  EXPECT_EQ(player.Tasks.GetMarkBit(7), 1);
  window.MarkText = "x";  // the counter change is made, the mark stays
  window.StepsText = "1";
  window.RemoveSteps();
  EXPECT_EQ(player.Tasks.Counter(player.Tasks.FindTaskCounter(10001)).Count, 1);
  EXPECT_EQ(player.Tasks.GetMarkBit(7), 1);
  window.IdText = "abc";  // nothing at all
  // The mark is valid again, so only the bad id can be what stops RemoveSteps. A bad id blocks
  // both edits, while a bad mark above blocked only its own.
  window.MarkText = "7";
  window.RemoveSteps();
  EXPECT_EQ(player.Tasks.GetMarkBit(7), 1);
  window.IdText = "10001";
  // StepsText is still "1", so the count goes from 1 to 0 and the counter itself is removed:
  // FindTaskCounter answers 0 for an id it doesn't hold. The mark is cleared in the same call.
  window.RemoveSteps();
  EXPECT_EQ(player.Tasks.FindTaskCounter(10001), 0);
  EXPECT_EQ(player.Tasks.GetMarkBit(7), 0);
}

}  // namespace

}  // namespace online_tip_test
