/*
 * Finds, fills and empties slots of the player's item stores. A bag slot is spread over three
 * records that have to agree: the TThing, its block in the item grid and the marks of its cell.
 * Additions therefore set the slot and then place the block, while removals shrink the block and
 * clear the marks once the slot is empty. The extra bags share the same placing loop but touch
 * neither grid nor marks. The stores and the grid are global pointers that may be null, so they
 * are tested before use.
 */
#include "items/DZ_ThingManage.h"

#include <algorithm>

#include "items/AC_Item.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"

TPlayerStores* PlayerStores = nullptr;
TThingManage* ThingManage = nullptr;
TItemNeighbours ItemNeighbours;

namespace {

constexpr uint16_t kItem30334 = 30334;
constexpr uint16_t kItem30371 = 30371;
constexpr int32_t kFullBagMs = 2000;

const TThing* ThingManageBagSlot(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

// How the bag and the extra bags take pieces of an item: a stackable item goes onto the first
// slot holding it with fewer than 50, else into a free slot, again until every piece is placed
// or no slot is found. `stackSlot()` and `freeSlot()` answer a slot or 0; `put(slot, count)`
// answers the pieces the slot took. Answers the pieces placed.
template <class StackSlot, class FreeSlot, class Put>
int PlacePieces(int count, bool stackable, StackSlot stackSlot, FreeSlot freeSlot, Put put) {
  // For 60 pieces of a stackable item, with one stack of 45 and free slots: the stack takes 5, a
  // free slot takes 50, and the last 5 go into a second free slot. The slots are searched anew on
  // each pass because the previous put has changed them. An item that does not stack uses one free
  // slot for each piece.
  int placed = 0;
  while (count > 0) {
    int slot = stackable ? stackSlot() : 0;
    if (slot == 0) slot = freeSlot();
    if (slot == 0) break;
    const int taken = put(slot, count);
    // A slot that takes nothing would be found again: stop rather than loop.
    if (taken == 0) break;
    count -= taken;
    placed += taken;
  }
  return placed;
}

// Without the item table nothing counts as stackable, so pieces are placed one to a slot.
bool IsStackable(uint16_t itemId) {
  return FItem && FItem->IsStackable(itemId);
}

// A null store stands for absent player stores and takes nothing.
template <size_t N>
int AddToExtraBag(TThingStore<N>* store, const TItemRecordFields& item) {
  if (!store || item.ItemId == 0) return 0;
  return PlacePieces(
      item.Count, IsStackable(item.ItemId), [&] { return store->FirstHolding(item.ItemId, true); },
      [&] { return store->FirstEmpty(); },
      [&](int slot, int count) {
        return (*store)[slot].SetItem(item.ItemId, count, item.Attributes);
      });
}

// Empty slots are folded as well, so `fold` is also called with id 0.
template <size_t N>
void FoldStore(TThingStore<N>& store, uint16_t (*fold)(uint16_t)) {
  for (int slot = 1; slot <= store.kSlots; ++slot) store[slot].ItemId = fold(store[slot].ItemId);
}

}  // namespace

// Any nonzero mark counts, so the express window's 2 weighs the same as a 1. LockCode is not
// looked at here.
bool TBagCellLock::AnyBusy() const {
  return std::any_of(Busy.begin(), Busy.end(), [](uint8_t mark) { return mark != 0; });
}

TLockRefusal LockRefusalOf(uint8_t code) {
  switch (code) {
    case 0:
      return {};
    case 1:
      return {"物品合成選取中，無法執行這個動作"_b5, 2000};
    case 2:
      return {"物品交易選取中，無法執行這個動作"_b5, 2000};
    case 4:
      return {"物品擺攤選取中，無法執行這個動作"_b5, 2000};
    case 5:
      return {"物品銀行選取中，無法執行這個動作"_b5, 2000};
    case 6:
      return {"物品快遞選取中，無法執行這個動作"_b5, 2000};
    case 3:
    case 7:
    case 8:
      return {notice::kItemLocked, notice::kPlainMs};
    case 9:
      return {"釣桿使用中，無法執行這個動作"_b5, 2000};
    case 10:
      return {"自動遙控器使用中，無法執行這個動作"_b5, 2000};
    case 11:
      return {"物品修復選取中，無法執行這個動作"_b5, 1000};
    case 13:
      return {"物品拆卸選取中，無法執行這個動作"_b5, 1000};
    // Codes without a case of their own, 12 among them, get the general text for the brief time.
    default:
      return {notice::kItemLocked, notice::kBriefMs};
  }
}

// Tells only that no window has taken the cell up: an empty slot passes too, and so does one with
// a lock code, which CheckSlotLocked tests.
bool TThingManage::IsSlotFree(int slot) const {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return false;
  return !PlayerStores->BagLocks[static_cast<size_t>(slot)].AnyBusy();
}

uint8_t TThingManage::CheckSlotLocked(int slot, bool show, uint8_t ignoredCode) const {
  // Tested before the stores, so slot 0 or 51 answers 255 even when no stores exist. No notice is
  // shown for it.
  if (!TThingStore<kBagSlots>::Holds(slot)) return kOutside;
  if (!PlayerStores) return 0;
  const uint8_t code = PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode;
  // With `ignoredCode` 4, a slot locked by code 4 passes silently while one locked by code 5 is
  // still refused.
  if (code == 0 || code == ignoredCode) return 0;
  if (show) {
    const TLockRefusal refusal = LockRefusalOf(code);
    SystemNotice(refusal.Text, refusal.Ms);
  }
  return code;
}

int TThingManage::FindFreeGridSlot(uint16_t itemId) const {
  if (!ItemGrid) return 0;
  // The grid knows only cells, so each slot it offers is checked against the bag, and the search
  // resumes one past a slot that turns out to be occupied.
  for (int slot = ItemGrid->FindFreeSlot(itemId); slot != 0;
       slot = ItemGrid->FindFreeSlot(itemId, slot + 1)) {
    const TThing* t = ThingManageBagSlot(slot);
    if (!t || t->Count == 0) return slot;
  }
  return 0;
}

// An item's block may cover several cells, so this number does not promise that as many items fit.
int TThingManage::CountFreeSlots() const {
  if (!ItemGrid) return 0;
  int free = 0;
  for (int cell = 1; cell <= kBagSlots; ++cell)
    if (ItemGrid->At(cell).Owner == 0) ++free;
  return free;
}

// Slots with a busy mark are passed over, which keeps stacking and TakeItemFromBag away from
// pieces another window has taken up.
int TThingManage::FindItemSlot(uint16_t itemId, bool below50) const {
  if (itemId == 0) return 0;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing* t = ThingManageBagSlot(slot);
    if (!t || t->ItemId != itemId || t->Count == 0 || !IsSlotFree(slot)) continue;
    if (below50 && t->Count >= kStackLimit) continue;
    return slot;
  }
  return 0;
}

