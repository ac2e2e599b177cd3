#pragma once
// A fighter's sound cues for one cast: the skill's own sounds, the hit sounds, the cries and
// the caster's voice, each played once at a moment the motion record gives either as a step
// of the caster's motion (1..100) or as milliseconds since the cue was reset. While a voice
// is named the cries keep quiet, so a caster never speaks twice at once.
#include <array>
#include <cstdint>
#include <string>

struct TBattleSoundCue {
  std::string Name;    // the sound file; empty: no cue
  int32_t Moment = 0;  // 1..100 a motion step, anything else milliseconds
  uint8_t State = 0;   // 0 waiting, 1 due, 2 played
  double Stamp = 0;    // tick count the milliseconds count from
};

inline constexpr int kBattleSoundCues = 50;
inline constexpr int kBattleHitSounds = 5;
inline constexpr int kBattleCries = 5;

class CH_TBattleSound {
 public:
  CH_TBattleSound();

  // Every name, moment, state and stamp back to nothing; works without sound too.
  void Clear();
  // Every cue waiting again, counting from now.
  void Reset();
  // Marks the named waiting cues whose moment has come at motion step `counter`.
  void MarkDue(uint8_t counter);
  // Plays the due cues (skill sounds, hit sounds, cries unless a voice is named, the
  // voice) and marks them played; a sound that fails ends the pass.
  void PlayDue();

  // Elements 1..kBattleSoundCues (0 unused); CueCount of them in use.
  std::array<TBattleSoundCue, kBattleSoundCues + 1> Cues;
  uint8_t CueCount = 0;
  std::array<TBattleSoundCue, kBattleHitSounds + 1> HitSoundCues;  // 1..5
  std::array<TBattleSoundCue, kBattleCries + 1> CryCues;           // 1..5
  TBattleSoundCue VoiceCue;

 private:
  int UsedCues() const;
};

// True when at least `ms` milliseconds have passed since `stamp`, which then becomes now.
bool TickDue(double& stamp, int32_t ms);
