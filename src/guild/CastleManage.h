#pragma once
// The castle siege and the battle royale: the weekly events' state, their server messages
// (majors 70 and 77) and the scene, NPC and fight-cell rules that trade, stalls, PK, the
// figure drawing and the fight ask before they act.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "world/GameFunctions.h"

struct TDrawTarget;
class TFConnect;

// The three castles' NPCs (castle numbers 1..3; their scenes are the world's).
inline constexpr int kCastleLabelSlots = 4;
// A label as the overlay draws it: at most this many bytes, cut at a whole character.
inline constexpr size_t kCastleLabelBytes = 17;
inline constexpr uint16_t kOwnerEmblemScene = 60002;
inline constexpr int32_t kOwnerEmblemX = 3655;
inline constexpr int32_t kOwnerEmblemY = 2970;

class TCastleManage {
 public:
  uint8_t Running = 0;  // 1 while the week's siege runs
  std::string OwnerName;
  int32_t OwnerId = 0;
  // The owner's index in the emblem cache; -1 until an owner is known or while the cache
  // holds none, so that nothing is drawn at the castle before the first owner message.
  int32_t OwnerEmblem = -1;
  std::array<std::array<std::string, kCastleLabelSlots>, kCastles> DefenceLabels{};
  std::array<std::array<std::string, kCastleLabelSlots>, kCastles> Structure2Labels{};
  std::array<std::string, kCastles> Structure3Label{};

  // A siege scene refuses trading and stalls: true there, after the notice that says so.
  static bool RefuseTradeInSiege(uint16_t sceneId);
  static bool RefuseStallInSiege(uint16_t sceneId);
  static bool IsCastleNpc(int32_t npcId);            // a statue
  static bool IsDefenceStructureNpc(int32_t npcId);  // 20158..20160
  static bool IsLowDefenceStructureNpc(int32_t npcId);
  static bool IsSiegeStructure2Npc(int32_t npcId);
  static bool IsSiegeStructure3Npc(int32_t npcId);
  // 1 a defence structure, 2 and 3 the other two kinds, 0 none.
  static uint8_t StructureKind(int32_t npcId);

  // A human of the player's siege scene carrying the siege mark outside the player's team.
  bool IsSiegeOpponent(int32_t playerId) const;

  // The fight field's fighter on a cell, as a siege target.
  static bool IsFighterCastleNpc(int row, int column);
  static bool IsFighterDefenceStructure(int row, int column);
  static bool IsFighterStructure2(int row, int column);
  static bool IsFighterStructure3(int row, int column);
  static bool IsFighterCastleTarget(int row, int column);
  static bool IsSiegeWeaponTarget(uint16_t id, int row, int column);
  static bool IsDeadSiegeTarget(uint16_t id, int row, int column);
  static bool IsEarlySiegeNpcTarget(uint16_t id, int row, int column);
  // What a cell holds for the defenders' support rule: 1 the statue, 2 a structure, 0 else.
  static uint8_t CastleCellHolds(int row, int column);
  // The refusal of a siege item on a cell by an actor of a side; empty when allowed.
  static std::string SiegeItemRefusal(uint16_t itemId, int row, int column, uint8_t side);

  static std::string GetCastleNpcName(uint16_t sceneId);
  static std::string GetDefenceStructureName(uint16_t sceneId);
  static std::string GetStructure2Name(uint16_t sceneId);
  static std::string GetStructure3Name(uint16_t sceneId);
  // The n-th (1-based) non-empty label of the scene's castle in slot order; empty when none.
  std::string GetDefenceLabel(uint16_t sceneId, int n) const;
  std::string GetStructure2Label(uint16_t sceneId, int n) const;
  std::string GetStructure3Label(uint16_t sceneId, int n) const;
  // The label of the n-th structure of a kind 1..3 drawn in the scene.
  std::string StructureLabel(uint16_t sceneId, uint8_t kind, int n) const;

  // The owner's emblem at its spot of the castle town, once per frame.
  void DrawOwnerEmblem(const TDrawTarget& target);

  // Server messages.
  struct TLabelEntry {
    uint8_t Slot = 0;
    std::string Name;
  };
  // Label lists: `table` 1 defence, 2 kind-2, 3 kind-3; `replace` clears the castle first.
  void RevLabels(uint8_t table, bool replace, uint8_t castle,
                 const std::vector<TLabelEntry>& entries);
  void RevClearLabel(uint8_t table, uint8_t castle, uint8_t slot);
  void RevDestroyed(uint8_t mode, uint8_t kind, const std::string& name);
  void RevResult(bool box, uint8_t mode, const std::string& name, int32_t orgId);
  void RevCountdown(uint8_t kind, int32_t seconds, uint32_t now);
  void RevOwner(const std::string& name, int32_t orgId);
  void RevNameList(uint8_t kind, const std::vector<std::string>& names);
  void RevDefended(const std::string& name);
  // The notice kinds without fields beyond the kind.
  void RevNotice(uint8_t kind);

 private:
  std::array<std::string, kCastleLabelSlots>* SlotTable(uint8_t table, uint8_t castle);
  void SetOwnerId(int32_t orgId);
};

class TBrManage {
 public:
  uint8_t Running = 0;  // 1 while the battle royale runs
  bool InRunningEvent() const;
  bool InRunningEventScene() const { return InRunningEvent(); }
  // In the running event, a scene human that follows another team's leader.
  bool IsOtherTeamMember(int32_t playerId) const;
  // A double click on another player in the running event: the fight manager is asked for a
  // fight with that scene figure (its own checks and refusals apply).
  void AskFight(int32_t playerId) const;

  void RevNotice(uint8_t kind);
  void RevRanking(const std::array<int32_t, 3>& counts,
                  const std::array<std::vector<std::string>, 3>& names);
  void RevWins(uint16_t wins);
};

extern TCastleManage* CastleManage;
extern TBrManage* BrManage;

// The family of majors 70 and 77 (the siege requests 70/3, 70/4 and 70/7 are two bytes).
void InstallSiegeMessages(TFConnect& connect);
