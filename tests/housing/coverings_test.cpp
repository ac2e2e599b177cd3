// The floor and wall coverings: 62/14 and 62/15, the corner table, where the pictures fall
// on a floor and the wall highlight of a dragged piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "characters/FigureNeighbours.h"
#include "common/scoped_global.h"
#include "housing/CoveringsInstall.h"
#include "housing/PillarManage.h"
#include "housing/housing_fixture.h"
#include "items/se_ItemObject.h"
#include "shell/MiniGameNeighbours.h"

namespace housing_testing {
namespace {

constexpr uint16_t kFloorCover = 39033;  // floor picture 9100
constexpr uint16_t kWallCover = 39041;   // pictures 9102 and 9103, corner 39037
constexpr uint16_t kUnlistedWall = 39045;
// The constructor adds no furniture row for this id, so the floor test uses it for a covering
// whose item is stored although its picture becomes -1.
constexpr uint16_t kBareFloor = 39062;

// Sends coverings through the 62/14 and 62/15 messages and reads the results from the shared
// UtensilManage. Because that object outlives each test, whatever a test changes there has to be
// put back by the destructor.
class CoveringsTest : public HomeTest {
 protected:
  CoveringsTest() {
    // The last two numbers of a row are the pictures the tests expect back, straight and turned:
    // kWallCover yields 9102 and 9103. The corner pieces 39037 and 39063 need rows of their own,
    // since a wall message also looks up the corner's picture, 9104 or 9105.
    items.Load(FurnitureTable({Furniture(kFloorCover, 4, 3, 1, 0, 9100, 0),
                               Furniture(kWallCover, 1, 1, 1, kHangsOnWall, 9102, 9103),
                               Furniture(39037, 1, 1, 1, 0, 9104, 0),
                               Furniture(39063, 1, 1, 1, 0, 9105, 0),
                               Furniture(kUnlistedWall, 1, 1, 1, kHangsOnWall, 9106, 9107)}));
    InstallCoveringMessages(connect);
  }
  ~CoveringsTest() override {
    // The corner piece outlives scene entries: the other tests' pillars expect the bare one.
    UtensilManage.WallCornerItem = 39063;
    // ResetForScene leaves the pictures in place, so they are set to -1 here by hand; otherwise a
    // later test would start with this one's coverings.
    UtensilManage.FloorCoveringPicture = UtensilManage.WallCoveringPicture = -1;
    UtensilManage.WallCoveringTurnedPicture = UtensilManage.WallCornerPicture = -1;
  }

