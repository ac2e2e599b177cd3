#pragma once
// The team messages (major 13) both ways, the map NPC state (22/1) and the riding request
// (15/4). Every server message is read whole before anything changes: a cut message, or a
// team-list record longer than the message, changes nothing.
#include <cstdint>
#include <vector>

#include "social/CY_Team.h"

class TFConnect;
class TMessageView;

inline constexpr uint8_t kTeamMajor = 13;
inline constexpr uint8_t kPetMajor = 15;
// Requests of major 13.
inline constexpr uint8_t kTeamJoin = 1;
inline constexpr uint8_t kTeamJoinAnswer = 3;
inline constexpr uint8_t kTeamMarkOn = 5;
inline constexpr uint8_t kTeamMarkOff = 6;
inline constexpr uint8_t kTeamInvite = 7;
inline constexpr uint8_t kTeamInviteAnswer = 8;
inline constexpr uint8_t kTeamAskLeave = 9;
inline constexpr uint8_t kTeamLeadership = 10;
inline constexpr int32_t kLeaderOffer = 1;
inline constexpr int32_t kLeaderDeclined = 2;
inline constexpr int32_t kLeaderAccepted = 3;
inline constexpr uint8_t kRideRequest = 4;
inline constexpr uint8_t kMapNpcState = 1;

// 13/6: records to the end of the message (leader id, count, the member ids). A record
// whose count the team record cannot hold is read whole and kept with its count, for the
// manager to pass over.
struct TTeamListFields {
  std::vector<TCY_TeamManage::TListRecord> Records;
  void Read(TMessageView& m);
};

// 13/11: player ids to the end of the message.
struct TTeamBannerFields {
  std::vector<int32_t> Ids;
  void Read(TMessageView& m);
};

// 13/15: the step, then the step's own fields.
struct TLeadershipFields {
  uint8_t Step = 0;
  int32_t FirstId = 0;   // step 1 the leader; step 3 the new leader
  uint8_t Result = 0;    // step 2
  int32_t SecondId = 0;  // step 2 result 2 the asked member; step 3 the old leader
  void Read(TMessageView& m);
};

void InstallTeamMessages(TFConnect& connect);
