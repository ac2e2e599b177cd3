#pragma once
// The sample town's ranking herald: an event NPC south-east of the arrival, standing as a
// patrol without points (no walk cell blocked, no random number drawn when the town is
// entered) and without a mini-map sign; a click starts its talk event. The demo server plays
// its line and, at the talk's end, opens the Top-100 ranking window; a second talk shows the
// contest ranking window.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the twenty-fourth NPC record), its look (the
// game-corner keeper's), its place (north-west of the walk spot the road stops on), its event
// and its talk lines.
inline constexpr uint16_t kSampleHeraldNpc = 24;
inline constexpr uint16_t kSampleHeraldLook = 10005;
inline constexpr int32_t kSampleHeraldWalkX = 834;
inline constexpr int32_t kSampleHeraldWalkY = 1111;
inline constexpr int32_t kSampleHeraldX = kSampleHeraldWalkX - 120;
inline constexpr int32_t kSampleHeraldY = kSampleHeraldWalkY - 40;
inline constexpr uint8_t kSampleHeraldEvent = 21;
inline constexpr uint16_t kSampleHeraldTalk = 108;
inline constexpr uint16_t kSampleHeraldContestTalk = 109;

}  // namespace eventwriters
