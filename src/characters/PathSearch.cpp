#include "characters/PathSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/CY_Map.h"

namespace {

// Walk-byte masks of way kinds 0..3 in a vehicle; bit 2 is added to each.
constexpr std::array<uint8_t, 4> kWalkMaskTable = {19, 27, 17, 16};
constexpr uint8_t kNpcCellBit = 4;
constexpr uint8_t kOnFootMask = 23;
constexpr uint8_t kPathSearchInVehicle = 2;
constexpr uint8_t kPathSearchBoatWay = 2;

// The cells a straight line from (x1, y1) to (x2, y2) passes, each step along the longer
// axis giving the other coordinate rounded up and then down; `visit` answers false to stop.
// Answers whether every visit went on.
template <typename Visit>
bool WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Visit visit) {
  const int32_t dx = std::abs(x1 - x2);
  const int32_t dy = std::abs(y1 - y2);
  const bool firstLeft = x1 <= x2;
  const int32_t x0 = firstLeft ? x1 : x2;
  const int32_t y0 = firstLeft ? y1 : y2;
  const int32_t otherY = firstLeft ? y2 : y1;
  const int32_t ySign = otherY > y0 ? 1 : -1;
  if (dy <= dx) {
    const double k = dy / (dx + 0.01);
    for (int32_t g = 0; g <= dx; ++g) {
      const double along = g * k;
      if (!visit(x0 + g, y0 + ySign * static_cast<int32_t>(std::ceil(along)))) return false;
      if (!visit(x0 + g, y0 + ySign * static_cast<int32_t>(std::floor(along)))) return false;
    }
  } else {
    const double k = dx / (dy + 0.01);
    for (int32_t g = 0; g <= dy; ++g) {
      const double along = g * k;
      if (!visit(x0 + static_cast<int32_t>(std::ceil(along)), y0 + ySign * g)) return false;
      if (!visit(x0 + static_cast<int32_t>(std::floor(along)), y0 + ySign * g)) return false;
    }
  }
  return true;
}

}  // namespace

TWalkBlock WalkBlockOf(uint8_t vehicleState, uint8_t wayKind) {
  if (vehicleState != kPathSearchInVehicle) return TWalkBlock{kOnFootMask, false};
  const uint8_t mask = kWalkMaskTable[wayKind < kWalkMaskTable.size() ? wayKind : 0];
  return TWalkBlock{static_cast<uint8_t>(mask + kNpcCellBit), wayKind == kPathSearchBoatWay};
}

uint8_t TWalkArea::EntryByte(int32_t i, int32_t j) const {
  if (!Map || i < 1 || j < 1 || i > TMap::kGridCells || j > TMap::kGridCells) return 0;
  return Map->WalkGrid[static_cast<size_t>(i)][static_cast<size_t>(j)];
}

bool TWalkArea::EntryBlocks(int32_t i, int32_t j) const {
  if (!Map || i < 1 || j < 1 || i > TMap::kGridCells || j > TMap::kGridCells) return true;
  return Block.Blocks(Map->WalkGrid[static_cast<size_t>(i)][static_cast<size_t>(j)]);
}

bool TWalkArea::FloodSkips(int32_t x, int32_t y, int32_t cx, int32_t cy, bool screenOnly) const {
  if (screenOnly && (x < ViewX / kCellPixels || y < ViewY / kCellPixels ||
                     x > (int64_t{ViewX} + ScreenW) / kCellPixels ||
                     y > (int64_t{ViewY} + ScreenH) / kCellPixels)) {
    return true;
  }
  if (x < 0 || y < 0 || x > kMaxCell || y > kMaxCell) return true;
  if (std::abs(x - cx) > kWindowReach || std::abs(y - cy) > kWindowReach) return true;
  return CellBlocks(x, y);
}

