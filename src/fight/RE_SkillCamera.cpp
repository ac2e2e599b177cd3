// The camera of a leading cast (its path, the point it looks at, the way home), the zoom on
// the target, the idle fighters kept in place while the camera moves, and the screen effects
// of every cast: shake, fade and the after-image reset.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fight/CH_BattleGround.h"
#include "fight/CH_MotionSkill.h"
#include "fight/DZ_Fight.h"
#include "fight/RE_Skill.h"
#include "fight/RE_SkillParts.h"
#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "support/geometry.h"

using cast_parts::At;
using cast_parts::FollowMotion;
using cast_parts::Now;
using cast_parts::Present;
using cast_parts::RecordAt;

namespace {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr double kHomePanSpeed = 0.15;
// FadeLevel turns round here: when a darkening step in StepFade ends below 140, the level is set
// back to 140 and the direction flips to fading in.
constexpr uint8_t kFadeFloor = 140;

// A Start or End of an effect between 1 and 100 names a motion step. A value outside that range, 0
// included, is read by FxActive as a span of time measured with Now().
bool IsStep(int32_t value) {
  return value >= 1 && value <= 100;
}

// An idle fighter stands on its cell as the camera has moved from its home.
void KeepInPlace(TFightHum& f) {
  // Without a field, a ground or a cell for this row and column the fighter keeps its old position
  // and pose.
  const TFightField::TCell* cell = g_FightField ? g_FightField->Cell(f.Row, f.Col) : nullptr;
  if (!cell || !g_BattleGround) return;
  f.Pose = f.Side == 1 ? 16 : 17;
  // The camera's travel since home is taken off, so the fighter seems fixed to the ground. With
  // HomeX 300 and CameraX 340 it is drawn 40 pixels left of its cell.
  f.ScreenX = cell->X + g_BattleGround->HomeX - g_BattleGround->CameraX;
  f.ScreenY = cell->Y + g_BattleGround->HomeY - g_BattleGround->CameraY;
  // Setting both to zero leaves no waypoints of an earlier walk to go on with from the new
  // position.
  f.WaypointIndex = f.WaypointCount = 0;
}

}  // namespace

// Copies the record's camera steps into the ground's path arrays, which CameraTarget, JumpPath and
// RunPath work from later. Steps count from 1 on both sides. For side 1 the horizontal positions
// are mirrored around the current camera, so CameraX must already hold its starting value here.
void TRE_Skill::LoadCameraTrack(uint8_t side) {
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  if (!record || !g_BattleGround) return;
  CH_TBattleGround& ground = *g_BattleGround;
  // The last usable index is size - 1 because entry 0 is skipped. An empty CameraSteps gives -1
  // here, which skips the loop.
  const int steps = std::min<int>({record->CameraStepCount, kBattlePathSteps,
                                   static_cast<int>(record->CameraSteps.size()) - 1});
  for (int k = 1; k <= steps; ++k) {
    const TMotionCameraStep& step = record->CameraSteps[static_cast<size_t>(k)];
    const int64_t pointX = int64_t{step.Point.X} + 32;
    // The two sides mirror each other around CameraX. With CameraX 400 and Point.X 468, pointX is
    // 500: side 1 gets 800 - 500 + 50 = 350 and the other side 450, each 50 from the camera. The
    // 64-bit sums cannot overflow before the clamps below.
    int64_t x = side == 1 ? 2 * int64_t{ground.CameraX} - pointX + 50 : pointX - 50;
    if (x <= 0) x = 0;
    // The view is 800 wide, so its left edge may go no further right than the ground's width less
    // 800.
    if (x + kScreenWidth > kBattleGroundWidth) x = kBattleGroundWidth - kScreenWidth;
    const auto at = static_cast<size_t>(k);
    ground.PathPoint[at] =
        TPoint{static_cast<int32_t>(x), static_cast<int32_t>(std::clamp<int64_t>(
                                            int64_t{step.Point.Y} + 40, INT32_MIN, INT32_MAX))};
    ground.PathSpeed[at] = step.Speed;
    ground.PathWait[at] = step.Wait;
    ground.PathFlag[at] = step.Flag;
  }
  // Turns the -1 of an empty CameraSteps into a path without steps.
  ground.PathCount = static_cast<uint8_t>(std::max(steps, 0));
}

