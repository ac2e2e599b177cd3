// The playback of one cast, frame by frame: the caster's way out, its steps at the target and
// its way back, its sprites and sound cues by step, the struck fighters' hits, and the end.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "fight/RE_Skill.h"
#include "fight/RE_SkillParts.h"
#include "platform/clock.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "world/AC_Skill.h"

using cast_parts::At;
using cast_parts::FollowMotion;
using cast_parts::Now;
using cast_parts::Present;
using cast_parts::RecordAt;

namespace {

// Highest index Create accepts for both the motion record and the skill record: 2000 still plays,
// 2001 finishes the cast at once.
constexpr int kSkillPlayLastRecord = 2000;
constexpr uint8_t kFleeKind = 12;
constexpr uint8_t kSpecialType = 8;
constexpr size_t kFleeNoticeRoom = 25;
constexpr uint8_t kSkillPlayFlinchGroup = 30;
constexpr double kCameraBackSpeed = 0.6;
constexpr uint16_t kZoomOnTarget = 1;
constexpr uint16_t kSkillPlaySpecialMotion = 60011;

// Without a skill table the kind reads 0, which differs from kFleeKind, so the cast takes the
// ordinary path.
uint8_t SkillPlayEffectKind(uint16_t skill) {
  return FSkill ? FSkill->GetEffectKind(skill) : 0;
}

// Side 1 rests in pose 16; any other value, 0 included, gets 17.
uint8_t RestPose(const TFightHum& fighter) {
  return fighter.Side == 1 ? 16 : 17;
}

}  // namespace

// Finds the first index from 1 upward whose mark is 1; entry 0 is not looked at. Marks {1, 0, 0,
// 1} give 3. A record without such a mark gives 1, the same as a mark at index 1.
uint8_t LayerSplit(const CH_TMotionInfo_RunTime& record) {
  for (size_t j = 1; j < record.LightMark.size(); ++j) {
    if (record.LightMark[j] == 1) return static_cast<uint8_t>(j);
  }
  return 1;
}

// Create sets Begun before it checks anything, so a cast it refused also sends both fighters back
// to rest here. They are looked up by slot again because no pointer to them is kept.
TRE_Skill::~TRE_Skill() {
  if (!Begun) return;
  if (TFightHum* attacker = At(AttackerSlot)) attacker->ReturnToRest();
  if (TFightHum* target = At(TargetSlot)) target->ReturnToRest();
}

TFightHum* TRE_Skill::Target() const {
  return At(TargetSlot);
}

// Fills in slots, sides and table indices first, then checks them, and only then starts the
// playback. Begin relies on all of these fields, so it has to come after them.
void TRE_Skill::Create(int attacker, uint16_t skillId, int target) {
  Begun = true;
  ShowsHit.fill(0);
  AttackerSlot = static_cast<uint8_t>(attacker);
  TargetSlot = static_cast<uint8_t>(target);
  SkillId = skillId;
  MotionIndex = g_MotionSkill ? g_MotionSkill->IndexOfId(skillId) : 0;
  SkillIndex = FSkill ? FSkill->IndexOfId(skillId) : 0;
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  HitMotionId = record ? record->HitMotionId : 0;
  HitMotionIndex = g_MotionSkill ? g_MotionSkill->IndexOfId(HitMotionId) : 0;
  TFightHum* fighter = Attacker();
  const TFightHum* struck = Target();
  AttackerSide = fighter ? fighter->Side : 0;
  TargetSide = struck ? struck->Side : 0;
  // A cast that can't play is marked Finished at once, before any cost, sound or notice. Index 0
  // means the id has no skill entry; a missing motion record or a caster with HP of 0 or less ends
  // it the same way.
  if (!record || MotionIndex > kSkillPlayLastRecord || SkillIndex == 0 ||
      SkillIndex > kSkillPlayLastRecord || !fighter || fighter->HP <= 0) {
    Finished = 1;
    return;
  }
  ClearCasterSounds();
  // Both the id and the effect kind must match before the caster counts as fled. Fighters of kind
  // 1, 2 or 4 flee without a notice. The length limit counts bytes after the name, not characters.
  if (SkillId == kEscapeSkill && SkillPlayEffectKind(SkillId) == kFleeKind) {
    fighter->Fled = 1;
    if (fighter->Kind != 1 && fighter->Kind != 2 && fighter->Kind != 4) {
      const std::string text = fighter->Name + "逃離戰場"_b5;
      SystemNotice(text.substr(0, fighter->Name.size() + kFleeNoticeRoom), int32_t{1200});
    }
  }
  Finished = 0;
  Begin();
  MarkStruck();
  PrepareHits();
  fighter->Acting = 1;
  if (FSkill && FSkill->GetSkillType(SkillId) != kSpecialType) {
    fighter->ChangeAttr(26, 1, FSkill->GetSpCost(SkillId));
  }
  if (fighter->Leads != 0 && struck) ZoomDistance = std::abs(fighter->ScreenX - struck->ScreenX);
}

