// The sample game folder's maps through the real loaders, the map's creation steps and frame
// calls, and golden frames of the sample maps and a sea map.
#include "mapwriters/sample_maps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/golden_frame.h"
#include "common/scoped_global.h"
#include "graphics/wb_jil.h"
#include "map_fixture.h"
#include "platform/display.h"
#include "shell/CreationTable.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FrameLoop.h"
#include "shell/DZ_Reset.h"
#include "sound/SoundManage.h"
#include "support/big5_literal.h"
#include "world/CY_Door.h"
#include "world/GameFunctions.h"
#include "world/WorldTables.h"

namespace sample_maps_test {

namespace {

using testing_support::MapTest;
using testing_support::Rgb565;

// Gives each test a folder with the sample maps, the picture archives the maps draw from, and the
// two packs behind GroundWmg and WemWmg. Tests either load into the fixture's own map_ through
// LoadMap, or call InstallMap and CreateTableEntries to have the program's creation steps make the
// global Map.
class SampleMapsTest : public MapTest {
 protected:
  // The sample files must be written first, because the archives and packs below are opened from
  // that folder.
  SampleMapsTest() {
    EXPECT_TRUE(mapwriters::WriteSampleMaps(folder_.path()));
    cache_.LoadArchive("pic\\map.Jmg");
    cache_.LoadArchive("pic\\images_a01.Bmg");
    // The game's list files preload the door lights.
    cache_.LoadNames({"DoorLight", "SmallDoorLight"}, kMrgBmp, false, 0);
    // The fixture owns both packs; the globals only borrow the pointers, so they are valid no
    // longer than groundPack_ and wemPack_.
    groundPack_ = TCY_WmgData::Create("Data\\Ground.MMG");
    wemPack_ = TCY_WmgData::Create("Data\\Wem.MMG");
    GroundWmg = groundPack_.get();
    WemWmg = wemPack_.get();
    WriteScenes({{mapwriters::kSampleTownMap, 1}});
  }
  // Puts back global state that would outlive the test. The created objects are freed before their
  // entries are cleared, and FrameBuffer must not go on pointing into frame_, which dies with the
  // fixture.
  ~SampleMapsTest() override {
    FreeTableEntries();
    ClearCreationEntries();
    SoundNeighbours.MapExists = nullptr;
    FrameBuffer = nullptr;
  }

  // The player is placed before the load because the pictures fetched depend on where the player
  // stands: an object far away keeps the picture index -1. The view is centred last, once there is
  // a map to centre on.
  void EnterTown() {
    MapPlayer.SetScene(mapwriters::kSampleTownMap);
    MapPlayer.SetMapPosition(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
    LoadMap(mapwriters::kSampleTownMap);
    map_->CenterView(mapwriters::kSampleTownEntryX, mapwriters::kSampleTownEntryY);
  }

  // Looks for the picture log's "does not exist" text, so a picture that could not be found fails
  // the test even where no index is checked.
  bool NothingMissing() const {
    for (const std::string& line : picLog_) {
      if (line.find(" 不存在"_b5) != std::string::npos) return false;
    }
    return true;
  }

  void ExpectGolden(const std::string& name, uint64_t digest) {
    testing_support::ExpectGoldenFrame(frame_, name, digest);
  }
  // Draws the door's lights and answers the box of the pixels they changed.
  TRect DrawLightsChanging(TCY_Door& door) {
    const std::vector<uint16_t> before = frame_;
    door.DrawLights(*map_, Frame());
    // The box starts inside out, so the first changed pixel sets all four sides: a single change
    // at (5, 7) gives (5, 7)-(6, 8). Right and Bottom lie one past the last changed pixel.
    TRect box{800, 600, 0, 0};
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) {
        if (frame_[size_t(y) * 800 + x] == before[size_t(y) * 800 + x]) continue;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
               std::max(box.Bottom, y + 1)};
      }
    }
    // One changed pixel makes Right at least 1, so 0 means that the lights changed nothing, and
    // the inside-out start box is not handed on.
    return box.Right == 0 ? TRect{} : box;
  }
  static void ExpectAround(const TRect& box, int32_t x, int32_t y) {
    EXPECT_TRUE(box.Left <= x && x < box.Right && box.Top <= y && y < box.Bottom)
        << "(" << x << ", " << y << ") outside (" << box.Left << ", " << box.Top << ")-("
        << box.Right << ", " << box.Bottom << ")";
  }
};

