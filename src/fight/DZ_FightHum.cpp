// A fighter's own frame step: its way along the waypoints, the small motions the playback
// and the developer's menu switch on, its floating numbers; and the field's frame step.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "characters/DZ_Player.h"
#include "fight/DZ_Attack.h"
#include "fight/DZ_Fight.h"
#include "graphics/StepToward.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/guarded.h"
#include "support/numeric_helpers.h"

namespace {

// Moves the fighters frame by frame. AttackTick drives it all: it steps each present fighter, then
// the slots' action players, then the leader's realignment and the lights. GlideTo, PlaceAt and
// WalkTo set a target that Update approaches by elapsed time. SetMotion chooses a small motion and
// MotionStep advances it; the motions share MotionTime, MotionPhase, MotionCounter and Trail, so
// they have to be begun through SetMotion or StartDash, which set up what each one needs.
constexpr uint32_t kAttackFrameMs = 250;
constexpr uint32_t kTurnMs = 80;
constexpr uint32_t kRecoilMs = 80;
constexpr int32_t kRecoilDistance = 12;
constexpr uint32_t kTrailMs = 40;
constexpr int32_t kTrailGap = 30;
constexpr uint32_t kDriftMs = 20;
constexpr uint32_t kDashMs = 40;
constexpr int32_t kJumpBack = 50;
// Pixels per millisecond: the 50 pixels of one leg take about 208 ms.
constexpr double kJumpSpeed = 0.24;
constexpr int32_t kAfterImageGap = 20;
constexpr uint8_t kFlyingMotion = 7;
constexpr uint8_t kFightHumDyingMotion = 8;
constexpr uint8_t kFightHumLyingGroup = 26;
constexpr int32_t kFlightHeight = 300;
// At this speed the full height of 300 pixels is reached after 1250 ms.
constexpr double kFlightSpeed = 0.24;
constexpr uint8_t kFlightStep = 4;  // the controller's fight step while the player flies off
// About one over the square root of two, so that a diagonal offset is as long as a straight one.
constexpr double kDiagonal = 0.7071;

double Tick() {
  return platform::GetClock().GetTickCount();
}

// Tests without restarting the wait; the caller has to store the new time.
bool Due(double since, uint32_t ms) {
  return Tick() - since >= ms;
}

TPoint StepPoint(TPoint from, TPoint to, int32_t step) {
  StepToward(from.X, from.Y, to.X, to.Y, step);
  return from;
}

// Types 1 and 2 go straight ahead and straight back, types 3 and 4 to opposite ends of a diagonal,
// and other types give no point. Facing right, type 3 with distance 12 gives 8 to the right and 8
// up, as 8.48 rounds to 8.
std::optional<TPoint> Offset(TPoint at, int type, int32_t d, bool right) {
  const int32_t straight = RoundToInt(d);
  const int32_t diagonal = RoundToInt(kDiagonal * d);
  switch (type) {
    case 1:
      return TPoint{right ? at.X + straight : at.X - straight, at.Y};
    case 2:
      return TPoint{right ? at.X - straight : at.X + straight, at.Y};
    case 3:
      return right ? TPoint{at.X + diagonal, at.Y - diagonal}
                   : TPoint{at.X - diagonal, at.Y + diagonal};
    case 4:
      return right ? TPoint{at.X - diagonal, at.Y + diagonal}
                   : TPoint{at.X + diagonal, at.Y - diagonal};
    default:
      return std::nullopt;
  }
}

}  // namespace

