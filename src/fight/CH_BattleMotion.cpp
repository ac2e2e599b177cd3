/*
 * Moves a fighter frame by frame out to a list of step points, through the timed steps there and
 * back home, and works out its poses, arc height and ghosts. MoveThroughPoints counts reached
 * points in PointIndex and sets Waiting on arrival; AdvanceStep counts steps in StepIndex and
 * clears Waiting when a step's wait is over, so the two take turns. BeginSegment fixes the line to
 * the next point, the axis steps follow it by elapsed time, and CheckArrival closes it. Positions
 * are kept on the ground, and screen positions are derived from the camera.
 */
#include "fight/CH_BattleMotion.h"

#include <algorithm>
#include <cmath>

#include "fight/CH_BattleGround.h"
#include "fight/DZ_Fight.h"
#include "graphics/StepToward.h"
#include "platform/clock.h"
#include "support/numeric_helpers.h"
#include "world/AC_Npc.h"

namespace {

constexpr double kWalkSpeed = 0.6;
constexpr double kDashSpeed = 0.8;
constexpr uint32_t kSamePointPauseMs = 35;
constexpr int32_t kWalkGhostMs = 50;
constexpr int32_t kDashGhostMs = 38;
constexpr int32_t kShortestGhostMs = 40;
constexpr uint8_t kGhostAlpha = 200;

double BattleMotionNow() {
  return platform::GetClock().GetTickCount();
}

template <typename T>
T BattleMotionAt(const std::vector<T>& list, int n) {
  return n >= 1 && static_cast<size_t>(n) < list.size() ? list[static_cast<size_t>(n)] : T{};
}

// The jump arc's height at distance `d` of a segment of `length`, by `factor`.
int32_t ArcHeight(double d, int32_t length, float factor) {
  // The height is 0 at both ends. With a length of 200, 50 left gives 90 less 24.3, so 66, and 100
  // left gives 180 less 97.2, so 83. The 0.001 keeps a segment of length 0 from dividing by zero.
  int32_t h = RoundToInt((0.5 - std::abs(RoundToInt(d) / (length + 0.001) - 0.5)) * 360);
  h = RoundToInt(h - static_cast<double>(h) * h * 0.003);
  return RoundToInt(h * static_cast<double>(factor));
}

// From `fromY` toward `toY` as far as x has come from `fromX` toward `toX`.
int32_t Interpolate(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t x) {
  // From (0, 100) to (200, 40), an x of 50 is a quarter of the way, so y is 100 less 15, or 85.
  const double share = std::abs(x - fromX) / (std::abs(fromX - toX) + 0.0001);
  const int32_t rise = RoundToInt(std::abs(fromY - toY) * share);
  return toY >= fromY ? fromY + rise : fromY - rise;
}

}  // namespace

int FighterMoveStyle(const TFightHum& fighter) {
  const bool player = fighter.Kind == 1 || fighter.Kind == 2;
  const uint16_t npcId = player ? fighter.TransformNpcId : static_cast<uint16_t>(fighter.Id);
  if (player && npcId == 0) return 1;
  const uint16_t index = FNpc ? FNpc->IndexOfId(npcId) : 0;
  const TNpcRecord none{};
  // Index 0 counts as no record, so an unknown id is judged by a default record's fields.
  const TNpcRecord& npc = index != 0 ? FNpc->Record(index) : none;
  switch (npc.DirectionScheme) {
    case 0:
      return 1;
    case 1:
      return 2;
    case 2:
      return npc.Byte34 == 0 ? 1 : npc.Byte34 == 1 ? 2 : 0;
    default:
      return 0;
  }
}

CH_TBattleMotion::CH_TBattleMotion() {
  MoveTickX = MoveTickY = StepTick = BattleMotionNow();
}

uint8_t CH_TBattleMotion::StepPose(int step) const {
  return step <= StepCount ? BattleMotionAt(StepPoses, step) : 0;
}
uint8_t CH_TBattleMotion::StepFrame(int step) const {
  return step <= StepCount ? BattleMotionAt(StepFrames, step) : 0;
}
double CH_TBattleMotion::StepSpeed(int step) const {
  return step <= StepCount ? BattleMotionAt(StepSpeeds, step) : 0;
}
int32_t CH_TBattleMotion::StepWait(int step) const {
  return step <= StepCount ? BattleMotionAt(StepWaits, step) : 0;
}
TPoint CH_TBattleMotion::StepPointAt(int point) const {
  return BattleMotionAt(StepPoints, point);
}

