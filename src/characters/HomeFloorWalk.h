#pragma once
// The walk over the cells of a home's indoor floor that stands in for the depth-sorted list
// there: furniture on an isometric grid covers a figure standing behind it and is covered by
// one standing in front, which screen y alone cannot decide. The walk goes row by row from
// the floor's top row to row 50, column by column from its left column to column 44, and in
// each cell draws the furniture slices, the pillar and then the figures listed in that cell.
//
// The grid itself (cells, owners, the floor's rectangle, the furniture records, the slices)
// belongs to the homes; THomeGrid is what the walk asks of it.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "support/geometry.h"

inline constexpr int kHomeFirstColumn = 28;
inline constexpr int kHomeLastColumn = 44;
inline constexpr int kHomeFirstRow = 26;
inline constexpr int kHomeLastRow = 50;
inline constexpr int kHomeHeights = 4;
inline constexpr int kHomeSlots = 130;
inline constexpr uint8_t kHomePillarCell = 201;
inline constexpr uint16_t kHomeSeatItem = 39025;
inline constexpr uint16_t kFireItem = 39126;  // the figure takes a pose beside it

// Whether a cell lies in the home grid (columns 28..44, rows 26..50).
constexpr bool InHomeGrid(int x, int y) {
  return x >= kHomeFirstColumn && x <= kHomeLastColumn && y >= kHomeFirstRow && y <= kHomeLastRow;
}

// A furniture piece: its item, its corner cell and height, its footprint (width and depth
// swap when it is rotated) and its floor.
struct THomePiece {
  uint16_t Item = 0;
  int X = 0;
  int Y = 0;
  int Z = 1;
  int Width = 1;
  int Depth = 1;
  bool Rotated = false;
  uint8_t Floor = 0;
  int FootWidth() const { return Rotated ? Depth : Width; }
  int FootDepth() const { return Rotated ? Width : Depth; }
  // The cell a figure seated on it stands in: the far corner of the footprint.
  TPoint FarCorner() const { return {X + FootWidth() - 1, Y + FootDepth() - 1}; }
};

class THomeGrid {
 public:
  virtual ~THomeGrid() = default;
  // The floor's top-left used cell: where the walk starts.
  virtual TPoint FloorCorner(uint8_t floor) const = 0;
  // The owner of a cell at a height: 0 free, 1..130 a furniture slot, 201 a pillar cell.
  virtual uint8_t CellOwner(int x, int y, int z, uint8_t floor) const = 0;
  // The furniture record of slot 1..130; null for an empty slot.
  virtual const THomePiece* Piece(int slot) const = 0;
};

// One figure of the home list: its index (player 0, pet slots, scene slots), its kind (the
// draw list's object kinds), its cell, the seat it sits on (furniture slot, 0 none) and how
// far the frame's passes have got with it: 0 listed, 1 drawn, 2 emblem passed, 3 overlays.
struct THomeEntry {
  int32_t Index = 0;
  uint8_t Kind = 0;
  uint8_t CellX = 0;
  uint8_t CellY = 0;
  uint8_t Seat = 0;
  uint8_t Mark = 0;
};

// What the walk draws, in its order.
struct THomeWalkSteps {
  std::function<void(int slot)> Flat;                                 // a flat utensil, whole
  std::function<void(int slot)> Whole;                                // a piece of one cell
  std::function<void(int slot, int column, int row)> Slice;           // a slice, 1-based offsets
  std::function<void(int x, int y)> Pillar;                           // a pillar cell
  std::function<void(THomeEntry& entry)> Figure;                      // a listed figure
  std::function<void(int slot, const THomeEntry& sitter)> SeatFront;  // over a sitter
};

class THomeFloorWalk {
 public:
  // Clears the list and the cell counts (every frame).
  void Clear();
  // Lists a figure; one whose cell lies outside the grid is neither counted nor drawn.
  bool Add(const THomeEntry& entry);
  // Enters a flat utensil (slot 1..130; others are left out).
  bool AddFlat(int slot);
  int CellCount(int x, int y) const;
  std::vector<THomeEntry>& Entries() { return entries_; }

  // The scene pass: flat utensils of the floor, then the cells from the floor's corner;
  // figures with mark 0 get mark 1.
  void DrawScene(const THomeGrid& grid, uint8_t floor, const THomeWalkSteps& steps);
  // A later pass over the same cells: each entry with mark `from` gets `from` + 1 and is
  // handed to `visit`, cell by cell.
  void WalkMarks(const THomeGrid& grid, uint8_t floor, uint8_t from,
                 const std::function<void(THomeEntry& entry)>& visit);

 private:
  static constexpr int kColumns = kHomeLastColumn - kHomeFirstColumn + 1;
  static constexpr int kRows = kHomeLastRow - kHomeFirstRow + 1;
  static size_t CellIndex(int x, int y) {
    return static_cast<size_t>((y - kHomeFirstRow) * kColumns + (x - kHomeFirstColumn));
  }
  // Hands the entries of a cell with mark `from` to `visit` (marking them), in list order.
  void VisitCell(int x, int y, uint8_t from, const std::function<void(THomeEntry&)>& visit);

  std::vector<THomeEntry> entries_;
  // Per cell the list positions of its entries, in list order; their number is the cell's
  // count.
  std::array<std::vector<uint32_t>, static_cast<size_t>(kColumns* kRows)> cells_;
  std::vector<int> flats_;
};