void TFightHum::Update() {
  // Points are used from index 1, and the index names the next one to take. With a count of 3 the
  // first step takes point 1 and sets the index to 2; on arrival point 2 is taken, the index
  // becomes 3 and the way is used up.
  if (WaypointIndex != WaypointCount) {
    bool turned = false;
    if (WaypointIndex == 0) {
      WaypointIndex = 2;
      TargetX = Waypoints[1].X;
      TargetY = Waypoints[1].Y;
      turned = true;
    } else if (ScreenX == TargetX && ScreenY == TargetY && WaypointIndex < Waypoints.size()) {
      TargetX = Waypoints[WaypointIndex].X;
      TargetY = Waypoints[WaypointIndex].Y;
      ++WaypointIndex;
      turned = true;
    }
    if (turned) {
      Arrived = 0;
      // FaceMoveTarget works on Frame and the Pos fields, so the pose and screen place are lent to
      // it and the turned frame is taken back.
      Frame = Pose;
      PosX = ScreenX;
      PosY = ScreenY;
      FaceMoveTarget();
      Pose = Frame;
    }
  }
  if (ScreenX == TargetX && ScreenY == TargetY) Arrived = 1;
  const double now = Tick();
  // A speed of 0.24 over 50 ms gives 12 pixels. Measuring the time keeps the pace the same at any
  // frame rate.
  const int32_t step = RoundToInt(Speed * (now - MoveTick));
  MoveTick = static_cast<uint32_t>(now);
  const int32_t dx = std::abs(TargetX - ScreenX);
  const int32_t dy = std::abs(TargetY - ScreenY);
  // Lands exactly on the target once the step is longer than the way left on both axes, so the
  // fighter does not overshoot.
  if (step > dx && step > dy) {
    ScreenX = TargetX;
    ScreenY = TargetY;
    Arrived = 1;
    Lifted = 0;
  } else {
    StepToward(ScreenX, ScreenY, TargetX, TargetY, step);
  }
  PosX = ScreenX;
  PosY = ScreenY;
}

void TFightHum::DrawOverlay(const TDrawTarget& target) {
  if (Present != 0) THuman::DrawOverlay(target);
}

// Groups with eight directions face right from direction 4 on; in the others any direction but 0
// does.
bool TFightHum::FacesRight() const {
  const uint8_t d = PoseDirection(Pose);
  return IsEightDirPose(PoseGroupCode) ? d > 3 : d != 0;
}

std::optional<TPoint> TFightHum::OffsetPoint(int type, int32_t distance) const {
  return Offset(ScreenPoint(), type, distance, FigureForm == 16 || FacesRight());
}

// Measures from the fighter's own cell instead of its present place, and the row decides the
// facing: rows 1 and 2 count as facing right, whatever the pose.
std::optional<TPoint> TFightHum::CellOffsetPoint(int type, int32_t distance) const {
  TPoint at;
  if (g_FightField) {
    if (const TFightField::TCell* cell = g_FightField->Cell(Row, Col))
      at = TPoint{cell->X, cell->Y};
  }
  return Offset(at, type, distance, FigureForm == 16 || Row == 1 || Row == 2);
}

// Sets the target without moving; Update does the walking.
void TFightHum::GlideTo(int32_t x, int32_t y, bool turn) {
  MoveMode = 1;
  TargetX = x;
  TargetY = y;
  if (turn) {
    Frame = Pose;
    PosX = ScreenX;
    PosY = ScreenY;
    FaceMoveTarget();
    Pose = Frame;
  }
  // Restarted so that the time spent standing does not count as travel in the next Update.
  MoveTick = platform::GetClock().GetTickCount();
}

void TFightHum::PlaceAt(int32_t x, int32_t y, bool turn) {
  // Has to come before the jump: once the fighter stands on the target there is no direction left
  // to turn to.
  GlideTo(x, y, turn);
  MoveMode = 3;
  ScreenX = x;
  ScreenY = y;
}

void TFightHum::WalkTo(int32_t x, int32_t y, bool turn) {
  GlideTo(x, y, turn);
  MoveMode = 2;
  PosX = ScreenX;
  PosY = ScreenY;
  const double dx = static_cast<double>(x) - ScreenX;
  const double dy = static_cast<double>(y) - ScreenY;
  // The straight length of the way: 30 across and 40 down give 50. A way of length 0 is not
  // lifted.
  LiftDistance = RoundToInt(std::sqrt(dx * dx + dy * dy));
  Lifted = LiftDistance != 0 ? 1 : 0;
}

// True means that the wait still runs and nothing changed; false means that the pose was set and
// the wait starts again.
bool TFightHum::TrySetPose(uint8_t pose, int32_t value, uint32_t waitMs) {
  if (!Due(PoseTime, waitMs)) return true;
  Pose = pose;
  PoseValue = value;
  PoseTime = Tick();
  return false;
}

