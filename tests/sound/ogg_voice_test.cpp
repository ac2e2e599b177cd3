// Ogg voice clips from the two voice packs: the memory callbacks, the decoder stream and the
// nine-voice player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/CY_WMG.h"
#include "picwriters/pic_writers.h"
#include "sound_fixture.h"

namespace ogg_voice_test {

namespace {

using testing_support::WaveErrorOf;

using testing_support::SoundTest;

// Makes a sine clip of 12000 amplitude, with `frames` counted for one channel, so a stereo clip
// holds twice as many samples. The peak checks below rely on that amplitude.
std::string Clip(uint16_t channels, uint32_t rate, int frames, double hz = 440.0) {
  return soundwriters::MakeOggClip(channels, rate,
                                   soundwriters::Sine(channels, rate, frames, hz, 12000.0));
}

// The memory callbacks, reachable from a test.
struct OpenMemStream : TOggMemStream {
  using TOggMemStream::CloseBytes;
  using TOggMemStream::ReadBytes;
  using TOggMemStream::SeekBytes;
  using TOggMemStream::TellBytes;
};

// The size is set first because std::copy does not grow its target; Data must already have room
// for every byte.
void Fill(TOggMemStream& stream, const std::string& bytes) {
  stream.SetDataSize(static_cast<int32_t>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), stream.Data.begin());
}

TEST(OggStreamTest, SizeIsChannelsTimesTwoTimesTheSamplesAndTheSoundComesOut) {
  TOggMemStream stream;
  Fill(stream, Clip(2, 22050, 11025));
  stream.OpenOgg();
  EXPECT_EQ(stream.GetSize(), 2 * 2 * 11025);
  // The derived fields are 2 channels times 2 bytes, 4 bytes a frame, and 22050 frames times 4,
  // 88200 bytes a second.
  EXPECT_EQ(stream.GetFormat(), (platform::WaveFormat{1, 2, 22050, 88200, 4, 16}));
  // The buffer has 100 samples more than the clip, so a Read that stops at 44100 bytes stopped at
  // the end of the sound and not at the end of the buffer.
  std::vector<int16_t> pcm(2 * 11025 + 100);
  const int32_t got = stream.Read(pcm.data(), static_cast<int32_t>(pcm.size() * 2));
  EXPECT_EQ(got, 2 * 2 * 11025);
  int peak = 0;
  for (int i = 0; i < got / 2; ++i) peak = std::max(peak, std::abs(pcm[static_cast<size_t>(i)]));
  // Vorbis is lossy, so the decoded peak is only near the 12000 put in.
  EXPECT_NEAR(peak, 12000, 1500);

  // A seek goes to the frame of the byte position.
  EXPECT_EQ(stream.Seek(4000), 4000);
  // At 4 bytes a frame, byte 4000 is frame 1000. The Read above had used up the clip, so new data
  // here comes from the seek.
  EXPECT_GT(stream.Read(pcm.data(), 400), 0);
}

// The error texts are compared letter for letter, so their spelling is part of what the test holds
// fixed.
TEST(OggStreamTest, ReadBeforeOpenAndOpenTwiceFail) {
  TOggMemStream stream;
  Fill(stream, Clip(1, 8000, 800));
  char buffer[8];
  EXPECT_EQ(WaveErrorOf([&] { stream.Read(buffer, 8); }), "Stream not opend");
  stream.OpenOgg();
  EXPECT_EQ(WaveErrorOf([&] { stream.OpenOgg(); }), "Stream has already been opened");
  stream.CloseOgg();
  // A closed stream reports size 0 instead of raising.
  EXPECT_EQ(stream.GetSize(), 0);
  EXPECT_TRUE(stream.Data.empty());  // the close callback freed the clip
}

TEST(OggStreamTest, BytesThatAreNotOggFailToOpen) {
  // Empty data, a bare page mark, plain text and a real clip cut at 60 bytes, before its Vorbis
  // headers are complete, must all end in the same error.
  for (const std::string& bytes : {std::string(), std::string("OggS"), std::string(500, 'x'),
                                   Clip(1, 8000, 800).substr(0, 60)}) {
    TOggMemStream stream;
    Fill(stream, bytes);
    EXPECT_EQ(WaveErrorOf([&] { stream.OpenOgg(); }), "Open ogg file failed !");
  }
}

// ReadBytes takes an item size and an item count and returns whole items, as fread does.
TEST(OggStreamTest, TheMemoryCallbacksReadSeekAndTellWithinTheClip) {
  OpenMemStream stream;
  Fill(stream, "0123456789");
  char out[16] = {};
  // A zero count or a zero size reads nothing and does not move the position: the next real read
  // still starts at "0".
  EXPECT_EQ(stream.ReadBytes(out, 0, 5), 0u);
  EXPECT_EQ(stream.ReadBytes(out, 4, 0), 0u);
  EXPECT_EQ(stream.ReadBytes(out, 4, 2), 2u);
  EXPECT_EQ(std::string(out, 8), "01234567");
  EXPECT_EQ(stream.ReadBytes(out, 4, 2), 0u);  // two bytes left: no whole item
  // The two leftover bytes were consumed although no whole item was returned, so the position is
  // 10 and not 8.
  EXPECT_EQ(stream.TellBytes(), 10);

  struct SeekCase {
    int64_t offset;
    int origin;
    long to;
  };
  // The cases share one stream and run in order, since SEEK_CUR starts where the case before
  // ended: 3 + 2 = 5, 10 - 4 = 6, then 6 - 50 is held at 0. Offset 50 is held at the size, 10, and
  // an offset of 2^32 + 4 counts only by its low 32 bits, 4.
  for (const SeekCase c :
       {SeekCase{3, SEEK_SET, 3}, SeekCase{2, SEEK_CUR, 5}, SeekCase{-4, SEEK_END, 6},
        SeekCase{-50, SEEK_CUR, 0}, SeekCase{50, SEEK_SET, 10},
        SeekCase{(int64_t{1} << 32) + 4, SEEK_SET, 4}, SeekCase{-1, SEEK_SET, 0}}) {
    // A seek held at an edge still reports success; only an unknown origin gives -1.
    EXPECT_EQ(stream.SeekBytes(c.offset, c.origin), 0);
    EXPECT_EQ(stream.TellBytes(), c.to) << c.offset << " " << c.origin;
  }
  EXPECT_EQ(stream.SeekBytes(0, 7), -1);
  EXPECT_EQ(stream.CloseBytes(), 0);
  EXPECT_EQ(stream.ReadBytes(out, 1, 4), 0u);
}

class VoiceTest : public SoundTest {
 protected:
  // Data\odd.dat holds a0..a9 (mono 22,050 Hz) and "both.ogg"; Data\odd_d01.dat holds
  // "both.ogg" as a stereo clip and "d.ogg", and "junk.ogg" is no Ogg stream.
  VoiceTest() {
    std::vector<picwriters::Member> odd;
    // Each clip lasts one second, so none ends while a test is still starting others.
    for (int i = 0; i < 10; ++i)
      odd.push_back({"a" + std::to_string(i) + ".ogg", Clip(1, 22050, 22050)});
    odd.push_back({"both.ogg", Clip(1, 22050, 2205)});
    odd.push_back({"junk.ogg", std::string(300, 'j')});
    folder.Write("Data/odd.dat", picwriters::MakePack(odd));
    folder.Write("Data/odd_d01.dat", picwriters::MakePack({{"both.ogg", Clip(2, 44100, 4410)},
                                                           {"d.ogg", Clip(2, 44100, 4410)}}));
    oddPack = TCY_WmgData::Create("Data\\odd.dat");
    oddD01Pack = TCY_WmgData::Create("Data\\odd_d01.dat");
    // The globals only borrow the packs, which the fixture's two pointers own.
    OddWmg = oddPack.get();
    OddD01Wmg = oddD01Pack.get();
  }
  // Gives one entry for each voice slot. An idle slot reads as "" even when it still has a clip
  // loaded, so tests of loading look at VoiceName itself.
  std::vector<std::string> VoiceNames() {
    std::vector<std::string> names;
    for (const auto& voice : OggPlayer->Voices)
      names.push_back(voice->Playing() ? voice->VoiceName : "");
    return names;
  }
  TAudioOggMemStream& Voice(int i) { return *OggPlayer->Voices[static_cast<size_t>(i)]; }

