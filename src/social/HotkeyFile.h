#pragma once
// The emote window's hot-key file "user\<player id>hotkey" (no separator, no extension): the
// eight emote bar slots, the five quick phrases and the heart switch of one character, 215
// bytes, little-endian. One reader and one writer, also used by the tests: a file that is not
// whole (shorter than 214 bytes) changes nothing, and a write goes through a temporary file so
// that a failed one leaves the old file.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr int kEmoteBarSlots = 8;
inline constexpr int kQuickPhrases = 5;
inline constexpr size_t kQuickPhraseBytes = 29;
inline constexpr int kEmoteCount = 24;           // emotes and actions are numbered 1..24
inline constexpr size_t kHotkeyBodyBytes = 214;  // the slots and phrases
inline constexpr size_t kHotkeyFileBytes = 215;  // and the heart switch
inline constexpr size_t kHotkeyPhraseAt = 64;
inline constexpr size_t kHotkeyPhraseField = 30;

enum : int32_t { kBarEmpty = 0, kBarEmote = 1, kBarAction = 2 };

struct TBarSlot {
  int32_t Code = 0;  // the emote or action number 1..24
  int32_t Kind = kBarEmpty;
  bool operator==(const TBarSlot&) const = default;
};

struct THotkeyFile {
  std::array<TBarSlot, kEmoteBarSlots> Slots{};  // slot i at [i - 1]
  std::array<std::string, kQuickPhrases> Phrases;
  // The heart switch; a 214-byte file has none.
  std::optional<uint8_t> HeartOn;
  bool operator==(const THotkeyFile&) const = default;
};

// The file's contents; nothing when the bytes are shorter than 214. A slot whose kind is not
// 0..2, or whose code is not 1..24 for an emote or an action, is empty; a phrase longer than
// 29 bytes is cut (on a whole character); the heart byte counts as on only when it is 1.
std::optional<THotkeyFile> ParseHotkeyFile(std::string_view bytes);
// The 215 bytes; phrases are cut to 29 bytes, a missing heart switch is written as off.
std::string FormatHotkeyFile(const THotkeyFile& file);

// "user\<id>hotkey".
std::string HotkeyFilePath(int32_t playerId);

enum class THotkeyRead { kRead, kMissing, kUnreadable };
// kUnreadable covers a file that cannot be read and one that is not whole.
THotkeyRead ReadHotkeyFile(int32_t playerId, THotkeyFile& out);
bool WriteHotkeyFile(int32_t playerId, const THotkeyFile& file);