// Lists, counts, positions, Waiting and the move delays survive; MoveThroughPoints relies on this,
// as it sets Waiting just before calling here. CameraFollows is cleared, so it has to be set again
// if the camera is to go on following.
void CH_TBattleMotion::Reset() {
  Arrived = StepsBegun = SegmentSet = StepsDone = PointsDone = CameraFollows = Finished = 0;
  Leg = PointIndex = StepIndex = TrackIndex = 0;
  TrackStep = 1;
  Ghosts.fill({});
  GhostTick = 0;
  GhostInterval = 0;
  GhostIntervalSet = false;
  MoveTickX = MoveTickY = StepTick = BattleMotionNow();
}

void CH_TBattleMotion::SetScroll(int32_t x, int32_t y) {
  CameraCopyX = x;
  CameraCopyY = y;
}

void CH_TBattleMotion::SetScreenPoint(int32_t x, int32_t y) {
  PosX = x + CameraCopyX;
  PosY = y + CameraCopyY;
  ScreenX = x;
  ScreenY = y;
}

void CH_TBattleMotion::SetTarget(int32_t x, int32_t y) {
  TargetX = x;
  TargetY = y;
}

// Does nothing until SegmentSet is cleared, so it can be called each frame with the current
// position. Spans and length stay those of the segment's first frame, which LiftFighter needs to
// tell how far along the arc is.
void CH_TBattleMotion::BeginSegment(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  if (SegmentSet != 0) return;
  TargetX = toX;
  TargetY = toY;
  SegDX = std::abs(toX - fromX);
  SegDY = std::abs(toY - fromY);
  SegmentLength = RoundToInt(std::hypot(static_cast<double>(SegDX), static_cast<double>(SegDY)));
  SegmentSet = 1;
}

double CH_TBattleMotion::LegSpeed() const {
  const auto bySort = [](uint8_t move) {
    return move == 0 ? kWalkSpeed : move == 1 ? kDashSpeed : -1.0;
  };
  switch (Leg) {
    case 0:
      return bySort(ApproachMove);
    case 1:
      return StepSpeed(StepIndex);
    case 2:
      return bySort(ReturnMove);
    default:
      return -1;
  }
}

// The longer axis takes the full distance and the shorter one its share. With spans 300 and 100,
// 20 ms at 0.6 give 12 in x and 4 in y. The clock moves on even when the speed is negative, so
// standing time is not made up later.
int32_t CH_TBattleMotion::OwnStepX(double now) {
  // A pending wait is taken off once and then zeroed; the clamp stops a longer delay from turning
  // the step backwards.
  const double dt = std::max(0.0, now - MoveTickX - (Leg == 2 ? 0 : MoveDelayX));
  MoveDelayX = 0;
  MoveTickX = now;
  const double speed = LegSpeed();
  if (speed < 0) return PosX;
  const int32_t h = RoundToInt(dt * speed);
  const int32_t step = SegDX >= SegDY ? h : RoundToInt(SegDX / (SegDY + 0.0001) * h);
  return StepAxisToward(PosX, TargetX, step);
}

int32_t CH_TBattleMotion::OwnStepY(double now) {
  const double dt = std::max(0.0, now - MoveTickY - (Leg == 2 ? 0 : MoveDelayY));
  MoveDelayY = 0;
  MoveTickY = now;
  const double speed = LegSpeed();
  if (speed < 0) return PosY;
  const int32_t h = RoundToInt(dt * speed);
  const int32_t step = SegDY > SegDX ? h : RoundToInt(SegDY / (SegDX + 0.0001) * h);
  return StepAxisToward(PosY, TargetY, step);
}

// Tests the longer axis only, x on a tie, because rounding may leave the shorter one a little off.
void CH_TBattleMotion::CheckArrival() {
  if (SegDX >= SegDY ? PosX == TargetX : PosY == TargetY) Arrived = 1;
}

void CH_TBattleMotion::RefreshScreen() {
  if (g_BattleGround) SetScroll(g_BattleGround->CameraX, g_BattleGround->CameraY);
  ScreenX = PosX - CameraCopyX;
  ScreenY = PosY - CameraCopyY;
}

void CH_TBattleMotion::PlainMove() {
  if (g_BattleGround) SetScroll(g_BattleGround->CameraX, g_BattleGround->CameraY);
  const double now = BattleMotionNow();
  PosX = OwnStepX(now);
  PosY = OwnStepY(now);
  ScreenX = PosX - CameraCopyX;
  ScreenY = PosY - CameraCopyY;
  CheckArrival();
}

