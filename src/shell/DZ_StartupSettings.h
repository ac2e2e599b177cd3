#pragma once
// The start-up settings: window mode, font variant and memory mode, from the command line or
// Sinfo.txt, and whether display surfaces may lie in video memory (Finfo.txt).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Window modes and memory modes of the start-up settings.
enum : uint8_t { kFullScreen = 1, kWindowed = 2 };
enum : uint8_t { kFullMemory = 0, kHalfMemory = 1, kShortMemory = 2 };

struct TStartupSettings {
  uint8_t WindowMode = kFullScreen;
  uint16_t FontVariant = 1;  // 1 Traditional, 0 Simplified
  uint8_t MemoryMode = kFullMemory;
  bool operator==(const TStartupSettings&) const = default;
};

// Exactly three command-line parameters (program name not included) decide; otherwise
// Sinfo.txt in the program folder; otherwise full screen, Traditional, full memory.
TStartupSettings ReadStartupSettings(const std::vector<std::string>& params);
// The settings of three command-line parameters, and of Sinfo.txt's text.
TStartupSettings StartupSettingsOfParams(const std::vector<std::string>& params);
TStartupSettings StartupSettingsOfText(std::string_view text);
// Finfo.txt: display surfaces may lie in video memory only when its second line, trimmed
// and in lower case, is "on"; in every other case they are kept in system memory.
bool ReadSystemMemorySetting();
bool SystemMemoryOfText(std::string_view text);
