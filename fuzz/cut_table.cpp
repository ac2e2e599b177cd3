// The cut table reader (dat\cuts.dat) and the texture rectangles built from what it read.
// Inputs shorter than a whole table are refused; to reach the decoder and the builder as
// well, the input is then repeated to the table's size and read again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "graphics/wb_texmgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Reused between inputs: a table is half a megabyte.
  static const auto table = std::make_unique<TCutTable>();
  static std::string whole;
  ParseCutTable(input, *table);
  if (size == 0) return 0;

  whole.assign(input);
  while (whole.size() < static_cast<size_t>(kCutFileSize)) whole += whole;
  if (!ParseCutTable(whole, *table)) return 0;
  Twb_TexPicRects rects;
  for (int h = 1; h <= 26 * 16; h += 29) {
    for (int w = 1; w <= 26 * 16; w += 29) rects.Build({-7, 3, w - 7, h + 3}, *table);
  }
  return 0;
}
