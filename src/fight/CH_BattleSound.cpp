/*
 * Decides when a cast's sounds fall due and plays them. Reset sets the cues waiting and restarts
 * their clocks, MarkDue turns waiting cues to due by motion step or elapsed time, and PlayDue
 * plays those and marks them played, so marking has to come before playing. Without sound all
 * three return at once.
 */
#include "fight/CH_BattleSound.h"

#include <algorithm>

#include "platform/clock.h"
#include "sound/SoundManage.h"
#include "support/guarded.h"

namespace {

constexpr int32_t kLastStepMoment = 100;

double BattleSoundNow() {
  return platform::GetClock().GetTickCount();
}

bool SoundAvailable() {
  return SoundReady == 1;
}

// A moment of 40 is due once the counter is 40 or more, so a skipped step loses nothing; 250 waits
// for 250 ms after the stamp.
void MarkCue(TBattleSoundCue& cue, uint8_t counter) {
  if (cue.State != 0 || cue.Name.empty()) return;
  const bool due = cue.Moment >= 1 && cue.Moment <= kLastStepMoment
                       ? counter >= cue.Moment
                       : TickDue(cue.Stamp, cue.Moment);
  if (due) cue.State = 1;
}

void ForEach(auto& cues, int last, auto&& step) {
  for (int n = 1; n <= last; ++n) step(cues[static_cast<size_t>(n)]);
}

}  // namespace

bool TickDue(double& stamp, int32_t ms) {
  const double now = BattleSoundNow();
  if (now - stamp < static_cast<double>(ms)) return false;
  stamp = now;
  return true;
}

CH_TBattleSound::CH_TBattleSound() {
  if (!SoundAvailable()) return;
  const double now = BattleSoundNow();
  for (TBattleSoundCue& cue : Cues) cue.Stamp = now;
  for (TBattleSoundCue& cue : HitSoundCues) cue.Stamp = now;
  for (TBattleSoundCue& cue : CryCues) cue.Stamp = now;
  VoiceCue.Stamp = now;
}

int CH_TBattleSound::UsedCues() const {
  // The count comes from a record; the list never reads past its room.
  return std::min<int>(CueCount, kBattleSoundCues);
}

void CH_TBattleSound::Clear() {
  Cues.fill({});
  HitSoundCues.fill({});
  CryCues.fill({});
  VoiceCue = {};
  CueCount = 0;
}

void CH_TBattleSound::Reset() {
  if (!SoundAvailable()) return;
  const double now = BattleSoundNow();
  const auto wait = [now](TBattleSoundCue& cue) {
    cue.State = 0;
    cue.Stamp = now;
  };
  ForEach(Cues, kBattleSoundCues, wait);
  ForEach(HitSoundCues, kBattleHitSounds, wait);
  ForEach(CryCues, kBattleCries, wait);
  wait(VoiceCue);
}

void CH_TBattleSound::MarkDue(uint8_t counter) {
  if (!SoundAvailable()) return;
  const auto mark = [counter](TBattleSoundCue& cue) { MarkCue(cue, counter); };
  mark(VoiceCue);
  ForEach(Cues, UsedCues(), mark);
  ForEach(HitSoundCues, kBattleHitSounds, mark);
  // A voice that is waiting or played does not stop the cries from being marked; PlayDue then
  // holds them back by the voice's name.
  if (VoiceCue.State != 1) ForEach(CryCues, kBattleCries, mark);
}

void CH_TBattleSound::PlayDue() {
  if (!SoundAvailable()) return;
  Guarded("CH_TBattleSound.PlayDue", [&] {
    const auto play = [](TBattleSoundCue& cue) {
      if (cue.State != 1) return;
      // The state changes only after this call, so a cue whose call throws stays due.
      PlaySoundFile(cue.Name);
      cue.State = 2;
    };
    ForEach(Cues, UsedCues(), play);
    ForEach(HitSoundCues, kBattleHitSounds, play);
    if (VoiceCue.Name.empty()) ForEach(CryCues, kBattleCries, play);
    play(VoiceCue);
  });
}
