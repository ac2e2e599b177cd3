// The player's task counters and mark bits: the refusals that leave the state unchanged, the
// server's whole lists, and the match-making notices.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "characters/PlayerTasks.h"
#include "common/scoped_global.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace player_tasks_test {

namespace {

using testing_support::ScopedGlobal;

TEST(PlayerTasks, CounterChanges) {
  TPlayerTasks t;
  // A new id takes the first free record, even with 0 steps.
  EXPECT_EQ(t.AddTaskCounter(10001, 0), 1);
  EXPECT_EQ(t.Counter(1).Count, 0);
  EXPECT_EQ(t.TaskCounterUsed, 1);
  EXPECT_EQ(t.CountersChanged, 1);
  EXPECT_EQ(t.AddTaskCounter(10001, 255), 1);
  t.CountersChanged = 0;
  // 255 + 1 is refused and changes nothing.
  EXPECT_EQ(t.AddTaskCounter(10001, 1), 0);
  EXPECT_EQ(t.Counter(1).Count, 255);
  EXPECT_EQ(t.CountersChanged, 0);
  // Subtracting more than the count fails; subtracting all frees the record.
  EXPECT_EQ(t.SubTaskCounter(10001, 255 + 0), 1);
  EXPECT_EQ(t.Counter(1).Id, 0);
  EXPECT_EQ(t.TaskCounterUsed, 0);
  EXPECT_EQ(t.AddTaskCounter(10003, 2), 1);
  EXPECT_EQ(t.SubTaskCounter(10003, 3), 0);
  EXPECT_EQ(t.Counter(1).Count, 2);
  EXPECT_EQ(t.SubTaskCounter(9, 1), 0);
  EXPECT_EQ(t.RemoveTaskCounter(9), 0);
  EXPECT_EQ(t.RemoveTaskCounter(10003), 1);
  EXPECT_EQ(t.FindTaskCounter(10003), 0);
  EXPECT_EQ(t.TaskCounterUsed, 0);
  // Id 0 marks a free record: it is never a counter of its own.
  EXPECT_EQ(t.AddTaskCounter(0, 5), 0);
  EXPECT_EQ(t.Counter(1).Count, 0);
}

TEST(PlayerTasks, TheTwoHundredAndFirstIdFails) {
  TPlayerTasks t;
  for (int id = 1; id <= 200; ++id) ASSERT_EQ(t.AddTaskCounter(static_cast<uint16_t>(id), 1), id);
  EXPECT_EQ(t.FreeTaskCounter(), 0);
  EXPECT_EQ(t.AddTaskCounter(201, 1), 0);
  EXPECT_EQ(t.AddTaskCounter(200, 1), 200);
  EXPECT_EQ(t.SubTaskCounter(7, 1), 7);
  EXPECT_EQ(t.AddTaskCounter(201, 1), 7);
}

TEST(PlayerTasks, MarkBits) {
  TPlayerTasks t;
  t.LoadMarkBytes(std::vector<uint8_t>{1, 0x80});
  EXPECT_EQ(t.GetMarkBit(8), 1);
  EXPECT_EQ(t.GetMarkBit(7), 0);
  t.SetMarkBit(9, 1, false);
  t.LoadMarkBytes(std::vector<uint8_t>{});
  EXPECT_EQ(t.GetMarkBit(9), 1);
  t.LoadMarkBytes(std::vector<uint8_t>{2, 0x00, 3});  // the odd last byte is no pair
  EXPECT_EQ(t.GetMarkBit(9), 0);
  t.SetMarkBit(4000, 1, false);
  EXPECT_EQ(t.GetMarkBit(4000), 1);
  t.SetMarkBit(4000, 2, false);  // above 1 counts as 0
  EXPECT_EQ(t.GetMarkBit(4000), 0);
  t.MarksChanged = 0;
  t.SetMarkBit(0, 1, false);
  t.SetMarkBit(4001, 1, false);
  EXPECT_EQ(t.MarksChanged, 0);
  EXPECT_EQ(t.GetMarkBit(0), 0);
  EXPECT_EQ(t.GetMarkBit(4001), 0);
}

// The server's list writes slots 1..200 only; the used count is the records holding an id,
// so an overwritten slot is not counted twice and new counters still find room.
TEST(PlayerTasks, ServerCounterList) {
  struct Case {
    const char* what;
    std::vector<uint8_t> groups;
    int used;
    int changed;
  } cases[] = {
      {"empty", {}, 0, 0},
      {"three bytes", {1, 0x11, 0x27}, 0, 0},
      {"two slots", {1, 0x11, 0x27, 3, 2, 0x12, 0x27, 0}, 2, 1},
      {"one slot twice", {1, 0x11, 0x27, 3, 1, 0x13, 0x27, 4}, 1, 1},
      {"slots 0 and 201", {0, 1, 0, 1, 201, 1, 0, 1, 200, 9, 0, 1, 5}, 1, 1},
  };
  for (const Case& c : cases) {
    TPlayerTasks t;
    t.LoadTaskCounters(c.groups);
    EXPECT_EQ(t.TaskCounterUsed, c.used) << c.what;
    EXPECT_EQ(t.CountersChanged, c.changed) << c.what;
  }
  TPlayerTasks t;
  t.LoadTaskCounters(std::vector<uint8_t>{1, 0x11, 0x27, 3, 1, 0x13, 0x27, 4});
  EXPECT_EQ(t.Counter(1).Id, 10003);
  EXPECT_EQ(t.Counter(1).Count, 4);
  EXPECT_EQ(t.FindTaskCounter(10001), 0);
}

class MatchNoticeTest : public ::testing::Test {
 protected:
  MatchNoticeTest() {
    FigureNeighbours.MarkRecordId = [](int mark) -> uint16_t {
      return mark == 11 ? 50013 : mark == 12 ? 50017 : mark == 13 ? 10753 : 0;
    };
    FigureNeighbours.ShowSpeakerNotice = [this](const std::string& text, uint32_t ms) {
      shown.emplace_back(text, ms);
    };
    SetTaskMarkLookup([](uint16_t id) -> uint16_t {
      return id == 50013 ? 11 : id == 50017 ? 12 : 0;
    });
  }
  ~MatchNoticeTest() override { SetTaskMarkLookup({}); }

