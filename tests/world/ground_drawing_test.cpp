// Ground drawing: background pieces, the missing-picture warning, fixed pictures, diamond and
// sea tile layers, the cut-scene variant and the developer views.
#include <gtest/gtest.h>

#include "common/scoped_global.h"
#include "map_fixture.h"
#include "shell/DZ_Ctrl.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_literal.h"
#include "world/GameFunctions.h"

namespace ground_drawing_test {

namespace {

using mapwriters::MapEntrySpec;
using mapwriters::TileLayerSpec;
using mapwriters::TileSpec;
using testing_support::FlatBmp;
using testing_support::MapTest;
using testing_support::PlainMap;
using testing_support::Rgb565;

constexpr uint32_t kGreen = 0x3C7A2C;
constexpr uint32_t kBrown = 0x9C825C;

std::string FlatJpeg(int width, int height, uint32_t rgb) {
  return picwriters::MakeFlatJpeg(width, height,
                                  std::vector<uint32_t>(size_t(width) * height, rgb));
}

// A target larger than the screen, so that whole tile layers fit.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height) {}
  TDrawTarget Target() { return PackedTarget(pixels_.data(), width_, height_); }
  uint16_t At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }

 private:
  int width_, height_;
  std::vector<uint16_t> pixels_;
};

TEST_F(MapTest, PiecesAreDrawnWhereTheViewPutsThemInTheGroundColour) {
  cache_.SetMemoryMode(kMemoryHalf);  // tiles decoded as they come into view, tinted
  WritePictures({}, {{"501.jpg", FlatJpeg(64, 64, kGreen)}, {"502.jpg", FlatJpeg(64, 64, kBrown)}});
  MapEntrySpec spec = PlainMap(1000, 800, {{501, 0, 0}, {502, 100, 50}});
  spec.Red = 16;
  spec.Green = 8;
  WriteMap(10001, spec);
  LoadMap(10001);
  map_->SetViewOrigin(10, 20);
  map_->DrawGround(Frame());
  EXPECT_EQ(Pixel(0, 0), Rgb565(0x4C822C));
  EXPECT_EQ(Pixel(53, 43), Rgb565(0x4C822C));
  EXPECT_EQ(Pixel(54, 20), 0);
  EXPECT_EQ(Pixel(90, 30), Rgb565(0xAC8A5C));
  EXPECT_TRUE(notices_.empty());

  // The test panel's colour replaces the map's for the frame.
  MapNeighbours.TestBlue = 8;
  cache_.FreeAllJpgs();  // decoded again, in the new colour
  map_->LoadPiecePictures();
  ClearFrame();
  map_->DrawGround(Frame());
  EXPECT_EQ(Pixel(0, 0), Rgb565(0x3C7A34));
}

TEST_F(MapTest, AMissingPieceWarnsOncePerSceneBelowTheFifthExpansion) {
  WritePictures({}, {{"501.jpg", FlatJpeg(64, 64, kGreen)}});
  const std::string warning =
      std::string("未安裝[擴充五]資料片\r畫面顯示及音樂撥放會異常!"_b5) + "/3000";
  struct Case {
    uint8_t level;
    uint16_t picture;
    size_t warnings;
  };
  const Case cases[] = {{3, 999, 1}, {0, 999, 1}, {5, 999, 0}, {3, 501, 0}};
  for (const Case& c : cases) {
    notices_.clear();
    map_->GroundWarningShown = 0;
    ExpansionLevel = c.level;
    WriteMap(10001, PlainMap(1000, 800, {{c.picture, 0, 0}}));
    LoadMap(10001);
    map_->DrawGround(Frame());
    map_->DrawGround(Frame());
    ASSERT_EQ(notices_.size(), c.warnings) << int(c.level) << " " << c.picture;
    if (c.warnings != 0) {
      EXPECT_EQ(notices_[0], warning);
    }
  }
  // The next scene entry clears the flag: one more warning.
  map_->GroundWarningShown = 0;
  ExpansionLevel = 3;
  WriteMap(10001, PlainMap(1000, 800, {{999, 0, 0}}));
  LoadMap(10001);
  map_->DrawGround(Frame());
  EXPECT_EQ(notices_.size(), 1u);
}

