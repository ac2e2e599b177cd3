/*
 * Keeps a home's furniture as records in numbered slots and mirrors the pieces on an occupancy
 * grid for each house floor. A grid cell holds 0 when free, the slot number of the piece on it, or
 * the pillar value. `StandardSetup` prepares the map geometry, the floor rectangles and the item
 * table that the placement checks rely on. Adding runs `CheckPlacement`, marks the footprint and
 * then stores the record; removing runs `CanRemove`, frees the cells and then clears the slot.
 * `CheckMove` only judges a new position and changes nothing. Retained and grid-free pieces have a
 * record but are left out of the marking.
 */
#include "housing/RE_Furniture.h"

#include <cmath>
#include <cstdlib>

#include "items/AC_Item.h"
#include "net/DZ_BasicConnect.h"
#include "support/DatFormat.h"

namespace {

// Offsets of the furniture fields in an item record.
constexpr size_t kFootDepth = 401;
constexpr size_t kFootWidth = 402;
constexpr size_t kFootHeight = 403;
constexpr size_t kFloorPicture = 409;
constexpr size_t kTurnedPicture = 411;
constexpr size_t kFurnitureFlags = 415;
constexpr size_t kUseCount = 423;
constexpr size_t kPackedItemId = 425;

// Low byte first: 34 12 (hex) reads as 0x1234. Each char passes through uint8_t, as a signed char
// of 0x80 or more would otherwise spread its sign into the high byte. The caller makes sure that
// both bytes exist.
uint16_t LeWord(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                               (static_cast<uint8_t>(b[at + 1]) << 8));
}

