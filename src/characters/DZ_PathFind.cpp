// The path search of the player classes: a flood of walking distances around one cell, a
// trace down those distances that keeps only the turning cells, and a smoothing pass that
// cuts the corners that can be cut.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/WalkNeighbours.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "support/AccountKinds.h"
#include "ui/ui_display.h"
#include "world/CY_Map.h"

namespace {

constexpr int kSmoothingRounds = 101;
// A flood distance up to which a cell of another area still counts as reached directly.
constexpr uint8_t kNearAcrossAreas = 15;
// Riding a boat, a walk longer than this either way starts only from shallow water.
constexpr int32_t kBoatReach = 8;
constexpr uint8_t kPathFindInVehicle = 2;
constexpr uint8_t kBoatWay = 2;
constexpr uint8_t kGameMasterWay = 3;
constexpr uint8_t kShallowWater = 2;
constexpr uint8_t kWater = 8;
constexpr uint8_t kAreaBits = 3;
// The point of a cell: its pixel (2, 15).
constexpr int32_t kPointOffsetX = 2;
constexpr int32_t kPointOffsetY = 15;

// Directions of the trace: 1 +x, 2 -x, 3 +y, 4 -y.
constexpr int kStepX[5] = {0, 1, -1, 0, 0};
constexpr int kStepY[5] = {0, 0, 0, 1, -1};
constexpr int kOpposite[5] = {0, 2, 1, 4, 3};

int64_t Distance(int32_t a, int32_t b) {
  return std::abs(int64_t{a} - b);
}

int32_t OriginX() {
  return Map ? Map->ScreenOffsetX : 0;
}

int32_t OriginY() {
  return Map ? Map->ScreenOffsetY : 0;
}

// The path view's line colour (0x00BBGGRR) and how far above a point its number stands.
constexpr uint32_t kPathLineColour = 8421504;
constexpr int32_t kNumberRaise = 18;

// A one-pixel line from a to b, clipped to the target first so that a line reaching far
// off the screen costs no more than the part on it.
void DrawClippedLine(const TDrawTarget& target, double ax, double ay, double bx, double by,
                     uint16_t pixel) {
  if (!target.Pixels || target.Width <= 0 || target.Height <= 0) return;
  double t0 = 0;
  double t1 = 1;
  const double dx = bx - ax;
  const double dy = by - ay;
  // Each pair (p, q) is one border: left, right, top, bottom. With a negative p the line enters
  // there and raises t0, with a positive p it leaves and lowers t1; p = 0 runs parallel, outside
  // if q is negative. On a target 100 wide, a line from x -50 to 50 has p -100 and q -50 at the
  // left, so it starts at t0 = 0.5, x 0.
  const double edges[4][2] = {
      {-dx, ax}, {dx, target.Width - 1 - ax}, {-dy, ay}, {dy, target.Height - 1 - ay}};
  for (const auto& [p, q] : edges) {
    if (p == 0) {
      if (q < 0) return;
      continue;
    }
    const double t = q / p;
    if (p < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return;
  }
  const double x0 = ax + t0 * dx;
  const double y0 = ay + t0 * dy;
  const double x1 = ax + t1 * dx;
  const double y1 = ay + t1 * dy;
  const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0)));
  const int32_t pitchPixels = target.Pitch / 2;
  for (int k = 0; k <= steps; ++k) {
    const double f = steps == 0 ? 0 : double(k) / steps;
    const int32_t x = static_cast<int32_t>(std::lround(x0 + f * (x1 - x0)));
    const int32_t y = static_cast<int32_t>(std::lround(y0 + f * (y1 - y0)));
    if (x < 0 || y < 0 || x >= target.Width || y >= target.Height || x >= pitchPixels) continue;
    target.Pixels[static_cast<size_t>(y) * static_cast<size_t>(pitchPixels) +
                  static_cast<size_t>(x)] = pixel;
  }
}

uint8_t WindowByte(const TPathWindow& window, int32_t column, int32_t row) {
  return window[static_cast<size_t>(WindowIndex(column, row))];
}

}  // namespace

