// The level an amount of experience reaches, as the status bar, the status window and the
// command bar's hint ask every frame: our walk over running sums made at load, beside the
// plain walk that sums the levels' powers again at every step (the reference). The set-up
// asserts that both give the same level for every experience step, before and after a
// rebirth.
//   sums_vs_ours   the plain walk's time / ours
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "characters/AC_Formula.h"
#include "characters/DZ_Calculate.h"
#include "datwriters/formula_writer.h"

namespace {

// The level walk summing every level's experience at each step.
int32_t PlainLevelFromExp(const TCalculator& calculator, int32_t exp, bool reborn, uint8_t start) {
  const int cap = reborn ? kRebornLevelCap : kLevelCap;
  auto total = [&](int count) {
    int64_t sum = 0;
    for (int level = 1; level <= count; ++level)
      sum += calculator.ExpForLevel(static_cast<uint8_t>(level), reborn);
    return sum;
  };
  int n = start;
  for (int steps = 0; total(n + 1) <= exp && n + 1 <= cap && steps < 65535; ++steps) ++n;
  return n;
}

void BM_LevelFromExp(benchmark::State& state) {
  TFormula formula;
  formula.LoadBytes(datwriters::MakeFormulaDat(datwriters::SampleFormula()));
  g_Formula = &formula;
  TCalculator calculator;
  // Amounts spread over the whole level range of both tables.
  std::vector<std::pair<int32_t, bool>> amounts;
  for (const bool reborn : {false, true}) {
    const int64_t top = std::min<int64_t>(calculator.TotalExp(200, reborn), INT32_MAX);
    for (int k = 0; k < 40; ++k) amounts.emplace_back(static_cast<int32_t>(top / 40 * k), reborn);
  }
  for (const auto& [exp, reborn] : amounts) {
    if (calculator.LevelFromExp(exp, reborn, 1) != PlainLevelFromExp(calculator, exp, reborn, 1)) {
      state.SkipWithError("the walks differ");
      g_Formula = nullptr;
      return;
    }
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{};
  Clock::duration plain{};
  size_t walks = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (const auto& [exp, reborn] : amounts)
      benchmark::DoNotOptimize(calculator.LevelFromExp(exp, reborn, 1));
    const auto t1 = Clock::now();
    for (const auto& [exp, reborn] : amounts)
      benchmark::DoNotOptimize(PlainLevelFromExp(calculator, exp, reborn, 1));
    const auto t2 = Clock::now();
    ours += t1 - t0;
    plain += t2 - t1;
    walks += amounts.size();
  }
  g_Formula = nullptr;
  const double o = std::chrono::duration<double, std::nano>(ours).count();
  const double p = std::chrono::duration<double, std::nano>(plain).count();
  state.counters["ours_ns"] = o / static_cast<double>(walks);
  state.counters["sums_ns"] = p / static_cast<double>(walks);
  state.counters["sums_vs_ours"] = p / o;
}
BENCHMARK(BM_LevelFromExp)->Unit(benchmark::kMillisecond);

}  // namespace
