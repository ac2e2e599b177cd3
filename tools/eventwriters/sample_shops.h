#pragma once
// The sample town's NPC shop: an item store menu (store byte 3) of the herb and the red
// potion. No NPC of its own stands for it: the demo server opens it for a walk to the shop
// spot, spoken by the game-corner keeper, and opens the sale window for a walk to the buyer's
// spot (both spots in tools/peer/DemoScript.h). The exchange keeper is an event NPC of the
// town without an event, standing as a patrol without points (no walk cell blocked, no random
// number drawn at entry): the demo server announces his exchange activity at entry (1/13),
// whose name shows over his head and whose click opens the exchange. The equipment seller is
// an event NPC of the town as well, standing the same way; his click starts his talk event,
// which the demo server answers with the equipment store's question (store byte 1, which the
// scene file writes as menu kind 2). The item seller, the buyer, the board keeper and the
// notice board follow him the same way, each with a talk event of its own: the item seller's
// asks the item store's question, the others' end at once and the demo server opens the sale
// window, the leave-word board or the board's announcement.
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

// The equipment store's menu: the town's ninth (a menu's id is its place in the scene file's
// list, so it follows the machine hall's), of kind 2 in the file.
inline constexpr uint16_t kSampleEquipShopMenu = 9;
inline constexpr uint8_t kSampleEquipShopMenuKind = 2;
// The equipment seller: the town's thirty-second event NPC, north-west of his walk spot
// (below the herald's, out of the views the town's golden frames hold), and his talk event.
inline constexpr uint16_t kSampleEquipSellerNpc = 32;
inline constexpr int32_t kSampleEquipSellerWalkX = 934;
inline constexpr int32_t kSampleEquipSellerWalkY = 1222;
inline constexpr int32_t kSampleEquipSellerX = kSampleEquipSellerWalkX - 120;
inline constexpr int32_t kSampleEquipSellerY = kSampleEquipSellerWalkY - 40;
inline constexpr uint8_t kSampleEquipSellerEvent = 22;

// The item seller, the buyer, the board keeper and the notice board: the town's event NPCs 33
// to 36, each north-west of its walk spot in a column west of the exchange keeper's (below
// the views the town's golden frames hold, off the floor the other roads click on), and
// their talk events 23 to 26.
struct TSampleTownKeeper {
  uint16_t Npc;
  uint8_t Event;
  int32_t WalkX;
  int32_t WalkY;
  constexpr int32_t X() const { return WalkX - 120; }
  constexpr int32_t Y() const { return WalkY - 40; }
};
inline constexpr int32_t kSampleKeepersWalkX = 634;
inline constexpr TSampleTownKeeper kSampleItemSeller{33, 23, kSampleKeepersWalkX, 1111};
inline constexpr TSampleTownKeeper kSampleBuyer{34, 24, kSampleKeepersWalkX, 1222};
inline constexpr TSampleTownKeeper kSampleBoardKeeper{35, 25, kSampleKeepersWalkX, 1333};
inline constexpr TSampleTownKeeper kSampleNoticeBoard{36, 26, kSampleKeepersWalkX, 1444};

}  // namespace eventwriters
