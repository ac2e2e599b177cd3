#pragma once
// The lock mark an item window writes into the bag's record of a slot it takes up. Each
// window clears only its own mark: another window may have marked the slot meanwhile.
#include <cstdint>

#include "items/DZ_ThingManage.h"

inline void SetBagMark(int slot, uint8_t mark) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return;
  PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode = mark;
}

inline void ClearBagMark(int slot, uint8_t mark) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return;
  uint8_t& code = PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode;
  if (code == mark) code = 0;
}

// The bag's thing of a slot 1..50; none outside.
inline TThing* BagThingAt(int slot) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

// The item in a bag slot 1..50 that holds a count; 0 for an empty slot or none.
inline uint16_t BagItemIdAt(int slot) {
  const TThing* thing = BagThingAt(slot);
  return thing != nullptr && thing->Count != 0 ? thing->ItemId : 0;
}
