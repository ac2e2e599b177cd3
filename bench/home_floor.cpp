// The walk over a home's indoor floor with 1,500 figures and their pets listed, against the
// walk's figure step as first described (at every cell with a count, a scan of the whole
// list for that cell's entries). Both must give the same drawing order; the counters report
// microseconds per frame and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "../tests/characters/home_walk_reference.h"
#include "characters/HomeFloorWalk.h"

namespace {

// Each figure has a pet, so with the five entries added first the list holds 5 + 2 * 1500 = 3005.
constexpr int kFigures = 1500;

std::vector<THomeEntry> MakeList() {
  // The fixed seed gives both walks, and every run of the same build, the same cells.
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> column(kHomeFirstColumn, kHomeLastColumn);
  std::uniform_int_distribution<int> row(kHomeFirstRow, kHomeLastRow);
  std::vector<THomeEntry> list;
  const auto add = [&](int32_t index, uint8_t kind) {
    THomeEntry entry;
    entry.Index = index;
    entry.Kind = kind;
    entry.CellX = static_cast<uint8_t>(column(random));
    entry.CellY = static_cast<uint8_t>(row(random));
    list.push_back(entry);
  };
  add(0, 1);
  for (int slot = 1; slot <= 4; ++slot) add(slot, 4);
  for (int i = 1; i <= kFigures; ++i) add(i, 2);
  // Pets start at index 11, clear of the kind 4 entries 1 to 4 above, so no pair of index and kind
  // occurs twice.
  for (int i = 1; i <= kFigures; ++i) add(i + 10, 4);
  return list;
}

home_reference::TFakeHomeGrid MakeGrid() {
  home_reference::TFakeHomeGrid grid;
  for (int slot = 1; slot <= 40; ++slot) {
    // The remainders spread the pieces and vary their sizes: slot 7 lands 6 columns and 12 rows
    // in, at Z 2, 2 wide and 2 deep.
    grid.Place(slot, {.Item = static_cast<uint16_t>(39000 + slot),
                      .X = kHomeFirstColumn + (slot * 3) % 15,
                      .Y = kHomeFirstRow + (slot * 5) % 23,
                      .Z = 1 + slot % 2,
                      .Width = 1 + slot % 2,
                      .Depth = 1 + slot % 3});
  }
  return grid;
}

void BM_HomeFloorWalkVsListScan(benchmark::State& state) {
  const std::vector<THomeEntry> list = MakeList();
  const home_reference::TFakeHomeGrid grid = MakeGrid();
  THomeFloorWalk walk;
  std::vector<int32_t> order;
  THomeWalkSteps steps;
  // The kinds used are below 8, so index and kind pack into one distinct number: figure 3 gives 3
  // * 8 + 2 = 26.
  steps.Figure = [&order](THomeEntry& entry) { order.push_back(entry.Index * 8 + entry.Kind); };
  const auto ours = [&] {
    // The walk is kept between frames, so it must be emptied before the list is added again;
    // clearing and adding count in its time.
    walk.Clear();
    for (const THomeEntry& entry : list) walk.Add(entry);
    order.clear();
    walk.DrawScene(grid, 0, steps);
  };
  std::vector<THomeEntry> scanned;
  std::vector<int32_t> reference;
  const auto scan = [&] {
    // Each scan starts from a fresh copy of the list, and the copying counts in its time.
    scanned = list;
    reference = home_reference::ScanPerCell(scanned, grid.FloorCorner(0));
  };
  ours();
  scan();
  // The size check also catches an entry that both walks leave out, which equal orders alone would
  // not show.
  if (order != reference || order.size() != list.size()) {
    state.SkipWithError("the walks draw in different orders");
    return;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{};
  Clock::duration scanTime{};
  size_t frames = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    ours();
    const auto t1 = Clock::now();
    scan();
    const auto t2 = Clock::now();
    oursTime += t1 - t0;
    scanTime += t2 - t1;
    benchmark::DoNotOptimize(order.data());
    benchmark::DoNotOptimize(reference.data());
    ++frames;
  }
  const double o = std::chrono::duration<double, std::micro>(oursTime).count();
  const double r = std::chrono::duration<double, std::micro>(scanTime).count();
  state.counters["walk_us"] = o / static_cast<double>(frames);
  state.counters["list_scan_us"] = r / static_cast<double>(frames);
  // Above 1 the walk is the faster. The benchmark's own time per iteration covers both, so compare
  // by these counters.
  state.counters["list_scan_vs_walk"] = r / o;
}
BENCHMARK(BM_HomeFloorWalkVsListScan)->Unit(benchmark::kMillisecond);

}  // namespace
