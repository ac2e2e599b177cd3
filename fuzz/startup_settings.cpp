// The start-up settings files (Sinfo.txt, Finfo.txt) and the command-line parameters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/DZ_StartupSettings.h"
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TStartupSettings settings = StartupSettingsOfText(text);
  if (settings.WindowMode != kFullScreen && settings.WindowMode != kWindowed) __builtin_trap();
  if (settings.FontVariant > 1 || settings.MemoryMode > kShortMemory) __builtin_trap();
  SystemMemoryOfText(text);
  // The same bytes as three parameters, split at NUL bytes.
  std::vector<std::string> params(3);
  size_t part = 0;
  for (char c : text) {
    if (c == '\0') {
      if (++part == params.size()) break;
    } else {
      params[part] += c;
    }
  }
  const TStartupSettings fromParams = StartupSettingsOfParams(params);
  if (fromParams.MemoryMode > kShortMemory) __builtin_trap();
  return 0;
}
