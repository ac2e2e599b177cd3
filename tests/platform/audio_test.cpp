/*
 * Exercises the mixer, its streams and the media player on a null device, whose output the tests
 * pull themselves. Samples go from a MemoryWave into an AudioStream's buffer and from there,
 * scaled and summed, into the vector a test compares. Update tops up the buffers and Mix takes
 * frames out of them, so their order decides what is heard. Output is interleaved 16-bit stereo at
 * 44100 frames a second: frame n has its left sample at 2 * n. Stream positions are source bytes,
 * four per frame in the usual format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/media_player.h"
#include "platform/sdl/sdl_audio.h"

namespace audio_test {

namespace {

using platform::AudioDevice;
using platform::AudioStream;
using platform::WaveFormat;

// Derives the dependent fields: Pcm(2, 44100) has a block of 2 * 16 / 8 = 4 bytes and 44100 * 4 =
// 176400 bytes a second. Unplayable arguments pass through, so tests can build formats that
// SetWaveStream must refuse.
WaveFormat Pcm(uint16_t channels, uint32_t rate, uint16_t bits = 16) {
  const auto block = static_cast<uint16_t>(channels * bits / 8);
  return WaveFormat{1, channels, rate, rate * block, block, bits};
}

// PCM bytes in memory; counts the reads that start at position 0.
class MemoryWave : public platform::WaveStream {
 public:
  MemoryWave(WaveFormat format, std::vector<int16_t> samples)
      : format_(format), bytes_(samples.size() * 2) {
    // data() of an empty vector may be null, which memcpy must not be given even for zero bytes.
    if (!samples.empty()) std::memcpy(bytes_.data(), samples.data(), bytes_.size());
  }
  WaveFormat GetFormat() const override { return format_; }
  int64_t GetSize() const override { return static_cast<int64_t>(bytes_.size()); }
  int32_t Read(void* buffer, int32_t count) override {
    if (position_ == 0) ++readsAtStart;
    // Reads come up short at the end: with 400 bytes and position 398, a request for 10 gives 2,
    // and the next gives 0. `count` must not be negative, or the clamp bounds would be reversed.
    const int64_t n = std::clamp<int64_t>(GetSize() - position_, 0, count);
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return static_cast<int32_t>(n);
  }
  int readsAtStart = 0;

 private:
  WaveFormat format_;
  std::vector<uint8_t> bytes_;
};

// Stereo frames whose left sample is the frame number and right its negative, so every
// frame shows where it came from.
std::vector<int16_t> Ramp(int frames) {
  // The cast wraps above 32767, so the 44100-frame ramp used below is compared in its early frames
  // only.
  std::vector<int16_t> s;
  for (int i = 0; i < frames; ++i) {
    s.push_back(static_cast<int16_t>(i));
    s.push_back(static_cast<int16_t>(-i));
  }
  return s;
}

std::vector<int16_t> Constant(int frames, int16_t value) {
  return std::vector<int16_t>(static_cast<size_t>(frames) * 2, value);
}

struct AudioTest : ::testing::Test {
  // Mixes `frames` frames, topping the buffers up first as a frame does.
  std::vector<int16_t> Mix(int frames) {
    device->Update();
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    device->Mix(out.data(), frames);
    return out;
  }
  // A stream on the device with `wave` attached, kept until the test ends.
  AudioStream& StreamOf(MemoryWave& wave) {
    // The stream borrows `wave`, which the test still owns. Holding streams by pointer keeps the
    // returned reference valid when the vector grows.
    streams.push_back(std::make_unique<AudioStream>(*device));
    streams.back()->SetWaveStream(&wave);
    return *streams.back();
  }
  // Declared before `streams`, so the streams are destroyed first and the device after them.
  std::unique_ptr<AudioDevice> device = platform::MakeNullAudioDevice();
  std::vector<std::unique_ptr<AudioStream>> streams;
};

TEST_F(AudioTest, FullVolumePlaysTheSourceExactlyAndEndsAtItsSize) {
  const std::vector<int16_t> source = Ramp(3000);
  MemoryWave wave(Pcm(2, 44100), source);
  AudioStream& stream = StreamOf(wave);
  stream.Play();
  EXPECT_TRUE(stream.Playing());
  EXPECT_EQ(Mix(1000), std::vector<int16_t>(source.begin(), source.begin() + 2000));
  EXPECT_EQ(stream.Position(), 1000 * 4);
  // 2000 frames are left, so asking for 2500 reaches the end. The position stops at the source's
  // 12000 bytes and does not count the 500 silent frames.
  Mix(2500);
  EXPECT_FALSE(stream.Playing());
  EXPECT_EQ(stream.Position(), 3000 * 4);
  EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
}

// `left` and `right` are the factors expected for a volume and pan. A setting v scales by 10^(v /
// 2000), so -600 gives 10^-0.3 = 0.501187.
struct GainCase {
  int32_t volume;
  int32_t pan;
  double left;
  double right;
};

class GainTest : public AudioTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainTest, VolumeAndPanAreHundredthsOfADecibel) {
  const GainCase c = GetParam();
  MemoryWave wave(Pcm(2, 44100), Constant(100, 20000));
  AudioStream& stream = StreamOf(wave);
  stream.SetVolume(c.volume);
  stream.SetPan(c.pan);
  stream.Play();
  // A positive pan lowers the left side and a negative one the right, on top of the volume: -600
  // with -600 leaves the right at 10^-0.6 = 0.251189. At -10000, 20000 shrinks to 0.2, less than
  // one sample step.
  const std::vector<int16_t> out = Mix(10);
  EXPECT_NEAR(out[0], 20000 * c.left, 2) << c.volume << " " << c.pan;
  EXPECT_NEAR(out[1], 20000 * c.right, 2) << c.volume << " " << c.pan;
}

INSTANTIATE_TEST_SUITE_P(
    Gains, GainTest,
    ::testing::Values(GainCase{0, 0, 1.0, 1.0}, GainCase{-600, 0, 0.501187, 0.501187},
                      GainCase{0, -600, 1.0, 0.501187}, GainCase{0, 1000, 0.316228, 1.0},
                      GainCase{-2000, 0, 0.1, 0.1}, GainCase{-10000, 0, 0.0, 0.0},
                      GainCase{-20000, 0, 0.0, 0.0}, GainCase{0, 10000, 0.0, 1.0},
                      GainCase{-600, -600, 0.501187, 0.251189}));

TEST_F(AudioTest, VolumeAndPanAreClampedToTheirRanges) {
  AudioStream stream(*device);
  stream.SetVolume(-12000);
  stream.SetPan(20000);
  EXPECT_EQ(stream.Volume(), -10000);
  EXPECT_EQ(stream.Pan(), 10000);
  // The top of the range is 0, so a stream can be weakened but not boosted.
  stream.SetVolume(50);
  EXPECT_EQ(stream.Volume(), 0);
}

TEST_F(AudioTest, APositionJumpInPlayGoesOnFromThereAtOnce) {
  MemoryWave wave(Pcm(2, 44100), Ramp(20000));
  AudioStream& stream = StreamOf(wave);
  stream.Play();
  Mix(100);
  // The buffer already holds frames from 100 on. They must be dropped, or the next mix would play
  // them before frame 8000.
  stream.SetPosition(8000 * 4);
  EXPECT_EQ(stream.Position(), 8000 * 4);
  std::vector<int16_t> out(4);
  device->Mix(out.data(), 2);  // no top-up in between: the move filled the buffer itself
  EXPECT_EQ(out, (std::vector<int16_t>{8000, -8000, 8001, -8001}));
}

TEST_F(AudioTest, PositionIsClampedAndMovedDownToAWholeFrame) {
  MemoryWave wave(Pcm(2, 44100), Ramp(100));
  AudioStream& stream = StreamOf(wave);
  // Byte 167 lies three bytes into frame 41 and goes down to 164. Reading from inside a frame
  // would split samples and mix up the channels.
  stream.SetPosition(41 * 4 + 3);
  EXPECT_EQ(stream.Position(), 41 * 4);
  stream.SetPosition(1000000);
  EXPECT_EQ(stream.Position(), 100 * 4);
  stream.SetPosition(-5);
  EXPECT_EQ(stream.Position(), 0);
}

TEST_F(AudioTest, ALoopedStreamRestartsByReadingAtPositionZero) {
  MemoryWave wave(Pcm(2, 44100), Ramp(1000));
  AudioStream& stream = StreamOf(wave);
  stream.SetLooped(true);
  stream.Play();
  // 2500 frames are two passes and half of a third: output frame 1000 is source frame 0 again. The
  // position counts within the pass, 2500 - 2000 = 500 frames.
  const std::vector<int16_t> out = Mix(2500);
  EXPECT_EQ(out[2 * 999], 999);
  EXPECT_EQ(out[2 * 1000], 0);
  EXPECT_EQ(out[2 * 1500], 500);
  EXPECT_EQ(out[2 * 2499], 499);
  EXPECT_TRUE(stream.Playing());
  EXPECT_EQ(stream.Position(), 500 * 4);
  // A lower bound, since the buffer reads ahead and may have begun further passes.
  EXPECT_GE(wave.readsAtStart, 3);
  stream.SetLooped(false);
  Mix(30000);
  EXPECT_FALSE(stream.Playing());
}

TEST_F(AudioTest, ClearingLoopedEndsTheStreamAfterThePassItPlays) {
  MemoryWave wave(Pcm(2, 44100), Ramp(1000));
  AudioStream& stream = StreamOf(wave);
  stream.SetLooped(true);
  stream.Play();
  Mix(1200);  // the buffer holds many passes ahead by now
  stream.SetLooped(false);
  // 1200 frames put playback 200 into the second pass, so 800 remain. Silence from output frame
  // 800 on shows that passes already buffered are not heard.
  const std::vector<int16_t> out = Mix(1000);
  EXPECT_EQ(out[2 * 799], 999);
  EXPECT_EQ(out[2 * 800], 0);
  EXPECT_FALSE(stream.Playing());
  EXPECT_EQ(stream.Position(), 1000 * 4);
}

TEST_F(AudioTest, LoopedSetRightAfterPlayKeepsAShortStreamGoing) {
  MemoryWave wave(Pcm(2, 44100), Ramp(100));
  AudioStream& stream = StreamOf(wave);
  stream.Play();  // reads the whole of it at once
  // The source is used up before looping is switched on, so switching it on must also revive the
  // reading. Output frame 230 is then 30 into the third pass.
  stream.SetLooped(true);
  const std::vector<int16_t> out = Mix(250);
  EXPECT_EQ(out[2 * 230], 30);
  EXPECT_TRUE(stream.Playing());
}

TEST_F(AudioTest, ALoopedSourceOfLessThanOneFrameEndsInsteadOfSpinning) {
  // A frame takes 4 bytes, so neither size holds one. Rewinding gives nothing to play, and a fill
  // that repeats until the buffer is full would not return.
  for (const int64_t bytes : {0, 2}) {
    MemoryWave wave(Pcm(2, 44100), std::vector<int16_t>(static_cast<size_t>(bytes / 2), 5));
    AudioStream& stream = StreamOf(wave);
    stream.SetLooped(true);
    stream.Play();
    EXPECT_EQ(Mix(10), std::vector<int16_t>(20, 0));
    EXPECT_FALSE(stream.Playing()) << bytes;
  }
}

TEST_F(AudioTest, MasterGainScalesEverything) {
  MemoryWave wave(Pcm(2, 44100), Constant(100, 20000));
  AudioStream& stream = StreamOf(wave);
  stream.Play();
  device->SetMasterGain(0.8);
  EXPECT_NEAR(Mix(1)[0], 16000, 1);
  device->SetMasterGain(2.0);  // never above full
  EXPECT_DOUBLE_EQ(device->MasterGain(), 1.0);
}

TEST_F(AudioTest, StreamsAddUpAndTheSumIsClipped) {
  MemoryWave a(Pcm(2, 44100), Constant(100, 30000));
  MemoryWave b(Pcm(2, 44100), Constant(100, 30000));
  AudioStream& sa = StreamOf(a);
  AudioStream& sb = StreamOf(b);
  sb.SetVolume(-10000);
  sa.Play();
  sb.Play();
  EXPECT_EQ(Mix(1)[0], 30000);
  // At full volume the sum is 60000, which would wrap to -5536 if it were cut to 16 bits instead
  // of clipped.
  sb.SetVolume(0);
  EXPECT_EQ(Mix(1)[0], 32767);
}

TEST_F(AudioTest, StopKeepsThePositionAndPlayGoesOnFromIt) {
  MemoryWave wave(Pcm(2, 44100), Ramp(5000));
  AudioStream& stream = StreamOf(wave);
  stream.Play();
  Mix(300);
  stream.Stop();
  EXPECT_FALSE(stream.Playing());
  // Counts what was mixed, not what was read ahead, so Play can resume at frame 300.
  EXPECT_EQ(stream.Position(), 300 * 4);
  EXPECT_EQ(Mix(1)[0], 0);
  stream.Play();
  EXPECT_EQ(Mix(1)[0], 300);
}

TEST_F(AudioTest, AStreamThatEndedIsNotStartedAgainByAMove) {
  MemoryWave wave(Pcm(2, 44100), Ramp(100));
  AudioStream& stream = StreamOf(wave);
  stream.Play();
  Mix(200);
  ASSERT_FALSE(stream.Playing());
  // Moving back makes data available again, but starting is left to Play.
  stream.SetPosition(0);
  EXPECT_FALSE(stream.Playing());
  EXPECT_EQ(Mix(1)[0], 0);
  stream.Play();
  EXPECT_TRUE(stream.Playing());
}

TEST_F(AudioTest, AnEmptyBufferIsSilenceAndTheStreamGoesOnPlaying) {
  MemoryWave wave(Pcm(2, 44100), Ramp(44100));
  AudioStream stream(*device);
  // 100 ms at 44100 is 4410 frames, fewer than the 8000 mixed below.
  stream.SetBufferLength(100);
  stream.SetWaveStream(&wave);
  stream.Play();
  std::vector<int16_t> out(2 * 8000);
  device->Mix(out.data(), 8000);  // more than the buffer holds, without a top-up
  EXPECT_EQ(out[2 * 4409], 4409);
  EXPECT_EQ(out[2 * 4410], 0);
  EXPECT_TRUE(stream.Playing());
  // The gap cost no source frames: playback resumes at 4410, not at 8000.
  EXPECT_EQ(Mix(1)[0], 4410);
}

TEST_F(AudioTest, PlayWithoutAWaveStreamRaises) {
  AudioStream stream(*device);
  EXPECT_THROW(stream.Play(), std::runtime_error);
}

TEST_F(AudioTest, FormatsThatCannotBePlayedAreRefusedAndLeaveNoWaveStream) {
  MemoryWave good(Pcm(2, 44100), Ramp(10));
  // In turn: a first field other than 1 with 32 bits, 24 bits, a rate of 0, three channels, and a
  // block of 6 bytes where two 16-bit channels make 4.
  for (const WaveFormat& bad : {WaveFormat{3, 2, 44100, 352800, 8, 32}, Pcm(2, 44100, 24),
                                Pcm(2, 0), Pcm(3, 44100), WaveFormat{1, 2, 44100, 0, 6, 16}}) {
    AudioStream stream(*device);
    // A good source goes in first, so the null check below shows that a refused change drops the
    // old source too.
    stream.SetWaveStream(&good);
    MemoryWave wave(bad, Ramp(10));
    EXPECT_THROW(stream.SetWaveStream(&wave), std::runtime_error);
    EXPECT_EQ(stream.GetWaveStream(), nullptr);
  }
}

TEST_F(AudioTest, OtherRatesAndMonoGoThroughTheConverter) {
  MemoryWave wave(Pcm(1, 22050), Constant(22050 / 2, 10000));  // one second of mono
  AudioStream& stream = StreamOf(wave);
  stream.Play();
  // 4410 output frames last 100 ms, which is 2205 source frames of 2 bytes. The position counts
  // source bytes, not converted ones.
  const std::vector<int16_t> out = Mix(4410);
  EXPECT_NEAR(out[2 * 2000], 10000, 30);  // the resampler's filter ripples a little
  EXPECT_EQ(out[2 * 2000], out[2 * 2000 + 1]);
  // 100 ms of the source has been played, give or take the converter's few frames.
  EXPECT_NEAR(static_cast<double>(stream.Position()), 2205 * 2, 64);
  for (int i = 0; i < 10; ++i) Mix(10000);
  EXPECT_FALSE(stream.Playing());
  EXPECT_EQ(stream.Position(), 44100);
}

TEST_F(AudioTest, EightBitSourcesPlay) {
  // Both bytes are equal, so byte order has no effect. 8-bit PCM centres on 128: 192 - 128 = 64,
  // which scales to 64 * 256 = 16384.
  std::vector<int16_t> bytes(200, static_cast<int16_t>(0xC0C0));  // unsigned 0xC0 = +64
  MemoryWave wave(Pcm(2, 44100, 8), bytes);
  AudioStream& stream = StreamOf(wave);
  stream.Play();
  EXPECT_NEAR(Mix(10)[4], 64 * 256, 300);
}

TEST_F(AudioTest, AStreamOutlivingItsDeviceStaysSilent) {
  MemoryWave wave(Pcm(2, 44100), Ramp(10));
  auto stream = std::make_unique<AudioStream>(*device);
  stream->SetWaveStream(&wave);
  // The fixture's Mix goes through `device` and cannot be used from here on. The calls below must
  // neither raise nor start anything.
  device.reset();
  stream->Play();
  EXPECT_FALSE(stream->Playing());
  stream->SetPosition(4);
  stream->Stop();
}

TEST_F(AudioTest, TheMediaPlayerPlaysOneFileInMilliseconds) {
  platform::TMediaPlayer player;
  player.FileName = "a.wav";
  EXPECT_THROW(player.Open(), std::runtime_error);
  EXPECT_THROW(player.Play(), std::runtime_error);
  player.Stop();  // nothing open: nothing to stop

  std::vector<std::string> opened;
  // Bind supplies the device and the function that turns a name into a stream. 4410 frames make
  // the length of 100 ms, and 90 ms falls on frame 90 * 44.1 = 3969.
  player.Bind(device.get(), [&](const std::string& name) -> std::unique_ptr<platform::WaveStream> {
    opened.push_back(name);
    return std::make_unique<MemoryWave>(Pcm(2, 44100), Ramp(4410));
  });
  player.Open();
  EXPECT_EQ(opened, std::vector<std::string>{"a.wav"});
  EXPECT_EQ(player.Length(), 100u);
  player.Play();
  Mix(2205);
  EXPECT_EQ(player.Position(), 50u);
  player.SetPosition(90);
  EXPECT_EQ(Mix(1)[0], 3969);
  Mix(1000);
  EXPECT_EQ(player.Position(), player.Length());
  player.SetPosition(player.Start());
  player.Play();
  EXPECT_TRUE(player.Playing());
  player.Bind(nullptr, {});
  EXPECT_FALSE(player.IsOpen());
}

TEST_F(AudioTest, TheMediaPlayerRaisesWhenTheFileCannotBeOpened) {
  platform::TMediaPlayer player;
  player.Bind(device.get(), [](const std::string&) -> std::unique_ptr<platform::WaveStream> {
    throw std::runtime_error("missing");
  });
  // The opener's failure has to surface from Open and leave the player closed.
  EXPECT_THROW(player.Open(), std::runtime_error);
  EXPECT_FALSE(player.IsOpen());
}

}  // namespace

}  // namespace audio_test