TEST_F(MapTest, AFixedPictureKeepsItsEdgeOnTheScreen) {
  std::vector<uint32_t> rgb(size_t(1200) * 904);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = i % 1200 < 400 ? kGreen : kBrown;
  WritePictures({}, {{"601.jpg", picwriters::MakeFlatJpeg(1200, 904, rgb)}});
  WriteScenes({{12000, 9}});
  MapPlayer.SetScene(12000);
  WriteMap(12000, PlainMap(2400, 1800, {{601, 0, 0}}));
  LoadMap(12000);

  map_->FixedViewX = 600;  // drawn at x -400 (800 - 1,200)
  map_->DrawGround(Frame());
  EXPECT_EQ(Pixel(0, 0), Rgb565(kBrown));
  EXPECT_EQ(Pixel(799, 599), Rgb565(kBrown));
  map_->FixedViewX = 0;  // drawn at x 0
  map_->DrawGround(Frame());
  EXPECT_EQ(Pixel(0, 0), Rgb565(kGreen));
  EXPECT_EQ(Pixel(399, 0), Rgb565(kGreen));
  EXPECT_EQ(Pixel(400, 0), Rgb565(kBrown));

  // Centring puts the picture's middle on the point and moves at half the view's pace.
  map_->CenterView(1000, 500);
  EXPECT_EQ(map_->FixedViewX, 600);
  EXPECT_EQ(map_->FixedX, 400);
  EXPECT_EQ(map_->FixedY, 48);
  EXPECT_EQ(map_->Pieces[1].X, 400);
  MapPlayer.SetStep(-7, 0);
  MapPlayer.SetScreenPosition(100, 300);
  map_->FollowPlayer();
  EXPECT_EQ(map_->ViewX, 593);
  EXPECT_EQ(map_->FixedViewX, 597);
}

// A layer of 3 rows and 5 columns, every kind of tile and overlay in it.
MapEntrySpec DiamondMap() {
  MapEntrySpec spec = PlainMap(2000, 1000);
  TileLayerSpec layer{1, 3, 5, std::vector<TileSpec>(15)};
  const auto at = [&](int r, int c) -> TileSpec& {
    return layer.Tiles[size_t((r - 1) * 5 + c - 1)];
  };
  at(1, 1) = {700, 0, 1, 0, 0, 0};       // "700A"
  at(2, 1) = {701, 0, 1, 0, 0, 0};       // "701A", a row further: right and lower
  at(1, 2) = {700, 10000, 1, 13, 2, 0};  // "10013B" and its "_B" picture
  at(2, 2) = {0, 500, 0, 17, 1, 0};      // "517A": drawn 150 lower
  at(1, 3) = {0, 500, 0, 3, 1, 0};       // "503A"
  at(3, 1) = {0, 10100, 0, 0, 0, 0};     // "10100": 3 higher
  spec.TileLayer = layer;
  return spec;
}

