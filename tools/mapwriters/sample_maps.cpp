/*
 * Builds the sample game's maps, ground objects and labelled placeholder pictures in memory and
 * writes them into a game folder as two packs and two picture archives. Small drawing functions
 * each return one finished JPEG or BMP as bytes, and other functions fill map specs with sizes,
 * walk grids, objects and tiles. The member lists then pair those bytes with file names, and the
 * writer at the end packs each list into its file. The parts are tied together only by numbers and
 * names: a piece, object or tile named in a map spec has its picture under the same number in the
 * lists, and nothing here checks that they agree. The functions share constants but no changing
 * state, so they can be called in any order.
 */
#include "mapwriters/sample_maps.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

#include "mapwriters/sample_home.h"
#include "mapwriters/walk_course.h"
#include "picwriters/placeholder_art.h"
#include "platform/files.h"
#include "support/big5_literal.h"

namespace mapwriters {
namespace {

// ---------------------------------------------------------------------------------------
// Placeholder art: flat colours and labels in 5 x 7 letters. Background colours lie in the
// middle of their 5-6-5 steps (red and blue 4 past a multiple of 8, green 2 past a multiple
// of 4), so that a JPEG of flat 8 x 8 blocks and a tint by multiples of 8 give back exactly
// the pixels meant.

using Art = picwriters::PlaceholderArt;

// Colours of the art (0xRRGGBB). Pure green is the bitmaps' transparent key; near black
// becomes the 16-bit value 1, which marks a half-transparent picture in its top-left pixel.
constexpr uint32_t kKey = 0x00FF00;
constexpr uint32_t kGrass = 0x3C7A2C;
constexpr uint32_t kMeadow = 0x4C8A34;
constexpr uint32_t kPath = 0x9C825C;
constexpr uint32_t kInk = 0x1C2214;
constexpr uint32_t kSand = 0xB4A26C;
constexpr uint32_t kFloor = 0x6C5A4C;
constexpr uint32_t kSea = 0x244A8C;
constexpr uint32_t kFoam = 0x8CBADC;
constexpr uint32_t kWhite = 0xECEAEC;
constexpr uint32_t kRedCloth = 0xCC2A24;
constexpr uint32_t kBark = 0x5C3A1C;
constexpr uint32_t kLeaves = 0x2C6A2C;
constexpr uint32_t kGlass = 0x8CCAEC;
constexpr uint32_t kGlow = 0xECD26C;
constexpr uint32_t kHalfTransparentMark = 0x000000;

constexpr uint16_t kTownPieces[] = {10101, 10102};
constexpr uint16_t kTilePiece = 10103;
// 1472 is 23 squares of 64 pixels, so the chequer ends on a whole square and the 8 x 8 blocks fit
// without a remainder.
constexpr int kTownPieceSize = 1472;  // above the size the cache decodes whole
constexpr int kTownWidth = 2 * kTownPieceSize;
constexpr int kTownHeight = kTownPieceSize;
constexpr int32_t kFlag = 11501, kTree = 11502, kGlassBox = 11503;

// A background piece: a chequer of 64-pixel squares with a path and its number written
// across it every 512 pixels.
std::string PieceJpeg(int width, int height, uint16_t number) {
  Art art(width, height, kGrass);
  // Even rows of squares start at x = 0 and odd rows at x = 64, both stepping by 128, so meadow
  // covers every other square and the grass fill shows through between.
  for (int y = 0; y < height; y += 64)
    for (int x = (y / 64 % 2) * 64; x < width; x += 128) art.Fill(x, y, 64, 64, kMeadow);
  // For the piece heights used here the band starts on a multiple of 8 (1472 / 2 - 32 = 704, 640 /
  // 2 - 32 = 288), so its edges do not cut through a JPEG block.
  art.Fill(0, height / 2 - 32, width, 64, kPath);
  for (int y = 64; y < height; y += 512)
    for (int x = 64; x < width; x += 512) art.Label(x, y, std::to_string(number), kInk, 8);
  return art.Jpeg();
}

std::vector<std::string> TownWalk() {
  // A cell is 20 x 20 pixels and a partly covered cell still counts, so the division rounds up:
  // 2944 / 20 = 147.2 gives 148 columns and 1472 / 20 = 73.6 gives 74 rows.
  const int columns = (kTownWidth + 19) / 20, rows = (kTownHeight + 19) / 20;
  std::vector<std::string> walk(size_t(rows), std::string(size_t(columns), '.'));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      char& cell = walk[size_t(r)][size_t(c)];
      // The lake is an ellipse centred on column 100, row 40, reaching 14 columns and 9 rows. The
      // limit 0.36 is 0.6 squared, so the deep part has 0.6 of those radii: along row 40, columns
      // 92 to 108 are deep and the water ends at columns 86 and 114.
      const double u = (c - 100) / 14.0, v = (r - 40) / 9.0;
      // The first matching case wins. The border comes first so that the map edge stays closed,
      // and deep water is tested before shallow because its cells satisfy both conditions.
      if (r == 0 || c == 0 || r == rows - 1 || c == columns - 1) {
        cell = '#';
      } else if (u * u + v * v <= 0.36) {
        cell = 'w';  // deep water: boats only
      } else if (u * u + v * v <= 1) {
        cell = '~';  // shallow water: walkers wade
      } else if (c >= 20 && c <= 30 && r >= 10 && r <= 16) {
        cell = 'N';  // a house
      } else if (c == 60 && r >= 5 && r <= 30) {
        cell = '#';  // a wall
      }
    }
  }
  // The course goes in last because it overwrites cells: its maze wall turns column 88, row 44
  // from shallow water into '#'. It reaches no further than column 140 and row 66, so the closed
  // border stays whole.
  AddWalkingCourse(walk);
  return walk;
}

