/*
 * Keeps a flat list of clouds, one per map cell, that InitClouds fills, the wind setters steer,
 * and DrawClouds moves and paints in a single pass. InitClouds has to run before SetWindSpeed,
 * which only reaches clouds already in the list. Movement happens inside the draw call, so the
 * drift depends on how often that is called, not on elapsed time.
 */
#include "world/se_CloudFloat.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "graphics/se_BmpCacheAndDraw.h"
#include "platform/clock.h"
#include "shell/DZ_Loader.h"
#include "support/numeric_helpers.h"
#include "world/CY_Map.h"

TSe_CloudManage* CloudManage = nullptr;

namespace {

constexpr int kDirections = 256;
constexpr uint32_t kPlaces = 5;       // the random place steps and pictures of a cloud
constexpr int32_t kPlaceStep = 50;    // pixels between the places
constexpr int32_t kPlaceStart = 125;  // the first place, up and left of the cell's corner

// cos(2 pi i / 256); the sine of direction d is entry (d + 192) mod 256.
const std::array<double, kDirections>& CosineTable() {
  static const std::array<double, kDirections> table = [] {
    std::array<double, kDirections> t{};
    for (int i = 0; i < kDirections; ++i)
      t[size_t(i)] = std::cos(2 * std::numbers::pi * i / kDirections);
    return t;
  }();
  return table;
}

uint32_t Random(uint32_t range) {
  return platform::GetClock().Random(range);
}

// The division drops the remainder: 1799 pixels give 2 cells, and fewer than 600 give 0 and so no
// clouds. The clamp also turns a negative size into 0.
int32_t Cells(int32_t pixels) {
  return std::clamp(pixels / TSe_CloudManage::kCellSize, 0, TSe_CloudManage::kMaxCells);
}

}  // namespace

TSe_CloudManage::TSe_CloudManage() : windDir_(static_cast<uint8_t>(Random(kDirections))) {}

void TSe_CloudManage::InitClouds(const TMap& map) {
  const int32_t columns = Cells(map.Width);
  const int32_t rows = Cells(map.Height);
  // The loop below writes every field but Speed, so what resize preserves there survives the
  // change of map.
  clouds_.resize(size_t(columns) * size_t(rows));
  alphaLevel_ = kAlphaLevel;
  for (int32_t i = 0; i < columns; ++i) {
    for (int32_t j = 0; j < rows; ++j) {
      // Stored column by column: with 2 rows, column 2 and row 1 is entry 1 + 2 * 2 = 5.
      TCloud& cloud = clouds_[size_t(j + rows * i)];
      // The offset runs from -125 to 75, so a cloud of column 2 starts at X 1075 to 1275.
      cloud.X = kPlaceStep * int32_t(Random(kPlaces)) + kCellSize * i - kPlaceStart;
      cloud.Y = kPlaceStep * int32_t(Random(kPlaces)) + kCellSize * j - kPlaceStart;
      const std::string name = "cloud" + std::to_string(1 + Random(kPlaces));
      cloud.PicIndex = CachePicDB != nullptr ? CachePicDB->GetPicIndex(name) : -1;
      cloud.Width = CachePicDB != nullptr ? CachePicDB->GetPicWidth(cloud.PicIndex) : 0;
      cloud.Height = CachePicDB != nullptr ? CachePicDB->GetPicHeight(cloud.PicIndex) : 0;
    }
  }
}

void TSe_CloudManage::SetWindDir(int32_t direction) {
  // The cast wraps modulo 256 (-1 becomes 255, 256 becomes 0), which keeps the table index in
  // DrawClouds within range.
  windDir_ = static_cast<uint8_t>(direction);
}

void TSe_CloudManage::SetWindSpeed(int32_t maximum) {
  for (TCloud& cloud : clouds_) {
    // A maximum of 10 gives 10 minus 0..9. Zero stops the clouds, and a negative value is stored
    // as it is and drives them against the wind direction.
    cloud.Speed = maximum > 0 ? maximum - static_cast<int32_t>(Random(uint32_t(maximum))) : maximum;
  }
}

void TSe_CloudManage::DrawClouds(const TMap& map, const TDrawTarget& target) {
  const std::array<double, kDirections>& table = CosineTable();
  // Direction 64 reads entry 0 here, which is 1, so the whole speed goes into X.
  const double sine = table[size_t((windDir_ + 192) % kDirections)];
  const double cosine = table[windDir_];
  for (TCloud& cloud : clouds_) {
    const int32_t dx = RoundToInt(sine * cloud.Speed);
    const int32_t dy = RoundToInt(cosine * cloud.Speed);
    cloud.X = ClampToInt32(int64_t{cloud.X} + dx);
    cloud.Y = ClampToInt32(int64_t{cloud.Y} + dy);
    if (dx < 0 && cloud.X <= 0) {
      cloud.X = map.Width;
    } else if (dx >= 0 && cloud.X >= map.Width) {
      // Re-entry starts one picture width outside the map: with a width of 1800 and a 200 pixel
      // cloud, X 1798 plus 3 becomes -200, and the cloud slides in from the left.
      cloud.X = -cloud.Width;
    }
    if (dy < 0 && cloud.Y <= 0) {
      cloud.Y = map.Height;
    } else if (dy >= 0 && cloud.Y >= map.Height) {
      cloud.Y = -cloud.Height;
    }
    if (CachePicDB != nullptr) {
      CachePicDB->DrawPicAlpha(cloud.PicIndex, ClampToInt32(int64_t{cloud.X} - map.ViewX),
                               ClampToInt32(int64_t{cloud.Y} - map.ViewY), alphaLevel_, target);
    }
  }
}

void InstallClouds() {
  auto owned = std::make_shared<std::unique_ptr<TSe_CloudManage>>();
  SetLoaderMaker("TSe_CloudManage", TLoaderMaker{[owned](const TLoaderSlot&) -> TSe_Owned<> {
                                                   *owned = std::make_unique<TSe_CloudManage>();
                                                   CloudManage = owned->get();
                                                   // The holder shared by both lambdas owns the clouds,
                                                   // so no object is handed back here.
                                                   return nullptr;
                                                 },
                                                 [owned] {
                                                   CloudManage = nullptr;
                                                   owned->reset();
                                                 }});
}
