#pragma once
// The sample town's machine-hall keeper: an event NPC beside the game-corner keeper whose
// click starts its talk event. The demo server plays its line (and, at the first visit, gives
// a lucky star), then its question: a heading and one line per machine. "轉蛋機" and "轉蛋機2代"
// start the capsule machines, the two "吃角子老虎" lines the slot machines of ops 8 and 10,
// "爆擊石拉霸機" the third slot machine and "轉轉樂" the turn wheel.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the twelfth NPC record), its NPC record, its place,
// its event, its talk lines (its line, the question's heading and its six list lines) and
// its menu.
inline constexpr uint16_t kSampleMachineHallNpc = 12;
inline constexpr uint16_t kSampleMachineHallLook = 10090;
inline constexpr int32_t kSampleMachineHallX = 460;
inline constexpr int32_t kSampleMachineHallY = 700;
inline constexpr uint8_t kSampleMachineHallEvent = 9;
inline constexpr uint16_t kSampleMachineHallTalk = 70;
inline constexpr uint16_t kSampleMachineHallQuestion = 71;
inline constexpr uint16_t kSampleMachineHallCapsule = 72;
inline constexpr uint16_t kSampleMachineHallCapsule2 = 73;
inline constexpr uint16_t kSampleMachineHallSlot = 74;
inline constexpr uint16_t kSampleMachineHallSlot3 = 75;
inline constexpr uint16_t kSampleMachineHallWheel = 76;
inline constexpr uint16_t kSampleMachineHallMenu = 9;

}  // namespace eventwriters
