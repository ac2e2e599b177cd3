#pragma once
// The current scene's map: its size, background pieces, the walk grid of 20 x 20 pixel cells
// on which all movement is decided, sound points, regions, the ambient colour that tints
// every ground picture, the ground objects, an optional tile layer and the view (the map
// pixel at the screen's top-left corner). One entry of the map pack Data\Ground.MMG, named
// by the map number and ".Map", describes a map. The program's map is `Map`; the cut-scene
// player keeps a second one, so nothing of a map lives outside its object.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "graphics/draw_target.h"
#include "support/geometry.h"

class TCY_WmgData;
class TCY_WmgFile;
class TGroundObj;

struct TMapPiece {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t PicId = 0;
};

struct TSoundPoint {
  uint16_t X = 0;  // cells
  uint16_t Y = 0;
  uint8_t Sound = 0;
  uint8_t Radius = 0;  // cells
};

struct TMapRegion {
  uint8_t Number = 0;  // labelled with scene 59000 + number
  uint16_t Left = 0;
  uint16_t Top = 0;
  uint16_t Right = 0;
  uint16_t Bottom = 0;
};

struct TMapTile {
  int32_t BaseIndex = -1;
  int32_t OverlayIndex = -1;
  uint16_t BaseNumber = 0;
  uint16_t OverlayNumber = 0;
  uint8_t BaseLetter = 0;  // 1..6 "A".."F", 0 no base tile
  uint8_t OverlayAddend = 0;
  uint8_t OverlayLetter = 0;  // 1..4 "A".."D"
  int32_t OverlayDepth = 0;   // the mini-map orders overlays by it
};

struct TTileOverlay {
  uint16_t Number = 0;  // 1-based place in the list
  int32_t PicIndex = -1;
  uint8_t Row = 0;
  uint8_t Column = 0;
};

// A ground-object record of the entry: the description's id and the object's top-left
// corner in map pixels.
struct TGroundObjRecord {
  int32_t Id = 0;
  int16_t X = 0;
  int16_t Y = 0;
};

class TMap {
 public:
  static constexpr int kMaxPieces = 20;
  static constexpr int kGridCells = 900;  // columns and rows 1..900
  static constexpr int kMaxSoundPoints = 255;
  static constexpr int kMaxRegions = 255;
  static constexpr int kMaxGroundObjects = 350;
  static constexpr int kFirstObjectNumber = 1600;
  static constexpr int kMaxTiles = 37;  // tile rows and columns 1..37

  // The display surface's size sets the view's clamps.
  explicit TMap(int32_t surfaceWidth = 800, int32_t surfaceHeight = 600);
  ~TMap();
  TMap(const TMap&) = delete;
  TMap& operator=(const TMap&) = delete;

  // Reads the entry named by the file name of `path` (for example "Data\10001.Map") from
  // the map pack and sets the map up from it; a missing entry gives a cleared map and one
  // error-log line, a cut one the map as far as it was read.
  void LoadMap(std::string_view path);
  // The same map to look at only (a film's ground of another scene): the scene's windows,
  // its fight count and the pictures the game's own map holds are left as they are.
  void LoadViewMap(std::string_view path);
  // Loads the piece pictures again and takes their cache indexes (after another map's
  // loading let them go).
  void TakePiecePictures();
  // The reading part of LoadMap: the entry's fields from its bytes (`numberText` is the map
  // number, which picks map 10000's floor pictures). False when the entry ended early; the
  // map then keeps what was read before.
  bool ReadEntry(std::string_view entry, std::string_view numberText);
  // Moves the player to another map without a server scene change: hides the house
  // windows, stops the music, forgets the old map's pictures, loads the new map and centres
  // the view on (x, y).
  void ChangeMap(int32_t number, int32_t x, int32_t y);

