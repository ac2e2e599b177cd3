#pragma once
// Shared by the fuzz targets of the data tables: the ids an input asks for once its table is
// loaded.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_tables {

// The 16-bit values of the input's last 64 bytes, then the edges of every table.
inline std::vector<uint16_t> LookupIds(const uint8_t* data, size_t size) {
  std::vector<uint16_t> ids = {0, 1, 500, 501, 5500, 5501, 10000, 61501, 63501, 65300, 65535};
  const size_t from = size > 64 ? size - 64 : 0;
  for (size_t i = from; i + 1 < size; i += 2)
    ids.push_back(static_cast<uint16_t>(data[i] | data[i + 1] << 8));
  return ids;
}

}  // namespace fuzz_tables
