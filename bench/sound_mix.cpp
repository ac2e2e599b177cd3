// Mixing 25 playing streams (one second each, 44,100 Hz stereo, varied volumes and pans) for
// one second in the output's 1,024-frame pieces, beside SDL's SDL_MixAudioFormat adding the
// same 25 buffers into one. The buffers are filled again between iterations, untimed.
//   sdl_vs_ours   SDL's time / ours (target >= 1)
#include <SDL.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/audio.h"
#include "platform/sdl/sdl_audio.h"
#include "soundwriters/sound_writers.h"

namespace {

constexpr int kStreams = 25;
constexpr int kFrames = 44100;
// A second is not a whole number of pieces: 43 of them cover 44,032 frames, and the last one holds
// the remaining 68.
constexpr int kPiece = 1024;

class MemoryWave : public platform::WaveStream {
 public:
  explicit MemoryWave(std::vector<int16_t> samples) : samples_(std::move(samples)) {}
  platform::WaveFormat GetFormat() const override {
    return platform::WaveFormat{1, 2, 44100, 176400, 4, 16};
  }
  int64_t GetSize() const override { return static_cast<int64_t>(samples_.size() * 2); }
  // Counts in bytes from position_, which the base class keeps. The count is cut to what is left,
  // so a read at the end copies nothing and returns 0.
  int32_t Read(void* buffer, int32_t count) override {
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, GetSize() - position_));
    std::memcpy(buffer, reinterpret_cast<const char*>(samples_.data()) + position_,
                static_cast<size_t>(n));
    position_ += n;
    return n;
  }
  const std::vector<int16_t>& Samples() const { return samples_; }

 private:
  std::vector<int16_t> samples_;
};

void BM_MixVsSdlMixAudioFormat(benchmark::State& state) {
  auto device = platform::MakeNullAudioDevice();
  // The streams hold raw pointers to these waves, so the waves are declared first and destroyed
  // after them. Each sits behind its own unique_ptr, so its address stays put while the vector
  // grows.
  std::vector<std::unique_ptr<MemoryWave>> waves;
  std::vector<std::unique_ptr<platform::AudioStream>> streams;
  for (int i = 0; i < kStreams; ++i) {
    waves.push_back(std::make_unique<MemoryWave>(
        soundwriters::Sine(2, 44100, kFrames, 110.0 + 37.0 * i, 1200.0)));
    auto stream = std::make_unique<platform::AudioStream>(*device);
    stream->SetBufferLength(1000);
    stream->SetWaveStream(waves.back().get());
    // Volumes cycle through 0 to -600 and pans through -800 to 800. As 7 and 5 share no factor, no
    // two of the 25 streams get the same pair; stream 8 has -100 and 400.
    stream->SetVolume(-100 * (i % 7));
    stream->SetPan(400 * (i % 5) - 800);
    stream->Play();
    streams.push_back(std::move(stream));
  }
  std::vector<int16_t> out(static_cast<size_t>(kFrames) * 2);
  std::vector<int16_t> reference(out.size());
  using Clock = std::chrono::steady_clock;
  // Summed by hand because the library's own time for an iteration also takes in the refill and
  // both mixes.
  Clock::duration ours{}, sdl{};
  for (auto _ : state) {
    for (auto& stream : streams) stream->SetPosition(0);  // refills the buffers, untimed
    const auto t0 = Clock::now();
    for (int at = 0; at < kFrames; at += kPiece) {
      device->Mix(out.data() + at * 2, std::min(kPiece, kFrames - at));
    }
    const auto t1 = Clock::now();
    for (int at = 0; at < kFrames; at += kPiece) {
      const int frames = std::min(kPiece, kFrames - at);
      auto* dst = reinterpret_cast<Uint8*>(reference.data() + at * 2);
      // SDL adds into what the destination already holds, so each piece must start from silence,
      // or the sums of the previous iteration would stay in it. A stereo 16-bit frame is 4 bytes.
      std::memset(dst, 0, static_cast<size_t>(frames) * 4);
      for (const auto& wave : waves) {
        SDL_MixAudioFormat(dst, reinterpret_cast<const Uint8*>(wave->Samples().data() + at * 2),
                           AUDIO_S16LSB, static_cast<Uint32>(frames) * 4, SDL_MIX_MAXVOLUME);
      }
    }
    const auto t2 = Clock::now();
    ours += t1 - t0;
    sdl += t2 - t1;
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(reference.data());
    benchmark::ClobberMemory();
  }
  const double o = std::chrono::duration<double, std::micro>(ours).count();
  const double r = std::chrono::duration<double, std::micro>(sdl).count();
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_us"] = o / n;
  state.counters["sdl_us"] = r / n;
  // Both totals cover the same iterations, so no division by n is needed: 300 against 200 gives
  // 1.5.
  state.counters["sdl_vs_ours"] = r / o;
}
BENCHMARK(BM_MixVsSdlMixAudioFormat)->Unit(benchmark::kMillisecond);

}  // namespace
