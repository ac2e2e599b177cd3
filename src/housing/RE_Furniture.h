#pragma once
// The home grid: the cells of a house interior on its two floors, the furniture records
// placed on them (up to 130), and the isometric conversion between cells and map pixels.
// Every local placement, move, turn and removal is decided here before a request goes out;
// the server's housing messages then place or remove the records for good. The walk of the
// figures over the home floor asks the same grid through THomeGrid, and the home path search
// walks its cells.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "characters/HomeFloorWalk.h"
#include "support/geometry.h"

class TFItem;
class TMessageView;

// A cell (x, y, level) or a screen point (x, y; the level means nothing there).
struct Point3 {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  bool operator==(const Point3&) const = default;
};

// One placed piece as the server sends it: 57 bytes, little-endian. The reserved bytes are
// kept as they came, so a record copied on (the pending record, the drag item) travels
// unchanged.
struct FurnitureRecord {
  static constexpr size_t kSize = 57;
  static constexpr int kChildren = 10;

  uint16_t ItemId = 0;  // 0: an empty slot
  int32_t X = 0;        // corner with the smallest x and y
  int32_t Y = 0;
  int32_t Z = 0;  // lowest level 1..4; 0 for a piece only linked into another
  uint8_t Turned = 0;
  uint16_t Parent = 0;
  // Entry 0 is reserved; entries 1..10 are the slots of the pieces put onto or into this one.
  std::array<uint16_t, kChildren + 1> Children{};
  std::array<uint8_t, 8> Reserved39{};
  uint8_t Floor = 0;
  uint8_t Retained = 0;  // belongs to the house but stands nowhere; marks no cells
  uint8_t State = 0;     // remaining uses of the pieces that keep a state
  std::array<uint8_t, 7> Reserved50{};

  // Reads 57 bytes at the view's cursor; a cut record marks the view short.
  void Read(TMessageView& message);
  // Reads a whole record; false (and `record` untouched) for fewer than 57 bytes.
  static bool FromBytes(std::string_view bytes, FurnitureRecord& record);
  std::string Bytes() const;
  bool operator==(const FurnitureRecord&) const = default;
};

// What the grid reads of a furniture item's table record.
struct TFurnitureItem {
  bool Known = false;
  uint8_t FootDepth = 0;  // cells along y when not turned
  uint8_t FootWidth = 0;  // cells along x when not turned
  uint8_t FootHeight = 0;
  uint16_t FloorPicture = 0;
  uint16_t TurnedPicture = 0;  // 0: cannot be turned
  uint8_t Flags = 0;           // kCarriesPieces, kStandsOnCarriers, kHangsOnWall
  uint16_t PackedItemId = 0;
  uint16_t UseCount = 0;
  bool Category42 = false;
};
inline constexpr uint8_t kCarriesPieces = 1;
inline constexpr uint8_t kStandsOnCarriers = 2;
inline constexpr uint8_t kHangsOnWall = 4;

// The furniture fields of `itemId` (Known false for an item the table does not hold).
TFurnitureItem FurnitureItemOf(const TFItem* table, uint16_t itemId);
// The item that gives a record's size and flags: a category-42 item stands for its packed
// furniture item.
uint16_t EffectiveFurnitureId(const TFItem* table, uint16_t itemId);

class TRE_FurnitureMng : public THomeGrid {
 public:
  static constexpr int kSlots = 130;
  static constexpr int kLocalX = 16;
  static constexpr int kLocalY = 24;
  static constexpr int kLevels = 4;
  static constexpr int kCellOffsetX = 28;
  static constexpr int kCellOffsetY = 26;
  static constexpr uint8_t kOutside = 255;

  int32_t XCount = 0;
  int32_t YCount = 0;
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  uint16_t Count = 0;
  int32_t TileWidth = 0;
  int32_t TileHeight = 0;
  std::array<TPoint, 5> Corners{};  // 1..4: top, right, bottom, left
  std::array<double, 5> Slopes{};   // 1..4
  Point3 HoverCell;
  // Called when a making station comes or goes: the player's station flags are collected
  // again and the making windows close.
  std::function<void()> WorkbenchesChanged;
  std::array<TRect, 5> FloorRect{};

  // The fixed set-up of every scene entry: 60 x 30 tiles over 960 x 1472 pixels, house floor
  // 0 the largest size and floor 1 the smallest, the origin moved onto the house.
  void StandardSetup(const TFItem* table);

