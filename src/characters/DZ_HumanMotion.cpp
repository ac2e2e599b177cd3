// The figure's movement step towards its move target, its facing, its pose and the arc of
// a jump.
#include <cmath>
#include <cstdlib>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "platform/clock.h"
#include "shell/DZ_Game.h"
#include "support/AccountKinds.h"
#include "world/AC_Npc.h"
#include "world/CY_Map.h"
#include "world/MapNeighbours.h"

namespace {

constexpr uint8_t kWalkGroup = 0;
constexpr uint8_t kStandGroup = 8;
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

int32_t Signed(int32_t magnitude, int32_t sign) {
  return sign < 0 ? -magnitude : magnitude;
}

// Out of a fight, so riding and mounts show.
bool LocalPlayerOutOfFight() {
  return !g_Player || !IsFighting(g_Player->InFight);
}

int32_t ViewX() {
  return Map ? Map->ViewX : 0;
}
int32_t ViewY() {
  return Map ? Map->ViewY : 0;
}

}  // namespace

uint8_t THuman::UpdateCell() {
  const int32_t mapX = ViewX() + ScreenX;
  const int32_t mapY = ViewY() + ScreenY;
  const int32_t offsetX = Map ? Map->ScreenOffsetX : 0;
  const int32_t offsetY = Map ? Map->ScreenOffsetY : 0;
  CellX = static_cast<int32_t>(std::ceil((double(mapX) - offsetX) / 20.0));
  CellY = static_cast<int32_t>(std::ceil((double(mapY) - offsetY) / 20.0));
  if (CellX < 0) CellX = 0;
  if (CellY < 0) CellY = 0;
  if (!Map || CellX > Map->GridColumns || CellY > Map->GridRows) return 0;
  return Map->GetCellAttr(mapX, mapY);
}

