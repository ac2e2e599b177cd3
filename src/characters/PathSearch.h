#pragma once
// The search underneath walking: an 82 x 82 window of 20-pixel cells around one cell holding
// walking distances (99 = not reached), filled by a bounded flood over the map's walk grid;
// the two straight-line tests (over the window and over the map); and the step that pulls a
// far cell back towards the flood centre. The figures' path planning (TBasePlayer) builds on
// these.
#include <array>
#include <cstdint>

class TMap;

inline constexpr int kCellPixels = 20;
inline constexpr int kWindowSide = 82;    // columns and rows 1..81 are used
inline constexpr int kWindowCentre = 41;  // the flood centre's column and row
inline constexpr int kWindowReach = 40;   // farthest cell from the centre, each way
inline constexpr uint8_t kUnreached = 99;
inline constexpr int kMaxCell = 900;  // cells 0..900 each way
inline constexpr int kMaxWalkPoints = 70;

// Column x 82 + row.
using TPathWindow = std::array<uint8_t, kWindowSide * kWindowSide>;

constexpr int WindowIndex(int column, int row) {
  return column * kWindowSide + row;
}

// The walk-byte bits that stop a figure: its way kind's mask, and for way kind 2 (boats)
// also a byte of 0 (dry land).
struct TWalkBlock {
  uint8_t Mask = 23;
  bool ZeroBlocks = false;
  bool Blocks(uint8_t walkByte) const {
    return (walkByte & Mask) != 0 || (ZeroBlocks && walkByte == 0);
  }
};

// On foot (vehicle state other than 2): mask 23. In a vehicle: 19, 27, 17, 16 for way kinds
// 0..3, each with bit 2 (a standing NPC's cell) added; way kind 2 also stops on a 0 byte.
// An unknown way kind rides like kind 0.
TWalkBlock WalkBlockOf(uint8_t vehicleState, uint8_t wayKind);

// What one search reads: the walk grid, the view (its origin in map pixels and the screen's
// size) for the screen limit, and what blocks the figure.
struct TWalkArea {
  const TMap* Map = nullptr;  // none: every cell blocks
  int32_t ViewX = 0;
  int32_t ViewY = 0;
  int32_t ScreenW = 0;
  int32_t ScreenH = 0;
  TWalkBlock Block;

  // The walk byte of grid entry (i, j), entries 1..900; 0 outside.
  uint8_t EntryByte(int32_t i, int32_t j) const;
  // Whether grid entry (i, j) stops the figure. Entries outside 1..900 (cell 900's entry
  // 901 among them) always do.
  bool EntryBlocks(int32_t i, int32_t j) const;
  // Cell (x, y) is grid entry (x + 1, y + 1).
  bool CellBlocks(int32_t x, int32_t y) const { return EntryBlocks(x + 1, y + 1); }
  // Whether a flood around (cx, cy) passes over cell (x, y) whatever its depth: off the
  // screen (with the screen limit), outside cells 0..900, more than 40 cells from the centre
  // either way, or a cell that blocks the figure.
  bool FloodSkips(int32_t x, int32_t y, int32_t cx, int32_t cy, bool screenOnly) const;
};

// Floods `window` (already all 99) from cell (cx, cy) with distance 0 at the centre,
// each cell's byte becoming its walking distance while below 99.
using TFloodFunction = void (*)(const TWalkArea& area, TPathWindow& window, int32_t cx, int32_t cy,
                                bool screenOnly);

// Breadth-first: each cell is entered once, at its shortest distance.
void FloodBreadthFirst(const TWalkArea& area, TPathWindow& window, int32_t cx, int32_t cy,
                       bool screenOnly);

// Fills the window with 99 and floods it from (cx, cy) with `flood`; a negative cell leaves
// the window as it was.
void ClearAndFlood(const TWalkArea& area, TPathWindow& window, int32_t cx, int32_t cy,
                   bool screenOnly, TFloodFunction flood);

// A window cell that counts as a wall: inside 1..81 and not reached.
bool IsWindowWall(const TPathWindow& window, int32_t column, int32_t row);
// Whether the straight line between two window cells crosses no window wall.
bool IsWindowLineClear(const TPathWindow& window, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Whether the straight line between two grid entries crosses no entry that blocks.
bool IsStraightWalkClear(const TWalkArea& area, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Moves the far cell (fx, fy) along the line towards the flood centre (cx, cy) to the first
// window cell that is not a wall; left as it is when every cell on the line is one.
void PullBackToReached(const TPathWindow& window, int32_t cx, int32_t cy, int32_t& fx, int32_t& fy);
