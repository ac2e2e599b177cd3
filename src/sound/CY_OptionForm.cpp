/*
 * Flips the music and effect switches of a window that starts hidden and passes both on to the
 * sound manager. The loader maker publishes the window through CY_OptionForm, and the destructor
 * clears that pointer only if it still names the dying window.
 */
#include "sound/CY_OptionForm.h"

#include <memory>

#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/audio.h"
#include "shell/DZ_Loader.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"

TCY_OptionForm* CY_OptionForm = nullptr;

TCY_OptionForm::TCY_OptionForm() {
  Name = "TCY_OptionForm";
  SetPicture("form_module", Left, Top, Width, Height, false, 0, 0, 0, 0);
  SetHint("工具"_b5);
  TitleIconIndex = CachePicDB != nullptr ? CachePicDB->GetPicIndex("icon_option") : -1;
  SetVisible(false);
}

// The registry frees the window; the global must not outlive it.
TCY_OptionForm::~TCY_OptionForm() {
  if (CY_OptionForm == this) CY_OptionForm = nullptr;
}

void InstallOptionForm() {
  SetLoaderMaker("TCY_OptionForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                  auto window = std::make_unique<TCY_OptionForm>();
                                                  CY_OptionForm = window.get();
                                                  return window;
                                                },
                                                [] { CY_OptionForm = nullptr; }});
}

namespace {

// Linear over the positions: 10 gives 0, 9 gives -300, 8 gives -600 and 0 gives -3000, so the
// lowest position is not the silent value.
int32_t LevelVolume(int32_t position) {
  return position * 300 - 3000;
}

}  // namespace

void TCY_OptionForm::ToggleSoundSwitch(int Position) {
  if (Position != 0 && Position != 1) return;
  uint8_t& value = Position == 0 ? MusicSwitch : SoundSwitch;
  value = value == 1 ? 0 : 1;
  SwitchPictures[static_cast<size_t>(Position)] = value == 1 ? "btn_on" : "btn_off";
  // The switch and its picture have changed by now, so without sound the choice is still
  // remembered.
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