int TThingManage::FindKindSlot(uint8_t kind, bool below50) const {
  if (!FItem) return 0;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing* t = ThingManageBagSlot(slot);
    if (!t || t->ItemId == 0 || t->Count == 0 || !IsSlotFree(slot)) continue;
    // An id the table answers index 0 for is skipped before its kind is compared, so it cannot
    // match any requested kind.
    if (FItem->IndexOfId(t->ItemId) == 0 || FItem->GetKind(t->ItemId) != kind) continue;
    if (below50 && t->Count >= kStackLimit) continue;
    return slot;
  }
  return 0;
}

// Either of the two ids will do: the lower slot wins, whichever id it holds.
int TThingManage::FindItem30334Slot() const {
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing* t = ThingManageBagSlot(slot);
    if (!t || t->Count == 0 || !IsSlotFree(slot)) continue;
    if (t->ItemId == kItem30334 || t->ItemId == kItem30371) return slot;
  }
  return 0;
}

bool TThingManage::IsUsedStateA(uint16_t) const {
  return false;
}

bool TThingManage::IsUsedStateB(uint16_t) const {
  return false;
}

// Answers 0 both for a full store and for absent stores, so a caller cannot tell the two apart.
int TThingManage::FindEmptyCastleSlot() const {
  return PlayerStores ? PlayerStores->CastleWare.FirstEmpty() : 0;
}
int TThingManage::FindEmptySecondSlot() const {
  return PlayerStores ? PlayerStores->SecondWare.FirstEmpty() : 0;
}
int TThingManage::FindEmptySaleSlot() const {
  return PlayerStores ? PlayerStores->WebSale.FirstEmpty() : 0;
}
int TThingManage::FindCastleItemSlot(uint16_t itemId, bool below50) const {
  return PlayerStores ? PlayerStores->CastleWare.FirstHolding(itemId, below50) : 0;
}
int TThingManage::FindSecondItemSlot(uint16_t itemId, bool below50) const {
  return PlayerStores ? PlayerStores->SecondWare.FirstHolding(itemId, below50) : 0;
}
int TThingManage::FindSaleItemSlot(uint16_t itemId, bool below50) const {
  return PlayerStores ? PlayerStores->WebSale.FirstHolding(itemId, below50) : 0;
}