  ScopedGlobal<TFigureNeighbours> g{FigureNeighbours, DefaultFigureNeighbours()};
  std::vector<std::pair<std::string, uint32_t>> shown;
};

TEST_F(MatchNoticeTest, SetShowsTheWaitingNotice) {
  TPlayerTasks t;
  t.SetMarkBit(11, 1, false);
  t.SetMarkBit(11, 1, false);  // already set: nothing more
  t.SetMarkBit(13, 1, false);  // a match-making mark without a notice
  t.SetMarkBit(14, 1, false);
  const std::vector<std::pair<std::string, uint32_t>> expected = {{"單P自動配對撮合中....."_b5, 0}};
  EXPECT_EQ(shown, expected);
}

TEST_F(MatchNoticeTest, ClearedInAFightCancelsAtOnce) {
  TPlayerTasks t;
  t.SetMarkBit(11, 1, true);
  t.SetMarkBit(12, 1, true);
  shown.clear();
  t.SetMarkBit(11, 0, true);
  const std::vector<std::pair<std::string, uint32_t>> expected = {{"取消撮合"_b5, 1000}};
  EXPECT_EQ(shown, expected);
  EXPECT_FALSE(t.CancelNoticeDue);
}

TEST_F(MatchNoticeTest, ClearedOutsideAFightWaitsForBothMarksClear) {
  TPlayerTasks t;
  t.SetMarkBit(11, 1, false);
  t.SetMarkBit(12, 1, false);
  shown.clear();
  t.SetMarkBit(11, 0, false);
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(t.CancelNoticeDue);
  t.SetMarkBit(12, 0, false);
  const std::vector<std::pair<std::string, uint32_t>> expected = {{"取消撮合"_b5, 0}};
  EXPECT_EQ(shown, expected);
  t.SetMarkBit(20, 0, false);
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace

}  // namespace player_tasks_test
