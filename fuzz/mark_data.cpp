// The task table (Data\Mark.Dat) from arbitrary bytes, then lookups by id and mark number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "quests/AC_Mark.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TFMark table;
  table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  if (table.Count() > 3000) __builtin_trap();
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    if (table.IndexOfId(id) > table.Count()) __builtin_trap();
    if (table.IndexOfMarkNo(id) > table.Count()) __builtin_trap();
    if (table.Name(id).size() > TFMark::kTextStorage) __builtin_trap();
    table.Text(id);
    table.Hidden(id);
  }
  return 0;
}