void THuman::Update() {
  if (LocalPlayerOutOfFight() && OnMount != 0) SetPose(kRideGroup);
  if (VehicleState == 2 && FigureNeighbours.ApplyVehiclePose) FigureNeighbours.ApplyVehiclePose(*this);
  if (RidingPet == 1) {
    if (FigureNeighbours.ApplyRidePetPose) FigureNeighbours.ApplyRidePetPose(*this);
    if (LocalPlayerOutOfFight()) SetPose(kRideGroup);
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

  if (!(Kind == kKindPlayer && ObjectNo == 0)) {
    ScreenX = PosX - ViewX();
    ScreenY = PosY - ViewY();
  }
  PosX = ViewX() + ScreenX;
  PosY = ViewY() + ScreenY;

  const int32_t dx = TargetX - PosX;
  const int32_t dy = TargetY - PosY;
  const auto takeCell = [this] {
    const uint8_t attr = UpdateCell();
    if ((attr & 1) == 0) CellAttr = attr;
  };
  if (distance >= std::abs(double(dx)) && distance >= std::abs(double(dy))) {
    StepX = 0;
    StepY = 0;
    PosX = TargetX;
    PosY = TargetY;
    ScreenX += dx;
    ScreenY += dy;
    if (Arrived == 0) {
      takeCell();
      if (OnMount != 0) {
        SetPose(kRideGroup);
      } else if (VehicleState == 2) {
        if (FigureNeighbours.ApplyVehiclePose) FigureNeighbours.ApplyVehiclePose(*this);
      } else if (RidingPet == 1) {
        if (FigureNeighbours.ApplyRidePetPose) FigureNeighbours.ApplyRidePetPose(*this);
      } else {
        SetPose(kStandGroup);
      }
      // Only the player follows the held mouse; other figures stop where they arrive.
      const bool heldWalk = Kind == kKindPlayer && Ask(FigureNeighbours.HeldMouseWalk, false);
      if (!heldWalk) Arrived = 1;
    }
    Jumping = 0;
    return;
  }
  const double slope = std::abs(dy / (dx + 0.001));
  const double alongX = distance / std::sqrt(slope * slope + 1);
  StepX = Signed(static_cast<int32_t>(Round(alongX)), dx);
  StepY = Signed(static_cast<int32_t>(Round(slope * alongX)), dy);
  if (StepX != 0 || StepY != 0) takeCell();
}

void THuman::ApplyStep() {
  if (Kind != kKindPlayer) {
    ScreenX += StepX;
    ScreenY += StepY;
    PosX += StepX;
    PosY += StepY;
    return;
  }
  // The map follows the step just computed, from where the player stands before it.
  MapPlayer.SetStep(StepX, StepY);
  MapPlayer.SetScreenPosition(ScreenX, ScreenY);
  MapPlayer.SetMapPosition(PosX, PosY);
  const uint8_t mode = Map ? Map->FollowPlayer() : 0;
  if (mode != 3) {
    const int32_t width = ScreenWidth;
    const int32_t height = ScreenHeight;
    const auto inMargin = [](int32_t step, int32_t at, int32_t size) {
      return (step > 0 && at < size - kFollowMargin) || (step < 0 && at > kFollowMargin);
    };
    if ((mode == 0 || mode == 2) && inMargin(StepX, ScreenX, width)) ScreenX += StepX;
    if ((mode == 0 || mode == 1) && inMargin(StepY, ScreenY, height)) ScreenY += StepY;
    PosX += StepX;
    PosY += StepY;
  }
  MapPlayer.SetScreenPosition(ScreenX, ScreenY);
  MapPlayer.SetMapPosition(PosX, PosY);
}

uint8_t THuman::DirectionTo(TPoint from, TPoint to) const {
  const uint8_t kept = PoseDirection(Frame);
  const int32_t dx = to.X - from.X;
  const int32_t dy = to.Y - from.Y;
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
  const uint8_t direction = DirectionTo({PosX, PosY}, {TargetX, TargetY});
  const uint8_t base = PoseGroup(Frame);
  // A two-direction pose faces left for the upper and right for the lower half.
  const uint8_t offset = IsEightDirPose(base) ? direction : (direction >= 4 ? 1 : 0);
  Frame = FoldTransformFrame(static_cast<uint8_t>(base + offset));
}

bool THuman::ResetMoveSpeed() {
  AreaKind = 1;
  MoveSpeed = kDefaultMoveSpeed;
  return true;
}

uint8_t THuman::IdlePoseGroup() const {
  if (OnMount != 0 && CellAttr != kNoRidingFloor) return kRideGroup;
  return Arrived != 0 ? kStandGroup : kWalkGroup;
}

void THuman::ApplyJumpArc() {
  if (Jumping == 0 || JumpHold != 0) return;
  if (JumpKeepBase == 0) JumpBaseY = ScreenY;
  const double dx = TargetX - PosX;
  const double dy = TargetY - PosY;
  const double d = Round(std::sqrt(dx * dx + dy * dy));
  const double h1 = Round((0.5 - std::abs(d / (JumpLength + 0.001) - 0.5)) * 360);
  const auto h = static_cast<int32_t>(Round(h1 - h1 * h1 * 0.003));
  ScreenY -= h;
  JumpedY = ScreenY;
  if (SegmentMode == 3) Trail[0].Y = ScreenY;
}

bool THuman::IsEightDirPose(uint8_t code) {
  if (code > 71) return false;
  return ActionDirCount(PoseGroup(code)) == 8;
}

uint8_t THuman::FoldTransformFrame(uint8_t frame) const {
  if (TransformNpcId == 0 || !FNpc) return frame;
  const uint16_t record = FNpc->IndexOfId(TransformNpcId);
  if (record == 0 || FNpc->Record(record).DirectionScheme != 0) return frame;
  switch (frame) {
    case 46: case 47: return 47;
    case 48: case 49: return 49;
    case 50: case 51: case 52: return 51;
    default: return frame;
  }
}

uint8_t THuman::SetPose(uint8_t code) {
  if (Kind == kKindPlayer) FireworkHit.fill(0);
  FrameLimit = kNoFrame;
  if (OnMount != 0 && LocalPlayerOutOfFight()) code = kRideGroup;
  if ((FightMotion == 7 || FightMotion == 8) && ActionCode == kHeldGroup) return Frame;
  if (FigureForm == kFourFrameForm) {
    if (code == 34 || code == 42) {
      if (Frame == 0 || Frame == 1) Frame = static_cast<uint8_t>(Frame + 2);
    } else if (Frame == 2 || Frame == 3) {
      Frame = static_cast<uint8_t>(Frame - 2);
    }
    return Frame;
  }
  const bool oldEight = IsEightDirPose(ActionCode);
  const bool newEight = IsEightDirPose(code);
  const uint8_t oldDirection = PoseDirection(Frame);
  uint8_t d = oldDirection;
  if (oldEight && !newEight) {
    d = oldDirection >= 4 ? 1 : 0;
  } else if (!oldEight && newEight) {
    d = UseUtensil != 0 ? 0 : (oldDirection == 0 ? 1 : 5);
  }
  if (StartFrameGiven == 0) {
    if (ActionCode == kHeldGroup) HeldFrame = kNoFrame;
    if (code == kHeldGroup) FrameIndex = 0;
  }
  if (code == kNoDirectionPose) d = 0;
  ActionCode = code;
  Frame = FoldTransformFrame(static_cast<uint8_t>(code + d));
  return Frame;
}