// Each axis decides by itself whether the figure crosses the screen or the camera carries it at
// the screen's centre. The ground gets the speed and spans first; x goes before y, whose SetCamera
// call passes on the CameraX just set.
void CH_TBattleMotion::FollowMove(int32_t liftHeight) {
  CH_TBattleGround* ground = g_BattleGround.get();
  if (!ground) {
    PlainMove();
    return;
  }
  ground->FollowSpeed = StepSpeed(StepIndex);
  ground->PanDX = SegDX;
  ground->PanDY = SegDY;
  const double now = BattleMotionNow();
  const int speedClass = Leg == 0 ? ApproachMove : Leg == 2 ? ReturnMove : 0;
  const int32_t centreX = ground->BattleScreenCentreX;
  const int32_t centreY = ground->BattleScreenCentreY;
  {
    const uint8_t flag = ground->SelfPanX(PosX, TargetX<PosX, TargetX> PosX);
    PanFlagX = flag;
    if (flag != 0) {
      PosX = OwnStepX(now);
      ScreenX = PosX - ground->CameraX;
    } else {
      const int32_t x =
          ground->FollowStepX(PosX, TargetX, MoveTickX, RoundToInt(MoveDelayX), Leg, speedClass);
      ground->SetCamera(x - centreX, ground->CameraY);
      // OwnStepX is not called in this branch, so delay and clock are settled here, or the next
      // own step would count this time again.
      MoveDelayX = 0;
      MoveTickX = now;
      // Read back after SetCamera, so ground and screen points agree wherever the camera ended up.
      PosX = ground->CameraX + centreX;
      ScreenX = centreX;
    }
  }
  {
    // A lifted figure reaches the top edge by its drawn height.
    const uint8_t flag = ground->SelfPanY(PosY, TargetY<PosY, TargetY> PosY, liftHeight);
    PanFlagY = flag;
    if (flag != 0) {
      // The own step is taken on the ground and shown less the camera in either part.
      PosY = OwnStepY(now);
      ScreenY = PosY - ground->CameraY;
    } else {
      const int32_t y =
          ground->FollowStepY(PosY, TargetY, MoveTickY, RoundToInt(MoveDelayY), Leg, speedClass);
      ground->SetCamera(ground->CameraX, y - centreY);
      MoveDelayY = 0;
      MoveTickY = now;
      PosY = ground->CameraY + centreY;
      ScreenY = centreY;
    }
  }
  SetScroll(ground->CameraX, ground->CameraY);
  CheckArrival();
}

void CH_TBattleMotion::Move(bool follow, int32_t liftHeight) {
  if (follow) {
    FollowMove(liftHeight);
  } else {
    PlainMove();
  }
}

bool CH_TBattleMotion::OwnerLeads() const {
  const TFightHum* owner = g_FightField ? g_FightField->Fighter(OwnerSlot) : nullptr;
  return owner && owner->Leads != 0;
}

int32_t CH_TBattleMotion::OwnerLift() const {
  const TFightHum* owner = g_FightField ? g_FightField->Fighter(OwnerSlot) : nullptr;
  return owner ? owner->LiftDistance : 0;
}

void CH_TBattleMotion::MoveAlongPoints() {
  MoveThroughPoints(true);
}

void CH_TBattleMotion::MoveAlongPointsSteady() {
  MoveThroughPoints(false);
}

void CH_TBattleMotion::MoveThroughPoints(bool pause) {
  if (PointCount == 0) return;
  if (PointIndex < PointCount) {
    // This sleeps on the calling thread. It is left out while a move delay from a finished wait is
    // still pending.
    if (pause && Leg == 1 && PointIndex + 2 <= PointCount &&
        StepPointAt(PointIndex + 1) == StepPointAt(PointIndex + 2) && MoveDelayX == 0) {
      platform::GetClock().Sleep(kSamePointPauseMs);
    }
    if (Leg == 1 && Waiting != 0) {
      if (CameraFollows == 0) RefreshScreen();
      return;
    }
    const TPoint next = StepPointAt(PointIndex + 1);
    BeginSegment(PosX, PosY, next.X, next.Y);
    Move(OwnerLeads() && CameraFollows != 0, OwnerLift());
    if (Arrived != 0) {
      StepTick = BattleMotionNow();
      Waiting = 1;
      Arrived = 0;
      SegmentSet = 0;
      // The first arrival ends the way out. Reset zeroes PointIndex, so the increment below has to
      // follow it; point and step are then both 1, which lets AdvanceStep time the first step.
      if (StepsBegun == 0) {
        Reset();
        StepsBegun = 1;
        Leg = 1;
        StepIndex = 1;
      }
      ++PointIndex;
    }
  } else {
    RefreshScreen();
  }
  if (PointIndex >= PointCount) PointsDone = 1;
}

