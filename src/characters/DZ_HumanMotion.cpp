// The figure's movement step towards its move target, its facing, its pose and the arc of
// a jump.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "support/AccountKinds.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace {

constexpr uint8_t kHumanMotionWalkGroup = 0;
constexpr uint8_t kHumanMotionStandGroup = 8;
constexpr uint8_t kRideGroup = 18;
constexpr uint8_t kHeldGroup = 26;
constexpr uint8_t kNoDirectionPose = 99;
constexpr uint8_t kFourFrameForm = 12;
constexpr double kGameMasterBonus = 0.08;
constexpr int32_t kFollowMargin = 10;
constexpr uint8_t kNoRidingFloor = 2;

double Round(double value) {
  return std::nearbyint(value);
}

// Positions from the server may lie anywhere; sums of them stay in range.
int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t Signed(int32_t magnitude, int64_t sign) {
  return sign < 0 ? -magnitude : magnitude;
}

int32_t ViewX() {
  return Map ? Map->ViewX : 0;
}
int32_t ViewY() {
  return Map ? Map->ViewY : 0;
}

}  // namespace

// The division rounds up, so cells count from 1: 20 pixels past the map's offset is cell 1, 21 is
// cell 2. Past the grid's last cell the answer is 0.
uint8_t THuman::UpdateCell() {
  const int64_t mapX = int64_t{ViewX()} + ScreenX;
  const int64_t mapY = int64_t{ViewY()} + ScreenY;
  const int64_t offsetX = Map ? Map->ScreenOffsetX : 0;
  const int64_t offsetY = Map ? Map->ScreenOffsetY : 0;
  // Far-off points are no cells: the cell numbers stay within the grid's reach.
  const auto cell = [](int64_t at) {
    return static_cast<int32_t>(
        std::clamp<double>(std::ceil(double(at) / 20.0), 0, TMap::kGridCells + 1));
  };
  CellX = cell(mapX - offsetX);
  CellY = cell(mapY - offsetY);
  if (!Map || CellX > Map->GridColumns || CellY > Map->GridRows) return 0;
  return Map->GetCellAttr(static_cast<int32_t>(mapX), static_cast<int32_t>(mapY));
}

// A figure under way only gets its StepX and StepY here; ApplyStep carries them out. On arrival
// the position is set onto the target at once and the step is zero.
void THuman::Update() {
  if (!IsFighting(g_Player) && OnMount != 0) SetPose(kRideGroup);
  if (VehicleState == 2 && FigureNeighbours.ApplyVehiclePose)
    FigureNeighbours.ApplyVehiclePose(*this);
  if (RidingPet == 1) {
    if (FigureNeighbours.ApplyRidePetPose) FigureNeighbours.ApplyRidePetPose(*this);
    if (!IsFighting(g_Player)) SetPose(kRideGroup);
  }

  double bonus = Ask(FigureNeighbours.MountSpeedBonus, 0.0, *this) +
                 Ask(FigureNeighbours.VehicleSpeedBonus, 0.0, *this);
  // Game masters walk at one pace whatever they ride.
  if ((Kind == kKindPlayer || Kind == kKindOtherPlayer) && IsGameMasterKind(AccountKindOfId(Id))) {
    bonus = kGameMasterBonus;
  }
  const uint32_t now = platform::GetClock().GetTickCount();
  const uint32_t elapsed = now - MoveTick;
  MoveTick = now;
  const double distance = Round((MoveSpeed + bonus) * elapsed);

  // The player's figure with ObjectNo 0 leads with its screen position and the map position
  // follows; for the others the map position leads, so they keep their place while the view
  // scrolls.
  if (!(Kind == kKindPlayer && ObjectNo == 0)) {
    ScreenX = Clamp32(int64_t{PosX} - ViewX());
    ScreenY = Clamp32(int64_t{PosY} - ViewY());
  }
  PosX = Clamp32(int64_t{ViewX()} + ScreenX);
  PosY = Clamp32(int64_t{ViewY()} + ScreenY);

  const int64_t dx = int64_t{TargetX} - PosX;
  const int64_t dy = int64_t{TargetY} - PosY;
  const auto takeCell = [this] {
    const uint8_t attr = UpdateCell();
    // A cell with bit 0 set does not replace CellAttr, which keeps the last value without it,
    // though CellX and CellY have moved on.
    if ((attr & 1) == 0) CellAttr = attr;
  };
  // Each axis is compared alone: with distance 5, a rest of 4 by 5 has arrived. A standing figure
  // comes through here on every call, and Arrived keeps its pose from being set again.
  if (distance >= std::abs(double(dx)) && distance >= std::abs(double(dy))) {
    StepX = 0;
    StepY = 0;
    PosX = TargetX;
    PosY = TargetY;
    ScreenX = Clamp32(ScreenX + dx);
    ScreenY = Clamp32(ScreenY + dy);
    if (Arrived == 0) {
      takeCell();
      if (OnMount != 0) {
        SetPose(kRideGroup);
      } else if (VehicleState == 2) {
        if (FigureNeighbours.ApplyVehiclePose) FigureNeighbours.ApplyVehiclePose(*this);
      } else if (RidingPet == 1) {
        if (FigureNeighbours.ApplyRidePetPose) FigureNeighbours.ApplyRidePetPose(*this);
      } else {
        SetPose(kHumanMotionStandGroup);
      }
      // Only the player follows the held mouse; other figures stop where they arrive.
      const bool heldWalk = Kind == kKindPlayer && HeldWalk != 0;
      if (!heldWalk) Arrived = 1;
    }
    Jumping = 0;
    return;
  }
  // The small addend keeps a vertical way (dx 0) from dividing by zero; the slope is then so steep
  // that StepX rounds to 0 and StepY takes the distance. For dx 30, dy 40 and distance 10 the
  // slope is 1.33, alongX 6 and the step 6 by 8.
  const double slope = std::abs(double(dy) / (double(dx) + 0.001));
  const double alongX = distance / std::sqrt(slope * slope + 1);
  // A step never passes the target, so it fits the positions' range.
  StepX = Signed(static_cast<int32_t>(std::min(Round(alongX), double(INT32_MAX))), dx);
  StepY = Signed(static_cast<int32_t>(std::min(Round(slope * alongX), double(INT32_MAX))), dy);
  // UpdateCell reads ScreenX and ScreenY, which have not moved yet, so this is the cell the step
  // starts from.
  if (StepX != 0 || StepY != 0) takeCell();
}

