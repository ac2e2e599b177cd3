// The SDL output opens on a driver that works and refuses one that does not; closing it
// while a stream plays stops the callback before the mixer goes.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace sdl_audio_test {

namespace {

class SilenceWave : public platform::WaveStream {
 public:
  platform::WaveFormat GetFormat() const override {
    return platform::WaveFormat{1, 2, 22050, 88200, 4, 16};
  }
  int64_t GetSize() const override { return 88200; }
  int32_t Read(void* buffer, int32_t count) override {
    const auto n = static_cast<int32_t>(std::min<int64_t>(count, GetSize() - position_));
    std::memset(buffer, 0, static_cast<size_t>(n));
    position_ += n;
    return n;
  }
};

TEST(SdlAudioTest, OpensOnTheDummyDriverAndClosesWhilePlaying) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  std::string error;
  auto device = platform::OpenSdlAudioDevice(&error);
  ASSERT_NE(device, nullptr) << error;
  SilenceWave wave;
  platform::AudioStream stream(*device);
  stream.SetWaveStream(&wave);
  stream.Play();
  device->Update();
  EXPECT_TRUE(stream.Playing());
  device.reset();
  EXPECT_FALSE(stream.Playing());
}

TEST(SdlAudioTest, ADriverThatCannotOpenGivesNoDeviceAndAReason) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  std::string error;
  EXPECT_EQ(platform::OpenSdlAudioDevice(&error), nullptr);
  EXPECT_FALSE(error.empty());
  SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);
}

}  // namespace

}  // namespace sdl_audio_test
