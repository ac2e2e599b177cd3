// The path search against its reference, and its edge cases.
#include <algorithm>
#include <random>
#include <string>

#include "characters/DZ_Player.h"
#include "characters/path_fixture.h"
#include "characters/path_reference.h"
#include "common/scoped_global.h"
#include "mapwriters/map_writers.h"
#include "mapwriters/sample_maps.h"
#include "shell/DZ_Ctrl.h"
#include "ui/ui_display.h"

namespace path_search_test {

namespace {

using path_reference::TGridKind;
using testing_support::PathTest;
using testing_support::RecordingClock;

// Runs the figure's walk search twice on the same case, once with the breadth-first flood and once
// with the recursive reference, and compares all that each run leaves behind. Seeded random cases
// go from RandomCase through Run, which sets up a fresh clock and figure and copies the outcome
// into a TSearchResult. The other tests paint a few cells, aim a figure and read its path points
// or distance window directly. All of them work on the fixture's one global map, so the grid and
// its origin must be set before a figure is aimed.
constexpr TGridKind kKinds[] = {TGridKind::kOpen,    TGridKind::kWalls10, TGridKind::kWalls30,
                                TGridKind::kWalls50, TGridKind::kMaze,    TGridKind::kSerpentine,
                                TGridKind::kWater};

// What one search leaves behind.
struct TSearchResult {
  int32_t Count = 0;
  std::vector<TPoint> Points;
  // Read back after the search, because a search that finds no walk moves the target to the
  // figure's own position.
  TPoint Target;
  TPoint StartCell;
  TPoint GoalCell;
  // Set by kCanWalkTo alone; the other two searches leave it false in both runs.
  bool Reachable = false;
  // The random draws as (range, answer) pairs, so two runs that reach the same path with different
  // draws still count as different.
  std::vector<std::pair<uint32_t, uint32_t>> Draws;
  TPathWindow Window{};
  // Compares every member, so a field added here joins the comparison without further work.
  bool operator==(const TSearchResult&) const = default;
};

// The value is printed as a number when a comparison fails: 0 is PlanWalk, 1 PlanServerWalk, 2
// CanWalkTo.
enum class TSearch { kPlanWalk, kServerWalk, kCanWalkTo };

// One random case: a painted grid (origins for small maps), a view, a figure's vehicle and a
// start and goal near each other.
struct TCase {
  // Run copies the origin into the map's ScreenOffset. RandomCase uses whole multiples of 20, so
  // cells keep their alignment.
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  int32_t ViewX = 0;
  int32_t ViewY = 0;
  uint8_t VehicleState = 0;
  uint8_t WayKind = 0;
  TPoint Start;
  TPoint Goal;
};

// Every draw comes from the caller's generator in a fixed order, so a seed always yields the same
// cases. Adding, dropping or reordering a draw in RandomCase changes every case after it.
class PathSearchTest : public PathTest {
 protected:
  // Paints a random grid around a random centre (near 0, near 900 or anywhere) and picks a
  // case on it.
  TCase RandomCase(std::mt19937& rng) {
    std::uniform_int_distribution<int> pick(0, 99);
    const TGridKind kind = kKinds[pick(rng) % std::size(kKinds)];
    const int where = pick(rng) % 3;
    // Gives 0 to 11 near the low edge, 888 to 900 near the high edge, or 45 to 837 in steps of 8.
    // One choice of region serves both coordinates.
    const auto centre = [&] {
      if (where == 0) return pick(rng) % 12;
      if (where == 1) return 888 + pick(rng) % 13;
      return 45 + pick(rng) * 8;
    };
    TCase c;
    // A braced list is evaluated left to right, so X is drawn before Y on every compiler.
    c.Start = {centre(), centre()};
    // About one case in ten has a blocked background outside the painted block.
    ClearGrid(static_cast<uint8_t>(pick(rng) < 10 ? 1 : 0));
    // Entry numbers are cell numbers plus one, so these 102 entries cover cells from 51 before the
    // start to 50 after it, more than the 40 the flood can reach. PaintGrid skips entries off the
    // grid.
    path_reference::PaintGrid(*Map, kind, c.Start.X - 50, c.Start.Y - 50, 102, rng);
    // Shifts by -45 to 45 cells, so some goals fall beyond the 40 cells the window holds. Only the
    // low side is clamped: from 900 a goal can land on 945.
    const auto near = [&](int32_t at) { return std::max(0, at + pick(rng) % 91 - 45); };
    c.Goal = {near(c.Start.X), near(c.Start.Y)};
    if (pick(rng) < 20) {
      c.OriginX = 20 * (pick(rng) % 10);
      c.OriginY = 20 * (pick(rng) % 8);
    }
    // Moves the view up to 20 cells sideways and 15 up or down from centred, so a flood limited to
    // the screen is cut off at varying places.
    c.ViewX = std::max(0, 20 * c.Start.X - 400 + (pick(rng) % 41 - 20) * 20);
    c.ViewY = std::max(0, 20 * c.Start.Y - 300 + (pick(rng) % 31 - 15) * 20);
    const int vehicle = pick(rng) % 6;
    // Values 0 to 3 become the way kind with vehicle state 2; 4 and 5 leave both fields at 0.
    if (vehicle < 4) {
      c.VehicleState = 2;
      c.WayKind = static_cast<uint8_t>(vehicle);
    }
    // Must follow PaintGrid, which would overwrite the cell. SetCell ignores a cell off the grid,
    // such as 900.
    if (pick(rng) < 10) SetCell(c.Start.X, c.Start.Y, 1);
    if (pick(rng) < 10) SetCell(c.Goal.X, c.Goal.Y, 1);
    return c;
  }

