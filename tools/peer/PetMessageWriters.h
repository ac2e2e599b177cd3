#pragma once
// Writers of the server's pet messages, for the tests and the demo peer: a pet of the
// player's list (15/8), a pet joining the local player (15/1), a pet leaving (15/2), the
// shown pets of other players (15/4) and the pets of the inn (31/6). Each returns the whole
// message, major byte first, or one record to append.
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

struct TPetSpec {
  uint8_t Slot = 0;  // the pet slot; for 31/6 the inn place
  uint16_t NpcId = 0;
  std::string Name;
  uint8_t Level = 1;
  int32_t HP = 50;
  uint16_t SP = 20;
  uint8_t PetFlag = 1;
  uint8_t Friendliness = 60;
};

struct TShownPetSpec {
  int32_t OwnerId = 0;
  uint16_t NpcId = 0;
  bool Ridden = false;
  std::string Name;
};

// 15/8 with one record per pet.
std::string PetListMessage(const std::vector<TPetSpec>& pets);
// 15/1 for the local player `ownerId`.
std::string OwnNewPetMessage(int32_t ownerId, const TPetSpec& pet);
std::string PetLeaveMessage(int32_t ownerId, uint8_t slot);
std::string ShownPetsMessage(const std::vector<TShownPetSpec>& pets);
// 31/6 with one entry per inn place (`Slot` the place).
std::string InnListMessage(const std::vector<TPetSpec>& places);

}  // namespace peer