void TFightHum::SetMotion(uint8_t kind) {
  // Motion 3 leaves its after-images in Trail, which other motions use for points of their own.
  if (FightMotion == 3) Trail.fill(TPoint{});
  FightMotion = kind;
  MotionTime = Tick();
  switch (kind) {
    case 1:
      // Turning goes on from the present direction instead of jumping to the first.
      MotionCounter = PoseDirection(Pose);
      break;
    case 2:
      DrawX = ScreenX;
      DrawY = ScreenY;
      MotionPhase = 0;
      break;
    case 4:
      MotionCounter = 0;
      break;
    case 6:
      MotionCounter = 0;
      MotionPhase = 0;
      // StepJumpBack returns to Trail[0], so the starting place must be stored before the first
      // step.
      Trail.fill(ScreenPoint());
      break;
    case kFlyingMotion:
      FlyAway(true);
      break;
    case kFightHumDyingMotion:
      SetDeadPose(true);
      break;
    default:
      break;
  }
}

// SetMotion does not reset the phase and counter for motion 5, so it is done here.
void TFightHum::StartDash(uint8_t row, uint8_t column) {
  SetMotion(5);
  DashRow = row;
  DashCol = column;
  MotionPhase = 0;
  MotionCounter = 0;
}

void TFightHum::MotionStep() {
  Guarded("TFightHum.MotionStep", [this] {
    switch (FightMotion) {
      case 1:
        StepTurning();
        break;
      case 2:
        StepRecoil();
        break;
      case 3:
        StepTrail();
        break;
      case 4:
        StepDrift();
        break;
      case 5:
        StepDash();
        break;
      case 6:
        StepJumpBack();
        break;
      case kFlyingMotion:
        // Last: the flight's end may take the fighter off the field.
        FlyAway(false);
        break;
      default:
        break;
    }
  });
}

// Called with true to begin and with false for each step. The height comes from the time since the
// start, not from adding up steps: after 500 ms it is 120 pixels.
void TFightHum::FlyAway(bool start) {
  const TFightField::TCell* cell = g_FightField ? g_FightField->Cell(Row, Col) : nullptr;
  if (start) {
    MotionCounter = 0;
    FlyStart = Tick();
    FlyRise = 0;
    PoseGroupCode = kFightHumLyingGroup;
    // The flight's after-images start from the cell it leaves.
    Trail.fill(cell ? TPoint{cell->X, cell->Y} : ScreenPoint());
    // Just the local player's own flight changes the controller's step.
    if (FCtrl && g_Player && Kind == kKindPlayer && Id == g_Player->Id)
      FCtrl->FightStep = kFlightStep;
    return;
  }
  // FlyRise at full height marks a finished flight, so LeaveField is not called a second time.
  if (FlyRise >= kFlightHeight) return;
  const auto d = static_cast<int32_t>(
      std::min<double>(std::round(std::round(Tick() - FlyStart) * kFlightSpeed), kFlightHeight));
  FlyRise = d;
  if (cell) {
    ScreenX = cell->X;
    ScreenY = cell->Y - d;
  }
  if (d >= kFlightHeight && g_FightField) g_FightField->LeaveField(Slot);
}

void TFightHum::StepTurning() {
  if (Due(MotionTime, kTurnMs)) {
    MotionTime = Tick();
    const uint8_t group = PoseGroupCode;
    // Groups 0, 8 and 18 turn through eight directions, 0 to 7; the others switch between two.
    const uint8_t last = group == 0 || group == 8 || group == 18 ? 7 : 1;
    MotionCounter = MotionCounter >= last ? 0 : static_cast<uint8_t>(MotionCounter + 1);
  }
  Pose = OffsetFrame(PoseGroupCode, MotionCounter);
}

// Every 80 ms the drawn place changes between 12 pixels behind the fighter and its own place.
// ScreenX and ScreenY stay, so movement is not disturbed.
void TFightHum::StepRecoil() {
  if (!Due(MotionTime, kRecoilMs)) return;
  MotionTime = Tick();
  MotionPhase = MotionPhase == 0 ? 1 : 0;
  const TPoint at =
      MotionPhase == 1 ? OffsetPoint(2, kRecoilDistance).value_or(ScreenPoint()) : ScreenPoint();
  DrawX = at.X;
  DrawY = at.Y;
}

