#pragma once
// The cooperative battles: teams of two to four players formed through the server, for the
// general battle or for one of the server's events. The manager keeps the client's view (the
// list page's rows, the team shown, the event records, the reward chest and the matching
// flag) and handles every message of major 186; the windows (CooperateFightForms.h) send
// the requests and read its fields.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The cooperative battles' major.
inline constexpr uint8_t kCoopMajor = 186;

// One cooperative event (186/14).
struct tOneCooperateEventFightData {
  uint8_t Number = 0;  // 0: an unused record
  uint16_t FirstTaskId = 0;
  uint16_t SecondTaskId = 0;
  uint8_t Free = 0;
  uint8_t Ticket = 0;
  uint8_t Points = 0;
  std::vector<std::string> Pets;  // NPC ids as decimal text
  // The three daily counts summed, as a byte.
  uint8_t DailyTotal() const { return static_cast<uint8_t>(Free + Ticket + Points); }
  void Clear() { *this = {}; }
};

// One row of the team list page (186/9).
struct rCooperateTeamRow {
  uint8_t Kind = 0;  // 1 general, 2 event
  uint8_t EventNumber = 0;
  int32_t TeamId = 0;
  uint8_t TeamSize = 0;
  uint8_t Present = 0;
  int32_t UsedValue = 0;  // above 0: the row is used
  bool Used() const { return UsedValue > 0; }
};

// One member slot of the team shown (186/3).
struct rCooperateMember {
  int32_t PlayerId = 0;  // 0 or less: an empty slot
  uint8_t Unread = 0;
  int32_t HP = 0;
  int32_t MaxHP = 0;
  int32_t SP = 0;
  int32_t MaxSP = 0;
  bool Filled() const { return PlayerId > 0; }
};

class TCooperateFightManager {
 public:
  static constexpr int kEvents = 25;
  static constexpr int kRows = 4;
  static constexpr int kMembers = 4;
  static constexpr int32_t kNoticeMs = 2000;
  static constexpr uint16_t kTicketItem = 30469;
  static constexpr int32_t kChallengeCost = 10;

  TCooperateFightManager();

  void Reset();
  const tOneCooperateEventFightData* FindEvent(uint8_t number) const;
  int FindTeamRow(int32_t teamId) const;
  bool CheckNotSignedUp(bool show) const;
  void ClearMembers() { Members.fill({}); }
  void ClearTeamRows() { Rows.fill({}); }
  // The challenge costs of an event before a create or join; false (with its notice) when
  // refused.
  bool CheckChallengeCosts(const tOneCooperateEventFightData& event) const;

  // --- the server's messages (186), each applied whole ---
  void RevResult(uint8_t code, int32_t playerId, const std::string& name);
  void RevTeam(int32_t teamId, bool created, bool joined,
               const std::vector<rCooperateMember>& members);
  void RevTeamList(uint16_t page, uint16_t pageCount, uint16_t header,
                   const std::vector<rCooperateTeamRow>& rows);
  void RevReward(uint8_t limit, uint8_t taken, uint8_t chest, bool showList);
  void RevPageChanged(uint16_t page);
  void RevLeft();
  void RevEvents(const std::vector<tOneCooperateEventFightData>& events);
  void RevMarker(uint8_t marker);
  void RevSignedUp(uint8_t flag);

  int32_t SelectedTeamId = 0;
  uint8_t ShownTeamSize = 0;
  uint8_t RewardLimit = 0;
  uint8_t RewardsTaken = 0;
  uint8_t ChestState = 0;
  uint8_t EventCount = 0;
  uint8_t Matching = 0;
  std::array<rCooperateMember, kMembers + 1> Members{};           // slots 1..4
  std::array<rCooperateTeamRow, kRows> Rows{};                    // rows 0..3
  std::array<tOneCooperateEventFightData, kEvents + 1> Events{};  // records 1..25
  // The player's values written here: the cooperative team id (0 none) and the byte
  // cleared with it, and the signed-up flag the team and pet menus ask.
  int32_t TeamId = 0;
  uint8_t TeamByte = 0;
  uint8_t SignedUp = 0;

 private:
  // The matching flag follows the own team's fill; leaving it says so once.
  void FollowOwnTeam(bool full);
};

extern TCooperateFightManager* CooperateFightManager;

// The training-island scenes, where the cooperative battles cannot be joined.
bool IsTrainingIslandScene(uint16_t sceneId);