TEST_F(MapTest, DiamondTilesAndOverlaysFollowTheirGeometry) {
  WritePictures({{"700A.bmp", FlatBmp(4, 4, 0xFF0000)},
                 {"701A.bmp", FlatBmp(4, 4, 0x00FC00)},
                 {"10013B.bmp", FlatBmp(4, 4, 0x0000FF)},
                 {"10013B_B.bmp", FlatBmp(4, 4, 0xFFFF00)},
                 {"517A.bmp", FlatBmp(4, 4, 0xFF00FF)},
                 {"503A.bmp", FlatBmp(4, 4, 0x00FCFF)},
                 {"10100.bmp", FlatBmp(4, 4, 0xFFFFFF)}});
  WriteMap(10001, DiamondMap());
  LoadMap(10001);
  ASSERT_EQ(map_->ViewX, 5 * 180 - 400 + 4);
  ASSERT_EQ(map_->Overlays.size(), 4u);
  EXPECT_EQ(map_->Overlays[0].Row, 1);
  EXPECT_EQ(map_->Overlays[0].Column, 2);
  EXPECT_EQ(map_->Overlays[3].Number, 4);
  EXPECT_EQ(map_->Overlays[3].Row, 3);

  map_->SetViewOrigin(0, -100);
  Canvas canvas(2000, 1000);
  map_->DrawTileLayer(canvas.Target());
  EXPECT_EQ(canvas.At(724, 101), 0xF800);  // row 1, column 1 of 5: (724 - view x, 1 - view y)
  EXPECT_EQ(canvas.At(724, 100), 0);
  EXPECT_EQ(canvas.At(904, 191), 0x07E0);  // row 2: 180 right, 90 lower
  EXPECT_EQ(canvas.At(544, 191), 0xF800);  // column 2: 180 left, 90 lower
  EXPECT_EQ(canvas.At(544, 44), 0xFFE0);   // its "_B" picture 147 above the tile
  EXPECT_EQ(canvas.At(724, 287), 0);       // overlays wait for the scene draw

  for (const TTileOverlay& overlay : map_->Overlays) {
    map_->DrawOverlayTile(canvas.Target(), overlay.Row, overlay.Column, 0, 0);
  }
  EXPECT_EQ(canvas.At(544, 191 - 144 + 1), 0x001F);  // "10013B", over its "_B" picture
  EXPECT_EQ(canvas.At(724, 287), 0xF81F);            // addend 17: 6 below the tile's line
  EXPECT_EQ(canvas.At(364, 137), 0x07FF);            // another addend: 144 above, 150 higher
  EXPECT_EQ(canvas.At(1084, 134), 0xFFFF);           // overlay 10100: 3 higher still
  EXPECT_EQ(canvas.At(1084, 138), 0);
  map_->DrawOverlayTile(canvas.Target(), 0, 40, 0, 0);  // outside the layer: nothing

  // The cut-scene variant draws bases and overlays together, shifted.
  Canvas movie(2000, 1000);
  map_->DrawTileLayerInMovie(movie.Target(), 10, 20);
  EXPECT_EQ(movie.At(734, 121), 0xF800);
  EXPECT_EQ(movie.At(554, 211), 0xF800);
  EXPECT_EQ(movie.At(554, 67 + 1), 0x001F);  // the overlay of a tile with a base
  EXPECT_EQ(movie.At(554, 64), 0);           // no "_B" picture in a cut-scene
  EXPECT_EQ(movie.At(734, 307), 0);          // nor the overlay of a tile without a base
}

TEST_F(MapTest, TheSailingMapShowsTheSeaEverywhere) {
  WritePictures({{"500A.bmp", FlatBmp(8, 8, 0x0000FF)}, {"1A.bmp", FlatBmp(8, 8, 0xFF0000)}});
  MapEntrySpec spec = PlainMap(2000, 2000);
  spec.TileLayer = TileLayerSpec{
      2, 2, 2, {{1, 9, 1, 0, 1, 0}, {2, 9, 1, 0, 1, 0}, {0, 9, 1, 0, 1, 0}, {4, 9, 1, 0, 1, 0}}};
  WriteMap(58001, spec);
  MapPlayer.SetScene(kSailingScene);
  LoadMap(58001);
  const int sea = cache_.FindPicIndex("500A");
  ASSERT_NE(sea, -1);
  EXPECT_EQ(map_->Tiles[1][1].BaseIndex, sea);
  EXPECT_EQ(map_->Tiles[2][2].BaseIndex, sea);
  EXPECT_EQ(map_->Tiles[2][1].BaseIndex, -1);
  EXPECT_TRUE(map_->Overlays.empty());
  EXPECT_EQ(map_->TilePictureNames, (std::vector<std::string>{"500A"}));

  map_->SetViewOrigin(0, 0);
  Canvas canvas(1000, 1000);
  map_->DrawSeaTiles(canvas.Target(), 0, 0);
  EXPECT_EQ(canvas.At(0, 0), 0x001F);
  EXPECT_EQ(canvas.At(0, 480), 0x001F);  // row 1, column 2: 480 lower
  EXPECT_EQ(canvas.At(480, 480), 0x001F);
  EXPECT_EQ(canvas.At(480, 0), 0);  // no tile there

  // Elsewhere the layer names its own pictures, and the sea is still "500A".
  MapPlayer.SetScene(10001);
  WriteMap(10001, spec);
  LoadMap(10001);
  EXPECT_NE(map_->Tiles[1][1].BaseIndex, sea);
  Canvas again(1000, 1000);
  map_->DrawSeaTiles(again.Target(), 5, 0);
  EXPECT_EQ(again.At(5, 0), 0x001F);
  EXPECT_EQ(map_->Tiles[1][1].BaseIndex, sea);
}

