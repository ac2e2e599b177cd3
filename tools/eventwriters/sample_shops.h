#pragma once
// The sample town's NPC shop: an item store menu (store byte 3) of the herb and the red
// potion. No NPC of its own stands for it: the demo server opens it for a walk to the shop
// spot, spoken by the game-corner keeper, and opens the sale window for a walk to the buyer's
// spot (both spots in tools/peer/DemoScript.h).
#include <cstdint>

namespace eventwriters {

// The store's menu (the town's sixth), its store byte in the scene file (3: the item store).
inline constexpr uint16_t kSampleShopMenu = 6;
inline constexpr uint8_t kSampleShopMenuKind = 3;

}  // namespace eventwriters
