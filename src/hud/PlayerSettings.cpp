/*
 * Keeps a player's options, chat window layout and compound choices as `key=value` lines in one
 * text file per player. Loading parses the file into lines, checks that its `User` line names the
 * player and then picks out the keys of one group. Saving reads the file again, changes only the
 * lines of its own group and writes everything back, so the groups can share the file without
 * erasing each other. The functions ending in `File` do the disk work around the ones that handle
 * lines only.
 */
#include "hud/PlayerSettings.h"

#include <charconv>
#include <system_error>

#include "platform/files.h"

namespace {

constexpr std::string_view kUserKey = "User";
constexpr std::string_view kSystemMarker = "[System]";
constexpr std::string_view kTalkMarker = "[Talk]";

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares without regard to ASCII case but trims nothing, so a key or marker with a trailing
// blank does not match.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// The file's character must be this player: the first `User` line holds its id in decimal.
bool IsPlayersFile(const TSettingsLines& lines, int32_t playerId) {
  const std::optional<int32_t> user = lines.Number(kUserKey);
  return user && *user == playerId;
}

// A `User` line that is missing, malformed or of another player is replaced or appended; the other
// lines stay as they are.
void SetUser(TSettingsLines& lines, int32_t playerId) {
  if (!IsPlayersFile(lines, playerId)) lines.Set(kUserKey, playerId);
}

// A marker is only tested for presence. Keys are found anywhere in the file, so it does not matter
// which marker they stand under.
void AddMarker(TSettingsLines& lines, std::string_view marker) {
  if (!lines.HasMarker(marker)) lines.AppendLine(std::string(marker));
}

std::string HumInfoKey(int k) {
  return "HumInfo" + std::to_string(k);
}

std::string ChannelColorKey(int k) {
  return "ChannelColor" + std::to_string(k);
}

// A number of the file within [low, high]: anything else ends the pass it belongs to.
bool ReadByte(const TSettingsLines& lines, std::string_view key, int32_t low, int32_t high,
              uint8_t& out) {
  const std::optional<int32_t> value = lines.Number(key);
  // The range is checked before the cast, since 256 would otherwise wrap to 0; on failure `out`
  // keeps its value.
  if (!value || *value < low || *value > high) return false;
  out = static_cast<uint8_t>(*value);
  return true;
}

// Undoes a pass that may have stopped halfway. `SpecSoundOn`, `BattleSwitch` and the last two
// `HumInfo` entries are not reset: they keep the caller's value or what the pass had already read.
void ResetFailedOptions(TOptionSettings& settings) {
  const TOptionSettings defaults;
  settings.MusicOn = defaults.MusicOn;
  settings.SoundOn = defaults.SoundOn;
  settings.MusicVolume = defaults.MusicVolume;
  settings.SoundVolume = defaults.SoundVolume;
  for (int k = 0; k < 8; ++k) settings.HumInfo[k] = 1;
  settings.ChannelColor = defaults.ChannelColor;
}

// Writes straight into `settings` and stops at the first bad key, so after false the earlier
// fields are already changed; `LoadOptionSettings` then resets them.
bool ReadOptions(const TSettingsLines& lines, TOptionSettings& settings) {
  if (!ReadByte(lines, "musicOn", 0, 255, settings.MusicOn)) return false;
  if (!ReadByte(lines, "soundOn", 0, 255, settings.SoundOn)) return false;
  // A file of an older client has no special-sound key: the switch is on and the pass goes on.
  if (!lines.Value("SpecSoundOn")) {
    // An empty `SpecSoundOn=` comes here too, because `Value` treats it as absent; a text such as
    // `x` fails the pass instead.
    settings.SpecSoundOn = 1;
  } else if (!ReadByte(lines, "SpecSoundOn", 0, 255, settings.SpecSoundOn)) {
    return false;
  }
  if (!ReadByte(lines, "musicVolume", 0, 10, settings.MusicVolume)) return false;
  if (!ReadByte(lines, "soundVolume", 0, 10, settings.SoundVolume)) return false;
  for (int k = 1; k <= 10; ++k) {
    const std::optional<int32_t> value = lines.Number(HumInfoKey(k));
    if (!value) return false;
    // Any number is accepted here: positive ones become 1, zero and negative ones 0.
    settings.HumInfo[k - 1] = *value > 0 ? 1 : 0;
  }
  for (int k = 1; k <= 5; ++k) {
    if (!ReadByte(lines, ChannelColorKey(k), 1, 10, settings.ChannelColor[k - 1])) return false;
  }
  return ReadByte(lines, "BattleSwitch", 0, 255, settings.BattleSwitch);
}

struct TTalkKey {
  std::string_view name;
  int32_t TTalkSettings::*field;
};

// Loading and saving both walk this table, so the two always agree on the keys. Loading needs
// every key, so a file saved before a new entry was added falls back to the defaults as a whole.
constexpr TTalkKey kTalkKeys[] = {
    {"FormMode", &TTalkSettings::FormMode},
    {"FormPositionX", &TTalkSettings::FormPositionX},
    {"FormPositionY", &TTalkSettings::FormPositionY},
    {"FormSizeW", &TTalkSettings::FormSizeW},
    {"FormSizeH", &TTalkSettings::FormSizeH},
    {"BackGroundNo", &TTalkSettings::BackGroundNo},
    {"MsgChannel", &TTalkSettings::MsgChannel},
    {"ReSizeX", &TTalkSettings::ReSizeX},
    {"ReSizeY", &TTalkSettings::ReSizeY},
};

platform::ResolvedPath SettingsPath(int32_t playerId, platform::PathAccess access) {
  return platform::ResolvePath("user\\" + SettingsFileName(playerId), access);
}

}  // namespace

