// The transformation items' server messages (23/207) as the program installs them, over the
// local player. Input: repeated [selector][length][bytes]: the selector's low bit says
// whether the bytes follow the kind byte (selector / 2 % 4) or stand alone. After each
// message the player's transformation state is one the results name (0, 1 or 2), and a
// message that is no result leaves it as it was.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  TPlayer player;
  player.Id = 7;
  g_Player = &player;
  rig.ctrl.InGame = 1;

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    std::string message(1, static_cast<char>(207));
    if ((selector & 1) != 0) message += static_cast<char>(selector / 2 % 4);
    message += bytes;
    const uint8_t before = player.TransformState;
    rig.connect.RevMessage(23, message);
    if (player.TransformState > 2) __builtin_trap();
    const bool result = message.size() >= 3 && message[1] == 1;
    if (!result && player.TransformState != before) __builtin_trap();
  });

  g_Player = nullptr;
  return 0;
}
