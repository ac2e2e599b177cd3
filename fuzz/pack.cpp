// Pack directories: the count and the 29-byte entries at the end of the file.
#include <cstdint>
#include <sstream>
#include <string>

#include "graphics/CY_WMG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  auto pack = TCY_WmgData::FromStream(in, size, "fuzz");
  if (pack) {
    for (const TCY_WmgEntry& entry : pack->Entries()) {
      if (uint64_t{pack->GetOffset(entry.name)} + pack->GetSize(entry.name) > size)
        __builtin_trap();
    }
  }
  return 0;
}
