// The main form's own sound steps: the login music on the media players and the ambient
// step that plays the map's sound point under the player.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "sound_fixture.h"

namespace form_sound_test {

namespace {

using testing_support::SoundTest;

class FormSoundStepsTest : public SoundTest {
 protected:
  FormSoundStepsTest() : scoped(clock) {}

  platform::FakeClock clock;
  platform::ScopedClock scoped;
  uint8_t fight = 0;
};

TEST_F(FormSoundStepsTest, WithoutTheLoginMusicFileNothingPlays) {
  StartLoginMusic();
  EXPECT_EQ(Sound->SoundMode, 1);
  EXPECT_FALSE(form.MediaPlayer1.Enabled);
  EXPECT_EQ(form.LastVolumeLevel, 0);
}

TEST_F(FormSoundStepsTest, TheLoginMusicPlaysAndAFailingPlayerIsDisabled) {
  WriteWave("Sound/BGM0013.wav", 4410);
  StartLoginMusic();
  EXPECT_TRUE(form.MediaPlayer1.Enabled);
  EXPECT_TRUE(form.MediaPlayer1.Playing());
  EXPECT_FALSE(form.MediaPlayer2.Enabled);  // no Sound\BGM0010.wav
  EXPECT_EQ(form.LastVolumeLevel, 1);
  EXPECT_NEAR(device->MasterGain(), 0.8, 1e-4);
  EXPECT_NE(Mix(100)[2 * 50], 0);

  // Played to its end, the login frames start it again.
  Mix(4410);
  Mix(100);
  EXPECT_EQ(form.MediaPlayer1.Position(), form.MediaPlayer1.Length());
  CheckStartMusic();
  EXPECT_TRUE(form.MediaPlayer1.Playing());
  EXPECT_LT(form.MediaPlayer1.Position(), form.MediaPlayer1.Length());
}

TEST_F(FormSoundStepsTest, ADisabledLoginPlayerStartsOnceItsFileIsThere) {
  StartLoginMusic();
  CheckStartMusic();
  EXPECT_FALSE(form.MediaPlayer1.Enabled);
  WriteWave("Sound/BGM0013.wav");
  CheckStartMusic();
  EXPECT_TRUE(form.MediaPlayer1.Playing());
}

TEST_F(FormSoundStepsTest, TheSoundPointUnderThePlayerPlaysEveryHalfSecond) {
  EXPECT_EQ(AmbientSoundFile(7), "sound\\wav0007.wav");
  EXPECT_EQ(AmbientSoundFile(123), "sound\\wav0123.wav");
  WriteWave("sound/wav0123.wav");
  std::vector<std::pair<int32_t, int32_t>> asked;
  form.InputHooks.PlayerState = [this] {
    TPlayerInputState player;
    player.Present = true;
    player.PosX = 105;
    player.PosY = 130;
    player.FightState = fight;
    return player;
  };
  SoundNeighbours.SoundPointAt = [&](int32_t cellX, int32_t cellY) {
    asked.emplace_back(cellX, cellY);
    return TAmbientPoint{123, 5, 6, 3};
  };
  AboutSound();
  ASSERT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{5, 6}}));
  EXPECT_EQ(Slot(kFirstAmbientSlot).FileName(), "sound\\wav0123.wav");
  EXPECT_TRUE(Slot(kFirstAmbientSlot).Playing());
  EXPECT_EQ(Sound->AmbientSources[kFirstAmbientSlot].SourceX, 100);
  EXPECT_EQ(Sound->AmbientSources[kFirstAmbientSlot].SourceY, 120);
  EXPECT_EQ(Sound->AmbientSources[kFirstAmbientSlot].Range, 60);

  clock.Advance(400);  // 10 ms of the step's own wait have passed too
  AboutSound();
  EXPECT_EQ(asked.size(), 1u);
  clock.Advance(100);
  AboutSound();
  EXPECT_EQ(asked.size(), 2u);

  // Not in cut-scenes, fights or outside the game.
  clock.Advance(1000);
  ctrl.MovieMode = 3;
  AboutSound();
  ctrl.MovieMode = 0;
  fight = 1;
  AboutSound();
  fight = 0;
  ctrl.InGame = 0;
  AboutSound();
  EXPECT_EQ(asked.size(), 2u);
}

// A second sound system in the same process (as a second main form makes it) on a clock
// that starts over: the ambient step runs at once instead of waiting for the old step's time.
TEST_F(FormSoundStepsTest, AFreedSoundSystemLeavesNoAmbientStepBehind) {
  WriteWave("sound/wav0123.wav");
  int asked = 0;
  SoundNeighbours.SoundPointAt = [&](int32_t, int32_t) {
    ++asked;
    return TAmbientPoint{123, 0, 0, 3};
  };
  AboutSound();
  ASSERT_EQ(asked, 1);
  EXPECT_EQ(Sound->AmbientSources[kFirstAmbientSlot].Range, 60);
  FreeSound();
  EXPECT_EQ(form.AmbientStamp, 0);
  EXPECT_EQ(Sound, nullptr) << "the ambient sources go with the sound system";

  platform::FakeClock restarted;
  platform::ScopedClock useRestarted(restarted);
  InitSound();
  EXPECT_EQ(Sound->AmbientSources[kFirstAmbientSlot].Range, 0);
  AboutSound();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(Slot(kFirstAmbientSlot).Playing());
}

}  // namespace

}  // namespace form_sound_test