// Moves the camera for one step of the leading cast. Once the motion has switched, the way home
// takes over whatever the record's mode is; until then CameraMode picks between following the
// attacker (0), jumping between anchors (1) and running the stored path (2). Other modes leave the
// camera alone.
void TRE_Skill::FollowCamera() {
  TFightHum* attacker = At(AttackerSlot);
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  if (!Present(attacker) || !record || !g_BattleGround) return;
  CH_TBattleGround& ground = *g_BattleGround;
  CH_TBattleMotion& motion = attacker->MotionA.Motion;
  if (MotionSwitched != 0) {
    // The pan begins anew from the camera's present place on each call, so no pan state has to
    // survive between calls.
    ground.BeginPan(ground.CameraX, ground.CameraY, ground.HomeX, ground.HomeY);
    ground.PanStep(kHomePanSpeed);
    return;
  }
  switch (record->CameraMode) {
    case 0:
      if (CastPhase == 0) motion.CameraFollows = 1;
      break;
    case 1: {
      TPoint point{};
      CameraTarget(point);
      ground.JumpPath(point.X, point.Y, motion.StepIndex);
      break;
    }
    case 2:
      ground.RunPath(motion.StepIndex);
      break;
    default:
      break;
  }
}

// Finds the point for the current path step from its flag: 0 is the centre of the home view, 1 the
// attacker, 2 the target, and 3 upwards the attacker's lights, with light 1 at flag 3. It also
// hands the CameraFollows mark to that anchor. It returns false, with point and marks untouched,
// when the path is over or no jump is armed.
bool TRE_Skill::CameraTarget(TPoint& point) {
  if (!g_BattleGround) return false;
  CH_TBattleGround& ground = *g_BattleGround;
  if (ground.PathStep > ground.PathCount || !ground.JumpArmed) return false;
  TFightHum* attacker = At(AttackerSlot);
  TFightHum* target = At(TargetSlot);
  if (!attacker) return false;
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  const int lights = record ? std::min<int>(record->LightCount, kFighterLights) : 0;
  // The marks of both fighters and of the record's lights are dropped first, so that an anchor
  // from an earlier step does not go on pulling the camera beside the new one.
  attacker->MotionA.Motion.CameraFollows = 0;
  if (target) target->MotionB.Motion.CameraFollows = 0;
  for (int l = 1; l <= lights; ++l)
    attacker->MotionA.Lights[static_cast<size_t>(l)].CameraFollows = false;
  // PathStep may still be 0 before the first step; the clamp then reads entry 1.
  const auto step = static_cast<size_t>(std::clamp<int>(ground.PathStep, 1, kBattlePathSteps));
  const uint8_t anchor = ground.PathFlag[step];
  if (anchor == 0) {
    point = TPoint{ground.HomeX + ground.BattleScreenCentreX,
                   ground.HomeY + ground.BattleScreenCentreY};
  } else if (anchor == 1) {
    CH_TBattleMotion& motion = attacker->MotionA.Motion;
    point = TPoint{motion.PosX, motion.PosY};
    motion.CameraFollows = 1;
  } else if (anchor == 2) {
    if (target) {
      CH_TBattleMotion& motion = target->MotionB.Motion;
      point = TPoint{motion.PosX, motion.PosY};
      motion.CameraFollows = 1;
    }
  } else if (anchor - 2 <= kFighterLights) {
    CH_TLight& light = attacker->MotionA.Lights[static_cast<size_t>(anchor - 2)];
    point = TPoint{light.PosX, light.PosY};
    light.CameraFollows = true;
  }
  if (step > 1) {
    const uint8_t previous = ground.PathFlag[step - 1];
    if (previous <= 1) {
      attacker->MotionA.Motion.CameraFollows = 0;
    } else if (previous >= 3 && previous - 2 <= kFighterLights) {
      attacker->MotionA.Lights[static_cast<size_t>(previous - 2)].CameraFollows = false;
    }
  }
  return true;
}

// Puts the fighters that take no part back on their cells. It uses the camera's position at the
// moment of the call, so it has to run again after the camera has moved.
void TRE_Skill::RealignIdle() {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = At(slot);
    if (!Present(f) || f->Acting != 0 || (f->Side != 1 && f->Side != 2)) continue;
    KeepInPlace(*f);
  }
}