void TRE_Skill::Begin() {
  TFightHum* fighter = Attacker();
  TFightHum* struck = Target();
  if (!fighter) return;
  if (fighter->Leads != 0 && struck) struck->LastHitMotion = static_cast<uint8_t>(MotionIndex);
  int32_t dx = 0;
  int32_t dy = 0;
  const uint8_t kind = SkillPlayEffectKind(SkillId);
  const uint8_t rule = FSkill ? FSkill->GetTargetRule(SkillId) : 0;
  // Works out the offset handed to LoadCaster. Under rules 1, 3 and 5 only kinds 1 and 2 get one,
  // with a signed dx; other kinds keep 0, 0. Under the remaining rules dx is the plain distance,
  // less 570 between opposite sides: a caster at 200 and a target at 700 give 500 - 570 = -70, or
  // 500 on the same side.
  if (struck && kind != kFleeKind) {
    if (rule == 1 || rule == 3 || rule == 5) {
      if (kind == 1 || kind == 2) {
        dx = struck->ScreenX - fighter->ScreenX;
        dy = fighter->ScreenY - struck->ScreenY;
      }
    } else {
      dx = std::abs(fighter->ScreenX - struck->ScreenX);
      if (fighter->Side != struck->Side) dx -= 570;
      dy = fighter->ScreenY - struck->ScreenY;
    }
  }
  LoadCaster(AttackerSide, fighter->ScreenX, fighter->ScreenY, dx, dy);
  if (const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex)) {
    CastLayerSplit = LayerSplit(*record);
  }
  if (const CH_TMotionInfo_RunTime* hit = RecordAt(HitMotionIndex))
    HitLayerSplit = LayerSplit(*hit);
  const int32_t cameraX = g_BattleGround ? g_BattleGround->CameraX : 0;
  const int32_t cameraY = g_BattleGround ? g_BattleGround->CameraY : 0;
  // Field position is screen position plus camera: with the camera at 300 and the figure at 200,
  // PosX is 500. StepCaster subtracts the camera again when it puts the caster back home.
  fighter->MotionA.Motion.PosX = cameraX + fighter->ScreenX;
  fighter->MotionA.Motion.PosY = cameraY + fighter->ScreenY;
  fighter->MotionA.Motion.ScreenX = fighter->ScreenX;
  fighter->MotionA.Motion.ScreenY = fighter->ScreenY;
  // ResetCast sets Started to 0, so the flag must be raised after it; in the other order Tick
  // would return at once on each frame.
  ResetCast();
  Started = 1;
  if (fighter->Leads != 0 && g_BattleGround) g_BattleGround->ResetPath();
  CastStart = HitClock = Now();
}

// Puts the phases back to the start: CastPhase 0 is the way out, HitPhase 1 waits for the hits to
// begin. The cast's own fields are cleared even if the caster is gone; only the motion, lights and
// sound need the fighter.
void TRE_Skill::ResetCast() {
  Started = 0;
  FadingOut = FadingIn = 0;
  CastPhase = 0;
  HitPhase = 1;
  ShakeX = ShakeY = 0;
  FxStarted.fill(0);
  FxStartTime.fill(Now());
  FxState.fill(0);
  FlashState = 0;
  FolderFacts.Forget();
  TFightHum* fighter = Attacker();
  if (!fighter) return;
  fighter->MotionA.Motion.Reset();
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  // The limit keeps the loop inside the fighter's Lights, which are counted from 1 here, when a
  // record names more lights than a fighter holds.
  const int lights = record ? std::min<int>(record->LightCount, kFighterLights) : 0;
  for (int l = 1; l <= lights; ++l) fighter->MotionA.Lights[static_cast<size_t>(l)].Reset();
  fighter->MotionA.Sound.Reset();
}

