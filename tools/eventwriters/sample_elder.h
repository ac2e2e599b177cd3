#pragma once
// The sample town's elder: the first event NPC of the town's events, standing at (400, 500).
// A click on it starts its talk event, which the demo server plays as one line of the talk
// table, spoken by the elder, then the elder's question (its menu: a heading and two
// choices); OK gives points and the elder hops, leaving a treasure light.
#include <cstdint>

namespace eventwriters {

// The elder's index among the town's event NPCs, the talk event it links and the talk id of
// its line.
inline constexpr uint16_t kSampleElderNpc = 1;
inline constexpr uint8_t kSampleElderEvent = 3;
inline constexpr uint16_t kSampleElderTalk = 1;
inline constexpr uint16_t kSampleElderMenu = 2;
inline constexpr int32_t kSampleElderX = 400;
inline constexpr int32_t kSampleElderY = 500;

}  // namespace eventwriters