// The division cuts towards zero, so a point less than one cell before the origin also gives 0,
// and one farther out gives a negative cell; the planners raise a goal to 0.
TPoint TBasePlayer::CellOf(int32_t x, int32_t y) {
  const auto cell = [](int32_t at, int32_t origin) {
    return static_cast<int32_t>((int64_t{at} - origin) / kCellPixels);
  };
  return {cell(x, OriginX()), cell(y, OriginY())};
}

// Block depends on VehicleState and WayKind, so PlanWalk has to set those for a game master before
// it asks for the area.
TWalkArea TBasePlayer::WalkArea() const {
  TWalkArea area;
  area.Map = Map;
  area.ViewX = Map ? Map->ViewX : 0;
  area.ViewY = Map ? Map->ViewY : 0;
  area.ScreenW = ScreenWidth;
  area.ScreenH = ScreenHeight;
  area.Block = WalkBlockOf(VehicleState, WayKind);
  return area;
}

// There is one PathWindow, and each flood replaces the last. Whoever reads it has to count columns
// and rows from the cell flooded last, which lies at kWindowCentre.
void TBasePlayer::ClearDistanceWindow(int32_t cx, int32_t cy, bool screenOnly) {
  ClearAndFlood(WalkArea(), PathWindow, cx, cy, screenOnly, PathFlood);
}

// Points count from 1, so PathCount is also the index of the last one. Once the path is full,
// further points are dropped, the end cell among them.
void TBasePlayer::AddPathPoint(int32_t wx, int32_t wy, int32_t offX, int32_t offY) {
  if (PathCount >= kMaxWalkPoints) return;
  ++PathCount;
  PathPoints[static_cast<size_t>(PathCount)] = TPoint{wx + offX, wy + offY};
}

void TBasePlayer::TraceBackPath(int lastDir, int32_t wx, int32_t wy, int32_t offX, int32_t offY) {
  TraceBack(true, lastDir, wx, wy, offX, offY);
}

void TBasePlayer::TraceBackPathOrdered(int lastDir, int32_t wx, int32_t wy, int32_t offX,
                                       int32_t offY) {
  TraceBack(false, lastDir, wx, wy, offX, offY);
}

// Follows falling distances from (wx, wy) to the flooded cell, where the distance is 0. A lastDir
// of 0 differs from any chosen direction, so the start is stored, then each cell where the
// direction changes, then the end. offX and offY turn window cells into map cells.
void TBasePlayer::TraceBack(bool random, int lastDir, int32_t wx, int32_t wy, int32_t offX,
                            int32_t offY) {
  if (lastDir < 0 || lastDir > 4 || wx < 1 || wy < 1 || wx >= kWindowSide || wy >= kWindowSide)
    return;
  // Every step goes down one distance, so a trace ends within the window's cell count.
  for (int steps = 0; steps < kWindowSide * kWindowSide; ++steps) {
    if (WindowByte(PathWindow, wx, wy) == 0) {
      AddPathPoint(wx, wy, offX, offY);
      return;
    }
    int value[5] = {kUnreached, kUnreached, kUnreached, kUnreached, kUnreached};
    for (int dir = 1; dir <= 4; ++dir) {
      const int32_t x = wx + kStepX[dir];
      const int32_t y = wy + kStepY[dir];
      if (lastDir != kOpposite[dir] && x >= 1 && y >= 1 && x < kWindowSide && y < kWindowSide)
        value[dir] = WindowByte(PathWindow, x, y);
    }
    const int lowest = *std::min_element(value + 1, value + 5);
    if (lowest == kUnreached) return;
    int candidates[4];
    int count = 0;
    for (int dir = 1; dir <= 4; ++dir)
      if (value[dir] == lowest) candidates[count++] = dir;
    int chosen = candidates[0];
    if (random) {
      chosen = candidates[platform::GetClock().Random(static_cast<uint32_t>(count)) % count];
    } else if (count >= 2 && lastDir != 0 && chosen == lastDir) {
      // On equal distances the second candidate is taken when the first would go straight on.
      // Between +x and +y the trace thus turns at each step and keeps near the diagonal, which
      // leaves corners for SmoothPath to cut.
      chosen = candidates[1];
    }
    if (chosen != lastDir) AddPathPoint(wx, wy, offX, offY);
    wx += kStepX[chosen];
    wy += kStepY[chosen];
    lastDir = chosen;
  }
}

