// The path search's distance flood (breadth-first, each cell entered once) beside the plain
// recursive depth-first flood it replaces, over one 82 x 82 window of random walk grids:
// open, 10 % and 30 % walls, and a serpentine maze. The set-up asserts that both fill the
// same windows.
//   recursive_vs_ours   the recursive flood's time / ours (target >= 20)
// And a frame's burst of 50 server walks (6/1) through the dispatcher, each planning a
// path around walls, in ms against the 30 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/characters/path_reference.h"
#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/WalkMessages.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"

namespace {

using path_reference::TGridKind;

constexpr int kCentres = 64;

// Map lives on the heap because Area keeps a plain pointer to it: moving the case out of MakeCase
// leaves that pointer valid.
struct TFloodCase {
  std::unique_ptr<TMap> Map = std::make_unique<TMap>();
  TWalkArea Area;
  std::vector<std::pair<int32_t, int32_t>> Centres;
};

TFloodCase MakeCase(TGridKind kind) {
  TFloodCase c;
  std::mt19937 rng(11);
  for (auto& column : c.Map->WalkGrid) column.fill(0);
  path_reference::PaintGrid(*c.Map, kind, 100, 100, 200, rng);
  c.Area.Map = c.Map.get();
  c.Area.ViewX = 0;
  c.Area.ViewY = 0;
  c.Area.ScreenW = 800 * 20;
  c.Area.ScreenH = 600 * 20;
  for (int k = 0; k < kCentres; ++k) {
    int32_t x = 0;
    int32_t y = 0;
    // Draws a cell in 150 to 249 on both axes until one is not blocked, so no flood starts inside
    // a wall; centres may repeat. The loop ends only if that square has an open cell.
    do {
      x = 150 + static_cast<int32_t>(rng() % 100);
      y = 150 + static_cast<int32_t>(rng() % 100);
    } while (c.Area.CellBlocks(x, y));
    c.Centres.emplace_back(x, y);
  }
  return c;
}

void BM_FloodVsRecursive(benchmark::State& state) {
  const TGridKind kinds[] = {TGridKind::kOpen, TGridKind::kWalls10, TGridKind::kWalls30,
                             TGridKind::kSerpentine};
  const TFloodCase c = MakeCase(kinds[state.range(0)]);
  TPathWindow fast;
  TPathWindow reference;
  // An untimed pass compares the windows for every centre first. Both are refilled before each
  // flood, since cells left from the previous centre could otherwise remain.
  for (const auto& [x, y] : c.Centres) {
    fast.fill(kUnreached);
    reference.fill(kUnreached);
    FloodBreadthFirst(c.Area, fast, x, y, false);
    path_reference::RecursiveFlood(c.Area, reference, x, y, false);
    if (fast != reference) {
      state.SkipWithError("the floods differ");
      return;
    }
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{};
  Clock::duration recursive{};
  size_t floods = 0;
  for (auto _ : state) {
    for (const auto& [x, y] : c.Centres) {
      // Both spans cover the refill as well as the flood, and t1 closes the first and opens the
      // second. The time the library reports covers both floods, hence the separate sums.
      const auto t0 = Clock::now();
      fast.fill(kUnreached);
      FloodBreadthFirst(c.Area, fast, x, y, false);
      const auto t1 = Clock::now();
      reference.fill(kUnreached);
      path_reference::RecursiveFlood(c.Area, reference, x, y, false);
      const auto t2 = Clock::now();
      ours += t1 - t0;
      recursive += t2 - t1;
      benchmark::DoNotOptimize(fast.data());
      benchmark::DoNotOptimize(reference.data());
      ++floods;
    }
  }
  const double o = std::chrono::duration<double, std::micro>(ours).count();
  const double r = std::chrono::duration<double, std::micro>(recursive).count();
  // One count stands for a pair of floods, so both averages share the divisor: 10 iterations over
  // 64 centres divide by 640.
  state.counters["ours_us"] = o / static_cast<double>(floods);
  state.counters["recursive_us"] = r / static_cast<double>(floods);
  state.counters["recursive_vs_ours"] = r / o;
}
// The argument indexes kinds, so its range and the name's order must follow that array: 2 is the
// 30 % wall grid.
BENCHMARK(BM_FloodVsRecursive)
    ->DenseRange(0, 3)
    ->ArgName("open_w10_w30_serpentine")
    ->Unit(benchmark::kMillisecond);

void BM_FiftyServerWalksInAFrame(benchmark::State& state) {
  platform::FakeClock clock;
  platform::ScopedClock scoped(clock);
  auto map = std::make_unique<TMap>();
  Map = map.get();
  std::mt19937 rng(5);
  for (auto& column : map->WalkGrid) column.fill(0);
  path_reference::PaintGrid(*map, TGridKind::kWalls30, 40, 40, 120, rng);
  // Centres the view on the corner of cell (100, 100) at 20 pixels a cell: 2000 - 400 = 1600 and
  // 2000 - 300 = 1700.
  map->ViewX = 20 * 100 - 400;
  map->ViewY = 20 * 100 - 300;
  ScreenWidth = 800;
  ScreenHeight = 600;
  HalfScreenWidth = 400;
  HalfScreenHeight = 300;
  TPlayer player;
  g_Player = &player;
  CreateHumManage();
  for (int slot = 1; slot <= 50; ++slot) {
    auto figure = std::make_unique<TPlayers>(slot);
    figure->Id = 1000 + slot;
    g_Humans[static_cast<size_t>(slot)] = std::move(figure);
  }
  g_HumManage->UpdateTop();
  TFConnect connect;
  InstallWalkMessages(connect);
  std::vector<std::string> walks;
  for (int slot = 1; slot <= 50; ++slot) {
    TMessageWriter m;
    // The id must match the one given to the slot's figure above. Targets fall in columns 65 to
    // 134 and rows 75 to 124, 5 pixels into the cell; the largest, 20 * 134 + 5 = 2685, fits the
    // 16-bit word.
    m.Byte(1).Long(1000 + slot).Byte(static_cast<uint8_t>(slot % 8));
    m.Word(static_cast<uint16_t>(20 * (100 + static_cast<int>(rng() % 70) - 35) + 5));
    m.Word(static_cast<uint16_t>(20 * (100 + static_cast<int>(rng() % 50) - 25) + 5));
    walks.push_back(m.Take());
  }
  int32_t points = 0;
  for (auto _ : state) {
    // Puts the figures back at their starts, so each iteration plans from the same places rather
    // than from where the last burst left them. Slot 1 starts in column 100 + 7 - 20 = 87, at x
    // 1745. This reset is inside the timed loop.
    for (int slot = 1; slot <= 50; ++slot) {
      TPlayers* figure = SceneHuman(slot);
      figure->PosX = figure->TargetX = 20 * (100 + (slot * 7) % 41 - 20) + 5;
      figure->PosY = figure->TargetY = 20 * (100 + (slot * 11) % 31 - 15) + 5;
    }
    for (const std::string& walk : walks) connect.RevMessage(6, walk);
    points += SceneHuman(50)->PathCount;
  }
  benchmark::DoNotOptimize(points);
  state.counters["frame_ms"] = 30;
  // The figures go while the manager and the map still exist; the globals, which borrow this
  // function's locals, are cleared before those are destroyed.
  for (auto& slot : g_Humans) slot.reset();
  FreeHumManage();
  g_Player = nullptr;
  Map = nullptr;
}
BENCHMARK(BM_FiftyServerWalksInAFrame)->Unit(benchmark::kMillisecond);

}  // namespace
