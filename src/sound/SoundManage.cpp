/*
 * Plays the game's music, ambient loops and effects through sixteen audio streams, with the main
 * form's two media players as a second path for music and the Ogg player for voices. InitSound
 * must succeed first: it sets SoundReady and the Sound pointer, which the play and stop routines
 * check before touching a stream. PlayMusic works on slot 0, PlaySoundFile and ReplaceSoundEffect
 * take an idle effect slot, and AboutSound runs the ambient slots from the frame steps by way of
 * UpdateAmbientSounds and PlayAmbientSound. Sound->SoundMode decides which music path CheckMusic,
 * PauseMusic and ResumeMusic act on. InstallSound and InstallSoundFlowSteps connect these routines
 * to the form, the scene entry and the reset.
 */
#include "sound/SoundManage.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Reset.h"
#include "shell/MiniGameNeighbours.h"
#include "sound/CY_OptionForm.h"
#include "sound/QvOggPlayer.h"
#include "sound/wb_WaveStream.h"
#include "support/elapsed_time.h"
#include "support/guarded.h"
#include "ui/se_UI.h"

uint8_t SoundReady = 0;
std::string CurrentMusic;
Tsound* Sound = nullptr;
TQvOggPlayer* OggPlayer = nullptr;
TSoundNeighbours SoundNeighbours;

namespace {

constexpr uint32_t kSlotBufferMs = 500;
// The level the system options window starts at: 5 of 10.
constexpr int32_t kDefaultLevelVolume = 5 * 300 - 3000;

// These two own the objects; the global Sound and OggPlayer are plain pointers to them, set in
// InitSound and cleared in FreeSound before the owner lets go.
std::unique_ptr<Tsound> OwnedSound;
std::unique_ptr<TQvOggPlayer> OwnedOggPlayer;
TMusicMemory DefaultMusicMemory;

// The sound manager's music path; 0 (the media player's) while there is none.
uint8_t ActiveSoundMode() {
  return Sound ? Sound->SoundMode : 0;
}

// Without a main form this is false, so music is not held back for want of one.
bool ShortMemory() {
  return Form1 && Form1->MemoryMode == kShortMemory;
}

bool InGame() {
  return FCtrl && FCtrl->InGame != 0;
}

// An unset seam counts as on. Once it is set, 1 means on and every other value means off.
bool SystemMusicOn() {
  return !SoundNeighbours.SystemMusicSwitch || SoundNeighbours.SystemMusicSwitch() == 1;
}

// This switch is separate from SystemMusicOn: PlayMusic starts the stream when both are on, while
// looping depends on the system switch alone.
bool OptionMusicOn() {
  return !CY_OptionForm || CY_OptionForm->MusicSwitch == 1;
}

// Read for the ambient loops, which it mutes rather than stops.
bool OptionSoundOn() {
  return !CY_OptionForm || CY_OptionForm->SoundSwitch == 1;
}

bool BattleBackdrop() {
  return SoundNeighbours.BattleBackdrop && SoundNeighbours.BattleBackdrop();
}

// The local player as the main form's input reads it: its map position and fight state.
TPlayerInputState Player() {
  return Form1 && Form1->InputHooks.PlayerState ? Form1->InputHooks.PlayerState()
                                                : TPlayerInputState{};
}

uint16_t PlayerScene() {
  return Form1 && Form1->Hooks.PlayerScene ? Form1->Hooks.PlayerScene() : 0;
}

// A seam that is set may still return null when there is no player, so PlayMusic checks the result
// before each use.
TMusicMemory* PlayerMusic() {
  return SoundNeighbours.PlayerMusic ? SoundNeighbours.PlayerMusic() : &DefaultMusicMemory;
}

// The stream of a slot, or null (no sound, or its creation failed).
Twb_AudioFileStream* Slot(int slot) {
  // The range check comes before the cast, so a negative or too large number gives null instead of
  // an index outside the array.
  if (!Sound || slot < 0 || slot >= kSoundSlots) return nullptr;
  return Sound->Streams[static_cast<size_t>(slot)].get();
}

// True implies that the slot has a stream, which is why callers use Slot(i) without another null
// check after it.
bool IsPlaying(int slot) {
  const Twb_AudioFileStream* s = Slot(slot);
  return s && s->Playing();
}

bool HasFile(int slot) {
  const Twb_AudioFileStream* s = Slot(slot);
  return s && !s->FileName().empty();
}

// The first slot of first..last that does not play and exists; -1 when all play.
int FirstIdle(int first, int last) {
  for (int i = first; i <= last; ++i) {
    // Slots whose stream was not created are passed over, so a result of 0 or more can be
    // dereferenced directly, as LoadEffect does.
    if (Slot(i) && !Slot(i)->Playing()) return i;
  }
  return -1;
}

// Gives the first idle effect slot the file, at position 0 and the effect volume; the slot,
// or -1 when all eight play (an effect never takes a playing slot over).
int LoadEffect(const std::string& FileName) {
  const int slot = FirstIdle(kFirstEffectSlot, kLastEffectSlot);
  if (slot < 0) return -1;
  Twb_AudioFileStream& effect = *Slot(slot);
  effect.SetFileName(FileName);
  effect.SetPosition(0);
  // The volume is set on each load because a reused slot still carries its last level, which
  // NudgeVolumes may have shifted. Starting the slot is left to the caller.
  effect.SetVolume(Sound->EffectVolume);
  return slot;
}

int32_t DistanceTo(int32_t x, int32_t y, int32_t sourceX, int32_t sourceY) {
  // The subtraction is done in double because the difference of two extreme int32_t values would
  // overflow. Offsets of 300 and 400 give a distance of 500.
  const double dx = static_cast<double>(x) - sourceX;
  const double dy = static_cast<double>(y) - sourceY;
  // Corners of the coordinate range lie farther apart than an int holds: such a distance
  // is the largest one, out of every range, not whatever the conversion would make of it.
  const double distance = std::nearbyint(std::sqrt(dx * dx + dy * dy));
  return static_cast<int32_t>(std::min(distance, double{INT32_MAX}));
}

// May rewrite SoundMode and both volumes, so a caller must read those after this call, not before.
void ApplySoundSettings() {
  if (SoundNeighbours.ApplySoundSettings) {
    SoundNeighbours.ApplySoundSettings();
  } else {
    DefaultApplySoundSettings();
  }
}

platform::TMediaPlayer* MediaPlayer2() {
  return Form1 ? &Form1->MediaPlayer2 : nullptr;
}

}  // namespace

