// The looping auras of held states around resting fighters, the clone streak a cast draws in
// place of its "S60000" sprite, and the fading after-images of a fighter's own cast.
#include <algorithm>

#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_Skill.h"
#include "fight/RE_SkillParts.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "world/AC_Skill.h"

namespace {

constexpr const char* kStreakPicture = "CloneStreak";
constexpr int32_t kStreakY = 100;
constexpr int32_t kStreakStep = 40;
constexpr int32_t kStreakCopyGap = 832;
constexpr int32_t kCloneY = 196;
constexpr int32_t kCloneStep = 90;
constexpr uint8_t kCloneFrame = 3;
constexpr uint8_t kFacingLeftStance = 16;
constexpr uint8_t kFacingRightStance = 17;
constexpr uint8_t kDash = 1;
constexpr int32_t kHighestAuraLift = 600;

const CH_TMotionInfo_RunTime* FightAurasRecordAt(int index) {
  if (!g_MotionSkill || index < 1 || index > g_MotionSkill->Count()) return nullptr;
  return &g_MotionSkill->Record(index);
}

// A fighter busy with its own cast or a hit motion shows no aura.
bool Busy(const TFightHum& fighter) {
  return fighter.Acting != 0 || (fighter.Struck != 0 && fighter.HasHitMotion != 0);
}

// The state slot whose aura a set shows this tick (slots 3 and 4 share set 3); 0 none.
int StateOfSet(const TFightHum& fighter, int set) {
  switch (set) {
    case 1:
    case 2:
      return fighter.AuraMotionOf(set) != 0 ? set : 0;
    case 3:
      if (fighter.AuraMotionOf(3) != 0) return 3;
      return fighter.AuraMotionOf(4) != 0 ? 4 : 0;
    case 4:
      return fighter.AuraMotionOf(5) != 0 ? 5 : 0;
    default:
      return 0;
  }
}

// A dashing aura carries its fighter: drawn at the motion's lifted point with the pose and
// frame of the motion's step.
void CarryFighter(TFightHum& fighter, const CH_TBattleMotion& motion) {
  cast_parts::FollowMotion(fighter, motion);
  // A record's far-off track point would draw the figure off any screen: the lift is held
  // to a screen's height.
  if (fighter.LiftDistance > kHighestAuraLift) {
    fighter.LiftDistance = kHighestAuraLift;
    fighter.ScreenY = motion.DrawY < motion.ScreenY ? motion.ScreenY - kHighestAuraLift
                                                    : motion.ScreenY + kHighestAuraLift;
  }
  int step = motion.StepIndex;
  if (step > motion.StepCount) step = motion.StepCount;
  if (step < 1) return;
  fighter.Pose = motion.StepPose(step);
  fighter.FrameLock = motion.StepFrame(step);
}

bool LoopEnded(const TFightMotionSet& set, const CH_TMotionInfo_RunTime& record) {
  const int lights = std::min<int>(record.LightCount, kFighterLights);
  if (lights == 0) return false;
  for (int l = 1; l <= lights; ++l) {
    if (set.Lights[static_cast<size_t>(l)].State != 2) return false;
  }
  return true;
}

}  // namespace

int TFightHum::AuraMotionOf(int stateSlot) const {
  if (stateSlot < 1 || stateSlot > 5 || !FSkill || !g_MotionSkill) return 0;
  const uint16_t skill = States[static_cast<size_t>(stateSlot)].SkillId;
  if (skill == 0 || FSkill->GetMotionFlag(skill) != 1) return 0;
  const int index = g_MotionSkill->IndexOfId(FSkill->GetMotionId(skill));
  return FightAurasRecordAt(index) ? index : 0;
}

void TFightHum::StepStateAuras() {
  if (Present == 0 || Busy(*this)) return;
  for (int s = 1; s <= kAuraSets; ++s) {
    const int state = StateOfSet(*this, s);
    const CH_TMotionInfo_RunTime* record =
        state != 0 ? FightAurasRecordAt(AuraMotionOf(state)) : nullptr;
    if (!record) continue;
    // Made when first shown: most fighters never hold a state with an aura, and a set is a
    // whole motion with its sound cues and lights.
    std::unique_ptr<TFightMotionSet>& made = Auras[static_cast<size_t>(s)];
    if (!made) made = std::make_unique<TFightMotionSet>(Slot);
    TFightMotionSet* set = made.get();
    TFightState& held = States[static_cast<size_t>(state)];
    // A new state, or a loop played out, starts the motion again.
    if (held.Started == 0 || LoopEnded(*set, *record)) {
      LoadAuraPresentation(*set, *record, *this);
      held.Started = 1;
      continue;
    }
    CH_TBattleMotion& motion = set->Motion;
    motion.MoveAlongPointsSteady();
    // As in a cast, the timed steps begin at the first point (at once without points): a
    // step counted on the way out would start step-delayed sprites early.
    if (motion.Leg == 1 || motion.PointCount == 0) motion.AdvanceStep();
    motion.TrackHeight();
    if (motion.ApproachMove == kDash) CarryFighter(*this, motion);
    const int lights = std::min<int>(record->LightCount, kFighterLights);
    for (int l = 1; l <= lights; ++l) set->Lights[static_cast<size_t>(l)].Update(motion.StepIndex);
  }
}

