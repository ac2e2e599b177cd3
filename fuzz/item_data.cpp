// The item table (Data\Item.Dat) from arbitrary bytes, then lookups and the rules of the item
// family by item id.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "items/AC_Item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The table is static, so each input loads into the object the previous input left behind, not
  // into a fresh one.
  static TFItem table;
  table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    // The bound is inclusive: with a Count of 3, indexes 0 to 3 pass and 4 traps.
    if (table.IndexOfId(id) > table.Count()) __builtin_trap();
    // The size must hold for every id tried, whether or not the loaded table has it.
    if (table.GetRecord(id).size() != 451) __builtin_trap();
    // From here on the results are dropped, so these calls can fail only by crashing, hanging or
    // tripping a sanitizer.
    table.Record(id);
    table.GetName(id);
    table.GetIconIndex(id);
    table.ItemOfSkill(id);
    table.SelectUseMode(id);
    table.IsStackable(id);
    table.HasUseCount(id);
    table.GetMakeBatchKind(id);
    table.CompoundRefusal(id);
    table.DropRule(id);
    table.SaleRuleA(id);
    table.SaleRuleB(id);
    table.StallRule(id);
    table.IsBlockedOnCrossServer(id);
    table.GetTimeLimit(id);
    table.IsShopEquipment(id);
    table.GetPackedItemId(id);
    table.GetSlot9ItemKind(id);
    table.GetBedCapacity(id);
    table.GetRefillBottleKind(id);
    table.IsIceBoxItemB(id);
    table.IsCategory24Item(id);
    table.GetUtensilGrade(id);
    table.GetKind107SubIndex(id);
  }
  return 0;
}
