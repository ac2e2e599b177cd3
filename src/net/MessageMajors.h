/*
 * Gives major codes one shared, typed name each, so that builders and readers in different folders
 * agree on the number. The values are distinct and lie below the connection's kMajorCount.
 */
#pragma once
// The major numbers of the message families whose messages files of several folders build
// or read.
#include <cstdint>

inline constexpr uint8_t kLoginMajor = 1;
inline constexpr uint8_t kStateMajor = 5;
// IsSecretMajor in net/DZ_Connect.h tests 9 and 63 as bare numbers, so a change to this value or
// to kRoleMajor must be made there too.
inline constexpr uint8_t kCreateMajor = 9;
inline constexpr uint8_t kEventMajor = 20;
inline constexpr uint8_t kMapNpcMajor = 22;
inline constexpr uint8_t kItemMajor = 23;
inline constexpr uint8_t kTaskMajor = 24;
inline constexpr uint8_t kMoneyMajor = 26;
inline constexpr uint8_t kBankMoneyMajor = 29;
inline constexpr uint8_t kInnMajor = 31;
inline constexpr uint8_t kArenaMajor = 37;
inline constexpr uint8_t kOrganMajor = 39;
inline constexpr uint8_t kHotKeyMajor = 40;
inline constexpr uint8_t kHomeMajor = 62;
inline constexpr uint8_t kRoleMajor = 63;
inline constexpr uint8_t kEffectMajor = 66;
inline constexpr uint8_t kTransmitMajor = 69;
inline constexpr uint8_t kGpsMajor = 74;
inline constexpr uint8_t kMissionMajor = 85;
inline constexpr uint8_t kListMajor = 90;
inline constexpr uint8_t kLotteryMajor = 104;
