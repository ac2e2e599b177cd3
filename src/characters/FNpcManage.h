#pragma once
// The follower-pet messages of major 15 (`TFNpcManage`): the player's pet list, pets joining
// and leaving the player and the scene's players, names, looks, lights and the cage state,
// and the three helpers that set a pet's values up. The manager keeps no state of its own;
// the loader makes its one instance.
#include <cstdint>
#include <string>

#include "net/DZ_Connect.h"

class TFollowNpc;

class TFNpcManage {
 public:
  // The pet of the local player's slot 1..4: element from its NPC, values 37, 38, 62, 63
  // cleared.
  static void ResetPetExtra(int slot);
  // A pet just taken: level 1 with the calculator's experience, base stats and skills from
  // its NPC, friendliness 60, no equipment in slots 1..3.
  static void InitPetStats(int slot);
  // The bonuses cleared, the server's stats 41..45 taken from the computed ones, the maxima
  // from the calculator.
  static void RecomputePetStats(int slot);
  static void RecomputePet(TFollowNpc& pet);
};

extern TFNpcManage* FNpcManage;

// Whether the NPC table holds the NPC of a pet (ids outside 1..65535 never).
bool IsKnownPetNpc(int32_t npcId);

// The pet wears the look of `lookNpcId`: a non-zero known look NPC fills groups 1..4 of its
// pattern from its look numbers.
void TakeLookNpc(TFollowNpc& pet, uint16_t lookNpcId);

// The mercenary's time left as days "天", hours "小時" and minutes "分" (the minutes after
// another part with "又"); empty for none.
std::string MercenaryTimeText(int minutes);

// Registers a major-15 handler: after it (whatever it did) the bed window refreshes. Every
// family that handles a code of major 15 registers it through here.
void RegisterPetsAndVehiclesHandler(TFConnect& connect, uint8_t sub, TMessageHandler handler);

// Registers 15/1, 15/2, 15/4, 15/7, 15/8, 15/9, 15/21, 15/24, 15/25..15/28.
void InstallFollowerPetMessages(TFConnect& connect);
// Registers 83/1..83/6.
void InstallPetItemNotices(TFConnect& connect);
// The loader's maker of the manager.
void InstallFNpcManage();
