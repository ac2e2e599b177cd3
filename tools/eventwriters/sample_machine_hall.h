#pragma once
// The sample town's machine hall: its keeper, an event NPC east of the hall keepers, out of
// the views the town's other roads see and without a mini-map sign. It stands as a patrol
// without points, which blocks no walk cell and draws no random number when the town is
// entered. The demo server plays its line, then its question: a heading and a line per
// machine. "轉蛋機" and "轉蛋機2代" start the capsule machines, the two "吃角子老虎" lines the slot
// machines of ops 8 and 10, "爆擊石拉霸機" the third slot machine and "轉轉樂" the turn wheel.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the seventeenth NPC record), its NPC record (the
// game-corner keeper's look), its place, the walkable spot south of it where a player stands
// to talk to it, and its event.
inline constexpr uint16_t kSampleMachineHallNpc = 17;
inline constexpr uint16_t kSampleMachineHallLook = 10005;
inline constexpr int32_t kSampleMachineHallX = 1034;
inline constexpr int32_t kSampleMachineHallY = 1111;
inline constexpr int32_t kSampleMachineHallSpotX = 1034;
inline constexpr int32_t kSampleMachineHallSpotY = 1222;
inline constexpr uint8_t kSampleMachineHallEvent = 14;
// Its talk lines: its line, the question's heading and the list lines (the two slot machines
// of ops 8 and 10 share one), and its menu (a menu's id is its place in the town's list).
inline constexpr uint16_t kSampleMachineHallTalk = 87;
inline constexpr uint16_t kSampleMachineHallQuestion = 88;
inline constexpr uint16_t kSampleMachineHallCapsule = 72;
inline constexpr uint16_t kSampleMachineHallCapsule2 = 73;
inline constexpr uint16_t kSampleMachineHallSlot = 74;
inline constexpr uint16_t kSampleMachineHallSlot3 = 75;
inline constexpr uint16_t kSampleMachineHallWheel = 76;
inline constexpr uint16_t kSampleMachineHallMenu = 8;

}  // namespace eventwriters
