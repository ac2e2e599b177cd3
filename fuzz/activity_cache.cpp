// The activity schedule's cache file User\ActionInfo.dat: whatever the bytes, at most 30
// entries numbered 1.. with names and texts within their fields, written back byte for byte
// the same size.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quests/ActionListForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto cache = ReadActivityCache(bytes);
  if (!cache) return 0;
  if (cache->Entries.size() > TActionListForm::kEntries) __builtin_trap();
  for (size_t i = 0; i < cache->Entries.size(); ++i) {
    const TActivityEntry& e = cache->Entries[i];
    if (e.Number != i + 1 || e.Name.size() > 20 || e.Description.size() > 254) __builtin_trap();
    ActivityRowTimes(e.Start, e.Minutes);
  }
  const std::string again = ActivityCacheBytes(cache->Stamp, cache->Entries);
  if (again.size() != (cache->Entries.size() + 1) * TActionListForm::kRecordSize) __builtin_trap();
  return 0;
}