Tsound::Tsound(platform::AudioDevice* Device) {
  // SoundReady has to be 1 before construction, otherwise the object exists with sixteen null
  // slots. InitSound sets it first for this reason.
  if (SoundReady == 1 && Device) {
    try {
      for (auto& stream : Streams) {
        stream = std::make_unique<Twb_AudioFileStream>(*Device);
        stream->AutoUpdate = true;
        stream->SetBufferLength(kSlotBufferMs);
      }
    } catch (...) {
      // The slots made so far serve.
      LogCaughtException("Tsound.Create");
    }
  }
  PausedPosition = 0;
  PausedFile.clear();
}

Tsound::~Tsound() {
  for (auto& stream : Streams) {
    if (stream) stream->Stop();
    stream.reset();
  }
}

void Tsound::PauseMusic() {
  // The old device needed a pause before the stop; the order is kept, the pause is not.
  Guarded("Tsound.PauseMusic", [this] {
    if (SoundMode == 2) {
      Twb_AudioFileStream* music = Streams[kMusicSlot].get();
      if (music && !music->FileName().empty() && music->Playing()) {
        // Position and file are read before the stop. When nothing plays on the stream, the values
        // of an earlier pause stay in place; ResumeMusic uses them when the file name matches.
        PausedPosition = static_cast<int32_t>(music->Position());
        PausedFile = music->FileName();
        music->Stop();
      }
    } else if (platform::TMediaPlayer* player = MediaPlayer2()) {
      // On this path the position and file are recorded whether or not the player is sounding.
      PausedPosition = static_cast<int32_t>(player->Position());
      PausedFile = player->FileName;
      player->Stop();
    }
  });
}

void Tsound::NudgeVolumes() {
  for (auto& stream : Streams) {
    if (!stream || !stream->Playing()) continue;
    const int32_t v = stream->Volume();
    // At -1550 the volume climbs one step a frame to -1500, then alternates between -1501 and
    // -1500. The remainder of a negative number is negative in C++, hence the test for nonzero
    // rather than for greater than zero.
    stream->SetVolume(v % 100 != 0 ? v + 1 : v - 1);
  }
}

