#pragma once
// The sample castle (scene 10065, a copy of the small map): the first castle's statue, its
// three structures (a defence structure, the kind-2 and the kind-3 one) and the castle
// warehouse's keeper beside the arrival, standing as patrols without points. The town's walk
// spot south of the herald takes the player there; a click on the keeper starts his talk, whose
// line names the castle's holder ("#G"), and his next step opens the castle warehouse.
#include <cstdint>

namespace eventwriters {

// The castle's scene (its map is written beside the small map's).
inline constexpr uint16_t kSampleCastleScene = 10065;
// The town's walk spot that leads into the castle, and where the castle is entered.
inline constexpr int32_t kSampleCastleWalkX = 834;
inline constexpr int32_t kSampleCastleWalkY = 1222;
inline constexpr int32_t kSampleCastleEntryX = 300;
inline constexpr int32_t kSampleCastleEntryY = 300;
// The castle scene's NPCs in their order, and their NPC records.
inline constexpr uint16_t kSampleCastleStatueNpc = 1;
inline constexpr uint16_t kSampleCastleDefenceNpc = 2;
inline constexpr uint16_t kSampleCastleSecondNpc = 3;
inline constexpr uint16_t kSampleCastleThirdNpc = 4;
inline constexpr uint16_t kSampleWareKeeperNpc = 5;
inline constexpr uint16_t kSampleCastleStatue = 12083;
inline constexpr uint16_t kSampleCastleDefence = 20160;
inline constexpr uint16_t kSampleCastleSecond = 20247;
inline constexpr uint16_t kSampleCastleThird = 20248;
inline constexpr uint16_t kSampleWareKeeperLook = 10005;
inline constexpr int32_t kSampleWareKeeperX = 420;
inline constexpr int32_t kSampleWareKeeperY = 300;
// The keeper's event in the castle's events and his line.
inline constexpr uint8_t kSampleWareKeeperEvent = 1;
inline constexpr uint16_t kSampleWareKeeperTalk = 110;

}  // namespace eventwriters
