#pragma once
// The reference the path search is held against: the walking-distance flood written as the
// plain recursive depth-first search it was first described as (a cell is entered again
// whenever a shorter distance reaches it), and the walk grids the comparisons and the
// benchmark run on. Shared by the tests and bench/.
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "characters/PathSearch.h"
#include "world/CY_Map.h"

namespace path_reference {

inline void FloodDistance(const TWalkArea& area, TPathWindow& window, int32_t cx, int32_t cy,
                          bool screenOnly, int depth, int32_t x, int32_t y) {
  if (screenOnly && (x < area.ViewX / 20 || y < area.ViewY / 20 ||
                     x > (area.ViewX + area.ScreenW) / 20 || y > (area.ViewY + area.ScreenH) / 20))
    return;
  if (x < 0 || y < 0 || x > 900 || y > 900) return;
  if (std::abs(x - cx) > 40 || std::abs(y - cy) > 40) return;
  // Cell (x, y) is grid entry (x + 1, y + 1); cell 900's entry lies past the grid and blocks.
  if (x + 1 > TMap::kGridCells || y + 1 > TMap::kGridCells) return;
  const uint8_t walkByte =
      area.Map->WalkGrid[static_cast<size_t>(x + 1)][static_cast<size_t>(y + 1)];
  if ((walkByte & area.Block.Mask) != 0 || (area.Block.ZeroBlocks && walkByte == 0)) return;
  uint8_t& byte = window[static_cast<size_t>((x - cx + 41) * 82 + (y - cy + 41))];
  if (byte <= depth) return;
  byte = static_cast<uint8_t>(depth);
  FloodDistance(area, window, cx, cy, screenOnly, depth + 1, x, y - 1);
  FloodDistance(area, window, cx, cy, screenOnly, depth + 1, x, y + 1);
  FloodDistance(area, window, cx, cy, screenOnly, depth + 1, x - 1, y);
  FloodDistance(area, window, cx, cy, screenOnly, depth + 1, x + 1, y);
}

inline void RecursiveFlood(const TWalkArea& area, TPathWindow& window, int32_t cx, int32_t cy,
                           bool screenOnly) {
  FloodDistance(area, window, cx, cy, screenOnly, 0, cx, cy);
}

// Walk grids. Every entry outside the painted block stays as it was.
enum class TGridKind { kOpen, kWalls10, kWalls30, kWalls50, kMaze, kSerpentine, kWater };

// Fills entries (left..left + size - 1, top..top + size - 1) of the grid.
inline void PaintGrid(TMap& map, TGridKind kind, int32_t left, int32_t top, int32_t size,
                      std::mt19937& rng) {
  const auto at = [&](int32_t i, int32_t j) -> uint8_t& {
    return map.WalkGrid[static_cast<size_t>(i)][static_cast<size_t>(j)];
  };
  const auto inGrid = [](int32_t i) { return i >= 1 && i <= TMap::kGridCells; };
  std::uniform_int_distribution<int> percent(0, 99);
  for (int32_t i = left; i < left + size; ++i) {
    for (int32_t j = top; j < top + size; ++j) {
      if (!inGrid(i) || !inGrid(j)) continue;
      uint8_t value = 0;
      switch (kind) {
        case TGridKind::kOpen:
          break;
        case TGridKind::kWalls10:
          value = percent(rng) < 10 ? 1 : 0;
          break;
        case TGridKind::kWalls30:
          value = percent(rng) < 30 ? 1 : 0;
          break;
        case TGridKind::kWalls50:
          value = percent(rng) < 50 ? 1 : 0;
          break;
        case TGridKind::kMaze:
          // Walls on every other row and column, each wall cell opened by chance.
          value = ((i - left) % 2 == 1 && (j - top) % 2 == 1) ||
                          ((i - left) % 2 + (j - top) % 2 == 1 && percent(rng) < 45)
                      ? 1
                      : 0;
          break;
        case TGridKind::kSerpentine: {
          // Walls on every fourth column with a gap at alternating ends.
          const int32_t column = i - left;
          const int32_t row = j - top;
          const bool wallColumn = column % 4 == 3;
          const bool gapAtTop = (column / 4) % 2 == 0;
          value = wallColumn && !(gapAtTop ? row == 0 : row == size - 1) ? 1 : 0;
          break;
        }
        case TGridKind::kWater: {
          const int p = percent(rng);
          value = p < 40 ? 0 : p < 60 ? 8 : p < 75 ? 2 : p < 85 ? 16 : p < 92 ? 1 : 4;
          break;
        }
      }
      at(i, j) = value;
    }
  }
}

}  // namespace path_reference
