// The local player's walks: click-to-move, the keyboard walk, the server's stop, and the
// scene entry's reset.
#include <algorithm>

#include "characters/DZ_Player.h"
#include "characters/FigureNeighbours.h"
#include "characters/SceneMessages.h"
#include "characters/WalkNeighbours.h"
#include "net/DZ_Connect.h"
#include "platform/clock.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_GameGlobals.h"
#include "support/AccountKinds.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "world/CY_Map.h"

namespace {

constexpr uint32_t kStallNoticeMs = 1500;
constexpr uint32_t kPackNoticeMs = 3000;
constexpr uint32_t kLastPackNoticeMs = 5000;
constexpr uint8_t kPlayerWalkInVehicle = 2;
// Scenes of these kinds are walked in a vehicle only.
constexpr uint8_t kSeaScene = 8;
constexpr uint8_t kWaterScene = 14;
constexpr int32_t kMouseAreaWidth = 800;
constexpr int32_t kMouseAreaHeight = 600;

void StallNotice() {
  SystemNotice("擺攤中不可以移動"_b5, kStallNoticeMs);
}

bool InVehicleOnlyScene() {
  // Without a map the kind falls back to 0, which matches neither vehicle scene, so walking stays
  // allowed.
  const uint8_t kind = Map ? Map->PlayerSceneKind() : 0;
  return kind == kSeaScene || kind == kWaterScene;
}

}  // namespace

void WarnMissingPacks() {
  // WalkToMouse calls this on each click; the flag, set once a notice is out, keeps the warning
  // from repeating. With no player there is nowhere to keep it.
  if (g_Player && g_Player->PackWarningShown != 0) return;
  for (size_t pack = 1; pack <= ExpansionPackNames.size(); ++pack) {
    if (ExpansionLevel >= pack) return;
    const std::string text = std::string("未安裝["_b5) + std::string(ExpansionPackNames[pack - 1]) +
                             std::string("]資料片\r畫面顯示及音樂撥放會異常!"_b5);
    SystemNotice(text, pack == ExpansionPackNames.size() ? kLastPackNoticeMs : kPackNoticeMs);
    if (g_Player) g_Player->PackWarningShown = 1;
    return;
  }
}

void TPlayer::ResetForScene() {
  ActionFlagTime = platform::GetClock().Now();
  SceneShown = 1;
  PointsShopBusy = 0;
  FunctionLock = 0;
  Effects.ClearTimedEffects();
  // A home loaded anew adds its workbenches up again.
  WorkbenchBitsDone = false;
}

void TPlayer::WalkPreamble() {
  Call(WalkNeighbours.CancelPendingItemUses);
  Call(WalkNeighbours.LeaveUtensils);
}

void TPlayer::TakeLastPoint() {
  // The route is counted from 1, with PathPoints[PathCount] as its end: a count of 3 takes point
  // 3. The clamp keeps the index inside the array, which must hold kMaxWalkPoints + 1 points.
  const TPoint& last = PathPoints[static_cast<size_t>(std::clamp(PathCount, 1, kMaxWalkPoints))];
  TargetX = last.X;
  TargetY = last.Y;
}

void TPlayer::ReportWalk() {
  // The last leg gives the direction: with a count of 3 it runs from point 2 to the target, so
  // TakeLastPoint has to run first when there is a route.
  const TPoint& before =
      PathPoints[static_cast<size_t>(std::clamp(PathCount - 1, 0, kMaxWalkPoints))];
  PrevFrame = DirectionTo(before, TPoint{TargetX, TargetY});
  if (FConnect) FConnect->SedMessage(6, 1, 0);
  FaceMoveTarget();
}

