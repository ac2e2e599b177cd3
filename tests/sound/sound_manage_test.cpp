// The sound manager's routines: slots, effects, ambient loops, music on both paths and the
// volume step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/message_box_recorder.h"
#include "sound_fixture.h"
#include "ui/se_UI.h"

namespace sound_manage_test {

namespace {

using testing_support::SoundTest;

// The slots have fixed roles that the tests below depend on: 0 is the music, 1 a spare, ambient
// loops start at 2, and effects use 8 to 15.
TEST_F(SoundTest, StartUpMakesSixteenSlotsOnTheFormsOutput) {
  EXPECT_EQ(SoundReady, 1);
  ASSERT_NE(Sound, nullptr);
  ASSERT_NE(OggPlayer, nullptr);
  EXPECT_EQ(form.DXSound1.get(), device);
  for (const auto& stream : Sound->Streams) {
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->BufferLength(), 500u);
    EXPECT_TRUE(stream->AutoUpdate);
  }
  EXPECT_EQ(Sound->PausedPosition, 0);
  EXPECT_EQ(Sound->PausedFile, "");
}

// Without an audio factory on the form, InitSound makes no manager, so Sound stays null for the
// whole test.
struct NoDeviceTest : SoundTest {
  NoDeviceTest() : SoundTest(false) {}
};

// The calls without a check pass by returning: each must notice the missing manager before using
// it.
TEST_F(NoDeviceTest, WithoutAnOutputEveryRoutineIsSilent) {
  EXPECT_EQ(SoundReady, 0);
  EXPECT_EQ(Sound, nullptr);
  // The file exists, so the silence comes from the missing output and not from a missing file.
  WriteWave("Sound/a.wav");
  PlayMusic("Sound\\a.wav", false);
  // Not even the requested name is kept, unlike with MusicOff, where it is stored.
  EXPECT_EQ(CurrentMusic, "");
  PlaySoundFile("Sound\\a.wav");
  PlaySoundFile("v.ogg");
  EXPECT_EQ(ReplaceSoundEffect("Sound\\a.wav", 8), 0);
  PlayAmbientSound("Sound\\a.wav", 0, 0, 10, 10, 100);
  UpdateAmbientSounds(-1, -1);
  StopSoundEffect(0);
  StopSoundFile("Sound\\a.wav");
  StopVoices();
  StopMusic();
  CheckMusic();
  ResumeMusic();
  EndAmbientLoops();
  StopStream1();
  LoopMciMusic();
  ApplyMciMusic();
  SetMusicLooped(true);
}

// Nothing is mixed between the calls, so no effect can end and free its slot. With all eight busy,
// a new effect is dropped and does not push out an older one.
TEST_F(SoundTest, NineEffectsAtOnceGiveEightAndDropTheNinth) {
  for (int i = 0; i < 9; ++i) WriteWave("Sound/e" + std::to_string(i) + ".wav");
  for (int i = 0; i < 9; ++i) PlaySoundFile("Sound\\e" + std::to_string(i) + ".wav");
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8, 9, 10, 11, 12, 13, 14, 15}));
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Slot(8 + i).FileName(), "Sound\\e" + std::to_string(i) + ".wav");
}

TEST_F(SoundTest, AnEffectPlaysAtTheEffectVolumeFromItsStart) {
  WriteWave("Sound/click.wav");
  Sound->EffectVolume = -600;
  PlaySoundFile("Sound\\click.wav");
  EXPECT_EQ(Slot(8).Volume(), -600);
  // Moves slot 8 off its start, so position 0 below can only belong to a playback of its own.
  Mix(100);
  PlaySoundFile("Sound\\click.wav");  // slot 8 still plays: slot 9 takes it
  EXPECT_EQ(Slot(9).Position(), 0);
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8, 9}));
}

TEST_F(SoundTest, TheSystemSoundSwitchOffLoadsAnEffectButDoesNotPlayIt) {
  WriteWave("Sound/click.wav");
  // A switch value of 2 means off. The check comes after loading, so the slot has the file but
  // stays idle.
  SoundNeighbours.SystemSoundSwitch = [] { return uint8_t{2}; };
  PlaySoundFile("Sound\\click.wav");
  EXPECT_EQ(Slot(8).FileName(), "Sound\\click.wav");
  EXPECT_TRUE(PlayingSlots().empty());
}

