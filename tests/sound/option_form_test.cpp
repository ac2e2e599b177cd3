// The sound switch holder: both switches on at start, the MP3 player's switch-off, and a
// switch without sound that changes no volume.
#include <gtest/gtest.h>

#include "shell/DZ_Loader.h"
#include "sound_fixture.h"
#include "support/big5_literal.h"

namespace option_form_test {

namespace {

using testing_support::SoundTest;

TEST(OptionFormTest, AfterStartUpBothSwitchesAreOn) {
  const TCY_OptionForm options;
  EXPECT_EQ(options.MusicSwitch, 1);
  EXPECT_EQ(options.SoundSwitch, 1);
  EXPECT_EQ(options.MusicPosition, 8);
  EXPECT_EQ(options.SoundPosition, 9);
  EXPECT_EQ(options.SoundModeChoice, 1);
}

// The loader makes the one instance, hidden, and the global goes with the window.
TEST(OptionFormTest, TheLoaderMakesTheInstanceHidden) {
  InstallOptionForm();
  const TLoaderMaker* maker = FindLoaderMaker("TCY_OptionForm");
  ASSERT_NE(maker, nullptr);
  TSe_Owned<> window = maker->Make(TLoaderSlot{});
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CY_OptionForm, window.get());
  EXPECT_FALSE(window->Visible);
  EXPECT_EQ(window->Hint, "工具"_b5);
  window.reset();
  EXPECT_EQ(CY_OptionForm, nullptr);
  ClearLoaderMakers();
}

struct NoSoundOptionTest : SoundTest {
  NoSoundOptionTest() : SoundTest(false) {}
};

TEST_F(NoSoundOptionTest, WithoutSoundTheSwitchAndItsPictureFlipButNoVolumeChanges) {
  TCY_OptionForm options;
  options.ToggleSoundSwitch(0);
  EXPECT_EQ(options.MusicSwitch, 0);
  EXPECT_EQ(options.SwitchPictures[0], "btn_off");
  options.ToggleSoundSwitch(1);
  EXPECT_EQ(options.SoundSwitch, 0);
  EXPECT_EQ(options.SwitchPictures[1], "btn_off");
  options.ToggleSoundSwitch(2);  // no such switch
  EXPECT_EQ(Sound, nullptr);
}

TEST_F(SoundTest, TheMp3PlayersSwitchOffPausesTheMusicAndSilencesIt) {
  WriteWave("Sound/BGM0019.wav");
  TCY_OptionForm options;
  CY_OptionForm = &options;
  PlayMusic("Sound\\BGM0019.wav", false);
  Mix(1000);
  // What the MP3 player window does each time it opens while the music switch is on.
  const auto openMp3Player = [&options] {
    if (options.MusicSwitch == 1) options.ToggleSoundSwitch(0);
    options.SaveSettings();
  };
  openMp3Player();
  EXPECT_EQ(options.MusicSwitch, 0);
  EXPECT_EQ(Sound->MusicVolume, -10000);
  EXPECT_EQ(Sound->EffectVolume, 9 * 300 - 3000);
  EXPECT_EQ(Sound->PausedPosition, 4000);
  EXPECT_TRUE(PlayingSlots().empty());
  openMp3Player();  // the second opening finds the switch off and leaves it
  EXPECT_EQ(options.MusicSwitch, 0);
  // And the game music no longer starts.
  PlayMusic("Sound\\BGM0019.wav", false);
  EXPECT_TRUE(PlayingSlots().empty());

  options.ToggleSoundSwitch(0);
  EXPECT_EQ(Sound->MusicVolume, 8 * 300 - 3000);
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{0}));
  options.ToggleSoundSwitch(1);
  EXPECT_EQ(Sound->EffectVolume, -10000);
}

}  // namespace

}  // namespace option_form_test
