// The walk over a home's indoor floor: furniture slices and figures cell by cell from the
// back, seated figures, the other floor, entries outside the grid, and the later passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/HomeFloorWalk.h"
#include "characters/home_walk_reference.h"

namespace home_floor_walk_test {

namespace {

using home_reference::TFakeHomeGrid;

// Runs the home floor walk over a fake grid and compares the sequence of drawing steps with the
// expected one. The constructor makes each step append a line of text to events, so a test places
// pieces and adds entries, calls Walk and compares the strings in order. The later passes and the
// comparison with the whole-list scan collect entry indexes instead. Grid, walk and steps belong
// to the fixture, so state such as an entry's mark carries over between passes within one test.
class HomeFloorWalkTest : public ::testing::Test {
 protected:
  HomeFloorWalkTest() {
    steps_.Flat = [this](int slot) { events.push_back("flat " + std::to_string(slot)); };
    steps_.Whole = [this](int slot) { events.push_back("whole " + std::to_string(slot)); };
    steps_.Slice = [this](int slot, int column, int row) {
      events.push_back("slice " + std::to_string(slot) + ":" + std::to_string(column) + "," +
                       std::to_string(row));
    };
    steps_.Pillar = [this](int x, int y) {
      events.push_back("pillar " + std::to_string(x) + "," + std::to_string(y));
    };
    steps_.Figure = [this](THomeEntry& entry) {
      events.push_back("figure " + std::to_string(entry.Index));
    };
    steps_.SeatFront = [this](int slot, const THomeEntry& sitter) {
      events.push_back("front " + std::to_string(slot) + " over " + std::to_string(sitter.Index));
    };
  }
  // Seat holds the slot of the piece the figure sits on; 0 is a figure that is not seated.
  static THomeEntry Entry(int32_t index, int x, int y, uint8_t seat = 0) {
    THomeEntry entry;
    entry.Index = index;
    entry.Kind = 2;
    entry.CellX = static_cast<uint8_t>(x);
    entry.CellY = static_cast<uint8_t>(y);
    entry.Seat = seat;
    return entry;
  }
  void Walk(uint8_t floor = 0) {
    events.clear();
    walk.DrawScene(grid, floor, steps_);
  }