bool SystemSoundOn() {
  return !SoundNeighbours.SystemSoundSwitch || SoundNeighbours.SystemSoundSwitch() == 1;
}

void InitSound() {
  // The ambient step starts afresh with every run of the form.
  if (Form1) Form1->AmbientStamp = 0;
  // Set before the work is done because the Tsound constructor makes no streams while it is 0; the
  // handler below takes it back on failure.
  SoundReady = 1;
  try {
    platform::AudioDevice* device = Form1 ? Form1->InitialDXSound() : nullptr;
    // A missing device is turned into an exception so that it takes the same way out as any
    // failing step.
    if (!device) throw std::runtime_error("no sound device");
    OwnedSound = std::make_unique<Tsound>(device);
    Sound = OwnedSound.get();
    OwnedOggPlayer = std::make_unique<TQvOggPlayer>(device);
    OggPlayer = OwnedOggPlayer.get();
    // Form1 needs no check here: a device can only have come from it.
    Form1->MediaPlayer1.Bind(device, OpenWaveFile);
    Form1->MediaPlayer2.Bind(device, OpenWaveFile);
  } catch (...) {
    LogCaughtException("InitSound");
    // From here the play routines return at their first check, even if Sound had already been
    // made.
    SoundReady = 0;
  }
}

void FreeSound() {
  // The ambient loops go with their slots.
  if (Sound) Sound->AmbientSources = {};
  // Everything that plays on the main form's device goes before the device does.
  if (SoundReady == 1) {
    // The global is cleared before the object is destroyed, so code that runs meanwhile finds null
    // and not a half-destroyed manager. SoundReady keeps its value, and later calls that touch a
    // stream are stopped by their Sound or Slot checks.
    Sound = nullptr;
    OwnedSound.reset();
  }
  OggPlayer = nullptr;
  OwnedOggPlayer.reset();
  // A sound system made later (a main form made again in the same process, on a clock that
  // may start over) steps from the beginning.
  if (Form1) {
    Form1->AmbientStamp = 0;
    // Unbinding takes the device away from both players before the form releases it.
    Form1->MediaPlayer1.Bind(nullptr, {});
    Form1->MediaPlayer2.Bind(nullptr, {});
  }
}

void InstallSound(TForm1& Form) {
  Form.Hooks.InitSound = InitSound;
  Form.Hooks.FreeSound = FreeSound;
  Form.Hooks.StartLoginMusic = StartLoginMusic;
  Form.Hooks.CheckStartMusic = CheckStartMusic;
  // The windows' click sounds and Esc.
  Form.ToolkitNeighbours().PlaySoundFile = [](const std::string& FileName) {
    PlaySoundFile(FileName);
  };
  // The first of the game screens' timers.
  Form.Frame.AddFirst(TFramePhase::kGameTimers, [] {
    if (SoundReady == 1 && Sound) Sound->NudgeVolumes();
  });
  // AboutSound is entered in two phases, and both share Form1->AmbientStamp: when one call does
  // the step, the other is turned away until 500 ms have passed.
  Form.Frame.AddFirst(TFramePhase::kLoginSound, AboutSound);
  Form.Frame.AddFirst(TFramePhase::kAmbientSound, AboutSound);
}

namespace {

constexpr const char* kLoginMusic = "Sound\\BGM0013.wav";
constexpr const char* kSceneMusicPlayerFile = "Sound\\BGM0010.wav";
constexpr uint32_t kAmbientStepMs = 500;
constexpr uint32_t kAmbientSettleMs = 10;
// Player positions are in pixels and sound points in cells; this factor converts both ways.
constexpr int32_t kCellPixels = 20;

// Opens and plays (or opens and stops) a media player's file; a failure disables it.
void StartPlayer(platform::TMediaPlayer& player, const std::string& file, bool play) {
  // Enabled also carries the outcome: it stays true after a good start, and the false left by a
  // failure makes CheckStartMusic try the login music again.
  player.Enabled = true;
  try {
    player.FileName = file;
    player.Open();
    if (play) {
      player.Play();
    } else {
      // The file stays open but silent, ready to be played later.
      player.Stop();
    }
  } catch (...) {
    LogCaughtException("StartPlayer " + file);
    player.Enabled = false;
  }
}

}  // namespace

