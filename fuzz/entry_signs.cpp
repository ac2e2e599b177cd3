// The server's entry signs (22/12) through the program's own family list, over a scene with
// a few map NPCs and the event manager's lists standing behind the main screen's entry.
// Input: repeated [selector][length][bytes]; the bytes are 22/12's fields (list kind, entry
// index, sign); the selector's low bits set how many map NPCs the scene has (0..7).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "hud/HudNeighbours.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  for (int n = 1; n <= 5; ++n)
    g_MapNpcs[static_cast<size_t>(n)] = std::make_unique<TMapNpc>(1500 + n);
  HudNeighbours.SetObjectSign = [](uint8_t kind, uint16_t, uint8_t) {
    if (kind != 2 && kind != 3) __builtin_trap();
  };
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    g_MapNpcs.Count = selector & 7;
    rig.connect.RevMessage(22, std::string(1, '\x0c') + std::string(bytes));
  });
  for (auto& npc : g_MapNpcs) npc.reset();
  g_MapNpcs.Count = 0;
  HudNeighbours = {};
  return 0;
}
