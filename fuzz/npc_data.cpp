// The NPC table (Data\Npc.Dat) from arbitrary bytes, then lookups of NPC ids, keys and grow
// keys.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "input_log.h"
#include "world/AC_Npc.h"

// Loads the input as the table, then queries it with ids drawn from the same bytes; indexes and
// record size are checked, the other lookups only have to return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TInputErrorLog inputLog;
  // Static, so each Load meets what the previous input left.
  static TFNpc table;
  table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    // Indexes count from 1, so one equal to Count is still valid.
    if (table.IndexOfId(id) > table.Count() || table.IndexOfKey(id) > table.Count())
      __builtin_trap();
    if (table.GetRecord(id).size() != 138) __builtin_trap();
    // Record takes an index, so an id here may lie far beyond Count.
    table.Record(id);
    table.GetKind(id);
    table.GetSpeedByte(id);
    table.GetElement(id);
    table.IsSpecialKind(id);
    table.GetSkillSlot(id, id);
    table.GetShadowKind(id);
    table.GetIdByGrowKey(table.GetGrowKey(id));
    table.GetIdByGrowKey(id);
    table.GetMercenary(id);
    table.GetExtraLook(id);
    table.GetOriginalId(id);
    table.GetRebornId(id);
    table.GetRebornMarkId(id);
  }
  return 0;
}