void StartLoginMusic() {
  if (SoundReady != 1 || !Form1) return;
  // Mode 1 is set even if the login file is missing. It sends music to MediaPlayer2 and makes
  // GetMusicVariant swap one track, until a settings push changes the mode.
  if (Sound) Sound->SoundMode = 1;
  if (!GameFileExists(kLoginMusic)) return;
  StartPlayer(Form1->MediaPlayer1, kLoginMusic, true);
  // Not reached without the login file. A missing scene file needs no check of its own, since
  // StartPlayer catches the failure and disables the player.
  StartPlayer(Form1->MediaPlayer2, kSceneMusicPlayerFile, false);
  Form1->SetSystemVolume(1);
}

void CheckStartMusic() {
  if (SoundReady != 1 || !Form1) return;
  platform::TMediaPlayer& player = Form1->MediaPlayer1;
  Guarded("CheckStartMusic", [&] {
    if (!player.Enabled && GameFileExists(kLoginMusic)) StartPlayer(player, kLoginMusic, true);
    // Enabled is tested again because the line above may have changed it. Position equal to length
    // means the track has ended, so it is rewound and played again.
    if (player.Enabled && player.IsOpen() && player.Position() == player.Length()) {
      player.SetPosition(player.Start());
      player.Play();
    }
  });
}

std::string AmbientSoundFile(uint8_t Number) {
  std::string digits = std::to_string(Number);
  // A uint8_t has at most three digits, so the count of zeros is at least one: 7 becomes 0007 and
  // 255 becomes 0255.
  digits.insert(0, 4 - digits.size(), '0');
  return "sound\\wav" + digits + ".wav";
}

void AboutSound() {
  // These tests come before the time check, so a refused call leaves the stamp alone and the step
  // runs at once when play resumes, if 500 ms have gone by.
  if (!InGame() || IsFightingOrWatching(Player().FightState)) return;
  const uint8_t movie = FCtrl ? FCtrl->MovieMode : 0;
  if (movie == 1 || movie == 3 || movie == 4) return;
  if (!Form1 || !SystemSoundOn() || !IsMsElapsed(kAmbientStepMs, Form1->AmbientStamp)) return;
  Form1->AmbientStamp = platform::GetClock().Now();
  CheckMusic();
  ClearVolumeFormFlag();
  const TPlayerInputState player = Player();
  const int32_t x = player.PosX, y = player.PosY;
  // Loops are checked against the new position before a sound point is considered. This also runs
  // where the map has no point, so walking away from a source still ends its loop.
  UpdateAmbientSounds(x, y);
  platform::GetClock().Sleep(kAmbientSettleMs);
  if (!SoundNeighbours.SoundPointAt) return;
  // Integer division finds the cell, so pixel 130 lies in cell 6. The point's own cell and radius
  // are multiplied back below: a radius of 8 cells is 160 pixels.
  const TAmbientPoint point = SoundNeighbours.SoundPointAt(x / kCellPixels, y / kCellPixels);
  if (point.Number == 0) return;
  PlayAmbientSound(AmbientSoundFile(point.Number), x, y, point.CellX * kCellPixels,
                   point.CellY * kCellPixels, point.Radius * kCellPixels);
}

void InstallSoundFlowSteps() {
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSound, [] {
    if (SoundReady != 1) return;
    // The level is set on every scene entry, also when the login player is already disabled and
    // the rest is skipped.
    if (FlowNeighbours.SetSystemVolume) FlowNeighbours.SetSystemVolume(2);
    if (!Form1 || !Form1->MediaPlayer1.Enabled) return;
    // The login music is over either way.
    Guarded("EnterScene sound", [] { Form1->MediaPlayer1.Stop(); });
    // Outside the guarded call, so the player is disabled even when stopping it fails. While it
    // stayed enabled, CheckStartMusic could replay the track.
    Form1->MediaPlayer1.Enabled = false;
  });
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSoundStream1, StopStream1);
  // The client reset: the positional sounds, then the music; the core stops them at once,
  // so nothing waits between the two.
  ResetSteps.Add(TResetStep::kStopSound, [] {
    // The pair -1, -1 is not a position: it tells UpdateAmbientSounds to stop the loops at once
    // instead of letting them run out.
    UpdateAmbientSounds(-1, -1);
    StopMusic();
  });
}

