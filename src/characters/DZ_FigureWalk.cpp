// The per-frame walking of the figure classes before their movement step: map NPCs stand,
// wander or patrol; pets walk their owner's trail; players walk their path, keep their trail
// and lead their team; another player far off the screen is placed on its target.
#include <algorithm>
#include <cstdlib>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/WalkNeighbours.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "support/elapsed_time.h"
#include "world/CY_Map.h"

namespace {

constexpr uint8_t kStands = 1;
constexpr uint8_t kWanders = 3;
constexpr uint8_t kPatrols = 4;
constexpr uint8_t kFacingModeA = 5;
constexpr uint8_t kFacingModeB = 6;
constexpr uint8_t kBackAndForth = 2;
constexpr uint8_t kLoop = 3;
constexpr uint8_t kHidden = 2;
constexpr uint8_t kHiddenForTime = 4;
constexpr uint8_t kLeader = 1;
constexpr uint8_t kMember = 2;
constexpr uint8_t kInVehicle = 2;
// A position this far from trail 0 on an axis records a new trail point.
constexpr int32_t kTrailStep = 20;

// Turns a figure towards a point.
void Face(THuman& figure, const TPoint& to) {
  figure.Frame = figure.DirectionTo(TPoint{figure.PosX, figure.PosY}, to);
}

// Clamps the index into the point array, so a path index out of range reads an end point instead
// of foreign memory.
TPoint& PointAt(THuman& figure, int32_t index) {
  return figure.PathPoints[static_cast<size_t>(std::clamp(index, 0, kMaxWalkPoints))];
}

// The step along a path that every walking figure shares: the first step goes to point 2
// (point 1 is where it stood), each arrival to the next; the figure aims at that point.
void WalkPath(THuman& figure) {
  // Index 0 marks a path not yet begun. Callers run this only while points are left, so the index
  // stops at PathCount and the last target stands until it is reached.
  if (figure.PathIndex == 0) {
    figure.PathIndex = 2;
  } else if (figure.Arrived != 0) {
    ++figure.PathIndex;
  }
  const TPoint to = PointAt(figure, figure.PathIndex);
  figure.TargetX = to.X;
  figure.TargetY = to.Y;
  // Must be cleared with each new target, or the next frame would skip to the following point at
  // once.
  figure.Arrived = 0;
  Face(figure, to);
}

}  // namespace

// Runs the NPC's cycle of arriving, pausing and choosing the next point. A script that takes over
// the walk skips the choice but not the movement step at the end.
void TMapNpc::Update() {
  platform::Clock& clock = platform::GetClock();
  // A held NPC returns before the movement step. It is left as arrived with no arrival time, so on
  // release it begins a fresh pause.
  if (WalkStopped != 0) {
    StepX = 0;
    StepY = 0;
    ArrivalTime = 0;
    MoveTick = clock.GetTickCount();
    Arrived = 1;
    return;
  }
  const bool scripted = WalkNeighbours.ScriptedWalk && WalkNeighbours.ScriptedWalk(*this);
  if (!scripted && Arrived != 0) {
    // Zero means the arrival is not stamped yet; the pause counts from the first frame that sees
    // the NPC arrived.
    if (ArrivalTime == 0) ArrivalTime = clock.Now();
    // A patrol has its own wait for each point, with negative waits taken as 0; the other modes
    // share WaitMs.
    uint32_t pause =
        WalkMode == kPatrols
            ? static_cast<uint32_t>(std::max(
                  0, PointWaits[static_cast<size_t>(std::clamp(PathIndex, 0, kMaxWalkPoints))]))
            : WaitMs;
    if (NoWaitA != 0 && NoWaitB != 0) pause = 0;
    if (IsMsElapsed(pause, ArrivalTime)) {
      bool move = false;
      if (PathIndex < std::min(PathCount, kMaxWalkPoints)) {
        const bool advances =
            WalkMode == kStands || WalkMode == kFacingModeA || WalkMode == kFacingModeB ||
            WalkMode == kWanders ||
            (WalkMode == kPatrols && (SubMode == kBackAndForth || SubMode == kLoop));
        if (advances) {
          ++PathIndex;
          move = true;
        }
      } else if (WalkMode == kStands) {
        if (VisState != kHidden && VisState != kHiddenForTime) BlockCell();
      } else if (WalkMode == kWanders) {
        // The path is used up, so a new set of points is drawn and walked from point 1.
        NewWanderPoints();
        PathIndex = 1;
        move = true;
      } else if (WalkMode == kPatrols && (SubMode == kBackAndForth || SubMode == kLoop)) {
        // Back and forth turns the list round and starts again at index 0; a loop keeps the order
        // and heads for point 0 directly.
        if (SubMode == kBackAndForth) ReversePath();
        PathIndex = 0;
        move = true;
      }
      if (move) {
        const TPoint to = PointAt(*this, PathIndex);
        TargetX = to.X;
        TargetY = to.Y;
        Face(*this, to);
        Arrived = 0;
        // Cleared so that the next arrival is stamped anew; an old time would make the next pause
        // seem over already.
        ArrivalTime = 0;
        MoveTick = clock.GetTickCount();
      }
    }
  }
  THuman::Update();
}