void TFightField::DrawStateAuras(const TDrawTarget& frame) {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
    if (!fighter || fighter->Present == 0 || Busy(*fighter)) continue;
    for (int s = 1; s <= TFightHum::kAuraSets; ++s) {
      const int state = StateOfSet(*fighter, s);
      TFightMotionSet* set = fighter->Auras[static_cast<size_t>(s)].get();
      if (state == 0 || !set || fighter->States[static_cast<size_t>(state)].Started == 0) continue;
      const CH_TMotionInfo_RunTime* record = FightAurasRecordAt(fighter->AuraMotionOf(state));
      const int lights = record ? std::min<int>(record->LightCount, kFighterLights) : 0;
      for (int l = 1; l <= lights; ++l) {
        CH_TLight& light = set->Lights[static_cast<size_t>(l)];
        if (light.State == 1) light.Draw(frame);
      }
    }
  }
}

void TFightHum::DrawCloneLayer(const CH_TLight& layer, const TDrawTarget& frame) {
  if (CloneLayer == 0) return;
  if (layer.FrameCount < CloneCounter) {
    CloneLayer = CloneCounter = CloneStep = 0;
    return;
  }
  const double now = platform::GetClock().GetTickCount();
  // A frame time of 0 steps one frame a draw instead of dividing by it.
  const double frameTime = std::max<int32_t>(layer.FrameTime, 0);
  if (CloneStart == 0 || CloneStart + CloneStep * frameTime > now) CloneStart = now;
  if ((Form1 && Form1->MemoryMode == kShortMemory) ||
      (Kind != kKindPlayer && Kind != kKindOtherPlayer))
    return;
  const double frames = frameTime > 0 ? (now - CloneStart) / frameTime : CloneStep + 1.0;
  CloneStep = CloneCounter = static_cast<uint8_t>(std::clamp(frames, 0.0, 255.0));
  const bool towardSide1 =
      layer.FacingKind == 1 || layer.FacingKind == 2 ? layer.FacingKind == 1 : Side == 1;
  const int32_t d = towardSide1 ? 1 : -1;
  const int32_t step = CloneCounter % kStreakStep;
  if (CachePicDB) {
    const int32_t streak = CachePicDB->GetPicIndex(kStreakPicture);
    if (streak >= 0) {
      const int32_t x = d > 0 ? kStreakStep * step - 16 : 816 - kStreakStep * step;
      CachePicDB->DrawPicToBuf(streak, x, kStreakY, frame);
      CachePicDB->DrawPicToBuf(streak, x - kStreakCopyGap, kStreakY, frame);
    }
  }
  // The caster's figure runs in from the edge it faces and stops three steps in.
  THuman clone(-2);
  clone.Assign(*this);
  const int32_t startX = towardSide1 ? 850 : -50;
  clone.ScreenX = startX - d * std::min<int32_t>(CloneCounter, 3) * kCloneStep;
  clone.ScreenY = kCloneY;
  clone.Frame = towardSide1 ? kFacingLeftStance : kFacingRightStance;
  clone.ForcedFrame = kCloneFrame;
  clone.Draw(frame);
}

void TFightHum::DrawAfterImages(const TDrawTarget& frame) {
  if (Acting == 0) return;
  const int32_t cameraX = g_BattleGround ? g_BattleGround->CameraX : 0;
  const int32_t cameraY = g_BattleGround ? g_BattleGround->CameraY : 0;
  for (size_t n = 1; n <= kMotionGhosts; ++n) {
    TMotionGhost& ghost = MotionA.Motion.Ghosts[n];
    if (ghost.Active == 0) continue;
    THuman image(-2);
    image.Assign(*this);
    image.ScreenX = ghost.X - cameraX;
    image.ScreenY = ghost.Y - cameraY;
    image.Frame = ghost.Pose;
    image.ForcedFrame = ghost.Frame;
    TFigureDrawOptions options;
    options.Level = ghost.Alpha;
    image.Draw(frame, options);
    ghost.Alpha = static_cast<uint8_t>(std::max(0, int{ghost.Alpha} - ghost.FadeStep));
    if (ghost.Alpha == 0) ghost.Active = 0;
  }
}
