#pragma once
// The per-player settings file `user\save<n>.dat`: one small text file per character that
// three windows share (the options window's keys, the chat window's "[Talk]" keys and the
// compound window's two keys). Every reader and writer follows the same line rules, kept
// here: a key is the first line whose name (the text before the first '=') equals it
// without regard to ASCII case, wherever it stands; an empty value counts as missing; a
// writer replaces a key's line in place or appends it, and keeps every other line as it is.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file's lines. Parse takes any bytes; Text writes them back with CR LF.
class TSettingsLines {
 public:
  static TSettingsLines Parse(std::string_view bytes);
  std::string Text() const;

  // The value of the first line named `key`; nothing when there is none or it is empty.
  std::optional<std::string> Value(std::string_view key) const;
  // The value as a decimal integer (an optional '-', then digits, within 32 bits); nothing
  // when it is missing or not such a number.
  std::optional<int32_t> Number(std::string_view key) const;
  // Whether a line equals `marker` without regard to case.
  bool HasMarker(std::string_view marker) const;
  // The first line named `key` becomes key=value; without one, key=value is appended.
  void Set(std::string_view key, std::string_view value);
  void Set(std::string_view key, int32_t value) {
    Set(key, std::string_view(std::to_string(value)));
  }
  void AppendLine(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // The index of the first line named `key`, or -1.
  int Find(std::string_view key) const;
  std::vector<std::string> lines_;
};

// "save<n>.dat": n is the player id with its low byte XOR 0xE3, as a signed decimal number.
std::string SettingsFileName(int32_t playerId);

// The player's settings file, read whole and written whole through a temporary file, so that
// a failed write leaves the old file. A file that is there but cannot be read is never
// written over.
enum class TSettingsRead { kRead, kMissing, kUnreadable };
TSettingsRead ReadSettingsFile(int32_t playerId, TSettingsLines& lines);
bool WriteSettingsFile(int32_t playerId, const TSettingsLines& lines);

// The options window's keys.
struct TOptionSettings {
  uint8_t MusicOn = 1;  // 1 on, 2 off
  uint8_t SoundOn = 1;
  uint8_t SpecSoundOn = 1;
  uint8_t MusicVolume = 5;  // 0..10
  uint8_t SoundVolume = 5;
  std::array<uint8_t, 10> HumInfo{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // 1 ticked
  std::array<uint8_t, 5> ChannelColor{9, 10, 6, 4, 1};            // 1..10
  uint8_t BattleSwitch = 0;                                       // 0 on, 1 off
};

// The compound window's two keys.
struct TCompoundSettings {
  uint8_t MiddleCompoundUse = 0;
  uint8_t HighCompoundUse = 0;  // 0: not chosen
};

// Reads the options keys into `settings` (null `lines`: there is no file). A failed pass
// puts the defaults back but for `SpecSoundOn`, `HumInfo9`, `HumInfo10` and `BattleSwitch`,
// which keep what they hold (read in this pass or before). True when the pass succeeded.
// A value outside its key's range (volumes 0..10, colours 1..10, other keys 0..255) fails
// the pass as a value that is not a number does.
bool LoadOptionSettings(const TSettingsLines* lines, int32_t playerId, TOptionSettings& settings);
// Writes `User`, the marker "[System]" when missing, and every options key and the two
// compound keys with their current values.
void SaveOptionSettings(TSettingsLines& lines, int32_t playerId, const TOptionSettings& settings,
                        const TCompoundSettings& compound);

// The chat window's keys.
struct TTalkSettings {
  int32_t FormMode = 1;
  int32_t FormPositionX = 0;
  int32_t FormPositionY = 475;
  int32_t FormSizeW = 520;
  int32_t FormSizeH = 100;
  int32_t BackGroundNo = 0;
  int32_t MsgChannel = 2;
  int32_t ReSizeX = 496;
  int32_t ReSizeY = 2;
};

// All nine keys or all nine defaults; the input bar's channel is 2 afterwards in every case.
TTalkSettings LoadTalkSettings(const TSettingsLines* lines, int32_t playerId);
// Writes `User`, "[Talk]" when missing and the nine keys with their current values.
void SaveTalkSettings(TSettingsLines& lines, int32_t playerId, const TTalkSettings& settings);

// The compound window reads its keys only from a file of this player (no marker needed);
// `settings` stays as it is otherwise.
void LoadCompoundSettings(const TSettingsLines* lines, int32_t playerId,
                          TCompoundSettings& settings);
// Writes the two keys; a new file also gets `User`, so that its own load finds them.
void SaveCompoundSettings(TSettingsLines& lines, bool fileExisted, int32_t playerId,
                          const TCompoundSettings& settings);

// The whole procedures on the player's file.
bool LoadOptionSettingsFile(int32_t playerId, TOptionSettings& settings);
bool SaveOptionSettingsFile(int32_t playerId, const TOptionSettings& settings,
                            const TCompoundSettings& compound);
TTalkSettings LoadTalkSettingsFile(int32_t playerId);
bool SaveTalkSettingsFile(int32_t playerId, const TTalkSettings& settings);
void LoadCompoundSettingsFile(int32_t playerId, TCompoundSettings& settings);
bool SaveCompoundSettingsFile(int32_t playerId, const TCompoundSettings& settings);
