#pragma once
// What the player does with the bag's slots: taking pieces out by item or by slot, moving
// part of a stack, counting and finding an item, the free cells, and cancelling an item that
// waits for its target. The bag messages 23/9, 23/10 and the discard question 23/212 use
// them.
#include <cstdint>

#include "items/DZ_Thing.h"

class TFConnect;
class THuman;

// Takes pieces of an item out of the bag, slot after slot (any count); a slot left empty
// loses its cell's marks. Answers the pieces taken.
int64_t RemoveItemFromBag(uint16_t itemId, int64_t count);
// The same for one slot.
int TakeFromBagSlot(int slot, int count);
// Moves `count` pieces of slot `from` with their attributes into slot `to`, which is empty or
// holds the same item with room for them. False (and nothing moved) otherwise.
bool SplitBagStack(int from, int count, int to);
// The pieces of the item in the bag.
int64_t CountItem(uint16_t itemId);
// The next slot after `after` holding the item; 0 when none.
int NextBagSlotOf(uint16_t itemId, int after);
// Bag cells no item covers.
int CountFreeBagSlots();
// The item waiting for its target is given up: the server hears of it (23/54) and the slot
// loses its waiting mark.
void CancelItemTarget();

// Fills a figure's equipment slot (0..6) from an item record: the id, the attribute values
// the slot keeps and the item's icon. Nothing else of the figure changes (no look, notice or
// skill): the record only mirrors what the server holds. A slot outside 0..6 is left alone.
void SetEquipFromPacked(THuman& figure, int slot, const TItemRecordFields& record);

// Registers the bag messages 23/9, 23/10 and 23/212 and the requests 23/3, 10, 15, 82, 96,
// 107 and 124.
void InstallBagOperationMessages(TFConnect& connect);
