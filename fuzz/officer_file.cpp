// The officer data file: line pairs of an id with its name and a description, scrambled
// with a one-byte key. At most 801 officers, positive ids, texts within their sizes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "guild/FT_OfficerView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t key = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<TOfficerEntry> officers = ReadOfficerFile(bytes, key);
  if (officers.size() > static_cast<size_t>(kOfficers)) __builtin_trap();
  for (const TOfficerEntry& o : officers) {
    if (o.NpcId <= 0 || o.Name.size() > kOfficerNameBytes ||
        o.Description.size() > kOfficerTextBytes || o.Shown != 0)
      __builtin_trap();
  }
  return 0;
}
