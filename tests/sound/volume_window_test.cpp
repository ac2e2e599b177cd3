// The volume window: its levels and volumes, volsave.dat, the two switches and the music
// that switching it on starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scoped_global.h"
#include "shell/DZ_FormInput.h"
#include "shell/PlayerLogin.h"
#include "sound/JK_sound_vol.h"
#include "sound_fixture.h"
#include "support/big5_literal.h"

namespace volume_window_test {

namespace {

using testing_support::SoundTest;

class VolumeWindowTest : public SoundTest {
 protected:
  // The id is the first line of volsave.dat in the tests below; the destructor sets it back to 0
  // because the login record outlives a test.
  VolumeWindowTest() { PlayerLogin().CharacterId = 500001; }
  ~VolumeWindowTest() override { PlayerLogin().CharacterId = 0; }
  TJK_sound_vol_Form window;
  // Declared after window, so it is destroyed first, while the window it points to still exists.
  testing_support::ScopedGlobal<TJK_sound_vol_Form*> global{JK_sound_vol_Form, &window};
};

TEST_F(VolumeWindowTest, TenStepsDownGiveTheLevelsVolumesAndFinallyTheQuietOne) {
  EXPECT_EQ(window.MusicLevel, 10);
  EXPECT_EQ(Sound->MusicVolume, 0);
  // Level n from 9 down to 1 gives -200 * (10 - n), so 9 gives -200 and 1 gives -1800. Level 0
  // breaks the row with -4000 instead of -2000.
  std::vector<int32_t> volumes;
  for (int i = 0; i < 10; ++i) {
    window.MusicDown();
    volumes.push_back(Sound->MusicVolume);
  }
  EXPECT_EQ(volumes, (std::vector<int32_t>{-200, -400, -600, -800, -1000, -1200, -1400, -1600,
                                           -1800, -4000}));
  EXPECT_EQ(window.MusicLevel, 0);
  window.MusicDown();
  EXPECT_EQ(window.MusicLevel, 0);
  // One step up must reach level 1 at once, which shows that the extra step down at 0 was not
  // counted.
  window.MusicUp();
  EXPECT_EQ(Sound->MusicVolume, -1800);
  EXPECT_EQ(window.MusicChanged, 1);
}

TEST_F(VolumeWindowTest, LevelUpAtTenStillRewritesTheFileAndClicks) {
  WriteWave("sound/wav0151.wav");
  window.SoundUp();
  EXPECT_EQ(window.SoundLevel, 10);
  EXPECT_EQ(Sound->EffectVolume, 0);
  // The lines are the character id, the music level and the effect level, each ended by CR LF.
  EXPECT_EQ(folder.Read("volsave.dat"), "500001\r\n10\r\n10\r\n");
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8}));
  window.SoundDown();
  EXPECT_EQ(folder.Read("volsave.dat"), "500001\r\n10\r\n9\r\n");
  // The sound manager's periodic step clears the effect mark.
  EXPECT_EQ(window.SoundChanged, 1);
  SoundNeighbours.ClearVolumeFormFlag = [this] { window.SoundChanged = 0; };
  ClearVolumeFormFlag();
  EXPECT_EQ(window.SoundChanged, 0);
}

TEST_F(VolumeWindowTest, SwitchingMusicOnInAFightPlaysTheFightMusic) {
  const std::string fight = "Sound/" + std::string("戰鬥2"_b5) + ".wav";
  WriteWave(fight);
  // Both waves exist, so the fight music is chosen by FightState and not because the other file is
  // absent.
  WriteWave("Sound/" + std::string("城內"_b5) + ".wav");
  form.InputHooks.PlayerState = [] {
    TPlayerInputState state;
    state.FightState = 1;
    return state;
  };
  SoundNeighbours.SceneMusicResume = [](uint16_t) { return uint8_t{1}; };
  window.MusicSwitch();
  EXPECT_EQ(Sound->MusicOff, 1);
  EXPECT_FALSE(Slot(0).Playing());
  window.MusicSwitch();
  EXPECT_EQ(Sound->MusicOff, 0);
  EXPECT_EQ(CurrentMusic, "Sound\\" + std::string("戰鬥2"_b5) + ".wav");
}

TEST_F(VolumeWindowTest, EffectsClickOnlyWhenSwitchedOn) {
  WriteWave("sound/wav0151.wav");
  window.EffectSwitch();
  EXPECT_EQ(Sound->EffectsOff, 1);
  // The new state counts before the click is considered: switching off is silent, switching on
  // clicks in slot 8.
  EXPECT_TRUE(PlayingSlots().empty());
  window.EffectSwitch();
  EXPECT_EQ(PlayingSlots(), (std::vector<int>{8}));
}

struct SilentVolumeWindowTest : SoundTest {
  SilentVolumeWindowTest() : SoundTest(false) {}
};

TEST_F(SilentVolumeWindowTest, WithoutSoundOnlyCloseActs) {
  TJK_sound_vol_Form window;
  window.Show();
  window.MusicUp();
  window.MusicSwitch();
  window.SaveVolumes();
  // Neither the save nor the calls before it may leave anything in the file.
  EXPECT_EQ(folder.Read("volsave.dat"), "");
  window.CloseClick();
  EXPECT_FALSE(window.Visible);
}

}  // namespace

}  // namespace volume_window_test
