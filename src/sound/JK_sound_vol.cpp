/*
 * Turns button presses into volume levels and on/off flags, and writes them straight into the
 * sound manager. Each level button follows the same path: limit the level to 0..10, set the
 * volume, mark the change, save both levels and play a click. The two switch buttons leave the
 * levels alone and save nothing. Apart from closing, the buttons do nothing while SoundOn is
 * false, so the levels stay in step with the manager's volumes.
 */
#include "sound/JK_sound_vol.h"

#include <algorithm>
#include <memory>
#include <string>

#include "graphics/wb_tpu_chin.h"
#include "platform/files.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "shell/PlayerLogin.h"
#include "sound/SoundManage.h"
#include "sound/wb_WaveStream.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/ui_display.h"

TJK_sound_vol_Form* JK_sound_vol_Form = nullptr;

namespace {

constexpr const char* kClickSound = "sound\\wav0151.wav";

bool SoundOn() {
  return SoundReady == 1 && Sound != nullptr;
}

// Scene 0 stands in while there is no main form.
uint16_t PlayerSceneId() {
  return Form1 != nullptr ? Ask(Form1->Hooks.PlayerScene, uint16_t{0}) : uint16_t{0};
}

// The music that switching it on starts: the fight's, else the scene kind's.
std::string MusicForState() {
  // The fight is tested first because it overrides whatever the scene would play.
  if (Form1 != nullptr && IsFighting(Ask(Form1->InputHooks.PlayerState, {}).FightState))
    return "Sound\\" + std::string("戰鬥2"_b5) + ".wav";
  const uint8_t kind = Ask(SoundNeighbours.SceneMusicResume, uint8_t{0}, PlayerSceneId());
  switch (kind) {
    case 0:
      return "Sound\\" + std::string("冒險"_b5) + ".wav";
    case 1:
      return "Sound\\" + std::string("城內"_b5) + ".wav";
    case 2:
    case 3:
      return "Sound\\" + std::string("山洞"_b5) + ".wav";
    case 4:
      return "Sound\\" + std::string("片頭"_b5) + ".wav";
    default:
      // An empty name tells MusicSwitch to start nothing for an unlisted scene kind.
      return {};
  }
}

TSe_Button* AddButton(TSe_GrBasic& Owner, const std::string& Caption, int32_t X, int32_t Y,
                      int32_t W, int32_t H, TNotifyEvent OnClick) {
  auto* button = TSe_GrBasic::Create<TSe_Button>(Owner);
  button->SetPicture("btn_module_1", X, Y, W, H, false, 0, 0, 0, 0);
  button->SetTextColor(0xFFE0);
  button->SetCaption(Caption);
  button->CentreCaption();
  button->OnMouseUp = std::move(OnClick);
  return button;
}

}  // namespace

// Level 10 gives 0, level 9 gives -200 and level 1 gives -1800. Level 0 would give -2000 and drops
// to -4000 instead. The upper limit keeps a level above 10 from giving a positive volume.
int32_t TJK_sound_vol_Form::LevelVolume(int32_t Level) {
  const int32_t volume = std::min(Level * 200 - 2000, 0);
  return volume <= -2000 ? -4000 : volume;
}

TJK_sound_vol_Form::TJK_sound_vol_Form() {
  Name = "TJK_sound_vol_Form";
  SetVisible(false);
  SetPicture("form_module", 570, 90, 200, 175, false, 0, 0, 0, 0);
  AddButton(*this, ">", 140, 30, 40, 30, [this] { MusicUp(); });
  AddButton(*this, ">", 140, 60, 40, 30, [this] { SoundUp(); });
  AddButton(*this, "音樂"_b5, 40, 100, 70, 25, [this] { MusicSwitch(); });
  AddButton(*this, "<", 20, 30, 40, 30, [this] { MusicDown(); });
  AddButton(*this, "<", 20, 60, 40, 30, [this] { SoundDown(); });
  AddButton(*this, "音效"_b5, 100, 100, 70, 25, [this] { EffectSwitch(); });
  AddButton(*this, "關閉"_b5, 70, 140, 70, 25, [this] { CloseClick(); });
  MusicLevel = 10;
  SoundLevel = 10;
  // Volume 0 is what LevelVolume gives for level 10, so the manager starts in agreement with the
  // two levels set above.
  if (SoundOn()) {
    Sound->MusicVolume = 0;
    Sound->EffectVolume = 0;
  }
}

