#pragma once
// The sample town's notice board: an event NPC beside the elder whose click starts its event.
// The demo server answers with the public board's first page (three notices, one the
// player's), a notice read, one posted and one deleted.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the thirteenth NPC record), its look, its place and
// its event.
inline constexpr uint16_t kSampleNoticeBoardNpc = 13;
inline constexpr uint16_t kSampleNoticeBoardLook = 10001;
inline constexpr int32_t kSampleNoticeBoardX = 460;
inline constexpr int32_t kSampleNoticeBoardY = 500;
inline constexpr uint8_t kSampleNoticeBoardEvent = 10;

}  // namespace eventwriters