// One call makes at most one cut: from the earliest point that can be joined to a later one, to
// the farthest such point. With n 6, i 2 and j 5, points 5 and 6 move to 3 and 4 and PathCount
// becomes 4. The window must be the one flooded around (gx, gy).
bool TBasePlayer::SmoothPath(int32_t gx, int32_t gy) {
  const int32_t n = PathCount;
  if (n <= 3) return false;
  const auto column = [&](int32_t i) {
    return PathPoints[static_cast<size_t>(i)].X - gx + kWindowCentre;
  };
  const auto row = [&](int32_t i) {
    return PathPoints[static_cast<size_t>(i)].Y - gy + kWindowCentre;
  };
  for (int32_t i = 1; i <= n - 2; ++i) {
    for (int32_t j = n; j >= i + 2; --j) {
      // The line from first to last is left to the callers' straight-walk test. With three points
      // it is the only pair, hence the early return above.
      if (i == 1 && j == n) continue;
      if (!IsWindowLineClear(PathWindow, column(i), row(i), column(j), row(j))) continue;
      std::copy(PathPoints.begin() + j, PathPoints.begin() + n + 1, PathPoints.begin() + i + 1);
      PathCount = n - (j - i - 1);
      return true;
    }
  }
  return false;
}

void TBasePlayer::NoWalk() {
  PathCount = 0;
  TargetX = PosX;
  TargetY = PosY;
}

// Until here the points are cells, from here on map pixels; a second call would scale them again.
void TBasePlayer::CellsToPixels() {
  for (int32_t i = 1; i <= PathCount; ++i) {
    TPoint& point = PathPoints[static_cast<size_t>(i)];
    point = TPoint{kCellPixels * point.X + kPointOffsetX + OriginX(),
                   kCellPixels * point.Y + kPointOffsetY + OriginY()};
  }
}

void TBasePlayer::PlanWalk() {
  if (IsGameMasterKind(AccountKindOfId(Id))) {
    VehicleState = kPathFindInVehicle;
    WayKind = kGameMasterWay;
  }
  EndAction();
  if (g_Player) g_Player->EndOrganStates();
  PathCount = 0;
  PathIndex = 0;
  int32_t sx = StartCellX;
  int32_t sy = StartCellY;
  const TPoint goal = CellOf(TargetX, TargetY);
  int32_t gx = std::max(0, goal.X);
  int32_t gy = std::max(0, goal.Y);
  if (Distance(sx, gx) > kWindowReach || Distance(sy, gy) > kWindowReach) return NoWalk();
  const TWalkArea area = WalkArea();
  if (VehicleState == kPathFindInVehicle && WayKind == kBoatWay) {
    const uint8_t under = area.EntryByte(sx, sy);
    if (under != kShallowWater && under != kWater &&
        (Distance(sx, gx) > kBoatReach || Distance(sy, gy) > kBoatReach)) {
      return NoWalk();
    }
  }
  // When start and goal differ in the low two bits and the goal's bit 0 is clear, a flood from the
  // start decides: up to distance 15 the goal stays, beyond that it is moved back to a cell the
  // flood reached.
  const uint8_t goalByte = area.EntryByte(gx + 1, gy + 1);
  if ((area.EntryByte(sx + 1, sy + 1) & kAreaBits) != (goalByte & kAreaBits) &&
      (goalByte & 1) == 0) {
    ClearDistanceWindow(sx, sy, false);
    if (WindowByte(PathWindow, gx - sx + kWindowCentre, gy - sy + kWindowCentre) > kNearAcrossAreas)
      PullBackToReached(PathWindow, sx, sy, gx, gy);
  }
  if (area.CellBlocks(sx, sy)) {
    ClearDistanceWindow(gx, gy, true);
    PullBackToReached(PathWindow, gx, gy, sx, sy);
  }
  if (IsStraightWalkClear(area, sx + 1, sy + 1, gx + 1, gy + 1)) {
    PathCount = 2;
    PathPoints[1] = TPoint{sx, sy};
    PathPoints[2] = TPoint{gx, gy};
    return CellsToPixels();
  }
  // Two floods are needed: this one around the start moves the goal to a cell that can be reached,
  // the next one around the goal gives the distances the trace goes down. Tracing from start to
  // goal yields the points in walking order.
  ClearDistanceWindow(sx, sy, true);
  PullBackToReached(PathWindow, sx, sy, gx, gy);
  StartCellX = sx;
  StartCellY = sy;
  GoalCellX = gx;
  GoalCellY = gy;
  if (sx == gx && sy == gy) return NoWalk();
  ClearDistanceWindow(gx, gy, true);
  const int32_t wx = sx - gx + kWindowCentre;
  const int32_t wy = sy - gy + kWindowCentre;
  if (WindowByte(PathWindow, wx, wy) == kUnreached) return NoWalk();
  TraceBackPathOrdered(0, wx, wy, gx - kWindowCentre, gy - kWindowCentre);
  // The work is in the condition: each round that answers true has removed at least one point, and
  // the first that finds no cut ends the loop.
  for (int round = 0; round < kSmoothingRounds && SmoothPath(gx, gy); ++round) {
  }
  CellsToPixels();
}

