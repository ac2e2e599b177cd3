// The home grid: its set-up, the conversion between cells and map pixels, the occupancy, and
// the rules for placing, moving, removing and linking pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "housing/RE_Furniture.h"
#include "housing/housing_fixture.h"
#include "net/DZ_BasicConnect.h"

namespace housing_testing {
namespace {

// Pins the home grid's arithmetic and its answers to placing, moving, removing and linking. A cell
// has a column, a row and a level, and each of the two house floors keeps its own usable rectangle
// and its own cell owners, where 0 is a free cell and 255 the answer for one outside. The
// placement and move checks answer 0 for allowed, while for slot searches and links 0 means none.
TEST_F(GridTest, TheStandardSetUpCoversTheMapWithSixtySixCellsEachWay) {
  EXPECT_EQ(grid.XCount, 66);
  EXPECT_EQ(grid.YCount, 66);
  EXPECT_EQ(grid.OriginX, -1431);
  EXPECT_EQ(grid.OriginY, -418);
  EXPECT_EQ(grid.FloorRect[0], (TRect{29, 27, 44, 50}));
  EXPECT_EQ(grid.FloorRect[1], (TRect{29, 38, 44, 50}));
  EXPECT_DOUBLE_EQ(grid.Slopes[1], 0.5);
}

TEST_F(GridTest, CellsAndMapPixels) {
  struct Row {
    Point3 cell;
    TPoint screen;
  };
  // A column further adds 30 to x and 15 to y, a row further takes 30 from x and adds 15 to y,
  // counted from cell 1, 1 at 549, -418. For 29, 27 that is 549 + (28 - 26) * 30 = 609 and -418 +
  // (28 + 26) * 15 = 392.
  const std::vector<Row> rows = {
      {{29, 27, 1}, {609, 392}},           {{44, 50, 1}, {369, 962}},
      {{29, 27, 2}, {609, 362}},  // a level up is 30 pixels higher
      {{1, 1, 1}, {66 * 30 - 1431, -418}}, {{-1, 5, 1}, {-1, -1}},  // outside 0..1000
  };
  for (const Row& row : rows) {
    const Point3 p = grid.CellToScreen(row.cell);
    EXPECT_EQ((TPoint{p.x, p.y}), row.screen) << row.cell.x << "," << row.cell.y;
    EXPECT_EQ(p.z, row.cell.z);
  }
  // The top corner of a cell maps back to it.
  for (const Point3 cell : {Point3{29, 27, 1}, Point3{44, 50, 1}, Point3{35, 40, 1}}) {
    const Point3 p = grid.CellToScreen(cell);
    EXPECT_EQ(grid.ScreenToCell({p.x, p.y, 0}), cell);
  }
}

TEST_F(GridTest, PointsLeftOfTheGridRoundTowardMinusInfinity) {
  // With y 0 the x of the cell is (px - 1980) / 60 + 1.
  EXPECT_EQ(grid.ScreenOffsetToCell({1980 - 90, 0, 0}).x, -1);   // u = -0.5
  // A negative whole result still goes one lower: -120 / 60 + 1 is -1 and the answer is -2, where
  // a plain floor would stay at -1.
  EXPECT_EQ(grid.ScreenOffsetToCell({1980 - 120, 0, 0}).x, -2);  // u = -1.0 exactly
  EXPECT_EQ(grid.ScreenOffsetToCell({1980, 0, 0}).x, 1);
}

TEST_F(GridTest, NoFreeSlotOnceTheCountReachesTheLimit) {
  EXPECT_EQ(grid.GetFreeSlot(), 1);
  grid.Count = 130;
  EXPECT_EQ(grid.GetFreeSlot(), 0) << "slot 1 is empty, but the count rules";
}

TEST_F(GridTest, PlacementAnswers) {
  grid.SetCellOwner({35, 35, 1}, 201, 0);
  struct Row {
    const char* what;
    FurnitureRecord record;
    uint8_t result;
  };
  FurnitureRecord retained = Piece(kStool, 0, 0, 0);
  // The mark lets a piece keep the cell 0, 0, 0, for which the same stool without it is refused
  // with 2.
  retained.Retained = 1;
  FurnitureRecord otherFloor = Piece(kStool, 30, 30);
  otherFloor.Floor = 3;
  const std::vector<Row> rows = {
      {"free floor", Piece(kSofa, 30, 30), 0},
      {"the origin lies off the floor", Piece(kStool, 0, 0, 0), 2},
      {"a retained piece at the origin", retained, 0},
      {"corner outside the floor", Piece(kStool, 28, 30), 1},
      {"far corner outside the floor", Piece(kSofa, 44, 30), 1},
      {"turned without a turned picture", Piece(kFixed, 30, 30, 1, 1), 3},
      {"covers a pillar cell", Piece(kSofa, 34, 35), 2},
      {"a floor beyond the two house floors", otherFloor, 255},
      {"an unknown item", Piece(1234, 30, 30), 255},
      {"beyond the coordinates", Piece(kStool, 30, 1001), 255},
      {"a packed item takes its furniture's size", Piece(kPacked, 44, 30), 1},
  };
  for (const Row& row : rows)
    EXPECT_EQ(grid.CheckPlacement(row.record, 0, false), row.result) << row.what;
}

TEST_F(GridTest, TurningAPieceThatCannotTurnIsRefusedWhenMoved) {
  ASSERT_EQ(grid.AddFurniture(1, Piece(kFixed, 30, 30), false), 0);
  EXPECT_EQ(grid.CheckMove(1, Piece(kFixed, 31, 30)), 0);
  // CheckMove gives 255 for the missing turned picture, where CheckPlacement answers 3.
  EXPECT_EQ(grid.CheckMove(1, Piece(kFixed, 30, 30, 1, 1)), 255);
}

TEST_F(GridTest, AWallPieceOnTheFirstRowNeedsNoPillarOneRowInItDoes) {
  // Floor 0 begins at row 27.
  EXPECT_EQ(grid.CheckPlacement(Piece(kPicture, 30, 27, 2), 0, true), 0);
  // The wall is looked for one row back on the same level, so 30, 28, 2 needs a pillar in 30, 27,
  // 2, and that cell is still free.
  EXPECT_EQ(grid.CheckPlacement(Piece(kPicture, 30, 28, 2), 0, true), 255);
  grid.SetCellOwner({30, 27, 2}, 201, 0);
  EXPECT_EQ(grid.CheckPlacement(Piece(kPicture, 30, 28, 2), 0, true), 0);
  // Turned, the pillar must stand one column back.
  EXPECT_EQ(grid.CheckPlacement(Piece(kPicture, 31, 28, 2, 1), 0, true), 255);
  // The pillar at 30, 27 does not serve the turned piece, which looks at 30, 28.
  grid.SetCellOwner({30, 28, 2}, 201, 0);
  EXPECT_EQ(grid.CheckPlacement(Piece(kPicture, 31, 28, 2, 1), 0, true), 0);
  // Without the wall switch nothing is asked of the wall.
  EXPECT_EQ(grid.CheckPlacement(Piece(kPicture, 33, 33, 2), 0, false), 0);
}

TEST_F(GridTest, ATableWithAVaseStaysATableWithAPictureAboveGoes) {
  ASSERT_EQ(grid.AddFurniture(1, Piece(kTable, 30, 30), false), 0);
  ASSERT_EQ(grid.AddFurniture(2, Piece(kVase, 31, 31, 2), false), 0);
  EXPECT_TRUE(grid.HasBlockingTop(1));
  EXPECT_EQ(grid.CanRemove(1), 255);
  EXPECT_FALSE(grid.RemoveFurniture(1));
  EXPECT_EQ(grid.GetCellOwner({30, 30, 1}, 0), 1) << "a refused removal leaves the cells";

  ASSERT_TRUE(grid.RemoveFurniture(2));
  // The picture hangs over the table on the level where the vase stood, but as a wall piece it
  // does not rest on the table and so does not block it.
  ASSERT_EQ(grid.AddFurniture(3, Piece(kPicture, 31, 31, 2), false), 0);
  EXPECT_FALSE(grid.HasBlockingTop(1));
  EXPECT_TRUE(grid.RemoveFurniture(1));
  EXPECT_EQ(grid.GetCellOwner({30, 30, 1}, 0), 0);
  EXPECT_EQ(grid.Count, 1);
}

TEST_F(GridTest, LinkingChildren) {
  FurnitureRecord inside = Piece(kStool, 0, 0, 0);
  inside.Retained = 1;
  ASSERT_EQ(grid.AddFurniture(1, Piece(kTable, 30, 30), false), 0);
  for (int slot = 2; slot <= 12; ++slot) ASSERT_EQ(grid.AddFurniture(slot, inside, false), 0);
  // The answer is the child's place in the parent's list: slot 2 gets 1, slot 11 gets 10.
  for (int slot = 2; slot <= 11; ++slot) EXPECT_EQ(grid.LinkChild(slot, 1), slot - 1);
  EXPECT_EQ(grid.LinkChild(12, 1), 0) << "ten children at most";
  EXPECT_EQ(grid.Record(2).Parent, 1);
  // Slot 12 is still unlinked, so the refusal comes from slot 2 having a parent of its own.
  EXPECT_EQ(grid.LinkChild(12, 2), 0) << "a piece resting on another carries nothing";
  EXPECT_EQ(grid.LinkChild(13, 1), 0) << "an empty child";
  EXPECT_EQ(grid.LinkChild(2, 0), 0);
  // A piece resting on another can always be taken away.
  EXPECT_FALSE(grid.HasBlockingTop(2));
}

TEST_F(GridTest, AFootprintLeavingTheGridWritesNoCell) {
  // The bed is 3 deep: from row 49 it reaches row 51, past the grid's last row.
  EXPECT_FALSE(grid.MarkFootprint(Piece(kBed, 40, 49), 9, 0));
  // Rows 49 and 50 lie inside the floor, yet they must stay free too: a refused footprint leaves
  // nothing half marked.
  for (int x = 40; x <= 41; ++x)
    for (int y = 49; y <= 50; ++y) EXPECT_EQ(grid.GetCellOwner({x, y, 1}, 0), 0) << x << "," << y;
  EXPECT_FALSE(grid.MarkFootprint(Piece(kStool, 30, 30), 9, 2)) << "no third house floor";
  EXPECT_TRUE(grid.MarkFootprint(Piece(kBed, 40, 48), 9, 0));
  EXPECT_EQ(grid.GetCellOwner({41, 50, 1}, 0), 9);
}

TEST_F(GridTest, ReadsOutsideTheArraysGiveTheOutsideValue) {
  EXPECT_EQ(grid.GetCellOwner({28, 30, 1}, 0), 255);
  EXPECT_EQ(grid.GetCellOwner({30, 30, 5}, 0), 255);
  EXPECT_EQ(grid.GetCellOwner({30, 30, 1}, 2), 255);
  EXPECT_FALSE(grid.SetCellOwner({45, 30, 1}, 1, 0));
}

TEST_F(GridTest, SearchesForPieces) {
  ASSERT_EQ(grid.AddFurniture(4, Piece(kStool, 30, 30), false), 0);
  ASSERT_EQ(grid.AddFurniture(5, Piece(kStool, 32, 31), false), 0);
  EXPECT_EQ(grid.FindSameItemNear(4, kStool, 0), 4) << "the piece itself";
  // Slot 4 lies two columns and one row from slot 5: a reach of 3 finds it, a reach of 2 does not
  // and the piece's own slot comes back.
  EXPECT_EQ(grid.FindSameItemNear(5, kStool, 3), 4);
  EXPECT_EQ(grid.FindSameItemNear(5, kStool, 2), 5);
  EXPECT_EQ(grid.FindItemSlot(kStool, 0, true), 4);
  EXPECT_EQ(grid.FindItemSlot(kStool, 1, true), 0);
  EXPECT_EQ(grid.FindItemSlot(kStool, 255, true), 4);
  EXPECT_TRUE(grid.UtensilSideIsFree(kStool, 5));
  ASSERT_EQ(grid.AddFurniture(6, Piece(kStool, 31, 31), false), 0);
  EXPECT_FALSE(grid.UtensilSideIsFree(kStool, 5)) << "the stool at column 31 stands beside it";
}

TEST(FurnitureRecordTest, SurvivesItsBytesAndACutRecordIsRefused) {
  FurnitureRecord r = Piece(kBed, 30, 40, 1, 1, 1);
  // These values differ from a new record's, so a field lost on the way through the bytes shows in
  // the comparison.
  r.Parent = 7;
  r.Children[3] = 12;
  r.Retained = 1;
  r.State = 200;
  r.Reserved50[6] = 0xAB;
  const std::string bytes = r.Bytes();
  ASSERT_EQ(bytes.size(), FurnitureRecord::kSize);
  // The children are two bytes each, low byte first, so Children[3] begins at byte 17 + 6 = 23.
  EXPECT_EQ(static_cast<uint8_t>(bytes[17 + 2 * 3]), 12);
  EXPECT_EQ(static_cast<uint8_t>(bytes[47]), 1);
  FurnitureRecord back;
  ASSERT_TRUE(FurnitureRecord::FromBytes(bytes, back));
  EXPECT_EQ(back, r);
  FurnitureRecord untouched;
  EXPECT_FALSE(FurnitureRecord::FromBytes(bytes.substr(0, 56), untouched));
  EXPECT_EQ(untouched, FurnitureRecord{});
  // Read gives no answer of its own about a cut record; the view notes that it ran short, and the
  // caller has to ask it.
  const std::string cut = bytes.substr(0, 40);
  TMessageView view(cut);
  FurnitureRecord read;
  read.Read(view);
  EXPECT_TRUE(view.IsShort());
}

}  // namespace
}  // namespace housing_testing
