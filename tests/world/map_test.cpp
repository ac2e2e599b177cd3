// The map model and the map pack reader.
#include "world/CY_Map.h"

#include <gtest/gtest.h>

#include "map_fixture.h"
#include "support/big5_literal.h"

namespace map_test {

namespace {

using mapwriters::MakeMapEntry;
using mapwriters::MapEntrySpec;
using mapwriters::ObjectSpec;
using mapwriters::PieceSpec;
using mapwriters::SoundPointSpec;
using testing_support::MapTest;
using testing_support::PlainMap;

// A map with one of everything; its walk grid is 3 columns of 2 rows.
MapEntrySpec FullMap() {
  MapEntrySpec spec;
  spec.Width = 2000;
  spec.Height = 1000;
  spec.Pieces = {{501, 40, 60}, {502, 800, 0}, {503, 0, 600}};
  // Each art character stands for one cell value: '.' 0, '#' 1, 'w' 2, 'N' 4, '~' 8 and 'x' 16, as
  // the expected cells in the next test show.
  spec.Walk = {".#w", "N~x"};
  spec.SoundPoints = {{10, 10, 7, 2}, {11, 11, 8, 3}};
  // Id 0 still counts as a record and is placed, and -3 needs X to be read as signed.
  spec.Objects = {{11501, 100, 200}, {0, 5, 6}, {11502, -3, 900}};
  // The unused fields hold 0xEE here and -1 below, values that would show up in their neighbours
  // if a field were read at a wrong offset.
  spec.Unused1 = 0xEE;
  spec.Unused2 = 0xEE;
  spec.Regions = {{4, 10, 20, 30, 40}};
  spec.Name = "克蘭村"_b5;
  spec.Unused3 = -1;
  spec.Unused4 = -1;
  spec.Red = 24;
  spec.Green = 16;
  spec.Blue = 8;
  return spec;
}

TEST_F(MapTest, ReadsEveryFieldOfAnEntry) {
  WriteMap(10001, FullMap());
  LoadMap(10001);

  ASSERT_EQ(map_->PieceCount, 3);
  EXPECT_EQ(map_->Pieces[1].X, 0);  // the first piece lies at (0, 0) whatever it says
  EXPECT_EQ(map_->Pieces[1].Y, 0);
  EXPECT_EQ(map_->Pieces[1].PicId, 501);
  EXPECT_EQ(map_->Pieces[2].X, 800);
  EXPECT_EQ(map_->Pieces[3].Y, 600);
  EXPECT_EQ(map_->PieceNames, (std::vector<std::string>{"501", "502", "503"}));
  EXPECT_EQ(map_->Width, 2000);
  EXPECT_EQ(map_->Height, 1000);

  // Stored column by column: the art's rows are the cells' rows.
  EXPECT_EQ(map_->GridColumns, 3);
  EXPECT_EQ(map_->GridRows, 2);
  const uint8_t cells[3][2] = {{0, 4}, {1, 8}, {2, 16}};
  for (int c = 1; c <= 3; ++c)
    for (int r = 1; r <= 2; ++r)
      EXPECT_EQ(map_->WalkGrid[c][r], cells[c - 1][r - 1]) << c << "," << r;
  EXPECT_EQ(map_->WalkGrid[4][1], 1);  // beyond the stored columns and rows: blocked
  EXPECT_EQ(map_->WalkGrid[1][3], 1);

  ASSERT_EQ(map_->SoundPointCount, 2);
  EXPECT_EQ(map_->SoundPoints[2].Sound, 8);
  EXPECT_EQ(map_->SoundPoints[2].Radius, 3);
  EXPECT_EQ(map_->GroundObjectRecordCount, 3);
  EXPECT_EQ(map_->GroundObjectNames, (std::vector<std::string>{"11501", "0", "11502"}));
  ASSERT_EQ(map_->GroundObjectRecords.size(), 3u);
  EXPECT_EQ(map_->GroundObjectRecords[2].X, -3);
  EXPECT_EQ(map_->GroundObjectCount, 3);  // placed, undescribed without a Wem pack
  EXPECT_EQ(map_->GroundObject(1).X, 100);
  EXPECT_EQ(map_->GroundObject(1).ObjectNumber, 1601);
  ASSERT_EQ(map_->RegionCount, 1);
  EXPECT_EQ(map_->Regions[1].Number, 4);
  EXPECT_EQ(map_->Regions[1].Bottom, 40);
  EXPECT_EQ(map_->MapName, "克蘭村"_b5);
  EXPECT_EQ(map_->AmbientRed, 24);
  EXPECT_EQ(map_->AmbientGreen, 16);
  EXPECT_EQ(map_->AmbientBlue, 8);
  // The colour is packed with red highest and blue lowest: 24 is 0x18, 16 is 0x10 and 8 is 0x08.
  EXPECT_EQ(map_->AmbientColour(), 0x00181008u);
  EXPECT_EQ(map_->TileMode, 0);  // the entry ends right after the colour
  EXPECT_EQ(calls_, (std::vector<std::string>{"fight count 0", "hide tile map", "hide world map"}));
  EXPECT_EQ(Logged(), "");
}

TEST_F(MapTest, ANarrowMapIsCentredOnWholeCells) {
  struct Case {
    int32_t width, height, offsetX, offsetY;
  };
  // The offset is half the free space, cut down to a multiple of 20. For 759 that is 41 / 2 = 20,
  // one cell; for 790 it is 5, less than a cell, so 0; for height 300 it is 150, which becomes
  // 140.
  const Case cases[] = {
      {600, 400, 100, 100},         {790, 600, 0, 0},   {800, 600, 0, 0},
      {1000, 300, 0, 140},          {759, 559, 20, 20}, {-1000, 600, 900, 0},
      {INT32_MIN, 0, 1 << 30, 300},  // held far off the screen
  };
  for (const Case& c : cases) {
    WriteMap(10001, PlainMap(c.width, c.height));
    LoadMap(10001);
    EXPECT_EQ(map_->ScreenOffsetX, c.offsetX) << c.width;
    EXPECT_EQ(map_->ScreenOffsetY, c.offsetY) << c.height;
  }
}

TEST_F(MapTest, CellAttributesByMapPoint) {
  MapEntrySpec spec = PlainMap(600, 400);  // offsets 100, 100
  spec.Walk[0][0] = 'w';
  spec.Walk[0][1] = '~';
  WriteMap(10001, spec);
  LoadMap(10001);
  struct Case {
    int32_t x, y;
    uint8_t value;
  };
  // A point is taken relative to the offset and divided by 20, rounding up, so cells count from 1:
  // 120 - 100 = 20 is column 1, 21 is column 2 and 0 is column 0. Column 31 lies in the grid but
  // past the 30 stored ones and is blocked, whereas column 901 is outside the 900-cell grid and
  // answers 0.
  const Case cases[] = {
      {120, 120, 2},  // column 1
      {121, 120, 8},  // column 2
      {100, 120, 0},  // column 0: no map cell
      {101, 101, 2},  // the first pixel of cell (1, 1)
      {120, 101, 2},
      {120, 100, 0},
      {700, 500, 0},    // column 30, row 20: open ground
      {701, 120, 1},    // beyond the stored columns
      {18100, 120, 1},  // column 900
      {18101, 120, 0},  // column 901
      {INT32_MIN, INT32_MAX, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(map_->GetCellAttr(c.x, c.y), c.value) << c.x << "," << c.y;
}

TEST_F(MapTest, AClearedMapIsBlockedEverywhere) {
  WriteMap(10001, FullMap());
  LoadMap(10001);
  map_->ClearMap();
  EXPECT_EQ(map_->PieceCount, 0);
  EXPECT_EQ(map_->SoundPointCount, 0);
  EXPECT_EQ(map_->GroundObjectCount, 0);
  EXPECT_EQ(map_->RegionCount, 0);
  EXPECT_EQ(map_->MapName, "");
  EXPECT_EQ(map_->Width, 0);
  for (int c = 0; c <= TMap::kGridCells; c += 37)
    for (int r = 0; r <= TMap::kGridCells; r += 41) ASSERT_EQ(map_->WalkGrid[c][r], 1);
  EXPECT_EQ(map_->GetCellAttr(20, 20), 1);
}

TEST_F(MapTest, ATileLayerSetsTheModeAndADiamondLayerTheView) {
  MapEntrySpec spec = PlainMap(1000, 600, {{1, 0, 0}});
  spec.TileLayer = mapwriters::TileLayerSpec{1, 2, 5, {}};
  WriteMap(10001, spec);
  // An origin of (33, 44) set before the load tells whether LoadMap places the view itself: mode 1
  // replaces it, mode 2 leaves it.
  map_->SetViewOrigin(33, 44);
  LoadMap(10001);
  EXPECT_EQ(map_->TileMode, 1);
  EXPECT_EQ(map_->TileRows, 2);
  EXPECT_EQ(map_->TileColumns, 5);
  EXPECT_EQ(map_->ViewX, 5 * 180 - 400 + 4);
  EXPECT_EQ(map_->ViewY, 0);
  // Entry 0 is the fight count call, and the tile map is told columns before rows, the reverse of
  // the layer's order.
  EXPECT_EQ(calls_[1], "tile map 5x2 0");

  spec.TileLayer->Mode = 2;
  WriteMap(10001, spec);
  map_->SetViewOrigin(33, 44);
  LoadMap(10001);
  EXPECT_EQ(map_->TileMode, 2);
  EXPECT_EQ(map_->ViewX, 33);
}

TEST_F(MapTest, TheHomeMapShowsThePicturesOfThePlayersFloor) {
  struct Case {
    uint16_t map;
    uint8_t floorState;
    int32_t picture;
  };
  // Map 10000 goes by the floor state: 1, 2 and 3 each choose a picture, while 0 and 4 keep 777,
  // the entry's own. Map 10001 keeps it even with state 2.
  const Case cases[] = {
      {10000, 0, 777},   {10000, 1, 10005}, {10000, 2, 10004},
      {10000, 3, 10000}, {10000, 4, 777},   {10001, 2, 777},
  };
  MapPlayer.SetHomeFloor(3);
  for (const Case& c : cases) {
    uint8_t asked = 99;
    // The function refers to locals of this pass, so it has to be installed anew before each
    // LoadMap.
    MapNeighbours.FloorState = [&](uint8_t floor) {
      asked = floor;
      return c.floorState;
    };
    WriteMap(c.map, PlainMap(900, 700, {{777, 0, 0}, {777, 800, 0}}));
    LoadMap(c.map);
    ASSERT_EQ(map_->PieceCount, 2);
    EXPECT_EQ(map_->Pieces[1].PicId, c.picture) << c.map << " " << int(c.floorState);
    EXPECT_EQ(map_->Pieces[2].PicId, c.picture);
    EXPECT_EQ(map_->PieceNames[1], std::to_string(c.picture));
    if (c.map == 10000) {
      EXPECT_EQ(asked, 3);
    }
  }
}

TEST_F(MapTest, CenterViewKeepsTheViewOnTheMap) {
  struct Case {
    int32_t x, y, viewX, viewY;
  };
  // The view is the point less half the screen, 400 and 300, held within 0 to 1200 and 0 to 400.
  // Overshooting on the right gives 1180 (1900 - 400 = 1500 is too far), but 1600 - 400 = 1200
  // just fits and stays 1200. The bottom has no such margin: 950 - 300 = 650 becomes 400.
  const Case cases[] = {
      {1900, 950, 1180, 400},  // near the right and bottom edges: 20 short of the right edge
      {100, 100, 0, 0},       {400, 300, 0, 0},       {401, 301, 1, 1},
      {1000, 500, 600, 200},  {1600, 700, 1200, 400},
  };
  WriteMap(10001, PlainMap(2000, 1000));
  LoadMap(10001);
  for (const Case& c : cases) {
    map_->CenterView(c.x, c.y);
    EXPECT_EQ(map_->ViewX, c.viewX) << c.x;
    EXPECT_EQ(map_->ViewY, c.viewY) << c.y;
  }
  WriteMap(10001, PlainMap(700, 500));
  LoadMap(10001);
  map_->CenterView(600, 450);  // a map smaller than the surface
  EXPECT_EQ(map_->ViewX, 0);
  EXPECT_EQ(map_->ViewY, 0);
  map_->CenterView(INT32_MAX, INT32_MIN);
  EXPECT_EQ(map_->ViewX, 0);
}

TEST_F(MapTest, FollowPlayerMovesTheViewWithThePlayer) {
  WriteMap(10001, PlainMap(2000, 1000));
  LoadMap(10001);
  struct Case {
    int32_t startX, startY, dx, dy, screenX, screenY;
    uint8_t moved;
    int32_t viewX, viewY;
  };
  // The result is a bit set: 1 for a move across, 2 for one up or down, 3 for both. Here the right
  // limit is the full 1200, without the 20 pixels CenterView leaves. A step that is cut short
  // still counts as a move: from 2 by -4 the view goes to 0 and answers 1, but from 0 it answers
  // 0.
  const Case cases[] = {
      {100, 100, 4, 0, 400, 300, 1, 104, 100},    // right at the middle of the screen
      {100, 100, 4, 0, 399, 300, 0, 100, 100},    // still left of the middle
      {100, 100, -4, -3, 400, 300, 3, 96, 97},    // left and up
      {2, 100, -4, 0, 100, 300, 1, 0, 100},       // held at the left edge
      {1198, 100, 4, 0, 500, 300, 1, 1200, 100},  // held at the right edge (width - 800)
      {100, 399, 0, 5, 300, 300, 2, 100, 400},    // held at the bottom edge
      // Already at an edge the view stays and tells so: the player's screen position takes
      // the step, so the player walks on into the half screen at the map's edge.
      {0, 100, -4, 0, 100, 300, 0, 0, 100},
      {1200, 100, 4, 0, 500, 300, 0, 1200, 100},
      {100, 0, 0, -5, 300, 300, 0, 100, 0},
      {100, 400, 3, 5, 400, 300, 1, 103, 400},
  };
  for (const Case& c : cases) {
    map_->SetViewOrigin(c.startX, c.startY);
    MapPlayer.SetStep(c.dx, c.dy);
    MapPlayer.SetScreenPosition(c.screenX, c.screenY);
    EXPECT_EQ(map_->FollowPlayer(), c.moved) << c.startX << " " << c.dx;
    EXPECT_EQ(map_->ViewX, c.viewX) << c.startX << " " << c.dx;
    EXPECT_EQ(map_->ViewY, c.viewY) << c.startY << " " << c.dy;
  }

  // A passenger moves with its driver's step.
  map_->SetViewOrigin(100, 100);
  MapPlayer.SetStep(0, 0);
  // The passenger's own step is 0, so the 6 pixels can only be the driver's; FollowPlayer also
  // leaves them behind as the player's own step, as the check of Step() shows.
  MapPlayer.SetDriverStep(TPoint{6, 0});
  MapPlayer.SetScreenPosition(400, 300);
  EXPECT_EQ(map_->FollowPlayer(), 1);
  EXPECT_EQ(map_->ViewX, 106);
  EXPECT_EQ(MapPlayer.Step(), (TPoint{6, 0}));

  // In scenes 12056..12061 the view stays.
  MapPlayer.SetScene(12058);
  // The driver's step of 6 has not been taken back, so it is the scene that holds the view at 106.
  EXPECT_EQ(map_->FollowPlayer(), 0);
  EXPECT_EQ(map_->ViewX, 106);
}

TEST_F(MapTest, TheFirstSoundPointHoldingTheCellWins) {
  MapEntrySpec spec = PlainMap(2000, 1000);
  spec.SoundPoints = {{10, 10, 1, 2}, {12, 12, 2, 2}};
  WriteMap(10001, spec);
  LoadMap(10001);
  struct Case {
    int32_t x, y;
    int point;
  };
  // A point holds a square of cells: those at most its radius away in column and in row. (8, 8) is
  // a corner of the first square; (12, 12) lies in both and goes to point 1; (13, 13) is 3 from
  // the first and so goes to point 2. (9, 13) is 3 rows from one and 3 columns from the other,
  // which gives 0.
  const Case cases[] = {{8, 8, 1},   {12, 12, 1}, {10, 8, 1},  {7, 10, 0},
                        {13, 13, 2}, {14, 14, 2}, {15, 14, 0}, {9, 13, 0}};
  for (const Case& c : cases) EXPECT_EQ(map_->SoundPointAt(c.x, c.y), c.point) << c.x << "," << c.y;

  // A map narrower than the screen: cells count from its shifted corner.
  spec.Width = 600;
  spec.Height = 400;
  WriteMap(10001, spec);
  LoadMap(10001);
  // The offset of 100 is 5 cells, so cell 13 on the screen is cell 8 of the map, while 8 becomes
  // 3, out of reach.
  EXPECT_EQ(map_->SoundPointAt(8 + 5, 8 + 5), 1);
  EXPECT_EQ(map_->SoundPointAt(8, 8), 0);
}

TEST_F(MapTest, CountsBeyondTheModelKeepTheLimitAndTheLaterFields) {
  // The grow function raises one count past its limit and check looks at what was kept. The name
  // and colour tested after each case show that the surplus was read past and did not spill into
  // the fields that follow it.
  struct Case {
    std::string name;
    void (*grow)(MapEntrySpec&);
    void (*check)(const TMap&);
  };
  const Case cases[] = {
      {"25 pieces",
       [](MapEntrySpec& s) {
         for (int i = 0; i < 25; ++i) s.Pieces.push_back({uint16_t(600 + i), uint16_t(i), 0});
       },
       [](const TMap& m) {
         EXPECT_EQ(m.PieceCount, 20);
         EXPECT_EQ(m.Pieces[20].PicId, 619);
         EXPECT_EQ(m.PieceNames.size(), 20u);
       }},
      {"901 columns",
       [](MapEntrySpec& s) {
         s.Walk.assign(3, std::string(901, '.'));
         s.Walk[1][899] = '~';
       },
       [](const TMap& m) {
         EXPECT_EQ(m.GridColumns, 900);
         EXPECT_EQ(m.WalkGrid[900][2], 8);
       }},
      {"901 rows",
       [](MapEntrySpec& s) {
         s.Walk.assign(901, "...");
         s.Walk[899][2] = 'x';
       },
       [](const TMap& m) {
         EXPECT_EQ(m.GridRows, 900);
         EXPECT_EQ(m.WalkGrid[3][900], 16);
         EXPECT_EQ(m.WalkGrid[4][900], 1);
       }},
      {"300 sound points",
       [](MapEntrySpec& s) {
         s.SoundPoints.assign(300, SoundPointSpec{1, 2, 3, 4});
       },
       [](const TMap& m) { EXPECT_EQ(m.SoundPointCount, 255); }},
      {"400 ground objects",
       [](MapEntrySpec& s) {
         for (int i = 0; i < 400; ++i) s.Objects.push_back({11000 + i, int16_t(i), 0});
       },
       [](const TMap& m) {
         // The bounds differ: the record count and the names cover all 400, while the stored
         // records and the placed objects stop at 350.
         EXPECT_EQ(m.GroundObjectRecordCount, 400);
         EXPECT_EQ(m.GroundObjectRecords.size(), 350u);
         EXPECT_EQ(m.GroundObjectNames.size(), 400u);  // the name list keeps every record
         EXPECT_EQ(m.GroundObjectNames.back(), "11399");
         EXPECT_EQ(m.GroundObjectCount, 350);
       }},
      {"40 x 40 tiles",
       [](MapEntrySpec& s) {
         mapwriters::TileLayerSpec layer{2, 40, 40, {}};
         // Each number holds its row and column, so swapped indices would be noticed.
         for (int r = 1; r <= 40; ++r)
           for (int c = 1; c <= 40; ++c)
             layer.Tiles.push_back({uint16_t(r * 100 + c), 0, 1, 0, 0, 0});
         s.TileLayer = layer;
       },
       [](const TMap& m) {
         EXPECT_EQ(m.TileMode, 2);
         EXPECT_EQ(m.TileRows, 37);
         EXPECT_EQ(m.TileColumns, 37);
         EXPECT_EQ(m.Tiles[37][37].BaseNumber, 3737);
         // 201 comes out right only if the tiles for columns 38 to 40 of row 1 are skipped before
         // row 2 begins.
         EXPECT_EQ(m.Tiles[2][1].BaseNumber, 201);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapEntrySpec spec = PlainMap(2000, 1000);
    spec.Name = "AFTER";
    spec.Red = 8;
    spec.Green = 16;
    spec.Blue = 24;
    c.grow(spec);
    WriteMap(10001, spec);
    LoadMap(10001);
    c.check(*map_);
    EXPECT_EQ(map_->MapName, "AFTER");
    EXPECT_EQ(map_->AmbientBlue, 24);
  }
}

TEST_F(MapTest, AMissingEntryGivesAClearedMapAndOneLogLine) {
  // A full map is loaded first, so that anything left over from it would be seen after the failed
  // load.
  WriteMap(10001, FullMap());
  LoadMap(10001);
  ASSERT_EQ(map_->PieceCount, 3);

  LoadMap(10002);  // the pack's directory answers offset 0 and size 0
  EXPECT_EQ(map_->PieceCount, 0);
  EXPECT_EQ(map_->Width, 0);
  EXPECT_EQ(map_->GroundObjectCount, 0);
  EXPECT_TRUE(map_->GroundObjectNames.empty());
  EXPECT_EQ(map_->GetCellAttr(30, 30), 1);
  const std::string log = Logged();
  EXPECT_NE(log.find("LoadMap: no entry 10002.Map in Data\\Ground.MMG"), std::string::npos) << log;
  EXPECT_EQ(log.find("10001"), std::string::npos);

  GroundWmg = nullptr;  // no pack at all
  LoadMap(10001);
  EXPECT_EQ(map_->PieceCount, 0);
}

TEST_F(MapTest, ACutEntryKeepsWhatWasReadBefore) {
  const std::string entry = MakeMapEntry(FullMap());
  for (size_t cut = 0; cut < entry.size(); ++cut) {
    map_->ClearMap();
    EXPECT_FALSE(map_->ReadEntry(entry.substr(0, cut), "10001")) << cut;
    EXPECT_EQ(map_->PieceCount, 0) << cut;  // pieces are placed once the entry is read
  }
  map_->ClearMap();
  EXPECT_TRUE(map_->ReadEntry(entry, "10001"));
  EXPECT_EQ(map_->PieceCount, 3);

  // Cut inside the sound points: the grid read before stays.
  map_->ClearMap();
  // Width and height take 4 bytes each, the piece count 1, the three pieces 6 each, the grid size
  // 4 and the 3 x 2 cells 1 each: 37 bytes up to the end of the grid.
  const size_t gridEnd = 4 + 4 + 1 + 3 * 6 + 4 + 6;
  EXPECT_FALSE(map_->ReadEntry(entry.substr(0, gridEnd + 5), "10001"));
  EXPECT_EQ(map_->WalkGrid[3][2], 16);
  EXPECT_EQ(map_->SoundPointCount, 0);
}

TEST_F(MapTest, EachMapKeepsItsOwnGroundObjectRecords) {
  MapEntrySpec near = PlainMap(2000, 1000);
  near.Objects = {{11501, 100, 100}};
  MapEntrySpec far = PlainMap(2000, 1000);
  far.Objects = {{11502, 1900, 900}, {11503, 10, 10}};
  WriteMaps({{"10001.Map", MakeMapEntry(near)}, {"10002.Map", MakeMapEntry(far)}});
  auto movie = std::make_unique<TMap>();  // the cut-scene player's own map
  LoadMap(10001);
  // The second map is loaded after the first, so records shared between the two would show up in
  // map_ as two entries instead of one.
  movie->LoadMap("Data\\10002.Map");
  ASSERT_EQ(map_->GroundObjectRecords.size(), 1u);
  EXPECT_EQ(map_->GroundObjectRecords[0].Id, 11501);
  EXPECT_EQ(map_->GroundObjectNames, (std::vector<std::string>{"11501"}));
  EXPECT_EQ(movie->GroundObjectRecords.size(), 2u);
}

TEST_F(MapTest, ObjectPicturesLoadNearThePlayerOrAllAtOnceInKinds4And6) {
  WritePictures({{"11501.bmp", testing_support::FlatBmp(40, 40, 0x404040)},
                 {"11502.bmp", testing_support::FlatBmp(40, 40, 0x404040)}});
  WriteWems({{"11501.wem", mapwriters::MakeWem({11501, 0, 1, 1, 0, 40, 40, 255, 3, {}})},
             {"11502.wem", mapwriters::MakeWem({11502, 0, 1, 1, 0, 40, 40, 255, 3, {}})}});
  MapEntrySpec spec = PlainMap(3000, 3000);
  spec.Objects = {{11501, 100, 100}, {11502, 2500, 2500}};
  spec.Red = 16;
  WriteMap(10001, spec);
  WriteScenes({{10001, 1}, {10004, 4}, {10006, 6}});

  MapPlayer.SetScene(10001);
  // Object 1 is 100 pixels from the player on both axes and object 2 is 2300 away, past both 800
  // and 600.
  MapPlayer.SetMapPosition(200, 200);
  LoadMap(10001);
  EXPECT_NE(map_->GroundObject(1).PicIndex, -1);  // within 800 x 600 of the player
  EXPECT_EQ(map_->GroundObject(2).PicIndex, -1);
  EXPECT_EQ(calls_.back(), "world map 10001");

  // Lazy loading once the player is within 400 x 300 of an edge.
  MapPlayer.SetMapPosition(2100, 2100);
  map_->FollowPlayer();
  EXPECT_EQ(map_->GroundObject(2).PicIndex, -1);
  // Object 2 starts at 2500: from (2100, 2200) that is exactly 400 across and 300 down. From 2100
  // it was 400 down, too far, though the 800 x 600 range used on loading would have taken it.
  MapPlayer.SetMapPosition(2100, 2200);
  map_->FollowPlayer();
  const int index = map_->GroundObject(2).PicIndex;
  ASSERT_NE(index, -1);
  // The map's red of 16 is added to the picture's: 0x40 + 0x10 = 0x50.
  EXPECT_EQ(cache_.GetPixel(index, 0, 0), testing_support::Rgb565(0x504040));  // tinted

  for (uint16_t scene : {10004, 10006}) {
    // Releasing the pictures first makes each pass load them again, and with the player at (0, 0)
    // nearness to object 2 cannot be the reason.
    map_->ReleaseGroundObjectPictures(false);
    MapPlayer.SetScene(scene);
    MapPlayer.SetMapPosition(0, 0);
    LoadMap(10001);
    EXPECT_NE(map_->GroundObject(2).PicIndex, -1) << scene;
    EXPECT_EQ(cache_.GetPixel(map_->GroundObject(2).PicIndex, 5, 5),
              testing_support::Rgb565(0x504040));
    EXPECT_EQ(calls_.back(), "hide world map");
  }
}

TEST_F(MapTest, ChangeMapWaitsStopsTheMusicAndForgetsTheOldPictures) {
  WritePictures({{"11501.bmp", testing_support::FlatBmp(8, 8, 0x808080)},
                 {"700A.bmp", testing_support::FlatBmp(8, 8, 0x808080)}});
  WriteWems({{"11501.wem", mapwriters::MakeWem({11501, 0, 0, 1, 0, 8, 8, 255, 3, {}})}});
  MapEntrySpec first = PlainMap(1000, 1000, {{1, 0, 0}});
  first.Objects = {{11501, 10, 10}};
  first.TileLayer = mapwriters::TileLayerSpec{1, 1, 1, {{700, 0, 1, 0, 0, 0}}};
  // The second map has no objects or tiles, so nothing in it could load the old pictures again.
  MapEntrySpec second = PlainMap(3000, 2000);
  WriteMaps({{"10001.Map", MakeMapEntry(first)}, {"10002.Map", MakeMapEntry(second)}});
  LoadMap(10001);
  const int object = map_->GroundObject(1).PicIndex;
  ASSERT_NE(object, -1);
  ASSERT_EQ(map_->TilePictureNames, (std::vector<std::string>{"700A"}));

  calls_.clear();
  const uint32_t start = clock_.GetTickCount();
  map_->ChangeMap(10002, 2900, 1900);
  EXPECT_EQ(clock_.GetTickCount() - start, 200u);
  EXPECT_EQ(calls_.front(), "hide house forms");
  // Asking the cache by name tells that the picture itself is gone, beyond the object's slot
  // having been reset.
  EXPECT_EQ(cache_.FindPicIndex("11501"), -1);  // released
  EXPECT_EQ(cache_.FindPicIndex("700A"), -1);
  EXPECT_TRUE(map_->TilePictureNames.empty());
  EXPECT_EQ(map_->Width, 3000);
  // 2900 - 400 = 2500 is beyond 3000 - 800 = 2200, so the right edge gives 2180; 1900 - 300 = 1600
  // is held at 1400.
  EXPECT_EQ(map_->ViewX, 3000 - 800 - 20);
  EXPECT_EQ(map_->ViewY, 2000 - 600);
}

}  // namespace

}  // namespace map_test
