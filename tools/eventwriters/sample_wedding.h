#pragma once
// The sample town's wedding priest: an event NPC beside the game-corner keeper, out of the
// view the player arrives in, whose click starts its event. He stands as a patrol without
// points, which draws no random number when the town is entered. The demo server answers the first
// visit with the wedding application (the second other as the partner) and a later visit with the
// divorce window.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the twelfth NPC record), its NPC record (the
// wedding's officiant), its place and its event.
inline constexpr uint16_t kSampleWeddingPriestNpc = 12;
inline constexpr uint16_t kSampleWeddingPriestLook = 14108;
inline constexpr int32_t kSampleWeddingPriestX = 300;
inline constexpr int32_t kSampleWeddingPriestY = 700;
inline constexpr uint8_t kSampleWeddingPriestEvent = 9;

}  // namespace eventwriters
