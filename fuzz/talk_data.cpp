// The talk table (Data\Talk.Dat) from arbitrary bytes, then lookups of talk ids.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "quests/AC_Talk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFTalk table;
  table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  if (table.Count() > 18000) __builtin_trap();
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    if (table.IndexOfId(id) > table.Count()) __builtin_trap();
    if (table.TextOfId(id).size() > TFTalk::kTextStorage) __builtin_trap();
    table.Text(id);
  }
  return 0;
}
