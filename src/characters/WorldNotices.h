#pragma once
// The server-wide notices: events, contests, the arena, the lottery, bouquets and the end
// dates of stored-value cards. Each shows a fixed text as a chat line or in the notice box;
// a few event codes also switch a flag of the player. Unknown codes show nothing.
#include <cstdint>
#include <optional>
#include <string_view>

class TFConnect;

enum class TNoticeWay : uint8_t { kChat, kBox };

struct TNoticeText {
  uint8_t Code = 0;
  TNoticeWay Way = TNoticeWay::kChat;
  uint32_t Ms = 0;  // the notice box's time (0: the box's own rule)
  std::string_view Text;
};

// The text of a code of each notice table; none for a code the table does not list.
std::optional<TNoticeText> EventNotice(uint8_t code);       // 23/57
std::optional<TNoticeText> ContestNotice(uint8_t code);     // 69/1
std::optional<TNoticeText> FourPlayerNotice(uint8_t code);  // 69/3
std::optional<TNoticeText> ArenaNotice(uint8_t code);       // 37/3

// Day of the week of a date-time, Sunday 1 .. Saturday 7.
int DayOfWeek(double dateTime);

// Registers 23/57, 25/31, 25/32, 35/13, 37/3, 37/5, 61/10, 69/1, 69/2 and 69/3.
void InstallWorldNotices(TFConnect& connect);