void CH_TBattleMotion::AdvanceStep() {
  // Timed steps beyond the record's points are taken where the figure stands once every
  // point is reached; otherwise they would wait for a point that never comes.
  const bool inPlace = PointIndex >= PointCount && StepIndex > PointIndex && StepIndex <= StepCount;
  if (StepIndex != PointIndex && !inPlace) return;
  // Arrival at tick 1000 with a wait of 300, checked at 1310, gives a delay of 310; a move at 1326
  // then counts 16 ms, not 326.
  const double elapsed = BattleMotionNow() - StepTick;
  if (elapsed < StepWait(StepIndex)) return;
  // The wait is not movement: the next step on the way out leaves it out.
  if (Leg != 2) MoveDelayX = MoveDelayY = elapsed;
  StepTick = BattleMotionNow();
  ++StepIndex;
  Waiting = 0;
  if (StepIndex > StepCount) {
    // With points still to reach, the index stays on the last step so its speed can still be read.
    // Otherwise it goes one past, which DropGhost takes as the steps being over.
    StepIndex = PointsDone != 0 ? static_cast<uint8_t>(StepCount + 1) : StepCount;
    StepsDone = 1;
  }
}

void CH_TBattleMotion::LiftFighter(TFightHum& fighter, float factor) const {
  if (fighter.Present == 0) return;
  fighter.Lifted = 1;
  const double d =
      std::hypot(static_cast<double>(TargetX - PosX), static_cast<double>(TargetY - PosY));
  fighter.LiftDistance = ArcHeight(d, SegmentLength, factor);
}

// Moves other than 0 and 1 leave the fighter untouched, and style 0 leaves its pose. A dash picks
// the pose by side, a walk by whether compareX lies to the right. setSpeed lets a walk take its
// speed without a new pose.
void CH_TBattleMotion::LegPose(TFightHum& fighter, uint8_t move, float arc, int32_t compareX,
                               bool setPose, bool setSpeed) {
  const int style = FighterMoveStyle(fighter);
  if (move == 1) {
    LiftFighter(fighter, arc);
    fighter.ScreenX = ScreenX;
    fighter.ScreenY = ScreenY;
    if (!setPose) return;
    fighter.FrameLock = 0;
    fighter.SetMoveSpeed(kDashSpeed);
    if (style == 1) fighter.Pose = fighter.Side == 1 ? 36 : 37;
    if (style == 2) fighter.Pose = fighter.Side == 1 ? 16 : 17;
    return;
  }
  if (move != 0) return;
  fighter.ScreenX = ScreenX;
  fighter.ScreenY = ScreenY;
  if (setSpeed || setPose) fighter.SetMoveSpeed(kWalkSpeed);
  if (!setPose) return;
  fighter.FrameLock = 255;
  if (style == 1) fighter.Pose = PosX < compareX ? 65 : 64;
  if (style == 2) fighter.Pose = PosX < compareX ? 6 : 2;
}

void CH_TBattleMotion::OutwardStep(TFightHum& fighter, bool setPose) {
  const TPoint first = StepPointAt(1);
  if (HomeX == first.X && HomeY == first.Y) return;
  LegPose(fighter, ApproachMove, ApproachArc, first.X, setPose, true);
}

// Unlike OutwardStep this also moves the figure. Leg has to be 2 by now, since LegSpeed reads
// ReturnMove only then.
void CH_TBattleMotion::ReturnStep(TFightHum& fighter, bool setPose) {
  const TPoint last = StepPointAt(PointCount);
  if (last.X == HomeX && last.Y == HomeY) {
    Arrived = 1;
    return;
  }
  BeginSegment(PosX, PosY, HomeX, HomeY);
  Move(CameraFollows != 0, fighter.LiftDistance);
  fighter.ScreenX = ScreenX;
  fighter.ScreenY = ScreenY;
  LegPose(fighter, ReturnMove, ReturnArc, HomeX, setPose, false);
}