  // Clock and figure are new for each run, so nothing carries over from the first flood to the
  // second. The map's origin and view do stay changed afterwards.
  TSearchResult Run(const TCase& c, TSearch search, TFloodFunction flood) {
    RecordingClock run;
    platform::ScopedClock useRun(run);
    Map->ScreenOffsetX = c.OriginX;
    Map->ScreenOffsetY = c.OriginY;
    TPlayers figure(1);
    // The only thing that differs between the two runs of a case.
    figure.PathFlood = flood;
    figure.Id = 1001;
    figure.VehicleState = c.VehicleState;
    figure.WayKind = c.WayKind;
    // Aim reads the map's origin, so that is set above, and it centres the view itself, so the
    // case's own view has to be written after it.
    Aim(figure, c.Start.X, c.Start.Y, c.Goal.X, c.Goal.Y);
    Map->ViewX = c.ViewX;
    Map->ViewY = c.ViewY;
    TSearchResult out;
    switch (search) {
      case TSearch::kPlanWalk:
        figure.PlanWalk();
        break;
      case TSearch::kServerWalk:
        figure.PlanServerWalk();
        break;
      case TSearch::kCanWalkTo:
        out.Reachable = figure.CanWalkTo(figure.TargetX, figure.TargetY);
        break;
    }
    out.Count = figure.PathCount;
    out.Points = Points(figure);
    out.Target = {figure.TargetX, figure.TargetY};
    out.StartCell = {figure.StartCellX, figure.StartCellY};
    out.GoalCell = {figure.GoalCellX, figure.GoalCellY};
    out.Draws = run.draws;
    out.Window = figure.PathWindow;
    return out;
  }
};

// Compares the floods alone, without path tracing, so a failure here points at the distances
// rather than at what is built from them.
TEST_F(PathSearchTest, FloodWindowsEqualTheReferenceOnRandomMaps) {
  std::mt19937 rng(20261212);
  std::uniform_int_distribution<int> pick(0, 99);
  for (int round = 0; round < 300; ++round) {
    const TCase c = RandomCase(rng);
    TWalkArea area;
    area.Map = Map;
    area.ViewX = c.ViewX;
    area.ViewY = c.ViewY;
    area.ScreenW = 800;
    area.ScreenH = 600;
    area.Block = WalkBlockOf(c.VehicleState, c.WayKind);
    const bool screenOnly = pick(rng) < 50;
    TPathWindow fast;
    TPathWindow reference;
    // A flood only lowers bytes: the reference returns at once where the byte is already no
    // greater than its depth. Both windows must therefore start out unreached.
    fast.fill(kUnreached);
    reference.fill(kUnreached);
    FloodBreadthFirst(area, fast, c.Start.X, c.Start.Y, screenOnly);
    path_reference::RecursiveFlood(area, reference, c.Start.X, c.Start.Y, screenOnly);
    // Stops at the first difference; the fixed seed makes the reported round repeatable.
    ASSERT_EQ(fast, reference) << "round " << round << " centre " << c.Start.X << "," << c.Start.Y;
  }
}

TEST_F(PathSearchTest, PathsAndDrawsEqualTheReferenceOnRandomMaps) {
  std::mt19937 rng(7);
  int walks = 0;
  for (int round = 0; round < 240; ++round) {
    const TCase c = RandomCase(rng);
    for (TSearch search : {TSearch::kPlanWalk, TSearch::kServerWalk, TSearch::kCanWalkTo}) {
      const TSearchResult fast = Run(c, search, FloodBreadthFirst);
      const TSearchResult reference = Run(c, search, path_reference::RecursiveFlood);
      ASSERT_EQ(fast, reference) << "round " << round << " search " << static_cast<int>(search);
      // A clear line gives two points, so more than two means the walk has a turn.
      if (fast.Count > 2) ++walks;
    }
  }
  // The cases reach well past straight lines.
  EXPECT_GT(walks, 30);
}

TEST_F(PathSearchTest, EdgesOfTheGridAndFarPointsOnEveryFillAgreeWithTheReference) {
  // Starts and goals at the grid's corners, past it, at the largest word and below 0, on a
  // grid all open, all blocked and all water.
  const int32_t cells[] = {-41, -1, 0, 1, 39, 40, 41, 859, 899, 900, 901, 940, 3276, 3277};
  for (const uint8_t fill : {uint8_t{0}, uint8_t{1}, uint8_t{8}}) {
    ClearGrid(fill);
    // Pairs 14 values with each other. In Aim, 3276 gives pixel 20 * 3276 + 10 = 65530, which
    // still fits 16 bits, while 3277 gives 65550, which does not.
    for (const int32_t from : cells) {
      for (const int32_t to : cells) {
        TCase c;
        c.Start = {from, to};
        // The start mirrored: equal values put the goal on the start, and 0 with 41 puts it 41
        // cells off on both axes, just outside the window.
        c.Goal = {to, from};
        c.ViewX = std::max(0, 20 * from - 400);
        c.ViewY = std::max(0, 20 * to - 300);
        for (TSearch search : {TSearch::kPlanWalk, TSearch::kServerWalk, TSearch::kCanWalkTo}) {
          const TSearchResult fast = Run(c, search, FloodBreadthFirst);
          ASSERT_EQ(fast, Run(c, search, path_reference::RecursiveFlood))
              << int(fill) << " " << from << "," << to << " search " << static_cast<int>(search);
          ASSERT_GE(fast.Count, 0);
          ASSERT_LE(fast.Count, kMaxWalkPoints);
          if (fill == 1 && fast.Count > 2) ADD_FAILURE() << "a walk across a blocked grid";
        }
      }
    }
  }
}

TEST_F(PathSearchTest, AGoalFortyOneCellsAwayIsNotSearchedFortyIs) {
  TPlayers figure(1);
  // Blocks the straight line along row 100, so the goal can only be reached by searching.
  WallColumn(120, 95, 105);
  for (const auto& [dx, walks] : {std::pair{41, false}, std::pair{40, true}}) {
    Aim(figure, 100, 100, 100 + dx, 100);
    figure.PlanWalk();
    EXPECT_EQ(figure.PathCount > 0, walks) << dx;
    if (!walks) {
      // The refused walk leaves the figure aimed at where it stands.
      EXPECT_EQ(TPoint(figure.TargetX, figure.TargetY), TPoint(figure.PosX, figure.PosY));
    }
  }
}

TEST_F(PathSearchTest, AClearLineGivesTheStartAndGoalPointsOnly) {
  TPlayers figure(1);
  Aim(figure, 100, 100, 117, 93);
  figure.PlanWalk();
  // The points in pixels, without a grid origin: (2002, 2015) and (2342, 1875).
  EXPECT_EQ(Points(figure), (std::vector<TPoint>{PointOf(100, 100), PointOf(117, 93)}));
}

TEST_F(PathSearchTest, AWalkAroundAWallTurnsAndSmoothingKeepsTheFirstAndLastApart) {
  TPlayers figure(1);
  WallColumn(110, 90, 110);
  // Start and goal share row 100, so the detours past row 90 and past row 110 are equally long.
  Aim(figure, 105, 100, 115, 100);
  figure.PlanWalk();
  ASSERT_GE(figure.PathCount, 3);
  EXPECT_EQ(figure.PathPoints[1], PointOf(105, 100));
  // Path points count from 1, so the last one sits at index PathCount.
  EXPECT_EQ(figure.PathPoints[static_cast<size_t>(figure.PathCount)], PointOf(115, 100));
  // Around the wall's end, never through it.
  for (const TPoint& p : Points(figure))
    EXPECT_FALSE(p.X == PointOf(110, 0).X && p.Y <= PointOf(0, 110).Y);
  // A path of four points where the first sees the last keeps its corner: only inner pairs
  // are joined.
  ClearGrid(0);
  figure.ClearDistanceWindow(0, 0, false);
  figure.PathCount = 4;
  figure.PathPoints[1] = {0, 0};
  figure.PathPoints[2] = {5, 0};
  figure.PathPoints[3] = {5, 5};
  figure.PathPoints[4] = {0, 5};
  // Point 1 sees point 3, so (5, 0) goes. That leaves three points, and joining the first to the
  // last is not allowed, so the second call returns false: the result tells whether a point was
  // removed.
  EXPECT_TRUE(figure.SmoothPath(0, 0));
  EXPECT_EQ(Points(figure), (std::vector<TPoint>{{0, 0}, {5, 5}, {0, 5}}));
  EXPECT_FALSE(figure.SmoothPath(0, 0));
}

TEST_F(PathSearchTest, ABlockedCentreStaysUnreachedAndANegativeOneLeavesTheWindow) {
  TPlayers figure(1);
  SetCell(50, 50, 1);
  figure.ClearDistanceWindow(50, 50, false);
  for (uint8_t byte : figure.PathWindow) ASSERT_EQ(byte, kUnreached);
  // An open centre has distance 0 and sits at (41, 41) of the window, whatever its map cell.
  figure.ClearDistanceWindow(60, 60, false);
  const TPathWindow before = figure.PathWindow;
  EXPECT_EQ(before[WindowIndex(41, 41)], 0);
  // A negative centre returns before the window is refilled, so the distances around (60, 60) are
  // still there.
  figure.ClearDistanceWindow(-1, 60, false);
  EXPECT_EQ(figure.PathWindow, before);
  // A blocked start with nothing reachable from it is no walk.
  ClearGrid(1);
  // The one open cell touches the start only at a corner, and the flood steps in four directions,
  // never diagonally.
  SetCell(70, 70, 0);
  Aim(figure, 71, 71, 80, 80);
  figure.PlanWalk();
  EXPECT_EQ(figure.PathCount, 0);
}

TEST_F(PathSearchTest, AWindingPathNeverHasMoreThanSeventyPoints) {
  TPlayers figure(1);
  // Every third row a wall open at alternating ends, and stray pillars that stop smoothing.
  ClearGrid(0);
  std::mt19937 rng(3);
  path_reference::PaintGrid(*Map, TGridKind::kMaze, 60, 60, 82, rng);
  int longest = 0;
  for (int round = 0; round < 40; ++round) {
    // Starts lie on cells 60 to 69 both ways, so the goal is at most 39 cells off and stays within
    // the window.
    Aim(figure, 60 + round % 10, 60 + round / 4, 99, 99);
    figure.PlanWalk();
    longest = std::max(longest, static_cast<int>(figure.PathCount));
    EXPECT_LE(figure.PathCount, kMaxWalkPoints);
  }
  // The trace itself stops adding at 70.
  figure.PathCount = 69;
  // From 69 points the first call fills slot 70 and the second is dropped, leaving (1, 1) in
  // place.
  figure.AddPathPoint(1, 1, 0, 0);
  figure.AddPathPoint(2, 2, 0, 0);
  EXPECT_EQ(figure.PathCount, 70);
  EXPECT_EQ(figure.PathPoints[70], (TPoint{1, 1}));
}

TEST_F(PathSearchTest, OnASmallMapPointsCarryTheGridOriginAndTheScreenLimitTheViewAlone) {
  TPlayers figure(1);
  Map->ScreenOffsetX = 140;
  Map->ScreenOffsetY = 60;
  // The wall begins at row 0, so the only way past is below row 20.
  WallColumn(12, 0, 20);
  Aim(figure, 8, 10, 16, 10);
  figure.PlanWalk();
  ASSERT_GE(figure.PathCount, 3);
  EXPECT_EQ(figure.PathPoints[1], (TPoint{20 * 8 + 2 + 140, 20 * 10 + 15 + 60}));
  // The screen limit: cells up to (0 + 800) div 20 = 40 are flooded, 41 is not, though the
  // grid origin would put cell 41 on the screen.
  figure.ClearDistanceWindow(30, 10, true);
  // Window positions are relative to the centre, so with centre 30, 41 + 10 is cell 40. Aim has
  // clamped the view to 0, since 20 * 8 - 400 is negative.
  EXPECT_NE(figure.PathWindow[WindowIndex(41 + 10, 41)], kUnreached);
  EXPECT_EQ(figure.PathWindow[WindowIndex(41 + 11, 41)], kUnreached);
}

TEST_F(PathSearchTest, PixelTwentyIsGridEntryTwoForTheSearchAndColumnOneForTheCellAttribute) {
  // The two entries get different bytes to show which one a lookup reads. Byte 8 does not block
  // this figure, so the blocked answer below can only come from entry (2, 2).
  Map->WalkGrid[1][1] = 8;
  Map->WalkGrid[2][2] = 1;
  EXPECT_EQ(TBasePlayer::CellOf(20, 20), (TPoint{1, 1}));
  TPlayers figure(1);
  EXPECT_TRUE(figure.WalkArea().CellBlocks(1, 1));
  EXPECT_EQ(Map->GetCellAttr(20, 20), 8);
}

TEST_F(PathSearchTest, CellNineHundredBlocksInsteadOfReadingPastTheGrid) {
  TPlayers figure(1);
  EXPECT_TRUE(figure.WalkArea().CellBlocks(900, 10));
  EXPECT_TRUE(figure.WalkArea().CellBlocks(10, 900));
  EXPECT_FALSE(figure.WalkArea().CellBlocks(899, 899));
  // Both floods are checked, since each needs its own stop at the border: cell 899 is 4 steps from
  // 895, and cell 900 would be the fifth.
  for (TFloodFunction flood : {FloodBreadthFirst, TFloodFunction{path_reference::RecursiveFlood}}) {
    figure.PathFlood = flood;
    figure.ClearDistanceWindow(895, 10, false);
    EXPECT_EQ(figure.PathWindow[WindowIndex(41 + 4, 41)], 4);
    EXPECT_EQ(figure.PathWindow[WindowIndex(41 + 5, 41)], kUnreached);
  }
  // The straight-line test over entry 901 fails rather than reading past the grid.
  EXPECT_FALSE(IsStraightWalkClear(figure.WalkArea(), 899, 10, 901, 10));
}

TEST_F(PathSearchTest, WayKindsBlockTheirOwnBits) {
  // Byte 0 blocks for 2/2 but not for 0/0, which a bit mask alone cannot express; hence the
  // separate ZeroBlocks flag. Way kind 9 is outside the 0 to 3 that RandomCase draws, so it is
  // covered only here.
  struct TRow {
    uint8_t VehicleState;
    uint8_t WayKind;
    uint8_t WalkByte;
    bool Blocks;
  };
  const TRow rows[] = {
      {0, 0, 0, false}, {0, 0, 8, false}, {0, 0, 16, true}, {0, 0, 4, true},
      {2, 1, 8, true},  {2, 2, 0, true},  {2, 2, 8, false}, {2, 2, 2, false},
      {2, 3, 1, false}, {2, 3, 4, true},  {2, 3, 16, true}, {2, 9, 2, true},
  };
  for (const TRow& row : rows) {
    EXPECT_EQ(WalkBlockOf(row.VehicleState, row.WayKind).Blocks(row.WalkByte), row.Blocks)
        << int(row.VehicleState) << "/" << int(row.WayKind) << "/" << int(row.WalkByte);
  }
}

TEST_F(PathSearchTest, CanWalkToAnswersWithoutMovingThePlayer) {
  TPlayers figure(1);
  // A closed box around cell (50, 50).
  for (int32_t k = 45; k <= 55; ++k) {
    SetCell(k, 45, 1);
    SetCell(k, 55, 1);
    SetCell(45, k, 1);
    SetCell(55, k, 1);
  }
  Aim(figure, 40, 40, 40, 40);
  EXPECT_FALSE(figure.CanWalkTo(20 * 50 + 5, 20 * 50 + 5));
  EXPECT_EQ(figure.PathCount, 0);
  EXPECT_EQ(TPoint(figure.TargetX, figure.TargetY), TPoint(figure.PosX, figure.PosY));
  // Inside its own start cell: no walk.
  EXPECT_FALSE(figure.CanWalkTo(figure.PosX + 3, figure.PosY + 3));
  // Cell (44, 58) lies outside the box. Even a positive answer leaves no path and puts the target
  // back.
  EXPECT_TRUE(figure.CanWalkTo(20 * 44 + 5, 20 * 58 + 5));
  EXPECT_EQ(figure.PathCount, 0);
  EXPECT_EQ(TPoint(figure.TargetX, figure.TargetY), TPoint(figure.PosX, figure.PosY));
}

}  // namespace

namespace {

TEST_F(PathSearchTest, WalksOnTheSampleTownTurnThroughItsGapAndAroundItsWalls) {
  // An assertion, because without the town the walks below would cross an empty grid and fail for
  // an unrelated reason.
  ASSERT_TRUE(Map->ReadEntry(mapwriters::MakeMapEntry(mapwriters::SampleTown()), "10001"));
  TPlayers figure(1);
  // From the entry, south through the one gap of the long wall.
  Aim(figure, 40, 28, 40, 38);
  figure.PlanWalk();
  ASSERT_GE(figure.PathCount, 3);
  // Looks only at the points left after smoothing, not at every cell crossed, which is why three
  // rows of the gap are accepted below.
  const auto passes = [&](int32_t x, int32_t y) {
    for (const TPoint& p : Points(figure))
      if (p == PointOf(x, y)) return true;
    return false;
  };
  EXPECT_TRUE(passes(47, 33) || passes(47, 34) || passes(47, 35)) << "through the gap";
  // Into the maze corner through its door.
  Aim(figure, 62, 55, 78, 50);
  figure.PlanWalk();
  // Four points mean at least two turns.
  EXPECT_GE(figure.PathCount, 4);
}

}  // namespace

namespace {

TEST_F(PathSearchTest, ThePathViewJoinsThePointsWithGreyLinesClippedToTheTarget) {
  std::vector<uint16_t> pixels(100 * 50, 0);
  const TDrawTarget target = PackedTarget(pixels.data(), 100, 50);
  TPlayers figure(1);
  // The view is subtracted from map points, so (1010, 2040) is drawn at (10, 40) and (1090, 2040)
  // at (90, 40).
  Map->ViewX = 1000;
  Map->ViewY = 2000;
  figure.PathCount = 3;
  figure.PathPoints[1] = {1010, 2040};
  figure.PathPoints[2] = {1090, 2040};
  // Far outside the target, so the second line must be clipped. It climbs to the right from (90,
  // 40) and stays away from the pixels checked below.
  figure.PathPoints[3] = {1'000'000'000, -1'000'000'000};
  figure.DrawPathDebug(target);
  const uint16_t grey = WinColorToPixel(8421504, false);
  // Both end pixels are drawn; the next two checks show that the line neither starts early nor is
  // thicker than one row.
  for (int x = 10; x <= 90; ++x) EXPECT_EQ(pixels[static_cast<size_t>(40 * 100 + x)], grey) << x;
  EXPECT_EQ(pixels[static_cast<size_t>(40 * 100 + 9)], 0);
  EXPECT_EQ(pixels[static_cast<size_t>(41 * 100 + 50)], 0);
}

// The overlay over a walker's head ends with its path view while the test panel's switch
// has it on; a figure without a path of its own draws none.
TEST_F(PathSearchTest, TheOverlayDrawsThePathViewOnlyWhileItIsSwitchedOn) {
  TFCtrl ctrl;
  // Puts the global FCtrl back when the test ends, so it does not keep pointing at this local
  // object.
  testing_support::ScopedGlobal useCtrl(FCtrl, &ctrl);
  std::vector<uint16_t> pixels(100 * 50, 0);
  const TDrawTarget target = PackedTarget(pixels.data(), 100, 50);
  TPlayers figure(1);
  figure.Kind = kKindOtherPlayer;
  figure.OnScreen = 1;
  figure.ScreenX = figure.ScreenY = 500;  // its labels fall outside the target
  Map->ViewX = 1000;
  Map->ViewY = 2000;
  figure.PathCount = 2;
  figure.PathPoints[1] = {1010, 2040};
  figure.PathPoints[2] = {1090, 2040};
  const uint16_t grey = WinColorToPixel(8421504, false);
  figure.DrawOverlay(target);
  EXPECT_EQ(pixels[static_cast<size_t>(40 * 100 + 50)], 0) << "off from the start";
  ctrl.HidePaths = 0;
  figure.DrawOverlay(target);
  EXPECT_EQ(pixels[static_cast<size_t>(40 * 100 + 50)], grey);
  // Wipes the walker's line, otherwise the last check would find it instead of testing the NPC.
  std::fill(pixels.begin(), pixels.end(), 0);
  TMapNpc npc(1501);
  npc.OnScreen = 1;
  npc.ScreenX = npc.ScreenY = 500;
  // The NPC gets the same points with the switch still on, so only the kind of figure can keep the
  // line from being drawn.
  npc.PathCount = 2;
  npc.PathPoints = figure.PathPoints;
  npc.DrawOverlay(target);
  EXPECT_EQ(pixels[static_cast<size_t>(40 * 100 + 50)], 0);
}

}  // namespace

}  // namespace path_search_test