TEST_F(SampleMapsTest, TheTownLoadsWithEverythingItHolds) {
  EnterTown();
  // Pieces count from 1. The test stops here on a wrong count, before it reads entries that might
  // not be filled.
  ASSERT_EQ(map_->PieceCount, 2);
  EXPECT_NE(map_->PiecePics[1], -1);
  EXPECT_NE(map_->PiecePics[2], -1);
  EXPECT_EQ(map_->Pieces[2].X, 1472);
  EXPECT_EQ(map_->MapName, "克蘭村"_b5);
  EXPECT_EQ(map_->AmbientRed, 32);
  EXPECT_EQ(map_->GridColumns, 148);
  EXPECT_EQ(map_->GridRows, 74);
  // WalkGrid is indexed by column, then row: 101 is a valid column of 148 but would be past the 74
  // rows.
  EXPECT_EQ(map_->WalkGrid[1][1], 1);          // the border
  EXPECT_EQ(map_->WalkGrid[101][41], 2);       // deep water
  EXPECT_EQ(map_->WalkGrid[101 + 12][41], 8);  // shallow water
  EXPECT_EQ(map_->WalkGrid[25][14], 4);        // the house
  EXPECT_EQ(map_->WalkGrid[61][10], 1);        // the wall
  EXPECT_EQ(map_->WalkGrid[40][40], 0);
  EXPECT_EQ(map_->SoundPointAt(40, 30), 1);   // the brook at the entry
  EXPECT_EQ(map_->SoundPointAt(100, 40), 2);  // the far one
  EXPECT_EQ(map_->RegionCount, 1);
  ASSERT_EQ(map_->GroundObjectCount, 4);
  EXPECT_EQ(map_->GroundObject(1).FrameCount, 4);     // the flag
  EXPECT_EQ(map_->GroundObject(2).DepthAnchor, 120);  // the tree
  EXPECT_EQ(map_->GroundObject(3).HalfTransparent, 1);
  for (int n = 1; n <= 3; ++n) EXPECT_NE(map_->GroundObject(n).PicIndex, -1) << n;
  EXPECT_EQ(map_->GroundObject(4).PicIndex, -1);  // the far tree waits for the player
  EXPECT_EQ(calls_.back(), "world map 10001");
  EXPECT_TRUE(NothingMissing());
  EXPECT_EQ(Logged(), "");
}

TEST_F(SampleMapsTest, TheTileMapHasItsDiamondLayer) {
  LoadMap(mapwriters::kSampleTileMap);
  EXPECT_EQ(map_->TileMode, 1);
  EXPECT_EQ(map_->TileRows, 3);
  EXPECT_EQ(map_->TileColumns, 3);
  ASSERT_EQ(map_->Overlays.size(), 2u);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_NE(map_->Tiles[r][c].BaseIndex, -1) << r << "," << c;
  for (const TTileOverlay& overlay : map_->Overlays) EXPECT_NE(overlay.PicIndex, -1);
  // Nine tiles and two overlays share four pictures, and each name is listed once.
  EXPECT_EQ(map_->TilePictureNames, (std::vector<std::string>{"700A", "700B", "10013B", "817A"}));
  EXPECT_EQ(calls_[1], "tile map 3x3 0");
  EXPECT_TRUE(NothingMissing());
}

TEST_F(SampleMapsTest, TheClientResetInTheGameMakesANewEmptyMap) {
  InstallMap();
  // Creates entry 34 alone, which is the one that makes Map.
  CreateTableEntries(34, 34);
  Map->LoadMap("Data\\10001.Map");
  const TMap* before = Map;
  TFCtrl ctrl;
  // ResetSession reads InGame through FCtrl, so the global has to point at this local object until
  // Restore is called.
  testing_support::ScopedGlobal useCtrl(FCtrl, &ctrl);
  ctrl.InGame = 0;
  ResetSession();
  EXPECT_EQ(Map, before);  // from the login screens the map stays
  ctrl.InGame = 1;
  ResetSession();
  ASSERT_NE(Map, nullptr);
  // A new map may be given the old one's address, so comparing pointers would prove nothing. The
  // loaded town had pieces, and their absence shows that the map was replaced.
  EXPECT_EQ(Map->PieceCount, 0);
  useCtrl.Restore();
  FreeTableEntries();
  EXPECT_EQ(Map, nullptr);
  ResetSteps.Clear();
}

