#pragma once
// The 800 x 600 screen that the drawing targets draw on.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/draw_target.h"

namespace fuzz_screen {

// One screen for the whole run, cleared to black for every input so that each input starts
// from the same frame. Making and filling it anew for every input took most of an input's
// time under the sanitizers; it stays on the heap, so a write past its end is still caught.
inline TDrawTarget ClearedScreen() {
  static std::vector<uint16_t> pixels(size_t{800} * 600);
  std::memset(pixels.data(), 0, pixels.size() * sizeof(uint16_t));
  return PackedTarget(pixels.data(), 800, 600);
}

}  // namespace fuzz_screen
