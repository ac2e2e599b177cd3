#pragma once
// The rules many windows ask before they act: may a figure use a skill now, may the player
// teleport from here, does the trade safety lock forbid an action, which skills would the
// player lose with lower attributes. Refusals tell the player why on the system notice box.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class THuman;

// Results of CheckSkillUsable.
enum : int8_t {
  kSkillUsable = 0,
  kSkillWeaponUnfit = 1,
  kSkillNoSp = 2,
  kSkillNotAllowed = -1,
  kSkillNone = -2,
  kSkillNoMotion = -3,
  kSkillUnknown = -4,
};

// May `human` use `skillId` now. A plain attack is replaced by the attack the figure really
// makes, so callers use the id as it comes back; every result but 0 and -2 clears it. With
// `showMessage` a refusal is shown for 1,500 ms.
int8_t CheckSkillUsable(const THuman& human, uint16_t& skillId, bool showMessage);
// Slot 0 looks in the player's learned skills, 1..4 in those of the pet of that slot.
bool HasLearnedSkill(uint8_t slot, uint16_t skillId);
// Whether the weapon class flag of the motion record `motionIndex` lets `weaponKind` use it.
bool WeaponFitsSkill(uint8_t weaponKind, int motionIndex);
// The weapon's category, except items 20037 and 20038, which count as kind 250.
uint8_t WeaponKindOf(uint16_t itemId, uint8_t category);
// The attack a weapon kind makes: form 0 for the player's own shape, 1 for a disguise or pet.
uint16_t DefaultAttackSkill(uint8_t weaponKind, uint8_t form);

bool IsNoTeleportScene(uint16_t sceneId);
// True when the teleport is refused; the first reason is shown.
bool CanTeleportNow();

// Actions of the trade safety lock.
enum : uint8_t {
  kLockBuy = 1,
  kLockTrade = 2,
  kLockStall = 3,
  kLockExpress = 4,
  kLockDrop = 5,
  kLockCompound = 6,
  kLockStore = 7,
};
// True when the lock forbids `action`; `messageKind` 0 names the action, 2 speaks of bets,
// any other gives the plain locked text.
bool CheckTradeSafetyLock(uint8_t action, bool showMessage, uint8_t messageKind);
bool CheckMallTradeLock(bool showMessage);

// The requirement table of the four careers' skill trees: per career 18 rows of a skill and
// its needs in attributes 28, 29, 27, 33 and 30. The chains that follow a skill are the
// skill-tree rows of support/GameRules.h (`SkillTreeRowOf`).
struct TCareerSkillRow {
  uint16_t SkillId = 0;
  std::array<uint16_t, 5> Needs{};
};
inline constexpr int kCareerRows = 18;
inline constexpr int kSkillCareers = 4;
using TCareerRows = std::array<TCareerSkillRow, kCareerRows>;
// Careers 1..4; null for any other.
const TCareerRows* CareerSkillRequirements(uint8_t career);

// The skills the player would lose at the attributes v1..v5; at most kLostSkillCap entries
// are kept.
inline constexpr int kLostSkillCap = 500;
struct TLostSkills {
  std::array<uint16_t, kLostSkillCap + 1> Ids{};  // 1..Count
  int Count = 0;
  std::vector<uint16_t> List() const { return {Ids.begin() + 1, Ids.begin() + 1 + Count}; }
};
TLostSkills CollectSkillsLostAtStats(uint8_t career, uint16_t v1, uint16_t v2, uint16_t v3,
                                     uint16_t v4, uint16_t v5);
// The same over given rows and chains: `chainOf` answers the chain entry (six words, the
// second the lost skill, the next four the skills after it) that starts with a skill, all
// zero when none does.
using TChainEntry = std::array<uint16_t, 6>;
void CollectSkillsLost(const TCareerRows& rows,
                       const std::function<TChainEntry(uint16_t skillId)>& chainOf,
                       const std::array<uint16_t, 5>& values, TLostSkills& out);

// A window is up that takes every press, or the server's flag holds the world's clicks.
bool IsBlockingWindowShown();