TEST_F(SoundTest, EffectsOffStartsNoEffectAndStopsNothing) {
  WriteWave("Sound/click.wav");
  PlaySoundFile("Sound\\click.wav");
  // Set only after the first effect has started. EffectsOff makes the stop routines return early
  // too, so slot 8 goes on playing.
  Sound->EffectsOff = 1;
  PlaySoundFile("Sound\\click.wav");
  StopSoundEffect(0);
  StopSoundFile("Sound\\click.wav");
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8}));
  // Zero is the answer for "no slot"; it cannot be mistaken for an effect, whose slots start at 8.
  EXPECT_EQ(ReplaceSoundEffect("Sound\\click.wav", 8), 0);
}

// The choice between voice player and wave slots compares the extension with its case: ".ogg" goes
// to the voices, ".OGG" is opened as a wave, which this file really is.
TEST_F(SoundTest, AnUpperCaseOggNameIsAWaveEffect) {
  WriteWave("Sound/talk.OGG");
  PlaySoundFile("Sound\\talk.OGG");
  EXPECT_EQ(Slot(8).FileName(), "Sound\\talk.OGG");
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8}));
}

// Covers a missing file, a RIFF file of another kind and a path that leads out of the program
// folder. A failed load must leave the slot without a name.
TEST_F(SoundTest, AMissingFileOrOneThatCannotBeOpenedIsSilence) {
  folder.Write("Sound/bad.wav", "RIFF....AVI junk");
  PlaySoundFile("Sound\\missing.wav");
  PlaySoundFile("Sound\\bad.wav");
  PlaySoundFile("..\\outside.wav");
  EXPECT_TRUE(PlayingSlots().empty());
  EXPECT_EQ(Slot(8).FileName(), "");
}

// The slot number handed to StopSoundEffect, and the slots that should still play after it.
struct StopCase {
  uint8_t slot;
  std::vector<int> left;
};

class StopEffectTest : public SoundTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopEffectTest, StopsTheNamedSlotOrAllOrNothing) {
  WriteWave("Sound/e.wav");
  SoundNeighbours.SystemMusicSwitch = [] { return uint8_t{1}; };
  // The same file may play several times at once; the three copies take slots 8, 9 and 10.
  for (int i = 0; i < 3; ++i) PlaySoundFile("Sound\\e.wav");
  StopSoundEffect(GetParam().slot);
  EXPECT_EQ(PlayingSlots(), GetParam().left);
}

// Zero stops every effect and 9 stops only that slot. The values 7, 16 and 255 lie outside 8 to 15
// and must do nothing, not reach a slot of another role or index past the sixteen.
INSTANTIATE_TEST_SUITE_P(Slots, StopEffectTest,
                         ::testing::Values(StopCase{7, {8, 9, 10}}, StopCase{16, {8, 9, 10}},
                                           StopCase{0, {}}, StopCase{9, {8, 10}},
                                           StopCase{255, {8, 9, 10}}));

TEST_F(SoundTest, StopSoundFileStopsTheEffectsOfExactlyThatName) {
  WriteWave("Sound/a.wav");
  WriteWave("Sound/b.wav");
  PlaySoundFile("Sound\\a.wav");
  PlaySoundFile("Sound\\b.wav");
  PlaySoundFile("Sound\\a.wav");
  // Differs from the first name only in case, so it must match nothing. The empty name must match
  // nothing either, although idle slots have an empty name.
  StopSoundFile("sound\\A.wav");
  StopSoundFile("");
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8, 9, 10}));
  StopSoundFile("Sound\\a.wav");
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{9}));
}

