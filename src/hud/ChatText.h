#pragma once
// The chat's text rules that the window, the line list, the input bar and the server
// messages share: the chat kinds and the line each builds, the colour tables, the speaker's
// display name and the cut of a player's text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Chat kinds of TTalkMsgForm::AddTalkMsg.
enum : uint8_t {
  kChatReminder = 0,
  kChatAllServer = 1,
  kChatLocal = 2,
  kChatWhisper = 3,
  kChatGm = 4,
  kChatTeam = 5,
  kChatOrganisation = 6,
  kChatAlliance = 7,
  kChatPlain = 10,
  kChatAnnouncement = 11,
  kChatBouquet = 12,
};
// The colour argument that takes the kind's own colour byte.
inline constexpr uint8_t kColourByKind = 255;

// The chat colour table: eleven RGB565 colours, entries 0..10.
inline constexpr std::array<uint16_t, 11> kChatColours = {
    0xFE31, 0xFFB3, 0xC6F3, 0x8653, 0x6E7E, 0x8E27, 0xFFFF, 0xF800, 0xF4A3, 0xFF80, 0xFC00};
// The entry of the chat colour table each colour byte 0..11 starts with (-1: stays 0).
inline constexpr std::array<int8_t, 12> kStartColourEntry = {7, 1, 9, 0, 10, 6, 4, 5, 2, -1, 7, 7};

// A chat colour table entry; 0 outside 0..10.
uint16_t ChatColour(int entry);

// Whether a speaker id belongs to a game master (account kind 105..110).
bool IsGmSpeaker(int32_t id);

// The line a kind builds for a speaker (name) and a text; `announcing` tells whether an
// announcement is being gathered (kind 11 then carries no prefix).
std::string BuildChatLine(uint8_t kind, int32_t speaker, bool gmSpeaker, const std::string& name,
                          const std::string& text, bool announcing);

// A player's text cut to at most 60 bytes, at the last whole Big5 character.
inline constexpr size_t kChatTextLimit = 60;
std::string CutChatText(std::string_view text);

// The name of a listed player: the world list's name; while on the cross server its server
// number, "-" and the name. Empty when the id is not listed.
std::string GetPlayerDisplayName(int32_t id);

// The options window's cross-server mode.
bool CrossServerMode();
