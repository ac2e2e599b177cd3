#pragma once
// The names and personal data of major 10 that the emote window's profile owns: the requests
// 10/2 (heart number, blood type, birth year - 1900, month, day) and 10/3 (saved), the
// server's nickname (10/1), heart numbers (10/2, 10/3) and renames (10/5); and the emote
// request 32/1. 10/1's request is the player's own title builder. Every server message is
// read whole first: a cut message changes nothing, an id in no table changes nothing.
#include <cstdint>

class TFConnect;

inline constexpr uint8_t kProfileMajor = 10;
inline constexpr uint8_t kProfileNickname = 1;
inline constexpr uint8_t kProfileData = 2;
inline constexpr uint8_t kProfileSaved = 3;
inline constexpr uint8_t kProfileRenamed = 5;
inline constexpr uint8_t kEmoteMajor = 32;
inline constexpr uint8_t kEmoteShow = 1;

void InstallProfileMessages(TFConnect& connect);