void DefaultApplySoundSettings() {
  if (SoundReady != 1 || !Sound) return;
  // Choosing mode 2 here is what lets SetMusicLooped work later in PlayMusic, which refuses any
  // other mode.
  Sound->SoundMode = 2;
  Sound->MusicVolume = SystemMusicOn() ? kDefaultLevelVolume : platform::kSilentVolume;
  Sound->EffectVolume = SystemSoundOn() ? kDefaultLevelVolume : platform::kSilentVolume;
  // Outside a fight slot 0 is left alone; PlayMusic and CheckMusic bring MusicVolume to it
  // themselves.
  if (IsFightingOrWatching(Player().FightState) && !ShortMemory() && Slot(kMusicSlot)) {
    Slot(kMusicSlot)->SetVolume(Sound->MusicVolume);
  }
}

std::string GetMusicVariant(const std::string& FileName) {
  // The empty name stands for no music at all; callers test the result with GameFileExists before
  // playing it.
  if (SoundNeighbours.MapExists && !SoundNeighbours.MapExists()) return std::string();
  if (ActiveSoundMode() == 1 && FileName == "Sound\\BGM0003.wav") return "Sound\\BGM0014.wav";
  return FileName;
}

void PlayMusic(const std::string& FileName, bool KeepSameFile) {
  if (ShortMemory() || SoundReady != 1 || !Sound) return;
  Guarded("PlayMusic", [&] {
    Twb_AudioFileStream* music = Slot(kMusicSlot);
    if (!music) return;
    TMusicMemory* memory = PlayerMusic();
    const bool backdrop = BattleBackdrop();
    if (backdrop) {
      // The fight's music is about to replace the scene's: remember where the scene's was.
      if (memory) {
        // Saved before the file check, so the scene's place is remembered even when the fight's
        // own track is missing.
        memory->LastMusicScene = PlayerScene();
        memory->LastMusicPosition = static_cast<uint32_t>(music->Position());
      }
      Sound->MusicStartPosition = 0;
    }
    if (!GameFileExists(FileName)) return;
    // Recorded before the MusicOff test, so ResumeMusic later picks up the latest request even if
    // it was not played.
    CurrentMusic = FileName;
    if (Sound->MusicOff == 1) return;

    if (KeepSameFile) {
      const std::string variant = GetMusicVariant(FileName);
      // With KeepSameFile the start position is left as it was while the file stays the same; a
      // different track starts from 0.
      if (GameFileExists(variant) && variant != music->FileName()) Sound->MusicStartPosition = 0;
    }
    const uint16_t scene = PlayerScene();
    const uint8_t resume =
        SoundNeighbours.SceneMusicResume ? SoundNeighbours.SceneMusicResume(scene) : 0;
    // Resuming needs a scene whose byte is 1 or 2, no battle backdrop and a caller that did not
    // ask to keep the file. Otherwise the start position set earlier stands.
    if (!backdrop && !KeepSameFile && memory && (resume == 1 || resume == 2)) {
      if (memory->LastMusicScene == scene) {
        // Same scene as last time, for instance after a fight: the music goes on where the
        // backdrop branch noted it.
        Sound->MusicStartPosition = memory->LastMusicPosition;
      } else {
        // The old pair is copied out because Last is overwritten next, and it moves into Prev only
        // after Prev has been read for the start position. Returning to scene 3 with Prev holding
        // scene 3 at 4000 starts the music at 4000; any other scene starts at 0.
        const uint16_t oldScene = memory->LastMusicScene;
        const uint32_t oldPosition = memory->LastMusicPosition;
        memory->LastMusicScene = scene;
        memory->LastMusicPosition = static_cast<uint32_t>(music->Position());
        Sound->MusicStartPosition = scene == memory->PrevMusicScene ? memory->PrevMusicPosition : 0;
        const uint8_t op = RunningMiniGame();
        // During a mini game or a fight the remembered place is dropped and the track begins at 0.
        if (op != 0 || IsFightingOrWatching(Player().FightState)) Sound->MusicStartPosition = 0;
        memory->PrevMusicScene = oldScene;
        memory->PrevMusicPosition = oldPosition;
      }
    }

    // Guarded separately so that a failed load does not skip the settings, volume and position
    // steps below.
    Guarded("PlayMusic", [&] {
      const std::string variant = GetMusicVariant(FileName);
      if (GameFileExists(variant)) music->SetFileName(variant);
    });

    // Must come before the volume is read, as the push may change MusicVolume.
    ApplySoundSettings();
    music->SetVolume(Sound->MusicVolume);
    music->SetPosition(Sound->MusicStartPosition);
    // A stream that is already playing is not started a second time.
    if (OptionMusicOn() && HasFile(kMusicSlot) && !music->Playing() && SystemMusicOn()) {
      music->Play();
    }
    if (SystemMusicOn()) SetMusicLooped(true);
  });
}

