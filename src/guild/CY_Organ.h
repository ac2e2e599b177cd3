#pragma once
// The organisation manager: the client's whole model of the player's organisation (posts,
// members, rules, dates, store and weaponry counters), the emblems of every organisation of
// the server with their cache file and paced fetching, and the requests that need no window.
// The server decides every change; the manager mirrors what it is told.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "guild/se_EnsignType.h"

class TFConnect;
class THuman;
struct TDrawTarget;

inline constexpr int kOrgMemberEntries = 100;
inline constexpr int kOrgPosts = 5;
inline constexpr int kOrgRights = 5;
inline constexpr int kOrgStoreCounters = 7;
inline constexpr int kOrgWeaponryCounters = 11;
inline constexpr uint8_t kPresenceCleared = 3;

// One entry of the member table. The profile bytes are the level, then job, rebirth,
// element, body type and the second look byte; `LastByte` is the VIP level.
struct TOrgMemberRec {
  int32_t PlayerId = 0;
  uint8_t LookByte = 0;
  std::string Name;
  std::array<uint8_t, 6> Profile{};
  int32_t LookCode1 = 0;
  int32_t LookCode2 = 0;
  // Rights 1..5 at 0..4: right 1 the command mark, 2..5 the member kinds; right 2 also
  // shows the invite button.
  std::array<uint8_t, kOrgRights> Rights{};
  int32_t Contribution = 0;
  std::string Title;
  uint8_t Selected = 0;                 // the team panel's mark for a rights change
  uint8_t Presence = kPresenceCleared;  // the presence state; 3 after clearing
  uint8_t LastByte = 0;
  uint8_t NewMail = 0;
  uint8_t Checked = 0;  // checked for a group mail (the team panel's organisation page)
};

// The whole organisation as 39/2 brings it.
struct TOrganInfo {
  std::string Name;
  uint8_t PostCount = 0;
  uint8_t EntryCount = 0;
  std::vector<TOrgMemberRec> Entries;  // entries 1..EntryCount at 0..EntryCount-1
  std::string RulesText;
  double DissolveDate = 0;
  double FoundingDate = 0;
  uint8_t AllySwitch = 0;
};

// A member profile (39/60).
struct TOrgMemberLook {
  int32_t PlayerId = 0;
  std::string Name;
  std::array<uint8_t, 6> Profile{};
  int32_t LookCode1 = 0;
  int32_t LookCode2 = 0;
  std::string Title;
};

// One (right, value) pair of a rights change.
struct TOrgRightPair {
  uint8_t Right = 0;
  uint8_t Value = 0;
};

// The two nine-digit look codes of a world list look pattern.
struct TLookCodes {
  int32_t Code1 = 0;
  int32_t Code2 = 0;
};
template <size_t N>
TLookCodes LookCodesOf(const std::array<uint8_t, N>& digits);

// One organisation of the alliance list (43/4).
struct TSe_OrgData {
  int32_t AllyId = 0;  // 0: in no alliance
  int32_t OrgId = 0;
  int32_t LeaderId = 0;
  std::string LeaderName;
  std::string OrgName;  // at most 14 bytes, cut on a character boundary
  uint8_t MemberCount = 0;
};

// The alliance state words of the alliance window's rows.
enum class TAllyState : uint8_t { kOwn, kOther, kNone };

// A date as the organisation's texts show it: "yyyy/m/d".
std::string OrganDateText(double date);

class TCY_OrganManage {
 public:
  static constexpr int kEnsignsPerRequest = 10;
  static constexpr uint32_t kEnsignRequestGapMs = 1000;

  TCY_OrganManage();

  // --- read by the windows and other features ---
  int32_t OrgTargetId = 0;
  std::string OrganName;
  std::array<int32_t, kOrgPosts + 1> PostIds{};  // 1 leader, 2..5 deputies
  uint8_t PostCount = 0;
  std::string RulesText;
  double DissolveDate = 0;
  double FoundingDate = 0;
  uint8_t Answer = 0;
  std::array<int32_t, kOrgStoreCounters + 1> StoreCounters{};
  std::array<int32_t, kOrgWeaponryCounters + 1> WeaponryCounters{};
  uint8_t RightKind = 0;
  uint8_t RightValue = 0;
  uint8_t AllySwitchClosed = 0;
  std::vector<TOrgEnsignRec> EnsignList;
  std::deque<int32_t> EnsignQueue;
  std::array<TOrgMemberRec, kOrgMemberEntries + 1> OrgMemberList{};
  int OrgMemberCount = 0;
  // The alliances: the own organisation's entry apart, the others sorted, the organisation
  // of the pending offer.
  TSe_OrgData OwnAlly;
  std::vector<TSe_OrgData> AllyList;
  int32_t AllyTargetId = 0;
  // The player's own presence as the member list chose it: 0 online, 1 away, 2 busy.
  uint8_t OwnPresence = 0;
  // The text of the founding or rules request being built (39/1, 39/9); read by its builder.
  std::string PendingText;

  // 1-based index of the member with `playerId` among 1..OrgMemberCount; 0 when absent or 0.
  int IndexOfMember(int32_t playerId) const;
  // The emblem list's record of an organisation (null), its index (-1), the record of an
  // index (null outside the list).
  TOrgEnsignRec* FindEnsign(int32_t orgId);
  int IndexOfEnsign(int32_t orgId) const;
  const TOrgEnsignRec* GetEnsign(int index) const;
  // Draws the emblem of list index `index` centred on x with its bottom at y; an index
  // outside the list draws nothing. Each emblem is unpacked once and kept until it changes.
  void DrawOrganEmblem(int index, int32_t x, int32_t y, const TDrawTarget& target);

