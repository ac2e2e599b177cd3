// The recipe table (Data\Compound2.Dat) from arbitrary bytes, then lookups by recipe id,
// workbench and required item.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "items/AC_Compound2.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The table is static and outlives the input, so each Load runs on an object that still holds
  // what the previous input left.
  static TFCompound2 table;
  table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  if (table.Count() > TFCompound2::kPlaces) __builtin_trap();
  int first = 0;
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    const uint16_t index = table.IndexOfId(id);
    if (index > table.Count()) __builtin_trap();
    // Index 0 means the id was not found; records count from 1.
    if (index != 0 && table.Record(index).Id != id) __builtin_trap();
    const int found = table.FindByWorkbench(id, first);
    if (found < 0 || found > table.Count()) __builtin_trap();
    // The next search starts elsewhere: ids 0, 1, 500, 501 give starts 0, 1, 501, 1002.
    first = (first + id) % 1100;
    table.IdOfKey(id);
  }
  return 0;
}
