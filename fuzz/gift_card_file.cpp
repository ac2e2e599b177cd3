// The gift card cache Data\Gec.Dat and the version and full lists that change it. Input: two
// bytes giving the length of the file part, the file's bytes, then repeated [length][kind and
// body] steps: an odd kind byte makes the body (card id, version) pairs of a version list, an
// even one makes it full lists in the file's layout. Whatever the bytes, the lists a file
// yields are written back to the same lists, loading never keeps a free entry, and after each
// step the confirmed flags follow the entries and no list holds more than 255 entries.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "trade/GecFile.h"

namespace {

void Check(const TGiftCardCache& cache) {
  for (const GiftItemData& list : cache.Lists())
    if (list.Entries.size() > kGecMostEntries) __builtin_trap();
  if (cache.Confirmed(static_cast<int>(cache.Lists().size()))) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  const size_t fileLength = static_cast<uint8_t>(input[0]) | static_cast<uint8_t>(input[1]) << 8;
  const std::string_view file = input.substr(2, fileLength);
  const TGecRead read = ReadGecBytes(file);
  for (const GiftItemData& list : read.Lists)
    if (list.CardId == 0) __builtin_trap();
  const TGecRead again = ReadGecBytes(GecFileBytes(read.Lists));
  if (!again.Whole || again.Lists != read.Lists) __builtin_trap();

  TGiftCardCache cache;
  const platform::ResolvedPath path = platform::ResolvePath(kGecFile, platform::PathAccess::kWrite);
  std::error_code ignored;
  std::filesystem::create_directories(path.path.parent_path(), ignored);
  platform::ReplaceFileAtomically(path.path, file);
  cache.LoadGecFile();
  if (cache.Lists() != read.Lists) __builtin_trap();
  Check(cache);
  size_t at = 2 + file.size();
  while (at < input.size()) {
    const size_t length = static_cast<uint8_t>(input[at]);
    const std::string_view step = input.substr(at + 1, length);
    at += 1 + step.size();
    if (step.empty()) continue;
    const std::string_view body = step.substr(1);
    if (step[0] & 1) {
      std::vector<TGiftCardCache::TVersion> versions;
      for (size_t i = 0; i + 3 <= body.size(); i += 3)
        versions.push_back({static_cast<uint16_t>(static_cast<uint8_t>(body[i]) |
                                                  static_cast<uint8_t>(body[i + 1]) << 8),
                            static_cast<uint8_t>(body[i + 2])});
      for (uint16_t id : cache.OnVersionList(versions))
        if (id == 0) __builtin_trap();
    } else {
      cache.OnFullLists(ReadGecBytes(body).Lists);
      if (!cache.SaveGecFile()) __builtin_trap();
      TGiftCardCache reread;
      reread.LoadGecFile();
      std::vector<GiftItemData> held;
      for (const GiftItemData& list : cache.Lists())
        if (list.CardId != 0) held.push_back(list);
      if (reread.Lists() != held) __builtin_trap();
    }
    Check(cache);
  }
  return 0;
}