int AddItemToBag(uint16_t itemId, int count, int slot, const TItemAttributes& attributes) {
  if (!PlayerStores || !ThingManage || itemId == 0) return 0;
  const auto put = [&](int at, int n) {
    const int taken = PlayerStores->Bag[at].SetItem(itemId, n, attributes);
    // The grid is given the pieces the slot really took, not the number offered; otherwise its
    // block would count more than the bag holds.
    if (ItemGrid && taken != 0) ItemGrid->PlaceItem(itemId, taken, at);
    return taken;
  };
  int placed = 0;
  if (slot != 0) {
    // A given slot takes one pass; the rest is not placed elsewhere.
    if (TThingStore<kBagSlots>::Holds(slot) && count > 0) placed = put(slot, count);
  } else {
    const auto stackSlot = [&] { return ThingManage->FindItemSlot(itemId, true); };
    const auto freeSlot = [&] {
      const int at = ThingManage->FindFreeGridSlot(itemId);
      // PlacePieces stops at the first 0 from here, so the notice appears at most once for each
      // call, even after part of the pieces were placed.
      if (at == 0) SystemNotice("身上物品己達上限,無法再新增"_b5, kFullBagMs);
      return at;
    };
    placed = PlacePieces(count, IsStackable(itemId), stackSlot, freeSlot, put);
  }
  PlayerStores->BagChanged = true;
  return placed;
}

int AddItemToExtraBag(const TItemRecordFields& item) {
  return AddToExtraBag(PlayerStores ? &PlayerStores->CastleWare : nullptr, item);
}

int AddItemToSecondExtraBag(const TItemRecordFields& item) {
  return AddToExtraBag(PlayerStores ? &PlayerStores->SecondWare : nullptr, item);
}

int AddItemToThirdExtraBag(const TItemRecordFields& item) {
  return AddToExtraBag(PlayerStores ? &PlayerStores->WebSale : nullptr, item);
}

void FoldStoredItemIds(TPlayerStores& stores, uint16_t (*fold)(uint16_t)) {
  FoldStore(stores.Bag, fold);
  FoldStore(stores.CastleWare, fold);
  FoldStore(stores.SecondWare, fold);
  for (int slot = 1; slot <= kBankSlots; ++slot)
    stores.Bank[slot].ItemId = fold(stores.Bank[slot].ItemId);
}

void EmptyBagSlot(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return;
  TThing& t = PlayerStores->Bag[slot];
  // Must come before Clear, which zeroes the count the grid needs.
  if (ItemGrid && t.Count != 0) ItemGrid->RemoveItem(slot, t.Count);
  t.Clear();
  PlayerStores->BagLocks[static_cast<size_t>(slot)].ClearMarks();
}

int64_t TakeItemFromBag(uint16_t itemId, int64_t count) {
  if (!PlayerStores || !ThingManage) return 0;
  int64_t taken = 0;
  while (count > 0) {
    // Full stacks qualify too. An emptied slot no longer matches, so the next search moves on;
    // when only busy slots are left the loop ends and fewer pieces than asked are taken.
    const int slot = ThingManage->FindItemSlot(itemId, false);
    if (slot == 0) break;
    TThing& t = PlayerStores->Bag[slot];
    // The count is capped at 50 before it is narrowed to int, so a very large request cannot
    // overflow. Asking for 70 from slots of 50 and 30 takes 50, then 20, and leaves 10.
    const int n = t.TakeCount(static_cast<int>(std::min<int64_t>(count, kStackLimit)));
    if (n == 0) break;
    if (ItemGrid) ItemGrid->RemoveItem(slot, n);
    // A slot that still holds pieces keeps its marks and lock code.
    if (t.Count == 0) PlayerStores->BagLocks[static_cast<size_t>(slot)].ClearMarks();
    count -= n;
    taken += n;
  }
  return taken;
}