// Unlike PlanWalk it floods without the screen limit, gives up when the goal cannot be reached
// instead of moving it, and picks among equal ways at random.
void TBasePlayer::PlanServerWalk() {
  EndAction();
  PathCount = 0;
  PathIndex = 0;
  TPoint start = CellOf(PosX, PosY);
  const TPoint goal = CellOf(TargetX, TargetY);
  const int32_t gx = std::max(0, goal.X);
  const int32_t gy = std::max(0, goal.Y);
  const bool followsThis = g_Player && g_Player->TeamRole == 2 && g_Player->TeamLeaderId == Id;
  if (!followsThis) {
    const int64_t viewX = Map ? Map->ViewX : 0;
    const int64_t viewY = Map ? Map->ViewY : 0;
    // A target a full screen or more from the view's centre is not walked to: figure and pets are
    // set there and PathCount stays 0. With a view at 0, 800 wide and a half width of 400, that
    // begins at x 1200 and -400. The leader of the player's team is excepted.
    if (std::abs(viewX + HalfScreenWidth - TargetX) >= ScreenWidth ||
        std::abs(viewY + HalfScreenHeight - TargetY) >= ScreenHeight) {
      PosX = TargetX;
      PosY = TargetY;
      for (int slot = 1; slot <= kPetSlots; ++slot) {
        TFollowNpc* pet = Pet(slot);
        if (!pet) continue;
        pet->PosX = TargetX;
        pet->PosY = TargetY;
        pet->PathPoints[2] = TPoint{TargetX, TargetY};
      }
      return;
    }
  }
  if (Distance(start.X, gx) > kWindowReach || Distance(start.Y, gy) > kWindowReach) return NoWalk();
  const TWalkArea area = WalkArea();
  const bool homeIndoor = WalkNeighbours.HomeIndoor && WalkNeighbours.HomeIndoor();
  if (area.CellBlocks(start.X, start.Y) && !(homeIndoor && VehicleState != kPathFindInVehicle)) {
    ClearDistanceWindow(gx, gy, false);
    PullBackToReached(PathWindow, gx, gy, start.X, start.Y);
  }
  if (homeIndoor) {
    // The home's own search gets pixels, and its points are used as they come, without
    // CellsToPixels. The count is clamped so that it cannot point past the last path point; with
    // no search set the path is empty.
    PathCount = WalkNeighbours.HomeFindPath
                    ? std::clamp(WalkNeighbours.HomeFindPath(TPoint{PosX, PosY},
                                                             TPoint{TargetX, TargetY}, PathPoints),
                                 0, kMaxWalkPoints)
                    : 0;
    return;
  }
  if (IsStraightWalkClear(area, start.X + 1, start.Y + 1, gx + 1, gy + 1)) {
    PathCount = 2;
    PathPoints[1] = start;
    PathPoints[2] = TPoint{gx, gy};
    return CellsToPixels();
  }
  ClearDistanceWindow(gx, gy, false);
  const int32_t wx = start.X - gx + kWindowCentre;
  const int32_t wy = start.Y - gy + kWindowCentre;
  if (WindowByte(PathWindow, wx, wy) == kUnreached) return NoWalk();
  TraceBackPath(0, wx, wy, gx - kWindowCentre, gy - kWindowCentre);
  for (int round = 0; round < kSmoothingRounds && SmoothPath(gx, gy); ++round) {
  }
  CellsToPixels();
}