// The caller keeps the returned slot number and hands it back next time, which is how one looping
// effect takes the place of another. The first call passes 0, having no earlier slot.
TEST_F(SoundTest, ReplaceSoundEffectStopsTheOldSlotAndLoopsTheNewOne) {
  WriteWave("Sound/a.wav", 1000);
  WriteWave("Sound/b.wav", 1000);
  const uint8_t first = ReplaceSoundEffect("Sound\\a.wav", 0);
  EXPECT_EQ(first, 8);
  EXPECT_TRUE(Slot(8).Looped());
  // Five times the length of the wave: an effect that did not loop would be over by now.
  Mix(5000);
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8}));
  const uint8_t second = ReplaceSoundEffect("Sound\\b.wav", first);
  EXPECT_EQ(second, 8);  // the old slot is idle again and first in line
  EXPECT_EQ(Slot(8).FileName(), "Sound\\b.wav");
  // The old slot is stopped even though the new file cannot be loaded. Its loop flag is cleared
  // too, so the next plain effect on slot 8 does not repeat.
  EXPECT_EQ(ReplaceSoundEffect("Sound\\missing.wav", second), 0);
  EXPECT_FALSE(Slot(8).Playing());
  EXPECT_FALSE(Slot(8).Looped());
}

TEST_F(SoundTest, ReplaceSoundEffectWithNoIdleSlotGivesZero) {
  WriteWave("Sound/e.wav");
  for (int i = 0; i < 8; ++i) PlaySoundFile("Sound\\e.wav");
  // Slot 3 is no effect slot, so naming it as the old one frees nothing and all eight stay busy.
  EXPECT_EQ(ReplaceSoundEffect("Sound\\e.wav", 3), 0);
}

TEST_F(SoundTest, AnAmbientSoundIsPannedAndQuieterWithDistance) {
  WriteWave("sound/wav0007.wav");
  Sound->EffectVolume = -500;
  // The arguments are the listener's x and y, the source's x and y, and the range. The source is
  // 100 to the right, which gives a pan of 1000 and takes 300 hundredths of a decibel off the
  // effect volume of -500.
  PlayAmbientSound("sound\\wav0007.wav", 200, 300, 300, 300, 400);
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{2}));
  EXPECT_EQ(Slot(2).Pan(), 1000);
  EXPECT_EQ(Slot(2).Volume(), -500 - 300);
  EXPECT_TRUE(Slot(2).Looped());
  // AmbientSources is indexed by the slot number, so the entry for slot 2 is number 2 and not 0.
  EXPECT_EQ(Sound->AmbientSources[2].SourceX, 300);
  EXPECT_EQ(Sound->AmbientSources[2].Range, 400);

  // The same source again updates it; a second source takes the next slot.
  PlayAmbientSound("sound\\wav0007.wav", 300, 300, 300, 300, 400);
  EXPECT_EQ(Slot(2).Pan(), 0);
  EXPECT_EQ(Slot(2).Volume(), -500);
  // Same file, but its source is at x 310: a source is told apart by its place, so this is a
  // second loop and not an update of slot 2.
  PlayAmbientSound("sound\\wav0007.wav", 300, 300, 310, 300, 400);
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{2, 3}));
}

// The range is exclusive: offsets of 30 and 40 give a distance of exactly 50, which already counts
// as out of range.
TEST_F(SoundTest, AListenerExactlyAtTheRangeStartsNothingAndEndsAPlayingLoop) {
  WriteWave("sound/wav0001.wav");
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 30, 40, 50);  // distance 50
  EXPECT_TRUE(PlayingSlots().empty());
  PlayAmbientSound("sound\\wav0001.wav", 0, 1, 30, 40, 50);  // distance 49.2 -> 49
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{2}));
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 30, 40, 50);
  // Leaving the range only clears the loop flag, so the sound finishes its pass and is not cut off
  // in the middle.
  EXPECT_FALSE(Slot(2).Looped());
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{2}));  // it ends after this pass
}

TEST_F(SoundTest, TheOptionWindowsSoundSwitchMutesAmbientLoops) {
  WriteWave("sound/wav0001.wav");
  TCY_OptionForm options;
  // This switch lets the loop start but at the silent volume, whereas the system sound switch
  // keeps an effect from playing at all.
  options.SoundSwitch = 0;
  CY_OptionForm = &options;
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 0, 0, 50);
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{2}));
  EXPECT_EQ(Slot(2).Volume(), -10000);
}

