// Wave streams: the RIFF walk as it stands (no pad byte, "fact" only after a tag-2 "fmt "),
// PCM handed out as stored, Microsoft ADPCM decoded by the file's own coefficients, and
// every size bounded by the file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/temp_folder.h"
#include "platform/sdl/sdl_audio.h"
#include "sound/wb_WaveStream.h"
#include "sound_fixture.h"
#include "soundwriters/sound_writers.h"
#include "support/ByteStream.h"
#include "support/assertion.h"

namespace wave_stream_test {

namespace {

using testing_support::WaveErrorOf;

using soundwriters::MakeRiff;
using soundwriters::PcmFormat;
using soundwriters::RiffChunk;

// A wave stream over bytes in memory.
struct MemoryWave {
  // wave is built on a reference to in, so in must stay declared first: members are initialised in
  // declaration order and destroyed in reverse.
  explicit MemoryWave(std::string bytes) : in(std::move(bytes)), wave(in) {}
  std::istringstream in;
  Twb_WaveStream wave;
};

std::string Samples(const std::vector<int16_t>& samples) {
  std::string out;
  TByteWriter w(out);
  for (const int16_t s : samples) w.PutI16(s);
  return out;
}

// Reads until a read returns less than was asked for, so a short read counts as the end of the
// sound. When the size is an exact multiple of piece, one more read returning 0 ends the loop.
// piece is in bytes and must be even and above 0; with 0 the loop would not end.
std::vector<int16_t> ReadAll(Twb_WaveStream& wave, int32_t piece = 4096) {
  std::vector<int16_t> out;
  std::vector<int16_t> buffer(static_cast<size_t>(piece) / 2);
  for (;;) {
    const int32_t got = wave.Read(buffer.data(), piece);
    out.insert(out.end(), buffer.begin(), buffer.begin() + got / 2);
    if (got < piece) return out;
  }
}

// A tag-2 "fmt " chunk.
struct AdpcmFormat {
  uint16_t channels = 1;
  uint32_t rate = 22050;
  // Follows from the other fields: 22050 * 512 / 1012, rounded down. A test that changes the block
  // size sets this field too.
  uint32_t avgBytesPerSec = 11155;
  uint16_t blockAlign = 512;
  uint16_t bits = 4;
  // A mono block of 512 bytes has 7 header bytes, which carry two samples, and 505 bytes of two
  // codes each: 2 + 1010 = 1012. Opening checks this relation, so blockAlign and channels can't be
  // changed alone.
  uint16_t samplesPerBlock = 1012;
  // The seven standard pairs of Microsoft ADPCM, in units of 1/256. The first weighs the newer
  // sample, the second the older: (256, 0) repeats the last sample, (512, -256) continues the line
  // through the last two.
  std::vector<std::pair<int16_t, int16_t>> coefficients = {
      {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  // Coefficient pairs announced beyond those written.
  uint16_t extraCount = 0;

  std::string Bytes() const {
    std::string out;
    TByteWriter w(out);
    w.PutU16(2);
    w.PutU16(channels);
    w.PutU32(rate);
    w.PutU32(avgBytesPerSec);
    w.PutU16(blockAlign);
    w.PutU16(bits);
    // Size of the extension: 2 bytes of samples per block, 2 of pair count and 4 for each pair
    // written, so 32 for seven pairs.
    w.PutU16(static_cast<uint16_t>(4 + 4 * coefficients.size()));
    w.PutU16(samplesPerBlock);
    // extraCount raises only this count and not the size above, so the chunk can announce more
    // pairs than it holds.
    w.PutU16(static_cast<uint16_t>(coefficients.size() + extraCount));
    for (const auto& [c1, c2] : coefficients) {
      w.PutI16(c1);
      w.PutI16(c2);
    }
    return out;
  }
};

// The count is in frames, one sample for each channel, and not in bytes: 1012 mono frames decode
// to 2024 bytes.
std::string Fact(uint32_t frames) {
  std::string out;
  TByteWriter(out).PutU32(frames);
  return out;
}

// Six samples make 12 bytes, or three stereo frames; 12 is therefore the size expected wherever
// the walk finds this chunk.
const std::string kPcmData = Samples({1, -1, 2, -2, 3, -3});

struct WalkCase {
  const char* name;
  std::string file;
  const char* error;  // nullptr: opens
  // What GetSize() gives after opening, in decoded bytes; not looked at when error is set.
  int64_t size;
};

// Three outcomes are told apart: a file that opens with its sound, one that opens with size 0
// because the walk found no usable data or frame count, and one that is refused. A pad byte gives
// size 0 since it is taken for the first byte of the next chunk's id, so "data" is no longer
// recognised.
std::vector<WalkCase> WalkCases() {
  const std::string fmt = PcmFormat(2, 44100, 16);
  const std::string adpcm = AdpcmFormat{}.Bytes();
  // Exactly one block of the default format. It holds 1012 frames at most, so a "fact" of
  // 4000000000 frames is still cut to 2024 bytes.
  const std::string block(512, '\0');
  return {
      {"plain", MakeRiff({{"fmt ", fmt}, {"data", kPcmData}}), nullptr, 12},
      {"junk between fmt and data", MakeRiff({{"fmt ", fmt}, {"junk", "xyz!"}, {"data", kPcmData}}),
       nullptr, 12},
      {"data before fmt", MakeRiff({{"data", kPcmData}, {"fmt ", fmt}}), nullptr, 12},
      {"odd chunk without pad", MakeRiff({{"fmt ", fmt}, {"LIST", "abc"}, {"data", kPcmData}}),
       nullptr, 12},
      {"odd chunk with a pad byte misaligns the walk",
       MakeRiff({{"fmt ", fmt}, RiffChunk{"LIST", "abc"}.Padded(), {"data", kPcmData}}), nullptr,
       0},
      {"data size past the end", MakeRiff({{"fmt ", fmt}, RiffChunk{"data", kPcmData, 1000000}}),
       nullptr, 12},
      {"no data", MakeRiff({{"fmt ", fmt}}), nullptr, 0},
      {"adpcm without fact", MakeRiff({{"fmt ", adpcm}, {"data", block}}), nullptr, 0},
      {"fact before fmt", MakeRiff({{"fact", Fact(1012)}, {"fmt ", adpcm}, {"data", block}}),
       nullptr, 0},
      {"fact of another size",
       MakeRiff({{"fmt ", adpcm}, {"fact", Fact(1012) + "x"}, {"data", block}}), nullptr, 0},
      {"adpcm with fact", MakeRiff({{"fmt ", adpcm}, {"fact", Fact(1012)}, {"data", block}}),
       nullptr, 2024},
      {"fact beyond the data",
       MakeRiff({{"fmt ", adpcm}, {"fact", Fact(4000000000u)}, {"data", block}}), nullptr, 2024},
      {"fact after a pcm fmt", MakeRiff({{"fmt ", fmt}, {"fact", Fact(99)}, {"data", kPcmData}}),
       nullptr, 12},
      {"not riff", "RIFX" + MakeRiff({{"fmt ", fmt}, {"data", kPcmData}}).substr(4),
       "Wave is invalid", 0},
      {"not wave", MakeRiff({{"fmt ", fmt}, {"data", kPcmData}}, "AVI "), "Wave is invalid", 0},
      {"short header", "RIFF\x04\0\0\0WAV", "Wave is invalid", 0},
      {"empty", "", "Wave is invalid", 0},
      {"no fmt", MakeRiff({{"data", kPcmData}}), "Wave is invalid", 0},
      {"fmt larger than the file", MakeRiff({RiffChunk{"fmt ", fmt, 100000}}), "Wave is invalid",
       0},
      {"pcm block size 0",
       MakeRiff({{"fmt ", fmt.substr(0, 12) + std::string("\0\0\x10\0", 4)}, {"data", kPcmData}}),
       "Wave is invalid", 0},
      {"pcm rate 0", MakeRiff({{"fmt ", PcmFormat(2, 0, 16)}, {"data", kPcmData}}),
       "Wave is invalid", 0},
      {"fmt too short", MakeRiff({{"fmt ", fmt.substr(0, 6)}, {"data", kPcmData}}),
       "Wave is invalid", 0},
  };
}

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkTest, OpensWithTheSizeOrFailsWithTheText) {
  const WalkCase& c = GetParam();
  MemoryWave m(c.file);
  if (c.error) {
    EXPECT_EQ(WaveErrorOf([&] { m.wave.Open(); }), c.error) << c.name;
    return;
  }
  // A fatal check, so that GetSize() is not asked of a stream that failed to open.
  ASSERT_NO_THROW(m.wave.Open()) << c.name;
  EXPECT_EQ(m.wave.GetSize(), c.size) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, WalkTest, ::testing::ValuesIn(WalkCases()));

TEST(WaveStreamTest, PcmIsHandedOutAsStoredFromThePosition) {
  MemoryWave m(MakeRiff({{"fmt ", PcmFormat(2, 44100, 16)},
                         {"junk", "12"},
                         {"data", kPcmData},
                         {"LIST", "trailing bytes that are not sound"}}));
  m.wave.Open();
  // Frames, not single samples: 12 bytes at 4 bytes a frame. The trailing "LIST" bytes must not be
  // counted or read.
  EXPECT_EQ(m.wave.SampleCount, 3);
  EXPECT_EQ(m.wave.GetFormat(), (platform::WaveFormat{1, 2, 44100, 176400, 4, 16}));
  EXPECT_EQ(ReadAll(m.wave), (std::vector<int16_t>{1, -1, 2, -2, 3, -3}));
  // The position is in bytes, so 4 skips one stereo frame (1, -1) and the next read begins with 2.
  m.wave.Seek(4);
  int16_t frame[2] = {};
  EXPECT_EQ(m.wave.Read(frame, 4), 4);
  EXPECT_EQ(frame[0], 2);
}

TEST(WaveStreamTest, ReadBeforeOpenAndOpenTwiceFail) {
  MemoryWave m(MakeRiff({{"fmt ", PcmFormat(1, 8000, 8)}, {"data", "abc"}}));
  char buffer[4];
  EXPECT_EQ(WaveErrorOf([&] { m.wave.Read(buffer, 4); }), "Stream not opend");
  m.wave.Open();
  EXPECT_EQ(WaveErrorOf([&] { m.wave.Open(); }), "Stream has already been opened");
  // The refused second Open() leaves the stream as it was, still with the three 8-bit samples.
  EXPECT_EQ(m.wave.GetSize(), 3);
}

struct FormatFault {
  const char* name;
  AdpcmFormat format;
  const char* error;  // nullptr: an assertion
};

std::vector<FormatFault> FormatFaults() {
  std::vector<FormatFault> cases;
  // Each case starts from the valid default format and changes only what its name tells, so a
  // failure can be traced to that change.
  const auto add = [&cases](const char* name, auto change, const char* error) {
    AdpcmFormat f;
    change(f);
    cases.push_back({name, f, error});
  };
  add(
      "no channel", [](AdpcmFormat& f) { f.channels = 0; }, "Suggest format failed !");
  add(
      "three channels", [](AdpcmFormat& f) { f.channels = 3; }, "Suggest format failed !");
  add(
      "rate 0", [](AdpcmFormat& f) { f.rate = 0; }, "Suggest format failed !");
  add(
      "block size 0", [](AdpcmFormat& f) { f.blockAlign = 0; }, "Suggest format failed !");
  add(
      "eight bits", [](AdpcmFormat& f) { f.bits = 8; }, "Suggest format failed !");
  add(
      "samples per block off by one", [](AdpcmFormat& f) { f.samplesPerBlock = 1011; },
      "Open stream failed !");
  // Two fields change here: 6 bytes can't hold the 7 header bytes of a mono block, and 2 is the
  // number of samples the header alone would carry.
  add(
      "block smaller than its headers",
      [](AdpcmFormat& f) {
        f.blockAlign = 6;
        f.samplesPerBlock = 2;
      },
      "Open stream failed !");
  add(
      "no coefficients", [](AdpcmFormat& f) { f.coefficients.clear(); }, "Open stream failed !");
  // The count says ten pairs while the chunk holds seven.
  add(
      "coefficients past the block", [](AdpcmFormat& f) { f.extraCount = 3; },
      "Open stream failed !");
  // The rate is rounded down to whole blocks, and 511 bytes are not one block of 512.
  add(
      "less than a block a second", [](AdpcmFormat& f) { f.avgBytesPerSec = 511; },
      "Open stream failed !");
  // One whole block is added because the limit applies after rounding: 88712 gives 173 blocks, or
  // 88576 bytes, which is over. 88201 would still round down to 88064 and pass.
  add(
      "more than 88,200 bytes a second", [](AdpcmFormat& f) { f.avgBytesPerSec = 88200 + 512; },
      nullptr);
  return cases;
}

class FormatFaultTest : public ::testing::TestWithParam<FormatFault> {};

TEST_P(FormatFaultTest, IsRefusedWithTheTextNeverAborted) {
  const FormatFault& c = GetParam();
  MemoryWave m(MakeRiff(
      {{"fmt ", c.format.Bytes()}, {"fact", Fact(1012)}, {"data", std::string(512, '\0')}}));
  if (c.error) {
    EXPECT_EQ(WaveErrorOf([&] { m.wave.Open(); }), c.error) << c.name;
  } else {
    // The excessive byte rate is reported by an assertion that throws, not by a wave error, so the
    // test catches another type here.
    EXPECT_THROW(m.wave.Open(), EAssertionFailed) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatFaultTest, ::testing::ValuesIn(FormatFaults()));

TEST(WaveStreamTest, AtMost88200BytesASecondIsAccepted) {
  AdpcmFormat f;
  f.avgBytesPerSec = 88200;  // rounds down to 172 whole blocks: 88,064
  MemoryWave m(
      MakeRiff({{"fmt ", f.Bytes()}, {"fact", Fact(1012)}, {"data", std::string(512, '\0')}}));
  m.wave.Open();
  EXPECT_EQ(m.wave.SourceBlockSize, 88064);
}

// One block by hand. Mono, predictor 0 (256, 0): each sample is the last plus code x step.
TEST(WaveStreamTest, AHandMadeMonoBlockGivesTheHandComputedSamples) {
  AdpcmFormat f;
  // 7 header bytes and 3 bytes of codes: two samples from the header and six from the codes make
  // 8.
  f.blockAlign = 10;
  f.samplesPerBlock = 8;
  f.avgBytesPerSec = 10;
  std::string block;
  TByteWriter w(block);
  w.PutU8(0);     // predictor
  w.PutI16(16);   // step
  w.PutI16(100);  // newer sample
  w.PutI16(50);   // older sample, heard first
  // High nibble first, the codes are 1, 2, 3, -1, -8 and 0. With step 16 that gives 100 + 16 =
  // 116, then 148, 196, 180 and 180 - 128 = 52. The step would shrink after small codes but is
  // held at 16; after -8 it grows, which the final code 0 doesn't show.
  w.PutBytes("\x12\x3F\x80");
  MemoryWave m(MakeRiff({{"fmt ", f.Bytes()}, {"fact", Fact(8)}, {"data", block}}));
  m.wave.Open();
  EXPECT_EQ(m.wave.GetSize(), 16);
  EXPECT_EQ(ReadAll(m.wave), (std::vector<int16_t>{50, 100, 116, 148, 196, 180, 52, 52}));
}

// Stereo: channel 0 on predictor 0 (256, 0), channel 1 on predictor 1 (512, -256).
TEST(WaveStreamTest, AHandMadeStereoBlockGivesTheHandComputedSamples) {
  AdpcmFormat f;
  f.channels = 2;
  // Two headers of 7 bytes and 2 bytes of codes: two header samples and two coded ones for each
  // channel.
  f.blockAlign = 16;
  f.samplesPerBlock = 4;
  f.avgBytesPerSec = 16;
  std::string block;
  TByteWriter w(block);
  // The headers are interleaved by field: both predictors, both steps, both newer samples, then
  // both older ones, with channel 0 first in each pair.
  w.PutU8(0);
  w.PutU8(1);
  w.PutI16(16);
  w.PutI16(20);
  w.PutI16(100);
  w.PutI16(-200);
  w.PutI16(50);
  w.PutI16(-100);
  w.PutBytes("\x21\x7F");  // high nibble channel 0, low nibble channel 1
  MemoryWave m(MakeRiff({{"fmt ", f.Bytes()}, {"fact", Fact(4)}, {"data", block}}));
  m.wave.Open();
  EXPECT_EQ(m.wave.GetFormat(), (platform::WaveFormat{1, 2, 22050, 88200, 4, 16}));
  // Channel 1 extends its line: 2 * -200 + 100 = -300, plus 1 * 20 gives -280. Its step then falls
  // to 20 * 230 / 256 = 17, so the next sample is 2 * -280 + 200 - 17 = -377. Channel 0 goes 100 +
  // 32 = 132, then 132 + 112 = 244.
  EXPECT_EQ(ReadAll(m.wave), (std::vector<int16_t>{50, -100, 100, -200, 132, -280, 244, -377}));
}

std::string OwnTableFile(uint8_t predictor) {
  AdpcmFormat f;
  f.blockAlign = 8;
  f.samplesPerBlock = 4;
  f.avgBytesPerSec = 8;
  f.coefficients = {{0, 256}};  // the older sample predicts
  std::string block;
  TByteWriter w(block);
  w.PutU8(predictor);
  w.PutI16(16);
  w.PutI16(100);
  w.PutI16(50);
  // Codes 1 and 0. With the pair (0, 256) the first gives 50 + 16 = 66, and the second repeats the
  // sample before that, 100.
  w.PutBytes("\x10");
  return MakeRiff({{"fmt ", f.Bytes()}, {"fact", Fact(4)}, {"data", block}});
}

TEST(WaveStreamTest, AFilesOwnCoefficientTableDecodesByIt) {
  MemoryWave m(OwnTableFile(0));
  m.wave.Open();
  // The standard first pair would give 50, 100, 116, 116.
  EXPECT_EQ(ReadAll(m.wave), (std::vector<int16_t>{50, 100, 66, 100}));
}

// The table has one pair, so only predictor 0 exists. The index stands in the block and not in the
// format, which is why Open() succeeds and the fault shows at the first Read().
TEST(WaveStreamTest, APredictorOutsideTheTableFailsTheConversion) {
  MemoryWave m(OwnTableFile(1));
  m.wave.Open();
  int16_t out[8];
  EXPECT_EQ(WaveErrorOf([&] { m.wave.Read(out, 8); }), "Convert data failed !");
}

struct OracleCase {
  uint16_t channels;
  uint32_t rate;
  int32_t frames;
  int32_t piece;  // bytes asked for by each read
};

class OracleTest : public ::testing::TestWithParam<OracleCase> {};

TEST_P(OracleTest, LibsndfileEncodedSinesMatchItsDecodeSampleForSample) {
  const OracleCase c = GetParam();
  const std::string file = soundwriters::MakeAdpcmWave(
      c.channels, c.rate, soundwriters::Sine(c.channels, c.rate, c.frames, 440.0, 20000.0));
  const std::vector<int16_t> expected = soundwriters::SndfileDecode(file);
  ASSERT_FALSE(expected.empty());
  MemoryWave m(file);
  m.wave.Open();
  // The size comes from "fact" (the frames written); libsndfile decodes the last block whole.
  EXPECT_EQ(m.wave.GetSize(), int64_t{c.frames} * c.channels * 2);
  ASSERT_GE(expected.size(), static_cast<size_t>(c.frames) * c.channels);
  std::vector<int16_t> got = ReadAll(m.wave, c.piece);
  // Compared with the whole decode, not cut to GetSize(). As ReadAll stops at the first short
  // read, this also demands that a read crossing a block border be filled completely.
  EXPECT_EQ(got, expected);

  // Reading at position 0 again starts decoding at the first block.
  m.wave.Seek(0);
  EXPECT_EQ(ReadAll(m.wave, c.piece), expected);
}

// The read sizes are chosen to fall differently on the blocks: 352800 takes in the whole short
// file at once, while 6 bytes end in the middle of a 4-byte stereo frame.
INSTANTIATE_TEST_SUITE_P(Sines, OracleTest,
                         ::testing::Values(OracleCase{1, 22050, 30000, 4096},
                                           OracleCase{2, 44100, 100000, 65536},
                                           OracleCase{2, 44100, 70001, 1000},
                                           OracleCase{1, 8000, 12345, 352800},
                                           OracleCase{2, 11025, 9000, 6}));

TEST(WaveStreamTest, AReadAnywhereButZeroGoesOnWhereTheDecoderStands) {
  const std::string file =
      soundwriters::MakeAdpcmWave(1, 8000, soundwriters::Sine(1, 8000, 3000, 300));
  const std::vector<int16_t> expected = soundwriters::SndfileDecode(file);
  MemoryWave m(file);
  m.wave.Open();
  int16_t first[10];
  m.wave.Read(first, sizeof first);
  // Byte 4000 would be sample 2000, but the decoder doesn't jump there: the next ten samples are
  // numbers 10 to 19. Only position 0 restarts it.
  m.wave.Seek(4000);
  int16_t next[10];
  m.wave.Read(next, sizeof next);
  EXPECT_EQ(std::vector<int16_t>(next, next + 10),
            std::vector<int16_t>(expected.begin() + 10, expected.begin() + 20));
}

TEST(WaveStreamTest, ATruncatedAdpcmFileEndsEarlyWithTheBytesThere) {
  std::string file =
      soundwriters::MakeAdpcmWave(2, 44100, soundwriters::Sine(2, 44100, 20000, 440));
  const std::vector<int16_t> expected = soundwriters::SndfileDecode(file);
  // Cuts sound data off the end while the header and "fact" still promise all 20000 frames.
  file.resize(file.size() - 3000);
  MemoryWave m(file);
  m.wave.Open();
  const std::vector<int16_t> got = ReadAll(m.wave);
  ASSERT_LT(got.size(), expected.size());
  // The size must follow the bytes that are there, so that it agrees with what the reads deliver.
  EXPECT_EQ(static_cast<int64_t>(got.size() * 2), m.wave.GetSize());
  EXPECT_EQ(got, std::vector<int16_t>(expected.begin(), expected.begin() + got.size()));
}

struct AudioFileTest : ::testing::Test {
  testing_support::TempFolder folder{true};
  std::unique_ptr<platform::AudioDevice> device = platform::MakeNullAudioDevice();
};

TEST_F(AudioFileTest, TheSameNameKeepsTheFileAndAnotherOrABadOneLetsItGo) {
  folder.Write("Sound/a.wav", soundwriters::MakePcmWave(2, 44100, 16, {7, 7, 8, 8}));
  // Tag 3 with 32 bits is float sound; its chunks are well formed, so the refusal comes from the
  // format alone.
  folder.Write("Sound/float.wav",
               MakeRiff({{"fmt ", PcmFormat(2, 44100, 32, 3)}, {"data", std::string(16, '\0')}}));
  Twb_AudioFileStream stream(*device);
  stream.SetFileName("Sound\\a.wav");
  EXPECT_EQ(stream.FileName(), "Sound\\a.wav");
  stream.Play();
  // Kept to show that setting the same name again neither reopens the file nor stops the playing.
  const platform::WaveStream* wave = stream.GetWaveStream();
  stream.SetFileName("Sound\\a.wav");
  EXPECT_EQ(stream.GetWaveStream(), wave);
  EXPECT_TRUE(stream.Playing());

  // Other tags are silent: the file opens, but the stream will not take it.
  EXPECT_THROW(stream.SetFileName("Sound\\float.wav"), std::runtime_error);
  // A failed change doesn't fall back to the earlier file: name, file and playing state are all
  // gone.
  EXPECT_EQ(stream.FileName(), "");
  EXPECT_FALSE(stream.HasFile());
  EXPECT_FALSE(stream.Playing());
  EXPECT_THROW(stream.SetFileName("Sound\\missing.wav"), EWaveStreamError);
  EXPECT_EQ(stream.FileName(), "");
  EXPECT_THROW(stream.Play(), std::runtime_error);
}

TEST_F(AudioFileTest, ALoopedAdpcmStreamDecodesFromItsFirstBlockOnEveryPass) {
  const std::string file =
      soundwriters::MakeAdpcmWave(2, 44100, soundwriters::Sine(2, 44100, 5000, 440));
  const std::vector<int16_t> expected = soundwriters::SndfileDecode(file);
  folder.Write("loop.wav", file);
  Twb_AudioFileStream stream(*device);
  stream.SetFileName("loop.wav");
  stream.SetLooped(true);
  stream.Play();
  const size_t frames = 5000;  // a pass is the frames written, as "fact" says
  std::vector<int16_t> out(frames * 2 * 3);
  // done counts frames, hence done * 2 samples into out. Fifteen rounds of 1000 frames fill three
  // passes of 5000.
  for (size_t done = 0; done < frames * 3; done += 1000) {
    device->Update();
    device->Mix(out.data() + done * 2,
                static_cast<int32_t>(std::min<size_t>(1000, frames * 3 - done)));
  }
  for (int pass = 0; pass < 3; ++pass) {
    // Each pass must equal the same first 10000 samples. The decode is cut to that length because
    // it can run on to the end of the last block; a decoder not restarted at the loop point would
    // differ from the second pass on.
    EXPECT_EQ(std::vector<int16_t>(out.begin() + pass * frames * 2,
                                   out.begin() + (pass + 1) * frames * 2),
              std::vector<int16_t>(expected.begin(), expected.begin() + frames * 2))
        << pass;
  }
}

}  // namespace

}  // namespace wave_stream_test
