// The player's message-skin file user\<id>MsgSkin.txt: its first line as the skin number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hud/Se_TalkMsgFormPlus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Text that holds no number at the start reads as skin 1.
  if (text.empty() && ParseMessageSkin(text) != 1) __builtin_trap();
  ParseMessageSkin(text);
  return 0;
}