void TRE_Skill::Tick() {
  if (Started == 0) return;
  TFightHum* fighter = Attacker();
  // A caster whose HP has dropped below 1 ends the cast, unless a SpecialMotion is running, which
  // may still play out.
  if (fighter && fighter->HP < 1 && fighter->SpecialMotion == 0) {
    Finished = 1;
    return;
  }
  // A missing caster or target only skips the frame; the cast stays open. A target marked in
  // TargetTakenOff does not hold the caster back.
  if (!Present(fighter) || (!Present(Target()) && TargetTakenOff == 0)) return;
  fighter->Acting = 1;
  if (fighter->Leads != 0) {
    FollowCamera();
    RealignIdle();
  }
  StepCaster();
  if (SkillPlayEffectKind(SkillId) != kFleeKind) {
    // Only the leading caster drives the camera and steps the hits. StartHitPhase is tried again
    // on each frame while HitPhase stays 1.
    if (fighter->Leads == 0) {
      StepFollower();
    } else {
      if (HitPhase == 1) StartHitPhase();
      StepHits();
    }
  }
  StepScreenFx(fighter->MotionA.Motion.StepIndex);
  CheckDone();
}

// Runs one frame of CastPhase: 0 is the way out and the steps at the target, 1 the way back, 2 the
// leader's camera returning home, and 3 does nothing more until CheckDone closes the cast. Lights
// and sound cues are updated after the switch, whatever the phase.
void TRE_Skill::StepCaster() {
  TFightHum* fighter = Attacker();
  if (!fighter) return;
  CH_TBattleMotion& motion = fighter->MotionA.Motion;
  const bool leads = fighter->Leads != 0;
  const TFightHum* struck = Target();
  if (leads && struck && FSkill && SkillIndex != 0 &&
      FSkill->FightWordAt(SkillIndex) == kZoomOnTarget &&
      ZoomFactor(motion.PosX, struck->ScreenX + (g_BattleGround ? g_BattleGround->CameraX : 0))) {
    ApplyZoom();
  }
  for (size_t k = 1; k < FxState.size(); ++k) {
    if (FxState[k] == 3) motion.DropGhost(*fighter);
  }
  switch (CastPhase) {
    case 0:
      motion.MoveAlongPoints();
      motion.TrackHeight();
      if (motion.Leg == 0) {
        motion.OutwardStep(*fighter, true);
      } else if (motion.Leg == 1) {
        PlaceCaster();
      }
      // Both the steps and the movement points must be used up; whichever ends first waits for the
      // other. Arrived is cleared here because phase 1 takes a nonzero value as being home.
      if (motion.StepsDone != 0 && motion.PointsDone != 0) {
        CastPhase = 1;
        motion.MoveTickX = motion.MoveTickY = Now();
        motion.Arrived = 0;
        fighter->Lifted = 0;
        fighter->FrameLock = kNoFrame;
        if (g_BattleGround) {
          g_BattleGround->ReturnHome = true;
          g_BattleGround->PathPoint[g_BattleGround->PathCount] =
              TPoint{g_BattleGround->HomeX, g_BattleGround->HomeY};
        }
        if (leads) ShowSelfResults();
      }
      break;
    case 1:
      // A fleeing caster has no way back: its motion is finished on the spot, and CheckDone can
      // close the cast in the same Tick.
      if (SkillPlayEffectKind(SkillId) == kFleeKind) {
        motion.Finished = 1;
        CastPhase = 3;
        break;
      }
      if (g_BattleGround && g_BattleGround->CameraX == g_BattleGround->HomeX &&
          g_BattleGround->CameraY == g_BattleGround->HomeY) {
        motion.CameraFollows = 0;
      }
      motion.Leg = 2;
      motion.ReturnStep(*fighter, true);
      // StepFollower acts only in phases 1 and 2, so phase 3 stops a follower's flinches once it
      // heads back.
      if (!leads && HitPhase != 3) HitPhase = 3;
      if (motion.Arrived != 0) {
        fighter->Pose = RestPose(*fighter);
        fighter->Lifted = 0;
        fighter->LiftDistance = 0;
        const int32_t cameraX = g_BattleGround ? g_BattleGround->CameraX : 0;
        const int32_t cameraY = g_BattleGround ? g_BattleGround->CameraY : 0;
        fighter->ScreenX = motion.HomeX - cameraX;
        fighter->ScreenY = motion.HomeY - cameraY;
        fighter->FrameLock = kNoFrame;
        // A follower has no camera to bring home and ends here. Tick still reaches CheckDone
        // afterwards, which calls Finish again with the same result. The leader goes on to phase
        // 2.
        if (!leads) {
          motion.Leg = 4;
          motion.Finished = 1;
          if (fighter->Kind == 1 || fighter->Kind == 4) ApplyEquipChange(3, AttackerSlot);
          Finish();
          break;
        }
        if (g_BattleGround) g_BattleGround->PanTickX = g_BattleGround->PanTickY = Now();
        CastPhase = 2;
      }
      break;
    case 2:
      if (!g_BattleGround || (g_BattleGround->CameraX == g_BattleGround->HomeX &&
                              g_BattleGround->CameraY == g_BattleGround->HomeY)) {
        motion.Leg = 4;
        motion.Finished = 1;
        if (fighter->Kind == 1 || fighter->Kind == 4) ApplyEquipChange(3, AttackerSlot);
        CastPhase = 3;
      } else {
        g_BattleGround->BeginPan(g_BattleGround->CameraX, g_BattleGround->CameraY,
                                 g_BattleGround->HomeX, g_BattleGround->HomeY);
        g_BattleGround->PanStep(kCameraBackSpeed);
        // Tick realigned the idle fighters before this pan, so they are realigned again after it.
        RealignIdle();
      }
      break;
    default:
      break;
  }
  const CH_TMotionInfo_RunTime* record =
      RecordAt(fighter->SpecialMotion != 0 && g_MotionSkill
                   ? g_MotionSkill->IndexOfId(kSkillPlaySpecialMotion)
                   : MotionIndex);
  const int lights = record ? std::min<int>(record->LightCount, kFighterLights) : 0;
  for (int l = 1; l <= lights; ++l) {
    fighter->MotionA.Lights[static_cast<size_t>(l)].Update(motion.StepIndex);
  }
  fighter->MotionA.Sound.MarkDue(motion.StepIndex);
}

