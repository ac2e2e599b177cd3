#pragma once
// The sample town's game-corner keeper: an event NPC south-west of the arrival point, out of
// the view the player arrives in and without a mini-map sign, whose click starts its talk
// event.
// The demo server plays its line, then its question: a heading and one line per game (the
// list lines of its menu). "夾娃娃機" starts the catch-doll machine, "拳擊機" the boxing
// machine, "拼拼樂" the first picture spinner, "翻翻樂" the card-flip game; the fifth, "戳戳樂", is
// refused the first time a connection asks and starts the dig-hole game after that.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the eleventh NPC record), its NPC record, its place,
// its event, its talk lines (its line, the question's heading and its five list lines) and
// its menu.
inline constexpr uint16_t kSampleGameKeeperNpc = 11;
inline constexpr uint16_t kSampleGameKeeperLook = 10005;
inline constexpr int32_t kSampleGameKeeperX = 200;
inline constexpr int32_t kSampleGameKeeperY = 700;
inline constexpr uint8_t kSampleGameKeeperEvent = 8;
inline constexpr uint16_t kSampleGameKeeperTalk = 39;
inline constexpr uint16_t kSampleGameKeeperQuestion = 40;
inline constexpr uint16_t kSampleGameKeeperCatchDoll = 41;
inline constexpr uint16_t kSampleGameKeeperBoxing = 42;
inline constexpr uint16_t kSampleGameKeeperSpinner = 43;
inline constexpr uint16_t kSampleGameKeeperPoke = 44;
inline constexpr uint16_t kSampleGameKeeperDigHole = 45;
inline constexpr uint16_t kSampleGameKeeperMenu = 5;
// The keeper's list also starts the games the client decides alone: the hit-mouse game with
// the mouse (11000), the pumpkin game, the lucky catch (10000) and the throw game on ground 1
// against the sample wolves (the list's sixth to ninth lines).
inline constexpr uint16_t kSampleGameKeeperHitMouse = 60;
inline constexpr uint16_t kSampleGameKeeperPumpkin = 61;
inline constexpr uint16_t kSampleGameKeeperLucky = 62;
inline constexpr uint16_t kSampleGameKeeperThrow = 63;

}  // namespace eventwriters