void StopMusic() {
  if (ShortMemory() || SoundReady != 1) return;
  Guarded("StopMusic", [] {
    // Both music paths are stopped whatever the mode, so a change of mode in between leaves
    // neither one sounding.
    if (HasFile(kMusicSlot) && IsPlaying(kMusicSlot)) Slot(kMusicSlot)->Stop();
    if (platform::TMediaPlayer* player = MediaPlayer2()) player->Stop();
  });
}

void SetMusicLooped(bool Looped) {
  if (SoundReady != 1 || ActiveSoundMode() != 2 || ShortMemory() || !Slot(kMusicSlot)) return;
  Slot(kMusicSlot)->SetLooped(Looped);
}

void CheckMusic() {
  if (SoundReady != 1) return;
  Guarded("CheckMusic", [] {
    if (ActiveSoundMode() == 2) {
      if (HasFile(kMusicSlot) && IsPlaying(kMusicSlot)) {
        // Brings the stream back to the set level, which undoes the drift from NudgeVolumes and
        // applies a changed setting within one ambient step.
        Slot(kMusicSlot)->SetVolume(Sound->MusicVolume);
        if (!InGame()) Slot(kMusicSlot)->SetVolume(platform::kSilentVolume);
      }
      return;
    }
    LoopMciMusic();
    if (!InGame()) {
      if (platform::TMediaPlayer* player = MediaPlayer2()) player->Stop();
    }
  });
}

void LoopMciMusic() {
  if (SoundReady != 1) return;
  Guarded("LoopMciMusic", [] {
    platform::TMediaPlayer* player = MediaPlayer2();
    if (!player || !player->Enabled || player->Length() != player->Position()) return;
    player->SetPosition(player->Start());
    // The rewind above happens even with the option off, so the track is at its start when music
    // is switched on again.
    if (OptionMusicOn() && GameFileExists(player->FileName)) player->Play();
  });
}

void ApplyMciMusic() {
  if (SoundReady != 1 || ActiveSoundMode() == 2) return;
  Guarded("ApplyMciMusic", [] {
    platform::TMediaPlayer* player = MediaPlayer2();
    if (!player) return;
    if (OptionMusicOn()) {
      // Enabled is needed for looping too, since LoopMciMusic passes over a disabled player.
      player->Enabled = true;
      if (GameFileExists(player->FileName)) player->Play();
    } else {
      player->Stop();
    }
  });
}

void ResumeMusic() {
  if (SoundReady != 1 || !Sound) return;
  Guarded("ResumeMusic", [] {
    platform::TMediaPlayer* player = MediaPlayer2();
    const std::string variant = GetMusicVariant(CurrentMusic);
    if (ActiveSoundMode() == 2) {
      // The other path is silenced first, so the two do not sound together after a change of mode.
      if (player) player->Stop();
      Twb_AudioFileStream* music = Slot(kMusicSlot);
      if (!music) return;
      if (GameFileExists(variant)) music->SetFileName(variant);
      // The paused place belongs to one file. If CurrentMusic changed during the pause, the
      // position is not applied to the new track.
      if (music->FileName() == Sound->PausedFile) music->SetPosition(Sound->PausedPosition);
      music->Play();
      return;
    }
    if (HasFile(kMusicSlot) && IsPlaying(kMusicSlot)) Slot(kMusicSlot)->Stop();
    if (!player) return;
    player->FileName = variant;
    if (!GameFileExists(variant)) return;
    player->Open();
    if (player->FileName == Sound->PausedFile) {
      // A negative value cast to unsigned would become a huge position, so it is raised to 0
      // first.
      player->SetPosition(static_cast<uint32_t>(std::max(Sound->PausedPosition, 0)));
    }
    player->Play();
  });
}

