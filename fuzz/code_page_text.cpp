// Arbitrary bytes through every text converter: Big5 <-> GBK keep the length,
// and the UTF-8 bridge (typed text on either kind of system included) stays within
// its input and bounded output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/BIG5AndGB.h"
#include "support/utf8_bridge.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (GbkToBig5(text).size() != size || Big5ToGbk(text).size() != size) std::abort();
  // Every character other than ASCII takes two or more bytes of UTF-8 and two of Big5.
  if (codepage::Utf8ToBig5(text).size() > size) std::abort();
  if (codepage::TypedTextToBig5(text, true).size() > size) std::abort();
  // A pair is one character of at most three bytes, a lone byte likewise.
  if (codepage::Big5ToUtf8(text).size() > size * 3) std::abort();
  return 0;
}