  bool IsOwnPost(int first, int last) const;  // the player holds one of posts first..last
  bool IsLeader() const { return IsOwnPost(1, 1); }
  // The player's online count of the main window: 1 plus the members in the world list.
  int OnlineCount() const;

  // --- requests ---
  void InviteSelectedHuman(THuman& figure);
  void SendExpel(int32_t playerId);
  void SendAppointDeputy(int32_t playerId);
  void SendDismissDeputy(int32_t playerId);
  void SendHandOver(int32_t playerId);
  void SendSetRight(int32_t playerId, uint8_t right, uint8_t value);
  void SendRights(int32_t playerId, const std::vector<TOrgRightPair>& pairs);
  void SendLeave();
  void SendDissolve();
  void UploadEnsign(const TEnsign& ensign);
  // The pairs of the rights request being built (39/16); read by its builder.
  std::vector<TOrgRightPair> PendingRights;
  // The emblem being uploaded (39/18); read by its builder.
  TEnsign PendingUpload = BlankEnsign();
  // The ids of the emblem request being built (39/19).
  std::vector<int32_t> EnsignRequest;

  void SendCreate(const std::string& name);
  void SendRules(const std::string& text);

  // --- alliances ---
  // Whether a goes before b: entries of the own alliance first (when there is one), then the
  // larger member count.
  bool CompareAllyEntries(const TSe_OrgData& a, const TSe_OrgData& b) const;
  void SortAllyList();
  TAllyState AllyStateOf(const TSe_OrgData& entry) const;
  void ToggleAllySwitch();
  void RequestAllyList();
  void AskAllyOffer(int32_t orgId);
  void SendAllyOffer();
  void AskLeaveAlliance();
  // Drops every entry of another alliance (all when the own alliance id is 0); how many stay.
  size_t KeepOwnAlliance();
  bool IsAllyLeader(int32_t playerId) const;
  TSe_OrgData* FindAllyEntry(int32_t orgId);
  void ClearAllyList();
  void RevAllySwitch(uint8_t state);
  void RevAllyInvite(int32_t orgId);
  void RevAllyResult(uint8_t result, int32_t orgId, int32_t allyId);
  void RevAllyLeave(uint8_t code);
  void RevAllyList(const std::vector<TSe_OrgData>& records);
  void RevAllyEnded(int32_t orgId);
  void RevAllySiegeRefusal(uint8_t code);

  // --- server messages ---
  void RevCreateResult(uint8_t code);
  void RevOrganInfo(const TOrganInfo& info);
  void RevInvite(int32_t inviterId);
  void RevInviteAnswer(int32_t playerId, uint8_t answer);
  void RemoveMember(int32_t playerId);
  void RevLeaveResult(uint8_t code, int32_t playerId);
  void RevMemberJoined(int32_t playerId);
  void RevOrganNames(int32_t playerId, int32_t orgId, const std::string& name);
  void RevDissolveResult(uint8_t code);
  void RevDeputyAppointed(int32_t playerId);
  void RevDeputyDismissed(int32_t playerId);
  void RevLeaderChanged(uint8_t kind, int32_t newLeaderId);
  void RevRefusal(uint8_t code);
  void RevDissolveDate(double date);
  void RevDefaultRules();
  void RevDeputyOffer(int32_t playerId);
  void RevLeaderOffer(int32_t playerId);
  void RevStoreCounter(uint8_t k, int32_t value);
  void RevContribution(int32_t playerId, uint8_t flag, int32_t points);
  void RevRights(int32_t playerId, const std::vector<TOrgRightPair>& pairs);
  void RevPostAccepted(uint8_t post, int32_t playerId);
  void RevWeaponryCounter(int first, uint8_t k, int32_t value);
  void RevSiegeRefusal(uint8_t code);
  void RevOwnEnsign(uint8_t version, const TEnsign& ensign);
  void RevEnsignVersions(const std::vector<std::pair<int32_t, uint8_t>>& versions);
  void RevEnsigns(const std::vector<TOrgEnsignRec>& records);
  void RevOrganRenamed(const std::string& name);
  void RevForcedEnsign(int32_t orgId, uint8_t sample);
  void RevMemberLook(const TOrgMemberLook& look);
  void RevWelcome(uint8_t code);
  void RevLeaderSwap(int32_t playerId);

  // --- emblems, frames, the session ---
  void LoadEnsignCache();
  void SaveEnsignCache();
  void ClearEnsigns();
  void AssignEnsignIndexes();
  void RequestEnsigns();
  void Tick() { RequestEnsigns(); }
  void ClearOrgan();

 private:
  void SendWithTarget(uint8_t sub, int32_t playerId);
  void ZeroEntry(int index);
  // Entries after `index` (up to `last`) move up by one; `last` is zeroed.
  void CloseGap(int index, int last);
  // Deputy entries and post ids after slot `slot` move up; the last deputy is cleared.
  void CloseDeputyGap(int slot);
  void AppendEntry(const TOrgMemberRec& entry);
  void SetPostFlag(bool on);
  void ArrangeInvite(uint8_t right2);
  void HideWhenOwnMembershipEnds();
  void UnpackedChanged() { unpacked_.clear(); }
  std::string CacheFile() const;

  bool ensignClockStarted_ = false;
  uint32_t lastEnsignRequest_ = 0;
  std::vector<std::pair<bool, TUnpackedEnsign>> unpacked_;
};

extern TCY_OrganManage* CY_OrganManage;

// Registers the organisation family's handlers and builders.
void InstallOrganMessages(TFConnect& connect);
// Registers the alliance family's handlers and builders (major 43).
void InstallAllyMessages(TFConnect& connect);
