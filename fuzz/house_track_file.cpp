// The music utensil's per-player track file (User\<player id>MC.Txt) on arbitrary bytes: the
// track read is always one the music centre lists.
#include <cstdint>
#include <string_view>

#include "housing/HomeMaking.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int32_t tracks : {0, 1, 12, 255}) {
    const int32_t track = HouseTrackFromFile(bytes, tracks);
    if (track < 1 || (track > tracks && track != 1)) __builtin_trap();
  }
  return 0;
}
