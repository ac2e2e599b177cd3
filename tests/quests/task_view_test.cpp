// The task window: passed rows before running ones, hidden tasks, a task shown twice, paging
// with the row icons, the step texts of a selection, and Ctrl+M's task-book test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "common/data_table_fixture.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/mark_writer.h"
#include "quests/AC_Mark.h"
#include "quests/jo_TaskView.h"
#include "support/big5_literal.h"

namespace task_view_test {

namespace {

using datwriters::TMarkRecord;
using testing_support::ScopedGlobal;

// Checks how the task window turns the mark table and the player's task state into rows and step
// texts. LoadTable writes and loads Mark.Dat, the tests set mark bits and counters on
// player.Tasks, and RefreshIfChanged or ToggleVisible then rebuilds the list. Rows and Codes run
// in parallel, and SelectTask uses a row's code to fill the step and title boxes. The table has to
// be loaded before the list is built, since rows come from its records.
class TaskViewTest : public testing_support::DataTableTest {
 protected:
  TaskViewTest() {
    view = &h.AddWindow<Tjo_TaskView>();
    view->PixelHit = false;
  }
  void LoadTable(const std::vector<TMarkRecord>& records) {
    WriteData("Mark.Dat", datwriters::MakeMarkDat(records));
    table.Load();
  }
  std::vector<std::string> Rows() const { return view->TaskList->Items; }
  // Joins the rows with nothing between them, so a comparison does not depend on where the box
  // splits a text.
  std::string Steps() const {
    std::string all;
    for (const std::string& row : view->StepBox->Items) all += row;
    return all;
  }

  testing_support::UIHarness h;
  TFMark table;
  TPlayer player;
  ScopedGlobal<TPlayer*> g0{g_Player, &player};
  ScopedGlobal<TFMark*> g1{FMark, &table};
  Tjo_TaskView* view = nullptr;
};

// A running task has two neighbouring records: the progress record holds the step texts, and the
// one after it holds the shown name and the mark that ends the task. Counter 10001 therefore shows
// the name of 10002, which mark 5 ends. 10008 stands alone without a progress record.
const std::vector<TMarkRecord> kTasks = {
    {"甲進度"_b5, 10001, 0, "#00第零步#01第一步#99結束了"_b5, false},
    {"甲"_b5, 10002, 5, "", false},
    {"乙進度"_b5, 10003, 0, "no steps marked", false},
    {"乙"_b5, 10004, 6, "", false},
    {"丙進度"_b5, 10005, 0, "", true},
    {"丙"_b5, 10006, 7, "", false},
    {"丁"_b5, 10008, 8, "", false},
};

// Passed rows come first, here with mark 5 ahead of mark 8 although 8 was set first; running rows
// follow in the order their counters were added.
TEST_F(TaskViewTest, PassedRowsThenRunningOnes) {
  LoadTable(kTasks);
  TPlayerTasks& t = player.Tasks;
  t.SetMarkBit(8, 1, false);
  t.SetMarkBit(5, 1, false);
  t.AddTaskCounter(10003, 1);
  t.AddTaskCounter(10001, 0);  // passed and still counted: shown twice
  t.AddTaskCounter(10005, 2);  // a hidden progress record: no row
  t.AddTaskCounter(10004, 1);  // the same task record as 10003's: one row
  t.AddTaskCounter(12345, 1);  // no record: no row
  view->RefreshIfChanged();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"甲"_b5, "丁"_b5, "乙"_b5, "甲"_b5}));
  // A code is the task record's id with one digit behind it, 4 for passed and 3 for running, so
  // the task listed twice has two different codes.
  EXPECT_EQ(view->Codes, (std::vector<std::string>{"100024", "100084", "100043", "100023"}));
  // The refresh takes down both change flags, which the next change to a counter or mark has to
  // raise again.
  EXPECT_EQ(t.CountersChanged, 0);
  EXPECT_EQ(t.MarksChanged, 0);
}

