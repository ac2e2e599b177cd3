// The agreement data files (txt\Agree.dat and its kin): length-prefixed lines XOR-ed with
// the agreement key, read to the last whole record; and their text shown as UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/DZ_Agree.h"
#include "support/utf8_bridge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t key = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> lines = ReadAgreementRecords(bytes, key);
  size_t total = 0;
  for (const std::string& line : lines) {
    if (line.size() > 255) __builtin_trap();
    total += line.size() + 1;
    codepage::Big5ToUtf8(line);
    codepage::GbkToUtf8(line);
  }
  // Every line took its length byte; a lone last byte is no line.
  if (total > bytes.size()) __builtin_trap();
  return 0;
}
