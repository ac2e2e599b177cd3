// The MP3 player's costs against plain references in the same run:
// - one frame's top-up of a playing MP3 (the media player's stream filled for 30 ms and
//   mixed on the null output) against libmpg123 decoding the same 30 ms of samples alone;
//     mpg123_vs_frame   libmpg123's time / the frame's (the frame's cost beside the decode);
//     frame_us          one frame's top-up, far under the 30 ms of a frame;
// - the tag reader on a 5 MB file against reading that file whole;
//     whole_vs_tags     the whole read's time / the tag read's (target well above 1).
#include <mpg123.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/files.h"
#include "platform/media_player.h"
#include "platform/mp3_info.h"
#include "platform/sdl/sdl_audio.h"
#include "soundwriters/sound_writers.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int32_t kFrameSamples = 1323;  // 30 ms at 44,100 Hz

std::filesystem::path WriteTemp(const std::string& name, const std::string& bytes) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + name);
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file;
}

void BM_FrameTopUpVsMpg123(benchmark::State& state) {
  const std::filesystem::path file =
      WriteTemp("bench_mp3_stream.mp3",
                soundwriters::MakeMp3(2, 44100, soundwriters::Sine(2, 44100, 44100 * 10, 440.0)));
  auto device = platform::MakeNullAudioDevice();
  platform::TMediaPlayer player;
  player.Bind(device.get(), [](const std::string&) { return nullptr; });
  player.FileName = file.string();
  player.Open();
  player.Play();
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  mpg123_open(mh, file.c_str());
  std::vector<int16_t> out(kFrameSamples * 2);
  std::vector<unsigned char> pcm(kFrameSamples * 4);
  Clock::duration frame{}, reference{};
  for (auto _ : state) {
    if (!player.Playing()) {
      player.SetPosition(0);
      player.Play();
    }
    const auto t0 = Clock::now();
    device->Update();
    device->Mix(out.data(), kFrameSamples);
    const auto t1 = Clock::now();
    size_t done = 0;
    if (mpg123_read(mh, pcm.data(), pcm.size(), &done) != MPG123_OK) mpg123_seek(mh, 0, SEEK_SET);
    const auto t2 = Clock::now();
    frame += t1 - t0;
    reference += t2 - t1;
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(pcm.data());
  }
  mpg123_close(mh);
  mpg123_delete(mh);
  const double f = std::chrono::duration<double, std::micro>(frame).count();
  const double r = std::chrono::duration<double, std::micro>(reference).count();
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = f / n;
  state.counters["mpg123_us"] = r / n;
  state.counters["mpg123_vs_frame"] = r / f;
  std::filesystem::remove(file);
}
BENCHMARK(BM_FrameTopUpVsMpg123)->Unit(benchmark::kMicrosecond);

void BM_TagReadVsWholeRead(benchmark::State& state) {
  std::string bytes = soundwriters::MakeId3v2(3, {{"TIT2", 0, "Bench"}, {"TPE1", 0, "Band"}});
  const std::string audio =
      soundwriters::MakeMp3(2, 44100, soundwriters::Sine(2, 44100, 44100 * 4, 440.0));
  while (bytes.size() < (5u << 20)) bytes += audio;
  bytes += soundwriters::MakeId3v1("Bench", "Band", "");
  const std::filesystem::path file = WriteTemp("bench_mp3_tags.mp3", bytes);
  platform::TMp3Info reader;
  std::string whole;
  Clock::duration tags{}, read{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    reader.SetFileName(file);
    const auto t1 = Clock::now();
    platform::ReadWholeFile(file, whole);
    const auto t2 = Clock::now();
    if (reader.Title() != "Bench" || whole.size() != bytes.size()) state.SkipWithError("bad read");
    tags += t1 - t0;
    read += t2 - t1;
  }
  const double t = std::chrono::duration<double, std::micro>(tags).count();
  const double w = std::chrono::duration<double, std::micro>(read).count();
  const double n = static_cast<double>(state.iterations());
  state.counters["tags_us"] = t / n;
  state.counters["whole_us"] = w / n;
  state.counters["whole_vs_tags"] = w / t;
  std::filesystem::remove(file);
}
BENCHMARK(BM_TagReadVsWholeRead)->Unit(benchmark::kMicrosecond);

}  // namespace
