#pragma once
// The sample town's machine hall, for the demo server: a walk spot east of the hall keepers
// (no figure of its own, so the town's other roads and golden frames stay as they are) where
// the server asks the hall's question, spoken by the game-corner keeper: a heading and a line
// per machine. "轉蛋機" and "轉蛋機2代" start the capsule machines, the two "吃角子老虎" lines the
// slot machines of ops 8 and 10, "爆擊石拉霸機" the third slot machine and "轉轉樂" the turn
// wheel.
#include <cstdint>

namespace eventwriters {

// The walk spot (a walk whose target lies within 20 pixels of it asks the question).
inline constexpr int32_t kSampleMachineHallX = 1034;
inline constexpr int32_t kSampleMachineHallY = 1111;
// The question's heading and its list lines (the two slot machines of ops 8 and 10 share
// one), and its menu (a menu's id is its place in the town's list).
inline constexpr uint16_t kSampleMachineHallQuestion = 87;
inline constexpr uint16_t kSampleMachineHallCapsule = 72;
inline constexpr uint16_t kSampleMachineHallCapsule2 = 73;
inline constexpr uint16_t kSampleMachineHallSlot = 74;
inline constexpr uint16_t kSampleMachineHallSlot3 = 75;
inline constexpr uint16_t kSampleMachineHallWheel = 76;
inline constexpr uint16_t kSampleMachineHallMenu = 8;

}  // namespace eventwriters
