/*
 * Zeroes the two 800 x 600 pixel buffers and reports how many pixels pass a test, with the box
 * around them.
 */
#include "graphics/sprite_fixture.h"

#include <algorithm>

namespace testing_support {

void SpriteTest::ClearAll() {
  frame_.assign(size_t{800} * 600, 0);
  std::fill(back_.Pixels, back_.Pixels + 800 * 600, uint16_t{0});
}

SpriteTest::TFound SpriteTest::Find(const uint16_t* pixels,
                                    const std::function<bool(uint16_t)>& test) {
  // Inside out at first, so a lone hit at (5, 7) makes the box 5,7,6,8.
  TFound found{{800, 600, 0, 0}, 0};
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (!test(pixels[size_t(y) * 800 + x])) continue;
      ++found.Count;
      found.Box = {std::min(found.Box.Left, x), std::min(found.Box.Top, y),
                   std::max(found.Box.Right, x + 1), std::max(found.Box.Bottom, y + 1)};
    }
  }
  if (found.Count == 0) found.Box = {};
  return found;
}

}  // namespace testing_support