// Turns a click into a route and reports it; the pending item uses are cancelled and the pack
// warning is considered even when a later check refuses the walk.
void TPlayer::WalkToMouse() {
  Call(WalkNeighbours.CancelPendingItemUses);
  WarnMissingPacks();
  // The server's freeze (a wedding) refuses the walk as its lock does.
  if (Ask(SceneNeighbours.EventHold, false) || WalkLock != 0 || WalkReportOff != 0) return;
  if (RunsStall()) return StallNotice();
  if (InVehicleOnlyScene() && !IsGameMasterKind(AccountKindOfId(Id)) &&
      VehicleState != kPlayerWalkInVehicle)
    return;
  if (Ask(WalkNeighbours.StarSystemRunning, false) || !InputDevice) return;
  const TPoint mouse = InputDevice->GetMousePos();
  if (mouse.X < 0 || mouse.Y < 0 || mouse.X >= kMouseAreaWidth || mouse.Y >= kMouseAreaHeight)
    return;
  const int32_t viewX = Map ? Map->ViewX : 0;
  const int32_t viewY = Map ? Map->ViewY : 0;
  // The mouse is in screen pixels, the target in map pixels: mouse 300 with ViewX 1000 aims at
  // 1300.
  TargetX = mouse.X + viewX;
  TargetY = mouse.Y + viewY;
  const TPoint start = CellOf(PosX, PosY);
  const TPoint goal = CellOf(TargetX, TargetY);
  StartCellX = start.X;
  StartCellY = start.Y;
  if (TeamPassenger != 0) return;
  if (Ask(WalkNeighbours.HomeIndoor, false)) {
    PathCount = 0;
    if (WalkNeighbours.HomeFindPath) {
      PathCount = std::clamp(
          WalkNeighbours.HomeFindPath(TPoint{PosX - viewX, PosY - viewY}, mouse, PathPoints), 0,
          kMaxWalkPoints);
    }
    if (PathCount > 0) {
      EndAction();
      EndOrganStates();
      Call(WalkNeighbours.LeaveUtensils);
    }
    // With no route the target falls back to the figure's own spot; with one, TakeLastPoint below
    // sets the final target.
    const TPoint to = PathCount > 0 ? PathPoints[2] : TPoint{PosX, PosY};
    TargetX = to.X;
    TargetY = to.Y;
  } else {
    if (CoupleState != 0) EndWaiting();
    GoalCellX = goal.X;
    GoalCellY = goal.Y;
    if (HeldByRunningWalk()) return;
    Arrived = 0;
    PlanWalk();
  }
  if (PathCount >= 1) {
    SetPose(0);
    TakeLastPoint();
  }
  if (TargetX == LastSentX && TargetY == LastSentY && WalkNeighbours.WaterEdgeVehicle)
    WalkNeighbours.WaterEdgeVehicle(*this);
  ReportWalk();
}

// Returns true when a walk was reported or the goal lies in the cell already stood on, false when
// HeldByRunningWalk refuses or PlanWalk finds no route.
bool TPlayer::WalkTo(int32_t x, int32_t y) {
  TargetX = x;
  TargetY = y;
  TakeWalkCells();
  if (StartCellX == GoalCellX && StartCellY == GoalCellY) {
    TargetX = PosX;
    TargetY = PosY;
    return true;
  }
  if (HeldByRunningWalk()) return false;
  Arrived = 0;
  PlanWalk();
  if (PathCount == 0) {
    TargetX = PosX;
    TargetY = PosY;
    return false;
  }
  SetPose(0);
  TakeLastPoint();
  ReportWalk();
  return true;
}

void TPlayer::EndWaiting() {
  CoupleState = 0;
  if (FConnect) FConnect->SedMessage(45, 8, 0);
}

// The wanted point must already be in TargetX and TargetY; a route, once found, replaces it with
// its own last point.
void TPlayer::KeyboardWalk() {
  WalkPreamble();
  if (WalkReportOff != 0) return;
  if (RunsStall()) return StallNotice();
  if (TeamPassenger != 0) return;
  if (InVehicleOnlyScene() && VehicleState != kPlayerWalkInVehicle) return;
  TakeWalkCells();
  if (HeldByRunningWalk() || Ask(WalkNeighbours.StarSystemRunning, false)) return;
  Arrived = 0;
  if (Ask(WalkNeighbours.HomeIndoor, false)) {
    const TPoint to{TargetX, TargetY};
    // Saved in `to` first, the target is reset so that a failed search leaves it on the player's
    // own position.
    TargetX = PosX;
    TargetY = PosY;
    PathCount = WalkNeighbours.HomeFindPath
                    ? std::clamp(WalkNeighbours.HomeFindPath(TPoint{PosX, PosY}, to, PathPoints), 0,
                                 kMaxWalkPoints)
                    : 0;
  } else {
    PlanWalk();
  }
  SetPose(0);
  if (PathCount == 0) return;
  TakeLastPoint();
  ReportWalk();
}

void TPlayer::RevStop(uint8_t walkLock) {
  WalkLock = walkLock;
  StopAndReport();
}

void TPlayer::SetHoldStill(uint8_t on) {
  HoldStill = on;
  if (on != 0) StopAndReport();
}

// Drops the route, pulls the target back to the present position and then reports the stop; a
// player who has already arrived sends nothing. PrevFrame, which ReportWalk set to the last leg's
// direction, goes back to the current Frame.
void TPlayer::StopAndReport() {
  if (Arrived != 0) return;
  PathCount = 0;
  PathIndex = 0;
  TargetX = PosX;
  TargetY = PosY;
  PrevFrame = Frame;
  if (FConnect) FConnect->SedMessage(6, 2, 0);
}