TEST_F(SoundTest, UpdateAmbientSoundsEndsLoopsOutOfRangeAndStopsAllOnMinusOne) {
  WriteWave("sound/wav0001.wav");
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 0, 0, 100);
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 50, 0, 100);
  // With a range of 100, the first loop ends at a distance of 120 and the second stays at 70.
  UpdateAmbientSounds(120, 0);  // 120 from the first, 70 from the second
  EXPECT_FALSE(Slot(2).Looped());
  EXPECT_TRUE(Slot(3).Looped());
  // The pair -1, -1 is a command and not a position: it stops the loops at once, without letting
  // them finish their pass.
  UpdateAmbientSounds(-1, -1);
  EXPECT_TRUE(PlayingSlots().empty());
}

TEST_F(SoundTest, EndAmbientLoopsLetsEveryLoopFinishItsPass) {
  WriteWave("sound/wav0001.wav", 1000);
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 0, 0, 100);
  EndAmbientLoops();
  EXPECT_FALSE(Slot(2).Looped());
  // Thirty times the length of the wave, so whatever was left of the current pass is over.
  Mix(30000);
  EXPECT_TRUE(PlayingSlots().empty());
}

TEST_F(SoundTest, EffectsOffStopsTheAmbientLoopsInsteadOfStartingOne) {
  WriteWave("sound/wav0001.wav");
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 0, 0, 100);
  Sound->EffectsOff = 1;
  // With EffectsOff set, a request for an ambient sound also stops the loops already playing. The
  // plain effect routines, by contrast, leave playing sounds alone.
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 9, 9, 100);
  EXPECT_TRUE(PlayingSlots().empty());
}

// The difference between the extreme coordinates is 2^32 - 1, which does not fit in 32 bits.
// Distances therefore have to be worked out in a wider type, or far sources would wrap round and
// seem near.
TEST_F(SoundTest, AmbientWorkSurvivesHugeCoordinates) {
  WriteWave("sound/wav0001.wav");
  Sound->EffectVolume = -500;
  // Corners farther apart than the largest range: nothing starts.
  PlayAmbientSound("sound\\wav0001.wav", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX);
  EXPECT_TRUE(PlayingSlots().empty());
  // A listener on a source at the far corner hears it centred, at the effect volume.
  PlayAmbientSound("sound\\wav0001.wav", INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, 100);
  ASSERT_EQ(PlayingSlots(), (std::vector<int>{2}));
  EXPECT_EQ(Slot(2).Pan(), 0);
  EXPECT_EQ(Slot(2).Volume(), -500);
  // A source in range far to the right is panned fully right and as quiet as can be.
  PlayAmbientSound("sound\\wav0001.wav", 0, 0, 300'000'000, 0, INT32_MAX);
  ASSERT_EQ(PlayingSlots(), (std::vector<int>{2, 3}));
  // At the rate seen above, 100 to the right for a pan of 1000, this source would come to
  // 3,000,000,000, past the 32-bit limit. The value must be held at full pan before it is
  // narrowed.
  EXPECT_EQ(Slot(3).Pan(), platform::kFullPan);
  EXPECT_EQ(Slot(3).Volume(), platform::kSilentVolume);
  // From the other corner both are out of range: their loops end after this pass.
  UpdateAmbientSounds(INT32_MIN, INT32_MIN);
  EXPECT_FALSE(Slot(2).Looped());
  EXPECT_FALSE(Slot(3).Looped());
}

// None of the music, effect or ambient routines tested here picks slot 1, so the test loads it by
// hand.
TEST_F(SoundTest, StopStream1StopsTheSpareSlot) {
  WriteWave("Sound/a.wav");
  Slot(1).SetFileName("Sound\\a.wav");
  Slot(1).Play();
  StopStream1();
  EXPECT_TRUE(PlayingSlots().empty());
}

