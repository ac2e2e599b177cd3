#pragma once
// The sample town's task giver: an event NPC west of the elder whose click starts its talk
// event. On the first visit the demo server plays its line, then its question (a heading and
// OK and Cancel); OK starts the demo task (its progress record at step 0). On a visit while
// the task runs it plays its thanks and passes the task.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the ninth NPC record), its look, its place (out of
// the view the player arrives in), its event, its talk lines and its question.
inline constexpr uint16_t kSampleTaskGiverNpc = 9;
inline constexpr uint16_t kSampleTaskGiverLook = 10001;
inline constexpr int32_t kSampleTaskGiverX = 280;
inline constexpr int32_t kSampleTaskGiverY = 540;
inline constexpr uint8_t kSampleTaskGiverEvent = 5;
inline constexpr uint16_t kSampleTaskGiverTalk = 7;
inline constexpr uint16_t kSampleTaskGiverQuestion = 8;
inline constexpr uint16_t kSampleTaskGiverThanks = 9;
inline constexpr uint16_t kSampleTaskGiverMenu = 3;

}  // namespace eventwriters