TEST_F(SampleMapsTest, TheCreationStepsMakeThePacksTheMapAndTheDoorLights) {
  // The constructor has already set these globals. Clearing them means that the checks below can
  // only be met by packs the creation steps made; the fixture still owns its own.
  GroundWmg = WemWmg = nullptr;
  InstallMap();
  EXPECT_EQ(RegisteredCreationNumbers(), (std::vector<int>{13, 23, 25, 34}));
  // The range 1 to 48 spans the four registered numbers 13, 23, 25 and 34.
  CreateTableEntries(1, 48);
  ASSERT_NE(CY_Door, nullptr);
  ASSERT_NE(GroundWmg, nullptr);
  ASSERT_NE(WemWmg, nullptr);
  ASSERT_NE(Map, nullptr);
  EXPECT_TRUE(SoundNeighbours.MapExists());
  EXPECT_EQ(Map->SurfaceWidth, platform::kFrameWidth);
  Map->LoadMap("Data\\10001.Map");
  EXPECT_EQ(Map->PieceCount, 2);
  FreeTableEntries();
  EXPECT_EQ(Map, nullptr);
  EXPECT_EQ(GroundWmg, nullptr);
  EXPECT_EQ(CY_Door, nullptr);
  EXPECT_FALSE(SoundNeighbours.MapExists());

  // Without the packs the steps leave a line each in the error log, and the map is empty.
  ClearCreationEntries();
  std::filesystem::remove(folder_.path() / "Data" / "Ground.MMG");
  std::filesystem::remove(folder_.path() / "Data" / "Wem.MMG");
  // The entries were cleared above, so installing again registers each step once more rather than
  // twice. This time the pack files are gone when the steps run.
  InstallMap();
  CreateTableEntries(1, 48);
  EXPECT_EQ(GroundWmg, nullptr);
  EXPECT_NE(Logged().find("Data\\Ground.MMG"), std::string::npos);
  EXPECT_NE(Logged().find("Data\\Wem.MMG"), std::string::npos);
  Map->LoadMap("Data\\10001.Map");
  EXPECT_EQ(Map->PieceCount, 0);
}

TEST_F(SampleMapsTest, TheFrameDrawsTheGroundThenTheLightsOverIt) {
  EnterTown();
  TCY_Door door;
  door.AddLight("DoorLight", 800, 560, 13, 300, 24);
  Map = map_.get();
  CY_Door = &door;
  FrameBuffer = frame_.data();
  TFrameLoop frame;
  AddMapFramePhases(frame);
  // Blackens the frame between the ground and the lights. Pixel (10, 10) is then 0 although the
  // ground was drawn, and only what is drawn later can leave colour.
  frame.Add(TFramePhase::kWorldDraw, [&] { std::fill(frame_.begin(), frame_.end(), uint16_t{0}); });
  frame.Run(TFramePhase::kWorldDraw, TFramePhase::kWorldFront);
  // The world's own draw emptied the frame after the ground; the light came later.
  EXPECT_EQ(Pixel(10, 10), 0);
  EXPECT_NE(Pixel(399, 307), 0);  // the glow of the light's first frame
  // Both globals point at objects that end with this test or its fixture, so they are cleared
  // before anything else can follow them.
  Map = nullptr;
  CY_Door = nullptr;
}