void PlaySoundFile(const std::string& FileName) {
  if (SoundReady != 1 || !Sound) return;
  Guarded("PlaySoundFile", [&] {
    // The comparison is exact and case-sensitive. A name shorter than four characters is taken
    // whole and so is not a voice.
    const std::string ext = FileName.size() >= 4 ? FileName.substr(FileName.size() - 4) : FileName;
    const bool voice = ext == ".ogg";
    // Voices skip the file check and are left to the Ogg player to find.
    if (!voice && !GameFileExists(FileName)) return;
    if (Sound->EffectsOff == 1) return;
    if (voice) {
      if (OggPlayer) OggPlayer->PlayVoice(FileName);
      return;
    }
    const int slot = LoadEffect(FileName);
    if (slot >= 0 && SystemSoundOn()) Slot(slot)->Play();
  });
}

uint8_t ReplaceSoundEffect(const std::string& FileName, uint8_t OldSlot) {
  if (SoundReady != 1 || !Sound) return 0;
  uint8_t result = 0;
  Guarded("ReplaceSoundEffect", [&] {
    // Stopping comes before the search, so the slot just freed can be chosen again even when the
    // other effect slots are busy.
    if (Twb_AudioFileStream* old = Slot(OldSlot)) {
      old->Stop();
      // LoadEffect does not touch looping, so a single sound loaded here later would repeat if
      // this were left on.
      old->SetLooped(false);
    }
    if (!GameFileExists(FileName) || Sound->EffectsOff == 1) return;
    const int slot = LoadEffect(FileName);
    if (slot < 0) return;
    if (SystemSoundOn()) {
      Slot(slot)->Play();
      Slot(slot)->SetLooped(true);
    }
    // Assigned last, so a failure while starting the sound leaves the result at 0.
    result = static_cast<uint8_t>(slot);
  });
  return result;
}

void StopSoundEffect(uint8_t SlotNumber) {
  if (SoundReady != 1 || !Sound || Sound->EffectsOff == 1) return;
  Guarded("StopSoundEffect", [SlotNumber] {
    // Slots 8 to 15 are stopped singly and 0 stands for all of them; other numbers, such as the
    // ambient 2 to 7, are ignored.
    if (SlotNumber >= kFirstEffectSlot && SlotNumber <= kLastEffectSlot) {
      if (IsPlaying(SlotNumber)) Slot(SlotNumber)->Stop();
    } else if (SlotNumber == 0) {
      // The old device needed 50 ms after each stop; the order is kept, the pause is not.
      for (int i = kFirstEffectSlot; i <= kLastEffectSlot; ++i) {
        if (IsPlaying(i)) Slot(i)->Stop();
      }
    }
  });
}

void StopSoundFile(const std::string& FileName) {
  if (SoundReady != 1 || !Sound || FileName.empty() || Sound->EffectsOff == 1) return;
  Guarded("StopSoundFile", [&] {
    if (FileName.size() >= 4 && FileName.compare(FileName.size() - 4, 4, ".ogg") == 0) {
      if (OggPlayer) OggPlayer->StopVoice(FileName);
      return;
    }
    for (int i = kFirstEffectSlot; i <= kLastEffectSlot; ++i) {
      // Every effect slot holding the file is stopped, so several copies of one sound end
      // together.
      if (Slot(i) && Slot(i)->FileName() == FileName) Slot(i)->Stop();
    }
  });
}

void StopVoices() {
  if (SoundReady != 1 || !Sound || Sound->EffectsOff == 1 || !OggPlayer) return;
  Guarded("StopVoices", [] { OggPlayer->StopAll(); });
}

