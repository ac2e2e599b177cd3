// The emote window's hot-key file: whatever the bytes, a file that is read is whole, its
// slots and phrases are within their ranges, and writing it and reading it again gives the
// same contents.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "social/HotkeyFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<THotkeyFile> file = ParseHotkeyFile(bytes);
  if (!file) {
    if (size >= kHotkeyBodyBytes) __builtin_trap();
    return 0;
  }
  for (const TBarSlot& slot : file->Slots) {
    if (slot.Kind < kBarEmpty || slot.Kind > kBarAction) __builtin_trap();
    if (slot.Kind != kBarEmpty && (slot.Code < 1 || slot.Code > kEmoteCount)) __builtin_trap();
  }
  for (const std::string& phrase : file->Phrases)
    if (phrase.size() > kQuickPhraseBytes) __builtin_trap();
  const std::string written = FormatHotkeyFile(*file);
  if (written.size() != kHotkeyFileBytes) __builtin_trap();
  std::optional<THotkeyFile> back = ParseHotkeyFile(written);
  if (!back) __builtin_trap();
  if (!file->HeartOn) back->HeartOn.reset();
  if (*back != *file) __builtin_trap();
  return 0;
}
