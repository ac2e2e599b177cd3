// The scene table (Data\SceneData.Dat) from arbitrary bytes, then lookups of scene ids.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dat_tables.h"
#include "world/AC_SceneData.h"

// Loads the bytes into a static table whose templates are emptied first, since both objects
// outlive a single input. It traps if the load exceeds 3500 records or kMaxTemplates, or if a
// looked-up id gives an index above Count().
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TDupMisTemplates templates;
  static TFSceneData table;
  templates.ClearTemplates();
  table.Templates = &templates;
  table.Load(std::string_view(reinterpret_cast<const char*>(data), size));
  if (table.Count() > 3500 || templates.TemplateCount() > TDupMisTemplates::kMaxTemplates)
    __builtin_trap();
  for (const uint16_t id : fuzz_tables::LookupIds(data, size)) {
    if (table.IndexOfId(id) > table.Count()) __builtin_trap();
    table.GetSceneKind(id);
    table.GetSceneFlags(id);
    table.RecordOfId(id);
    table.Record(id);
  }
  return 0;
}
