// The auto-play settings file User\sd<number>.asd: whatever the bytes, at most 72 lines are
// taken, every value read lies in the range the window's OK gives it, and settings read from
// a file of the current version are written back and read again to the same settings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/AutoPlayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = AutoPlayFileLines(bytes);
  if (lines.size() > kAutoPlayFileLines) __builtin_trap();
  const int32_t version = AutoPlayFileVersion(lines);
  if (version < -1 || version > 65535) __builtin_trap();
  TAutoPlayFileSettings s;
  const size_t read = ReadAutoPlaySettings(lines, version, s);
  if (read > lines.size()) __builtin_trap();
  for (int k = 1; k <= kAutoPlayValues; ++k) {
    const int32_t v = s.Values[static_cast<size_t>(k)];
    if (v < 0) __builtin_trap();
    if (version != kAutoPlayAmountsVersion && v > (k <= 4 ? 100 : kAutoPlayLargestValue))
      __builtin_trap();
  }
  if (s.FirstSlot < 1 || s.FirstSlot > 50 || s.LastSlot < s.FirstSlot || s.LastSlot > 50)
    __builtin_trap();
  for (int32_t id : s.ThrowIds)
    if (id < 0 || id > 65535) __builtin_trap();
  for (const TAutoBattlePlan& plan : s.Plans)
    for (uint8_t kind : plan.ProcKinds)
      if (kind > 2) __builtin_trap();
  if (version == kAutoPlayFileVersion) {
    TAutoPlayFileSettings again;
    const std::vector<std::string> back =
        AutoPlayFileLines(AutoPlayFileBytes(AutoPlaySettingsLines(s)));
    if (ReadAutoPlaySettings(back, AutoPlayFileVersion(back), again) != kAutoPlayFileLines)
      __builtin_trap();
    if (!(again == s)) __builtin_trap();
  }
  return 0;
}