  void ClearMap();
  // Ignored when 20 pieces exist; the first piece is always placed at (0, 0).
  void AddPiece(int32_t x, int32_t y, int32_t picId);
  void ClearPieces() { PieceCount = 0; }
  void SetViewOrigin(int32_t x, int32_t y);
  void CenterView(int32_t x, int32_t y);
  // After each movement step of the player: follows it with the view and loads the
  // pictures of the objects it comes near. Bit 1: view x changed, bit 2: view y changed.
  uint8_t FollowPlayer();
  // The walk attribute under map point (x, y): 0 outside cells 1..900.
  uint8_t GetCellAttr(int32_t x, int32_t y) const;
  // 1-based number of the first sound point whose square holds the cell, 0 when none.
  int SoundPointAt(int32_t cellX, int32_t cellY) const;
  void ResetWalkGrid();
  void ClearSoundPoints() { SoundPointCount = 0; }
  // Places the next ground object at (x, y) with the description "<idText>.wem", read from
  // the open ground-object pack (none: the object stays undescribed). Nothing once 350 are
  // placed.
  void AddGroundObject(int32_t x, int32_t y, std::string_view idText, TCY_WmgFile* wemPack);
  void ClearGroundObjects();
  void LoadPiecePictures();
  void ClearPieceNames() { PieceNames.clear(); }
  // Loads every ground-object picture of the entry tinted with `colour`.
  void TintGroundObjectPictures(uint32_t colour);
  void ReleaseGroundObjectPictures(bool deleteNames);
  // Loads placed object i's picture (tinted) and notes whether it is half transparent.
  void LoadGroundObjectPicture(int i);

  // Ground drawing.
  // After a scene was entered: decodes the first screen's background cells without drawing.
  void PaintGround(const TDrawTarget& target);
  // Every frame: the background pieces, the tile layer, the view handed to the objects.
  void DrawGround(const TDrawTarget& target);
  // The cut-scene player's ground: shifted by its pan while a cut-scene plays.
  void DrawGroundInMovie(const TDrawTarget& target);
  // The level-3 ground objects by depth (y - view y + depth anchor); the scene's draw list
  // of figures will take them over.
  void DrawGroundObjectsByDepth(const TDrawTarget& target);
  void PrepareTileLayer();
  void ClearTileLayer();
  void DrawTileLayer(const TDrawTarget& target);
  void DrawTileLayerInMovie(const TDrawTarget& target, int32_t dx, int32_t dy);
  void DrawOverlayTile(const TDrawTarget& target, int row, int column, int32_t dy, int32_t dx);
  void DrawSeaTiles(const TDrawTarget& target, int32_t dx, int32_t dy);
  void ReleaseTilePictures();

  // Developer views, in their order; the frame's test step draws them while the test-view
  // flag is set for an account of kind 2.
  void DrawTestViews(const TDrawTarget& target);
  void DrawWalkGrid(const TDrawTarget& target);
  void DrawRegions(const TDrawTarget& target);
  void DrawGroundObjectBoxes(const TDrawTarget& target);
  void DrawSoundPoints(const TDrawTarget& target);

  // The ambient colour as the picture cache tints with it.
  uint32_t AmbientColour() const;
  // The colour the frame's ground is drawn with: the test panel's when it sets one.
  uint32_t GroundColour() const;
  // Kind of the player's scene (0 without a scene table).
  uint8_t PlayerSceneKind() const;
  // The cache index of a ground picture, loaded tinted with the ambient colour when the
  // cache does not know it; -1 when the archives do not hold it either.
  int TintedPicIndex(std::string_view name) const;
  // `index` while the cache still holds `name` there, else the name looked up again.
  int CheckedPicIndex(int index, std::string_view name) const;
  // Placed object n (1..count).
  TGroundObj& GroundObject(int n) { return *GroundObjects[static_cast<size_t>(n)]; }

