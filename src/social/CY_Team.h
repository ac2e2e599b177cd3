#pragma once
// The team manager `TCY_TeamManage`: a team is one leader and at most three members. The
// server decides who is in which team; the manager checks a join request or an invitation
// against the local rules before it sends it, and applies the server's team messages to the
// team records of the scene's player figures (TBasePlayer: `TeamRole`, `TeamLeaderId`,
// `TeamMarkId`, `TeamMembers` 1..3, `TeamCount`). It also answers two messages that are not
// about teams: the state of a map NPC and, through the fighting pets, the current pet.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TBasePlayer;
class THuman;

// A team member entry names its figure only while the figure in that scene slot still has
// the entry's id: a slot another figure took since names no one.
TBasePlayer* TeamFigureById(int32_t id);
TBasePlayer* TeamFigureOfEntry(int32_t id, int32_t sceneIndex);
// The scene slot of a figure (0 for the local player).
int32_t TeamSceneIndexOf(const TBasePlayer& figure);
// A vehicle's seats (0 when the figure rides none).
int TeamVehicleCapacity(const THuman& figure);

class TCY_TeamManage {
 public:
  static constexpr int kMaxMembers = 3;
  static constexpr int32_t kLeaderQuestionMs = 5000;

  // The player clicked another player while picking a team to join (mouse mode 2) or a
  // player to invite (mouse mode 16).
  void AskJoinTeam(THuman& target);
  void InviteToTeam(THuman& target);

  // Server messages.
  void RevLeaveTeam(int32_t id);
  void RevJoinTeam(int32_t leaderId, int32_t joinerId);
  // One record of the team list: the leader and its members (at most 3).
  struct TListRecord {
    int32_t LeaderId = 0;
    std::vector<int32_t> Members;
  };
  void RevTeamList(const std::vector<TListRecord>& records);
  void RevAskLeader(int32_t leaderId);
  void AcceptLeader();
  void RefuseLeader();
  void LeaderTimeOut();
  void RevLeaderAnswer(uint8_t result, int32_t askedId);
  void RevChangeLeader(int32_t newLeaderId, int32_t oldLeaderId);
  void ClearMemberTeam(int32_t index);
  void RevInviteAnswer(uint8_t kind, int32_t invitedId);
  void RevShowBanner(const std::vector<int32_t>& ids);
  void RevHideBanner(int32_t id);
  void RevTeamRefuse(uint8_t reason);
  void RevJoinAnswer(uint8_t kind, int32_t askedId);
  void SetMapNpcState(uint16_t index, uint8_t state);

  int32_t TargetId = 0;
  int32_t RequesterId = 0;
  uint8_t LeaderAnswer = 0;  // 0 none, 2 refused, 3 no answer
  // The team panel's pending hand-over candidate and the member it asks to leave; the
  // manager clears the candidate whenever a hand-over ends.
  int32_t LeaderCandidateId = 0;
  int32_t KickTargetId = 0;
  // The member the mark requests name.
  int32_t MarkMemberId = 0;

  // How the player walks to a figure's goal: false when no path is found (the player's own
  // path search; tests put their own here).
  std::function<bool(TBasePlayer& walker, int32_t x, int32_t y)> WalkTo;
  // Plays a sound file below the program folder.
  std::function<void(const std::string& file)> PlaySound;

 private:
  // A walk to `goal`'s move goal that records it as the asked figure; false (with the
  // notice) when there is no path.
  bool WalkToFigure(TBasePlayer& goal);
  void SendLeaderAnswer(uint8_t answer);
  void CopyTeamToMembers(TBasePlayer& leader);
  void PlaceOnLeader(TBasePlayer& figure, const TBasePlayer& leader);
};

extern TCY_TeamManage* CY_TeamManage;

// A team notice's line in the chat window (kind 10).
void TeamChatLine(int32_t speaker, const std::string& text);