void CH_TBattleMotion::TrackHeight() {
  switch (TrackMode) {
    case 0:
      DrawX = ScreenX;
      // Screen y grows downward, so the larger value keeps the figure from being drawn above the
      // first step point.
      DrawY = std::max(ScreenY, StepPointAt(1).Y - CameraCopyY);
      return;
    case 1:
      DrawX = ScreenX;
      DrawY = ScreenY;
      return;
    case 2: {
      DrawX = ScreenX;
      // Between the pair's two points y follows the straight line by ground x; before them it
      // follows the screen point. At the second it snaps to that point and the next pair takes
      // over. With no pair left both read as 0.
      const int p = BattleMotionAt(TrackPairFrom, TrackStep);
      const int q = BattleMotionAt(TrackPairTo, TrackStep);
      if (p == 0 || PointIndex < p) {
        DrawY = ScreenY;
        return;
      }
      if (PointIndex > q) return;
      const TPoint from = StepPointAt(p);
      const TPoint to = StepPointAt(q);
      DrawY = Interpolate(from.X, from.Y, to.X, to.Y, PosX) - CameraCopyY;
      if (PointIndex == q) {
        DrawY = to.Y - CameraCopyY;
        ++TrackStep;
      }
      return;
    }
    case 3: {
      if (TrackPointCount == 0) return;
      DrawX = ScreenX;
      const int i = TrackIndex;
      if (i >= TrackPointCount || static_cast<size_t>(i + 1) >= TrackPoints.size()) {
        DrawY = ScreenY;
        return;
      }
      const TPoint from = TrackPoints[static_cast<size_t>(i)];
      const TPoint to = TrackPoints[static_cast<size_t>(i + 1)];
      DrawY = Interpolate(from.X, from.Y, to.X, to.Y, PosX) - CameraCopyY;
      // Past the pair's lower point the track goes on with the next pair.
      if (DrawY >= to.Y - CameraCopyY) {
        DrawY = to.Y - CameraCopyY;
        ++TrackStep;
        ++TrackIndex;
      }
      return;
    }
    default:
      return;
  }
}

// Drops at most one ghost a call. The interval is worked out once and kept until that ghost is
// dropped, so a change of leg or step meanwhile affects only the next one.
void CH_TBattleMotion::DropGhost(const TFightHum& fighter) {
  const bool stepsOver = PointsDone != 0 && StepsDone != 0 && StepIndex > StepCount;
  if (!GhostIntervalSet) {
    const auto byMove = [](uint8_t move) {
      return move == 0 ? kWalkGhostMs : move == 1 ? kDashGhostMs : 0;
    };
    if (Leg == 0) {
      GhostInterval = byMove(ApproachMove);
    } else if (Leg == 2) {
      GhostInterval = byMove(ReturnMove);
    } else if (Leg == 1) {
      double speed = StepSpeed(StepIndex);
      if (stepsOver) speed = speed != 0 ? StepSpeed(StepIndex - 1) : 1.0;
      // Zero speed counts as 1, so the division holds. A speed of 0.6 gives 50 ms; 1.0 gives 30,
      // raised to 40.
      if (speed == 0) speed = 1.0;
      GhostInterval = RoundToInt(30 / speed);
    }
    GhostInterval = std::max(GhostInterval, kShortestGhostMs);
    GhostIntervalSet = true;
  }
  const double now = BattleMotionNow();
  if (now - GhostTick < GhostInterval) return;
  GhostTick = now;
  GhostIntervalSet = false;
  // With all ten slots active, the first is overwritten.
  size_t slot = 1;
  for (size_t n = 1; n <= kMotionGhosts; ++n) {
    if (Ghosts[n].Active == 0) {
      slot = n;
      break;
    }
  }
  TMotionGhost& ghost = Ghosts[slot];
  ghost.X = PosX;
  ghost.Y = PosY;
  if (Leg == 1) {
    const int step = stepsOver ? StepIndex - 1 : StepIndex;
    ghost.Pose = StepPose(step);
    ghost.Frame = StepFrame(step);
  } else {
    ghost.Pose = fighter.Pose;
    ghost.Frame = fighter.Frame;
  }
  ghost.Alpha = kGhostAlpha;
  // A 50 ms interval gives 18 + 10 = 28; a shorter interval gives a larger step.
  ghost.FadeStep = static_cast<uint8_t>(RoundToInt(30 / (GhostInterval / 30.0)) + 10);
  ghost.Active = 1;
}
