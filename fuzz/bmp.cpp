// Bitmap files, as the picture cache decodes them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "graphics/se_BmpDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view file(reinterpret_cast<const char*>(data), size);
  TBmpInfo info;
  if (ReadBmpInfo(file, info)) {
    std::vector<uint16_t> pixels(size_t(info.width) * info.height);
    DecodeBmp565(file, 0x00102030, pixels.data(), info.width, info.height);
  }
  return 0;
}
