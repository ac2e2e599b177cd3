// The GM form's server list (SERVER.INI) searched for a player's server line: the first two
// bytes are the line asked for, the rest is the file. The name found is a piece of one of
// the file's lines.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gm/GmManage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto line = static_cast<uint16_t>(data[0] | data[1] << 8);
  const std::string list(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string name = GmServerNameOfLine(list, line);
  if (name.size() > list.size() || name.find('\n') != std::string::npos) __builtin_trap();
  return 0;
}