  TFakeHomeGrid grid;
  THomeFloorWalk walk;
  std::vector<std::string> events;
  THomeWalkSteps steps_;
};

TEST_F(HomeFloorWalkTest, ACupboardCoversTheFigureBehindItNotTheOneInFront) {
  grid.Place(5, {.Item = 39001, .X = 30, .Y = 30, .Z = 1, .Width = 2, .Depth = 1});
  // The front figure is added first, so the expected order can't come from the order of adding.
  walk.Add(Entry(1, 31, 31));  // in front
  walk.Add(Entry(2, 31, 29));  // behind
  Walk();
  // Rows run from the back: row 29 holds figure 2, row 30 the cupboard's cells 30 and 31 as slices
  // 1 and 2, and row 31 figure 1.
  EXPECT_EQ(events,
            (std::vector<std::string>{"figure 2", "slice 5:1,1", "slice 5:2,1", "figure 1"}));
}

TEST_F(HomeFloorWalkTest, ASeatedFigureIsDrawnAtTheFarCornerUnderTheSeatsFront) {
  grid.Place(7, {.Item = kHomeSeatItem, .X = 32, .Y = 35, .Z = 1, .Width = 2, .Depth = 2});
  const TPoint corner = grid.Piece(7)->FarCorner();
  EXPECT_EQ(corner, (TPoint{33, 36}));
  walk.Add(Entry(3, corner.X, corner.Y, 7));
  Walk();
  // The seat covers columns 32 to 33 and rows 35 to 36. Its fourth cell is the far corner, where
  // slice 2,2 gives way to the sitter followed by the seat's front.
  EXPECT_EQ(events, (std::vector<std::string>{"slice 7:1,1", "slice 7:2,1", "slice 7:1,2",
                                              "figure 3", "front 7 over 3"}));
  // A rotated piece swaps its footprint.
  THomePiece rotated{.Item = 39002, .X = 30, .Y = 40, .Z = 2, .Width = 3, .Depth = 1};
  rotated.Rotated = true;
  // Rotation makes the 3 by 1 piece 1 wide and 3 deep, so the corner is 30+1-1, 40+3-1.
  EXPECT_EQ(rotated.FarCorner(), (TPoint{30, 42}));
}

TEST_F(HomeFloorWalkTest, TheOtherFloorAndCellsOutsideTheGridAreNeitherDrawnNorCounted) {
  grid.Place(1, {.Item = 39003, .X = 29, .Y = 27, .Z = 1, .Floor = 1});
  grid.Place(2, {.Item = 39004, .X = 29, .Y = 28, .Z = 1, .Floor = 0});
  grid.Place(3, {.Item = 39005, .X = 40, .Y = 40, .Z = 1, .Floor = 1});
  grid.PlacePillar(35, 30, 0);
  grid.PlacePillar(36, 30, 1);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{
           {27, 30}, {45, 30}, {30, 25}, {30, 51}, {0, 0}, {255, 255}}) {
    EXPECT_FALSE(walk.Add(Entry(9, x, y))) << x << "," << y;
    EXPECT_EQ(walk.CellCount(x, y), 0);
  }
  EXPECT_TRUE(walk.Add(Entry(4, 44, 50)));
  EXPECT_EQ(walk.CellCount(44, 50), 1);
  // Slots 0, 131 and -1 are outside 1 to 130, and slot 3 holds a piece of floor 1, so slot 2 is
  // the one flat left to draw.
  for (const int slot : {0, 131, -1, 3, 2}) walk.AddFlat(slot);
  Walk(0);
  EXPECT_EQ(events, (std::vector<std::string>{"flat 2", "whole 2", "pillar 35,30", "figure 4"}));
}

TEST_F(HomeFloorWalkTest, LaterPassesTakeOnlyTheEntriesThePassBeforeMarked) {
  walk.Add(Entry(1, 30, 30));
  walk.Add(Entry(2, 30, 30));
  walk.Add(Entry(3, 29, 31));
  // Mark 2 makes both the scene, which takes mark 0, and the pass for mark 1 skip this entry; it
  // joins again in the pass for mark 2.
  walk.Entries()[1].Mark = 2;  // not drawn this frame
  Walk();
  EXPECT_EQ(events, (std::vector<std::string>{"figure 1", "figure 3"}));
  std::vector<int32_t> emblems;
  walk.WalkMarks(grid, 0, 1, [&](THomeEntry& entry) { emblems.push_back(entry.Index); });
  EXPECT_EQ(emblems, (std::vector<int32_t>{1, 3}));
  std::vector<int32_t> overlays;
  walk.WalkMarks(grid, 0, 2, [&](THomeEntry& entry) { overlays.push_back(entry.Index); });
  // The pass for mark 1 raised entries 1 and 3 to 2, level with entry 2, so all three are visited,
  // row 30 before row 31.
  EXPECT_EQ(overlays, (std::vector<int32_t>{1, 2, 3}));
  for (const THomeEntry& entry : walk.Entries()) EXPECT_EQ(entry.Mark, 3);
}

TEST_F(HomeFloorWalkTest, TheWalkDrawsFiguresInTheOrderOfTheWholeListScan) {
  grid.Corner = {31, 28};
  std::vector<THomeEntry> list;
  // Columns run from 26 to 45 and rows from 24 to 52, so some entries fall outside the grid and
  // others before the starting corner; neither kind may be drawn.
  for (int i = 0; i < 300; ++i) list.push_back(Entry(i, 26 + (i * 7) % 20, 24 + (i * 11) % 29));
  for (const THomeEntry& entry : list) walk.Add(entry);
  std::vector<int32_t> ours;
  steps_.Figure = [&](THomeEntry& entry) { ours.push_back(entry.Index * 8 + entry.Kind); };
  walk.DrawScene(grid, 0, steps_);
  // The scan marks its own list, which still has mark 0 because the walk marks the entries it
  // holds itself. Index * 8 + Kind puts both in one number: entry 1 of kind 2 is 10.
  EXPECT_EQ(ours, home_reference::ScanPerCell(list, grid.Corner));
  EXPECT_FALSE(ours.empty());
}

}  // namespace

}  // namespace home_floor_walk_test
