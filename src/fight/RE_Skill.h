#pragma once
// One cast of a round: who casts on whom, the motion records it plays, and the loading of
// those records into the fighters' presentation (motion, sprites, sound cues and cries).
// Records are authored for side 2 (rows 1 and 2, on the left); side 1 mirrors x and the
// facings. The playback itself runs elsewhere.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/DZ_Light.h"
#include "support/geometry.h"

class TFightHum;
struct CH_TMotionInfo_RunTime;
struct TFightMotionSet;

inline constexpr int kSkillLights = 17;

// What a cast asks of the game folder on every step of its hits, looked up once: whether the
// battle cries are available and whether a voice file is there. The folder does not change
// while a cast plays, and looking up a name without regard to case reads whole folders.
class TCastFolderFacts {
 public:
  // As CriesAvailable and GameFileExists, each answered from the folder on its first ask.
  bool CriesAvailable();
  bool FileExists(const std::string& name);
  // The next asks look at the folder again.
  void Forget();

 private:
  std::optional<bool> cries_;
  std::vector<std::pair<std::string, bool>> files_;
};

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
  // The hit side. MarkStruck marks the fighters the area rule reaches; PrepareHits moves the
  // effect entries onto them and chooses and loads their hit motions; StartHitPhase waits for
  // `HitStart` (at once with `casterHome`: the caster is back before it came) and starts
  // them; StepHits plays them, shows the results at their moments and ends them.
  void MarkStruck();
  void PrepareHits();
  void DecideShowsHit(int slot);
  void StartHitPhase(bool casterHome = false);
  void StepHits();
  void StepHitMotion(int slot);
  void EndHit(int slot);
  // Applies the hits of the fighter in `slot` whose moments have come; true when one of the HP
  // changes it applied took the fighter's shown HP below 1 from another value (a kill).
  bool ShowResults(int slot);
  void StepHitLights(int slot);
  // A held-back equipment change of `equipSlot` (1..6) of the fighter in `slot`.
  void ApplyEquipChange(int equipSlot, int slot);
  // 50/3's results on the fighters themselves, when the leader's way out ends.
  void ShowSelfResults();
  // A value 1..100 is a step of the caster's motion, any other value milliseconds since
  // `clock`.
  bool CueReached(int32_t value, double clock) const;

  // The camera of a leading cast, its zoom and the screen effects of every cast.
  void LoadCameraTrack(uint8_t side);
  void FollowCamera();
  // The point the next jump cut looks at; false when the ground takes no jump now.
  bool CameraTarget(TPoint& point);
  void RealignIdle();
  void RealignAfterHits();
  // The zoom factor by how near the caster's motion (ground x) came to the target (ground x);
  // false (and the whole view back) when there is none.
  bool ZoomFactor(int32_t motionX, int32_t targetX);
  void ApplyZoom();
  void StepScreenFx(uint8_t step);
  bool FxActive(int k, uint8_t step);
  void StartShake(int k);
  void StepFade(int k);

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
  std::array<uint8_t, 17> HitLoaded{};  // the struck fighters whose hit motion this cast loaded
  int32_t ZoomDistance = 0;
  float Zoom = 0;  // the last zoom factor, 0..1
  uint8_t MotionSwitched = 0;
  // The cast took its own target off the field: it plays on without it.
  uint8_t TargetTakenOff = 0;
  std::array<uint8_t, 11> FxState{};  // 1 shaking, 2 fading, 3 after-images
  std::array<double, 11> FxStartTime{};
  std::array<uint8_t, 11> FxStarted{};
  uint8_t FlashState = 0;
  uint8_t FadingOut = 0;
  uint8_t FadingIn = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  std::array<TLight, kSkillLights> Lights;  // the cast's own lights by slot
  TCastFolderFacts FolderFacts;

 private:
  // The slot of the round's leader (this cast's attacker when none leads).
  uint8_t LeaderSlot() const;
  bool PlaysHitMotion(int slot) const;
  TFightHum* Attacker() const;
  TFightHum* Target() const;
  bool Begun = false;
};

// A state's aura: the record's motion, sprites and cues on `set`, placed at the fighter's
// cell and mirrored for its side.
void LoadAuraPresentation(TFightMotionSet& set, const CH_TMotionInfo_RunTime& record,
                          const TFightHum& fighter);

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
// The cries of a roll 1..100: a dodge ("_bt23", "_bt22", "_bt21") and a kill ("_bt53",
// "_bt52", "_bt51" or none above 40).
std::string DodgeCrySuffix(uint32_t roll);
std::string KillCrySuffix(uint32_t roll);
// Whether a fighter can be struck by a cast of effect kind `effectKind`.
bool QualifiesForHit(const TFightHum* fighter, uint8_t effectKind);
