// Bitmap files, as the picture cache decodes them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/se_BmpDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  TBmpInfo info;
  const bool readable = ReadBmpInfo(file, info);
  // Read from its header and size alone, as a picture loaded when first drawn is, a file
  // gets the same verdict and layout.
  TBmpInfo head;
  if (ReadBmpInfo(file.substr(0, kBmpHeadBytes), size, head) != readable ||
      (readable && (head.width != info.width || head.height != info.height ||
                    head.dataOffset != info.dataOffset || head.rowBytes != info.rowBytes ||
                    head.paletteCount != info.paletteCount))) {
    __builtin_trap();
  }
  if (readable) {
    std::vector<uint16_t> pixels(size_t(info.width) * info.height);
    DecodeBmp565(file, 0x00102030, pixels.data(), info.width, info.height);
  }
  return 0;
}
