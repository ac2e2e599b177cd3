#pragma once
// The sample town's machine hall, for the demo server: the answer that asks the hall's
// question (a list line the town does not offer yet: the game-corner keeper's list is full, and
// a keeper of its own would change the town's other roads), the hall's talk lines and menu.
// "轉蛋機" and "轉蛋機2代" start the capsule machines, the two "吃角子老虎" lines the slot machines
// of ops 8 and 10, "爆擊石拉霸機" the third slot machine and "轉轉樂" the turn wheel.
#include <cstdint>

namespace eventwriters {

// The game-corner keeper's list line, the hall's question heading, its list lines and menu.
inline constexpr uint16_t kSampleMachineHallLine = 70;
inline constexpr uint16_t kSampleMachineHallQuestion = 71;
inline constexpr uint16_t kSampleMachineHallCapsule = 72;
inline constexpr uint16_t kSampleMachineHallCapsule2 = 73;
inline constexpr uint16_t kSampleMachineHallSlot = 74;
inline constexpr uint16_t kSampleMachineHallSlot3 = 75;
inline constexpr uint16_t kSampleMachineHallWheel = 76;
inline constexpr uint16_t kSampleMachineHallMenu = 9;
// The answer of the keeper's tenth line.
inline constexpr uint8_t kSampleMachineHallAnswer = 39;

}  // namespace eventwriters