TEST_F(MapTest, ARepeatedTilePictureIsLoadedAndTintedOncePerMap) {
  WritePictures({{"700A.bmp", FlatBmp(4, 4, 0x404040)}});
  MapEntrySpec spec = PlainMap(2000, 1000);
  spec.TileLayer = TileLayerSpec{1, 3, 3, std::vector<TileSpec>(9, TileSpec{700, 0, 1, 0, 0, 0})};
  spec.Red = 16;
  WriteMap(10001, spec);
  LoadMap(10001);
  EXPECT_EQ(map_->TilePictureNames, (std::vector<std::string>{"700A"}));
  const int index = cache_.FindPicIndex("700A");
  EXPECT_EQ(cache_.GetPixel(index, 0, 0), Rgb565(0x504040));
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(map_->Tiles[r][c].BaseIndex, index);

  // A server scene change to a map of another colour tints the known picture again.
  spec.Red = 0;
  spec.Blue = 16;
  WriteMap(10002, spec);
  LoadMap(10002);
  EXPECT_EQ(cache_.GetPixel(index, 0, 0), Rgb565(0x404050));
  EXPECT_EQ(map_->TilePictureNames.size(), 1u);
}

TEST_F(MapTest, LargeLayersKeepEveryOverlayAndName) {
  std::vector<picwriters::Member> pictures{{"700A.bmp", FlatBmp(4, 4, 0x404040)}};
  for (int n = 0; n < 60; ++n) {
    pictures.push_back({std::to_string(100 + n) + "A.bmp", FlatBmp(4, 4, 0x808080)});
  }
  WritePictures(pictures);
  MapEntrySpec spec = PlainMap(2000, 1000);
  TileLayerSpec layer{1, 20, 20, {}};
  for (int i = 0; i < 400; ++i) layer.Tiles.push_back({700, uint16_t(100 + i % 60), 1, 0, 1, 0});
  spec.TileLayer = layer;
  WriteMap(10001, spec);
  LoadMap(10001);
  ASSERT_EQ(map_->Overlays.size(), 400u);
  EXPECT_EQ(map_->Overlays[399].Number, 400);
  EXPECT_EQ(map_->Overlays[399].Row, 20);
  EXPECT_EQ(map_->Overlays[399].Column, 20);
  for (const TTileOverlay& overlay : map_->Overlays) ASSERT_NE(overlay.PicIndex, -1);
  EXPECT_EQ(map_->TilePictureNames.size(), 61u);
}

TEST_F(MapTest, TheCutSceneGroundMovesWithThePanWhileAScenePlays) {
  WritePictures({}, {{"501.jpg", FlatJpeg(64, 64, kGreen)}});
  WriteMap(10001, PlainMap(1000, 800, {{501, 0, 0}}));
  LoadMap(10001);
  map_->MoviePanX = 10;
  map_->MoviePanY = 5;
  TFCtrl ctrl;  // the controller's cut-scene mode
  FCtrl = &ctrl;
  for (uint8_t mode : {0, 1, 2, 3, 4}) {
    ctrl.MovieMode = mode;
    ClearFrame();
    map_->DrawGroundInMovie(Frame());
    const bool shifted = mode == 1 || mode == 3 || mode == 4;
    EXPECT_EQ(Pixel(54, 0), shifted ? 0 : Rgb565(kGreen)) << int(mode);
    EXPECT_EQ(Pixel(53, 58), Rgb565(kGreen)) << int(mode);
  }
  FCtrl = nullptr;
}

