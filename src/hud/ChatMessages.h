#pragma once
// The chat's messages: the requests 2/1..2/7 with the bar's pending text, the server's chat
// lines and notices 2/0..2/16, the experience notice 89/1 and the request 23/77 sent after
// the chat window's settings load.
#include <array>
#include <cstdint>

class TFConnect;

// The second channel switch window: six switches (local, whisper, team, organisation,
// alliance, all-server), all on; nothing changes them.
struct TFT_ChannelForm {
  std::array<uint8_t, 7> Switches{1, 1, 1, 1, 1, 1, 1};
};
inline constexpr TFT_ChannelForm FT_ChannelForm{};

void InstallChatMessages(TFConnect& connect);
