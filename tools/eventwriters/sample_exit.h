#pragma once
// The sample town's exit: the small-light door in the west. The demo server ends the
// connection when the player is sent walking onto it.
#include <cstdint>

namespace eventwriters {

// Walk cells, 1-based as the scene file counts them.
inline constexpr int32_t kSampleExitColumn = 10;
inline constexpr int32_t kSampleExitRow = 60;
inline constexpr int32_t kSampleExitColumn2 = 11;
inline constexpr int32_t kSampleExitRow2 = 61;

// Whether a map point lies on the exit (the town's map offset is 0).
constexpr bool OnSampleExit(int32_t x, int32_t y) {
  return x >= (kSampleExitColumn - 1) * 20 && x < kSampleExitColumn2 * 20 &&
         y >= (kSampleExitRow - 1) * 20 && y < kSampleExitRow2 * 20;
}

}  // namespace eventwriters