// Each call moves every playing slot by one hundredth of a decibel: up towards the next multiple
// of 100, or down by one when it already stands on a multiple.
TEST_F(SoundTest, VolumesClimbToTheNextWholeDecibelAndWholeOnesAlternate) {
  WriteWave("Sound/a.wav");
  PlaySoundFile("Sound\\a.wav");
  PlaySoundFile("Sound\\a.wav");
  Slot(8).SetVolume(-1237);
  Slot(9).SetVolume(-1000);
  Slot(10).SetVolume(-1999);  // not playing: left alone
  std::vector<int32_t> seen;
  for (int frame = 1; frame <= 37; ++frame) {
    Sound->NudgeVolumes();
    if (frame <= 3) seen.push_back(Slot(9).Volume());
    if (frame == 36) {
      // From -1237, 36 steps up give -1201 and the 37th gives -1200. The extra call after the loop
      // then steps down to -1201 again.
      EXPECT_EQ(Slot(8).Volume(), -1201);
    }
  }
  EXPECT_EQ(Slot(8).Volume(), -1200);
  EXPECT_EQ(seen, (std::vector<int32_t>{-1001, -1000, -1001}));
  EXPECT_EQ(Slot(10).Volume(), -1999);
  Sound->NudgeVolumes();
  EXPECT_EQ(Slot(8).Volume(), -1201);
}

TEST_F(SoundTest, MusicPlaysLoopedOnSlotZeroAtTheMusicVolume) {
  WriteWave("Sound/BGM0019.wav");
  PlayMusic("Sound\\BGM0019.wav", false);
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0019.wav");
  EXPECT_EQ(Slot(0).FileName(), "Sound\\BGM0019.wav");
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{0}));
  EXPECT_TRUE(Slot(0).Looped());
  // The system options window's levels (5 of 10) until that window exists.
  EXPECT_EQ(Sound->SoundMode, 2);
  // The volume is the level times 300 minus 3000, so level 5 gives 1500 - 3000 = -1500.
  EXPECT_EQ(Sound->MusicVolume, -1500);
  EXPECT_EQ(Slot(0).Volume(), -1500);
}

// The swap applies only in sound mode 1 and only to the file that is loaded. CurrentMusic keeps
// the requested name, so a caller can still compare it with what it asked for.
TEST_F(SoundTest, InModeOneBgm0003PlaysBgm0014AndCurrentMusicKeepsTheRequest) {
  WriteWave("Sound/BGM0003.wav");
  WriteWave("Sound/BGM0014.wav");
  Sound->SoundMode = 1;
  EXPECT_EQ(GetMusicVariant("Sound\\BGM0003.wav"), "Sound\\BGM0014.wav");
  EXPECT_EQ(GetMusicVariant("Sound\\BGM0004.wav"), "Sound\\BGM0004.wav");
  PlayMusic("Sound\\BGM0003.wav", false);
  EXPECT_EQ(Slot(0).FileName(), "Sound\\BGM0014.wav");
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0003.wav");
  Sound->SoundMode = 2;
  EXPECT_EQ(GetMusicVariant("Sound\\BGM0003.wav"), "Sound\\BGM0003.wav");
}

TEST_F(SoundTest, BeforeTheMapExistsThereIsNoMusicVariant) {
  WriteWave("Sound/BGM0019.wav");
  SoundNeighbours.MapExists = [] { return false; };
  EXPECT_EQ(GetMusicVariant("Sound\\BGM0019.wav"), "");
  PlayMusic("Sound\\BGM0019.wav", false);
  // The name is stored before the variant is looked up, so it stays even though the empty variant
  // gives nothing to play.
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0019.wav");
  EXPECT_TRUE(PlayingSlots().empty());
}

TEST_F(SoundTest, MusicOffStoresTheNameAndPlaysNothing) {
  WriteWave("Sound/BGM0019.wav");
  Sound->MusicOff = 1;
  PlayMusic("Sound\\BGM0019.wav", false);
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0019.wav");
  EXPECT_EQ(Slot(0).FileName(), "");
  // The check that the file exists comes before the name is stored, so a missing file leaves the
  // earlier name in place.
  PlayMusic("Sound\\missing.wav", false);
  EXPECT_EQ(CurrentMusic, "Sound\\BGM0019.wav");
}