// The four 48 x 64 frames lie under each other in one 48 x 256 picture. The cloth and its number
// sit 2 pixels lower in the second and fourth frames, which makes the flag wave.
std::string FlagStrip() {
  Art art(48, 4 * 64, kKey);
  for (int frame = 0; frame < 4; ++frame) {
    const int top = frame * 64;
    art.Fill(4, top + 4, 3, 58, kBark);
    art.Fill(7, top + 6 + (frame % 2) * 2, 36, 22, kRedCloth);
    art.Label(20, top + 12 + (frame % 2) * 2, std::to_string(frame + 1), kWhite);
  }
  return art.Bmp();
}

std::string TreePicture() {
  Art art(96, 128, kKey);
  art.Fill(40, 80, 16, 48, kBark);
  // The crown is drawn after the trunk and reaches down to row 92, so it hides the trunk's top,
  // which starts at row 80.
  art.Ellipse(4, 0, 88, 92, kLeaves);
  art.Label(36, 40, "TREE", kWhite);
  return art.Bmp();
}

std::string GlassPicture() {
  Art art(64, 64, kKey);
  art.Fill(4, 4, 56, 56, kGlass);
  art.Label(18, 28, "GLASS", kInk);
  // The body starts at (4, 4), so the corner pixel would otherwise hold the transparent key. The
  // mark has to be set after the key fill and covers that one pixel only.
  art.Fill(0, 0, 1, 1, kHalfTransparentMark);
  return art.Bmp();
}

std::string SeaTile() {
  Art art(480, 480, kSea);
  // The foam lines run from y = 30 to y = 450. The next tile's first line would come at 480 + 30 =
  // 510, again 60 further, so tiles stacked vertically keep an even pattern.
  for (int y = 30; y < 480; y += 60) art.Fill(0, y, 480, 4, kFoam);
  art.Label(216, 224, "500A", kWhite, 2);
  return art.Bmp();
}

std::string DiamondTile(uint32_t rgb, std::string_view name) {
  Art art(362, 181, kKey);
  art.Diamond(rgb);
  art.Label(166, 86, name, kInk);
  return art.Bmp();
}

// The colour fills the whole rectangle, so with a colour other than the key no transparent pixel
// is left.
std::string OverlayPicture(int width, int height, uint32_t rgb, std::string_view name) {
  Art art(width, height, kKey);
  art.Fill(0, 0, width, height, rgb);
  art.Label(4, 4, name, kWhite);
  return art.Bmp();
}