TEST_F(SampleMapsTest, FlatBlocksComeBackExactlyFromAJpeg) {
  // Random block colours in the middle of their 5-6-5 steps.
  const int width = 256, height = 128;
  std::vector<uint32_t> rgb(size_t(width) * height);
  uint32_t seed = 12345;
  // The comma expression first advances the seed and then returns its upper 16 bits, because the
  // low bits of such a generator repeat after short periods. The fixed seed makes the picture the
  // same on each run.
  const auto next = [&seed] { return seed = seed * 1103515245 + 12345, seed >> 16; };
  for (int by = 0; by < height; by += 8) {
    for (int bx = 0; bx < width; bx += 8) {
      // Red and blue take 4, 12, ... 204, the middle of steps 8 wide; green takes 2, 6, ... 198,
      // the middle of steps 4 wide. A small rounding error in the JPEG then stays within the same
      // 5-6-5 step. The squares match JPEG's 8 by 8 blocks, so no block contains an edge.
      const uint32_t colour =
          (next() % 26 * 8 + 4) << 16 | (next() % 50 * 4 + 2) << 8 | (next() % 26 * 8 + 4);
      for (int y = by; y < by + 8; ++y)
        for (int x = bx; x < bx + 8; ++x) rgb[size_t(y) * width + x] = colour;
    }
  }
  TIJL_JpgToBmp jpg;
  ASSERT_TRUE(jpg.OpenStream(picwriters::MakeFlatJpeg(width, height, rgb)));
  // The second tint adds 32 to red, 8 to green and 16 to blue. These are whole steps, so the
  // colours stay mid-step, and the highest sums, 236, 206 and 220, neither clamp nor carry into
  // the next channel.
  for (uint32_t tint : {0u, 0x00200810u}) {
    std::vector<uint16_t> decoded(rgb.size());
    ASSERT_TRUE(jpg.DecodeRect16(decoded.data(), {0, 0, width, height}, tint));
    for (size_t i = 0; i < rgb.size(); ++i) {
      const uint32_t c = rgb[i];
      const uint32_t tinted = ((c >> 16) + (tint >> 16 & 0xFF)) << 16 |
                              ((c >> 8 & 0xFF) + (tint >> 8 & 0xFF)) << 8 |
                              ((c & 0xFF) + (tint & 0xFF));
      ASSERT_EQ(decoded[i], Rgb565(tinted)) << i << " tint " << tint;
    }
  }
}

TEST_F(SampleMapsTest, GoldenFrameOfTheTown) {
  // The scripted random value and the fixed FrameStamp below keep the picture the same from run to
  // run, as a stored digest requires.
  clock_.ScriptRandom({0});
  EnterTown();
  TCY_Door door;
  door.AddLight("DoorLight", 1000, 600, 13, 300, 24);
  FrameStamp = 10;
  map_->DrawGround(Frame());
  map_->DrawGroundObjectsByDepth(Frame());
  // The light shows over the door's point on the screen.
  const TRect light = DrawLightsChanging(door);
  // Lights are placed in map coordinates; subtracting the view origin gives the point on the
  // screen.
  ExpectAround(light, 1000 - map_->ViewX, 600 - map_->ViewY);
  ExpectGolden("town", 0x2cf47d7bf1a3b955);
}

TEST_F(SampleMapsTest, GoldenFrameOfTheTileMap) {
  LoadMap(mapwriters::kSampleTileMap);
  map_->DrawGround(Frame());
  // The overlays are drawn here one by one, after the ground, so that they lie over the base
  // tiles.
  for (const TTileOverlay& overlay : map_->Overlays) {
    map_->DrawOverlayTile(Frame(), overlay.Row, overlay.Column, 0, 0);
  }
  TCY_Door door;
  door.AddLight("SmallDoorLight", 500, 300, 4, 300, 24);
  const TRect light = DrawLightsChanging(door);
  ExpectAround(light, 500 - map_->ViewX, 300 - map_->ViewY);
  ExpectGolden("tiles", 0xc6db20f8ee95ba10);
}

TEST_F(SampleMapsTest, GoldenFrameOfASeaMap) {
  mapwriters::MapEntrySpec sea = testing_support::PlainMap(1152, 640, {{10103, 0, 0}});
  sea.TileLayer =
      mapwriters::TileLayerSpec{2, 3, 3, std::vector<mapwriters::TileSpec>(9, {1, 0, 1, 0, 0, 0})};
  // The nine tiles are listed row by row, so index 4 is row 2, column 2 of the 3 by 3 layer. Base
  // number 0 leaves that cell without a tile.
  sea.TileLayer->Tiles[4].BaseNumber = 0;  // an island in the middle
  sea.Red = 8;
  WriteMaps({{"58001.Map", mapwriters::MakeMapEntry(sea)}});
  MapPlayer.SetScene(kSailingScene);
  LoadMap(58001);
  // With this origin, screen x 600 is map x 700, inside the cell without a tile.
  map_->SetViewOrigin(100, 0);
  map_->DrawGround(Frame());
  // The sea's tiles are blue; the island's cell has no tile and shows the green ground.
  const auto green = [this](int x, int y) { return (Pixel(x, y) >> 5 & 0x3F) / 2; };
  const auto blue = [this](int x, int y) { return Pixel(x, y) & 0x1F; };
  EXPECT_GT(blue(200, 100), green(200, 100)) << "the sea";
  EXPECT_GT(green(600, 540), blue(600, 540)) << "the island";
  ExpectGolden("sea", 0xf02bcf1dfc9206f5);
}

}  // namespace

}  // namespace sample_maps_test
