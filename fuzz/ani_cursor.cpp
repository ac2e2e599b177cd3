// Animated cursor files: the RIFF walk, the header, rate and sequence chunks, and the cursor
// resources of the frame list, then the screen cursor table stepping the result.
#include <cstdint>
#include <string_view>

#include "graphics/ani_cursor.h"
#include "platform/cursors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::CursorAnimation animation;
  std::string error;
  if (!ReadAniCursor(std::string_view(reinterpret_cast<const char*>(data), size), animation,
                     &error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  int64_t pixels = 0;
  for (const platform::CursorFrame& f : animation.Frames) {
    if (f.Width < 1 || f.Height < 1 || f.Width > kAniMaxSide || f.Height > kAniMaxSide ||
        f.Argb.size() != size_t(f.Width) * f.Height || f.HotX < 0 || f.HotX >= f.Width ||
        f.HotY < 0 || f.HotY >= f.Height) {
      __builtin_trap();
    }
    pixels += int64_t{f.Width} * f.Height;
  }
  if (pixels > kAniMaxPixels || animation.Steps.empty()) __builtin_trap();
  for (const auto& step : animation.Steps) {
    if (step.Frame >= animation.Frames.size() || step.DurationMs == 0) __builtin_trap();
  }
  platform::ScreenCursorTable table;
  table.Register(1, animation);
  for (uint32_t now = 0; now < 5000; now += 250) {
    table.Show(1, now);
    if (table.CurrentFrame() >= animation.Frames.size()) __builtin_trap();
  }
  return 0;
}