  std::unique_ptr<TCY_WmgData> oddPack;
  std::unique_ptr<TCY_WmgData> oddD01Pack;
};

TEST_F(VoiceTest, NineVoicesPlayAndTheTenthIsDropped) {
  // Voices live in the packs: no such files exist on disk.
  for (int i = 0; i < 10; ++i) PlaySoundFile("voice\\a" + std::to_string(i) + ".ogg");
  std::vector<std::string> expected;
  // The pack members have no folder in their names, yet "voice\" stays in VoiceName: the lookup
  // ignores the folder and the slot keeps the name as requested.
  for (int i = 0; i < 9; ++i) expected.push_back("voice\\a" + std::to_string(i) + ".ogg");
  EXPECT_EQ(VoiceNames(), expected);
  EXPECT_EQ(Voice(0).BufferLength(), 1000u);
  EXPECT_FALSE(Voice(0).Looped());
}

TEST_F(VoiceTest, ANameInBothPacksPlaysFromOddDat) {
  OggPlayer->PlayVoice("both.ogg");
  ASSERT_TRUE(Voice(0).Playing());
  // The two packs' "both.ogg" differ in channels, so one channel shows that odd.dat won.
  EXPECT_EQ(Voice(0).GetWaveStream()->GetFormat().channels, 1);
  OggPlayer->PlayVoice("d.ogg");
  ASSERT_TRUE(Voice(1).Playing());
  EXPECT_EQ(Voice(1).GetWaveStream()->GetFormat().channels, 2);
  EXPECT_EQ(Voice(1).Volume(), Sound->EffectVolume);
}

TEST_F(VoiceTest, ANameInNeitherPackOrAMemberThatIsNotOggIsSilence) {
  OggPlayer->PlayVoice("nowhere.ogg");
  OggPlayer->PlayVoice("junk.ogg");
  EXPECT_EQ(VoiceNames(), std::vector<std::string>(9));
  EXPECT_EQ(Voice(0).VoiceName, "");
  EXPECT_EQ(Voice(0).Loading, 0);
  // PlayVoice swallows the failure, while LoadFromOdd lets it out. Either way the slot must end up
  // with no name and no stream, or a later request could take it for loaded.
  EXPECT_EQ(WaveErrorOf([&] { Voice(0).LoadFromOdd("junk.ogg"); }), "Open ogg file failed !");
  EXPECT_EQ(Voice(0).VoiceName, "");
  EXPECT_EQ(Voice(0).MemStream, nullptr);
}

TEST_F(VoiceTest, TheSameNameOnAnIdleSlotPlaysAgainWithoutReloading) {
  OggPlayer->PlayVoice("both.ogg");
  const TOggMemStream* loaded = Voice(0).MemStream.get();
  // 50000 output frames are well past the clip's tenth of a second. They are mixed in parts
  // because each Mix tops up the buffers only once.
  for (int i = 0; i < 5; ++i) Mix(10000);
  ASSERT_FALSE(Voice(0).Playing());
  OggPlayer->PlayVoice("both.ogg");
  EXPECT_TRUE(Voice(0).Playing());
  // The same stream object shows that the clip was reused and only rewound.
  EXPECT_EQ(Voice(0).MemStream.get(), loaded);
  EXPECT_EQ(Voice(0).Position(), 0);
}

TEST_F(VoiceTest, StopVoiceStopsThatNameAndStopAllTheRest) {
  OggPlayer->PlayVoice("a1.ogg");
  OggPlayer->PlayVoice("a2.ogg");
  OggPlayer->PlayVoice("a1.ogg");
  StopSoundFile("nobody.ogg");
  EXPECT_EQ(VoiceNames(),
            (std::vector<std::string>{"a1.ogg", "a2.ogg", "a1.ogg", "", "", "", "", "", ""}));
  // One call stops both slots that play the name, 0 and 2, and the freed slots do not close up.
  StopSoundFile("a1.ogg");
  EXPECT_EQ(VoiceNames(), (std::vector<std::string>{"", "a2.ogg", "", "", "", "", "", "", ""}));
  StopVoices();
  EXPECT_EQ(VoiceNames(), std::vector<std::string>(9));
}

TEST_F(VoiceTest, NothingPlaysWithoutThePacksOnDiskOrWithEffectsOff) {
  Sound->EffectsOff = 1;
  OggPlayer->PlayVoice("a1.ogg");
  EXPECT_EQ(VoiceNames(), std::vector<std::string>(9));
  Sound->EffectsOff = 0;
  // The pack objects stay installed; only their files are gone, and that alone keeps the voice
  // silent.
  std::filesystem::remove(folder.path() / "Data" / "odd.dat");
  std::filesystem::remove(folder.path() / "Data" / "odd_d01.dat");
  OggPlayer->PlayVoice("a1.ogg");
  EXPECT_EQ(VoiceNames(), std::vector<std::string>(9));
}

TEST_F(VoiceTest, TheSoundSwitchOffLoadsTheVoiceButDoesNotPlayIt) {
  // A switch value of 2 means off.
  SoundNeighbours.SystemSoundSwitch = [] { return uint8_t{2}; };
  OggPlayer->PlayVoice("a1.ogg");
  EXPECT_EQ(Voice(0).VoiceName, "a1.ogg");
  EXPECT_FALSE(Voice(0).Playing());
}

TEST_F(VoiceTest, AVoiceIsHeard) {
  // Volume 0 is no attenuation, so the 12000 sine must come through above 9000 even after lossy
  // coding.
  Sound->EffectVolume = 0;
  OggPlayer->PlayVoice("d.ogg");
  const std::vector<int16_t> out = Mix(4410);
  int peak = 0;
  for (const int16_t s : out) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 9000);
}

}  // namespace

}  // namespace ogg_voice_test
