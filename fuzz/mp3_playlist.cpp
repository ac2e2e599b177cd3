// The MP3 player's play-list file on arbitrary bytes.
#include <cstdint>
#include <string_view>

#include "sound/Mp3PlayList.h"

// Splits the input into entries and traps on an empty path or a line feed inside a path or name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t total = 0;
  for (const TPlayListEntry& entry : ParsePlayList(text)) {
    if (entry.Path.empty()) __builtin_trap();
    if (entry.Path.find('\n') != std::string::npos || entry.Name.find('\n') != std::string::npos)
      __builtin_trap();
    total += entry.Path.size() + entry.Name.size();
  }
  // Entries together may not hold more text than the input did.
  if (total > size) __builtin_trap();
  return 0;
}