// The count picks the text behind the matching #NN tag, and a count without one leaves the box
// empty. An ended task shows step 99, or a stock sentence when it has none.
TEST_F(TaskViewTest, StepTexts) {
  LoadTable(kTasks);
  TPlayerTasks& t = player.Tasks;
  struct Case {
    const char* what;
    uint16_t counter;  // 0: none
    int count;
    std::vector<uint16_t> marks;
    std::string steps;
    bool ended;
  } cases[] = {
      {"count 0", 10001, 0, {}, "第零步"_b5, false},
      {"count 1", 10001, 1, {}, "第一步"_b5, false},
      {"a count without text", 10001, 7, {}, "", false},
      {"a count past the texts", 10001, 150, {}, "", false},
      {"no # in the text is step 1", 10003, 1, {}, "no steps marked", false},
      {"ended", 0, 0, {5}, "結束了"_b5, true},
      {"ended without step 99", 0, 0, {6}, "任務已終結"_b5, true},
  };
  for (const Case& c : cases) {
    // t refers to the player's own tasks, so this clears the state the window reads; each case
    // must start with one row for the size check to hold.
    t = TPlayerTasks{};
    if (c.counter != 0) t.AddTaskCounter(c.counter, static_cast<uint8_t>(c.count));
    for (const uint16_t mark : c.marks) t.SetMarkBit(mark, 1, false);
    view->RefreshIfChanged();
    ASSERT_EQ(view->Codes.size(), 1u) << c.what;
    view->SelectTask(0);
    EXPECT_EQ(Steps(), c.steps) << c.what;
    EXPECT_EQ(view->Ended, c.ended) << c.what;
    EXPECT_EQ(view->TitleBox->Items.size(), 1u) << c.what;
  }
  view->SelectTask(1);  // no such row: nothing changes
  EXPECT_EQ(Steps(), "任務已終結"_b5);
}

// An id of fewer than five digits is still the task's own.
TEST_F(TaskViewTest, ShortIdSelects) {
  LoadTable({{"p", 499, 0, "#00short", false}, {"s", 500, 9, "", false}});
  player.Tasks.AddTaskCounter(499, 0);
  view->RefreshIfChanged();
  // The state is the last digit alone and the rest is the id, whatever its length: 5003 is task
  // 500, running. The selection then leads back to counter 499, the progress record before it.
  ASSERT_EQ(view->Codes, std::vector<std::string>{"5003"});
  view->SelectTask(0);
  EXPECT_EQ(view->SelectedCounterId, 499);
  EXPECT_EQ(Steps(), "short");
}

// A tag is # and exactly two digits, so #100c is step 10 with the text 0c. A broken tag returns
// false but keeps the texts cut before it.
TEST_F(TaskViewTest, CutStepTextsStopsAtABrokenTag) {
  std::array<std::string, 101> steps;
  EXPECT_TRUE(CutStepTexts("#00a#05b#100c", steps));
  EXPECT_EQ(steps[0], "a");
  EXPECT_EQ(steps[5], "b");
  EXPECT_EQ(steps[10], "0c");
  EXPECT_FALSE(CutStepTexts("#00a#5", steps));
  EXPECT_EQ(steps[0], "a");
  EXPECT_FALSE(CutStepTexts("#", steps));
}

// Ten rows fit a page and the window opens on the last one. Rows 21 to 23 are running and fill
// icons 0 to 2 of page 3; page 2 holds rows 11 to 20, all passed.
TEST_F(TaskViewTest, TwentyThreeRowsOpenOnPageThreeOfThree) {
  std::vector<TMarkRecord> records;
  for (uint16_t n = 1; n <= 23; ++n)
    records.push_back({"T" + std::to_string(n), static_cast<uint16_t>(20000 + n), n, "", false});
  LoadTable(records);
  for (int mark = 1; mark <= 20; ++mark) player.Tasks.SetMarkBit(mark, 1, false);
  player.Tasks.AddTaskCounter(20021, 1);
  player.Tasks.AddTaskCounter(20022, 1);
  player.Tasks.AddTaskCounter(20023, 1);
  view->ToggleVisible();
  EXPECT_TRUE(view->Visible);
  EXPECT_EQ(view->TaskList->GetCount(), 23);
  EXPECT_EQ(view->PageLabel, "3/3");
  EXPECT_EQ(view->RowIconNames[0], "icon_nopass_1");
  EXPECT_EQ(view->RowIconNames[2], "icon_nopass_1");
  EXPECT_EQ(view->RowIconNames[3], "");
  h.Frame();
  view->PageUp();
  EXPECT_EQ(view->PageLabel, "2/3");
  EXPECT_EQ(view->RowIconNames[9], "icon_pass_1");
  view->PageUp();
  // One step more than there are pages: the label stays at 1/3.
  view->PageUp();
  EXPECT_EQ(view->PageLabel, "1/3");
  view->ToggleVisible();
  EXPECT_FALSE(view->Visible);
}

// An empty list still counts as one page, and selecting its missing first row fills nothing.
TEST_F(TaskViewTest, EmptyListIsPageOneOfOne) {
  LoadTable({});
  view->ToggleVisible();
  EXPECT_EQ(view->PageLabel, "1/1");
  view->SelectTask(0);
  EXPECT_TRUE(view->StepBox->Items.empty());
}

}  // namespace

}  // namespace task_view_test