  std::vector<TCoveringDraw> Frame() const { return UtensilManage.CoveringsOfFrame(0, 0); }
};

TEST_F(CoveringsTest, FloorCoveringKeepsTheBareFloorItemWithoutAPicture) {
  Dispatch(Sub(14, Word(kFloorCover)));
  EXPECT_EQ(UtensilManage.FloorCoveringItem, kFloorCover);
  EXPECT_EQ(UtensilManage.FloorCoveringPicture, 9100);
  Dispatch(Sub(14, Word(kBareFloor)));
  EXPECT_EQ(UtensilManage.FloorCoveringItem, kBareFloor) << "the item is kept";
  EXPECT_EQ(UtensilManage.FloorCoveringPicture, -1) << "but nothing is drawn for it";
  // One byte is only half of the item word, so the handler must reject the message before it
  // stores anything.
  Dispatch(Sub(14, std::string(1, '\x21')));
  EXPECT_EQ(UtensilManage.FloorCoveringItem, kBareFloor) << "a cut message changes nothing";
}

TEST_F(CoveringsTest, WallCoveringChoosesTheCornerFromItsTable) {
  Dispatch(Sub(15, Word(kWallCover)));
  EXPECT_EQ(UtensilManage.WallCoveringPicture, 9102);
  EXPECT_EQ(UtensilManage.WallCoveringTurnedPicture, 9103);
  EXPECT_EQ(UtensilManage.WallCornerItem, 39037);
  EXPECT_EQ(UtensilManage.WallCornerPicture, 9104);

  // This item has a furniture row but no row in the corner table, so only the corner chosen by the
  // previous message can remain.
  Dispatch(Sub(15, Word(kUnlistedWall)));
  EXPECT_EQ(UtensilManage.WallCoveringItem, kUnlistedWall);
  EXPECT_EQ(UtensilManage.WallCornerItem, 39037) << "an item outside the table keeps the corner";

  // Item 0 takes the covering away: both wall pictures become -1, while the corner goes back to
  // 39063 instead of staying at 39037.
  Dispatch(Sub(15, Word(0)));
  EXPECT_EQ(UtensilManage.WallCoveringPicture, -1);
  EXPECT_EQ(UtensilManage.WallCoveringTurnedPicture, -1);
  EXPECT_EQ(UtensilManage.WallCornerItem, 39063);
  EXPECT_EQ(UtensilManage.WallCornerPicture, 9105);
}

// Pillars standing before a new wall covering show its corner too.
TEST_F(CoveringsTest, StandingPillarsTakeTheNewCorner) {
  grid.StandardSetup(&items);
  PillarManage().ResetAll();
  ASSERT_TRUE(PillarManage().PlacePillar(2, 1, 0));
  ASSERT_EQ(PillarManage().Pillar(2, 1, 0)->PillarItem, 39063);
  // The message must reach pillars already placed, changing both the item and the picture stored
  // in each, because a pillar holds its own copies.
  Dispatch(Sub(15, Word(kWallCover)));
  const THomePillar& p = *PillarManage().Pillar(2, 1, 0);
  EXPECT_EQ(p.PillarItem, 39037);
  EXPECT_EQ(p.PicIndex, 9104);
  EXPECT_EQ(PillarManage().Pillar(3, 1, 0)->PillarItem, 0) << "a free cell stays free";
  Dispatch(Sub(15, Word(0)));
  EXPECT_EQ(PillarManage().Pillar(2, 1, 0)->PicIndex, 9105);
  PillarManage().ResetAll();
}

TEST_F(CoveringsTest, CornerTableEdges) {
  // A result of 0 means the wall has no row, as for 39040, just below the listed 39041. Item 0 has
  // none either, so the 39063 that 62/15 sets for it does not come from this lookup.
  const std::vector<std::pair<uint16_t, uint16_t>> rows = {
      {39041, 39037}, {39064, 39063}, {39311, 39324}, {39595, 39596}, {39040, 0}, {0, 0}};
  for (const auto& [wall, corner] : rows) EXPECT_EQ(WallCornerOf(wall), corner) << wall;
}

// The anchors as (column, row), so that each draw names its pillar cell (size 0, view 0).
std::vector<TCoveringDraw> CoverDraws(const TRect& floor, const TCoveringPictures& pictures,
                                      const TCoveringDrop& drop = {}) {
  // The drawing adds 15 to the anchor's y at this size and view; taking 15 off here cancels that,
  // so X and Y of a draw read directly as column and row.
  return CoveringDraws(floor, pictures, drop, {0, 0}, [](int column, int row) {
    return TPoint{column, row - 15};
  });
}

// A set hides repeated draws, so the floor tests check the size of the draw list as well. Lit
// draws are left out unless their light is asked for.
std::set<std::pair<int, int>> DrawnCells(const std::vector<TCoveringDraw>& draws, int32_t picture,
                                         int light = 0) {
  std::set<std::pair<int, int>> cells;
  for (const TCoveringDraw& d : draws)
    if (d.Picture == picture && d.Light == light) cells.insert({d.X, d.Y});
  return cells;
}

TEST(CoveringDraws, AFloorOfHeightThirteenTakesFourBandsAndOneExtra) {
  TCoveringPictures pictures;
  pictures.Floor = 7;
  // The rectangle includes both ends: rows 38 to 50 are 13 rows, numbered 12 to 24 because grid
  // row 27 counts as 1. Bands three rows high start at 12, 15, 18 and 21 and reach row 23; the
  // extra one starts at 22, overlapping the last, to cover row 24. Four pictures across 16 columns
  // make 5 x 4 = 20 draws.
  const std::vector<TCoveringDraw> draws = CoverDraws({29, 38, 44, 50}, pictures);
  EXPECT_EQ(draws.size(), 20u);
  std::set<std::pair<int, int>> expected;
  for (int row : {12, 15, 18, 21, 22})
    for (int column : {1, 5, 9, 13}) expected.insert({column, row});
  EXPECT_EQ(DrawnCells(draws, 7), expected);
}

TEST(CoveringDraws, AFullFloorTilesFromTheFirstRow) {
  TCoveringPictures pictures;
  pictures.Floor = 7;
  const std::vector<TCoveringDraw> draws = CoverDraws({29, 27, 44, 50}, pictures);
  EXPECT_EQ(draws.size(), 32u) << "24 rows: eight bands, no extra";
  EXPECT_TRUE(DrawnCells(draws, 7).count({1, 1}));
  EXPECT_TRUE(DrawnCells(draws, 7).count({13, 22}));
}

TEST(CoveringDraws, WallsTakeOnePicturePerCellAndLightTheDropSpot) {
  TCoveringPictures pictures;
  pictures.Wall = 8;
  pictures.WallTurned = 9;
  const TRect floor{29, 27, 44, 50};
  EXPECT_EQ(DrawnCells(CoverDraws(floor, pictures), 8).size(), 16u) << "the back wall, row 1";
  EXPECT_EQ(DrawnCells(CoverDraws(floor, pictures), 9).size(), 24u) << "the side wall, column 1";

  // A piece two wide pointed at the back wall's third position.
  const std::vector<TCoveringDraw> back = CoverDraws(floor, pictures, {true, 3, 0, 2, 1});
  EXPECT_EQ(DrawnCells(back, 8, 20), (std::set<std::pair<int, int>>{{3, 1}, {4, 1}}));
  // A piece three deep on the side wall at row 5.
  const std::vector<TCoveringDraw> side = CoverDraws(floor, pictures, {true, 0, 5, 1, 3});
  EXPECT_EQ(DrawnCells(side, 9, 20), (std::set<std::pair<int, int>>{{1, 5}, {1, 6}, {1, 7}}));
  // Pointed inside the floor: no wall is lit.
  const std::vector<TCoveringDraw> inside = CoverDraws(floor, pictures, {true, 3, 4, 2, 1});
  EXPECT_TRUE(DrawnCells(inside, 8, 20).empty());
  EXPECT_TRUE(DrawnCells(inside, 9, 20).empty());

  pictures.WallTurned = -1;
  EXPECT_TRUE(CoverDraws(floor, pictures).empty()) << "both wall pictures are needed";
}

TEST_F(CoveringsTest, NothingIsDrawnWithoutItemsOrWhileAMiniGameRuns) {
  grid.SetFloorRect({29, 27, 44, 50}, 0);
  Dispatch(Sub(14, Word(kFloorCover)));
  Dispatch(Sub(15, Word(kWallCover)));
  // The floor gives eight bands of four, the back wall 16 columns and the side wall 24 rows.
  EXPECT_EQ(Frame().size(), 32u + 16u + 24u);

  {
    // The block restores the neighbours at its end, so the empty frame checked after ResetForScene
    // comes from the cleared items and not from a running game.
    testing_support::ScopedGlobal<TMiniGameNeighbours> game(MiniGameNeighbours);
    MiniGameNeighbours.RunningOp = [] { return uint8_t{3}; };
    EXPECT_TRUE(Frame().empty());
  }

  UtensilManage.ResetForScene();
  EXPECT_EQ(UtensilManage.FloorCoveringPicture, 9100) << "the pictures stay";
  EXPECT_TRUE(Frame().empty()) << "but without covering items nothing is drawn";
}

TEST_F(CoveringsTest, TheDraggedPieceLightsTheWallFromItsPillarPoint) {
  grid.SetFloorRect({29, 27, 44, 50}, 0);
  Dispatch(Sub(15, Word(kWallCover)));
  TSe_DragItem drag;
  // Declared after drag, so the global pointer is restored before the piece it points to is
  // destroyed.
  testing_support::ScopedGlobal<TSe_DragItem*> held{DragItem, &drag};
  drag.Visible = true;
  drag.ItemId = kSofa;  // two wide, one deep
  drag.WallSpot = {5, 0};
  int lit = 0;
  // Counts lit draws on both walls together, so a cell wrongly lit on the other wall would also
  // raise the number.
  for (const TCoveringDraw& d : Frame()) lit += d.Light == 20;
  EXPECT_EQ(lit, 2);
  drag.WallSide = 1;  // turned: one wide, and the side wall stays unlit
  lit = 0;
  for (const TCoveringDraw& d : Frame()) lit += d.Light == 20;
  EXPECT_EQ(lit, 1);
  // WallSide is still 1, so the two by one sofa counts as one wide and two deep, lighting two rows
  // from row 4.
  drag.WallSpot = {0, 4};  // on the side wall: two deep when turned
  lit = 0;
  for (const TCoveringDraw& d : Frame()) lit += d.Light == 20;
  EXPECT_EQ(lit, 2);
}

}  // namespace
}  // namespace housing_testing