void PlayAmbientSound(const std::string& FileName, int32_t ListenerX, int32_t ListenerY,
                      int32_t SourceX, int32_t SourceY, int32_t Range) {
  if (SoundReady != 1 || !Sound) return;
  Guarded("PlayAmbientSound", [&] {
    if (!GameFileExists(FileName)) return;
    if (Sound->EffectsOff == 1) {
      for (int i = kFirstAmbientSlot; i <= kLastAmbientSlot; ++i) {
        if (IsPlaying(i)) Slot(i)->Stop();
      }
      return;
    }
    const int32_t distance = DistanceTo(ListenerX, ListenerY, SourceX, SourceY);
    // Ten units of pan for each pixel: a source 100 pixels to the right gives 1000. The product is
    // formed in 64 bits, then clamped to fit.
    const auto pan = static_cast<int32_t>(
        std::clamp<int64_t>((int64_t{SourceX} - ListenerX) * 10, INT32_MIN, INT32_MAX));
    // Each pixel of distance takes off three units: an effect volume of -1500 at 200 pixels gives
    // -2100. The result is capped at 0.
    const auto volume = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{Sound->EffectVolume} - int64_t{3} * distance, INT32_MIN, 0));
    // A loop is recognised by its source coordinates, not its file. Entries left from finished
    // loops do not match, because the slot must also be playing.
    const auto ofSource = [&](int slot) {
      const TAmbientSource& source = Sound->AmbientSources[static_cast<size_t>(slot)];
      return IsPlaying(slot) && source.SourceX == SourceX && source.SourceY == SourceY;
    };
    bool playing = false;
    for (int i = kFirstAmbientSlot; i <= kLastAmbientSlot; ++i) playing = playing || ofSource(i);

    if (!playing) {
      // The limit is exclusive: at a distance equal to the range nothing starts.
      if (Range <= distance) return;
      const int slot = FirstIdle(kFirstAmbientSlot, kLastAmbientSlot);
      if (slot < 0) return;
      Twb_AudioFileStream& loop = *Slot(slot);
      loop.SetFileName(FileName);
      loop.SetPan(pan);
      loop.SetVolume(volume);
      // Muted rather than skipped, so the loop already runs when the option is switched on and a
      // later call restores its volume.
      if (!OptionSoundOn()) loop.SetVolume(platform::kSilentVolume);
      loop.SetPosition(0);
      loop.SetLooped(true);
      loop.Play();
      Sound->AmbientSources[static_cast<size_t>(slot)] = TAmbientSource{SourceX, SourceY, Range};
      return;
    }
    for (int i = kFirstAmbientSlot; i <= kLastAmbientSlot; ++i) {
      if (!ofSource(i)) continue;
      Twb_AudioFileStream& loop = *Slot(i);
      // Pan and volume follow the listener on each call. A loop that lost its looping flag and is
      // in range again plays to its end, and the next call then starts it anew.
      if (Range > distance) {
        loop.SetPan(pan);
        loop.SetVolume(volume);
      } else {
        // Out of range: it ends after the current pass.
        loop.SetLooped(false);
      }
      if (!OptionSoundOn()) loop.SetVolume(platform::kSilentVolume);
    }
  });
}

void UpdateAmbientSounds(int32_t ListenerX, int32_t ListenerY) {
  if (SoundReady != 1 || !Sound || Sound->EffectsOff == 1) return;
  Guarded("UpdateAmbientSounds", [&] {
    for (int i = kFirstAmbientSlot; i <= kLastAmbientSlot; ++i) {
      if (!IsPlaying(i)) continue;
      Twb_AudioFileStream& loop = *Slot(i);
      if (ListenerX == -1 && ListenerY == -1) {
        // The old device needed 50 ms around each stop; the order is kept, the pauses not.
        loop.Stop();
      } else {
        const TAmbientSource& source = Sound->AmbientSources[static_cast<size_t>(i)];
        // A loop still in range is left untouched, so the mute below reaches just those that were
        // stopped or are running out.
        if (source.Range > DistanceTo(ListenerX, ListenerY, source.SourceX, source.SourceY)) {
          continue;
        }
        loop.SetLooped(false);
      }
      if (!SystemSoundOn()) loop.SetVolume(platform::kSilentVolume);
    }
  });
}

void EndAmbientLoops() {
  if (SoundReady != 1) return;
  for (int i = kFirstAmbientSlot; i <= kLastAmbientSlot; ++i) {
    // The current pass plays to its end instead of being cut off.
    if (IsPlaying(i)) Slot(i)->SetLooped(false);
  }
}

void StopStream1() {
  if (SoundReady != 1 || !Slot(1)) return;
  Slot(1)->Stop();
}

void ClearVolumeFormFlag() {
  if (SoundNeighbours.ClearVolumeFormFlag) SoundNeighbours.ClearVolumeFormFlag();
}
