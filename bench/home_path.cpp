// The home path search as the game runs it (only the written nodes of the work table
// cleared, each node inserted into the open list in order) beside the plain form (the whole
// 101 x 101 table cleared and the open list sorted again after every insertion), over random
// house floors with 10 % and 30 % of their cells covered. The set-up asserts that both give
// the same path for every start and goal.
//   plain_vs_ours   the plain form's time / ours
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <utility>
#include <vector>

#include "housing/RE_Furniture.h"
#include "housing/RE_FurniturePath.h"

namespace {

struct TFloorCase {
  TRE_FurnitureMng Grid;
  std::vector<std::pair<TPoint, TPoint>> Walks;
};

TFloorCase MakeCase(int coveredPercent) {
  TFloorCase c;
  c.Grid.StandardSetup(nullptr);
  std::mt19937 rng(7);
  for (int x = 29; x <= 44; ++x)
    for (int y = 27; y <= 50; ++y)
      if (static_cast<int>(rng() % 100) < coveredPercent) c.Grid.SetCellOwner({x, y, 1}, 1, 0);
  const auto freeCell = [&] {
    TPoint p;
    do {
      p = {29 + static_cast<int32_t>(rng() % 16), 27 + static_cast<int32_t>(rng() % 24)};
    } while (c.Grid.GetCellOwner({p.X, p.Y, 1}, 0) != 0);
    return p;
  };
  for (int k = 0; k < 64; ++k) c.Walks.emplace_back(freeCell(), freeCell());
  return c;
}

std::vector<TPoint> Run(THomePathSearch& search, TPoint from, TPoint to) {
  const int n = search.Run(from, to, 1);
  const TPoint* p = search.Points();
  return {p + 1, p + 1 + n};
}

void BM_HomePath(benchmark::State& state) {
  const TFloorCase c = MakeCase(static_cast<int>(state.range(0)));
  THomePathSearch ours(false);
  THomePathSearch plain(true);
  for (THomePathSearch* s : {&ours, &plain}) {
    s->Reset(c.Grid, 0);
    s->SetView(-5000, -5000, 10000, 10000);
  }
  for (const auto& [from, to] : c.Walks) {
    if (Run(ours, from, to) != Run(plain, from, to)) {
      state.SkipWithError("the two searches give different paths");
      return;
    }
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{};
  Clock::duration plainTime{};
  for (auto _ : state) {
    for (const auto& [from, to] : c.Walks) {
      const auto t0 = Clock::now();
      benchmark::DoNotOptimize(ours.Run(from, to, 1));
      const auto t1 = Clock::now();
      benchmark::DoNotOptimize(plain.Run(from, to, 1));
      const auto t2 = Clock::now();
      oursTime += t1 - t0;
      plainTime += t2 - t1;
    }
  }
  state.counters["plain_vs_ours"] =
      oursTime.count() == 0 ? 0.0 : static_cast<double>(plainTime.count()) / oursTime.count();
}
BENCHMARK(BM_HomePath)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
