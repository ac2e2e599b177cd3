// The task window's refresh with 2,000 marks set over a table of 3,000 records: the rows
// found through the table's mark index against the same rows found by walking the records
// for each mark, as the refresh was first described. Both must list the same rows; the
// counters report microseconds per refresh and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "characters/PlayerTasks.h"
#include "datwriters/mark_writer.h"
#include "quests/AC_Mark.h"
#include "quests/jo_TaskView.h"

namespace {

constexpr int kRecords = 3000;
constexpr int kMarks = 2000;

std::string MakeTable() {
  std::vector<datwriters::TMarkRecord> records;
  // Progress records, then the tasks with marks 1..2000 at the end, where a walk is longest.
  for (int n = 1; n <= kRecords - kMarks; ++n)
    records.push_back({"step", static_cast<uint16_t>(10000 + n), 0, "#00a", false});
  for (int m = 1; m <= kMarks; ++m)
    records.push_back({"task" + std::to_string(m), static_cast<uint16_t>(20000 + m),
                       static_cast<uint16_t>(m), "", false});
  return datwriters::MakeMarkDat(records);
}

// The passed rows by walking the records from the first for every set mark.
std::vector<std::string> WalkedRows(const TPlayerTasks& tasks, const TFMark& table) {
  std::vector<std::string> rows;
  for (int mark = 1; mark <= TPlayerTasks::kMarks; ++mark) {
    if (tasks.GetMarkBit(mark) == 0) continue;
    for (int r = 1; r <= table.Count(); ++r) {
      if (table.MarkNo(r) != mark) continue;
      if (!table.Hidden(r)) rows.push_back(table.Name(r));
      break;
    }
  }
  return rows;
}

void BM_TaskRefreshVsWalk(benchmark::State& state) {
  TFMark table;
  table.Load(MakeTable());
  TPlayerTasks tasks;
  for (int m = 1; m <= kMarks; ++m) tasks.SetMarkBit(m, 1, false);
  Tjo_TaskView view;
  const auto ours = [&] {
    tasks.MarksChanged = 1;
    view.Refresh(tasks, table);
  };
  std::vector<std::string> reference;
  const auto walk = [&] { reference = WalkedRows(tasks, table); };
  ours();
  walk();
  if (view.TaskList->Items != reference || reference.size() != kMarks) {
    state.SkipWithError("the refreshes list different rows");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{};
  Clock::duration walkTime{};
  size_t runs = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours();
    const auto t1 = Clock::now();
    walk();
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    walkTime += t2 - t1;
    benchmark::DoNotOptimize(reference.data());
    ++runs;
  }
  const double o = std::chrono::duration<double, std::micro>(oursTime).count();
  const double w = std::chrono::duration<double, std::micro>(walkTime).count();
  state.counters["refresh_us"] = o / static_cast<double>(runs);
  state.counters["record_walk_us"] = w / static_cast<double>(runs);
  state.counters["record_walk_vs_refresh"] = w / o;
}
BENCHMARK(BM_TaskRefreshVsWalk)->Unit(benchmark::kMillisecond);

}  // namespace