void THuman::ApplyStep() {
  if (Kind != kKindPlayer) {
    ScreenX = Clamp32(int64_t{ScreenX} + StepX);
    ScreenY = Clamp32(int64_t{ScreenY} + StepY);
    PosX = Clamp32(int64_t{PosX} + StepX);
    PosY = Clamp32(int64_t{PosY} + StepY);
    return;
  }
  // The map follows the step just computed, from where the player stands before it.
  MapPlayer.SetStep(StepX, StepY);
  MapPlayer.SetScreenPosition(ScreenX, ScreenY);
  MapPlayer.SetMapPosition(PosX, PosY);
  // Mode 0 lets the figure move over the screen on both axes, 1 only in y, 2 only in x. With 3
  // neither the screen nor the map position takes the step.
  const uint8_t mode = Map ? Map->FollowPlayer() : 0;
  if (mode != 3) {
    const int32_t width = ScreenWidth;
    const int32_t height = ScreenHeight;
    const auto inMargin = [](int32_t step, int32_t at, int32_t size) {
      return (step > 0 && at < size - kFollowMargin) || (step < 0 && at > kFollowMargin);
    };
    if ((mode == 0 || mode == 2) && inMargin(StepX, ScreenX, width)) ScreenX += StepX;
    if ((mode == 0 || mode == 1) && inMargin(StepY, ScreenY, height)) ScreenY += StepY;
    PosX = Clamp32(int64_t{PosX} + StepX);
    PosY = Clamp32(int64_t{PosY} + StepY);
  }
  MapPlayer.SetScreenPosition(ScreenX, ScreenY);
  MapPlayer.SetMapPosition(PosX, PosY);
}

// Directions run from 0 (up) against the clock: 2 is left, 4 down, 6 right, the odd numbers the
// diagonals. A way is diagonal when its height lies between a quarter and twice its width: with dx
// 10, dy 2 gives 6, dy 5 gives 5 and dy 21 gives 4. Equal points keep the frame's present
// direction.
uint8_t THuman::DirectionTo(TPoint from, TPoint to) const {
  const uint8_t kept = PoseDirection(Frame);
  const int64_t dx = int64_t{to.X} - from.X;
  const int64_t dy = int64_t{to.Y} - from.Y;
  if (dx == 0 && dy == 0) return kept;
  const double ratio = std::abs(double(dy)) / (std::abs(double(dx)) + 0.001);
  if (ratio > 0.25 && ratio < 2) {
    if (dx < 0) return dy > 0 ? 3 : 1;
    return dy > 0 ? 5 : 7;
  }
  if (ratio <= 0.25 && dx > 0) return 6;
  if (ratio <= 0.25 && dx < 0) return 2;
  if (dy > 0) return 4;
  if (dy < 0) return 0;
  return kept;
}

void THuman::FaceMoveTarget() {
  // Standing on its target the figure keeps its facing; a two-direction pose's own offset
  // would not survive the way through the eight directions.
  if (PosX == TargetX && PosY == TargetY) return;
  const uint8_t direction = DirectionTo({PosX, PosY}, {TargetX, TargetY});
  const uint8_t base = PoseGroup(Frame);
  // A two-direction pose faces left for the upper and right for the lower half.
  const uint8_t offset = IsEightDirPose(base) ? direction : (direction >= 4 ? 1 : 0);
  Frame = FoldTransformFrame(static_cast<uint8_t>(base + offset));
}