// Assembled in unsigned arithmetic so that the top byte can be shifted into the sign bit, then
// converted to signed at the end.
int32_t LeLong(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

void PutWord(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void PutLong(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A rectangle of four zeros stands for a floor that was never given one.
bool IsEmptyRect(const TRect& r) {
  return r.Left == 0 && r.Top == 0 && r.Right == 0 && r.Bottom == 0;
}

// `Record` hands this out by reference for a slot out of range, so it has to outlive the call.
const FurnitureRecord kEmptyRecord{};

}  // namespace

// A message that yields fewer than `kSize` bytes leaves the record as it was.
void FurnitureRecord::Read(TMessageView& message) {
  const std::string_view bytes = message.ReadBytes(kSize);
  if (bytes.size() == kSize) FromBytes(bytes, *this);
}

// Decodes the fixed little-endian layout that `Bytes` writes. The size is tested before the first
// access, and `record` is assigned only after a full decode, so a refusal leaves it untouched.
bool FurnitureRecord::FromBytes(std::string_view b, FurnitureRecord& record) {
  if (b.size() < kSize) return false;
  FurnitureRecord r;
  r.ItemId = LeWord(b, 0);
  r.X = LeLong(b, 2);
  r.Y = LeLong(b, 6);
  r.Z = LeLong(b, 10);
  r.Turned = static_cast<uint8_t>(b[14]);
  r.Parent = LeWord(b, 15);
  // The child words run from byte 17 up to the reserved bytes at 39. Entry 0 is carried along too,
  // although `LinkChild` fills entries from 1.
  for (size_t i = 0; i <= kChildren; ++i) r.Children[i] = LeWord(b, 17 + 2 * i);
  for (size_t i = 0; i < r.Reserved39.size(); ++i)
    r.Reserved39[i] = static_cast<uint8_t>(b[39 + i]);
  r.Floor = static_cast<uint8_t>(b[47]);
  r.Retained = static_cast<uint8_t>(b[48]);
  r.State = static_cast<uint8_t>(b[49]);
  for (size_t i = 0; i < r.Reserved50.size(); ++i)
    r.Reserved50[i] = static_cast<uint8_t>(b[50 + i]);
  record = r;
  return true;
}

// Field order and widths must match the offsets in `FromBytes`; a change to one needs the same
// change in the other. The reserved bytes are written back as they were read, so a decoded record
// encodes to the same bytes.
std::string FurnitureRecord::Bytes() const {
  std::string out;
  out.reserve(kSize);
  PutWord(out, ItemId);
  PutLong(out, X);
  PutLong(out, Y);
  PutLong(out, Z);
  out.push_back(static_cast<char>(Turned));
  PutWord(out, Parent);
  for (uint16_t child : Children) PutWord(out, child);
  for (uint8_t v : Reserved39) out.push_back(static_cast<char>(v));
  out.push_back(static_cast<char>(Floor));
  out.push_back(static_cast<char>(Retained));
  out.push_back(static_cast<char>(State));
  for (uint8_t v : Reserved50) out.push_back(static_cast<char>(v));
  return out;
}

// Without a table, for id 0 or for an id the table lacks, the result keeps `Known` false and its
// default sizes. Callers test `Known` before they trust a footprint.
TFurnitureItem FurnitureItemOf(const TFItem* table, uint16_t itemId) {
  TFurnitureItem f;
  if (!table || itemId == 0) return f;
  const uint16_t index = table->IndexOfId(itemId);
  if (index == 0) return f;
  const std::string_view r = table->RecordBytes(index);
  f.Known = true;
  f.FootDepth = RecordU8(r, kFootDepth);
  f.FootWidth = RecordU8(r, kFootWidth);
  f.FootHeight = RecordU8(r, kFootHeight);
  f.FloorPicture = RecordU16(r, kFloorPicture);
  f.TurnedPicture = RecordU16(r, kTurnedPicture);
  f.Flags = RecordU8(r, kFurnitureFlags);
  f.UseCount = RecordU16(r, kUseCount);
  f.PackedItemId = RecordU16(r, kPackedItemId);
  f.Category42 = table->IsCategory42Item(itemId);
  return f;
}

// A category 42 item stands for the item packed in it, so its size and flags are looked up under
// the packed id. Other ids come back unchanged.
uint16_t EffectiveFurnitureId(const TFItem* table, uint16_t itemId) {
  if (table && table->IsCategory42Item(itemId)) return FurnitureItemOf(table, itemId).PackedItemId;
  return itemId;
}

// The order matters. `SetupGrid` comes first because `SetFloorRect` refuses rectangles beyond the
// grid size, and because it sets the origin that is shifted afterwards. The numbers give a grid of
// 66 x 66 cells with origin (-1500, -240), which becomes (-1431, -418).
void TRE_FurnitureMng::StandardSetup(const TFItem* table) {
  SetupGrid(60, 30, 960, 1472);
  SetFloorRect(GetHouseFloorRect(3), 0);
  SetFloorRect(GetHouseFloorRect(1), 1);
  SetOrigin(OriginX + 69, OriginY - 178);
  SetItemTable(table);
}

bool TRE_FurnitureMng::SetupGrid(int32_t tileWidth, int32_t tileHeight, int32_t pixelWidth,
                                 int32_t pixelHeight) {
  // Must precede the rest: the slope read below and the corners computed in `SetGridSize` both
  // come from the tile size.
  SetTileSize(tileWidth, tileHeight);
  const int32_t hw = tileWidth / 2;
  const int32_t hh = tileHeight / 2;
  // A tile less than two pixels wide or high has no half size to divide by. The tile size is
  // stored, but origin and grid size keep their former values.
  if (hw == 0 || hh == 0) return true;
  const double s = Slopes[1];
  // The picture is rounded up to whole tiles: 960 stays 960 at width 60, while 1472 becomes 50 x
  // 30 = 1500 at height 30.
  const double rw = tileWidth * std::ceil(static_cast<double>(pixelWidth) / tileWidth);
  const double rh = tileHeight * std::ceil(static_cast<double>(pixelHeight) / tileHeight);
  // The corners where the diamond's edges through the picture's corners meet.
  const double ax = std::ceil(rw / 2), ay = std::ceil(-s * rw / 2);
  const double bx = std::ceil(rw + rh / (2 * s));
  const double dx = std::ceil(-rh / (2 * s)), dy = std::ceil(rh / 2);
  // For 960 x 1472 the corners lie at ax = 480, ay = -240, bx = 2460 and dy = 750, so the counts
  // are 1980 / 30 = 66 and 990 / 15 = 66.
  const auto xCount = static_cast<int32_t>(std::ceil(std::fabs(bx - ax) / hw));
  const auto yCount = static_cast<int32_t>(std::ceil(std::fabs(dy - ay) / hh));
  SetOrigin(static_cast<int32_t>(dx), static_cast<int32_t>(ay));
  SetGridSize(xCount, yCount);
  return true;
}

// The slope is taken from the halved integer sizes, 15 / 30 = 0.5 for a 60 x 30 tile. A zero half
// width gives slope 0, which `ScreenOffsetToCell` checks before dividing.
void TRE_FurnitureMng::SetTileSize(int32_t width, int32_t height) {
  TileWidth = width;
  TileHeight = height;
  const int32_t hw = width / 2;
  const double s = hw == 0 ? 0.0 : static_cast<double>(height / 2) / hw;
  Slopes = {0.0, s, -s, s, -s};
}

void TRE_FurnitureMng::SetGridSize(int32_t xCount, int32_t yCount) {
  XCount = xCount;
  YCount = yCount;
  const int32_t hw = TileWidth / 2;
  const int32_t hh = TileHeight / 2;
  // The corners run clockwise from the top and are relative to the origin. For 66 x 66 cells of 60
  // x 30 they are (1980, 0), (3960, 990), (1980, 1980) and (0, 990).
  Corners[1] = {yCount * hw, 0};
  Corners[2] = {(xCount + yCount) * hw, xCount * hh};
  Corners[3] = {xCount * hw, (xCount + yCount) * hh};
  Corners[4] = {0, yCount * hh};
}

void TRE_FurnitureMng::SetOrigin(int32_t x, int32_t y) {
  OriginX = x;
  OriginY = y;
}

// A rectangle that does not fit the current grid is dropped silently and the floor keeps its
// former one. Left and top must be above 0, which also refuses the zero rectangle of an unknown
// house size.
void TRE_FurnitureMng::SetFloorRect(const TRect& rect, int floor) {
  if (floor < 0 || floor > 4) return;
  if (rect.Left > 0 && rect.Top > 0 && rect.Right <= XCount && rect.Bottom <= YCount)
    FloorRect[static_cast<size_t>(floor)] = rect;
}

// Both edges belong to the floor, as `InFloorRect` tests them. The three kinds are 16 columns wide
// and have 13, 19 and 24 rows; kind 3, for example, runs from row 27 to row 50.
TRect TRE_FurnitureMng::GetHouseFloorRect(int sizeKind) {
  switch (sizeKind) {
    case 1:
      return {29, 38, 44, 50};
    case 2:
      return {29, 32, 44, 50};
    case 3:
      return {29, 27, 44, 50};
    default:
      return {};
  }
}

// False for a floor without a rectangle; otherwise cells on the right and bottom edges count as
// inside.
bool TRE_FurnitureMng::InFloorRect(const Point3& cell, int floor) const {
  if (floor < 0 || floor > 4) return false;
  const TRect& r = FloorRect[static_cast<size_t>(floor)];
  if (IsEmptyRect(r)) return false;
  return r.Left <= cell.x && cell.x <= r.Right && r.Top <= cell.y && cell.y <= r.Bottom;
}

// Gives the top corner of the cell's diamond with the origin included, and (-1, -1) for
// coordinates outside 0..1000. Each level above 1 lifts the point by 30 pixels. After
// `StandardSetup`, cell (29, 27, 1) gives x = 68 * 30 - 1431 = 609 and y = 54 * 15 - 418 = 392.
Point3 TRE_FurnitureMng::CellToScreen(const Point3& cell) const {
  if (cell.x < 0 || cell.x > 1000 || cell.y < 0 || cell.y > 1000 || cell.z < 0 || cell.z > 1000)
    return {-1, -1, cell.z};
  const double hw = TileWidth / 2.0;
  const double hh = TileHeight / 2.0;
  const auto x = static_cast<int32_t>(std::trunc((YCount + cell.x - cell.y) * hw + OriginX));
  const auto y =
      static_cast<int32_t>(std::trunc((cell.x + cell.y - 2) * hh + OriginY - (cell.z - 1) * 30.0));
  return {x, y, cell.z};
}

// The inverse of `CellToScreen` for level 1, taking a point with the origin already subtracted.
// With the standard grid the offset (2040, 810) gives u = (60 + 1620) / 60 + 1 = 29 and v = (810 -
// 30) / 30 + 1 = 27.
Point3 TRE_FurnitureMng::ScreenOffsetToCell(const Point3& point) const {
  const int32_t hw = TileWidth / 2;
  const double s = Slopes[1];
  if (TileWidth == 0 || TileHeight == 0 || s == 0.0) return {0, 0, point.z};
  const double tx = static_cast<double>(YCount) * hw;
  const double u = (point.x - tx + point.y / s) / TileWidth + 1;
  const double v = (point.y + s * (tx - point.x)) / TileHeight + 1;
  const auto cellOf = [](double w) {
    // Doubles far outside the map would not fit an int; such points lie outside every grid.
    if (!(std::fabs(w) < 1e9)) return int32_t{-1000000};
    const auto t = static_cast<int32_t>(std::trunc(w));
    // Truncation alone would put -0.5 into cell 0 together with 0.5; the step down puts it into
    // cell -1.
    return w >= 0 ? t : t - 1;
  };
  return {cellOf(u), cellOf(v), point.z};
}

// A screen point does not tell its level, so the answer is the cell on level 1.
Point3 TRE_FurnitureMng::ScreenToCell(const Point3& point) const {
  Point3 cell = ScreenOffsetToCell({point.x - OriginX, point.y - OriginY, 1});
  cell.z = 1;
  return cell;
}

// Stores the cell under the point in `HoverCell`; its level is left alone and no piece is looked
// up.
void TRE_FurnitureMng::PickPiece(int32_t mapX, int32_t mapY) {
  const Point3 cell = ScreenOffsetToCell({mapX - OriginX, mapY - OriginY, 0});
  HoverCell.x = cell.x;
  HoverCell.y = cell.y;
}

// Takes local coordinates that start at 1. `kOutside` keeps a position off the grid apart from a
// free cell, which reads 0, and the bounds are tested before the array is indexed.
uint8_t TRE_FurnitureMng::ReadGridCell(const Point3& local, int floor) const {
  if (!ValidFloor(floor)) return kOutside;
  if (local.x < 1 || local.x > kLocalX || local.y < 1 || local.y > kLocalY || local.z < 1 ||
      local.z > kLevels)
    return kOutside;
  return occupancy_[static_cast<size_t>(floor)][CellIndex(local)];
}

// Positions off the grid are refused without a write.
bool TRE_FurnitureMng::WriteGridCell(const Point3& local, uint8_t value, int floor) {
  if (!ValidFloor(floor)) return false;
  if (local.x < 1 || local.x > kLocalX || local.y < 1 || local.y > kLocalY || local.z < 1 ||
      local.z > kLevels)
    return false;
  occupancy_[static_cast<size_t>(floor)][CellIndex(local)] = value;
  return true;
}

// Map cells are shifted by the cell offsets into the grid's local numbering; `SetCellOwner`
// applies the same shift.
uint8_t TRE_FurnitureMng::GetCellOwner(const Point3& cell, int floor) const {
  return ReadGridCell({cell.x - kCellOffsetX, cell.y - kCellOffsetY, cell.z}, floor);
}

bool TRE_FurnitureMng::SetCellOwner(const Point3& cell, uint8_t value, int floor) {
  return WriteGridCell({cell.x - kCellOffsetX, cell.y - kCellOffsetY, cell.z}, value, floor);
}

void TRE_FurnitureMng::ClearGrid(int floor) {
  if (ValidFloor(floor)) occupancy_[static_cast<size_t>(floor)].fill(0);
}

// Count, records and both occupancy grids go together, since a cell left marked would name an
// empty slot.
void TRE_FurnitureMng::Clear() {
  Count = 0;
  records_.fill(FurnitureRecord{});
  ClearGrid(0);
  ClearGrid(1);
}

const FurnitureRecord& TRE_FurnitureMng::Record(int slot) const {
  if (slot < 1 || slot > kSlots) return kEmptyRecord;
  return records_[static_cast<size_t>(slot)];
}

// Replaces the record alone. `Count` and the occupancy are not adjusted here, unlike in
// `AddFurniture`.
void TRE_FurnitureMng::SetRecord(int slot, const FurnitureRecord& record) {
  if (slot < 1 || slot > kSlots) return;
  records_[static_cast<size_t>(slot)] = record;
}

// Slots are numbered from 1, so 0 can mean that the home is full.
int TRE_FurnitureMng::GetFreeSlot() const {
  if (Count >= kSlots) return 0;
  for (int i = 1; i <= kSlots; ++i)
    if (records_[static_cast<size_t>(i)].ItemId == 0) return i;
  return 0;
}

// Uses the size of the packed item for a category 42 piece and swaps width and depth when it is
// turned. On false the three outputs are not written.
bool TRE_FurnitureMng::Footprint(const FurnitureRecord& record, int& width, int& depth,
                                 int& height) const {
  const TFurnitureItem item = FurnitureItemOf(table_, EffectiveFurnitureId(table_, record.ItemId));
  if (!item.Known) return false;
  width = item.FootWidth;
  depth = item.FootDepth;
  height = item.FootHeight;
  if (record.Turned == 1) std::swap(width, depth);
  return true;
}

// Cells off the floor or outside the levels count as blocked. A piece does not block itself: cells
// holding `ownSlot` are free to it, while an `ownSlot` of 0 makes each occupied cell block,
// pillars included.
bool TRE_FurnitureMng::CellBlocks(const Point3& cell, int ownSlot, int floor) const {
  if (!ValidFloor(floor) || !InFloorRect(cell, floor)) return true;
  if (cell.z < 1 || cell.z > kLevels) return true;
  const uint8_t value = GetCellOwner(cell, floor);
  return value != 0 && value != ownSlot;
}

bool TRE_FurnitureMng::FootprintBlocked(const Point3& cell, const FurnitureRecord& record,
                                        int ownSlot) const {
  // The record's own item gives the footprint here, a packed item included.
  const TFurnitureItem item = FurnitureItemOf(table_, record.ItemId);
  if (!item.Known) return true;
  int width = item.FootWidth, depth = item.FootDepth;
  if (record.Turned == 1) std::swap(width, depth);
  // An item 2 wide, 1 deep and 3 high tests six cells. Level 0 lies below the grid's first level,
  // so a footprint starting there is blocked.
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < depth; ++j)
      for (int k = 0; k < item.FootHeight; ++k)
        if (CellBlocks({cell.x + i, cell.y + j, cell.z + k}, ownSlot, record.Floor)) return true;
  return false;
}

// Tests whether a wall piece has something to hang on. In the first row (or the first column when
// turned) it passes at once; further in, its footprint shifted one cell back must consist of
// pillar cells. With `Top` 27 and an unturned piece at row 30, the shifted footprint starts at row
// 29. The floor indexes the rectangles directly, so callers check it beforehand.
bool TRE_FurnitureMng::WallTestPasses(const FurnitureRecord& r, int width, int depth,
                                      int height) const {
  const TRect& rect = FloorRect[r.Floor];
  int x0 = r.X, y0 = r.Y;
  if (r.Turned == 0) {
    if (!(rect.Top < r.Y)) return true;
    y0 = r.Y - 1;
  } else if (r.Turned == 1) {
    if (!(rect.Left < r.X)) return true;
    x0 = r.X - 1;
  } else {
    return true;
  }
  for (int x = x0; x < x0 + width; ++x)
    for (int y = y0; y < y0 + depth; ++y)
      for (int z = r.Z; z < r.Z + height; ++z)
        if (GetCellOwner({x, y, z}, r.Floor) != kHomePillarCell) return false;
  return true;
}

// Judges a new piece without changing anything: 0 when it fits, 1 outside the floor, 2 on occupied
// cells, 3 when it is turned but has no turned picture, and 255 for the other refusals. Slot 0
// means the first free one; a named slot must be empty.
uint8_t TRE_FurnitureMng::CheckPlacement(const FurnitureRecord& record, int slot,
                                         bool checkWall) const {
  if (!InPlacementRange(record.X, record.Y, record.Z)) return 255;
  if (!FurnitureItemOf(table_, record.ItemId).Known) return 255;
  // A floor byte beyond the two house floors names no rectangle and no occupancy.
  if (!ValidFloor(record.Floor)) return 255;
  if (slot == 0) slot = GetFreeSlot();
  if (slot == 0 || slot > kSlots || slot < 0) return 255;
  if (records_[static_cast<size_t>(slot)].ItemId != 0) return 255;
  // A record at 0, 0, 0 skips both rectangle tests. The footprint test, which blocks level 0,
  // still applies to a piece that is neither grid-free nor retained.
  const bool origin = record.X == 0 && record.Y == 0 && record.Z == 0;
  if (!origin && !InFloorRect({record.X, record.Y, 1}, record.Floor)) return 1;
  const uint16_t sizeId = EffectiveFurnitureId(table_, record.ItemId);
  const TFurnitureItem item = FurnitureItemOf(table_, sizeId);
  if (!item.Known) return 255;
  int width = item.FootWidth, depth = item.FootDepth;
  if (record.Turned == 1) {
    if (item.TurnedPicture == 0) return 3;
    std::swap(width, depth);
  }
  // Tests the far corner. With the right edge at 44, a piece 2 wide fits at column 43 (43 + 2 - 1
  // = 44) but not at 44.
  if (!origin && !InFloorRect({record.X + width - 1, record.Y + depth - 1, 1}, record.Floor))
    return 1;
  if (!TFItem::IsGridFreeFurniture(record.ItemId) && record.Retained != 1 &&
      FootprintBlocked({record.X, record.Y, record.Z}, record, 0))
    return 2;
  if (checkWall && (item.Flags & kHangsOnWall) &&
      !WallTestPasses(record, width, depth, item.FootHeight))
    return 255;
  return 0;
}

// Judges a new position for the piece in `slot`; `r` is the record as it would be after the move.
// The answer is 0 or 255, without the finer reasons of `CheckPlacement`.
uint8_t TRE_FurnitureMng::CheckMove(int slot, const FurnitureRecord& r) const {
  if (slot < 1 || slot > kSlots || records_[static_cast<size_t>(slot)].ItemId == 0) return 255;
  // A piece that others stand on may not move, or they would be left without support.
  if (HasBlockingTop(slot)) return 255;
  if (r.Z < 0 || r.Z > 4) return 255;
  if (!ValidFloor(r.Floor)) return 255;
  if (!InFloorRect({r.X, r.Y, 1}, r.Floor)) return 255;
  const TFurnitureItem item = FurnitureItemOf(table_, r.ItemId);
  if (!item.Known) return 255;
  int width = item.FootWidth, depth = item.FootDepth;
  if (r.Turned == 1) {
    if (item.TurnedPicture == 0) return 255;
    std::swap(width, depth);
  }
  if (!InFloorRect({r.X + width - 1, r.Y + depth - 1, 1}, r.Floor)) return 255;
  // The slot is passed as the owner, so a shift by one cell may overlap the cells the piece still
  // holds.
  if (!TFItem::IsGridFreeFurniture(r.ItemId) && FootprintBlocked({r.X, r.Y, r.Z}, r, slot))
    return 255;
  // Above level 1 each cell directly below the footprint must belong to a carrying piece; at level
  // 2 those are the cells of level 1. A piece that passes through this branch skips the wall test.
  if ((item.Flags & kStandsOnCarriers) && r.Z > 1) {
    for (int i = 0; i < width; ++i)
      for (int j = 0; j < depth; ++j) {
        // A supporting cell must name a carrying piece; a pillar or an outside cell names none.
        const uint8_t below = GetCellOwner({r.X + i, r.Y + j, r.Z - 1}, r.Floor);
        if (below < 1 || below > kSlots) return 255;
        const uint16_t carrier = records_[below].ItemId;
        if (!(FurnitureItemOf(table_, carrier).Flags & kCarriesPieces)) return 255;
      }
  } else if (item.Flags & kHangsOnWall) {
    if (!WallTestPasses(r, width, depth, item.FootHeight)) return 255;
  }
  return 0;
}

// Also answers true for an empty or invalid slot and for an unknown item, so callers refuse in
// those cases. Children, retained pieces and grid-free pieces are not held down by what is above
// them.
bool TRE_FurnitureMng::HasBlockingTop(int slot) const {
  if (slot < 1 || slot > kSlots) return true;
  const FurnitureRecord& r = records_[static_cast<size_t>(slot)];
  if (r.ItemId == 0) return true;
  if (r.Parent != 0 || r.Retained == 1) return false;
  if (TFItem::IsGridFreeFurniture(r.ItemId)) return false;
  int width = 0, depth = 0, height = 0;
  if (!Footprint(r, width, depth, height)) return true;
  // The cells looked at lie at level Z + height: a piece at level 1 that is 2 high looks at level
  // 3. One that reaches level 4 has nothing above to test.
  if (r.Z + height - 1 >= 4) return false;
  for (int i = 0; i < width; ++i)
    for (int j = 0; j < depth; ++j) {
      const uint8_t v = GetCellOwner({r.X + i, r.Y + j, r.Z + height}, r.Floor);
      // Free cells and pillar values name no slot and are passed over. Wall-hung pieces do not
      // count either, as they do not rest on this one.
      if (v < 1 || v > kSlots || v == slot) continue;
      const uint16_t above = EffectiveFurnitureId(table_, records_[v].ItemId);
      if (!(FurnitureItemOf(table_, above).Flags & kHangsOnWall)) return true;
    }
  return false;
}

// Answers 0 or 255 like `CheckMove`; without an item table nothing may be removed.
uint8_t TRE_FurnitureMng::CanRemove(int slot) const {
  if (!table_ || slot < 1 || slot > kSlots) return 255;
  const FurnitureRecord& r = records_[static_cast<size_t>(slot)];
  if (r.ItemId == 0 || !FurnitureItemOf(table_, r.ItemId).Known) return 255;
  return HasBlockingTop(slot) ? 255 : 0;
}

// Writes both ends of the link, the parent's first free child entry and the child's `Parent`, and
// returns the entry's number or 0 on refusal. A piece that has a parent itself takes no children.
int TRE_FurnitureMng::LinkChild(int child, int parent) {
  if (child < 1 || child > kSlots || parent < 1 || parent > kSlots) return 0;
  FurnitureRecord& c = records_[static_cast<size_t>(child)];
  FurnitureRecord& p = records_[static_cast<size_t>(parent)];
  if (c.ItemId == 0 || p.ItemId == 0 || p.Parent != 0) return 0;
  for (int i = 1; i <= FurnitureRecord::kChildren; ++i) {
    if (p.Children[static_cast<size_t>(i)] != 0) continue;
    p.Children[static_cast<size_t>(i)] = static_cast<uint16_t>(child);
    c.Parent = static_cast<uint16_t>(parent);
    return i;
  }
  return 0;
}

// Writes `value` into the cells of the piece: the slot number to claim them, 0 to free them.
// Earlier owners are overwritten without a test, so the callers run their checks first.
bool TRE_FurnitureMng::MarkFootprint(const FurnitureRecord& record, uint8_t value, int floor) {
  if (!InPlacementRange(record.X, record.Y, record.Z)) return false;
  if (!ValidFloor(floor)) return false;
  int width = 0, depth = 0, height = 0;
  if (!Footprint(record, width, depth, height)) return false;
  // Every cell is tested before the first is written, so a footprint that leaves the grid
  // leaves the occupancy as it was.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < width; ++i)
      for (int j = 0; j < depth; ++j)
        for (int k = 0; k < height; ++k) {
          const Point3 local{record.X + i - kCellOffsetX, record.Y + j - kCellOffsetY,
                             record.Z + k};
          if (pass == 0) {
            if (ReadGridCell(local, floor) == kOutside) return false;
          } else {
            WriteGridCell(local, value, floor);
          }
        }
  return true;
}

// Each refusal comes back as 255, the finer reasons of `CheckPlacement` included.
uint8_t TRE_FurnitureMng::AddFurniture(int slot, const FurnitureRecord& record, bool checkWall) {
  if (!table_) return 255;
  if (slot == 0) slot = GetFreeSlot();
  if (slot == 0) return 255;
  if (CheckPlacement(record, slot, checkWall) != 0) return 255;
  const uint16_t sizeId = EffectiveFurnitureId(table_, record.ItemId);
  // Marking comes before the count and the record change, so a failure here leaves the home as it
  // was.
  if (!TFItem::IsGridFreeFurniture(sizeId) && record.Retained != 1 &&
      !MarkFootprint(record, static_cast<uint8_t>(slot), record.Floor))
    return 255;
  ++Count;
  records_[static_cast<size_t>(slot)] = record;
  // Called after the record is stored, so a handler that reads the slots finds the new piece.
  if (TFItem::GetWorkbenchBit(record.ItemId) != 0 && WorkbenchesChanged) WorkbenchesChanged();
  return 0;
}

bool TRE_FurnitureMng::RemoveFurniture(int slot) {
  if (!table_ || CanRemove(slot) != 0) return false;
  // A copy, not a reference: the slot is cleared below, and the item id is still needed for the
  // workbench test.
  const FurnitureRecord r = records_[static_cast<size_t>(slot)];
  if (!TFItem::IsGridFreeFurniture(r.ItemId) && r.Retained != 1 && !MarkFootprint(r, 0, r.Floor))
    return false;
  records_[static_cast<size_t>(slot)] = FurnitureRecord{};
  if (Count > 0) --Count;
  if (TFItem::GetWorkbenchBit(r.ItemId) != 0 && WorkbenchesChanged) WorkbenchesChanged();
  return true;
}

// Distance is the sum of the column and row differences: (30, 30) and (32, 33) are 5 apart. The
// lowest matching slot on the same floor wins, and `slot` itself is a candidate at distance 0. The
// 64-bit differences cannot overflow for far-off coordinates.
int TRE_FurnitureMng::FindSameItemNear(int slot, uint16_t itemId, int distance) const {
  if (slot < 1 || slot > kSlots) return 0;
  const FurnitureRecord& at = records_[static_cast<size_t>(slot)];
  for (int i = 1; i <= kSlots; ++i) {
    const FurnitureRecord& r = records_[static_cast<size_t>(i)];
    if (r.Floor != at.Floor || r.ItemId != itemId) continue;
    if (std::abs(static_cast<int64_t>(r.X) - at.X) + std::abs(static_cast<int64_t>(r.Y) - at.Y) <=
        distance)
      return i;
  }
  return 0;
}

// Floor 255 searches all floors. The lowest matching slot is returned, 0 when there is none.
int TRE_FurnitureMng::FindItemSlot(uint16_t itemId, int floor, bool skipRetained) const {
  if (itemId == 0) return 0;
  for (int i = 1; i <= kSlots; ++i) {
    const FurnitureRecord& r = records_[static_cast<size_t>(i)];
    if (r.ItemId != itemId) continue;
    if (floor != 255 && r.Floor != floor) continue;
    if (skipRetained && r.Retained != 0) continue;
    return i;
  }
  return 0;
}

// Looks at the line of cells before the piece, on its base level only: column X - 1 along the
// depth, or row Y - 1 along the width when turned. An unturned piece at (30, 40) that is 2 deep
// needs (29, 40) and (29, 41). Cells outside the floor count as taken; an unknown item counts as
// free.
bool TRE_FurnitureMng::UtensilSideIsFree(uint16_t itemId, int slot) const {
  const TFurnitureItem item = FurnitureItemOf(table_, itemId);
  if (!item.Known) return true;
  const FurnitureRecord& r = Record(slot);
  int width = item.FootWidth, depth = item.FootDepth;
  if (r.Turned == 1) std::swap(width, depth);
  if (r.Turned != 1) {
    for (int y = r.Y; y < r.Y + depth; ++y)
      if (CellBlocks({r.X - 1, y, r.Z}, slot, r.Floor)) return false;
  } else {
    for (int x = r.X; x < r.X + width; ++x)
      if (CellBlocks({x, r.Y - 1, r.Z}, slot, r.Floor)) return false;
  }
  return true;
}

// The first cell of the floor; (0, 0) for a floor number above 4.
TPoint TRE_FurnitureMng::FloorCorner(uint8_t floor) const {
  if (floor > 4) return {};
  return {FloorRect[floor].Left, FloorRect[floor].Top};
}

uint8_t TRE_FurnitureMng::CellOwner(int x, int y, int z, uint8_t floor) const {
  return GetCellOwner({x, y, z}, floor);
}

// Refills the slot's cached entry from its record on each call and returns a pointer to it, so the
// contents are as of the last call for that slot. Sizes are raised to at least 1, which also
// covers an item the table lacks. Null for an empty or invalid slot.
const THomePiece* TRE_FurnitureMng::Piece(int slot) const {
  if (slot < 1 || slot > kSlots) return nullptr;
  const FurnitureRecord& r = records_[static_cast<size_t>(slot)];
  if (r.ItemId == 0) return nullptr;
  const TFurnitureItem item = FurnitureItemOf(table_, EffectiveFurnitureId(table_, r.ItemId));
  THomePiece& piece = pieces_[static_cast<size_t>(slot)];
  piece = {r.ItemId,
           r.X,
           r.Y,
           r.Z,
           std::max<int>(item.FootWidth, 1),
           std::max<int>(item.FootDepth, 1),
           r.Turned == 1,
           r.Floor};
  return &piece;
}
