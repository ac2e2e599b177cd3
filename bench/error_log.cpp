// The error log's cost per entry: a text that repeats, whose one line is rewritten with the
// count and times, beside a new text each time, whose line is appended (the reference). A
// peer that resends one bad message must cost the log no more than one that sends new ones.
// Each iteration writes 10,000 of each into a log folder of its own.
//   repeat_vs_new   a repeat's time / a new line's
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace {

constexpr int kEntries = 10'000;

void BM_RepeatedAndNewLines(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path root =
      fs::temp_directory_path() / ("client_bench_error_log_" + std::to_string(::getpid()));
  const fs::path previous = platform::ProgramFolder();
  using Clock = std::chrono::steady_clock;
  Clock::duration repeats{};
  Clock::duration news{};
  for (auto _ : state) {
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "repeat");
    fs::create_directories(root / "new");
    platform::SetProgramFolder(root / "repeat");
    TErrorLog repeating;
    const auto t0 = Clock::now();
    for (int i = 0; i < kEntries; ++i) repeating.Write("RevMessage-023: short message");
    const auto t1 = Clock::now();
    platform::SetProgramFolder(root / "new");
    TErrorLog fresh;
    const std::string text = "RevMessage-023: short message ";
    const auto t2 = Clock::now();
    for (int i = 0; i < kEntries; ++i) fresh.Write(text + std::to_string(i));
    const auto t3 = Clock::now();
    repeats += t1 - t0;
    news += t3 - t2;
  }
  platform::SetProgramFolder(previous);
  std::error_code ec;
  fs::remove_all(root, ec);
  const double r = std::chrono::duration<double, std::nano>(repeats).count();
  const double n = std::chrono::duration<double, std::nano>(news).count();
  const double entries = static_cast<double>(state.iterations()) * kEntries;
  state.counters["repeat_ns"] = r / entries;
  state.counters["new_ns"] = n / entries;
  state.counters["repeat_vs_new"] = r / n;
}
BENCHMARK(BM_RepeatedAndNewLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