// Like RealignIdle, but an idle fighter with a hit motion takes its place from MotionB instead;
// setting it on its cell would undo the movement of the hit.
void TRE_Skill::RealignAfterHits() {
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* f = At(slot);
    if (!Present(f) || f->Acting != 0) continue;
    if (f->HasHitMotion == 0) {
      if (f->Side == 1 || f->Side == 2) KeepInPlace(*f);
      continue;
    }
    FollowMotion(*f, f->MotionB.Motion);
  }
}

// Sets Zoom from how near the motion has come to the target, measured against ZoomDistance. With
// ZoomDistance 200, motionX 350 and targetX 300 the gap is 50, so Zoom is (200 - 50) / 200 = 0.75.
// It returns false after resetting the view when the signed gap reaches ZoomDistance or when that
// distance is not positive, which also keeps the division from a zero.
bool TRE_Skill::ZoomFactor(int32_t motionX, int32_t targetX) {
  const int64_t e = int64_t{motionX} - targetX;
  const int64_t d = ZoomDistance;
  if (e < d && d > 0) {
    // Farther away than at the start counts as no zoom: the view never grows past the screen.
    Zoom = std::clamp(static_cast<float>(d - std::llabs(e)) / static_cast<float>(d), 0.0f, 1.0f);
    if (Form1) Form1->BattleZoomFactor = Zoom;
    return true;
  }
  Zoom = 0;
  if (Form1) {
    Form1->BattleZoomFactor = 0;
    Form1->ViewRect = TRect{0, 0, kScreenWidth, kScreenHeight};
    Form1->ZoomSteps = 0;
  }
  return false;
}

// Cuts the view down by up to 100 pixels at the left and right and 75 at the top and bottom, which
// keeps the 4:3 shape. At Zoom 1 the view is 100, 75, 700, 525, or 600 by 450. An attacker that
// does not lead its cast changes nothing.
void TRE_Skill::ApplyZoom() {
  const TFightHum* attacker = At(AttackerSlot);
  if (!Form1 || !attacker || attacker->Leads == 0) return;
  const auto dx = static_cast<int32_t>(std::nearbyint(100.0 * Zoom));
  const auto dy = static_cast<int32_t>(std::nearbyint(75.0 * Zoom));
  TRect view{dx, dy, kScreenWidth - dx, kScreenHeight - dy};
  // Top and Left are stored before the shift and the slide below, so they can differ from the
  // final ViewRect.
  Form1->BattleZoomTop = view.Top;
  Form1->BattleZoomLeft = view.Left;
  Form1->ZoomSteps = 1;
  if (g_BattleGround) {
    const int32_t edge = g_BattleGround->FrontTop + g_BattleGround->FrontHeight;
    const int32_t y = attacker->MotionA.Motion.PosY;
    if (y + g_BattleGround->BattleScreenCentreY > edge) {
      // An edge that lies on the screen's border stays there, so a view that is not zoomed is not
      // shifted.
      if (view.Top > 0) view.Top += edge - y;
      if (view.Bottom < kScreenHeight) view.Bottom += edge - y;
    }
  }
  Form1->ViewRect = SlideIntoFrame(view, kScreenWidth, kScreenHeight);
}

// Tells whether effect k runs at this step. Start and End are each a motion step or a time, which
// gives four cases. With Start 5 and End 400 the effect begins at step 5 and lasts until 400 units
// of Now() have passed since then. Index 0 is refused, as effects count from 1.
bool TRE_Skill::FxActive(int k, uint8_t step) {
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  if (!record || k < 1 || k >= static_cast<int>(record->ScreenFx.size()) ||
      k >= static_cast<int>(FxStartTime.size())) {
    return false;
  }
  const TMotionScreenFx& fx = record->ScreenFx[static_cast<size_t>(k)];
  const auto at = static_cast<size_t>(k);
  const double since = Now() - FxStartTime[at];
  if (IsStep(fx.Start) && IsStep(fx.End)) return step >= fx.Start && step <= fx.End;
  if (IsStep(fx.Start)) {
    if (step < fx.Start) return false;
    // The time is stamped at the first call that reaches the start step; FxStarted keeps later
    // calls from restarting it, which would make the effect endless.
    if (FxStarted[at] == 0) {
      FxStartTime[at] = Now();
      FxStarted[at] = 1;
    }
    return Now() - FxStartTime[at] <= fx.End;
  }
  if (IsStep(fx.End)) return since >= fx.Start && step <= fx.End;
  return since >= fx.Start && since <= fx.End;
}