// While the fighter moves, a new image is laid down every 30 pixels; once it has arrived, one
// every 40 ms, so the trail closes up on the fighter.
void TFightHum::StepTrail() {
  bool shift = false;
  if (Arrived != 0) {
    shift = Due(MotionTime, kTrailMs);
  } else {
    const double dx = static_cast<double>(ScreenX) - Trail[0].X;
    double dy = static_cast<double>(ScreenY) - Trail[0].Y;
    if (Lifted != 0) dy -= LiftDistance;
    shift = RoundToInt(std::sqrt(dx * dx + dy * dy)) >= kTrailGap;
  }
  if (!shift) return;
  MotionTime = Tick();
  // The ranges overlap toward the end, so copying has to start from the back.
  std::copy_backward(Trail.begin(), Trail.end() - 1, Trail.end());
  Trail[0] = ScreenPoint();
}

void TFightHum::StepDrift() {
  if (MotionCounter <= 20 && Due(MotionTime, kDriftMs)) {
    MotionTime = Tick();
    ++MotionCounter;
  }
  // The reach grows from 15 pixels to 57, where the counter stops at 21.
  const int32_t reach = 2 * MotionCounter + 15;
  Trail[1] = TPoint{FacesRight() ? ScreenX + reach : ScreenX - reach, ScreenY};
  Trail[0] = ScreenPoint();
}

// Spreads two points outward from the middle of the way to the cell. With the cell 300 pixels off,
// half the way is 150, and the points stand 0, then 50, then 100 pixels to each side. The
// fourteenth step ends the motion.
void TFightHum::StepDash() {
  if (!Due(MotionTime, kDashMs) || !g_FightField) return;
  const TFightField::TCell* cell = g_FightField->Cell(DashRow, DashCol);
  if (!cell) {
    FightMotion = 0;
    return;
  }
  const int32_t dx = cell->X - ScreenX;
  const int32_t dy = cell->Y - ScreenY;
  const int32_t h =
      RoundToInt(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy)) / 2;
  // The small addend keeps a cell straight above or below from dividing by zero. The slope has no
  // sign; the lambda below restores the direction from dx and dy.
  const double m = std::abs(dy / (dx + 0.001));
  const double norm = std::sqrt(m * m + 1);
  // The point `length` pixels along the line toward the cell (negative: away from it).
  const auto along = [&](TPoint from, int32_t length) {
    const int32_t ox = RoundToInt(length / norm);
    const int32_t oy = RoundToInt(m * length / norm);
    return TPoint{from.X + (dx < 0 ? -ox : ox), from.Y + (dy < 0 ? -oy : oy)};
  };
  const TPoint middle = along(ScreenPoint(), h);
  if (MotionCounter == 6) {
    MotionCounter = 0;
    ++MotionPhase;
  } else {
    ++MotionCounter;
  }
  if (MotionPhase >= 3) {
    MotionPhase = 0;
    FightMotion = 0;
    return;
  }
  const int32_t o = (h / 3) * MotionPhase;
  Trail[1] = along(middle, o);
  Trail[2] = along(middle, -o);
  // The first step alone shows both points at the middle; phase 1 holds from the next step on.
  if (MotionPhase == 0) MotionPhase = 1;
  MotionTime = Tick();
}

// Phase 0 moves Trail[1] to a point 50 pixels behind the start, phase 1 brings it back, and phase
// 2 puts the fighter on the start and ends the motion. The places from Trail[2] on hold the
// after-images.
void TFightHum::StepJumpBack() {
  if (MotionPhase >= 2) {
    ScreenX = Trail[0].X;
    ScreenY = Trail[0].Y;
    FightMotion = 0;
    return;
  }
  const TPoint goal =
      MotionPhase == 0
          ? TPoint{FacesRight() ? Trail[0].X - kJumpBack : Trail[0].X + kJumpBack, Trail[0].Y}
          : Trail[0];
  const int32_t step = RoundToInt(kJumpSpeed * (Tick() - MotionTime));
  // A step as long as the way left lands on the goal.
  Trail[1] = std::abs(goal.X - Trail[1].X) <= step && std::abs(goal.Y - Trail[1].Y) <= step
                 ? goal
                 : StepPoint(Trail[1], goal, step);
  if (std::abs(Trail[1].X - Trail[2].X) >= kAfterImageGap ||
      std::abs(Trail[1].Y - Trail[2].Y) >= kAfterImageGap) {
    // Begins at place 1 so that the stored start in Trail[0] is kept.
    std::copy_backward(Trail.begin() + 1, Trail.end() - 1, Trail.end());
  }
  if (Trail[1] == goal && MotionPhase < 2) ++MotionPhase;
  MotionTime = Tick();
}