void TBasePlayer::TakeWalkCells() {
  const TPoint start = CellOf(PosX, PosY);
  const TPoint goal = CellOf(TargetX, TargetY);
  StartCellX = start.X;
  StartCellY = start.Y;
  GoalCellX = goal.X;
  GoalCellY = goal.Y;
}

// While a walk is still running and the figure is on a blocking cell, the new target is refused
// and the point at PathIndex becomes the target again. StartCellX and StartCellY must be fresh
// from TakeWalkCells.
bool TBasePlayer::HeldByRunningWalk() {
  if (Arrived != 0 || !WalkArea().CellBlocks(StartCellX, StartCellY)) return false;
  const TPoint& back = PathPoints[static_cast<size_t>(std::clamp(PathIndex, 0, kMaxWalkPoints))];
  TargetX = back.X;
  TargetY = back.Y;
  return true;
}

// Answers by planning a real walk and throwing it away. Once it gets as far as planning, the path
// is empty afterwards and the target is the figure's own position, so a walk in progress does not
// survive the question.
bool TBasePlayer::CanWalkTo(int32_t x, int32_t y) {
  if (this == g_Player) {
    if (WalkNeighbours.CancelPendingItemUses) WalkNeighbours.CancelPendingItemUses();
    if (WalkNeighbours.LeaveUtensils) WalkNeighbours.LeaveUtensils();
  }
  TargetX = x;
  TargetY = y;
  TakeWalkCells();
  if (HeldByRunningWalk()) return false;
  if (WalkNeighbours.StarSystemRunning && WalkNeighbours.StarSystemRunning()) return false;
  // A point in the start cell needs no walk (the straight-line rule alone would answer yes).
  if (StartCellX == GoalCellX && StartCellY == GoalCellY) {
    TargetX = PosX;
    TargetY = PosY;
    return false;
  }
  Arrived = 0;
  PlanWalk();
  bool reached = false;
  if (PathCount > 0) {
    const TPoint& last = PathPoints[static_cast<size_t>(PathCount)];
    // PlanWalk may have moved the goal, so the last point has to lie in the same square of
    // kCellPixels as the point asked for.
    reached = last.X / kCellPixels == x / kCellPixels && last.Y / kCellPixels == y / kCellPixels;
  }
  PathCount = 0;
  PathPoints.fill(TPoint{});
  TargetX = PosX;
  TargetY = PosY;
  return reached;
}

void TBasePlayer::DrawPathDebug(const TDrawTarget& target) const {
  const int64_t viewX = Map ? Map->ViewX : 0;
  const int64_t viewY = Map ? Map->ViewY : 0;
  const uint16_t pen = WinColorToPixel(kPathLineColour, UIDisplay.Pixel555);
  TTextStyle style;
  style.Foreground = 0xFFFF;
  const int32_t count = std::clamp(PathCount, 0, kMaxWalkPoints);
  for (int32_t i = 1; i <= count; ++i) {
    const TPoint& point = PathPoints[static_cast<size_t>(i)];
    const double x = static_cast<double>(point.X - viewX);
    const double y = static_cast<double>(point.Y - viewY);
    if (std::abs(x) < kFarOffScreen && std::abs(y) < kFarOffScreen) {
      DrawText(target, static_cast<int>(x), static_cast<int>(y) - kNumberRaise, std::to_string(i),
               style);
    }
    if (i == 1) continue;
    const TPoint& before = PathPoints[static_cast<size_t>(i - 1)];
    DrawClippedLine(target, static_cast<double>(before.X - viewX),
                    static_cast<double>(before.Y - viewY), x, y, pen);
  }
}
