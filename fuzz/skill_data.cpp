// The skill table (Data\Skill.Dat) from arbitrary bytes, then lookups of skill ids and keys.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "input_log.h"
#include "world/AC_Skill.h"

// Reloads one static table for each input, then traps when an id's index exceeds Count() or its
// record is not 148 bytes long, whether or not the id was found.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TInputErrorLog inputLog;
  static TFSkill table;
  table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    if (table.IndexOfId(id) > table.Count()) __builtin_trap();
    if (table.GetRecord(id).size() != 148) __builtin_trap();
    table.Record(id);
    table.GetSpCost(id);
    table.GetEffectKind(id);
    table.GetName(id);
    table.GetSkillType(id);
    table.GetTargetRule(id);
    table.GetMotionFlag(id);
    table.GetMotionId(id);
    table.IsSelfOnly(id);
    table.IsKeyedBattleSkill(id);
    // A key taken from the table is searched for first, then the raw id as a key the table may
    // lack.
    table.GetIdByKey(table.GetKey(id));
    table.GetIdByKey(id);
  }
  return 0;
}
