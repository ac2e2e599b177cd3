// The forage window's remembered items User\<id>Forage: whatever the bytes, at most four
// records, every one read written back to the same item.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "items/ForageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const TForageFileRead read = ReadForageBytes(bytes);
  if (read.Records < 0 || read.Records > kForageRecords) __builtin_trap();
  for (int i = read.Records; i < kForageRecords; ++i)
    if (read.Items[static_cast<size_t>(i)] != 0) __builtin_trap();
  const TForageFileRead again = ReadForageBytes(ForageFileBytes(read.Items));
  if (again.Records != kForageRecords || again.Items != read.Items) __builtin_trap();
  return 0;
}
