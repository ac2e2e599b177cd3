#pragma once
// What the world list's messages use of the chat, the friends, the organisations, the team,
// the fight, the rankings and the item store, which are built above the figures. Each owner
// fills its entries when it lands; an empty entry does nothing or answers the default noted.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "support/seam.h"
#include "support/seam_calls.h"

class TEquip;

struct TWorldPlayerNeighbours {
  // A chat line of a kind with a speaker (0 none), in the kind's colour.
  TSeam<void(int32_t speaker, const std::string& text, uint8_t kind)> AddTalkMsg;
  // A player left the world: the chat tells when it was the whisper target and forgets its
  // name; the friends window, the army and alliance lists refresh for a member of theirs;
  // the team manager lets a member in the scene go.
  TSeam<void(int32_t id, const std::string& name)> WhisperPlayerLeft;
  TSeam<void(int32_t id)> FriendLeft;
  TSeam<void(int32_t id)> OrganMemberLeft;
  TSeam<void(int32_t id)> TeamMemberLeft;
  // The friends window's per-friend status byte, in the server-flag mode (nothing).
  TSeam<void(int32_t id, uint8_t status)> SetFriendStatus;
  // The level of a player in the rankings' 100-entry list, wherever its id stands there.
  TSeam<void(int32_t id, uint8_t level)> SetRankLevel;
  // In a fight the fighter of a player takes an equipment slot and the pattern the world
  // list made for it (nothing).
  TSeam<void(int32_t playerId, uint8_t slot, const TEquip& equip,
             const std::array<uint8_t, 45>& pattern)>
      EquipFighter;
  // In a fight the fighter of a player's pet takes a slot's item and look item, its icon
  // (-1 cleared) and, when `pattern` is given, the pet's pattern (nothing).
  TSeam<void(int32_t ownerId, int32_t petId, uint8_t slot, uint16_t itemId, uint16_t lookItemId,
             int32_t icon, const std::array<uint8_t, 45>* pattern)>
      EquipPetFighter;
  // The event music was switched: the scene music is chosen again.
  TSeam<void()> PlaySceneMusic;
  // The ranking window's list choice (6 or 7 the arena contest's lists).
  TSeam<void(uint8_t list)> ChooseRankingList;
  // The server's date-time as its time message last gave it (0 none yet).
  TSeam<double()> ServerDate;
};

extern TWorldPlayerNeighbours WorldPlayerNeighbours;
