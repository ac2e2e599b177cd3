// The MP3 header and tag reader on arbitrary bytes: tags of every version, frames, sizes
// that lie, and the frame search for the duration.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mp3_info.h"
#include "support/utf8_bridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::TMp3Info reader([](std::string_view utf8) { return codepage::Utf8ToBig5(utf8); });
  reader.ReadBytes(bytes);
  if (reader.Title().empty()) __builtin_trap();
  if (reader.Title().size() > platform::TMp3Info::kMaxTextBytes * 3 ||
      reader.Artist().size() > platform::TMp3Info::kMaxTextBytes * 3)
    __builtin_trap();
  for (char c : reader.Title() + reader.Artist() + reader.Album()) {
    if (static_cast<uint8_t>(c) < 0x20) __builtin_trap();  // one line each
  }
  reader.Reset();
  if (reader.HasTag() || reader.Duration() != 0) __builtin_trap();
  return 0;
}