// Switches the record's effects on and off for this step. FxState holds an effect's kind while it
// runs, so an effect that has just become inactive can still be wound down.
void TRE_Skill::StepScreenFx(uint8_t step) {
  const CH_TMotionInfo_RunTime* record = RecordAt(MotionIndex);
  if (!record || !g_FightField) return;
  TFightField& field = *g_FightField;
  const int last = std::min<int>(static_cast<int>(record->ScreenFx.size()) - 1,
                                 static_cast<int>(FxState.size()) - 1);
  for (int k = 1; k <= last; ++k) {
    const auto at = static_cast<size_t>(k);
    const bool active = FxActive(k, step);
    switch (record->ScreenFx[at].Kind) {
      case 1:
        if (active) {
          field.Shaking = 1;
          StartShake(k);
        } else {
          field.Shaking = 0;
          field.ShakeX = field.ShakeY = 0;
          FxState[at] = 0;
        }
        break;
      case 2:
        if (active) {
          FxState[at] = 2;
          field.FadeOn = 1;
          // Set again on each active step, so although StepFade flips to fading in at the floor,
          // the next active step darkens again and the level stays at 140 until the effect's time
          // is over.
          FadingOut = 1;
          FadingIn = 0;
          StepFade(k);
        } else if (FxState[at] == 2) {
          // The effect is inactive but its state is still 2, so the picture brightens step by step
          // until StepFade sets the state to 0.
          FadingOut = 0;
          FadingIn = 1;
          StepFade(k);
        }
        break;
      case 3:
        if (active) {
          FxState[at] = 3;
          // The ghosts are wiped once, on the first active step. Without this test they would be
          // wiped on each step and no trail could build up.
          if (FlashState != 2) {
            if (TFightHum* attacker = At(AttackerSlot)) {
              CH_TBattleMotion& motion = attacker->MotionA.Motion;
              for (TMotionGhost& ghost : motion.Ghosts) ghost = {};
              motion.GhostTick = Now();
            }
            FlashState = 2;
          }
        } else if (FxState[at] == 3) {
          FxState[at] = 0;
          FlashState = 0;
        }
        break;
      default:
        break;
    }
  }
}

// Draws a fresh random offset on each call, so an active shake jumps to a new place at each step.
// The field gets a copy of the offset.
void TRE_Skill::StartShake(int k) {
  if (k < 1 || k >= static_cast<int>(FxState.size())) return;
  FxState[static_cast<size_t>(k)] = 1;
  platform::Clock& clock = platform::GetClock();
  ShakeX = 21 - static_cast<int32_t>(clock.Random(40));
  ShakeY = 21 - static_cast<int32_t>(clock.Random(40));
  if (g_FightField) {
    g_FightField->ShakeX = ShakeX;
    g_FightField->ShakeY = ShakeY;
  }
}

// Moves the fade of effect k one step. Brightening from 140 takes 22 steps of 5 to reach 250, one
// more to reach 255, and a further call to end the effect.
void TRE_Skill::StepFade(int k) {
  if (k < 1 || k >= static_cast<int>(FxState.size()) || !g_FightField) return;
  const auto at = static_cast<size_t>(k);
  if (FxState[at] != 2) return;
  TFightField& field = *g_FightField;
  // The end is noticed on the call after 255 was reached; both directions are cleared, so nothing
  // below runs.
  if (FadingIn != 0 && field.FadeLevel > 254) {
    FxState[at] = 0;
    field.FadeLevel = 255;
    FadingIn = FadingOut = 0;
    field.FadeOn = 0;
  }
  if (FadingOut != 0) {
    const int darker = 7 + static_cast<int>(platform::GetClock().Random(5));
    // The subtraction is done in int and held at 0, since a byte would wrap round to a bright
    // value.
    field.FadeLevel = static_cast<uint8_t>(std::max(0, field.FadeLevel - darker));
  } else if (FadingIn != 0) {
    field.FadeLevel = field.FadeLevel + 5 > 250 ? 255 : static_cast<uint8_t>(field.FadeLevel + 5);
  }
  if (FadingOut != 0 && field.FadeLevel < kFadeFloor) {
    field.FadeLevel = kFadeFloor;
    FadingOut = 0;
    FadingIn = 1;
  }
}
