#pragma once
// The second option window: nothing opens it, so only its state lives on: a music switch and
// an effect switch that the sound routines consult, the two volume positions, and the switch
// the MP3 player window uses to turn the game music off.
#include <array>
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

// A window the resource loader makes and registers, hidden; its controls are never shown.
class TCY_OptionForm : public TSe_Form {
 public:
  TCY_OptionForm();
  ~TCY_OptionForm() override;

  // Flips switch 0 (music) or 1 (effects) and its button picture; then, with sound, applies
  // both switches: music on sets the music volume from its position and resumes the music,
  // off silences and pauses it; effects likewise set or silence the effect volume.
  void ToggleSoundSwitch(int Position);
  // Its settings are neither read nor written.
  void SaveSettings() {}
  void LoadSettings() {}

  uint8_t MusicSwitch = 1;
  uint8_t SoundSwitch = 1;
  // The scroll bars' positions, 0..10.
  int32_t MusicPosition = 8;
  int32_t SoundPosition = 9;
  // Never reaches the sound manager: only a button of this window would copy it.
  uint8_t SoundModeChoice = 1;
  // The pictures of the music and effect switch buttons.
  std::array<std::string, 2> SwitchPictures{"btn_on", "btn_on"};
};

// The one instance, made by the resource loader; null before (the switches then count as on).
extern TCY_OptionForm* CY_OptionForm;

// The loader's maker of the instance.
void InstallOptionForm();
