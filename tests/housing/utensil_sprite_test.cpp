// The utensil sprite's slices of its picture, the slice that carries the animation strip and
// the pace of the animation.
#include <gtest/gtest.h>

#include <vector>

#include "housing/RE_Furniture.h"
#include "housing/UtensilManage.h"

namespace housing_testing {
namespace {

// Checks three free functions of the housing code with plain tables and hand-filled structs. The
// first two answer for one slice at a time: the rectangle of the picture it copies, and whether
// the animation strip is drawn with it. The third changes the TGdUtensil it is given, so its calls
// must follow the order of time.
TEST(UtensilSpriteTest, SlicesOfThePicture) {
  struct Row {
    uint16_t item;
    int column;
    int row;
    TRect source;
  };
  // In a 240 by 320 picture the slices with both indices above 0 are 300 high; a row index of 0
  // gives the whole picture, for column 2 as for column 0.
  const std::vector<Row> rows = {
      {39015, 1, 1, Bounds(120, 0, 60, 300)}, {39015, 2, 2, Bounds(120, 0, 30, 300)},
      {39015, 3, 1, Bounds(210, 0, 30, 300)}, {39015, 1, 2, Bounds(90, 0, 30, 300)},
      {39015, 1, 3, Bounds(60, 0, 30, 300)},  {37202, 1, 3, Bounds(30, 0, 60, 300)},
      {37202, 2, 3, Bounds(90, 0, 30, 300)},  {39015, 0, 0, Bounds(0, 0, 240, 320)},
      {39015, 2, 0, Bounds(0, 0, 240, 320)},
  };
  for (const Row& r : rows)
    EXPECT_EQ(UtensilSliceSource(r.item, 240, 320, r.column, r.row), r.source)
        << r.item << " (" << r.column << ", " << r.row << ")";
}

TEST(UtensilSpriteTest, ALargePieceDrawsItsStripWithItsFarSliceOnly) {
  TFurnitureItem one;
  one.FootWidth = 1;
  one.FootDepth = 1;
  TFurnitureItem wide;
  wide.FootWidth = 2;
  wide.FootDepth = 3;
  struct Row {
    uint16_t item;
    const TFurnitureItem* facts;
    bool turned;
    int column;
    int row;
    bool drawn;
  };
  // For 39000 unturned, the 2 by 3 piece draws its strip at (2, 3), its own foot size. 39126
  // turned draws it at (1, 2) even with a 1 by 1 foot.
  const std::vector<Row> rows = {
      {39000, &one, false, 0, 0, true},   {39000, &one, false, 1, 1, true},
      {39000, &wide, false, 2, 3, true},  {39000, &wide, false, 1, 1, false},
      {39000, &wide, false, 3, 2, false}, {39000, &wide, true, 1, 2, true},
      {39126, &wide, true, 1, 2, true},   {39126, &one, true, 1, 2, true},
      {39126, &one, true, 1, 1, false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(UtensilOverlayInSlice(r.item, *r.facts, r.turned, r.column, r.row), r.drawn)
        << r.item << (r.turned ? " turned" : "") << " (" << r.column << ", " << r.row << ")";
}

TEST(UtensilSpriteTest, PlayOnceThenHoldAtFrameZero) {
  // Times are fractions of a day, and a day has 86,400,000 ms.
  constexpr double kMs = 1.0 / 86400000.0;
  TGdUtensil s;
  s.AnimFrameCount = 5;
  s.AnimState = 4;
  s.AnimStamp = 100.0;
  std::vector<int> shown;
  // A frame is drawn every 200 ms; a draw in between leaves the frame as it is.
  for (int step = 0; step < 8; ++step) {
    const double now = 100.0 + step * 200 * kMs;
    AdvanceUtensilAnimation(s, now, false);
    shown.push_back(s.AnimFrame);
    AdvanceUtensilAnimation(s, now, true);
    AdvanceUtensilAnimation(s, now + 199 * kMs, false);
    AdvanceUtensilAnimation(s, now + 199 * kMs, true);
  }
  // Five frames run from 0 to 4; after frame 4 the state falls from 4 to 3 and the frame returns
  // to 0.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 2, 3, 4, 0, 0}));
  EXPECT_EQ(s.AnimState, 3) << "held, still drawn at frame 0";

  TGdUtensil once;
  once.AnimFrameCount = 2;
  once.AnimState = 1;
  once.AnimFrame = 2;
  // Frame 2 is already past the last index, 1, so this single call ends the run.
  AdvanceUtensilAnimation(once, 0, false);
  EXPECT_EQ(once.AnimState, 0);
  EXPECT_EQ(once.AnimFrame, 0);
}

}  // namespace
}  // namespace housing_testing
