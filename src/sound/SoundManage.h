#pragma once
// The sound manager: sixteen audio streams (0 music, 1 spare, 2-7 positional ambient loops,
// 8-15 effects) and the free routines the whole client plays sound through. Ogg voices go
// to the voice player; music has a second path through the main form's MediaPlayer2. Every
// routine does nothing without sound and absorbs its own errors: a sound that cannot be
// played is silence. File names are game paths below the program folder
// ("Sound\BGM0019.wav").
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "support/seam.h"

class TForm1;
class TQvOggPlayer;
class Twb_AudioFileStream;
namespace platform {
class AudioDevice;
}

inline constexpr int kSoundSlots = 16;
inline constexpr int kMusicSlot = 0;
inline constexpr int kFirstAmbientSlot = 2;
inline constexpr int kLastAmbientSlot = 7;
inline constexpr int kFirstEffectSlot = 8;
inline constexpr int kLastEffectSlot = 15;

struct TAmbientSource {
  int32_t SourceX = 0;
  int32_t SourceY = 0;
  int32_t Range = 0;
};

class Tsound {
 public:
  // Makes the sixteen streams on `Device` (none without a device).
  explicit Tsound(platform::AudioDevice* Device);
  ~Tsound();
  Tsound(const Tsound&) = delete;
  Tsound& operator=(const Tsound&) = delete;

  // Remembers the playing music (position and file) and stops it.
  void PauseMusic();
  // Every frame in the game: a playing stream whose volume is not a whole decibel climbs
  // one hundredth towards it; one that is steps down one hundredth.
  void NudgeVolumes();

  int32_t MusicVolume = 0;
  int32_t EffectVolume = 0;
  uint32_t MusicStartPosition = 0;
  uint8_t MusicOff = 0;
  uint8_t EffectsOff = 0;
  // Slot 0's file name, Position and Playing are read (and it may be stopped) by the
  // cut-scene player and the dialogue windows that take the music over for a while.
  std::array<std::unique_ptr<Twb_AudioFileStream>, kSoundSlots> Streams;
  int32_t PausedPosition = 0;
  std::string PausedFile;
  // 2: music on stream slot 0; any other value: music on MediaPlayer2.
  uint8_t SoundMode = 0;
  // The source each ambient slot 2..7 was started for; they go with the slots.
  std::array<TAmbientSource, kSoundSlots> AmbientSources{};
};

// 1 after a successful start-up, 0 when any step of it failed.
extern uint8_t SoundReady;
// The file last asked of PlayMusic.
extern std::string CurrentMusic;
extern Tsound* Sound;
extern TQvOggPlayer* OggPlayer;

// The player's scene-music memory, written only by PlayMusic.
struct TMusicMemory {
  uint16_t LastMusicScene = 0;
  uint32_t LastMusicPosition = 0;
  uint16_t PrevMusicScene = 0;
  uint32_t PrevMusicPosition = 0;
};

// A sound point of the map: sound number (0 none) and the cell and radius it covers.
struct TAmbientPoint {
  uint8_t Number = 0;
  int32_t CellX = 0;
  int32_t CellY = 0;
  int32_t Radius = 0;  // in cells
};

// What the sound manager reads of the subsystems built above it. Each owner fills in its
// entries when it lands; until then an empty entry answers the default noted. The player's
// scene, position and fight state and the controller's cut-scene mode come from the main
// form and the controller themselves.
struct TSoundNeighbours {
  // The system options window's music and sound switches, 1 on (default 1).
  TSeam<uint8_t()> SystemMusicSwitch;
  TSeam<uint8_t()> SystemSoundSwitch;
  // The system options window's push of its switches and levels into the manager (default:
  // mode 2, both volumes of level 5, and slot 0 follows in a fight).
  TSeam<void()> ApplySoundSettings;
  // Whether the map object exists (default yes).
  TSeam<bool()> MapExists;
  // The scene record's music-resume byte (default 0).
  TSeam<uint8_t(uint16_t scene)> SceneMusicResume;
  // Whether a battle backdrop is shown (default no).
  TSeam<bool()> BattleBackdrop;
  // The player's scene-music memory; null while there is no player (default: one kept here).
  TSeam<TMusicMemory*()> PlayerMusic;
  // Clears the volume window's effect-changed mark (default nothing).
  TSeam<void()> ClearVolumeFormFlag;
  // The map's sound point at a cell (default none).
  TSeam<TAmbientPoint(int32_t CellX, int32_t CellY)> SoundPointAt;
};
extern TSoundNeighbours SoundNeighbours;
// Whether the system options window's sound switch is on.
bool SystemSoundOn();

// Start-up and shutdown (the main form's creation and destruction).
void InitSound();
void FreeSound();
// Gives the main form its sound steps: InitSound at its creation step, FreeSound at its
// destruction, the login music, the volume nudge in every game-screen frame and the ambient
// sound step at the end of every frame.
void InstallSound(TForm1& Form);
// Gives the scene entry its sound steps: the game's sound level and the login music player
// stopped and disabled, then stream 1 stopped; and the client reset its sound stop.
void InstallSoundFlowSteps();

// The main form's own sound steps. The login music at the form's creation: with sound, the
// music path of the media players; when Sound\BGM0013.wav is there MediaPlayer1 plays it and
// MediaPlayer2 opens Sound\BGM0010.wav; a player that fails is disabled.
void StartLoginMusic();
// Every login frame: starts the login music when its player is disabled and the file is
// there, and plays it again from the start when it has ended.
void CheckStartMusic();
// Every frame: in the game, out of a fight and cut-scenes, with the sound switch on, at
// most every 500 ms: the music check, ambient loops out of range stopped, and the sound
// point under the player played (sound\wav<nnnn>.wav).
void AboutSound();
// The file of a map sound number.
std::string AmbientSoundFile(uint8_t Number);

void PlayMusic(const std::string& FileName, bool KeepSameFile);
void StopMusic();
void SetMusicLooped(bool Looped);
void CheckMusic();
void LoopMciMusic();
void ApplyMciMusic();
void ResumeMusic();
void PlaySoundFile(const std::string& FileName);
// Plays FileName looped on the first idle effect slot after stopping OldSlot; that slot
// (8..15), or 0 when nothing was started.
uint8_t ReplaceSoundEffect(const std::string& FileName, uint8_t OldSlot);
void StopSoundEffect(uint8_t Slot);
void StopSoundFile(const std::string& FileName);
void StopVoices();
void PlayAmbientSound(const std::string& FileName, int32_t ListenerX, int32_t ListenerY,
                      int32_t SourceX, int32_t SourceY, int32_t Range);
void UpdateAmbientSounds(int32_t ListenerX, int32_t ListenerY);
void EndAmbientLoops();
void StopStream1();
void ClearVolumeFormFlag();
std::string GetMusicVariant(const std::string& FileName);

// The system options window's sound application as it stands until that window exists.
void DefaultApplySoundSettings();
