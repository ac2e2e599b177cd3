#pragma once
// The blocks of 16-bit pixels that every drawing call works on, each with its size: a target
// that is drawn into and a source that is only read. The calls clip to both, so that nothing
// outside either block is ever read or written, whatever the position or rectangle.
#include <cstdint>

// Width x Height pixels, rows Pitch bytes apart. A block whose pitch is odd, or smaller
// than its width takes, is drawn only as wide as its pitch holds whole pixels.
struct TDrawTarget {
  uint16_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;
};

struct TDrawSource {
  constexpr TDrawSource() = default;
  constexpr TDrawSource(const uint16_t* pixels, int32_t width, int32_t height, int32_t pitch)
      : Pixels(pixels), Width(width), Height(height), Pitch(pitch) {}
  // What can be drawn into can be read.
  constexpr TDrawSource(const TDrawTarget& target)
      : Pixels(target.Pixels), Width(target.Width), Height(target.Height), Pitch(target.Pitch) {}

  const uint16_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;
};

// Blocks whose rows follow each other without a gap (pitch = width x 2).
constexpr TDrawTarget PackedTarget(uint16_t* pixels, int32_t width, int32_t height) {
  return {pixels, width, height, width * 2};
}
constexpr TDrawSource PackedSource(const uint16_t* pixels, int32_t width, int32_t height) {
  return {pixels, width, height, width * 2};
}
