/*
 * Turns a player's remembered item ids into bytes and back, and keeps them in one file per player.
 * Saving builds all bytes in memory before writing, and loading reads the whole file before
 * parsing. XOR with the same key undoes itself, so one helper serves both directions, while the
 * length byte stays plain for the reader.
 */
#include "items/ForageFile.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "support/ByteStream.h"
#include "support/UG_StaticErrorLogProcess.h"

namespace {

std::string Xored(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(static_cast<uint8_t>(c) ^ kForageFileKey);
  return out;
}

}  // namespace

std::string ForageFileName(int32_t playerId) {
  return "User\\" + std::to_string(playerId) + "Forage";
}

TForageFileRead ReadForageBytes(std::string_view bytes) {
  TForageFileRead read;
  TByteReader r(bytes);
  for (int i = 0; i < kForageRecords; ++i) {
    const uint8_t length = r.U8();
    const std::string text = Xored(r.Bytes(length));
    // Tested after both reads, so a missing length and a cut text end the loop alike.
    if (r.Short() || text.empty()) break;
    // Only a plain decimal item number counts; anything else ends the reading.
    uint16_t item = 0;
    // "70000" fails as too large for 16 bits, and "12x" stops before the x, which the end test
    // catches.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), item);
    if (error != std::errc() || end != text.data() + text.size()) break;
    read.Items[static_cast<size_t>(i)] = item;
    read.Records = i + 1;
  }
  return read;
}

std::string ForageFileBytes(const TForageItems& items) {
  std::string bytes;
  TByteWriter w(bytes);
  for (const uint16_t item : items) {
    const std::string text = std::to_string(item);
    // The longest text is "65535", so the length fits a byte.
    w.PutU8(static_cast<uint8_t>(text.size()));
    w.PutBytes(Xored(text));
  }
  return bytes;
}

TForageFileRead LoadForageFile(int32_t playerId) {
  const platform::ResolvedPath file = platform::ResolvePath(ForageFileName(playerId));
  if (!file.found()) return {};
  std::string bytes, error;
  if (!platform::ReadWholeFile(file.path, bytes, &error)) {
    WriteErrorLog("ForageFile.Load: " + error);
    return {};
  }
  return ReadForageBytes(bytes);
}

bool SaveForageFile(int32_t playerId, const TForageItems& items) {
  const platform::ResolvedPath file =
      platform::ResolvePath(ForageFileName(playerId), platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return false;
  // A folder without User\ gets one, as a fresh character's first save needs it.
  std::error_code ignored;
  // A failure here is ignored because the write below then fails and logs it.
  std::filesystem::create_directories(file.path.parent_path(), ignored);
  std::string error;
  if (platform::ReplaceFileAtomically(file.path, ForageFileBytes(items), &error)) return true;
  WriteErrorLog("ForageFile.Save: " + error);
  return false;
}
