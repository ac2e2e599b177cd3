#pragma once
// The share of the 30 ms frame that a benchmarked step takes.
#include <chrono>

#include <benchmark/benchmark.h>

namespace bench_support {

// Runs `step` for every iteration and notes its mean time as a share of the 30 ms frame
// (the counter share_of_30ms_frame).
template <typename Step>
void Measure(benchmark::State& state, Step step) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) step();
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  state.counters["share_of_30ms_frame"] = spent.count() / double(state.iterations()) / 0.030;
}

}  // namespace bench_support
