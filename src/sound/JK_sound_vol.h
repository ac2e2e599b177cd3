#pragma once
// The volume window: two volume levels (music and effects) written straight into the sound
// manager, two on/off buttons for its music and effect switches, and the levels recorded in
// volsave.dat (player id, music level, sound level; never read back).
#include <cstdint>

#include "ui/se_UI.h"

class TJK_sound_vol_Form : public TSe_Form {
 public:
  TJK_sound_vol_Form();

  void MusicUp();
  void MusicDown();
  void SoundUp();
  void SoundDown();
  void MusicSwitch();
  void EffectSwitch();
  void CloseClick();
  // Writes volsave.dat (with sound only).
  void SaveVolumes();
  void Render(TSe_HInputDevice& Input) override;

  // The volume of a level in hundredths of a decibel: level x 200 - 2000, and -4000 for 0.
  static int32_t LevelVolume(int32_t Level);

  uint8_t MusicChanged = 0;
  uint8_t SoundChanged = 0;
  // 0..10, both 10 when the window is made.
  int32_t MusicLevel = 10;
  int32_t SoundLevel = 10;
};

extern TJK_sound_vol_Form* JK_sound_vol_Form;

// The loader's maker of the window and the sound manager's clear of its changed mark.
void InstallVolumeWindow();
