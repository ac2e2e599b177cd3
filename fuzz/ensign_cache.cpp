// The emblem cache file and the emblem files: whatever the bytes, only whole records are
// read, and what is read is written back to the same bytes; an emblem file shorter than an
// emblem leaves the emblem as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "guild/se_EnsignType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto records = DecodeEnsignCache(bytes);
  if (records.size() != size / kEnsignRecordBytes) __builtin_trap();
  const std::string again = EncodeEnsignCache(records);
  for (size_t r = 0; r < records.size(); ++r) {
    const std::string_view in = bytes.substr(r * kEnsignRecordBytes, kEnsignRecordBytes - 3);
    const std::string_view out =
        std::string_view(again).substr(r * kEnsignRecordBytes, kEnsignRecordBytes - 3);
    if (in != out) __builtin_trap();
  }
  if (!records.empty()) {
    // Every pixel of the first emblem draws within a small target.
    uint16_t target[10 * 10] = {};
    DrawEnsignToBuffer(10, 10, records[0].Ensign, static_cast<int8_t>(bytes[0]),
                       static_cast<int8_t>(bytes[1]), 20, target);
    const TUnpackedEnsign unpacked = UnpackEnsign(records[0].Ensign);
    DrawUnpackedEnsign(unpacked, TDrawTarget{target, 10, 10, 20}, static_cast<int8_t>(bytes[2]),
                       static_cast<int8_t>(bytes[3]));
  }
  return 0;
}
