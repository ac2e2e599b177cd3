#pragma once
// The sample town's NPC shop: an item store menu (store byte 3) of the herb and the red
// potion. No NPC of its own stands for it: the demo server opens it for a walk to the shop
// spot, spoken by the game-corner keeper, and opens the sale window for a walk to the buyer's
// spot (both spots in tools/peer/DemoScript.h). The exchange keeper is an event NPC of the
// town without an event, standing as a patrol without points (no walk cell blocked, no random
// number drawn at entry): the demo server announces his exchange activity at entry (1/13),
// whose name shows over his head and whose click opens the exchange.
#include <cstdint>

namespace eventwriters {

// The store's menu (the town's sixth), its store byte in the scene file (3: the item store).
inline constexpr uint16_t kSampleShopMenu = 6;
inline constexpr uint8_t kSampleShopMenuKind = 3;
// The exchange keeper: the town's thirty-first event NPC, north-west of his walk spot near the
// town's south edge (out of the views the town's golden frames hold).
inline constexpr uint16_t kSampleExchangeKeeperNpc = 31;
inline constexpr int32_t kSampleExchangeWalkX = 734;
inline constexpr int32_t kSampleExchangeWalkY = 1444;
inline constexpr int32_t kSampleExchangeKeeperX = kSampleExchangeWalkX - 120;
inline constexpr int32_t kSampleExchangeKeeperY = kSampleExchangeWalkY - 40;

}  // namespace eventwriters