void TFollowNpc::Update() {
  if (PathIndex < std::min(PathCount, kMaxWalkPoints)) WalkPath(*this);
  // WalkPath clears Arrived while points are left, so this is reached only at the end of the path,
  // where the figure is hidden.
  if (Arrived != 0 && HomeStop != 0) {
    HomeStop = 0;
    Shown = 0;
  }
  THuman::Update();
}

void TBasePlayer::Update() {
  if (PathIndex < std::min(PathCount, kMaxWalkPoints)) WalkPath(*this);
  const TPoint& last = Trail[0];
  // From (100, 100), a move to (120, 105) is recorded because one axis has reached 20. The 64-bit
  // difference cannot overflow.
  if (std::abs(int64_t{PosX} - last.X) >= kTrailStep ||
      std::abs(int64_t{PosY} - last.Y) >= kTrailStep) {
    // The ranges overlap, so the copy runs from the back; the oldest point drops out and slot 0
    // becomes free for the new one.
    std::copy_backward(Trail.begin(), Trail.begin() + kTrailSteps - 1, Trail.begin() + kTrailSteps);
    Trail[0] = TPoint{PosX, PosY};
  }
  if (TeamRole == 0) {
    UpdateFollowPet();
  } else if (TeamRole == kLeader && Arrived == 0) {
    LeadTeam();
  }
  THuman::Update();
}

// Gives each team member a fresh one-step path to a point on the leader's trail. Member 1 goes to
// Trail[1], member 2 to the older Trail[2], so they string out behind; in a vehicle all head for
// the leader's own position.
void TBasePlayer::LeadTeam() {
  const int count = std::min<int>(TeamCount, kTeamMembers);
  for (int k = 1; k <= count; ++k) {
    const int32_t id = TeamMembers[static_cast<size_t>(k)].Id;
    // An id that is not in the scene gives slot 0, which SceneHuman turns into null.
    THuman* member = g_Player && g_Player->Id == id && g_Player != this
                         ? static_cast<THuman*>(g_Player)
                     : g_HumManage ? SceneHuman(g_HumManage->IndexOfId(id))
                                   : nullptr;
    if (!member || member == this) continue;
    // Index 0 with count 2 makes WalkPath go straight to point 2, the only one set here.
    member->PathIndex = 0;
    member->PathCount = 2;
    member->PathPoints[2] = VehicleState == kInVehicle
                                ? TPoint{PosX, PosY}
                                : Trail[static_cast<size_t>(std::min(k, kTrailSteps - 1))];
  }
}

void TPlayers::Update() {
  if (PathIndex >= PathCount && Arrived != 0 && TeamRole == 0) Frame = PrevFrame;
  const int64_t viewX = Map ? Map->ViewX : 0;
  const int64_t viewY = Map ? Map->ViewY : 0;
  // The target must lie within a full screen of the view's centre on both axes. With a width of
  // 800 that is from 399 left of the view's left edge to 1,199 right of it. Otherwise the figure
  // is placed without walking, trail or team steps.
  if (std::abs(viewX + HalfScreenWidth - TargetX) < ScreenWidth &&
      std::abs(viewY + HalfScreenHeight - TargetY) < ScreenHeight) {
    return TBasePlayer::Update();
  }
  // Copied first, so that all later lines use one point even if the calls change the target.
  const int32_t x = TargetX;
  const int32_t y = TargetY;
  SetMapPosition(x, y);
  WarpTo(x, y);
  StepX = 0;
  StepY = 0;
  // The controlled player is carried along when its leader jumps. Index 2 of 2 marks its path as
  // finished, so it does not walk back to an old point.
  if (g_Player && g_Player->TeamRole == kMember && g_Player->TeamLeaderId == Id) {
    g_Player->PathCount = 2;
    g_Player->PathIndex = 2;
    if (Map) Map->CenterView(x, y);
    // The local player's map position follows its screen position.
    g_Player->PosX = g_Player->TargetX = x;
    g_Player->PosY = g_Player->TargetY = y;
    // Read after CenterView, because the screen position depends on the view's new origin.
    g_Player->ScreenX = x - (Map ? Map->ViewX : 0);
    g_Player->ScreenY = y - (Map ? Map->ViewY : 0);
  }
}
