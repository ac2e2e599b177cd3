#pragma once
// The server's messages of the player's timed effects, buffs and state notices: the timed
// effect lists (66/1, 66/2), the clover, dream pill, experience potions and doubling, the
// spring pack, the area effect and strengthenings, the adventure level and its rewards, the
// play-time notices and a few one-line notices; and the request of the area effect's
// teleport (23/111).
#include <cstdint>
#include <string>

class TFConnect;
class TFrameLoop;

// The adventure badge, which the adventure level's rewards and the paid services name.
inline constexpr uint16_t kAdventureItem = 30556;

// The text of a play-time notice kind 0..9 (empty for the others) as 5/27 shows it.
std::string PlayTimeNoticeText(uint8_t kind);
// "(" names ") " of the extra spaces a bit byte names and the time of `hours`, as 23/136
// shows them: "1天6時", or "1小時內" under an hour.
std::string ExtraSpaceHoursText(int32_t hours);
std::string ExtraSpaceNames(uint8_t bits);

// Sends 23/111 (variant 2) unless the player fights, stalls, rides a vehicle or stands in a
// scene that forbids it (each refusal shows its notice).
void TeleportToCentralIsland();

// The server's chat ban (sub 1: for flooding, 2: by a game master): the player's channel bans
// follow the channel bits 0..6 and the chat tells which channels for how many minutes.
void RevChatBan(uint8_t sub, uint8_t channels, int32_t minutes);

// Registers 5/14-5/17, 5/21, 5/22, 5/25, 5/27, 5/42, 23/37, 23/106, 23/119, 23/135, 23/136,
// 23/141, 23/142, 23/203, 23/204, 23/221, 35/12, 35/15-35/19, 66/1, 66/2, 74/3 and the
// request 23/111.
void InstallPlayerStateMessages(TFConnect& connect);
// The per-second count-down of the player's timed effects.
void AddPlayerStatePhases(TFrameLoop& frame);
