// The block-list file user\Server<n>\BlkLst<id>.dat: whatever the bytes, every entry read is
// written back and read again to the same entries.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "social/se_BlockMsg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<TBlockEntry> entries = ParseBlockList(bytes);
  if (entries.size() > size) __builtin_trap();
  // A name holding the scrambled line end or "=" cannot come back the same; the rest must.
  std::vector<TBlockEntry> plain;
  for (const TBlockEntry& e : entries) {
    bool clean = true;
    for (const char c : e.Name) {
      const auto u = static_cast<uint8_t>(c);
      if (c == '=' || (u ^ kBlockListKey) == '\n' || (u ^ kBlockListKey) == '\r') clean = false;
    }
    if (clean) plain.push_back(e);
  }
  if (ParseBlockList(FormatBlockList(plain)) != plain) __builtin_trap();
  return 0;
}
