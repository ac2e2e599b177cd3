#pragma once
// The sample town's keepers of five in a row and of the two events, south of the tables'
// keeper, each standing as a patrol without points (no walk cell blocked, no random number
// drawn when the town is entered) and without a mini-map sign; a click starts its talk event.
// The demo server plays its line; the next step ends the talk and starts five in a row (the
// gobang keeper) or takes the player into the event's hall (scene 10079 for the quiz, 10095
// for the area-answer event), where the event opens. Each hall is a copy of the small map
// with a door back to the town.
#include <cstdint>

namespace eventwriters {

// Their indices among the town's event NPCs (the fourteenth to sixteenth NPC records), their
// look (the game-corner keeper's), their places, their events and their talk lines.
inline constexpr uint16_t kSampleGobangKeeperNpc = 14;
inline constexpr uint16_t kSampleQuizHostNpc = 15;
inline constexpr uint16_t kSampleAreaHostNpc = 16;
inline constexpr uint16_t kSampleHallKeeperLook = 10005;
inline constexpr int32_t kSampleHallKeeperX = 200;
inline constexpr int32_t kSampleGobangKeeperY = 1000;
inline constexpr int32_t kSampleQuizHostY = 1100;
inline constexpr int32_t kSampleAreaHostY = 1300;
inline constexpr uint8_t kSampleGobangKeeperEvent = 11;
inline constexpr uint8_t kSampleQuizHostEvent = 12;
inline constexpr uint8_t kSampleAreaHostEvent = 13;
inline constexpr uint16_t kSampleGobangKeeperTalk = 84;
inline constexpr uint16_t kSampleQuizHostTalk = 85;
inline constexpr uint16_t kSampleAreaHostTalk = 86;

// The halls' door back to the town (the first door of each hall), its cells and its event.
inline constexpr int32_t kSampleHallDoorColumn = 40;
inline constexpr int32_t kSampleHallDoorRow = 20;
inline constexpr int32_t kSampleHallDoorColumn2 = 41;
inline constexpr int32_t kSampleHallDoorRow2 = 21;
inline constexpr uint16_t kSampleHallDoorZone = 1;

}  // namespace eventwriters