// At level 10 the press changes no volume, but it still sets the mark, saves and clicks.
void TJK_sound_vol_Form::MusicUp() {
  if (!SoundOn()) return;
  MusicLevel = std::min(MusicLevel + 1, 10);
  Sound->MusicVolume = LevelVolume(MusicLevel);
  MusicChanged = 1;
  SaveVolumes();
  PlaySoundFile(kClickSound);
}

// Level 0 sets the volume to -4000 without touching MusicOff, so the music is turned down and not
// switched off.
void TJK_sound_vol_Form::MusicDown() {
  if (!SoundOn()) return;
  MusicLevel = std::max(MusicLevel - 1, 0);
  Sound->MusicVolume = LevelVolume(MusicLevel);
  MusicChanged = 1;
  SaveVolumes();
  PlaySoundFile(kClickSound);
}

void TJK_sound_vol_Form::SoundUp() {
  if (!SoundOn()) return;
  SoundLevel = std::min(SoundLevel + 1, 10);
  Sound->EffectVolume = LevelVolume(SoundLevel);
  // The mark stays set until the ClearVolumeFormFlag hook resets it.
  SoundChanged = 1;
  SaveVolumes();
  PlaySoundFile(kClickSound);
}

void TJK_sound_vol_Form::SoundDown() {
  if (!SoundOn()) return;
  SoundLevel = std::max(SoundLevel - 1, 0);
  // The new volume is in place before the click below, which is therefore requested at the level
  // just chosen.
  Sound->EffectVolume = LevelVolume(SoundLevel);
  SoundChanged = 1;
  SaveVolumes();
  PlaySoundFile(kClickSound);
}

// Switching on does not resume the stopped stream: it picks the music anew from the present fight
// or scene, which may have changed in the meantime.
void TJK_sound_vol_Form::MusicSwitch() {
  if (!SoundOn()) return;
  Sound->MusicOff = Sound->MusicOff == 0 ? 1 : 0;
  if (Sound->MusicOff == 0) {
    const std::string music = MusicForState();
    if (!music.empty()) PlayMusic(music, false);
  } else if (Sound->Streams[0]) {
    // The stream stops at once: nothing waits before it.
    Sound->Streams[0]->Stop();
  }
  PlaySoundFile(kClickSound);
}

void TJK_sound_vol_Form::EffectSwitch() {
  if (!SoundOn()) return;
  Sound->EffectsOff = Sound->EffectsOff == 0 ? 1 : 0;
  // The flag is already flipped here, so the click is heard when effects come on and not when they
  // go off.
  if (Sound->EffectsOff == 0) PlaySoundFile(kClickSound);
}

// The window closes even without sound; just the click depends on it.
void TJK_sound_vol_Form::CloseClick() {
  Hide();
  if (SoundOn()) PlaySoundFile(kClickSound);
}

void TJK_sound_vol_Form::SaveVolumes() {
  if (!SoundOn()) return;
  const platform::ResolvedPath file =
      platform::ResolvePath("volsave.dat", platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return;
  const std::string text = std::to_string(PlayerLogin().CharacterId) + "\r\n" +
                           std::to_string(MusicLevel) + "\r\n" + std::to_string(SoundLevel) +
                           "\r\n";
  platform::ReplaceFileAtomically(file.path, text);
}

void TJK_sound_vol_Form::Render(TSe_HInputDevice& Input) {
  TSe_Form::Render(Input);
  // The base class has rendered the window by now, so the two level texts are drawn after it.
  if (!Visible || UIDisplay.BackSurface == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  style.Foreground = 31;
  DrawText(*UIDisplay.BackSurface, at.X + 70, at.Y + 35, "music:" + std::to_string(MusicLevel),
           style);
  DrawText(*UIDisplay.BackSurface, at.X + 70, at.Y + 67, "sound:" + std::to_string(SoundLevel),
           style);
}

void InstallVolumeWindow() {
  SetLoaderMaker("TJK_sound_vol_Form", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                      auto window =
                                                          std::make_unique<TJK_sound_vol_Form>();
                                                      JK_sound_vol_Form = window.get();
                                                      return window;
                                                    },
                                                    [] { JK_sound_vol_Form = nullptr; }});
  // The window may not exist when the sound manager calls this hook, hence the pointer test.
  SoundNeighbours.ClearVolumeFormFlag = [] {
    if (JK_sound_vol_Form) JK_sound_vol_Form->SoundChanged = 0;
  };
}