// A glow that swells and fades over the frames, each numbered.
std::string LightStrip(int width, int frames) {
  const int height = width;
  Art art(width, height * frames, kKey);
  for (int frame = 0; frame < frames; ++frame) {
    // The size rises from a quarter of the width to three quarters and falls back symmetrically.
    // With width 60 and 13 frames it is 15 at frame 0, 45 at frame 6 and 15 at frame 12; width 40
    // and 4 frames give 10, 20, 20, 10. The max keeps a single frame from dividing by zero.
    const int grow =
        width / 4 + (width / 2) * std::min(frame, frames - 1 - frame) / std::max(frames / 2, 1);
    // The glow is centred across and stands on the bottom edge of its own frame, so it grows
    // upwards and never spills into the next one.
    art.Ellipse((width - grow) / 2, frame * height + height - grow, grow, grow, kGlow);
    art.Label(2, frame * height + 2, std::to_string(frame + 1), kWhite);
  }
  return art.Bmp();
}

// A house background: floor boards, a wall band along the top and its number.
std::string HomePieceJpeg(uint16_t number, uint32_t boards) {
  Art art(kSampleHomeWidth, kSampleHomeHeight, boards);
  for (int y = 0; y < kSampleHomeHeight; y += 64) art.Fill(0, y, kSampleHomeWidth, 8, kFloor);
  // The wall band is painted over the floor lines at 0, 64, 128 and 192, so it must follow the
  // loop. The numbers start at 320, below the band.
  art.Fill(0, 0, kSampleHomeWidth, 256, kSand);
  for (int y = 320; y < kSampleHomeHeight; y += 512)
    art.Label(64, y, std::to_string(number), kInk, 8);
  return art.Jpeg();
}

// A utensil picture: its colour, a dark outline and its name.
std::string FurniturePicture(const SampleFurniture& f, bool turned) {
  // The width comes from the furniture entry and the height is shared. Only the lowest 120 rows
  // are painted and the rest stays transparent; the colour lies 2 pixels inside the dark box,
  // which leaves the outline.
  const int width = SampleFurnitureWidth(f);
  Art art(width, kSampleFurnitureHeight, kKey);
  art.Fill(0, kSampleFurnitureHeight - 120, width, 120, kInk);
  art.Fill(2, kSampleFurnitureHeight - 118, width - 4, 116, f.Rgb);
  art.Label(4, kSampleFurnitureHeight - 110, f.Label, kWhite);
  if (turned) art.Label(4, kSampleFurnitureHeight - 96, "T", kWhite);
  return art.Bmp();
}

}  // namespace

MapEntrySpec SampleHome() {
  MapEntrySpec home;
  home.Width = kSampleHomeWidth;
  home.Height = kSampleHomeHeight;
  // Only the first home piece is placed here, while SampleMapPieces draws a picture for each of
  // them.
  home.Pieces = {{kSampleHomePieces[0], 0, 0}};
  // All cells are open. This division rounds down, unlike the one in TownWalk, so a home size that
  // is no multiple of 20 would leave a strip without cells.
  home.Walk.assign(size_t(kSampleHomeHeight / 20), std::string(size_t(kSampleHomeWidth / 20), '.'));
  home.Name = "HOME";
  return home;
}

MapEntrySpec SampleTown() {
  MapEntrySpec town;
  town.Width = kTownWidth;
  town.Height = kTownHeight;
  town.Pieces = {{kTownPieces[0], 0, 0}, {kTownPieces[1], kTownPieceSize, 0}};
  town.Walk = TownWalk();
  // The second point lies on cell (100, 40), the middle of the lake in TownWalk, with sound 3 and
  // a reach of six cells.
  town.SoundPoints = {kSampleTownBrookPoint, {100, 40, 3, 6}};
  // Each entry is an object number and its pixel position. The same numbers name the .wem members
  // in SampleGroundObjects and the .bmp members in SampleMapPictures, so a new object needs an
  // entry in both.
  town.Objects = {{kFlag, 700, 400}, {kTree, 900, 420}, {kGlassBox, 560, 520}, {kTree, 2600, 1200}};
  town.Regions = {{1, 1800, 500, 2300, 1000}};
  town.Name = "克蘭村"_b5;
  // The tint values are multiples of 8, as the art colours above expect for exact pixels.
  town.Red = 32;
  town.Green = 16;
  town.Blue = 0;
  return town;
}

