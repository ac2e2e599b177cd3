// List files: two header lines, then one picture name a line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/se_MrgData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  ParseMrgList(std::string_view(reinterpret_cast<const char*>(data), size), names);
  return 0;
}
