/*
 * Reads a map entry from the ground pack into pieces, walk grid, sound points, ground objects,
 * regions and an optional tile layer, and draws that ground. The entry is read first, then its
 * piece pictures are loaded and their cache indices noted, then the ground objects are placed.
 * ViewX and ViewY tie the rest together: CenterView sets them, FollowPlayer scrolls them, and the
 * drawing passes subtract them from map positions and hand them to the objects. Pictures live in a
 * shared cache, and the name lists kept here decide what is released on a map change.
 */
#include "world/CY_Map.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "graphics/CY_WMG.h"
#include "graphics/kx_draw.h"
#include "graphics/pic_support.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "platform/clock.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_FormServices.h"
#include "shell/DZ_Game.h"
#include "shell/MiniGameNeighbours.h"
#include "sound/SoundManage.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/ui_display.h"
#include "world/AC_SceneData.h"
#include "world/GameFunctions.h"
#include "world/MapNeighbours.h"
#include "world/se_GroundObj.h"

TMap* Map = nullptr;
// Both packs may be null: without this one a map counts as not found, and without WemWmg the
// ground objects are placed but get no data from their .wem members.
TCY_WmgData* GroundWmg = nullptr;
TCY_WmgData* WemWmg = nullptr;

const std::array<std::string_view, 5> ExpansionPackNames = {
    "擴充一"_b5, "擴充二"_b5, "擴充三"_b5, "擴充四"_b5, "擴充五"_b5,
};

