// The MP3 header and tag reader, and MP3 files in the media player.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "platform/media_player.h"
#include "platform/mp3_info.h"
#include "platform/mp3_stream.h"
#include "platform/sdl/sdl_audio.h"
#include "soundwriters/sound_writers.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"

namespace mp3_test {

namespace {

using platform::TMp3Info;
using soundwriters::Id3Frame;
using soundwriters::MakeId3v1;
using soundwriters::MakeId3v2;

// The sample count is 44100 * ms / 1000, so 200 ms gives 8,820 per channel. The product is 32 bits
// wide and holds up to about 97 seconds.
std::string Mp3(uint32_t ms = 1000, uint16_t channels = 1) {
  const auto frames = static_cast<int32_t>(44100 * ms / 1000);
  return soundwriters::MakeMp3(channels, 44100, soundwriters::Sine(channels, 44100, frames, 440));
}

// Unicode tag text comes out as Big5 through this converter, which is why the tests compare with
// _b5 literals.
TMp3Info Reader() {
  return TMp3Info([](std::string_view utf8) { return codepage::Utf8ToBig5(utf8); });
}

// The first frame of a variable-rate file: MPEG-1 layer III, 128 kbit/s, 44,100 Hz, joint
// stereo (417 bytes), with a Xing header counting `frames` frames; a second header follows.
std::string XingFrame(uint32_t frames, const char* id = "Xing") {
  std::string frame = "\xFF\xFB\x90\x64";
  // The side information of an MPEG-1 stereo frame takes 32 bytes, so the id after it starts at
  // byte 36, where a reader looks for it.
  frame.append(32, '\0');
  frame += id;
  // The flags, highest byte first; the lowest bit says that a frame count follows.
  frame += std::string("\0\0\0\x01", 4);
  // Written from the highest byte down: 100 becomes 00 00 00 64.
  for (int i = 3; i >= 0; --i) frame.push_back(static_cast<char>(frames >> (8 * i)));
  // The frame length is 144 * 128000 / 44100, rounded down to 417.
  frame.resize(417, '\0');
  return frame + "\xFF\xFB\x90\x64" + std::string(413, '\0');
}

struct TagCase {
  const char* name;
  std::string file;
  bool hasTag;
  std::string title, artist, album;
};

TEST(Mp3Info, ReadsTitleArtistAndAlbumFromEveryTagKind) {
  const std::string audio = Mp3(200);
  // The number in the middle of each v2 frame is the text encoding: 0 for Latin-1, 1 for UTF-16
  // with a byte-order mark, 2 for UTF-16BE and 3 for UTF-8. Text marked as Latin-1 is not
  // converted but kept as Big5 bytes. A line break becomes one space for each of its characters.
  const std::vector<TagCase> cases = {
      {"none", audio, false, "Unknown Title", "", ""},
      {"v1 bytes taken as Big5", audio + MakeId3v1("月光"_b5, "Ann", "Sea"), true, "月光"_b5, "Ann",
       "Sea"},
      {"v2.3 Latin-1 frames taken as Big5",
       MakeId3v2(3, {{"TIT2", 0, "夜曲"_b5}, {"TPE1", 0, "Bo"}}) + audio, true, "夜曲"_b5, "Bo",
       ""},
      {"v2.3 UTF-16 with a byte-order mark",
       MakeId3v2(3, {{"TIT2", 1, "夜曲"}, {"TALB", 1, "集"}}) + audio, true, "夜曲"_b5, "",
       "集"_b5},
      {"v2.4 UTF-8 and UTF-16BE",
       MakeId3v2(4, {{"TIT2", 3, "春天"}, {"TPE1", 2, "Cy"}}, 64) + audio, true, "春天"_b5, "Cy",
       ""},
      {"v2.2 three-letter ids", MakeId3v2(2, {{"TT2", 0, "Old"}, {"TP1", 0, "Dee"}}) + audio, true,
       "Old", "Dee", ""},
      {"v2 first, v1 fills the rest",
       MakeId3v2(3, {{"TIT2", 0, "Two"}}) + audio + MakeId3v1("One", "Art", "Alb"), true, "Two",
       "Art", "Alb"},
      {"a tag without a title", MakeId3v2(3, {{"TPE1", 0, "Eve"}}) + audio, true, "Unknown Title",
       "Eve", ""},
      {"a frame longer than its tag is left",
       MakeId3v2(3, {{"TIT2", 0, "Cut"}}).substr(0, 18) + audio, true, "Unknown Title", "", ""},
      {"a line break in a title", MakeId3v2(3, {{"TIT2", 0, "A\r\nB"}}) + audio, true, "A  B", "",
       ""},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    TMp3Info reader = Reader();
    reader.ReadBytes(c.file);
    EXPECT_EQ(reader.HasTag(), c.hasTag);
    EXPECT_EQ(reader.Title(), c.title);
    EXPECT_EQ(reader.Artist(), c.artist);
    EXPECT_EQ(reader.Album(), c.album);
    // An MP3 holds whole frames of 1,152 samples, about 26 ms each, so its length cannot match the
    // 200 ms exactly.
    EXPECT_NEAR(reader.Duration(), 200, 60);
  }
}

TEST(Mp3Info, TakesTheDurationFromTheXingOrVbriHeaderElseFromTheBitRate) {
  TMp3Info reader = Reader();
  // 100 frames of 1,152 samples at 44,100 Hz.
  reader.ReadBytes(MakeId3v2(3, {{"TIT2", 0, "X"}}, 100) + XingFrame(100));
  // 100 * 1152 * 1000 / 44100 is 2612.2, rounded down; the tag in front adds nothing.
  EXPECT_EQ(reader.Duration(), 2612u);
  reader.ReadBytes(XingFrame(100, "Info"));
  EXPECT_EQ(reader.Duration(), 2612u);
  // Without a frame count the bit rate and the size give it: 834 bytes at 128 kbit/s.
  std::string noCount = XingFrame(100);
  // Byte 43 is the last of the four flag bytes after the id at 36. Clearing it withdraws the frame
  // count, though its bytes are still there.
  noCount[36 + 7] = 0;
  reader.ReadBytes(noCount);
  // 834 bytes are 6,672 bits, and at 128 bits per millisecond that makes 52.1, rounded down.
  EXPECT_EQ(reader.Duration(), 52u);

  for (uint32_t seconds : {1u, 3u}) {
    reader.ReadBytes(Mp3(seconds * 1000, 2) + MakeId3v1("T", "", ""));
    EXPECT_NEAR(reader.Duration(), seconds * 1000, 60);
  }
  // Bytes that only look like one frame header are no audio.
  reader.ReadBytes(std::string("\xFF\xFB\x90\x64", 4) + std::string(500, 'x'));
  // The header promises a frame of 417 bytes, but an 'x' stands where the next header should
  // begin. This is also why XingFrame adds a second one.
  EXPECT_EQ(reader.Duration(), 0u);
}

TEST(Mp3Info, ReadsTheHeadAndTheTailOfALargeFileOnly) {
  const std::string head = MakeId3v2(3, {{"TIT2", 0, "Big"}}) + XingFrame(9000);
  const uint64_t size = 5u << 20;
  uint64_t bytesRead = 0;
  TMp3Info reader = Reader();
  // Stands in for a file of 5 MiB: the prepared head, then zeros. It adds up the bytes asked for,
  // so that a read of the whole file would show. A read across the end of the head gets fewer
  // bytes than it asked for.
  reader.ReadSource(size, [&](uint64_t offset, size_t count) {
    bytesRead += count;
    if (offset >= head.size()) return std::string(count, '\0');
    return head.substr(offset, count);
  });
  EXPECT_EQ(reader.Title(), "Big");
  // The product is above ten thousand million and needs 64 bits.
  EXPECT_EQ(reader.Duration(), uint64_t{9000} * 1152 * 1000 / 44100);
  EXPECT_LT(bytesRead, 80'000u);
}

TEST(Mp3Info, ATagThatClaimsMoreThanTheFileHoldsReadsWhatIsThere) {
  std::string tag = MakeId3v2(3, {{"TIT2", 0, "Short"}});
  // Byte 6 is the highest of four size bytes that carry seven bits each, so the tag now claims at
  // least 127 * 2^21 bytes, about 266 million.
  tag[6] = 0x7F;  // the size: far beyond the file
  TMp3Info reader = Reader();
  reader.ReadBytes(tag);
  EXPECT_TRUE(reader.HasTag());
  EXPECT_EQ(reader.Title(), "Short");
  EXPECT_EQ(reader.Duration(), 0u);
  reader.Reset();
  EXPECT_FALSE(reader.HasTag());
  EXPECT_EQ(reader.Title(), "Unknown Title");
}

TEST(Mp3Info, ReadsAFileByNameAndKeepsTheNameOfOneThatIsMissing) {
  testing_support::TempFolder folder;
  const auto file = folder.Write("a.mp3", MakeId3v2(4, {{"TIT2", 3, "歌"}}) + Mp3(500));
  TMp3Info reader = Reader();
  reader.SetFileName(file);
  EXPECT_EQ(reader.FileName(), file);
  EXPECT_EQ(reader.Title(), "歌"_b5);
  EXPECT_NEAR(reader.Duration(), 500, 60);
  // A missing file throws nothing: the name is taken over, and the tag and duration of the file
  // before it are cleared.
  reader.SetFileName(folder.path() / "gone.mp3");
  EXPECT_EQ(reader.FileName(), folder.path() / "gone.mp3");
  EXPECT_FALSE(reader.HasTag());
  EXPECT_EQ(reader.Duration(), 0u);
}

// The player keeps a bare pointer to the device. Members are destroyed from the last to the first,
// so the player goes while the device still exists; keep them in this order.
struct Mp3PlayerTest : ::testing::Test {
  void SetUp() override {
    player.Bind(device.get(), [](const std::string&) -> std::unique_ptr<platform::WaveStream> {
      // A test that went to the wave reader by mistake would fail here.
      throw std::runtime_error("no wave files here");
    });
  }
  // Mixes the sound of `ms` milliseconds, topping the buffers up in 30 ms frames.
  void Run(uint32_t ms) {
    // 30 ms at 44,100 Hz are 1,323 sample pairs, left and right in turn.
    std::vector<int16_t> out(1323 * 2);
    // The time is rounded up to whole steps: Run(500) takes 17 of them and mixes 510 ms.
    for (uint32_t t = 0; t < ms; t += 30) {
      // The buffers are filled before each mix; otherwise the mix could run out of sound.
      device->Update();
      device->Mix(out.data(), 1323);
    }
  }
  testing_support::TempFolder folder{true};
  std::unique_ptr<platform::AudioDevice> device = platform::MakeNullAudioDevice();
  platform::TMediaPlayer player;
};

TEST_F(Mp3PlayerTest, PlaysAnMp3ToItsEnd) {
  folder.Write("Mp3s/song.MP3", MakeId3v2(3, {{"TIT2", 0, "S"}}) + Mp3(1000, 2));
  player.FileName = "mp3s\\song.mp3";
  player.Open();
  EXPECT_NEAR(player.Length(), 1000, 60);
  player.Play();
  Run(500);
  EXPECT_TRUE(player.Playing());
  EXPECT_NEAR(player.Position(), 500, 100);
  // With the 510 ms before, 1,530 ms are now mixed, well beyond the end of the file.
  Run(1000);
  EXPECT_FALSE(player.Playing());
  EXPECT_EQ(player.Position(), player.Length());

  // Seeking and playing again; an absolute path is taken as it stands.
  player.FileName = (folder.path() / "Mp3s" / "song.MP3").string();
  player.Open();
  // The position is set before playing starts, so about 100 ms remain and Run(300) passes the end.
  player.SetPosition(900);
  player.Play();
  Run(300);
  EXPECT_EQ(player.Position(), player.Length());
}

TEST_F(Mp3PlayerTest, PauseTogglesAndTheVolumeIsALinearGain) {
  folder.Write("a.mp3", Mp3(1000));
  // Volumes above 1000 are cut to 1000.
  player.SetVolume(1200);
  EXPECT_EQ(player.Volume(), 1000);
  // Set before the file is opened, to show that opening keeps it.
  player.SetVolume(500);
  player.FileName = "a.mp3";
  player.Open();
  EXPECT_EQ(player.Volume(), 500);
  player.Play();
  Run(300);
  player.Pause();
  EXPECT_FALSE(player.Playing());
  const uint32_t at = player.Position();
  Run(300);
  EXPECT_EQ(player.Position(), at);
  player.Pause();
  EXPECT_TRUE(player.Playing());
  player.Stop();
  player.Pause();  // a stopped file is not resumed by a pause
  EXPECT_FALSE(player.Playing());

  EXPECT_EQ(platform::LinearVolumeToHundredthsDb(1000), 0);
  // 2000 * log10(500 / 1000) is -602. Zero has no logarithm, so it gets the value for silence.
  EXPECT_EQ(platform::LinearVolumeToHundredthsDb(500), -602);
  EXPECT_EQ(platform::LinearVolumeToHundredthsDb(0), platform::kSilentVolume);
}

TEST_F(Mp3PlayerTest, ADamagedMp3EndsWhereItBreaksAndNoAudioIsRefused) {
  const std::string whole = Mp3(1000);
  folder.Write("cut.mp3", whole.substr(0, whole.size() / 2));
  std::string scrambled = whole;
  // From a third of the way on, one byte in seven is overwritten, so the damage meets frame
  // headers and sound data alike.
  for (size_t i = whole.size() / 3; i < whole.size(); i += 7) scrambled[i] = '\x5A';
  folder.Write("scrambled.mp3", scrambled);
  folder.Write("text.mp3", "no sound here");
  for (const char* name : {"cut.mp3", "scrambled.mp3"}) {
    SCOPED_TRACE(name);
    player.FileName = name;
    player.Open();
    player.Play();
    // Longer than the undamaged file would last, so a player that stuck at the break would still
    // be playing.
    Run(1500);
    EXPECT_FALSE(player.Playing());
    EXPECT_EQ(player.Position(), player.Length());
  }
  for (const char* name : {"text.mp3", "missing.mp3"}) {
    player.FileName = name;
    EXPECT_THROW(player.Open(), std::runtime_error) << name;
    // The file opened in the loop above must not stay open after a failed Open.
    EXPECT_FALSE(player.IsOpen());
  }
}

}  // namespace

}  // namespace mp3_test
