// The ground messages (23/2, 3, 4, 18, 25) as the program installs them, over the player, a
// small item table and the ground table, whose flights are stepped after every message.
// Input: repeated [selector][length][bytes]: the selector picks a sub-code and the bytes
// follow it; selectors from 200 on fill the whole table first. After each message the count
// stays within 0..255 and no thing sits at an index outside 1..255.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "dispatch_rig.h"
#include "game_rig.h"
#include "items/AC_Item.h"
#include "items/GdThingManage.h"

namespace {

constexpr uint8_t kSubs[] = {2, 3, 4, 18, 25};

const TFItem& Table() {
  static const TFItem table = [] {
    const auto item = [](uint16_t id, uint8_t category, uint8_t width, uint8_t height) {
      TItemRecord r;
      r.Id = id;
      r.Name = "I" + std::to_string(id);
      r.Category = category;
      r.Width = width;
      r.Height = height;
      return r;
    };
    return fuzz_game::LoadItems({item(1, 7, 1, 1), item(2, 8, 2, 2), item(34082, 9, 1, 1)});
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TDispatchRig rig(AllFamilies());
  FItem = const_cast<TFItem*>(&Table());
  TPlayer player;
  player.FigureHeight = 90;
  g_Player = &player;
  TGdThingManage ground;
  GdThingManage = &ground;
  rig.ctrl.InGame = 1;
  std::vector<uint16_t> pixels(64 * 48);
  const TDrawTarget target{pixels.data(), 64, 48, 64 * 2};

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ForEachSelectedRecord(input, [&](uint8_t selector, std::string_view bytes) {
    if (selector >= 200) {
      // Every free slot taken: an item added to a full ground is dropped. (Asking for a
      // free slot before each, as well, doubled the work of a full ground.)
      for (int n = 1; n < kGroundSlots; ++n) ground.AddItem(1, 5, 5, selector % 4, 0);
    }
    const uint8_t sub = kSubs[selector % sizeof(kSubs)];
    rig.connect.RevMessage(23, std::string(1, static_cast<char>(sub)) + std::string(bytes));
    ground.UpdateLights(target);
    if (ground.GroundCount < 0 || ground.GroundCount > kGroundSlots - 1) __builtin_trap();
    if (ground.Thing(-1) != nullptr || ground.Thing(kGroundSlots) != nullptr) __builtin_trap();
  });

  GdThingManage = nullptr;
  g_Player = nullptr;
  FItem = nullptr;
  return 0;
}
