// The lucky-bag contents cache Data\Lbd.dat and the 91/2 replies that fill it. Input: two
// bytes giving the length of the file part, the file's bytes, then repeated
// [length][bag id, version and items] replies. Whatever the bytes, a file read is written back
// to the same entries, no bag holds more than 255 items, and after each reply every held bag
// is found in its own entry.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "items/ReadLuckyBag.h"
#include "platform/files.h"

namespace {

void Check(const TReadLuckyBag& cache) {
  const CJ_RDynLuckyBagData& entries = cache.CopyEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].Items.size() > kLuckyBagMostItems) __builtin_trap();
    if (entries[i].BagId != 0 && cache.FindBag(entries[i].BagId) != static_cast<int>(i))
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  const size_t fileLength = static_cast<uint8_t>(input[0]) | static_cast<uint8_t>(input[1]) << 8;
  const std::string_view file = input.substr(2, fileLength);
  const auto read = ReadLuckyBagBytes(file);
  if (read) {
    const auto again = ReadLuckyBagBytes(LuckyBagFileBytes(*read));
    bool anyBag = false;
    for (const CJ_rLuckyBagData& bag : *read) anyBag = anyBag || bag.BagId != 0;
    if (anyBag != again.has_value()) __builtin_trap();
    if (again && again->size() > read->size()) __builtin_trap();
  }

  TReadLuckyBag cache;
  const platform::ResolvedPath path =
      platform::ResolvePath(kLuckyBagFile, platform::PathAccess::kWrite);
  std::error_code ignored;
  std::filesystem::create_directories(path.path.parent_path(), ignored);
  platform::ReplaceFileAtomically(path.path, file);
  cache.Load();
  if (read && cache.CopyEntries() != *read) __builtin_trap();
  if (!read && !cache.CopyEntries().empty()) __builtin_trap();
  Check(cache);
  size_t at = 2 + file.size();
  while (at < input.size()) {
    const size_t length = static_cast<uint8_t>(input[at]);
    const std::string_view reply = input.substr(at + 1, length);
    at += 1 + reply.size();
    if (reply.size() < 2) continue;
    const uint16_t bagId =
        static_cast<uint16_t>(static_cast<uint8_t>(reply[0]) | static_cast<uint8_t>(reply[1]) << 8);
    cache.OnMessage(bagId, reply.substr(2));
    Check(cache);
  }
  return 0;
}
