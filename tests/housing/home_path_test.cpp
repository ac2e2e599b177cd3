// The home path search: straight lines, the search round furniture, the goal replaced by
// the best reached cell, the walker boxed in, the view box, the caller's buffer, and the
// string pulling that leaves no two points without a clear line between them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "housing/RE_Furniture.h"
#include "housing/RE_FurniturePath.h"
#include "housing/housing_fixture.h"

namespace housing_testing {
namespace {

class HomePathTest : public GridTest {
 protected:
  // The point the walker stands on in a cell, relative to the grid's origin.
  Point3 At(int x, int y) const {
    const Point3 p = grid.CellToScreen({x, y, 1});
    return {p.x - grid.OriginX, p.y - grid.OriginY + 15, 0};
  }
  std::vector<TPoint> Path(TPoint from, TPoint to, int mode = 1, int capacity = 70) {
    std::array<TPoint, 71> points{};
    int count = -1;
    grid.FindPath(At(from.X, from.Y), At(to.X, to.Y), mode, viewLeft, viewTop, 4000, 4000, points,
                  count, capacity, 0);
    return {points.begin() + 1, points.begin() + 1 + count};
  }
  void Cover(int x, int y) { ASSERT_TRUE(grid.SetCellOwner({x, y, 1}, 99, 0)); }
  // No two consecutive points without a clear line.
  void ExpectClear(const std::vector<TPoint>& path, int mode = 1) {
    THomePathSearch check;
    check.Reset(grid, 0);
    check.Run({0, 0}, {0, 0}, mode);
    for (size_t i = 1; i < path.size(); ++i)
      EXPECT_TRUE(check.Clear(path[i - 1], path[i]))
          << path[i - 1].X << "," << path[i - 1].Y << " -> " << path[i].X << "," << path[i].Y;
  }

  int32_t viewLeft = -2000;
  int32_t viewTop = -2000;
};

TEST_F(HomePathTest, SameCellGivesNoPathAFreeLineGivesTwoPoints) {
  EXPECT_TRUE(Path({33, 33}, {33, 33}).empty());
  EXPECT_EQ(Path({33, 33}, {36, 33}), (std::vector<TPoint>{{33, 33}, {36, 33}}));
  EXPECT_TRUE(Path({33, 33}, {36, 33}, 3).empty()) << "an unknown mode";
}

TEST_F(HomePathTest, ADiagonalPastTwoCoveredCornersNeedsEightDirections) {
  Cover(34, 33);
  Cover(33, 34);
  EXPECT_EQ(Path({33, 33}, {34, 34}, 2), (std::vector<TPoint>{{33, 33}, {34, 34}}));
  const std::vector<TPoint> round = Path({33, 33}, {34, 34}, 1);
  ASSERT_GT(round.size(), 2u);
  EXPECT_EQ(round.front(), (TPoint{33, 33}));
  EXPECT_EQ(round.back(), (TPoint{34, 34}));
  ExpectClear(round);
}

TEST_F(HomePathTest, AClickBehindATableWalksRoundIt) {
  // A wall of cells from column 33 to 38 in row 35; the walker goes round its end.
  for (int x = 31; x <= 38; ++x) Cover(x, 35);
  const std::vector<TPoint> path = Path({34, 38}, {34, 32});
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.front(), (TPoint{34, 38}));
  EXPECT_EQ(path.back(), (TPoint{34, 32}));
  for (const TPoint& p : path) EXPECT_EQ(grid.GetCellOwner({p.X, p.Y, 1}, 0), 0);
  ExpectClear(path);
}

TEST_F(HomePathTest, AGoalOnFurnitureEndsAtTheBestReachedCell) {
  for (int x = 36; x <= 38; ++x)
    for (int y = 36; y <= 38; ++y) Cover(x, y);
  const std::vector<TPoint> path = Path({33, 37}, {37, 37});
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.back(), (TPoint{35, 37})) << "the nearest free cell on the way";
  // A goal outside the house also moves the walker toward it.
  const std::vector<TPoint> wall = Path({33, 30}, {33, 20});
  ASSERT_FALSE(wall.empty());
  EXPECT_EQ(wall.back(), (TPoint{33, 27}));
}

TEST_F(HomePathTest, AWalkerBoxedInWalksStraightOut) {
  for (const TPoint c : {TPoint{33, 33}, {34, 33}, {32, 33}, {33, 34}, {33, 32}}) Cover(c.X, c.Y);
  EXPECT_EQ(Path({33, 33}, {40, 40}), (std::vector<TPoint>{{33, 33}, {40, 40}}));
}

TEST_F(HomePathTest, APointOffScreenEmptiesTheWholePath) {
  const Point3 goal = grid.CellToScreen({36, 33, 1});
  viewLeft = goal.x - 4000 - 1;  // the goal's cell lies one pixel right of the view
  EXPECT_TRUE(Path({33, 33}, {36, 33}).empty());
}

TEST_F(HomePathTest, APathLongerThanTheBufferGivesNoPath) {
  for (int x = 31; x <= 38; ++x) Cover(x, 35);
  ASSERT_GE(Path({34, 38}, {34, 32}).size(), 3u);
  EXPECT_TRUE(Path({34, 38}, {34, 32}, 1, 2).empty());
  // The buffer itself bounds the points even when the caller claims more room.
  std::array<TPoint, 3> small{};
  int count = -1;
  grid.FindPath(At(34, 38), At(34, 32), 1, viewLeft, viewTop, 4000, 4000, small, count, 70, 0);
  EXPECT_EQ(count, 0);
}

TEST_F(HomePathTest, AMazeStillGivesClearStepsAndTheScreenPointsAreCellCentres) {
  // Rows of furniture with gaps at alternate ends.
  for (int x = 29; x <= 42; ++x) Cover(x, 30);
  for (int x = 31; x <= 44; ++x) Cover(x, 33);
  for (int x = 29; x <= 42; ++x) Cover(x, 36);
  const std::vector<TPoint> path = Path({30, 28}, {30, 38});
  ASSERT_GE(path.size(), 3u);
  EXPECT_EQ(path.back(), (TPoint{30, 38}));
  ExpectClear(path);
  std::array<TPoint, 71> points{};
  points[1] = {29, 27};
  grid.PathToScreen(1, points);
  EXPECT_EQ(points[1], (TPoint{609, 392 + 15}));
}

}  // namespace
}  // namespace housing_testing