namespace {

constexpr std::string_view kGroundPack = "Data\\Ground.MMG";
constexpr std::string_view kWemPack = "Data\\Wem.MMG";
constexpr uint8_t kFiveInARow = 18;
constexpr uint32_t kWarningMs = 3000;

// The file name of a Windows-style path without its extension.
std::string_view MemberName(std::string_view path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view StripExtension(std::string_view name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

bool InTileRange(int row, int column) {
  return row >= 1 && row <= TMap::kMaxTiles && column >= 1 && column <= TMap::kMaxTiles;
}

// Number 500 with letter 1 gives "500A"; a letter outside 1..6 adds nothing, leaving "500".
std::string BaseTileName(const TMapTile& tile) {
  std::string name = std::to_string(tile.BaseNumber);
  if (tile.BaseLetter >= 1 && tile.BaseLetter <= 6)
    name += static_cast<char>('A' + tile.BaseLetter - 1);
  return name;
}

std::string OverlayTileName(const TMapTile& tile) {
  // The addend is added to the number before it becomes text, so 10000 with addend 13 and letter 2
  // gives "10013B". The sum is an int and cannot wrap at 65,535.
  std::string name = std::to_string(int{tile.OverlayNumber} + tile.OverlayAddend);
  if (tile.OverlayLetter >= 1 && tile.OverlayLetter <= 4) {
    name += static_cast<char>('A' + tile.OverlayLetter - 1);
  }
  return name;
}

// Overlays that carry a second picture drawn with the layer, under the figures.
bool HasBackPicture(const TMapTile& tile) {
  const uint16_t n = tile.OverlayNumber;
  return (n == 10000 || n == 11000 || n == 60000) &&
         (tile.OverlayAddend == 13 || tile.OverlayAddend == 14) &&
         (tile.OverlayLetter == 2 || tile.OverlayLetter == 3);
}

uint8_t MemoryMode() {
  // Without a main form the mode counts as full memory.
  return Form1 ? Form1->MemoryMode : uint8_t{kFullMemory};
}

}  // namespace

TMap::TMap(int32_t surfaceWidth, int32_t surfaceHeight)
    : SurfaceWidth(surfaceWidth), SurfaceHeight(surfaceHeight) {
  GroundObjects.reserve(kMaxGroundObjects + 1);
  // The objects are made once and reused from map to map. Slots are handed out from 1, hence the
  // one extra; slot 0 stays unused.
  for (int n = 0; n <= kMaxGroundObjects; ++n) {
    GroundObjects.push_back(std::make_unique<TGroundObj>(*this, kFirstObjectNumber + n));
  }
  ClearMap();
}

TMap::~TMap() {
  // Clearing the map keeps GroundObjectNames, which the release after it still needs to find the
  // pictures.
  ClearMap();
  ReleaseGroundObjectPictures(true);
}

// ---------------------------------------------------------------------------------------
// Loading

void TMap::ReadPackEntry(std::string_view path) {
  ClearMap();
  // The last map's records must not survive an entry that cannot be read.
  GroundObjectRecords.clear();
  GroundObjectNames.clear();
  // For "Data\10000.Map" the member is "10000.Map" and the number text "10000", which ReadEntry
  // compares with the home's number.
  const std::string_view member = MemberName(path);
  const std::string numberText(StripExtension(member));
  std::string entry;
  bool found = false;
  if (GroundWmg) {
    TCY_WmgFile pack(*GroundWmg, kGroundPack);
    found = pack.ReadMember(member, entry);
  }
  if (found) {
    ReadEntry(entry, numberText);
  } else {
    // The pack would otherwise hand out its first bytes as the entry of offset 0.
    WriteErrorLog("LoadMap: no entry " + std::string(member) + " in " + std::string(kGroundPack));
  }
}

// The indices are looked up after loading because a picture has none until the cache holds it.
// Slots above PieceCount, and pieces whose picture is missing, hold -1.
void TMap::TakePiecePictures() {
  LoadPiecePictures();
  PiecePics.fill(-1);
  for (int n = 1; n <= PieceCount; ++n) {
    PiecePics[n] = CachePicDB ? CachePicDB->GetJpgIndex(std::to_string(Pieces[n].PicId)) : -1;
  }
}

// The pack is opened once for the whole list. Objects are added in record order to a cleared map,
// so object i belongs to record i - 1; FollowPlayer relies on that pairing.
void TMap::AddRecordedGroundObjects() {
  std::unique_ptr<TCY_WmgFile> wem;
  if (WemWmg) wem = std::make_unique<TCY_WmgFile>(*WemWmg, kWemPack);
  for (const TGroundObjRecord& record : GroundObjectRecords) {
    AddGroundObject(record.X, record.Y, std::to_string(record.Id), wem.get());
  }
}

// Shares the reading and placing steps with LoadMap, but frees no cached pictures, tints no object
// pictures up front, and leaves the fight count and the other windows alone.
void TMap::LoadViewMap(std::string_view path) {
  ReadPackEntry(path);
  TakePiecePictures();
  AddRecordedGroundObjects();
}

void TMap::LoadMap(std::string_view path) {
  ReadPackEntry(path);
  // The old JPGs must go before TakePiecePictures loads the new ones; freeing them later would
  // leave PiecePics pointing at pictures no longer cached. While five in a row runs they are kept.
  if (CachePicDB && RunningMiniGame() != kFiveInARow) CachePicDB->FreeAllJpgs();
  Call(MapNeighbours.ResetFightCount);
  TakePiecePictures();
  const uint8_t kind = PlayerSceneKind();
  // Scene kinds 4 and 6 load the object pictures up front in the ambient colour. FollowPlayer
  // later loads those whose index is still -1 as the player comes near.
  if (kind == 4 || kind == 6) TintGroundObjectPictures(AmbientColour());
  AddRecordedGroundObjects();

  // In short memory mode the tile map and the world map are neither shown nor hidden.
  if (MemoryMode() == kShortMemory) return;
  const bool fiveInARow = RunningMiniGame() == kFiveInARow;
  // Five in a row holds back the showing but not the hiding: a map of another tile mode hides the
  // tile map even while the game runs. The record count goes over as its low byte, so 300 records
  // are passed as 44.
  if (TileMode == 1 && !fiveInARow) {
    Call(MapNeighbours.SetTileMap, TileColumns, TileRows,
         static_cast<uint8_t>(GroundObjectRecordCount & 0xFF));
  } else if (TileMode != 1) {
    Call(MapNeighbours.HideTileMap);
  }
  if (kind == 1 && !fiveInARow) {
    Call(MapNeighbours.ShowWorldScene, MapPlayer.SceneId());
  } else if (kind != 1) {
    Call(MapNeighbours.HideWorldMap);
  }
}

// Reads the fields strictly in file order and returns false at the first one cut short, keeping
// what was stored before it. The pieces wait in a local list until the end, so an entry cut short
// has none, and the ground passes, which stop at a PieceCount of 0, draw nothing.
bool TMap::ReadEntry(std::string_view entry, std::string_view numberText) {
  TByteReader in(entry);
  Width = in.I32();
  Height = in.I32();
  if (in.Short()) return false;
  // A map narrower (lower) than the screen is centred on whole cells.
  if (ScreenWidth > Width) ScreenOffsetX = MapCoord((int64_t{ScreenWidth} - Width) / 2 / 20 * 20);
  // With a screen 600 high and a map of 450, half the difference is 75, which the integer division
  // cuts down to 60, or three whole cells of 20.
  if (ScreenHeight > Height) {
    ScreenOffsetY = MapCoord((int64_t{ScreenHeight} - Height) / 2 / 20 * 20);
  }
  ClearPieceNames();

  // Records beyond the model's limits are read past and dropped, so that the fields after
  // them stay in place.
  std::vector<TMapPiece> pieces;
  const uint8_t pieceCount = in.U8();
  for (int i = 0; i < pieceCount; ++i) {
    TMapPiece piece;
    piece.PicId = in.U16();
    piece.X = in.U16();
    piece.Y = in.U16();
    if (in.Short()) return false;
    if (i < kMaxPieces) pieces.push_back(piece);
  }

  const uint16_t columns = in.U16();
  const uint16_t rows = in.U16();
  if (in.Short()) return false;
  GridColumns = std::min<int32_t>(columns, kGridCells);
  GridRows = std::min<int32_t>(rows, kGridCells);
  for (int c = 1; c <= columns; ++c) {
    const std::string_view column = in.Bytes(rows);
    if (in.Short()) return false;
    // The file stores the grid column by column, counted from 0, while WalkGrid counts from 1.
    // Cells the entry does not cover keep the 1 that ResetWalkGrid gave them.
    if (c <= kGridCells) std::copy_n(column.begin(), GridRows, WalkGrid[c].begin() + 1);
  }

  const uint16_t soundPoints = in.U16();
  for (int i = 1; i <= soundPoints; ++i) {
    TSoundPoint point;
    point.X = in.U16();
    point.Y = in.U16();
    point.Sound = in.U8();
    point.Radius = in.U8();
    if (in.Short()) return false;
    // The count moves along with the stored point, so it covers complete points and stays at
    // kMaxSoundPoints while surplus ones are read past.
    if (i <= kMaxSoundPoints) SoundPoints[static_cast<size_t>(SoundPointCount = i)] = point;
  }

  GroundObjectRecords.clear();
  GroundObjectNames.clear();
  GroundObjectRecordCount = in.U16();
  for (int i = 0; i < GroundObjectRecordCount; ++i) {
    TGroundObjRecord record;
    record.Id = in.I32();
    record.X = in.I16();
    record.Y = in.I16();
    if (in.Short()) return false;
    if (i < kMaxGroundObjects) GroundObjectRecords.push_back(record);
    // Names are kept even for records beyond the object limit, so their pictures too are tinted
    // and released with the rest.
    GroundObjectNames.push_back(std::to_string(record.Id));
  }

  in.Skip(2);
  const uint8_t regions = in.U8();
  for (int i = 1; i <= regions; ++i) {
    TMapRegion region;
    region.Number = in.U8();
    region.Left = in.U16();
    region.Top = in.U16();
    region.Right = in.U16();
    region.Bottom = in.U16();
    if (in.Short()) return false;
    Regions[static_cast<size_t>(i)] = region;
    // Set after the region is stored, so an entry that ends inside a region leaves that one
    // uncounted.
    RegionCount = static_cast<uint8_t>(i);
  }

  const std::string_view name = in.ShortString(9);
  in.Skip(8);
  const std::string_view ambient = in.Bytes(3);
  if (in.Short()) return false;
  MapName = std::string(name);
  AmbientRed = static_cast<uint8_t>(ambient[0]);
  AmbientGreen = static_cast<uint8_t>(ambient[1]);
  AmbientBlue = static_cast<uint8_t>(ambient[2]);

  // The tile layer is an optional tail of the entry; a map without it gets mode 0. Here the row
  // count comes before the column count, the reverse of the walk grid's order.
  if (in.Remaining() > 0) {
    ClearTileLayer();
    TileMode = in.U8();
    const uint8_t tileRows = in.U8();
    const uint8_t tileColumns = in.U8();
    TileRows = std::min<uint8_t>(tileRows, kMaxTiles);
    TileColumns = std::min<uint8_t>(tileColumns, kMaxTiles);
    for (int r = 1; r <= tileRows; ++r) {
      for (int c = 1; c <= tileColumns; ++c) {
        TMapTile tile;
        tile.BaseNumber = in.U16();
        tile.OverlayNumber = in.U16();
        tile.BaseLetter = in.U8();
        tile.OverlayAddend = in.U8();
        tile.OverlayLetter = in.U8();
        tile.OverlayDepth = in.I32();
        if (in.Short()) return false;
        if (InTileRange(r, c)) Tiles[r][c] = tile;
      }
    }
    if (TileMode == 1) {
      // With 12 columns and a surface 800 wide this gives 2160 - 400 + 4 = 1764, near the top tile
      // that DiamondBase puts at 1991. ChangeMap replaces it through CenterView.
      ViewX = TileColumns * 180 - SurfaceWidth / 2 + 4;
      ViewY = 0;
    }
  } else {
    TileMode = 0;
  }

  // Map 10000 is the home: its pictures follow the state of the player's floor.
  const bool home = numberText == std::to_string(kHouseTemplateScene);
  // States 1 to 3 give all the home's pieces the same picture; 0 or another value keeps the
  // numbers from the entry.
  const uint8_t floorState = home ? PlayerFloorSizeKind() : 0;
  for (TMapPiece& piece : pieces) {
    if (floorState == 1) piece.PicId = 10005;
    if (floorState == 2) piece.PicId = 10004;
    if (floorState == 3) piece.PicId = 10000;
    AddPiece(piece.X, piece.Y, piece.PicId);
    // The name is taken after the substitution, because LoadPiecePictures loads by name and
    // TakePiecePictures looks up by PicId, and the two must agree.
    PieceNames.push_back(std::to_string(piece.PicId));
  }
  // Comes last because the tile pictures are tinted with the ambient colour, which must have been
  // read by then.
  if (TileMode != 0) PrepareTileLayer();
  return true;
}

void TMap::ChangeMap(int32_t number, int32_t x, int32_t y) {
  Call(MapNeighbours.HideHouseForms);
  platform::GetClock().Sleep(100);
  StopMusic();
  platform::GetClock().Sleep(100);
  // The old object pictures must be released before LoadMap, which replaces the name list needed
  // to find them. The view is centred last because that needs the new map's size and pieces.
  ReleaseGroundObjectPictures(true);
  ReleaseTilePictures();
  LoadMap("Data\\" + std::to_string(number) + ".Map");
  CenterView(x, y);
}

// Empties the model without releasing pictures and without touching the view. The walk grid goes
// back to 1, not 0, and the ground objects are cleared but stay allocated.
void TMap::ClearMap() {
  ClearPieces();
  ResetWalkGrid();
  ClearSoundPoints();
  ClearGroundObjects();
  Width = 0;
  Height = 0;
  GridColumns = 0;
  GridRows = 0;
  RegionCount = 0;
  ScreenOffsetX = 0;
  ScreenOffsetY = 0;
  MapName.clear();
  ClearTileLayer();
}

void TMap::AddPiece(int32_t x, int32_t y, int32_t picId) {
  if (PieceCount >= kMaxPieces) return;
  ++PieceCount;
  // The first piece goes to the map's origin whatever position the entry gives it. CenterView
  // moves it later in scene kinds 9 and 11.
  Pieces[PieceCount] = PieceCount == 1 ? TMapPiece{0, 0, picId} : TMapPiece{x, y, picId};
}

void TMap::SetViewOrigin(int32_t x, int32_t y) {
  ViewX = x;
  ViewY = y;
}

void TMap::CenterView(int32_t x, int32_t y) {
  // One axis: the view's origin that puts `at` in the middle, held inside the map; the
  // horizontal clamp stops 20 pixels short of the right edge.
  const auto centre = [](int64_t at, int64_t half, int64_t size, int64_t surface, int64_t margin) {
    // With half 400, size 2000, surface 800 and margin 20, a point at 300 gives 0, one at 1000
    // gives 600, and one at 1900 gives 2000 - 800 - 20 = 1180. A map no larger than the surface
    // gives 0 at this last step.
    if (at - half <= 0) return int64_t{0};
    if (at + half <= size) return at - half;
    return surface < size ? size - surface - margin : int64_t{0};
  };
  ViewX = MapCoord(centre(x, HalfScreenWidth, Width, SurfaceWidth, 20));
  ViewY = MapCoord(centre(y, HalfScreenHeight, Height, SurfaceHeight, 0));
  const uint8_t kind = PlayerSceneKind();
  // In scene kinds 9 and 11 the first piece is moved so that its picture is centred on the given
  // point, though not beyond the map's top or left edge. It is drawn from a view of its own, which
  // starts equal to the normal one and which FollowPlayer then scrolls at half speed.
  if ((kind == 9 || kind == 11) && PieceCount >= 1) {
    FixedViewX = ViewX;
    FixedViewY = ViewY;
    const int picture = PiecePics[1];
    const int pictureWidth = CachePicDB ? CachePicDB->GetJpgWidth(picture) : 0;
    const int pictureHeight = CachePicDB ? CachePicDB->GetJpgHeight(picture) : 0;
    FixedX = MapCoord(std::max<int64_t>(0, int64_t{x} - pictureWidth / 2));
    FixedY = MapCoord(std::max<int64_t>(0, int64_t{y} - pictureHeight / 2));
    Pieces[1].X = FixedX;
    Pieces[1].Y = FixedY;
  } else {
    FixedViewX = FixedViewY = FixedX = FixedY = 0;
  }
}

// Scrolls the view by the player's step and returns which axes moved: 1 horizontal, 2 vertical, 3
// both. Scenes 12056 to 12061 do not scroll and return 0 before any object picture is looked at.
uint8_t TMap::FollowPlayer() {
  const uint16_t scene = MapPlayer.SceneId();
  if (scene >= 12056 && scene <= 12061) return 0;
  // When there is a driver, its step replaces the player's own before the step is read below, so
  // the view follows the driver.
  if (const std::optional<TPoint> driver = MapPlayer.DriverStep()) {
    MapPlayer.SetStep(driver->X, driver->Y);
  }
  const TPoint step = MapPlayer.Step();
  const TPoint screen = MapPlayer.ScreenPosition();
  const uint8_t kind = PlayerSceneKind();
  const bool fixedPicture = kind == 9 || kind == 11;

  // One axis; true when the view moved. A view already held at the map's edge does not,
  // so the player's screen position takes the step and the player walks on to the edge.
  const auto follow = [fixedPicture](int32_t& view, int32_t& fixedView, int64_t d, int64_t at,
                                     int64_t half, int64_t screenSize, int64_t size) {
    const int32_t before = view;
    // The view scrolls left or up once the player is at or before the middle of the screen, and
    // right or down once at or past it. With the view at 3, a step of -5 stops it at 0 and counts
    // as a move; the next such step changes nothing and returns false.
    if (d < 0 && at <= half) {
      if (view + d < 0) {
        view = 0;
      } else {
        view = MapCoord(view + d);
        // The fixed picture takes half the step, so it appears farther away: 8 pixels of view move
        // it by 4. The halving drops fractions, so a step of 1 leaves it still, as does a step
        // that stops the view at the edge.
        if (fixedPicture) fixedView = MapCoord(std::max<int64_t>(0, fixedView + d / 2));
      }
      return view != before;
    }
    if (d > 0 && at >= half) {
      if (view + d + screenSize > size) {
        view = MapCoord(size - screenSize);
      } else {
        view = MapCoord(view + d);
        if (fixedPicture)
          fixedView = MapCoord(std::min<int64_t>(size - screenSize, fixedView + d / 2));
      }
      return view != before;
    }
    return false;
  };
  uint8_t moved = 0;
  if (follow(ViewX, FixedViewX, step.X, screen.X, HalfScreenWidth, ScreenWidth, Width)) moved |= 1;
  if (follow(ViewY, FixedViewY, step.Y, screen.Y, HalfScreenHeight, ScreenHeight, Height))
    moved |= 2;

  // Pictures of the objects the player comes near.
  const TPoint at = MapPlayer.MapPosition();
  // Nearness is measured to an object's two edges, and one of them is enough. An object at X 1000
  // and 200 wide is near a player at 1550: its left edge is 550 away, but its right edge is 350,
  // within the 400 allowed.
  const auto near = [](int64_t edge, int64_t to, int64_t distance) {
    return std::abs(edge - to) <= distance;
  };
  for (int i = 1; i <= GroundObjectCount; ++i) {
    TGroundObj& object = GroundObject(i);
    // Object slots count from 1 and records from 0. Objects whose record has Id 0, which already
    // have a picture or which have no picture name are passed over.
    const size_t record = static_cast<size_t>(i - 1);
    if (record >= GroundObjectRecords.size() || GroundObjectRecords[record].Id == 0 ||
        object.PicIndex != -1 || object.PicName.empty()) {
      continue;
    }
    const bool horizontal =
        near(object.X, at.X, 400) || near(int64_t{object.X} + object.Width, at.X, 400);
    const bool vertical =
        near(object.Y, at.Y, 300) || near(int64_t{object.Y} + object.Height, at.Y, 300);
    if (horizontal && vertical) LoadGroundObjectPicture(i);
  }
  return moved;
}

// Cells count from 1 and are found by rounding up, so pixels 1 to 20 past the offset are cell 1
// and pixel 21 is cell 2. Pixel 0 falls in cell 0 and gives 0, like a point outside the grid. The
// range is tested as doubles, before the conversion to an index.
uint8_t TMap::GetCellAttr(int32_t x, int32_t y) const {
  const double column = std::ceil((double(x) - ScreenOffsetX) / 20.0);
  const double row = std::ceil((double(y) - ScreenOffsetY) / 20.0);
  if (column < 1 || column > kGridCells || row < 1 || row > kGridCells) return 0;
  return WalkGrid[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// Returns the number of the first point whose square covers the cell, or 0 for none; where squares
// overlap, the lower number wins. The radius is in cells and includes the edge: X 10 with radius 3
// covers 7 to 13. The screen offset is removed first because points are stored in the map's own
// cells.
int TMap::SoundPointAt(int32_t cellX, int32_t cellY) const {
  const int64_t x = int64_t{cellX} - ScreenOffsetX / 20;
  const int64_t y = int64_t{cellY} - ScreenOffsetY / 20;
  for (int i = 1; i <= SoundPointCount; ++i) {
    const TSoundPoint& point = SoundPoints[static_cast<size_t>(i)];
    if (point.X - point.Radius <= x && x <= point.X + point.Radius && point.Y - point.Radius <= y &&
        y <= point.Y + point.Radius) {
      return i;
    }
  }
  return 0;
}

void TMap::ResetWalkGrid() {
  for (auto& column : WalkGrid) column.fill(1);
}

void TMap::AddGroundObject(int32_t x, int32_t y, std::string_view idText, TCY_WmgFile* wemPack) {
  // Objects beyond the limit are dropped without notice. The position is cut to 16 bits, and a
  // null pack leaves the object placed but without loaded data.
  if (GroundObjectCount >= kMaxGroundObjects) return;
  TGroundObj& object = GroundObject(++GroundObjectCount);
  object.X = static_cast<int16_t>(x);
  object.Y = static_cast<int16_t>(y);
  if (wemPack) object.LoadWem(std::string(idText) + ".wem", *wemPack);
}

void TMap::ClearGroundObjects() {
  for (int i = GroundObjectCount; i >= 1; --i) GroundObject(i).Clear();
  GroundObjectCount = 0;
}

void TMap::LoadPiecePictures() {
  if (!CachePicDB) return;
  // Goes through the names from last to first.
  for (auto name = PieceNames.rbegin(); name != PieceNames.rend(); ++name) {
    CachePicDB->LoadFromMrg(*name, kMrgJpg, true, 0);
  }
}

void TMap::TintGroundObjectPictures(uint32_t colour) {
  if (CachePicDB) CachePicDB->LoadNames(GroundObjectNames, kMrgBmp, true, colour);
}

void TMap::ReleaseGroundObjectPictures(bool deleteNames) {
  // Counts down so that erasing entry i does not shift the entries still to be visited. With
  // deleteNames false the list stays, and the same pictures can be loaded again from it.
  for (size_t i = GroundObjectNames.size(); i-- > 0;) {
    if (CachePicDB) {
      const int index = CachePicDB->FindPicIndex(GroundObjectNames[i]);
      if (index >= 0) CachePicDB->ReleasePic(index);
    }
    if (deleteNames) GroundObjectNames.erase(GroundObjectNames.begin() + static_cast<ptrdiff_t>(i));
  }
}

void TMap::LoadGroundObjectPicture(int i) {
  if (i < 1 || i > GroundObjectCount) return;
  TGroundObj& object = GroundObject(i);
  // The index stays -1 when the picture cannot be loaded, so FollowPlayer tries again while the
  // player is near. A top left pixel of value 1 marks the picture as half transparent.
  object.PicIndex = TintedPicIndex(object.PicName);
  object.HalfTransparent = CachePicDB && CachePicDB->GetPixel(object.PicIndex, 0, 0) == 1;
}

uint32_t TMap::AmbientColour() const {
  return kx_ARGB(0, AmbientRed, AmbientGreen, AmbientBlue);
}

uint32_t TMap::GroundColour() const {
  const TMapNeighbours& test = MapNeighbours;
  // One test component other than zero replaces the whole ambient colour, its zero components
  // included. This affects the ground pieces; tiles and object pictures are loaded with
  // AmbientColour.
  if (test.TestRed != 0 || test.TestGreen != 0 || test.TestBlue != 0) {
    return kx_ARGB(0, test.TestRed, test.TestGreen, test.TestBlue);
  }
  return AmbientColour();
}

uint8_t TMap::PlayerSceneKind() const {
  return FSceneData ? FSceneData->GetSceneKind(MapPlayer.SceneId()) : 0;
}

int TMap::TintedPicIndex(std::string_view name) const {
  if (!CachePicDB) return -1;
  // The tint is applied while loading, so a picture already in the cache is returned with whatever
  // tint it has. A name that cannot be loaded gives -1.
  int index = CachePicDB->GetPicIndex(name);
  if (index == -1) {
    CachePicDB->LoadFromMrg(name, kMrgBmp, true, AmbientColour());
    index = CachePicDB->GetPicIndex(name);
  }
  return index;
}

int TMap::CheckedPicIndex(int index, std::string_view name) const {
  // A remembered index may have passed to another picture since, so the cached name is compared
  // before the index is trusted. On a mismatch the picture is found or loaded by name, and the
  // callers store the new index.
  if (CachePicDB && pic::EqualsNoCase(CachePicDB->GetPicName(index), name)) return index;
  return TintedPicIndex(name);
}

// ---------------------------------------------------------------------------------------
// Ground drawing

TPoint TMap::PieceScreenPosition(int n, bool fixedPicture) const {
  const TMapPiece& piece = Pieces[static_cast<size_t>(n)];
  if (!fixedPicture) {
    return {MapCoord(int64_t{piece.X} + ScreenOffsetX - ViewX),
            MapCoord(int64_t{piece.Y} + ScreenOffsetY - ViewY)};
  }
  // One picture larger than the screen: its near edge stays on the screen's edge.
  const auto axis = [](int64_t at, int64_t pictureSize, int64_t screenSize) {
    // With a picture of 1000 on a screen of 800, a position of 5 becomes 0, -150 stays, and -250
    // becomes -200, so no gap opens at either edge.
    if (at >= 1) return int64_t{0};
    if (pictureSize - screenSize < -at) return screenSize - pictureSize;
    return at;
  };
  const int picture = PiecePics[static_cast<size_t>(n)];
  const int pictureWidth = CachePicDB ? CachePicDB->GetJpgWidth(picture) : 0;
  const int pictureHeight = CachePicDB ? CachePicDB->GetJpgHeight(picture) : 0;
  return {
      MapCoord(axis(int64_t{piece.X} + ScreenOffsetX - FixedViewX, pictureWidth, ScreenWidth)),
      MapCoord(axis(int64_t{piece.Y} + ScreenOffsetY - FixedViewY, pictureHeight, ScreenHeight))};
}

void TMap::WarnMissingPiece(int n) const {
  // GroundWarningShown keeps the notice from coming back on the next frame, since this runs for
  // each piece drawn. From expansion level 5 on, a missing picture is passed over silently.
  if (PiecePics[static_cast<size_t>(n)] != -1 || GroundWarningShown != 0 || ExpansionLevel >= 5) {
    return;
  }
  const std::string text = std::string("未安裝["_b5) + std::string(ExpansionPackNames[4]) +
                           std::string("]資料片\r畫面顯示及音樂撥放會異常!"_b5);
  SystemNotice(text, kWarningMs);
  GroundWarningShown = 1;
}

void TMap::DrawPieces(const TDrawTarget& target, int32_t dx, int32_t dy, bool fixedPicture) {
  // Uses the cache without a test; DrawGround and DrawGroundInMovie return early when there is
  // none.
  const uint32_t colour = GroundColour();
  for (int n = 1; n <= PieceCount; ++n) {
    const TPoint at = PieceScreenPosition(n, fixedPicture);
    WarnMissingPiece(n);
    CachePicDB->DrawJpg(PiecePics[static_cast<size_t>(n)], MapCoord(int64_t{at.X} + dx),
                        MapCoord(int64_t{at.Y} + dy), colour, true, target);
  }
}

// Objects keep their own copy of the view, so it must be handed over again after a scroll and
// before they are drawn. The ground passes do this at their end.
void TMap::HandViewToObjects() {
  for (int i = 1; i <= GroundObjectCount; ++i) GroundObject(i).SetView(ViewX, ViewY);
}

// Draws the pieces alone, without tile layers or the missing picture warning, and passes false
// where DrawPieces passes true to DrawJpg.
void TMap::PaintGround(const TDrawTarget& target) {
  if (NeighbourGameCovers() || PieceCount == 0 || !CachePicDB) return;
  const uint8_t kind = PlayerSceneKind();
  const uint32_t colour = GroundColour();
  for (int n = 1; n <= PieceCount; ++n) {
    const TPoint at = PieceScreenPosition(n, kind == 9 || kind == 11);
    CachePicDB->DrawJpg(PiecePics[static_cast<size_t>(n)], at.X, at.Y, colour, false, target);
  }
  HandViewToObjects();
}

void TMap::DrawGround(const TDrawTarget& target) {
  if (NeighbourGameCovers() || PieceCount == 0 || !CachePicDB) return;
  const uint8_t kind = PlayerSceneKind();
  DrawPieces(target, 0, 0, kind == 9 || kind == 11);
  if (TileMode == 1) DrawTileLayer(target);
  if (TileMode == 2) DrawSeaTiles(target, 0, 0);
  HandViewToObjects();
}

void TMap::DrawGroundInMovie(const TDrawTarget& target) {
  if (NeighbourGameCovers() || PieceCount == 0 || PieceCount > kMaxPieces || !CachePicDB) return;
  const uint8_t mode = FCtrl ? FCtrl->MovieMode : 0;
  // The pan applies in movie modes 1, 3 and 4 and shifts the ground against its direction: a pan
  // of 30 draws it 30 pixels to the left. In other modes the offsets are 0.
  const bool playing = mode == 1 || mode == 3 || mode == 4;
  const int32_t dx = playing ? MapCoord(-int64_t{MoviePanX}) : 0;
  const int32_t dy = playing ? MapCoord(-int64_t{MoviePanY}) : 0;
  DrawPieces(target, dx, dy, false);
  if (TileMode == 1) DrawTileLayerInMovie(target, dx, dy);
  if (TileMode == 2) DrawSeaTiles(target, dx, dy);
  HandViewToObjects();
}

void TMap::DrawGroundObjectsByDepth(const TDrawTarget& target) {
  std::vector<TGroundObj*> sorted;
  for (int i = 1; i <= GroundObjectCount; ++i) {
    if (GroundObject(i).Level == TGroundObj::kDepthSorted) sorted.push_back(&GroundObject(i));
  }
  // Smaller depths are drawn first, so nearer objects cover them. The stable sort keeps objects of
  // equal depth in slot order, so they do not swap places between frames.
  std::stable_sort(sorted.begin(), sorted.end(), [](const TGroundObj* a, const TGroundObj* b) {
    return a->Depth() < b->Depth();
  });
  for (TGroundObj* object : sorted) object->DrawTo(target);
}

// ---------------------------------------------------------------------------------------
// Tile layers

void TMap::ClearTileLayer() {
  TileMode = 0;
  TileRows = 0;
  TileColumns = 0;
  for (auto& row : Tiles) row.fill(TMapTile{});
  Overlays.clear();
}

// Returns the cache index of a tile picture, preparing it the first time its name comes up in a
// pass. Only names loaded here enter TilePictureNames, so ReleaseTilePictures leaves alone a
// picture that was cached before.
int TMap::PrepareTilePicture(const std::string& name, std::unordered_set<std::string>& handled) {
  if (!handled.insert(name).second) return CachePicDB->GetPicIndex(name);
  // Loaded once and tinted for this map: a picture known from another map is tinted
  // again with this map's colour.
  if (CachePicDB->GetPicIndex(name) == -1) {
    CachePicDB->LoadFromMrg(name, kMrgBmp, true, AmbientColour());
    TilePictureNames.push_back(name);
    return CachePicDB->GetPicIndex(name);
  }
  CachePicDB->ReplaceFromMrg(name, kMrgBmp, AmbientColour());
  return CachePicDB->GetPicIndex(name);
}

void TMap::PrepareTileLayer() {
  if (!CachePicDB) return;
  // The sailing scene uses one sea picture for every tile with a base number, whatever that number
  // is, and prepares no overlays.
  if (MapPlayer.SceneId() == kSailingScene) {
    int sea = CachePicDB->GetPicIndex("500A");
    if (sea == -1) {
      CachePicDB->LoadFromMrg("500A", kMrgBmp, true, AmbientColour());
      sea = CachePicDB->GetPicIndex("500A");
      TilePictureNames.push_back("500A");
    }
    for (int r = 1; r <= TileRows; ++r) {
      for (int c = 1; c <= TileColumns; ++c) {
        if (Tiles[r][c].BaseNumber != 0) Tiles[r][c].BaseIndex = sea;
      }
    }
    return;
  }
  std::unordered_set<std::string> handled;
  for (int r = 1; r <= TileRows; ++r) {
    for (int c = 1; c <= TileColumns; ++c) {
      TMapTile& tile = Tiles[r][c];
      if (tile.BaseNumber != 0) tile.BaseIndex = PrepareTilePicture(BaseTileName(tile), handled);
    }
  }
  handled.clear();
  for (int r = 1; r <= TileRows; ++r) {
    for (int c = 1; c <= TileColumns; ++c) {
      TMapTile& tile = Tiles[r][c];
      if (tile.OverlayNumber == 0) continue;
      tile.OverlayIndex = PrepareTilePicture(OverlayTileName(tile), handled);
      // Overlays are numbered from 1 in row order, and the entry remembers its tile, so an overlay
      // can be traced back to its place in the grid.
      Overlays.push_back(TTileOverlay{static_cast<uint16_t>(Overlays.size() + 1), tile.OverlayIndex,
                                      static_cast<uint8_t>(r), static_cast<uint8_t>(c)});
    }
  }
}

// A row onward moves a tile 180 right and 90 down, a column onward 180 left and 90 down. With
// three columns, tile (1,1) lies at (362, 1), tile (2,1) at (542, 91) and tile (1,3) at (2, 181),
// so the leftmost column still starts at a positive X.
TPoint TMap::DiamondBase(int row, int column) const {
  const int r = row - 1, c = column - 1;
  return {181 * (TileColumns - 1) + 180 * (r - c), 90 * (r + c) + 1};
}

void TMap::DrawTileLayer(const TDrawTarget& target) {
  if (!CachePicDB) return;
  for (int r = 1; r <= TileRows; ++r) {
    for (int c = 1; c <= TileColumns; ++c) {
      TMapTile& tile = Tiles[r][c];
      // Base letter 0 marks a tile without ground here; its back picture is skipped with it.
      if (tile.BaseLetter == 0) continue;
      tile.BaseIndex = CheckedPicIndex(tile.BaseIndex, BaseTileName(tile));
      const TPoint base = DiamondBase(r, c);
      const int32_t x = MapCoord(int64_t{base.X} - ViewX);
      CachePicDB->DrawPicToBuf(tile.BaseIndex, x, MapCoord(int64_t{base.Y} - ViewY), target);
      if (HasBackPicture(tile)) {
        // The back picture's name is the overlay's with "_B" added, such as "10013B_B". It is
        // looked up by name on each draw, as the tile keeps no index for it. The front overlay is
        // not drawn in this pass.
        const int back = TintedPicIndex(OverlayTileName(tile) + "_B");
        CachePicDB->DrawPicToBuf(back, x, MapCoord(int64_t{base.Y} - 147 - ViewY), target);
      }
    }
  }
}

void TMap::DrawTileLayerInMovie(const TDrawTarget& target, int32_t dx, int32_t dy) {
  if (!CachePicDB) return;
  for (int r = 1; r <= TileRows; ++r) {
    for (int c = 1; c <= TileColumns; ++c) {
      const TMapTile& tile = Tiles[r][c];
      if (tile.BaseLetter == 0) continue;
      const TPoint base = DiamondBase(r, c);
      CachePicDB->DrawPicToBuf(tile.BaseIndex, MapCoord(int64_t{base.X} - ViewX + dx),
                               MapCoord(int64_t{base.Y} - ViewY + dy), target);
      // Here the overlay follows its own base at once, so the bases of later tiles are drawn over
      // it. DrawOverlayTile takes dy before dx.
      DrawOverlayTile(target, r, c, dy, dx);
    }
  }
}

void TMap::DrawOverlayTile(const TDrawTarget& target, int row, int column, int32_t dy, int32_t dx) {
  if (!CachePicDB || !InTileRange(row, column)) return;
  TMapTile& tile = Tiles[row][column];
  if (tile.OverlayNumber == 0) return;
  tile.OverlayIndex = CheckedPicIndex(tile.OverlayIndex, OverlayTileName(tile));
  const TPoint base = DiamondBase(row, column);
  // Overlays stand 144 pixels above the base, or 147 for number 10100. Addend 17 instead puts them
  // 6 pixels below it, or 3 for number 10100.
  const int lift = tile.OverlayNumber == 10100 ? 3 : 0;
  const int rise = tile.OverlayAddend == 17 ? -6 : 144;
  CachePicDB->DrawPicToBuf(tile.OverlayIndex, MapCoord(int64_t{base.X} - ViewX + dx),
                           MapCoord(int64_t{base.Y} - rise - lift - ViewY + dy), target);
}

void TMap::DrawSeaTiles(const TDrawTarget& target, int32_t dx, int32_t dy) {
  if (!CachePicDB || TileMode != 2) return;
  for (int r = 1; r <= TileRows; ++r) {
    for (int c = 1; c <= TileColumns; ++c) {
      TMapTile& tile = Tiles[r][c];
      if (tile.BaseNumber == 0) continue;
      tile.BaseIndex = CheckedPicIndex(tile.BaseIndex, "500A");
      // Sea tiles form a plain grid of 480 pixel squares in which rows run across and columns run
      // down: tile (2,1) lies at (480, 0) and tile (1,2) at (0, 480).
      CachePicDB->DrawPicToBuf(tile.BaseIndex, MapCoord(480 * (r - 1) - int64_t{ViewX} + dx),
                               MapCoord(480 * (c - 1) - int64_t{ViewY} + dy), target);
    }
  }
}

void TMap::ReleaseTilePictures() {
  while (!TilePictureNames.empty()) {
    if (CachePicDB) {
      // The picture is found by name, since its index may have changed after loading. A name the
      // cache no longer holds is simply dropped from the list.
      const int index = CachePicDB->FindPicIndex(TilePictureNames.back());
      if (index >= 0) CachePicDB->ReleasePic(index);
    }
    TilePictureNames.pop_back();
  }
}

// ---------------------------------------------------------------------------------------
// Developer views

namespace {

// Canvas colours (0x00BBGGRR) and text colours of the views.
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kAqua = 0xFFFF00;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kFuchsia = 0xFF00FF;
// Black that the glyph copy does not take for its transparent key.
constexpr uint16_t kTextBlack = 0x0841;

TTextStyle TextIn(uint16_t colour) {
  TTextStyle style;
  style.Foreground = colour;
  return style;
}

void Frame(const TDrawTarget& target, int64_t left, int64_t top, int64_t right, int64_t bottom,
           uint32_t colour) {
  CanvasRectangle(target, false,
                  TRect{MapCoord(left), MapCoord(top), MapCoord(right), MapCoord(bottom)}, colour,
                  1, std::nullopt);
}

}  // namespace

void TMap::DrawTestViews(const TDrawTarget& target) {
  DrawWalkGrid(target);
  DrawRegions(target);
  DrawGroundObjectBoxes(target);
  DrawSoundPoints(target);
}

void TMap::DrawWalkGrid(const TDrawTarget& target) {
  // Rounded up so that a part cell at the edge is covered: a surface 810 wide gives 41 columns.
  const int columns = (SurfaceWidth + 19) / 20, rows = (SurfaceHeight + 19) / 20;
  uint32_t colour = 0;
  for (int column = 0; column < columns; ++column) {
    for (int row = 0; row < rows; ++row) {
      // A view off the map's top or left edge has no cells there.
      const int64_t cellX = ViewX / 20 + column + 1, cellY = ViewY / 20 + row + 1;
      if (cellX < 1 || cellX > kGridCells || cellY < 1 || cellY > kGridCells) continue;
      const uint8_t value = WalkGrid[static_cast<size_t>(cellX)][static_cast<size_t>(cellY)];
      if (value == 0) continue;
      if (value == 1) colour = kRed;
      if (value == 2) colour = kBlue;
      if (value >= 4 && value <= 6) colour = kYellow;
      if (value == 8) colour = kAqua;
      if (value == 16) colour = kSilver;
      // With the view at 50, column 0 is cell 3, which starts at map pixel 40 and so at -10 on the
      // screen. The remainder of the division supplies that shift.
      const int64_t left = int64_t{ScreenOffsetX} - ViewX % 20 + 20 * column;
      const int64_t top = int64_t{ScreenOffsetY} - ViewY % 20 + 20 * row;
      // The box is drawn inside its cell, so the frames of neighbouring cells do not touch.
      Frame(target, left + 2, top + 2, left + 19, top + 19, colour);
    }
  }
}

void TMap::DrawRegions(const TDrawTarget& target) {
  for (int n = 1; n <= RegionCount; ++n) {
    const TMapRegion& region = Regions[static_cast<size_t>(n)];
    const int64_t left = int64_t{region.Left} - ViewX, top = int64_t{region.Top} - ViewY;
    Frame(target, left, top, int64_t{region.Right} - ViewX, int64_t{region.Bottom} - ViewY,
          kYellow);
    // A region's number leads to its scene: region number 7 is scene 59007. Without scene data an
    // empty record is used, and the label shows just the region's index and the default id.
    const uint16_t scene = static_cast<uint16_t>(59000 + region.Number);
    const TSceneRecord record = FSceneData ? FSceneData->RecordOfId(scene) : TSceneRecord{};
    DrawText(target, MapCoord(left), MapCoord(top),
             std::to_string(n) + "-" + record.Name + std::to_string(record.Id), TextIn(kTextBlack));
  }
}

void TMap::DrawGroundObjectBoxes(const TDrawTarget& target) {
  for (int i = 1; i <= GroundObjectCount; ++i) GroundObject(i).DrawTestBox(target);
}

void TMap::DrawSoundPoints(const TDrawTarget& target) {
  for (int n = 1; n <= SoundPointCount; ++n) {
    const TSoundPoint& point = SoundPoints[static_cast<size_t>(n)];
    // The corner is computed in cells and turned into pixels: X 10 with radius 3 starts at 140 and
    // ends at 260, less the view.
    const int64_t left = 20 * (int64_t{point.X} - point.Radius) - ViewX;
    const int64_t top = 20 * (int64_t{point.Y} - point.Radius) - ViewY;
    Frame(target, left, top, 20 * (int64_t{point.X} + point.Radius) - ViewX,
          20 * (int64_t{point.Y} + point.Radius) - ViewY, kFuchsia);
    // The distance is shown in pixels, so radius 3 reads 60. The fourth line is a label without a
    // value.
    const std::string lines[] = {
        std::string("音效編號:"_b5) + std::to_string(n),
        std::string("音效聲音:"_b5) + std::to_string(point.Sound),
        std::string("音效距離:"_b5) + std::to_string(20 * point.Radius),
        std::string("聲音名稱:"_b5),
    };
    for (int line = 0; line < 4; ++line) {
      DrawText(target, MapCoord(left), MapCoord(top + 15 * line), lines[line], TextIn(kTextBlack));
    }
  }
}
