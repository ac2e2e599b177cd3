/*
 * Sorts the figures of a home floor into grid cells and walks those cells row by row, so that
 * furniture and figures cover each other correctly. A frame runs Clear, then Add for each figure,
 * then DrawScene, then WalkMarks for later passes. The Mark of an entry ties the passes together:
 * a pass takes only entries the previous one has reached.
 */
#include "characters/HomeFloorWalk.h"

#include <algorithm>
#include <bitset>

namespace {

// Rejects free cells (0) and pillar cells (201), and keeps slot numbers within the drawn bitset.
bool IsFurnitureSlot(int owner) {
  return owner >= 1 && owner <= kHomeSlots;
}

// The walk's start: the floor's corner, kept inside the grid.
TPoint WalkStart(const THomeGrid& grid, uint8_t floor) {
  // CellIndex does no range check, so the start must lie in the grid: a corner of (20, 30) becomes
  // (28, 30).
  const TPoint corner = grid.FloorCorner(floor);
  return {std::clamp(corner.X, kHomeFirstColumn, kHomeLastColumn),
          std::clamp(corner.Y, kHomeFirstRow, kHomeLastRow)};
}

}  // namespace

// The flat utensils in flats_ are kept; only the figures are listed anew.
void THomeFloorWalk::Clear() {
  entries_.clear();
  for (auto& cell : cells_) cell.clear();
}

bool THomeFloorWalk::Add(const THomeEntry& entry) {
  if (!InHomeGrid(entry.CellX, entry.CellY)) return false;
  // The position is taken before the push, when the list's size equals the index the new entry
  // will get.
  cells_[CellIndex(entry.CellX, entry.CellY)].push_back(static_cast<uint32_t>(entries_.size()));
  entries_.push_back(entry);
  return true;
}

bool THomeFloorWalk::AddFlat(int slot) {
  if (!IsFurnitureSlot(slot) || flats_.size() >= static_cast<size_t>(kHomeSlots)) return false;
  flats_.push_back(slot);
  return true;
}

int THomeFloorWalk::CellCount(int x, int y) const {
  return InHomeGrid(x, y) ? static_cast<int>(cells_[CellIndex(x, y)].size()) : 0;
}

void THomeFloorWalk::VisitCell(int x, int y, uint8_t from,
                               const std::function<void(THomeEntry&)>& visit) {
  for (const uint32_t position : cells_[CellIndex(x, y)]) {
    THomeEntry& entry = entries_[position];
    // Visitors must not call Add, since a growing list could move the entry they hold.
    if (entry.Mark != from) continue;
    entry.Mark = static_cast<uint8_t>(from + 1);
    if (visit) visit(entry);
  }
}

void THomeFloorWalk::DrawScene(const THomeGrid& grid, uint8_t floor, const THomeWalkSteps& steps) {
  for (const int slot : flats_) {
    const THomePiece* piece = grid.Piece(slot);
    if (piece && piece->Floor == floor && steps.Flat) steps.Flat(slot);
  }
  // One bit per slot, with bit 0 unused. A piece owns several cells and heights and would
  // otherwise be drawn again at each.
  std::bitset<kHomeSlots + 1> drawn;
  const TPoint start = WalkStart(grid, floor);
  for (int y = start.Y; y <= kHomeLastRow; ++y) {
    for (int x = start.X; x <= kHomeLastColumn; ++x) {
      for (int z = 1; z <= kHomeHeights; ++z) {
        const int owner = grid.CellOwner(x, y, z, floor);
        if (owner == kHomePillarCell && z == 1) {
          if (steps.Pillar) steps.Pillar(x, y);
          continue;
        }
        if (!IsFurnitureSlot(owner) || drawn[static_cast<size_t>(owner)]) continue;
        const THomePiece* piece = grid.Piece(owner);
        if (!piece || piece->Floor != floor) continue;
        if (piece->FootWidth() <= 1 && piece->FootDepth() <= 1) {
          if (steps.Whole) steps.Whole(owner);
          drawn[static_cast<size_t>(owner)] = true;
          continue;
        }
        // Slices stand on the piece's front edge (its first column or first row), at its
        // height; the piece is done at its far corner.
        const int column = x - piece->X;
        const int row = y - piece->Y;
        // A 2 by 3 piece at (30, 40) gives slices (1,1), (2,1), (1,2) and (1,3); cell (31, 41)
        // gives none, and (31, 42) finishes it.
        if (z == piece->Z && (column == 0 || row == 0) && steps.Slice)
          steps.Slice(owner, column + 1, row + 1);
        const TPoint far = piece->FarCorner();
        if (x == far.X && y == far.Y) drawn[static_cast<size_t>(owner)] = true;
      }
      if (cells_[CellIndex(x, y)].empty()) continue;
      // Figures follow the cell's furniture, and the seat front follows its sitter to cover the
      // legs.
      VisitCell(x, y, 0, [&](THomeEntry& entry) {
        if (steps.Figure) steps.Figure(entry);
        if (!IsFurnitureSlot(entry.Seat)) return;
        const THomePiece* seat = grid.Piece(entry.Seat);
        if (seat && seat->Item == kHomeSeatItem && steps.SeatFront)
          steps.SeatFront(entry.Seat, entry);
      });
    }
  }
}

void THomeFloorWalk::WalkMarks(const THomeGrid& grid, uint8_t floor, uint8_t from,
                               const std::function<void(THomeEntry& entry)>& visit) {
  const TPoint start = WalkStart(grid, floor);
  for (int y = start.Y; y <= kHomeLastRow; ++y) {
    for (int x = start.X; x <= kHomeLastColumn; ++x) {
      if (!cells_[CellIndex(x, y)].empty()) VisitCell(x, y, from, visit);
    }
  }
}