void FloodBreadthFirst(const TWalkArea& area, TPathWindow& window, int32_t cx, int32_t cy,
                       bool screenOnly) {
  if (area.FloodSkips(cx, cy, cx, cy, screenOnly)) return;
  // The cells the first three skip rules leave, as a rectangle of cells; cell 900's grid
  // entry lies past the grid, so 899 is the last that can be entered.
  int64_t left = std::max<int64_t>(int64_t{cx} - kWindowReach, 0);
  int64_t top = std::max<int64_t>(int64_t{cy} - kWindowReach, 0);
  int64_t right = std::min<int64_t>(int64_t{cx} + kWindowReach, kMaxCell - 1);
  int64_t bottom = std::min<int64_t>(int64_t{cy} + kWindowReach, kMaxCell - 1);
  if (screenOnly) {
    left = std::max<int64_t>(left, area.ViewX / kCellPixels);
    top = std::max<int64_t>(top, area.ViewY / kCellPixels);
    right = std::min<int64_t>(right, (int64_t{area.ViewX} + area.ScreenW) / kCellPixels);
    bottom = std::min<int64_t>(bottom, (int64_t{area.ViewY} + area.ScreenH) / kCellPixels);
  }
  // A scratch window with a closed border: kOpen for a cell inside those bounds not yet
  // looked at, kClosed for one that may not be entered, the distance once reached. A cell's
  // walk byte is read the first time the flood comes next to it.
  constexpr int kStride = kWindowSide + 1;
  constexpr uint8_t kOpen = 254;
  constexpr uint8_t kClosed = 255;
  std::array<uint8_t, kStride * kStride> scratch;
  scratch.fill(kClosed);
  const int firstColumn = static_cast<int>(left - cx + kWindowCentre);
  const int lastColumn = static_cast<int>(right - cx + kWindowCentre);
  const int firstRow = static_cast<int>(top - cy + kWindowCentre);
  const int lastRow = static_cast<int>(bottom - cy + kWindowCentre);
  for (int c = firstColumn; c <= lastColumn; ++c) {
    std::fill_n(scratch.begin() + c * kStride + firstRow, lastRow - firstRow + 1, kOpen);
  }
  const auto& grid = area.Map->WalkGrid;
  const TWalkBlock block = area.Block;
  // The grid entry of scratch position (c, r) is (cx + c - 40, cy + r - 40).
  const auto blocks = [&](int index) {
    const int c = index / kStride;
    const int r = index % kStride;
    return block.Blocks(grid[static_cast<size_t>(cx + c - kWindowCentre + 1)]
                            [static_cast<size_t>(cy + r - kWindowCentre + 1)]);
  };
  // Positions in the order they were reached; each is queued once.
  std::array<uint16_t, (kWindowSide - 1) * (kWindowSide - 1)> queue;
  size_t head = 0;
  size_t tail = 0;
  const int centre = kWindowCentre * kStride + kWindowCentre;
  scratch[centre] = 0;
  queue[tail++] = static_cast<uint16_t>(centre);
  // (x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y).
  constexpr int kSteps[4] = {-1, 1, -kStride, kStride};
  while (head < tail) {
    const int index = queue[head++];
    const int next = scratch[static_cast<size_t>(index)] + 1;
    if (next >= kUnreached) continue;
    for (const int step : kSteps) {
      uint8_t& byte = scratch[static_cast<size_t>(index + step)];
      if (byte != kOpen) continue;
      if (blocks(index + step)) {
        byte = kClosed;
        continue;
      }
      byte = static_cast<uint8_t>(next);
      queue[tail++] = static_cast<uint16_t>(index + step);
    }
  }
  for (size_t k = 0; k < tail; ++k) {
    const int index = queue[k];
    window[static_cast<size_t>(WindowIndex(index / kStride, index % kStride))] =
        scratch[static_cast<size_t>(index)];
  }
}

void ClearAndFlood(const TWalkArea& area, TPathWindow& window, int32_t cx, int32_t cy,
                   bool screenOnly, TFloodFunction flood) {
  if (cx < 0 || cy < 0) return;
  window.fill(kUnreached);
  flood(area, window, cx, cy, screenOnly);
}

bool IsWindowWall(const TPathWindow& window, int32_t column, int32_t row) {
  if (column < 1 || row < 1 || column >= kWindowSide || row >= kWindowSide) return false;
  return window[static_cast<size_t>(WindowIndex(column, row))] == kUnreached;
}

bool IsWindowLineClear(const TPathWindow& window, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return WalkLine(x1, y1, x2, y2,
                  [&](int32_t x, int32_t y) { return !IsWindowWall(window, x, y); });
}

bool IsStraightWalkClear(const TWalkArea& area, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return WalkLine(x1, y1, x2, y2, [&](int32_t x, int32_t y) { return !area.EntryBlocks(x, y); });
}

void PullBackToReached(const TPathWindow& window, int32_t cx, int32_t cy, int32_t& fx,
                       int32_t& fy) {
  const int32_t bx = fx - cx + kWindowCentre;
  const int32_t by = fy - cy + kWindowCentre;
  const int32_t dx = std::abs(fx - cx);
  const int32_t dy = std::abs(fy - cy);
  const int32_t sx = fx > cx ? -1 : 1;
  const int32_t sy = fy > cy ? -1 : 1;
  const auto settle = [&](int32_t alongX, int32_t alongY) {
    if (IsWindowWall(window, bx + sx * alongX, by + sy * alongY)) return false;
    fx += sx * alongX;
    fy += sy * alongY;
    return true;
  };
  if (dy <= dx) {
    const double k = dy / (dx + 0.01);
    for (int32_t g = 0; g <= dx; ++g) {
      if (settle(g, static_cast<int32_t>(std::ceil(g * k)))) return;
      if (settle(g, static_cast<int32_t>(std::floor(g * k)))) return;
    }
  } else {
    const double k = dx / (dy + 0.01);
    for (int32_t g = 0; g <= dy; ++g) {
      if (settle(static_cast<int32_t>(std::ceil(g * k)), g)) return;
      if (settle(static_cast<int32_t>(std::floor(g * k)), g)) return;
    }
  }
}