TEST_F(SoundTest, AMusicSwitchOffLoadsTheFileAndSetsItUpButDoesNotPlay) {
  WriteWave("Sound/BGM0019.wav");
  TCY_OptionForm options;
  options.MusicSwitch = 0;
  CY_OptionForm = &options;
  // A byte position: at 4 bytes a frame, 4000 is frame 1000. The slot must take it even though
  // nothing is going to play.
  Sound->MusicStartPosition = 4000;
  PlayMusic("Sound\\BGM0019.wav", false);
  EXPECT_EQ(Slot(0).FileName(), "Sound\\BGM0019.wav");
  EXPECT_EQ(Slot(0).Position(), 4000);
  EXPECT_EQ(Slot(0).Volume(), -1500);
  EXPECT_TRUE(PlayingSlots().empty());

  // With the option window gone, only the system switch is left to decide. Off there also silences
  // the slot, while the window's switch above left it at -1500.
  CY_OptionForm = nullptr;
  SoundNeighbours.SystemMusicSwitch = [] { return uint8_t{2}; };
  PlayMusic("Sound\\BGM0019.wav", false);
  EXPECT_EQ(Slot(0).Volume(), -10000);
  EXPECT_TRUE(PlayingSlots().empty());
}

TEST_F(SoundTest, TheShortMemoryModePlaysNoMusic) {
  WriteWave("Sound/BGM0019.wav");
  form.MemoryMode = kShortMemory;
  PlayMusic("Sound\\BGM0019.wav", false);
  // This mode is checked before anything is stored, so unlike MusicOff it does not record the
  // name.
  EXPECT_EQ(CurrentMusic, "");
  EXPECT_TRUE(PlayingSlots().empty());
}

TEST_F(SoundTest, KeepingTheSameFileKeepsTheStartPositionAndAnotherFileStartsAtZero) {
  WriteWave("Sound/a.wav");
  WriteWave("Sound/b.wav");
  // The second argument asks to keep the start position. It is honoured only when the file is the
  // one already set; another file resets the position to 0.
  PlayMusic("Sound\\a.wav", true);
  Sound->MusicStartPosition = 8000;
  PlayMusic("Sound\\a.wav", true);
  EXPECT_EQ(Sound->MusicStartPosition, 8000u);
  EXPECT_EQ(Slot(0).Position(), 8000);
  PlayMusic("Sound\\b.wav", true);
  EXPECT_EQ(Sound->MusicStartPosition, 0u);
  EXPECT_EQ(Slot(0).Position(), 0);
}

// The parameter is the resume byte that the scene reports for its music.
class FightAndBackTest : public SoundTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(FightAndBackTest, TheSceneMusicResumesWhereTheFightStoppedItWhenTheSceneSaysSo) {
  // Two seconds long, so the stop at frame 10000 is well before both the end and the point where
  // the ramp starts over at 30000.
  WriteWave("Sound/scene.wav", 2 * 44100);
  WriteWave("Sound/fight.wav");
  const uint8_t resume = GetParam();
  scene = 5;
  SoundNeighbours.SceneMusicResume = [resume](uint16_t s) { return s == 5 ? resume : uint8_t{0}; };
  bool backdrop = false;
  // Captured by reference, so changing `backdrop` below enters and leaves the fight without
  // installing the hook again.
  SoundNeighbours.BattleBackdrop = [&backdrop] { return backdrop; };

  PlayMusic("Sound\\scene.wav", false);
  Mix(10000);
  backdrop = true;
  PlayMusic("Sound\\fight.wav", false);
  EXPECT_EQ(Slot(0).FileName(), "Sound\\fight.wav");
  EXPECT_EQ(music.LastMusicScene, 5);
  // 10000 frames of 4 bytes had played when the fight music took slot 0.
  EXPECT_EQ(music.LastMusicPosition, 40000u);
  Mix(5000);
  backdrop = false;
  PlayMusic("Sound\\scene.wav", false);
  // Bytes 1 and 2 both resume the music; 0 and 3 start it again.
  const bool resumes = resume == 1 || resume == 2;
  EXPECT_EQ(Slot(0).Position(), resumes ? 40000 : 0);
  // The ramp's left sample is its frame number, so the first sample heard shows where playback
  // went on: 10000 scaled by the 16-bit fixed-point gain, or 0 from the start.
  EXPECT_EQ(Mix(1)[0], resumes ? (10000 * platform::VolumeGain(-1500)) >> 16 : 0);
}

INSTANTIATE_TEST_SUITE_P(ResumeBytes, FightAndBackTest, ::testing::Values(0, 1, 2, 3));

