// The skin list menu\skins\Skins.Flst: entries of three lines, a colour that may be no number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hud/TH_SkinForms.h"
#include "input_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TInputErrorLog inputLog;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t lines = 1;
  for (const char c : text) lines += c == '\n';
  // Every entry takes three lines of the text.
  if (ParseSkinList(text).size() * 3 > lines) __builtin_trap();
  return 0;
}