uint8_t THuman::TurnTowards(int32_t x, int32_t y) {
  const uint8_t base = PoseGroup(Frame);
  Frame = static_cast<uint8_t>(base + DirectionTo({PosX, PosY}, {x, y}));
  return base;
}

bool THuman::ResetMoveSpeed() {
  AreaKind = 1;
  MoveSpeed = kDefaultMoveSpeed;
  return true;
}

uint8_t THuman::IdlePoseGroup() const {
  if (OnMount != 0 && CellAttr != kNoRidingFloor) return kRideGroup;
  return Arrived != 0 ? kHumanMotionStandGroup : kHumanMotionWalkGroup;
}

void THuman::ApplyJumpArc() {
  if (Jumping == 0 || JumpHold != 0) return;
  if (JumpKeepBase == 0) JumpBaseY = ScreenY;
  const double dx = TargetX - PosX;
  const double dy = TargetY - PosY;
  const double d = Round(std::sqrt(dx * dx + dy * dy));
  // The lift depends on the share of the jump still ahead: h1 is 0 at both ends and 180 half way,
  // and the square term flattens the top. For JumpLength 100, 75 left gives h1 90 and a lift of
  // 66; 50 left gives 180 and 83.
  const double h1 = Round((0.5 - std::abs(d / (JumpLength + 0.001) - 0.5)) * 360);
  const auto h = static_cast<int32_t>(Round(h1 - h1 * h1 * 0.003));
  ScreenY -= h;
  JumpedY = ScreenY;
  if (SegmentMode == 3) Trail[0].Y = ScreenY;
}

bool THuman::IsEightDirPose(uint8_t code) {
  // A code that is not a group base (an action's own frame, a code past the groups) counts
  // as two-direction.
  return code <= 71 && PoseGroup(code) == code && ActionDirCount(code) == 8;
}

uint8_t THuman::FoldTransformFrame(uint8_t frame) const {
  if (TransformNpcId == 0 || !FNpc) return frame;
  const uint16_t record = FNpc->IndexOfId(TransformNpcId);
  if (record == 0 || FNpc->Record(record).DirectionScheme != 0) return frame;
  // Of the eight directions in group 46 only the diagonals remain: up becomes up-left, left
  // becomes down-left, down and right become down-right; 53, up-right, passes unchanged.
  switch (frame) {
    case 46:
    case 47:
      return 47;
    case 48:
    case 49:
      return 49;
    case 50:
    case 51:
    case 52:
      return 51;
    default:
      return frame;
  }
}

uint8_t THuman::SetPose(uint8_t code) {
  if (Kind == kKindPlayer) FireworkHit.fill(0);
  FrameLimit = kNoFrame;
  if (OnMount != 0 && !IsFighting(g_Player)) code = kRideGroup;
  if ((FightMotion == 7 || FightMotion == 8) && ActionCode == kHeldGroup) return Frame;
  // This form has its own four frames: poses 34 and 42 use 2 and 3, other poses 0 and 1.
  // ActionCode stays as it was.
  if (FigureForm == kFourFrameForm) {
    if (code == 34 || code == 42) {
      if (Frame == 0 || Frame == 1) Frame = static_cast<uint8_t>(Frame + 2);
    } else if (Frame == 2 || Frame == 3) {
      Frame = static_cast<uint8_t>(Frame - 2);
    }
    return Frame;
  }
  // The facing is carried between the two kinds of pose with some loss: walking right (frame 6)
  // into group 26 gives 27, and going on from there to the standing group gives 13, down-right
  // instead of right.
  const bool oldEight = IsEightDirPose(ActionCode);
  const bool newEight = IsEightDirPose(code);
  const uint8_t oldDirection = PoseDirection(Frame);
  uint8_t d = oldDirection;
  if (oldEight && !newEight) {
    d = oldDirection >= 4 ? 1 : 0;
  } else if (!oldEight && newEight) {
    d = UseUtensil != 0 ? 0 : (oldDirection == 0 ? 1 : 5);
  }
  // This has to come before ActionCode changes, since it compares the old pose with the new one. A
  // HeldFrame left over from group 26 would stop NextAnimFrame from running the next animation
  // past that frame.
  if (StartFrameGiven == 0) {
    if (ActionCode == kHeldGroup) HeldFrame = kNoFrame;
    if (code == kHeldGroup) FrameIndex = 0;
  }
  if (code == kNoDirectionPose) d = 0;
  ActionCode = code;
  Frame = FoldTransformFrame(static_cast<uint8_t>(code + d));
  return Frame;
}
