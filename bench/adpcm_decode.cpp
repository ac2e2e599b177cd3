// One second of 44,100 Hz stereo Microsoft ADPCM (encoded by libsndfile) read whole through
// our wave stream (open, the RIFF walk, block decoding), beside libsndfile's plain decode of
// the same file (open and read all).
//   sndfile_vs_ours   libsndfile's time / ours (target >= 1)
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "sound/wb_WaveStream.h"
#include "soundwriters/sound_writers.h"

namespace {

void BM_AdpcmVsSndfile(benchmark::State& state) {
  const std::string file =
      soundwriters::MakeAdpcmWave(2, 44100, soundwriters::Sine(2, 44100, 44100, 440.0));
  std::vector<int16_t> pcm(2 * 44100 + 4096);
  using Clock = std::chrono::steady_clock;
  Clock::duration ours{}, sndfile{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::istringstream in(file);
    Twb_WaveStream wave(in);
    wave.Open();
    const int32_t got = wave.Read(pcm.data(), static_cast<int32_t>(pcm.size() * 2));
    const auto t1 = Clock::now();
    const std::vector<int16_t> reference = soundwriters::SndfileDecode(file);
    const auto t2 = Clock::now();
    if (got < 2 * 2 * 44100 || reference.size() < 2 * 44100) state.SkipWithError("short decode");
    ours += t1 - t0;
    sndfile += t2 - t1;
    benchmark::DoNotOptimize(pcm.data());
    benchmark::ClobberMemory();
  }
  const double o = std::chrono::duration<double, std::micro>(ours).count();
  const double r = std::chrono::duration<double, std::micro>(sndfile).count();
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = o / n;
  state.counters["sndfile_us"] = r / n;
  state.counters["sndfile_vs_ours"] = r / o;
}
BENCHMARK(BM_AdpcmVsSndfile)->Unit(benchmark::kMicrosecond);

}  // namespace