void TFightHum::UpdateNumbers() {
  int errors = 0;
  // Runs from the back so that an erase does not make the loop skip a number. One that throws is
  // removed, or it would fail again in each frame, and after two failures the rest wait for the
  // next frame.
  for (size_t n = Numbers.size(); n-- > 0 && errors < 2;) {
    if (!Numbers[n]) {
      Numbers.erase(Numbers.begin() + static_cast<std::ptrdiff_t>(n));
      continue;
    }
    try {
      Numbers[n]->Update();
      if (Numbers[n]->Arrived != 0) Numbers.erase(Numbers.begin() + static_cast<std::ptrdiff_t>(n));
    } catch (...) {
      LogCaughtException("TFightHum.UpdateNumbers");
      Numbers.erase(Numbers.begin() + static_cast<std::ptrdiff_t>(n));
      ++errors;
    }
  }
}

void TFightHum::DrawNumbers(const TDrawTarget& target) {
  if (Present == 0) return;
  for (const auto& number : Numbers) {
    if (number) number->Draw(target);
  }
}

void TFightField::AddNumber(TFightHum& fighter, std::string text, uint8_t kind, int32_t startX,
                            int32_t startY, int32_t targetX, int32_t targetY, double speed,
                            uint8_t colour) {
  auto number = std::make_unique<TNumber>();
  number->Setup(std::move(text), kind, startX, startY, targetX, targetY, speed, colour);
  // If the last number is still at this height, the new one waits 200 longer than it does, so that
  // the two do not cover each other: three at once get delays 200 apart.
  if (!fighter.Numbers.empty() && fighter.Numbers.back() && fighter.Numbers.back()->Y == startY)
    number->Delay = static_cast<uint16_t>(fighter.Numbers.back()->Delay + 200);
  fighter.Numbers.push_back(std::move(number));
}

// The passes are separate so that all fighters have moved before any action player runs, and all
// players have run before the leader is realigned.
void TFightField::AttackTick() {
  TickCommandTimer();
  if (Due(AttackTickTime, kAttackFrameMs)) {
    // Counts 0 to 3 and starts again, one round a second.
    AttackFrame = static_cast<uint8_t>((AttackFrame + 1) % 4);
    AttackTickTime = Tick();
  }
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
    if (!fighter || fighter->Present == 0) continue;
    Guarded("TFightField.AttackTick", [&] {
      fighter->Update();
      // Before the motion step: a flight's end there may take the fighter off the field.
      fighter->StepStateAuras();
      fighter->MotionStep();
      // For this slot the fighter fetched above is not touched again in this pass, and the mark is
      // used up; the later passes fetch the slot's fighter anew.
      if (slot == ReplacedSlot) {
        ReplacedSlot = 0;
      } else {
        fighter->UpdateNumbers();
      }
    });
  }
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
    TAttack* player = ActionPlayer(slot);
    if (!fighter || fighter->Present == 0 || !player) continue;
    Guarded("TFightField.AttackTick", [&] { player->Update(); });
  }
  for (int slot = 1; slot <= kFightSlots; ++slot) {
    TFightHum* fighter = Fighter(slot);
    TAttack* player = ActionPlayer(slot);
    // Realigns just a leading, acting fighter whose cast has gone past hit phase 1.
    if (!fighter || fighter->Present == 0 || fighter->Leads == 0 || fighter->Acting == 0 ||
        !player || !player->Cast || player->Cast->HitPhase <= 1) {
      continue;
    }
    Guarded("TFightField.AttackTick", [&] { player->Cast->RealignAfterHits(); });
  }
  Guarded("TFightField.AttackTick", [&] { UpdateLights(); });
}
