#pragma once
// One cast of a round: who casts on whom, the motion records it plays, and the loading of
// those records into the fighters' presentation (motion, sprites, sound cues and cries).
// Records are authored for side 2 (rows 1 and 2, on the left); side 1 mirrors x and the
// facings. The playback itself runs elsewhere.
#include <array>
#include <cstdint>
#include <string>

#include "graphics/DZ_Light.h"

class TFightHum;
struct CH_TMotionInfo_RunTime;
struct TFightMotionSet;

inline constexpr int kSkillLights = 17;

class TRE_Skill {
 public:
  TRE_Skill() = default;
  // A cast that was begun puts attacker and target back to rest when it goes.
  ~TRE_Skill();
  TRE_Skill(const TRE_Skill&) = delete;
  TRE_Skill& operator=(const TRE_Skill&) = delete;

  // Builds the cast of `skillId` by the fighter in `attacker` on the one in `target` and
  // begins it; an unknown motion or skill, or an attacker without HP, finishes it at once.
  void Create(int attacker, uint16_t skillId, int target);
  void Begin();
  void ResetCast();
  // The frame step while started: the caster's motion, the hits, the end.
  void Tick();
  void StepCaster();
  void PlaceCaster();
  void StepFollower();
  void CheckDone();
  void Finish();
  void SetFinished(bool value) { Finished = value ? 1 : 0; }
  // The hit side: the target struck, its effect entry moved onto it, the hit motions started
  // at `HitStart` and ended when the first reaches its last step.
  void MarkStruck();
  void PrepareHits();
  void StartHitPhase();
  void StepHits();
  // A value 1..100 is a step of the caster's motion, any other value milliseconds since
  // `clock`.
  bool CueReached(int32_t value, double clock) const;

  // Loads the cast record into the attacker's acting set: sprites, sound cues and cries,
  // motion (attacker point on the screen, offset (dx, dy) toward the target).
  void LoadCaster(uint8_t side, int32_t attackerX, int32_t attackerY, int32_t dx, int32_t dy);
  void LoadCasterMotion(uint8_t side, int32_t dx, int32_t dy);
  void LoadCasterLights(uint8_t side, int32_t attackerX, int32_t attackerY, int32_t dx, int32_t dy);
  void LoadCasterSounds();
  // The hit motion `hitMotionIndex` (1..2000) into the struck set of the fighter in `slot`.
  void LoadHitPresentation(int slot, int hitMotionIndex);
  // Motion 60011 or 65090 into the attacker's acting set.
  void LoadSpecialMotion(int motionIndex);
  // Both sound sets of the attacker emptied; the struck set keeps its voice.
  void ClearCasterSounds();

  uint8_t AttackerSlot = 0;
  uint8_t AttackerSide = 0;
  uint8_t TargetSlot = 0;
  uint8_t TargetSide = 0;
  uint16_t SkillId = 0;
  int MotionIndex = 0;     // the cast's record in the motion table
  int HitMotionIndex = 0;  // the struck fighters' record
  uint8_t Leading = 0;
  uint8_t Finished = 0;
  uint8_t Started = 0;
  uint16_t SkillIndex = 0;
  uint16_t HitMotionId = 0;
  uint8_t CastLayerSplit = 0;
  uint8_t HitLayerSplit = 0;
  uint8_t CastPhase = 0;
  uint8_t HitPhase = 0;
  double CastStart = 0;
  double HitClock = 0;
  std::array<uint8_t, 17> ShowsHit{};
  int32_t ZoomDistance = 0;
  uint8_t MotionSwitched = 0;
  std::array<TLight, kSkillLights> Lights;  // the cast's own lights by slot

 private:
  TFightHum* Attacker() const;
  TFightHum* Target() const;
  bool Begun = false;
};

// The split of a record's light layers: the first position of its `LightMark` list that
// holds 1; a list without one puts every light in front (its count + 1).
uint8_t LayerSplit(const CH_TMotionInfo_RunTime& record);

// The "SEB" sound file of a number (taken modulo 10,000; 0 none), as a game path
// "Sound\SEB0007.WAV"; empty when the number is 0 or the file is not there.
std::string SebSoundFile(int32_t number);
// Step poses of side 1: a cast mirrors eight directions and swaps pose pairs, a hit swaps
// only 2/6, 10/14 and pose pairs, a special motion swaps every code with its pair.
uint8_t MirrorCastPose(uint8_t pose);
uint8_t MirrorHitPose(uint8_t pose);
uint8_t PairedPose(uint8_t pose);
// The hit-sound row of an item category; the weapon class of a fighter.
uint8_t WeaponClassOfCategory(int category);
uint8_t FighterWeaponClass(const TFightHum& fighter);
// The hurt cry's suffix for a planned HP change of `change` on `maxHP`.
std::string HurtCrySuffix(int32_t change, int32_t maxHP);
// A fighter's cry name for `suffix` ("_bt11"); empty when it has no voice. `ownGroup`: an NPC
// speaks in its own voice group (else in group 20).
std::string CryName(const TFightHum& fighter, const std::string& suffix, bool ownGroup);
// Whether a voice pack holds the cry `name` + ".ogg".
bool VoicePackHolds(const std::string& name);
// Battle cries are present only with the program folder's "data" folder.
bool CriesAvailable();
