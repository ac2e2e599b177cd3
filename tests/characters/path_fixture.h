#pragma once
// A map whose walk grid the tests paint, the 800 x 600 screen, a fake clock that records the
// random draws, and the flood the figures use put back after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/PathSearch.h"
#include "characters/WalkNeighbours.h"
#include "platform/clock.h"
#include "shell/DZ_GameGlobals.h"
#include "world/CY_Map.h"

namespace testing_support {

// The fake clock, with every random draw noted as (range, answer).
class RecordingClock final : public platform::Clock {
 public:
  uint32_t GetTickCount() override { return fake.GetTickCount(); }
  platform::TDateTime Now() override { return fake.Now(); }
  void Sleep(uint32_t ms) override { fake.Sleep(ms); }
  uint32_t Random(uint32_t range) override {
    const uint32_t value = fake.Random(range);
    draws.emplace_back(range, value);
    return value;
  }

  platform::FakeClock fake;
  std::vector<std::pair<uint32_t, uint32_t>> draws;
};

class PathTest : public ::testing::Test {
 protected:
  PathTest() : scoped_(clock) {
    map_ = std::make_unique<TMap>();
    Map = map_.get();
    ClearGrid(0);
    ScreenWidth = 800;
    ScreenHeight = 600;
    HalfScreenWidth = 400;
    HalfScreenHeight = 300;
  }
  ~PathTest() override {
    WalkNeighbours = TWalkNeighbours{};
    Map = nullptr;
    ScreenWidth = ScreenHeight = HalfScreenWidth = HalfScreenHeight = 0;
  }

  void ClearGrid(uint8_t value) {
    for (auto& column : Map->WalkGrid) column.fill(value);
  }
  // Sets the walk byte of cell (x, y), that is grid entry (x + 1, y + 1).
  void SetCell(int32_t x, int32_t y, uint8_t value) {
    if (x < 0 || y < 0 || x >= TMap::kGridCells || y >= TMap::kGridCells) return;
    Map->WalkGrid[static_cast<size_t>(x + 1)][static_cast<size_t>(y + 1)] = value;
  }
  // A vertical wall of cells x, rows from..to.
  void WallColumn(int32_t x, int32_t from, int32_t to) {
    for (int32_t y = from; y <= to; ++y) SetCell(x, y, 1);
  }
  // The map pixel point of a cell as paths give it.
  static TPoint PointOf(int32_t x, int32_t y) {
    return {20 * x + 2 + Map->ScreenOffsetX, 20 * y + 15 + Map->ScreenOffsetY};
  }
  // Stands a figure on cell (x, y), the view centred on it, and aims it at cell (tx, ty).
  static void Aim(TBasePlayer& figure, int32_t x, int32_t y, int32_t tx, int32_t ty) {
    Map->ViewX = std::max(0, 20 * x - 400);
    Map->ViewY = std::max(0, 20 * y - 300);
    figure.PosX = 20 * x + 10 + Map->ScreenOffsetX;
    figure.PosY = 20 * y + 10 + Map->ScreenOffsetY;
    figure.TargetX = 20 * tx + 10 + Map->ScreenOffsetX;
    figure.TargetY = 20 * ty + 10 + Map->ScreenOffsetY;
    figure.StartCellX = x;
    figure.StartCellY = y;
  }
  static std::vector<TPoint> Points(const TBasePlayer& figure) {
    return {figure.PathPoints.begin() + 1, figure.PathPoints.begin() + 1 + figure.PathCount};
  }

  RecordingClock clock;
  platform::ScopedClock scoped_;
  std::unique_ptr<TMap> map_;
};

}  // namespace testing_support