TEST_F(SoundTest, EnteringAnotherSceneRemembersTheOldOneAndComingBackResumesIt) {
  WriteWave("Sound/a.wav", 2 * 44100);
  WriteWave("Sound/b.wav", 2 * 44100);
  SoundNeighbours.SceneMusicResume = [](uint16_t) { return uint8_t{1}; };
  scene = 1;
  PlayMusic("Sound\\a.wav", false);
  Mix(2000);
  scene = 2;
  PlayMusic("Sound\\b.wav", false);
  EXPECT_EQ(music.LastMusicScene, 2);
  // Entering another scene moves the one before into PrevMusicScene, and PlayMusic does this
  // itself when it sees that the scene has changed.
  EXPECT_EQ(music.PrevMusicScene, 1);
  Mix(3000);
  scene = 1;
  PlayMusic("Sound\\a.wav", false);
  // Scene 1's music was saved as the previous scene's when scene 2 began: position 0 then.
  EXPECT_EQ(music.LastMusicScene, 1);
  // This is where scene 2's music stood when it was replaced: 3000 frames of 4 bytes.
  EXPECT_EQ(music.LastMusicPosition, 12000u);
  EXPECT_EQ(music.PrevMusicScene, 2);
}

TEST_F(SoundTest, PauseAndResumeOnSlotZeroGoOnWhereTheMusicStood) {
  WriteWave("Sound/a.wav");
  PlayMusic("Sound\\a.wav", false);
  Mix(3000);
  Sound->PauseMusic();
  // On slot 0 the paused position is in bytes, 3000 frames times 4; on the media player path it is
  // in milliseconds.
  EXPECT_EQ(Sound->PausedPosition, 12000);
  EXPECT_EQ(Sound->PausedFile, "Sound\\a.wav");
  EXPECT_TRUE(PlayingSlots().empty());
  ResumeMusic();
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{0}));
  // The next sample is frame 3000 of the ramp at the slot's volume, so nothing was skipped or
  // repeated.
  EXPECT_EQ(Mix(1)[0], (3000 * platform::VolumeGain(Slot(0).Volume())) >> 16);
}

TEST_F(SoundTest, CheckMusicSilencesSlotZeroOutsideTheGame) {
  WriteWave("Sound/a.wav");
  PlayMusic("Sound\\a.wav", false);
  // CheckMusic copies the manager's music volume to slot 0 on each call, so a change here is heard
  // only after the next check.
  Sound->MusicVolume = -700;
  CheckMusic();
  EXPECT_EQ(Slot(0).Volume(), -700);
  ctrl.InGame = 0;
  CheckMusic();
  EXPECT_EQ(Slot(0).Volume(), -10000);
}

// Both paths are made to play at once, so stopping only the one that fits the current sound mode
// would fail here.
TEST_F(SoundTest, StopMusicStopsBothPaths) {
  WriteWave("Sound/a.wav");
  PlayMusic("Sound\\a.wav", false);
  form.MediaPlayer2.FileName = "Sound\\a.wav";
  form.MediaPlayer2.Open();
  form.MediaPlayer2.Play();
  StopMusic();
  EXPECT_TRUE(PlayingSlots().empty());
  EXPECT_FALSE(form.MediaPlayer2.Playing());
}

TEST_F(SoundTest, TheMediaPlayerPathPausesResumesAndLoops) {
  WriteWave("Sound/BGM0010.wav", 4410);  // 100 ms
  // In mode 1, pausing and resuming work on MediaPlayer2 and not on slot 0.
  Sound->SoundMode = 1;
  CurrentMusic = "Sound\\BGM0010.wav";
  ResumeMusic();
  platform::TMediaPlayer& player = form.MediaPlayer2;
  EXPECT_EQ(player.FileName, "Sound\\BGM0010.wav");
  EXPECT_TRUE(player.Playing());
  Mix(2205);
  Sound->PauseMusic();
  // 2205 frames at 44100 a second are 50 milliseconds, the unit of this path.
  EXPECT_EQ(Sound->PausedPosition, 50);
  EXPECT_EQ(Sound->PausedFile, "Sound\\BGM0010.wav");
  EXPECT_FALSE(player.Playing());
  ResumeMusic();
  EXPECT_EQ(player.Position(), 50u);
  EXPECT_TRUE(player.Playing());

  // More than the 50 milliseconds that remain, so the player reaches its end and LoopMciMusic has
  // something to restart.
  Mix(5000);
  EXPECT_EQ(player.Position(), player.Length());
  player.Enabled = true;
  LoopMciMusic();
  EXPECT_EQ(player.Position(), 0u);
  EXPECT_TRUE(player.Playing());

  ctrl.InGame = 0;
  CheckMusic();
  // Outside the game this path stops the player, whereas slot 0 is only turned down to silence.
  EXPECT_FALSE(player.Playing());
}