  bool SetupGrid(int32_t tileWidth, int32_t tileHeight, int32_t pixelWidth, int32_t pixelHeight);
  void SetTileSize(int32_t width, int32_t height);
  void SetGridSize(int32_t xCount, int32_t yCount);
  void SetOrigin(int32_t x, int32_t y);
  void SetItemTable(const TFItem* table) { table_ = table; }
  const TFItem* ItemTable() const { return table_; }
  void SetFloorRect(const TRect& rect, int floor);
  static TRect GetHouseFloorRect(int sizeKind);
  bool InFloorRect(const Point3& cell, int floor) const;

  Point3 CellToScreen(const Point3& cell) const;
  Point3 ScreenOffsetToCell(const Point3& point) const;
  Point3 ScreenToCell(const Point3& point) const;
  void PickPiece(int32_t mapX, int32_t mapY);

  uint8_t ReadGridCell(const Point3& local, int floor) const;
  bool WriteGridCell(const Point3& local, uint8_t value, int floor);
  uint8_t GetCellOwner(const Point3& cell, int floor) const;
  bool SetCellOwner(const Point3& cell, uint8_t value, int floor);
  void ClearGrid(int floor);
  void Clear();

  // Record 1..130 (an empty record for any other slot).
  const FurnitureRecord& Record(int slot) const;
  // Changes the record of a slot in place (the manager's stored and restored pieces);
  // ignored outside 1..130. The caller keeps occupancy and Count in step.
  void SetRecord(int slot, const FurnitureRecord& record);

  int GetFreeSlot() const;
  uint8_t AddFurniture(int slot, const FurnitureRecord& record, bool checkWall);
  bool RemoveFurniture(int slot);
  uint8_t CheckPlacement(const FurnitureRecord& record, int slot, bool checkWall) const;
  uint8_t CheckMove(int slot, const FurnitureRecord& record) const;
  bool HasBlockingTop(int slot) const;
  uint8_t CanRemove(int slot) const;
  int LinkChild(int child, int parent);
  bool MarkFootprint(const FurnitureRecord& record, uint8_t value, int floor);
  bool CellBlocks(const Point3& cell, int ownSlot, int floor) const;
  bool FootprintBlocked(const Point3& cell, const FurnitureRecord& record, int ownSlot) const;
  int FindSameItemNear(int slot, uint16_t itemId, int distance) const;
  int FindItemSlot(uint16_t itemId, int floor, bool skipRetained) const;
  bool UtensilSideIsFree(uint16_t itemId, int slot) const;

  // The path search over the floor's cells (RE_FurniturePath.cpp). `points` holds the
  // caller's buffer with entry 0 unused, so points 1..capacity fit; the count is written to
  // `count` (0: no path) and a path longer than the buffer gives no path.
  void FindPath(const Point3& start, const Point3& goal, int mode, int32_t viewLeft,
                int32_t viewTop, int32_t viewWidth, int32_t viewHeight, std::span<TPoint> points,
                int& count, int capacity, int floor) const;
  void PathToScreen(int count, std::span<TPoint> points) const;

  // The walk of the figures over the floor.
  TPoint FloorCorner(uint8_t floor) const override;
  uint8_t CellOwner(int x, int y, int z, uint8_t floor) const override;
  const THomePiece* Piece(int slot) const override;

  // The size of a record's piece (its item or the item a category-42 item stands for) with
  // width and depth exchanged when turned; false for an unknown item.
  bool Footprint(const FurnitureRecord& record, int& width, int& depth, int& height) const;

 private:
  bool WallTestPasses(const FurnitureRecord& record, int width, int depth, int height) const;
  static bool ValidFloor(int floor) { return floor == 0 || floor == 1; }
  static size_t CellIndex(const Point3& local) {
    return static_cast<size_t>(((local.z - 1) * kLocalY + (local.y - 1)) * kLocalX + (local.x - 1));
  }

  const TFItem* table_ = nullptr;
  std::array<FurnitureRecord, kSlots + 1> records_{};
  std::array<std::array<uint8_t, kLocalX * kLocalY * kLevels>, 2> occupancy_{};
  mutable std::array<THomePiece, kSlots + 1> pieces_{};
};

// Whether a scene cell lies in 0..1000 on all three axes (the range every placement takes).
constexpr bool InPlacementRange(int32_t x, int32_t y, int32_t z) {
  return x >= 0 && x <= 1000 && y >= 0 && y <= 1000 && z >= 0 && z <= 1000;
}
