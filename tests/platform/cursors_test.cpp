// The screen cursor table: what it asks of the window system as numbers are shown, and how
// an animation steps through its frames at their times.
#include "platform/cursors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace cursors_test {

namespace {

using platform::CursorAnimation;
using platform::ScreenCursorTable;

class RecordingBackend : public platform::CursorBackend {
 public:
  void Prepare(int32_t n, const CursorAnimation& a) override {
    calls.push_back("prepare " + std::to_string(n) + " " + std::to_string(a.Frames.size()));
  }
  void Forget(int32_t n) override { calls.push_back("forget " + std::to_string(n)); }
  void ShowFrame(int32_t n, size_t f) override {
    calls.push_back("show " + std::to_string(n) + ":" + std::to_string(f));
  }
  void ShowArrow() override { calls.push_back("arrow"); }
  std::vector<std::string> calls;
};

// Frames 0, 1, 2 for 100, 50 and 200 ms.
CursorAnimation ThreeSteps() {
  CursorAnimation a;
  a.Frames.resize(3);
  a.Steps = {{0, 100}, {1, 50}, {2, 200}};
  return a;
}

// A table with a window side that records, and the three-step animation under `number`.
struct Shown {
  explicit Shown(int32_t number) {
    table.SetBackend(&backend);
    table.Register(number, ThreeSteps());
  }
  RecordingBackend backend;
  ScreenCursorTable table;
};

TEST(ScreenCursorTable, StepsThroughTheAnimationAtItsTimes) {
  Shown s(5);
  RecordingBackend& backend = s.backend;
  ScreenCursorTable& table = s.table;
  table.Show(5, 1000);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"prepare 5 3", "show 5:0"}));
  backend.calls.clear();

  struct Tick {
    uint32_t at;
    size_t step;
  };
  // Each step counts from when it was due; after a long pause the one due now shows.
  const Tick ticks[] = {{1099, 0}, {1100, 1}, {1149, 1}, {1150, 2}, {1349, 2},
                        {1350, 0}, {1450, 1}, {3000, 1}, {3049, 1}, {3050, 2}};
  for (const Tick& t : ticks) {
    table.Show(5, t.at);
    EXPECT_EQ(table.CurrentStep(), t.step) << t.at;
  }
  EXPECT_EQ(table.CurrentFrame(), 2u);
  EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "prepare 5 3"), 0);
}

TEST(ScreenCursorTable, NumberZeroAndEmptyNumbersShowTheArrow) {
  RecordingBackend backend;
  ScreenCursorTable table;
  table.SetBackend(&backend);
  table.Register(0, ThreeSteps());  // 0 is the system's and takes nothing
  table.Show(0, 0);
  table.Show(7, 10);
  EXPECT_EQ(table.Selected(), 7);
  EXPECT_FALSE(table.Has(7));
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"arrow", "arrow"}));
}

TEST(ScreenCursorTable, WithoutAWindowOnlyTheNumberIsKept) {
  ScreenCursorTable table;
  table.Register(3, ThreeSteps());
  table.Show(3, 0);
  EXPECT_EQ(table.Selected(), 3);
  table.Show(3, 120);
  EXPECT_EQ(table.CurrentFrame(), 1u);

  // A window that comes later shows what is selected; replacing it shows the arrow first.
  RecordingBackend backend;
  table.SetBackend(&backend);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"prepare 3 3", "show 3:1"}));
  table.SetBackend(nullptr);
  EXPECT_EQ(backend.calls.back(), "forget 3");
}

TEST(ScreenCursorTable, SelectAsksNothingAndRegisteringAgainReplaces) {
  Shown s(12);
  RecordingBackend& backend = s.backend;
  ScreenCursorTable& table = s.table;
  table.Select(12, 0);
  EXPECT_TRUE(backend.calls.empty());
  table.Show(12, 0);
  CursorAnimation one;
  one.Frames.resize(1);
  one.Steps = {{0, 10}};
  table.Register(12, one);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"prepare 12 3", "show 12:0", "forget 12",
                                                     "prepare 12 1", "show 12:0"}));
  table.ShowArrow();
  EXPECT_EQ(table.Selected(), 0);
}

}  // namespace

}  // namespace cursors_test
