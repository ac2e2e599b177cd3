/*
 * Turns a character's emote bar, phrases and heart switch into a block of bytes with fixed
 * offsets, and back. Reading resolves the path, loads the first bytes and parses them; writing
 * formats the whole block and replaces the file in one go. The parser rejects only a block that is
 * too short and mends bad values one by one, so one damaged slot does not cost the rest.
 */
#include "social/HotkeyFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "support/big5_chars.h"

namespace {

// The caller makes sure that four bytes are there. Bytes 01 02 00 00 give 1 + 2 * 256 = 513; the
// step through uint8_t stops a byte of 0x80 or more from spreading its sign.
int32_t LongAt(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

void PutLong(std::string& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// An empty slot loses its code as well: code 7 with kind 0 comes back as 0, 0.
TBarSlot CheckedSlot(int32_t code, int32_t kind) {
  if ((kind == kBarEmote || kind == kBarAction) && code >= 1 && code <= kEmoteCount)
    return {code, kind};
  return {};
}

}  // namespace

std::optional<THotkeyFile> ParseHotkeyFile(std::string_view bytes) {
  if (bytes.size() < kHotkeyBodyBytes) return std::nullopt;
  THotkeyFile file;
  for (size_t i = 0; i < file.Slots.size(); ++i)
    file.Slots[i] = CheckedSlot(LongAt(bytes, 8 * i), LongAt(bytes, 8 * i + 4));
  for (size_t k = 0; k < file.Phrases.size(); ++k) {
    // The last phrase starts at 64 + 30 * 4 = 184 and its field ends at 214. The length byte can
    // claim up to 255, so it is capped at 29 to stay within the field.
    const size_t at = kHotkeyPhraseAt + kHotkeyPhraseField * k;
    const size_t length = static_cast<uint8_t>(bytes[at]);
    file.Phrases[k] = std::string(
        CutBig5(bytes.substr(at + 1, std::min(length, kQuickPhraseBytes)), kQuickPhraseBytes));
  }
  if (bytes.size() > kHotkeyBodyBytes)
    file.HeartOn = static_cast<uint8_t>(bytes[kHotkeyBodyBytes]) == 1 ? 1 : 0;
  return file;
}

std::string FormatHotkeyFile(const THotkeyFile& file) {
  std::string out;
  out.reserve(kHotkeyFileBytes);
  for (const TBarSlot& slot : file.Slots) {
    PutLong(out, slot.Code);
    PutLong(out, slot.Kind);
  }
  for (const std::string& phrase : file.Phrases) {
    const std::string_view text = CutBig5(phrase, kQuickPhraseBytes);
    out.push_back(static_cast<char>(text.size()));
    out.append(text);
    // Zeros fill the field to 30 bytes whatever the length: a 5-byte text gets 24. Without them
    // the next phrase would miss its offset.
    out.append(kHotkeyPhraseField - 1 - text.size(), '\0');
  }
  out.push_back(file.HeartOn.value_or(0) != 0 ? 1 : 0);
  return out;
}

std::string HotkeyFilePath(int32_t playerId) {
  return "user\\" + std::to_string(playerId) + "hotkey";
}

// `out` is changed only when kRead is returned. Bytes beyond the 215th do not make a file
// unreadable.
THotkeyRead ReadHotkeyFile(int32_t playerId, THotkeyFile& out) {
  const platform::ResolvedPath file = platform::ResolvePath(HotkeyFilePath(playerId));
  if (file.status == platform::PathStatus::kMissing) return THotkeyRead::kMissing;
  if (!file.found()) return THotkeyRead::kUnreadable;
  // Only the hot keys' bytes: a huge file in its place is not read whole.
  std::string bytes;
  uint64_t size = 0;
  if (!platform::ReadFileStart(file.path, kHotkeyFileBytes, bytes, size))
    return THotkeyRead::kUnreadable;
  std::optional<THotkeyFile> parsed = ParseHotkeyFile(bytes);
  if (!parsed) return THotkeyRead::kUnreadable;
  out = std::move(*parsed);
  return THotkeyRead::kRead;
}

bool WriteHotkeyFile(int32_t playerId, const THotkeyFile& file) {
  const platform::ResolvedPath path =
      platform::ResolvePath(HotkeyFilePath(playerId), platform::PathAccess::kWrite);
  if (path.status == platform::PathStatus::kRefused) return false;
  // A failure to make the folder needs no handling of its own, since the write then fails and
  // returns false.
  std::error_code ignored;
  std::filesystem::create_directories(path.path.parent_path(), ignored);
  return platform::ReplaceFileAtomically(path.path, FormatHotkeyFile(file));
}