// A CR LF pair, a lone CR and a lone LF each end one line. Empty lines are kept, and a break at
// the very end adds none: `a=1`, CR LF, LF, `b` gives `a=1`, an empty line and `b`.
TSettingsLines TSettingsLines::Parse(std::string_view bytes) {
  TSettingsLines out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    out.lines_.emplace_back(bytes.substr(start, end - start));
    if (end < bytes.size() && bytes[end] == '\r') {
      ++end;
      // Takes the LF of a pair along with its CR; left behind, it would count as an empty line,
      // and each save would add more of them.
      if (end < bytes.size() && bytes[end] == '\n') ++end;
    } else if (end < bytes.size()) {
      ++end;
    }
    start = end;
  }
  return out;
}

std::string TSettingsLines::Text() const {
  std::string out;
  for (const std::string& line : lines_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

// The first matching line wins. The key is everything before the first `=`, and lines without one,
// such as the markers, are passed over.
int TSettingsLines::Find(std::string_view key) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string_view line = lines_[i];
    const size_t eq = line.find('=');
    if (eq != std::string_view::npos && SameText(line.substr(0, eq), key)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::optional<std::string> TSettingsLines::Value(std::string_view key) const {
  const int at = Find(key);
  if (at < 0) return std::nullopt;
  const std::string& line = lines_[static_cast<size_t>(at)];
  // Cuts at the first `=` only, so `a=b=c` gives `b=c`. `Find` has made sure that there is one.
  std::string value = line.substr(line.find('=') + 1);
  if (value.empty()) return std::nullopt;
  return value;
}

std::optional<int32_t> TSettingsLines::Number(std::string_view key) const {
  const std::optional<std::string> value = Value(key);
  if (!value) return std::nullopt;
  const char* first = value->data();
  const char* last = first + value->size();
  int32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  // The whole value must be a decimal number that fits 32 bits: `-3` passes, while `12x`, ` 12`,
  // `+5` and an overflow count as no number.
  if (error != std::errc() || end != last) return std::nullopt;
  return number;
}

bool TSettingsLines::HasMarker(std::string_view marker) const {
  for (const std::string& line : lines_) {
    if (SameText(line, marker)) return true;
  }
  return false;
}

// Replaces the line `Find` would read, in place, so the order of the file is kept; a later
// duplicate stays but is not read.
void TSettingsLines::Set(std::string_view key, std::string_view value) {
  std::string line = std::string(key) + "=" + std::string(value);
  const int at = Find(key);
  if (at >= 0) {
    lines_[static_cast<size_t>(at)] = std::move(line);
  } else {
    lines_.push_back(std::move(line));
  }
}

std::string SettingsFileName(int32_t playerId) {
  // The XOR can be reversed, so two players never share a name: id 1000 gives `save779.dat`.
  return "save" + std::to_string(playerId ^ 0xE3) + ".dat";
}

// `lines` is changed only on `kRead`. Missing and unreadable are told apart because a save may
// create the first but must not overwrite the second.
TSettingsRead ReadSettingsFile(int32_t playerId, TSettingsLines& lines) {
  const platform::ResolvedPath file = SettingsPath(playerId, platform::PathAccess::kRead);
  if (!file.found()) return TSettingsRead::kMissing;
  std::string bytes;
  if (!platform::ReadWholeFile(file.path, bytes)) return TSettingsRead::kUnreadable;
  lines = TSettingsLines::Parse(bytes);
  return TSettingsRead::kRead;
}

bool WriteSettingsFile(int32_t playerId, const TSettingsLines& lines) {
  const platform::ResolvedPath file = SettingsPath(playerId, platform::PathAccess::kWrite);
  if (file.status == platform::PathStatus::kRefused) return false;
  std::error_code ignored;
  // An error here is not reported by itself; the result comes from the write that follows.
  std::filesystem::create_directories(file.path.parent_path(), ignored);
  return platform::ReplaceFileAtomically(file.path, lines.Text());
}

bool LoadOptionSettings(const TSettingsLines* lines, int32_t playerId, TOptionSettings& settings) {
  // The order matters: the null test protects the later ones, and no option is read from another
  // player's file.
  const bool ok = lines && IsPlayersFile(*lines, playerId) && lines->HasMarker(kSystemMarker) &&
                  ReadOptions(*lines, settings);
  if (!ok) ResetFailedOptions(settings);
  return ok;
}

void SaveOptionSettings(TSettingsLines& lines, int32_t playerId, const TOptionSettings& settings,
                        const TCompoundSettings& compound) {
  SetUser(lines, playerId);
  AddMarker(lines, kSystemMarker);
  lines.Set("musicOn", settings.MusicOn);
  lines.Set("soundOn", settings.SoundOn);
  lines.Set("SpecSoundOn", settings.SpecSoundOn);
  lines.Set("musicVolume", settings.MusicVolume);
  lines.Set("soundVolume", settings.SoundVolume);
  for (int k = 1; k <= 10; ++k) lines.Set(HumInfoKey(k), settings.HumInfo[k - 1]);
  for (int k = 1; k <= 5; ++k) lines.Set(ChannelColorKey(k), settings.ChannelColor[k - 1]);
  lines.Set("BattleSwitch", settings.BattleSwitch);
  // These are the same two lines that `SaveCompoundSettings` writes, so the caller must pass the
  // current choices or an options save will overwrite them.
  lines.Set("MiddleCompoundUse", compound.MiddleCompoundUse);
  lines.Set("HighCompoundUse", compound.HighCompoundUse);
}

TTalkSettings LoadTalkSettings(const TSettingsLines* lines, int32_t playerId) {
  TTalkSettings settings;
  bool ok = lines && IsPlayersFile(*lines, playerId) && lines->HasMarker(kTalkMarker);
  for (const TTalkKey& key : kTalkKeys) {
    if (!ok) break;
    const std::optional<int32_t> value = lines->Number(key.name);
    if (value) {
      settings.*key.field = *value;
    } else {
      ok = false;
    }
  }
  // All or nothing: one missing or malformed key discards the values read before it.
  if (!ok) settings = TTalkSettings{};
  // The stored channel must be a number for the load to succeed, but its value is then always
  // replaced by 2.
  settings.MsgChannel = 2;
  return settings;
}

void SaveTalkSettings(TSettingsLines& lines, int32_t playerId, const TTalkSettings& settings) {
  AddMarker(lines, kTalkMarker);
  SetUser(lines, playerId);
  for (const TTalkKey& key : kTalkKeys) lines.Set(key.name, settings.*key.field);
}

// Fields without a usable value keep what the caller put in, so `settings` must be initialised
// beforehand.
void LoadCompoundSettings(const TSettingsLines* lines, int32_t playerId,
                          TCompoundSettings& settings) {
  if (!lines || !IsPlayersFile(*lines, playerId)) return;
  const std::optional<int32_t> middle = lines->Number("MiddleCompoundUse");
  if (middle && *middle > 0) settings.MiddleCompoundUse = 1;
  const std::optional<int32_t> high = lines->Number("HighCompoundUse");
  if (!high || *high == 0) {
    // With the middle choice on, a high choice that is absent, malformed or 0 becomes 2:
    // `MiddleCompoundUse=1` and `HighCompoundUse=0` load as 1 and 2. Negative numbers and those
    // over 255 change nothing.
    if (settings.MiddleCompoundUse != 0) settings.HighCompoundUse = 2;
  } else if (*high > 0 && *high <= 255) {
    settings.HighCompoundUse = static_cast<uint8_t>(*high);
  }
}

void SaveCompoundSettings(TSettingsLines& lines, bool fileExisted, int32_t playerId,
                          const TCompoundSettings& settings) {
  // Only a new file gets its `User` line here, without which the next load would ignore it; an
  // existing file keeps the line it has.
  if (!fileExisted) SetUser(lines, playerId);
  lines.Set("MiddleCompoundUse", settings.MiddleCompoundUse);
  lines.Set("HighCompoundUse", settings.HighCompoundUse);
}

namespace {

// Reads the file, lets `change` update the lines and writes them back; a file that exists
// but cannot be read is left alone rather than replaced by what the change alone makes.
template <typename Change>
bool UpdateSettingsFile(int32_t playerId, Change&& change) {
  TSettingsLines lines;
  const TSettingsRead read = ReadSettingsFile(playerId, lines);
  if (read == TSettingsRead::kUnreadable) return false;
  // For a missing file the lines start empty and the flag is false, so the change builds the first
  // content.
  change(lines, read == TSettingsRead::kRead);
  return WriteSettingsFile(playerId, lines);
}

}  // namespace

bool LoadOptionSettingsFile(int32_t playerId, TOptionSettings& settings) {
  TSettingsLines lines;
  const bool read = ReadSettingsFile(playerId, lines) == TSettingsRead::kRead;
  // Missing and unreadable files both arrive as null, which resets the options and returns false.
  return LoadOptionSettings(read ? &lines : nullptr, playerId, settings);
}

bool SaveOptionSettingsFile(int32_t playerId, const TOptionSettings& settings,
                            const TCompoundSettings& compound) {
  return UpdateSettingsFile(playerId, [&](TSettingsLines& lines, bool) {
    SaveOptionSettings(lines, playerId, settings, compound);
  });
}

TTalkSettings LoadTalkSettingsFile(int32_t playerId) {
  TSettingsLines lines;
  const bool read = ReadSettingsFile(playerId, lines) == TSettingsRead::kRead;
  return LoadTalkSettings(read ? &lines : nullptr, playerId);
}

bool SaveTalkSettingsFile(int32_t playerId, const TTalkSettings& settings) {
  return UpdateSettingsFile(
      playerId, [&](TSettingsLines& lines, bool) { SaveTalkSettings(lines, playerId, settings); });
}

void LoadCompoundSettingsFile(int32_t playerId, TCompoundSettings& settings) {
  TSettingsLines lines;
  const bool read = ReadSettingsFile(playerId, lines) == TSettingsRead::kRead;
  LoadCompoundSettings(read ? &lines : nullptr, playerId, settings);
}

bool SaveCompoundSettingsFile(int32_t playerId, const TCompoundSettings& settings) {
  return UpdateSettingsFile(playerId, [&](TSettingsLines& lines, bool existed) {
    SaveCompoundSettings(lines, existed, playerId, settings);
  });
}
