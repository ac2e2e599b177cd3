#include "sound/CY_OptionForm.h"

#include "platform/audio.h"
#include "sound/SoundManage.h"

TCY_OptionForm* CY_OptionForm = nullptr;

namespace {

int32_t LevelVolume(int32_t position) {
  return position * 300 - 3000;
}

}  // namespace

void TCY_OptionForm::ToggleSoundSwitch(int Position) {
  if (Position != 0 && Position != 1) return;
  uint8_t& value = Position == 0 ? MusicSwitch : SoundSwitch;
  value = value == 1 ? 0 : 1;
  SwitchPictures[static_cast<size_t>(Position)] = value == 1 ? "btn_on" : "btn_off";
  if (SoundReady != 1 || !Sound) return;
  if (MusicSwitch == 1) {
    Sound->MusicVolume = LevelVolume(MusicPosition);
    ResumeMusic();
  } else {
    Sound->MusicVolume = platform::kSilentVolume;
    Sound->PauseMusic();
  }
  Sound->EffectVolume = SoundSwitch == 1 ? LevelVolume(SoundPosition) : platform::kSilentVolume;
}
