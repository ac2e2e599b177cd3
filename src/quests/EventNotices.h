#pragma once
// The announcements of activities and the small notices tied to events that the server
// sends on major 20 (sub-codes 18 to 65 but the sign-ups, the timed event and the flags),
// and the few switches of the player's state among them.
#include <cstdint>
#include <span>
#include <string_view>

class TFConnect;

// A fixed text of a sub-code (and of its byte k, 0 where the message has none): a timed
// notice in the system notice box, or a system line in the chat window (`Ms` 0).
struct TAnnouncement {
  uint8_t Sub = 0;
  uint8_t K = 0;
  std::string_view Text;
  uint32_t Ms = 0;
};
std::span<const TAnnouncement> Announcements();

// Registers the handlers; `before` runs first in each.
void InstallEventNotices(TFConnect& connect, void (*before)());
