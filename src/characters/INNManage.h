#pragma once
// The pet inn's manager `TINNManage`: the server's moves of pets between the player's pet
// slots and its ten inn places (major 31), and the snapshot of the inn taken before every
// request, from which 31/11 returns a pet.
#include <cstdint>

#include "characters/InnRecord.h"
#include "net/DZ_Connect.h"

class TINNManage {
 public:
  // The pet slot the last 15/1 filled; the keeper window skips it.
  uint8_t LastPetSlot = 0;
  TInnTable Snapshot{};

  // The pet of `slot` into the inn place (31/3); nothing for an empty or unknown pet.
  void StorePet(int place, int slot);
  // Empties the place (31/4).
  void ClearPlace(int place);
  // The place's pet into `slot` (31/5), with its look; nothing for an empty or unknown one.
  void RestorePet(int place, int slot);
  // The snapshot's record into `slot` (31/11).
  void TakeFromSnapshot(int place, int slot);
  // The pet and the place change places (31/15); both must hold a known pet.
  void SwapPet(int slot, int place);
  // Copies the player's inn into the snapshot (before a request).
  void TakeSnapshot();
  // Empties the player's inn.
  void ClearAll();
};

extern TINNManage* INNManage;

// The maxima of HP and SP the level and stats of an inn record give: the record keeps the
// current values only.
struct TPetMaxima {
  int32_t HP = 0;
  int32_t SP = 0;
};
TPetMaxima RecordMaxima(const TInnRecord& record);

// Registers 31/3..31/8 and 31/11..31/15.
void InstallPetInnMessages(TFConnect& connect);
// The manager's creation entry (40).
void InstallINNManage();
