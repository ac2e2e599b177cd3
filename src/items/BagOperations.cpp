/*
 * Keeps the bag's slot records in PlayerStores and the cells in ItemGrid in step while pieces are
 * taken, split or counted. Both removal calls go through TakeFromSlot and then report the change
 * to the hot keys, while a split tests every condition before it touches either slot. Slot numbers
 * start at 1, which leaves 0 free to mean that no slot was found.
 */
#include "items/BagOperations.h"

#include <algorithm>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/seam_calls.h"

namespace {

constexpr uint8_t kLeaveItemTarget = 54;
constexpr uint8_t kTargetMark = 9;   // the lock code of an item waiting for its target
constexpr int kAllCellPieces = 255;  // more than any grid cell counts

TThing* BagSlot(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

// Takes up to `count` pieces of one slot, with the grid; a slot left empty loses its marks.
int TakeFromSlot(int slot, int count) {
  TThing* t = BagSlot(slot);
  if (!t || count <= 0) return 0;
  const int n = t->TakeCount(std::min(count, kAllCellPieces));
  if (n == 0) return 0;
  // The grid is given n, the number TakeCount answered, and not the number asked for, so both
  // records lose the same pieces.
  if (ItemGrid) ItemGrid->RemoveItem(slot, n);
  if (t->Count == 0) PlayerStores->BagLocks[static_cast<size_t>(slot)].ClearMarks();
  return n;
}

}  // namespace

int64_t RemoveItemFromBag(uint16_t itemId, int64_t count) {
  if (!PlayerStores) return 0;
  int64_t taken = 0;
  while (count > 0) {
    const int slot = PlayerStores->Bag.FirstHolding(itemId, false);
    if (slot == 0) break;
    // The limit is applied in 64 bits before the cast, so a count of 5,000,000,000 becomes
    // kStackLimit instead of being cut to a wrong int.
    const int n = TakeFromSlot(slot, static_cast<int>(std::min<int64_t>(count, kStackLimit)));
    // A slot that yields nothing leaves count unchanged; without this exit the loop could find it
    // again forever.
    if (n == 0) break;
    count -= n;
    taken += n;
  }
  Call(ItemNeighbours.HotKeyBagChanged);
  return taken;
}

int TakeFromBagSlot(int slot, int count) {
  const int taken = TakeFromSlot(slot, count);
  Call(ItemNeighbours.HotKeyBagChanged);
  return taken;
}

bool SplitBagStack(int from, int count, int to) {
  TThing* source = BagSlot(from);
  TThing* target = BagSlot(to);
  if (!source || !target || from == to || count <= 0 || source->Count < count) return false;
  if (target->Count != 0 &&
      (target->ItemId != source->ItemId || target->Count + count > kStackLimit))
    return false;
  // The grid must take the pieces at the target (the source's block is free when it all
  // moves), or the bag and its grid would disagree.
  if (ItemGrid &&
      ItemGrid->FitsAt(to, source->ItemId, count, count == source->Count ? from : 0) < count)
    return false;
  // Copied before the removal, which may empty the source slot.
  const TThing moved = *source;
  TakeFromSlot(from, count);
  const TThing before = *target;
  // The moved pieces keep every attribute of the source's item.
  *target = moved;
  target->SlotNo = before.SlotNo;
  // The copy brought the source's whole count along, so it is replaced: moving 5 of 12 onto 3
  // gives 8, not 12.
  target->Count = static_cast<uint8_t>(before.Count + count);
  // The stall marks and price stay with the target slot and do not travel with the pieces.
  target->ItemStallMark = before.ItemStallMark;
  target->UtensilStallMark = before.UtensilStallMark;
  target->StallPrice = before.StallPrice;
  if (ItemGrid) {
    int at = to;
    ItemGrid->PlaceItem(moved.ItemId, count, at);
  }
  return true;
}

int NextBagSlotOf(uint16_t itemId, int after) {
  if (!PlayerStores || itemId == 0 || after < 0 || after >= kBagSlots) return 0;
  for (int slot = after + 1; slot <= kBagSlots; ++slot) {
    const TThing& t = PlayerStores->Bag[slot];
    if (t.ItemId != itemId || t.Count == 0) continue;
    // A slot with this item counts only while ThingManage reports it free, and CountItem inherits
    // that rule.
    if (itemId == kLeaveFightItem && (!ThingManage || !ThingManage->IsSlotFree(slot))) continue;
    return slot;
  }
  return 0;
}

int64_t CountItem(uint16_t itemId) {
  if (!PlayerStores) return 0;
  int64_t total = 0;
  int slot = 0;
  for (int step = 0; step < kBagSlots; ++step) {
    slot = NextBagSlotOf(itemId, slot);
    if (slot == 0) break;
    total += PlayerStores->Bag[slot].Count;
  }
  return total;
}

int CountFreeBagSlots() {
  return ThingManage ? ThingManage->CountFreeSlots() : 0;
}

void CancelItemTarget() {
  // Sent even when no item is waiting or the stores are missing.
  if (FConnect) FConnect->SedMessage(kItemMajor, kLeaveItemTarget, 0);
  if (!PlayerStores) return;
  const int slot = PlayerStores->TargetItemSlot;
  if (TThingStore<kBagSlots>::Holds(slot)) {
    TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
    // Only the waiting code is removed; a lock set for another reason stays.
    if (lock.LockCode == kTargetMark) lock.LockCode = 0;
  }
  PlayerStores->TargetItemMode = 0;
  PlayerStores->TargetItemSlot = 0;
  PlayerStores->TargetItemPending = false;
  if (g_Player) g_Player->Fishing = 0;
}

void SetEquipFromPacked(THuman& figure, int slot, const TItemRecordFields& record) {
  if (slot < 0 || slot >= kEquipSlots) return;
  TEquip& e = figure.Equip[static_cast<size_t>(slot)];
  const TItemAttributes& a = record.Attributes;
  e.ItemId = record.ItemId;
  e.Condition = a.Condition;
  e.Attr2 = a.Attr2;
  e.Attr3 = a.Attr3;
  e.Attr7 = a.Attr7;
  e.StartTime = a.StartTime;
  e.ForgeLevel = a.ForgeLevel;
  e.Attr11 = a.Attr11;
  e.LookItemId = a.LookItemId;
  e.SaddleLevel = a.SaddleLevel;
  e.Attr14 = a.Attr14;
  // The icon follows the item's own id, even when LookItemId names another item.
  e.PicIndex = FItem ? FItem->GetIconIndex(record.ItemId) : -1;
}