TEST_F(SoundTest, ApplyMciMusicFollowsTheOptionWindowsMusicSwitch) {
  WriteWave("Sound/BGM0010.wav");
  Sound->SoundMode = 1;
  platform::TMediaPlayer& player = form.MediaPlayer2;
  player.FileName = "Sound\\BGM0010.wav";
  player.Open();
  // There is no option window yet, which counts as the music switch being on.
  ApplyMciMusic();
  EXPECT_TRUE(player.Enabled);
  EXPECT_TRUE(player.Playing());
  TCY_OptionForm options;
  options.MusicSwitch = 0;
  CY_OptionForm = &options;
  ApplyMciMusic();
  EXPECT_FALSE(player.Playing());
}

TEST_F(SoundTest, InstalledOnTheFormSoundStartsWithItPlaysTheWindowsSoundsAndNudgesInGameFrames) {
  // The fixture has already started sound, so it is freed first and then started again through the
  // form's hooks. The fixture's destructor calls FreeSound once more, so a second call must do no
  // harm.
  FreeSound();
  InstallSound(form);
  EXPECT_TRUE(form.Hooks.InitSound);
  form.Hooks.InitSound();
  ASSERT_EQ(SoundReady, 1);
  WriteWave("Sound/a.wav");
  // The windows' click sounds come through the toolkit's entry.
  ASSERT_TRUE(form.ToolkitNeighbours().PlaySoundFile);
  form.ToolkitNeighbours().PlaySoundFile("Sound\\a.wav");
  Slot(8).SetVolume(-1050);
  // Runs just the game timer phase, so the volume is nudged exactly once, from -1050 to -1049.
  form.Frame.Run(TFramePhase::kGameTimers, TFramePhase::kGameTimers);
  EXPECT_EQ(Slot(8).Volume(), -1049);
  form.Hooks.FreeSound();
  EXPECT_EQ(Sound, nullptr);
  EXPECT_EQ(OggPlayer, nullptr);
}

TEST_F(SoundTest, TheSceneEntrySetsTheGameLevelAndEndsTheLoginMusic) {
  testing_support::MessageBoxRecorder boxes;  // no sound table in this folder
  std::vector<int> levels;
  FlowNeighbours.SetSystemVolume = [&](uint8_t level) { levels.push_back(level); };
  InstallSoundFlowSteps();
  WriteWave("Sound/BGM0013.wav");
  WriteWave("Sound/a.wav");
  platform::TMediaPlayer& login = form.MediaPlayer1;
  login.FileName = "Sound\\BGM0013.wav";
  login.Open();
  login.Play();
  login.Enabled = true;
  Slot(1).SetFileName("Sound\\a.wav");
  Slot(1).Play();
  ctrl.EnterScene();
  EXPECT_EQ(levels, std::vector<int>{2});
  EXPECT_FALSE(login.Playing());
  EXPECT_FALSE(login.Enabled);
  EXPECT_TRUE(PlayingSlots().empty());
  // Without sound the level and the player are left alone.
  SoundReady = 0;
  login.Enabled = true;
  ctrl.EnterScene();
  EXPECT_EQ(levels.size(), 1u);
  EXPECT_TRUE(login.Enabled);
  SoundReady = 1;
  // The fixture does not reset these two globals. Left alone, the level hook would go on pointing
  // at this test's local `levels`, and the installed steps would run in later tests.
  FlowSteps.Clear();
  FlowNeighbours = TFlowNeighbours{};
}

}  // namespace

}  // namespace sound_manage_test
