/*
 * Checks the two mini-maps, first the layout arithmetic alone and then the windows that use it.
 * The window tests draw solid-colour pictures through a UI harness and read back pixels,
 * rectangles or positions. Both windows take their input from globals, Map, MapPlayer and
 * FSceneData, which the fixture points at its own objects and clears again. A test therefore fills
 * the map and sets the player's scene before it calls SetTileMap or ShowScene. The last group
 * swaps LookDrawer for a recorder, so the player's figure is checked by what would be drawn and
 * where.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/DZ_RoleShow.h"
#include "characters/DZ_RoleShows.h"
#include "common/scoped_global.h"
#include "common/ui_harness.h"
#include "datwriters/dat_writers.h"
#include "items/LookPreviews.h"
#include "quests/CH_MiniMapForm.h"
#include "quests/HL_WorldMapForm.h"
#include "world/AC_SceneData.h"
#include "world/CY_Map.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

namespace mini_map_test {

namespace {

using testing_support::UIHarness;

TEST(MiniMapLayout, TheDivisorStepsAndCentringFollowTheLayersSize) {
  struct Case {
    int columns, rows;
    int divisor, stepX, stepY, centringX, centringY;
  };
  // Steps are the half tile, 181 by 90.5, over the divisor: 181 / 18 gives 10. Centring is half of
  // what the grid leaves of 212 x 130: for 10 x 10 that is (212 - 20 x 10) / 2 = 6 and (130 - 20 x
  // 5) / 2 = 15. An empty layer gets divisor 1, so dividing by it stays defined.
  const Case cases[] = {
      {10, 10, 18, 10, 5, 6, 15},
      {7, 5, 11, 16, 8, 10, 17},
      {0, 0, 1, 181, 91, 106, 65},
  };
  for (const Case& c : cases) {
    const TMiniMapLayout layout = MiniMapLayout(c.columns, c.rows);
    EXPECT_EQ(layout.Divisor, c.divisor) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.StepX, c.stepX) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.StepY, c.stepY) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.CentringX, c.centringX) << c.columns << "x" << c.rows;
    EXPECT_EQ(layout.CentringY, c.centringY) << c.columns << "x" << c.rows;
  }
}

TEST(MiniMapLayout, ClippingCutsTheSourceInProportionOnTheLeftAndAtTheBottom) {
  // 10 of the 20 target pixels lie left of the area. That half is cut from the source as well, 20
  // of its 40, so the scale stays the same.
  TRect d{-10, 0, 10, 20}, s{0, 0, 40, 40};
  ClipToArea(d, s);
  EXPECT_EQ(d, (TRect{0, 0, 10, 20}));
  EXPECT_EQ(s, (TRect{20, 0, 40, 40}));
  // The area ends at 131: 10 of the 20 rows are lost, so the source keeps 20 of its 40.
  d = {0, 121, 10, 141};
  s = {0, 0, 10, 40};
  ClipToArea(d, s);
  EXPECT_EQ(d, (TRect{0, 121, 10, 131}));
  EXPECT_EQ(s, (TRect{0, 0, 10, 20}));
  // Wholly outside: nothing is divided by an empty extent.
  d = {-30, -30, -30, -30};
  s = {0, 0, 10, 10};
  ClipToArea(d, s);
  // The target has no width or height here, so a proportion taken from it would divide by zero.
  EXPECT_EQ(d.Left, 0);
}

TEST(MiniMapLayout, APointIsPlacedInTheDiamondGrid) {
  // Just below the top corner of a layer of 10 columns (x = 181 x 10): the first diamond;
  // one diamond to the right along the rows: the row count goes up, the column count not.
  const TTilePlace top = LocateInTile(1810, 200, 10);
  EXPECT_EQ(top.P, 1);
  EXPECT_EQ(top.Q, 1);
  EXPECT_EQ(top.OffsetX, 181);
  EXPECT_EQ(top.OffsetY, 200);
  // 362 is the full width of a tile, twice the 181 of a half step: P goes from 1 to 0 and Q from 1
  // to 2.
  const TTilePlace right = LocateInTile(1810 + 362, 200, 10);
  EXPECT_EQ(right.P, 0);
  EXPECT_EQ(right.Q, 2);
  // Far off the grid the counts stop at the byte's range.
  const TTilePlace far = LocateInTile(0, 2000000000, 10);
  // Without the limit a count this large would wrap around in a byte and name a diamond near the
  // start.
  EXPECT_EQ(far.P, 255);
}

// Map points into the fixture and the other globals are reset in the destructor body, before the
// members go, so no test sees the scene or map of another. Scene 10002 is the starting scene; the
// tests that need another set MapPlayer themselves.
class MiniMapTest : public ::testing::Test {
 protected:
  MiniMapTest() {
    ui_.AddSolidPicture("MiniMapForm", 226, 144, 0x102030);
    ui_.AddSolidPicture("Btn_Minimize_1", 19, 54, 0x808080);
    ui_.AddSolidPicture("Btn_Reload", 19, 54, 0x808080);
    ui_.AddSolidPicture("Form_HotKey_Mini", 39, 38, 0x404040);
    ui_.AddSolidPicture("Btn_Window_1", 19, 54, 0x808080);
    Map = &map_;
    MapPlayer.SetScene(10002);
  }
  ~MiniMapTest() override {
    Map = nullptr;
    FSceneData = nullptr;
    MapPlayer = TMapPlayerView{};
  }

  void UseScenes(const std::vector<std::pair<uint16_t, uint8_t>>& kinds) {
    std::vector<TSceneRecord> records(1);
    records[0].Id = kHouseTemplateScene;
    for (const auto& [id, kind] : kinds) {
      TSceneRecord record;
      record.Id = id;
      record.Name = "S" + std::to_string(id);
      record.Kind = kind;
      records.push_back(record);
    }
    scenes_ = std::make_unique<TFSceneData>();
    scenes_->Templates = nullptr;
    // ASSERT_TRUE returns from this helper alone: after a failed load FSceneData is not set, and
    // the calling test still runs on.
    ASSERT_TRUE(scenes_->Load(datwriters::MakeSceneDat(records)));
    FSceneData = scenes_.get();
  }

  // Rows and columns count from 1 in these tests, so the first tile of a layer is (1, 1).
  void SetBase(int row, int column, int picture) {
    TMapTile& tile = map_.Tiles[size_t(row)][size_t(column)];
    tile.BaseIndex = picture;
    tile.BaseLetter = 1;
  }

  UIHarness ui_;
  TMap map_;
  std::unique_ptr<TFSceneData> scenes_;
};

TEST_F(MiniMapTest, BaseTilesOfATenByTenLayerLieWhereTheLayoutPutsThem) {
  const int red = ui_.AddSolidPicture("Tile_A", 362, 181, 0xF80000);
  const int blue = ui_.AddSolidPicture("Tile_B", 362, 181, 0x0000F8);
  SetBase(1, 1, red);
  SetBase(1, 10, blue);
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  form.SetTileMap(10, 10, 0);
  EXPECT_EQ(form.State, 3);
  EXPECT_TRUE(form.Visible);
  // The skin is 226 x 144 with a border of 6 on each side, which leaves 214 x 132.
  EXPECT_EQ(form.SurfaceWidth, 214);
  EXPECT_EQ(form.SurfaceHeight, 132);
  const uint16_t r = UIHarness::PixelOf(0xF80000), b = UIHarness::PixelOf(0x0000F8);
  // With divisor 18 a tile of 362 x 181 becomes 21 x 11, rounded up. Tile (1, 1) starts at x = 9 x
  // 10 + 6 = 96 and y = 16, so it covers 96 to 116 and 16 to 26; the pixels just past that stay 0.
  EXPECT_EQ(form.SurfacePixel(96, 16), r);
  EXPECT_EQ(form.SurfacePixel(116, 26), r);
  EXPECT_EQ(form.SurfacePixel(117, 16), 0);
  EXPECT_EQ(form.SurfacePixel(96, 27), 0);
  // Nine columns further is nine steps left and down: 96 - 90 = 6 and 16 + 45 = 61.
  EXPECT_EQ(form.SurfacePixel(6, 61), b);
  EXPECT_EQ(form.SurfacePixel(26, 71), b);
  // Each frame copies the surface beside the skin's border.
  ui_.Frame();
  EXPECT_EQ(ui_.Pixel(form.Left + 6 + 96, form.Top + 6 + 16), r);
}

TEST_F(MiniMapTest, TheBackgroundFollowsTheScenesKind) {
  const struct {
    uint16_t scene;
    uint8_t kind;
    const char* picture;
  } cases[] = {{1, 6, "MiniMap_1"},  {2, 11, "MiniMap_2"}, {3, 9, "MiniMap_3"},
               {4, 10, "MiniMap_4"}, {5, 12, "MiniMap_5"}, {6, 1, nullptr}};
  // Scene ids 1 to 5 equal the number of their picture, so the id also gives the expected colour.
  // Scene 6 has a kind without a picture and comes last, where a background kept from scene 5
  // would show.
  UseScenes({{1, 6}, {2, 11}, {3, 9}, {4, 10}, {5, 12}, {6, 1}});
  for (int i = 1; i <= 5; ++i) {
    ui_.AddSolidPicture("MiniMap_" + std::to_string(i), 20, 20, 0x101010 * uint32_t(i));
  }
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  for (const auto& c : cases) {
    MapPlayer.SetScene(c.scene);
    // A layer of 0 x 0 puts no tiles over the background, so the pixel read below is the
    // background itself.
    form.SetTileMap(0, 0, 0);
    const int expected = c.picture ? ui_.pictures.GetPicIndex(c.picture) : 0;
    EXPECT_EQ(form.BackgroundPicture, expected) << c.scene;
    EXPECT_EQ(form.SurfacePixel(100, 60),
              c.picture ? UIHarness::PixelOf(0x101010 * uint32_t(c.scene)) : 0)
        << c.scene;
  }
}

TEST_F(MiniMapTest, InTheHiddenSceneTheTileMapStaysHidden) {
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  // In this scene SetTileMap leaves the window hidden. Once the player is elsewhere, Show alone
  // brings it back.
  MapPlayer.SetScene(12533);
  form.SetTileMap(2, 2, 0);
  EXPECT_FALSE(form.Visible);
  MapPlayer.SetScene(10002);
  form.Show();
  EXPECT_TRUE(form.Visible);
}

TEST_F(MiniMapTest, MarksOfEqualDepthKeepTheirOrderAndTheTableHoldsAtMost511) {
  // Three objects of the sorted level: depths 50, 20, 20; two overlays of depth 20 and 5.
  const int16_t ys[] = {50, 20, 20};
  for (int j = 1; j <= 3; ++j) {
    TGroundObj& object = map_.GroundObject(j);
    object.Level = TGroundObj::kDepthSorted;
    object.Y = ys[j - 1];
  }
  map_.GroundObjectCount = 3;
  // An OverlayIndex of 0 counts as an overlay: both tiles get a mark.
  map_.Tiles[1][1].OverlayIndex = 0;
  map_.Tiles[1][1].OverlayDepth = 20;
  map_.Tiles[1][2].OverlayIndex = 0;
  map_.Tiles[1][2].OverlayDepth = 5;
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  // Marks 1 to 5 have depths 50, 20, 20, 20 and 5. The three equal ones must stay as 2, 3, 4, so
  // the sort has to be stable. Index 0 of Order is not used.
  form.SetTileMap(2, 1, 3);
  // Marks 1..3 the objects, 4 and 5 the overlays; by depth 5, 20, 20, 20, 50.
  const std::vector<int32_t> order(form.Order.begin() + 1, form.Order.begin() + 6);
  EXPECT_EQ(order, (std::vector<int32_t>{5, 2, 3, 4, 1}));

  for (int r = 1; r <= TMap::kMaxTiles; ++r) {
    for (int c = 1; c <= TMap::kMaxTiles; ++c) map_.Tiles[size_t(r)][size_t(c)].OverlayIndex = 0;
  }
  form.SetTileMap(TMap::kMaxTiles, TMap::kMaxTiles, 3);
  // Index 511 is the last mark the table takes; the overlays beyond it must be dropped and not
  // written past the end.
  EXPECT_NE(form.Order[511], 0);
  EXPECT_EQ(form.Marks[511].Number, 511);
}

TEST_F(MiniMapTest, MinimisingLeavesAButtonWindowAndANewMapOpensItAgain) {
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  form.SetTileMap(3, 3, 0);
  // Button 1 shrinks the window to the 39 pixels of the Form_HotKey_Mini picture and hides the
  // other button. A later SetTileMap undoes this by itself.
  form.ButtonClick(1);
  EXPECT_EQ(form.Minimised, 1);
  EXPECT_EQ(form.State, 0);
  EXPECT_EQ(form.Width, 39);
  EXPECT_FALSE(form.Buttons[2]->Visible);
  form.SetTileMap(3, 3, 0);
  EXPECT_EQ(form.Minimised, 0);
  EXPECT_EQ(form.State, 3);
  EXPECT_TRUE(form.Buttons[2]->Visible);
}

TEST_F(MiniMapTest, TheWorldMapShowsTheScenesPictureAndHidesWithoutIt) {
  ui_.AddSolidPicture("10001_Mini_Form", 150, 120, 0x305030);
  ui_.AddSolidPicture("10003_Mini_Form", 140, 110, 0x503030);
  map_.Width = 3000;
  map_.Height = 6000;
  CH_TMiniMapForm_World& world = ui_.AddWindow<CH_TMiniMapForm_World>();
  MapPlayer.SetScene(10001);
  world.ShowScene(10001);
  EXPECT_EQ(world.Usable, 1);
  EXPECT_TRUE(world.Visible);
  EXPECT_EQ(world.GetScreenRect(), Bounds(650, 38, 150, 120));
  // The scale comes from the width, 3000 / 150 = 20; the height would give 6000 / 120 = 50.
  EXPECT_EQ(world.Scale, 20);
  // The button sits flush with the right edge. It is 18 high, a third of its 54-pixel picture.
  EXPECT_EQ(world.Buttons[1]->GetScreenRect(), Bounds(650 + 150 - 19, 38, 19, 18));

  // Scene 10035 has no picture of its own and shows that of 10003. The window keeps to the right
  // edge of the screen: 800 - 140 = 660.
  MapPlayer.SetScene(10035);
  world.ShowScene(10035);
  EXPECT_EQ(world.GetScreenRect(), Bounds(660, 38, 140, 110));

  MapPlayer.SetScene(10002);
  world.ShowScene(10002);
  EXPECT_EQ(world.Usable, 0);
  EXPECT_FALSE(world.Visible);
}

TEST_F(MiniMapTest, WorldPositionsMoveDownByTheBandOfTheirHeight) {
  ui_.AddSolidPicture("10001_Mini_Form", 150, 120, 0x305030);
  map_.Width = 3000;
  map_.Height = 6000;
  CH_TMiniMapForm_World& world = ui_.AddWindow<CH_TMiniMapForm_World>();
  MapPlayer.SetScene(10001);
  world.ShowScene(10001);
  ASSERT_EQ(world.Scale, 20);
  // Each pair lies on both sides of a band's edge. One map pixel more raises k from 6 to 8, so the
  // point moves from 83 to 81 although y / 20 is 50 for both.
  const struct {
    int32_t y;
    int32_t expected;
  } cases[] = {
      {1000, 1000 / 20 + 38 + 1 - 6},    // k 6: round(1000 / 6000 x 6) = 1
      {1001, 1001 / 20 + 38 + 1 - 8},    // k 8: round(1.33) = 1
      {5000, 5000 / 20 + 38 + 27 - 32},  // k 32: round(26.67) = 27
      {5001, 5001 / 20 + 38 + 30 - 36},  // k 36: round(30.006) = 30
  };
  for (const auto& c : cases) {
    EXPECT_EQ(world.MapToWindow(400, c.y), (TPoint{400 / 20 + 650 - 3, c.expected})) << c.y;
  }
}

TEST_F(MiniMapTest, InTheSceneWithoutAWorldMapNothingChanges) {
  ui_.AddSolidPicture("10001_Mini_Form", 150, 120, 0x305030);
  CH_TMiniMapForm_World& world = ui_.AddWindow<CH_TMiniMapForm_World>();
  MapPlayer.SetScene(10001);
  world.ShowScene(10001);
  MapPlayer.SetScene(60012);
  world.ShowScene(60012);
  EXPECT_EQ(world.Usable, 1);  // kept from before
  // Usable alone does not tell that there is a picture to draw; here it is still 1 while PicIndex
  // is -1.
  EXPECT_EQ(world.PicIndex, -1);
  ui_.Frame();  // draws nothing there
}

TEST_F(MiniMapTest, SignsOfPointsAtTheFarEdgeOfABrokenSceneFileStayInsideTheCoordinates) {
  // Doors and mines of a broken scene file are held at the largest coordinates; on a map
  // without tiles (one pixel a step) and at the world map's finest scale their signs land
  // far off the window, at held coordinates.
  map_.Height = 1;
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  form.SetTileMap(0, 0, 0);
  CH_TMiniMapForm_World& world = ui_.AddWindow<CH_TMiniMapForm_World>();
  world.Scale = 1;
  // The limit is taken from MapCoord itself, so the test follows it if the largest coordinate
  // changes.
  const int32_t held = MapCoord(INT64_MAX);
  for (const int32_t edge : {INT32_MAX, INT32_MIN}) {
    // Adding a window offset such as 38 to INT32_MAX overflows 32 bits, so the sums must be made
    // wider and held afterwards.
    for (const TPoint at : {form.SignPosition(edge, edge), world.MapToWindow(edge, edge)}) {
      EXPECT_GE(at.X, -held) << edge;
      EXPECT_LE(at.X, held) << edge;
      EXPECT_GE(at.Y, -held) << edge;
      EXPECT_LE(at.Y, held) << edge;
    }
  }
}

// The player's figure on both maps, drawn from its body's set in its plain look.
class MiniMapIconTest : public MiniMapTest {
 protected:
  MiniMapIconTest() {
    player_.BodyType = 3;
    player_.HeadLook = 2;
    CreateRoleShows(0, 0);
    // The recorder writes down the set's name, picture, code and screen position, as in "005f 5602
    // 4 at 667,83". It captures this fixture, so the destructor must put the normal drawer back
    // before icons_ is gone.
    LookDrawer = [this](Trole_show& set, int32_t picture, uint8_t code, uint8_t, uint8_t,
                        THuman& figure) {
      icons_.push_back(set.Name() + " " + std::to_string(picture) + " " + std::to_string(code) +
                       " at " + std::to_string(figure.ScreenX) + "," +
                       std::to_string(figure.ScreenY));
      return false;
    };
  }
  ~MiniMapIconTest() override {
    LookDrawer = DrawWithRoleShow;
    FreeRoleShows();
  }

  TPlayer player_;
  THuman spare_{-1};
  std::vector<std::string> icons_;
  testing_support::ScopedGlobal<TPlayer*> g1_{g_Player, &player_};
  testing_support::ScopedGlobal<THuman*> g2_{CompassFigure, &spare_};
};

TEST_F(MiniMapIconTest, TheTileMapPlacesThePlayerInItsDiamond) {
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  form.SetTileMap(10, 10, 0);
  // Just below the top corner: diamond (1, 1), offsets (181, 200); divisor 18, steps 10 and
  // 5: x = ceil(181 / 18) + 10 x 9 - 2, y = ceil(200 / 18) + 0 + 2.
  player_.PosX = 1810;
  player_.PosY = 200;
  ui_.Frame();
  const TPoint origin = form.GetScreenPos();
  // In numbers: 11 + 90 - 2 = 99 and 12 + 0 + 2 = 14. PlayerPosition leaves out the centring,
  // which is added when the icon is drawn.
  EXPECT_EQ(form.PlayerPosition(1810, 200), (TPoint{origin.X + 99, origin.Y + 14}));
  // Then 5 and the centring (6, 15) over.
  const std::string expected = "004f 4603 4 at " + std::to_string(origin.X + 99 + 5 + 6) + "," +
                               std::to_string(origin.Y + 14 + 15);
  EXPECT_EQ(icons_, std::vector<std::string>{expected});

  // A look without a role model: no icon, and the door arrows stand still.
  icons_.clear();
  player_.HeadLook = 9;
  const uint8_t arrow = form.ArrowFrame;
  // The clock moves on so that an arrow still being animated would have had time to change its
  // frame.
  ui_.clock.Advance(600);
  ui_.Frame();
  EXPECT_TRUE(icons_.empty());
  EXPECT_EQ(form.ArrowFrame, arrow);
}

TEST_F(MiniMapIconTest, TheWorldMapDrawsTheKeptLookOfATransformedPlayer) {
  ui_.AddSolidPicture("10001_Mini_Form", 150, 120, 0x305030);
  map_.Width = 3000;
  map_.Height = 6000;
  CH_TMiniMapForm_World& world = ui_.AddWindow<CH_TMiniMapForm_World>();
  MapPlayer.SetScene(10001);
  world.ShowScene(10001);
  player_.PosX = 400;
  player_.PosY = 1000;
  // With body type 0 and an NPC look, the body comes from KeptBodyType, so the icon shows the
  // player and not the NPC.
  player_.BodyType = 0;
  player_.LookNpcId = 12001;
  player_.KeptBodyType = 4;
  player_.HeadLook = 1;
  ui_.Frame();
  // MapToWindow: 400 / 20 + 650 - 3, 1000 / 20 + 38 + 1 - 6.
  EXPECT_EQ(icons_, std::vector<std::string>{"005f 5602 4 at 667,83"});

  icons_.clear();
  // The minimised world map must not draw the figure.
  world.ToggleMinimise();
  ui_.Frame();
  EXPECT_TRUE(icons_.empty());
}

TEST_F(MiniMapIconTest, APlayerFarOffEveryMapDrawsOnScreenCoordinatesThatHold) {
  CH_TMiniMapForm& form = ui_.AddWindow<CH_TMiniMapForm>();
  form.SetTileMap(10, 10, 0);
  ui_.AddSolidPicture("10001_Mini_Form", 150, 120, 0x305030);
  map_.Width = 3000;
  map_.Height = 6000;
  CH_TMiniMapForm_World& world = ui_.AddWindow<CH_TMiniMapForm_World>();
  MapPlayer.SetScene(10001);
  world.ShowScene(10001);
  const int32_t extremes[] = {INT32_MIN, -1, 0, INT32_MAX};
  for (const int32_t x : extremes) {
    for (const int32_t y : extremes) {
      player_.PosX = x;
      player_.PosY = y;
      icons_.clear();
      ui_.Frame();
      // One icon comes from the tile map and one from the world map. Both are expected at all 16
      // positions: a far position is held within the coordinates, not skipped.
      EXPECT_EQ(icons_.size(), 2u) << x << "," << y;
    }
  }
}

}  // namespace

}  // namespace mini_map_test