void TRE_Skill::PlaceCaster() {
  TFightHum* fighter = Attacker();
  if (!fighter) return;
  CH_TBattleMotion& motion = fighter->MotionA.Motion;
  motion.AdvanceStep();
  FollowMotion(*fighter, motion);
  int step = motion.StepIndex;
  // Once everything is done the index can stand one past the last step. With StepCount 5 and
  // StepIndex 6, step 5 is shown, so the last pose holds.
  if (motion.StepsDone != 0 && motion.PointsDone != 0 && step > motion.StepCount) step -= 1;
  fighter->Pose = motion.StepPose(step);
  fighter->FrameLock = motion.StepFrame(step);
  fighter->Speed = motion.StepSpeed(step);
}

// A follower does not play hit motions; it only makes struck fighters flinch, and only until the
// leader's own cast has passed HitPhase 1 and handles them itself.
void TRE_Skill::StepFollower() {
  if (HitPhase == 1) {
    StartHitPhase();
    return;
  }
  if (HitPhase != 2) return;
  const TFightHum* leader = g_FightField ? g_FightField->Leader() : nullptr;
  if (leader) {
    const TAttack* player = g_FightField->ActionPlayer(leader->Slot);
    if (player && player->Cast && player->Cast->HitPhase > 1) return;
  }
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = At(slot);
    if (!Present(f) || slot == AttackerSlot || f->Struck == 0 || f->HasHitMotion == 0) continue;
    f->PoseGroupCode = kSkillPlayFlinchGroup;
    f->FrameLock = kNoFrame;
  }
}

void TRE_Skill::CheckDone() {
  TFightHum* fighter = Attacker();
  if (!fighter || fighter->MotionA.Motion.Finished == 0) return;
  // A hit start past the caster's last step never comes: the hits begin when it is home.
  if (HitPhase == 1) {
    if (fighter->Leads == 0) {
      HitPhase = 2;
    } else {
      StartHitPhase(true);
      StepHits();
    }
  }
  // Nothing to wait for here: no hit motion, a follower, or an escape. Otherwise the leader's cast
  // stays open until each present struck fighter with a hit motion has finished MotionB.
  if (HitMotionId == 0 || fighter->Leads == 0 || fighter->ActionId == kEscapeSkill) {
    Finish();
    return;
  }
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    const TFightHum* f = At(slot);
    if (Present(f) && f->Struck != 0 && f->HasHitMotion != 0 && f->MotionB.Motion.Finished == 0) {
      return;
    }
  }
  Finish();
}

// Safe to run twice, as it only sets fixed values. Started 0 stops Tick, and the cast is closed
// even if the caster has left its slot.
void TRE_Skill::Finish() {
  if (TFightHum* fighter = Attacker()) {
    fighter->MotionA.Motion.Leg = 0;
    fighter->Acting = 0;
  }
  Started = 0;
  CastPhase = 0;
  HitPhase = 0;
  Finished = 1;
}
