// The title file data\PlayerTitleData.txt: whatever the bytes, the table keeps its 256
// entries, every flag is 0 or 1, and reading the same bytes again gives the same table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "guild/NJ_PlayerTitle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TTitleTable first{};
  ParseTitleFile(bytes, first);
  TTitleTable second{};
  ParseTitleFile(bytes, second);
  for (size_t n = 0; n < first.size(); ++n) {
    if (first[n].PicFlag > 1 || first[n].Text.size() > size) __builtin_trap();
    if (first[n].PicFlag != second[n].PicFlag || first[n].Text != second[n].Text) __builtin_trap();
  }
  return 0;
}
