#pragma once
// The sample town's tables' keeper: an event NPC south of the game-corner keeper, out of the
// view the player arrives in and without a mini-map sign, whose click starts its talk event.
// It stands as a patrol without points, which blocks no walk cell and draws no random number
// when the town is entered. The demo server plays its line, then its question: a heading and
// four list lines. "自摸棋" signs the player up at the chess table and deals; "樂透彩" answers
// with the lotto's drawn notice, its "not drawn yet" notice and the period's amount, which
// opens the lotto; "賭大小" with a throw of the big-small table, which opens it; "擲骰子" with
// the three-dice table's game state, which opens it for the player's throw.
#include <cstdint>

namespace eventwriters {

// Its index among the town's event NPCs (the thirteenth NPC record), its NPC record (the
// game-corner keeper's look), its place, its event, its talk lines (its line, the question's
// heading and its four list lines) and its menu.
inline constexpr uint16_t kSampleTableKeeperNpc = 13;
inline constexpr uint16_t kSampleTableKeeperLook = 10005;
inline constexpr int32_t kSampleTableKeeperX = 200;
inline constexpr int32_t kSampleTableKeeperY = 900;
inline constexpr uint8_t kSampleTableKeeperEvent = 10;
inline constexpr uint16_t kSampleTableKeeperTalk = 80;
inline constexpr uint16_t kSampleTableKeeperQuestion = 81;
inline constexpr uint16_t kSampleTableKeeperChess = 82;
inline constexpr uint16_t kSampleTableKeeperLotto = 83;
inline constexpr uint16_t kSampleTableKeeperBigSmall = 88;
inline constexpr uint16_t kSampleTableKeeperThreeDice = 89;
inline constexpr uint16_t kSampleTableKeeperMenu = 7;

}  // namespace eventwriters
