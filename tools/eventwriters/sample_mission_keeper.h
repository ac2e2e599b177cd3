#pragma once
// The sample town's mission keeper: an event NPC standing below-left of the arrival point
// whose click starts its talk event. The demo server plays its line, then its question (a
// heading and OK and Cancel); OK makes the player the creator of the sample instance mission
// and starts it, so that the status icon row offers "進入副本".
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the tenth NPC record), its look, its place, its
// event, its talk line and its question.
inline constexpr uint16_t kSampleMissionKeeperNpc = 10;
inline constexpr uint16_t kSampleMissionKeeperLook = 10001;
inline constexpr int32_t kSampleMissionKeeperX = 640;
inline constexpr int32_t kSampleMissionKeeperY = 720;
inline constexpr uint8_t kSampleMissionKeeperEvent = 6;
inline constexpr uint16_t kSampleMissionKeeperTalk = 10;
inline constexpr uint16_t kSampleMissionKeeperQuestion = 11;
inline constexpr uint16_t kSampleMissionKeeperMenu = 4;

}  // namespace eventwriters