MapEntrySpec SampleTileMap() {
  MapEntrySpec map;
  map.Width = 1100;
  map.Height = 600;
  map.Pieces = {{kTilePiece, 0, 0}};
  // 600 / 20 = 30 rows and 1100 / 20 = 55 columns, written as plain numbers: change them together
  // with the map size.
  map.Walk.assign(30, std::string(55, '.'));
  map.Name = "TILES";
  map.Blue = 16;
  TileLayerSpec layer;
  layer.Mode = 1;
  layer.Rows = 3;
  layer.Columns = 3;
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) {
      TileSpec tile;
      tile.BaseNumber = 700;
      // The base letter alternates like a chessboard: row 1, column 1 gives 1 (700A), row 1,
      // column 2 gives 2 (700B).
      tile.BaseLetter = static_cast<uint8_t>((r + c) % 2 + 1);
      // These two assignments replace the whole tile, so they must follow the defaults. The
      // picture number is the sum of the second and fourth values, 10000 + 13 = 10013 and 800 + 17
      // = 817, and the fifth value is the letter, 2 for B and 1 for A.
      if (r == 2 && c == 2) tile = {700, 10000, 1, 13, 2, 5};  // "10013B" with its "_B"
      if (r == 3 && c == 1) tile = {700, 800, 2, 17, 1, 3};    // "817A", drawn low
      // Tiles are stored row by row, and their count has to match Rows times Columns, here nine.
      layer.Tiles.push_back(tile);
    }
  }
  map.TileLayer = layer;
  return map;
}

std::vector<picwriters::Member> SampleMapEntries() {
  // Each member is named after its map number. The mission, quiz, area and castle maps repeat the
  // tile map, and the special floor repeats the home, so a change to either spec reaches all its
  // copies.
  return {{std::to_string(kSampleTownMap) + ".Map", MakeMapEntry(SampleTown())},
          {std::to_string(kSampleTileMap) + ".Map", MakeMapEntry(SampleTileMap())},
          {std::to_string(kSampleMissionMap) + ".Map", MakeMapEntry(SampleTileMap())},
          {std::to_string(kSampleQuizHall) + ".Map", MakeMapEntry(SampleTileMap())},
          {std::to_string(kSampleAreaHall) + ".Map", MakeMapEntry(SampleTileMap())},
          {std::to_string(kSampleCastleMap) + ".Map", MakeMapEntry(SampleTileMap())},
          {std::to_string(kSampleHomeMap) + ".Map", MakeMapEntry(SampleHome())},
          {std::to_string(kSampleSpecialFloorMap) + ".Map", MakeMapEntry(SampleHome())}};
}

std::vector<picwriters::Member> SampleGroundObjects() {
  // The sizes are those of the whole bitmaps in SampleMapPictures: the flag's 256 is its full
  // strip of 4 frames of 64, not one frame.
  WemSpec flag{kFlag, 0, 3, 4, 150, 48, 256, 255, 3, std::nullopt};
  WemSpec tree{kTree, 0, 6, 1, 0, 96, 128, 255, 3, uint8_t{0}};
  WemSpec glass{kGlassBox, 0, 3, 1, 0, 64, 64, 255, 3, std::nullopt};
  return {{std::to_string(kFlag) + ".wem", MakeWem(flag)},
          {std::to_string(kTree) + ".wem", MakeWem(tree)},
          {std::to_string(kGlassBox) + ".wem", MakeWem(glass)}};
}

std::vector<picwriters::Member> SampleMapPieces() {
  std::vector<picwriters::Member> pieces;
  for (uint16_t number : kTownPieces) {
    pieces.push_back(
        {std::to_string(number) + ".jpg", PieceJpeg(kTownPieceSize, kTownPieceSize, number)});
  }
  // 1152 x 640 is 18 x 10 whole squares, slightly more than the 1100 x 600 map it lies under.
  pieces.push_back({std::to_string(kTilePiece) + ".jpg", PieceJpeg(1152, 640, kTilePiece)});
  // One floor colour for each home piece, taken by the same index. Adding a home piece needs a
  // colour here too, or the loop reads past the end.
  constexpr uint32_t kBoards[] = {0x8C6A4C, 0x7C7A5C, 0x6C6A7C};
  for (size_t n = 0; n < std::size(kSampleHomePieces); ++n) {
    pieces.push_back({std::to_string(kSampleHomePieces[n]) + ".jpg",
                      HomePieceJpeg(kSampleHomePieces[n], kBoards[n])});
  }
  return pieces;
}