  int32_t SurfaceWidth;
  int32_t SurfaceHeight;
  int32_t ViewX = 0;
  int32_t ViewY = 0;
  int32_t ScreenOffsetX = 0;  // a map narrower than the screen is drawn this far right
  int32_t ScreenOffsetY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  std::array<TMapPiece, kMaxPieces + 1> Pieces{};  // 1..PieceCount
  int32_t PieceCount = 0;
  std::array<int32_t, kMaxPieces + 1> PiecePics{};  // cache indexes of the pieces, -1 none
  // [column][row], 1..900 each; 1 (blocked) wherever the entry gave nothing.
  std::array<std::array<uint8_t, kGridCells + 1>, kGridCells + 1> WalkGrid{};
  int32_t GridColumns = 0;
  int32_t GridRows = 0;
  std::array<TSoundPoint, kMaxSoundPoints + 1> SoundPoints{};  // 1..SoundPointCount
  int32_t SoundPointCount = 0;
  // Objects 0..350 with object numbers 1600..1950; 1..GroundObjectCount are placed.
  std::vector<std::unique_ptr<TGroundObj>> GroundObjects;
  int32_t GroundObjectCount = 0;
  std::array<TMapRegion, kMaxRegions + 1> Regions{};  // 1..RegionCount
  uint8_t RegionCount = 0;
  uint8_t TestView = 0;
  std::string MapName;  // at most 9 bytes
  uint8_t AmbientRed = 0;
  uint8_t AmbientGreen = 0;
  uint8_t AmbientBlue = 0;
  std::vector<std::string> PieceNames;
  // The decimal ids of every ground-object record of the entry, in entry order.
  std::vector<std::string> GroundObjectNames;
  std::vector<std::string> TilePictureNames;
  uint8_t TileMode = 0;                  // 0 none, 1 diamond tiles, 2 sea tiles
  uint16_t GroundObjectRecordCount = 0;  // as stored in the entry
  uint8_t TileRows = 0;
  uint8_t TileColumns = 0;
  std::array<std::array<TMapTile, kMaxTiles + 1>, kMaxTiles + 1> Tiles{};  // [row][column]
  std::vector<TTileOverlay> Overlays;
  // The cut-scene player's pan, subtracted from what it draws of this map.
  int32_t MoviePanX = 0;
  int32_t MoviePanY = 0;
  // Scenes of kinds 9 and 11 show one fixed picture that moves at half the view's pace.
  int32_t FixedViewX = 0;
  int32_t FixedViewY = 0;
  int32_t FixedX = 0;
  int32_t FixedY = 0;
  // The entry's first 350 ground-object records, read by the lazy picture loading.
  std::vector<TGroundObjRecord> GroundObjectRecords;
  // Set by the first missing-piece warning, cleared by every scene entry: at most one warning
  // a scene.
  mutable uint8_t GroundWarningShown = 0;

 private:
  void ReadPackEntry(std::string_view path);
  void AddRecordedGroundObjects();
  // A piece's top-left corner on the screen (kinds 9 and 11: the fixed picture's).
  TPoint PieceScreenPosition(int n, bool fixedPicture) const;
  // The once-per-scene warning of a background picture that is not installed.
  void WarnMissingPiece(int n) const;
  // The diamond layer's base tile of (row, column) on the screen, without the view.
  TPoint DiamondBase(int row, int column) const;
  void DrawPieces(const TDrawTarget& target, int32_t dx, int32_t dy, bool fixedPicture);
  void HandViewToObjects();
  // A tile picture's index, loaded and tinted the first time a pass of the preparation
  // names it (`handled` holds the names the pass has had).
  int PrepareTilePicture(const std::string& name, std::unordered_set<std::string>& handled);
};

// A position worked out in 64 bits from the entry's sizes, cut to a range that is far off
// any screen either way and in which no sum with a picture's size can overflow.
constexpr int32_t MapCoord(int64_t value) {
  constexpr int64_t kFarAway = int64_t{1} << 30;
  return static_cast<int32_t>(value < -kFarAway ? -kFarAway : value > kFarAway ? kFarAway : value);
}

// The program's map, made by the main form's creation.
extern TMap* Map;
// The directories of the map pack Data\Ground.MMG and of the ground-object pack
// Data\Wem.MMG; null when the file is missing.
extern TCY_WmgData* GroundWmg;
extern TCY_WmgData* WemWmg;

// The display names of the five expansion packs; the warning names the fifth.
extern const std::array<std::string_view, 5> ExpansionPackNames;
