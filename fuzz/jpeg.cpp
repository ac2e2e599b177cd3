// JPEG pictures: the header, a tile, a region reaching past the picture and, for small
// pictures, the banded whole-picture decode.
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/wb_jil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TIJL_JpgToBmp jpg;
  if (!jpg.OpenStream(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  std::vector<uint16_t> tile(64 * 64);
  jpg.DecodeRect16(tile.data(), {0, 0, 64, 64}, 0);
  const int w = jpg.Width(), h = jpg.Height();
  if (int64_t{w} * h <= 512 * 512) {
    std::vector<uint8_t> bgr(size_t((48 * 3 + 3) & ~3) * 40);
    jpg.DecodeRect(bgr.data(), {w - 20, h - 10, w + 28, h + 30});
    jpg.DecodeBanded({0, 0, w, h}, 0x00050505);
  }
  return 0;
}
