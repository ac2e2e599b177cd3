#pragma once
// The figure classes of the scene: map NPCs (TBaseNpc, TMapNpc), follower pets and partners
// (TFollowNpc), the player base (TBasePlayer), the other players (TPlayers) and the controlled
// player (TPlayer, one instance `g_Player`). Each holds what the figure code uses so far;
// walking, stalls, teams and the rest come with their own parts.
#include <array>
#include <cstdint>
#include <memory>

#include "characters/DZ_Human.h"
#include "shell/PlayerLogin.h"

class TBaseNpc : public THuman {
 public:
  using THuman::THuman;

  // Marks the walk-grid cells the NPC stands on as taken (bit value 4), or clears them:
  // its cell and the one above (NPC 15166 a larger block); nothing for NPC kinds 9 and 10
  // or an NPC with an event click area.
  void BlockCell();
  void UnblockCell();

 protected:
  virtual bool HasEventArea() const { return false; }

 private:
  void MarkCells(bool taken);
};

// A map NPC of the scene's events (kind 3).
class TMapNpc : public TBaseNpc {
 public:
  explicit TMapNpc(int32_t objectNo);

  // Path points 2..30 at random inside the wander area, point 1 its corner.
  void NewWanderPoints();
  void StopWalk() { WalkStopped = 1; }
  void ResumeWalk() { WalkStopped = 0; }

  uint8_t WalkMode = 0;  // 1 stands, 3 wanders in an area, 4 patrols points, 5 and 6 stand
  uint8_t SubMode = 0;   // patrols: 2 back and forth, 3 in a loop
  uint16_t WaitMs = 0;   // the pause at each point, but for patrols
  int32_t AreaX = 0;     // the wander area
  int32_t AreaY = 0;
  int32_t AreaW = 0;
  int32_t AreaH = 0;
  // The event click area's half sizes; with both set the NPC never pauses.
  uint16_t NoWaitA = 0;
  uint16_t NoWaitB = 0;
  uint8_t WalkStopped = 0;
  uint8_t EventMark = 0;

 protected:
  bool HasEventArea() const override { return NoWaitA != 0 || NoWaitB != 0; }
};

// A pet or partner following its owner (kind 4).
class TFollowNpc : public TBaseNpc {
 public:
  TFollowNpc(int32_t objectNo, int32_t ownerNo);

  int32_t OwnerNo = 0;  // object number of the owner (0 the local player)
  uint8_t PetByteA = 0;
  uint8_t Friendliness = 0;
  uint8_t PetFlag = 0;  // 1 a pet, otherwise a partner
  std::array<TSkillEntry, 4> SkillEntries{};  // slots 1..3: the NPC's own skills
  uint8_t PetByteB = 0;
  uint8_t Ridden = 0;
  uint8_t PetKey = 0;  // 1..4, the order in which the pets came out
  uint8_t HomeStop = 0;
  uint8_t DrawBlocked = 0;  // its rider draws it

  // Draws the pet in the scene unless its owner's state hides it.
  void DrawInScene(const TDrawTarget& target);
};

inline constexpr int kPetSlots = 4;  // slots 1..4; slot 0 is a spare figure

class TBasePlayer : public THuman {
 public:
  explicit TBasePlayer(int32_t objectNo);

  // The operations a player adds after those of every figure, in slot order: the step of the
  // pet that follows it, and leaving a furniture, item or pet stall.
  virtual void UpdateFollowPet() {}
  virtual void LeaveUtensilStall() {}
  virtual void LeaveItemStall() {}
  virtual void LeavePetStall() {}

  // Draws the player in the scene with what it carries.
  void DrawInScene(const TDrawTarget& target);

  // The slot 1..4 whose pet is out and carries the pet key `key`; 0 when none.
  int PetSlotByKey(int key) const;
  // The pet of slot 1..4; null outside or when the slot holds no figure.
  TFollowNpc* Pet(int slot) const;

  std::array<std::unique_ptr<TFollowNpc>, kPetSlots + 1> Pets;
  uint16_t CurPetId = 0;  // the pet that follows the player
  uint8_t CurPetSlot = 0;
};

// Another player of the scene (kind 2); it shows at most one pet, in its slot 1.
class TPlayers : public TBasePlayer {
 public:
  explicit TPlayers(int32_t objectNo);
};

inline constexpr int kSkillKeys = 500;

// The controlled player (kind 1, object number 0).
class TPlayer : public TBasePlayer {
 public:
  TPlayer();
  ~TPlayer() override;
  TPlayer(const TPlayer&) = delete;
  TPlayer& operator=(const TPlayer&) = delete;

  // The login fields; PlayerLogin() reads these while this player lives.
  TPlayerLogin Login;

  // Learned level and experience by skill key 1..500.
  std::array<TSkillEntry, kSkillKeys + 1> SkillLevels{};
  // An automatic potion was used and its effect is awaited.
  uint8_t PotionInFlight = 0;

  // What the scene events read and set of the player.
  uint8_t Fishing = 0;
  int32_t GatherTarget = 0;    // object number of what automatic gathering works on
  uint8_t PendingActions = 0;  // actions asked for and not yet answered
  uint8_t NpcRuleFlag = 0;     // the server's switch of the event NPC 38010
  uint16_t ZoneSceneId = 0;    // the server's zone words, cleared on walking into a zone
  uint16_t ZoneSceneValue = 0;
  uint16_t WorkingPetId = 0;  // the pet that works at a home utensil
};

extern TPlayer* g_Player;

// The scene's event NPC figures, entries 0..100 (entry i has object number 1500 + i), and
// how many the scene has; the event manager fills them on every scene entry.
inline constexpr int kMapNpcs = 100;
extern std::array<std::unique_ptr<TMapNpc>, kMapNpcs + 1> g_MapNpcs;
extern int32_t g_MapNpcCount;
// The map NPC of index 1..count; null outside or when the entry is empty.
TMapNpc* MapNpc(int index);
// Indices of the event NPCs whose NPC table kind is 10, which the scene draws in a pass of
// their own: entries 1..99, a zero ends the list.
extern std::array<uint8_t, kMapNpcs + 1> g_KindTenMapNpcs;