TEST_F(MapTest, PaintGroundDecodesWithoutDrawing) {
  cache_.SetMemoryMode(kMemoryHalf);
  WritePictures({}, {{"501.jpg", FlatJpeg(128, 128, kGreen)}});
  MapEntrySpec spec = PlainMap(1000, 800, {{501, 0, 0}});
  spec.Objects = {{11501, 10, 10}};
  WriteMap(10001, spec);
  LoadMap(10001);
  map_->SetViewOrigin(64, 0);
  const int jpg = cache_.GetJpgIndex("501");
  ASSERT_FALSE(cache_.IsJpgTileDecoded(jpg, 1, 0));
  map_->PaintGround(Frame());
  EXPECT_TRUE(cache_.IsJpgTileDecoded(jpg, 1, 0));
  EXPECT_EQ(Pixel(0, 0), 0);
  EXPECT_EQ(map_->GroundObject(1).ViewX, 64);
}

TEST_F(MapTest, AMiniGameOrThePuzzleKeepsTheGroundUndrawn) {
  WritePictures({}, {{"501.jpg", FlatJpeg(64, 64, kGreen)}});
  WriteMap(10001, PlainMap(1000, 800, {{501, 0, 0}}));
  LoadMap(10001);
  testing_support::ScopedGlobal<TMiniGameNeighbours> miniGame(MiniGameNeighbours);
  MiniGameNeighbours.RunningOp = [] { return uint8_t{5}; };
  map_->DrawGround(Frame());
  EXPECT_EQ(Pixel(0, 0), 0);
  MiniGameNeighbours.RunningOp = nullptr;
  MapNeighbours.PuzzleActive = [] { return true; };
  map_->DrawGround(Frame());
  map_->DrawGroundInMovie(Frame());
  EXPECT_EQ(Pixel(0, 0), 0);
  MapNeighbours.PuzzleActive = nullptr;
  map_->DrawGround(Frame());
  EXPECT_EQ(Pixel(0, 0), Rgb565(kGreen));
}

TEST_F(MapTest, DeveloperViewsShowCellsRegionsObjectsAndSoundPoints) {
  MapEntrySpec spec = PlainMap(2000, 1000);
  spec.Walk[0][0] = '#';
  spec.Walk[2][2] = '~';
  spec.Regions = {{1, 300, 300, 400, 400}};
  spec.SoundPoints = {{30, 10, 1, 2}};
  spec.Objects = {{11501, 500, 100}};
  WriteMap(10001, spec);
  LoadMap(10001);
  map_->GroundObject(1).SrcW = 40;
  map_->GroundObject(1).SrcH = 40;
  map_->SetViewOrigin(0, 0);
  map_->GroundObject(1).SetView(0, 0);

  // The flag and the account kind are the frame's test step's to ask.
  map_->DrawTestViews(Frame());
  EXPECT_EQ(Pixel(2, 2), 0xF800);      // a blocked cell in red
  EXPECT_EQ(Pixel(42, 42), 0x07FF);    // water in aqua
  EXPECT_EQ(Pixel(22, 22), 0);         // open ground: nothing
  EXPECT_EQ(Pixel(350, 300), 0xFFE0);  // the region's frame
  EXPECT_EQ(Pixel(520, 100), 0x001F);  // the object's box
  EXPECT_EQ(Pixel(510, 91), 0x001F);   // its depth disc
  EXPECT_EQ(Pixel(560, 160), 0xF81F);  // the sound point's square: cells 28..32, 8..12

  // A view off the map's top-left corner: cells outside 1..900 are skipped.
  ClearFrame();
  map_->SetViewOrigin(-40, -40);
  map_->DrawWalkGrid(Frame());
  EXPECT_EQ(Pixel(42, 42), 0xF800);
  EXPECT_EQ(Pixel(2, 2), 0);
  map_->SetViewOrigin(17980, 17980);
  map_->DrawWalkGrid(Frame());
}

}  // namespace

}  // namespace ground_drawing_test