std::vector<picwriters::Member> SampleMapPictures() {
  std::vector<picwriters::Member> pictures = {
      {std::to_string(kFlag) + ".bmp", FlagStrip()},
      {std::to_string(kTree) + ".bmp", TreePicture()},
      {std::to_string(kGlassBox) + ".bmp", GlassPicture()},
      {"500A.bmp", SeaTile()},
      {"700A.bmp", DiamondTile(kSand, "700A")},
      {"700B.bmp", DiamondTile(kFloor, "700B")},
      {"10013B.bmp", OverlayPicture(120, 150, kBark, "10013B")},
      {"10013B_B.bmp", OverlayPicture(160, 40, kInk, "B")},
      {"817A.bmp", OverlayPicture(60, 40, kLeaves, "817A")},
      {"DoorLight.bmp", LightStrip(60, 13)},
      {"SmallDoorLight.bmp", LightStrip(40, 4)},
  };
  // Each piece of furniture gives a plain and a turned picture under separate numbers. Nothing
  // removes duplicates, so a number used twice in these lists would give two members of the same
  // name.
  for (const SampleFurniture& f : kSampleFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  for (const SampleFurniture& f : kSampleMakingFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  for (const SampleFurniture& f : kSampleStoreFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  for (const SampleFurniture& f : kSampleStallFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  for (const SampleFurniture& f : kSampleHouseholdFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  for (const SampleFurniture& f : kSampleServiceFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  for (const SampleFurniture& f : kSampleWindowFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  for (const SampleFurniture& f : kSampleMaidFurniture) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  // The fish bowl's world: seven fish strips (four frames across, two rows: facing left and
  // right), the food and its four frames under each other; the food counter's icon; the
  // portrait's four frames and their "a" versions.
  for (int kind = 1; kind <= 7; ++kind) {
    const std::string name = "fish_0" + std::to_string(kind);
    // Both sizes divide evenly into the frames: kind 1 is 176 x 44, so a frame is 44 x 22, and
    // kind 7 is 272 x 68 with frames of 68 x 34. Only red changes with the kind, from 0x4C to
    // 0xAC, without overflowing its byte.
    pictures.push_back({name + ".bmp", OverlayPicture(160 + 16 * kind, 40 + 4 * kind,
                                                      0x3C6CAC + 0x100000 * kind, name)});
  }
  pictures.push_back({"FishFood.bmp", OverlayPicture(8, 32, 0xAC8A3C, "F")});
  pictures.push_back({"2821.bmp", OverlayPicture(30, 30, 0xAC8A3C, "2821")});
  for (int frame = 1; frame <= 4; ++frame) {
    const std::string name = "Portrait" + std::to_string(frame);
    pictures.push_back({name + ".bmp", OverlayPicture(227, 170, 0x8C6A3C, name)});
    pictures.push_back({name + "a.bmp", OverlayPicture(227, 170, 0x6C4A2C, name + "a")});
  }
  for (const SampleFurniture& f : kSampleCoverings) {
    pictures.push_back({std::to_string(f.Picture) + ".bmp", FurniturePicture(f, false)});
    // A turned number of 0 means that the covering has no turned view; without the test a "0.bmp"
    // would be added.
    if (f.TurnedPicture != 0)
      pictures.push_back({std::to_string(f.TurnedPicture) + ".bmp", FurniturePicture(f, true)});
  }
  return pictures;
}

bool WriteSampleMaps(const std::filesystem::path& folder) {
  std::error_code ignored;
  // Errors here are dropped because the file writes below decide the result. Folders that already
  // exist are no error.
  std::filesystem::create_directories(folder / "Data", ignored);
  std::filesystem::create_directories(folder / "pic", ignored);
  const auto write = [&](const char* name, const std::string& bytes) {
    return platform::ReplaceFileAtomically(folder / name, bytes);
  };
  // The chain stops at the first failed write, and later files are then neither built nor written.
  // The earlier ones stay in place, so after false the folder can hold a mix of new and old files.
  return write("Data/Ground.MMG", picwriters::MakePack(SampleMapEntries())) &&
         write("Data/Wem.MMG", picwriters::MakePack(SampleGroundObjects())) &&
         write(kSamplePieceArchive, picwriters::MakeArchive(SampleMapPieces())) &&
         write(kSamplePictureArchive, picwriters::MakeArchive(SampleMapPictures()));
}

}  // namespace mapwriters
