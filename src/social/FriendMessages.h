#pragma once
// The friend messages both ways (major 14 but mail), the player's own state (5/7) and the
// charm magnet (23/80, 23/90). Every server message is read whole before anything changes:
// a cut message changes nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include "social/AC_ICQ.h"

class TFConnect;
class TMessageView;

inline constexpr uint8_t kFriendMajor = 14;
inline constexpr uint8_t kFriendAsk = 2;
inline constexpr uint8_t kFriendAnswer = 3;
inline constexpr uint8_t kFriendDelete = 4;
inline constexpr uint8_t kBlacklistRequest = 5;
inline constexpr uint8_t kStateMajorOwn = 5;
inline constexpr uint8_t kOwnStateSub = 7;
inline constexpr uint8_t kItemMajorMagnet = 23;
inline constexpr uint8_t kMagnetRequest = 90;
inline constexpr uint8_t kMagnetEvent = 80;

// 14/5: friend records from position 2 to the end.
struct TFriendListFields {
  std::vector<TFriendFields> Records;
  void Read(TMessageView& m);
};

// 23/80: the kind, then the kind's own fields.
struct TMagnetFields {
  uint8_t Kind = 0;
  int32_t Id = 0;
  uint8_t Slot = 0;
  uint8_t Code = 0;
  void Read(TMessageView& m);
};

void InstallFriendMessages(TFConnect& connect);
