#pragma once
// A home grid of furniture records kept in a map of cells, for the home floor walk's tests
// and benchmark, and the walk's figure step as first described: at each cell with a count,
// the whole home list is scanned for entries of that cell with mark 0 until the count is
// reached. The walk answers the same order from its per-cell lists.
#include <array>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "characters/HomeFloorWalk.h"

namespace home_reference {

class TFakeHomeGrid final : public THomeGrid {
 public:
  TPoint Corner{kHomeFirstColumn, kHomeFirstRow};
  // Puts a piece in slot 1..130 and marks its footprint's cells at its height.
  void Place(int slot, const THomePiece& piece) {
    pieces_[static_cast<size_t>(slot)] = piece;
    used_[static_cast<size_t>(slot)] = true;
    for (int dx = 0; dx < piece.FootWidth(); ++dx) {
      for (int dy = 0; dy < piece.FootDepth(); ++dy)
        owners_[{piece.X + dx, piece.Y + dy, piece.Z, piece.Floor}] = static_cast<uint8_t>(slot);
    }
  }
  void PlacePillar(int x, int y, uint8_t floor) { owners_[{x, y, 1, floor}] = kHomePillarCell; }

  TPoint FloorCorner(uint8_t) const override { return Corner; }
  uint8_t CellOwner(int x, int y, int z, uint8_t floor) const override {
    const auto found = owners_.find({x, y, z, floor});
    return found != owners_.end() ? found->second : 0;
  }
  const THomePiece* Piece(int slot) const override {
    if (slot < 1 || slot > kHomeSlots || !used_[static_cast<size_t>(slot)]) return nullptr;
    return &pieces_[static_cast<size_t>(slot)];
  }

 private:
  std::map<std::tuple<int, int, int, int>, uint8_t> owners_;
  std::array<THomePiece, kHomeSlots + 1> pieces_{};
  std::array<bool, kHomeSlots + 1> used_{};
};

// The figures in drawing order by the whole-list scan per cell; marks go from 0 to 1.
inline std::vector<int32_t> ScanPerCell(std::vector<THomeEntry>& list, TPoint start) {
  std::array<std::array<int, kHomeLastRow + 1>, kHomeLastColumn + 1> counts{};
  for (const THomeEntry& e : list) {
    if (InHomeGrid(e.CellX, e.CellY)) ++counts[e.CellX][e.CellY];
  }
  std::vector<int32_t> order;
  for (int y = start.Y; y <= kHomeLastRow; ++y) {
    for (int x = start.X; x <= kHomeLastColumn; ++x) {
      const int count = counts[static_cast<size_t>(x)][static_cast<size_t>(y)];
      int handled = 0;
      for (size_t i = 0; count != 0 && i < list.size() && handled < count; ++i) {
        THomeEntry& e = list[i];
        if (e.CellX != x || e.CellY != y || e.Mark != 0) continue;
        e.Mark = 1;
        order.push_back(e.Index * 8 + e.Kind);
        ++handled;
      }
    }
  }
  return order;
}

}  // namespace home_reference
