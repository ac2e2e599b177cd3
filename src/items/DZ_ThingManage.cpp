#include "items/DZ_ThingManage.h"

#include <algorithm>

#include "items/AC_Item.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"

TPlayerStores* PlayerStores = nullptr;
TThingManage* ThingManage = nullptr;
TItemNeighbours ItemNeighbours;

namespace {

constexpr uint16_t kItem30334 = 30334;
constexpr uint16_t kItem30371 = 30371;
constexpr int32_t kFullBagMs = 2000;

const TThing* BagSlot(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  return &PlayerStores->Bag[slot];
}

}  // namespace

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
      return {"物品鎖定中,無法執行操作"_b5, 2000};
    case 9:
      return {"釣桿使用中，無法執行這個動作"_b5, 2000};
    case 10:
      return {"自動遙控器使用中，無法執行這個動作"_b5, 2000};
    case 11:
      return {"物品修復選取中，無法執行這個動作"_b5, 1000};
    case 13:
      return {"物品拆卸選取中，無法執行這個動作"_b5, 1000};
    default:
      return {"物品鎖定中,無法執行操作"_b5, 1000};
  }
}

bool TThingManage::IsSlotFree(int slot) const {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return false;
  return !PlayerStores->BagLocks[static_cast<size_t>(slot)].AnyBusy();
}

uint8_t TThingManage::CheckSlotLocked(int slot, bool show, uint8_t ignoredCode) const {
  if (!TThingStore<kBagSlots>::Holds(slot)) return kOutside;
  if (!PlayerStores) return 0;
  const uint8_t code = PlayerStores->BagLocks[static_cast<size_t>(slot)].LockCode;
  if (code == 0 || code == ignoredCode) return 0;
  if (show) {
    const TLockRefusal refusal = LockRefusalOf(code);
    Call(ItemNeighbours.ShowNotice, refusal.Text, refusal.Ms);
  }
  return code;
}

int TThingManage::FindFreeGridSlot(uint16_t itemId) const {
  if (!ItemGrid) return 0;
  for (int slot = ItemGrid->FindFreeSlot(itemId); slot != 0;
       slot = ItemGrid->FindFreeSlot(itemId, slot + 1)) {
    const TThing* t = BagSlot(slot);
    if (!t || t->Count == 0) return slot;
  }
  return 0;
}

int TThingManage::CountFreeSlots() const {
  if (!ItemGrid) return 0;
  int free = 0;
  for (int cell = 1; cell <= kBagSlots; ++cell)
    if (ItemGrid->At(cell).Owner == 0) ++free;
  return free;
}

int TThingManage::FindItemSlot(uint16_t itemId, bool below50) const {
  if (itemId == 0) return 0;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing* t = BagSlot(slot);
    if (!t || t->ItemId != itemId || t->Count == 0 || !IsSlotFree(slot)) continue;
    if (below50 && t->Count >= kStackLimit) continue;
    return slot;
  }
  return 0;
}

int TThingManage::FindKindSlot(uint8_t kind, bool below50) const {
  if (!FItem) return 0;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing* t = BagSlot(slot);
    if (!t || t->ItemId == 0 || t->Count == 0 || !IsSlotFree(slot)) continue;
    if (FItem->IndexOfId(t->ItemId) == 0 || FItem->GetKind(t->ItemId) != kind) continue;
    if (below50 && t->Count >= kStackLimit) continue;
    return slot;
  }
  return 0;
}

int TThingManage::FindItem30334Slot() const {
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing* t = BagSlot(slot);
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
  const bool stackable = FItem && FItem->IsStackable(itemId);
  int placed = 0;
  bool givenUsed = false;
  while (count > 0) {
    int at = 0;
    if (slot != 0) {
      // A given slot takes one pass; the rest is not placed elsewhere.
      if (givenUsed) break;
      givenUsed = true;
      at = TThingStore<kBagSlots>::Holds(slot) ? slot : 0;
      if (at == 0) break;
    } else {
      if (stackable) at = ThingManage->FindItemSlot(itemId, true);
      if (at == 0) at = ThingManage->FindFreeGridSlot(itemId);
      if (at == 0) {
        Call(ItemNeighbours.ShowNotice, "身上物品己達上限,無法再新增"_b5, kFullBagMs);
        break;
      }
    }
    const int taken = PlayerStores->Bag[at].SetItem(itemId, count, attributes);
    // A slot that takes nothing would be found again: stop rather than loop.
    if (taken == 0) break;
    if (ItemGrid) ItemGrid->PlaceItem(itemId, taken, at);
    count -= taken;
    placed += taken;
  }
  PlayerStores->BagChanged = true;
  return placed;
}

void EmptyBagSlot(int slot) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return;
  TThing& t = PlayerStores->Bag[slot];
  if (ItemGrid && t.Count != 0) ItemGrid->RemoveItem(slot, t.Count);
  t.Clear();
  PlayerStores->BagLocks[static_cast<size_t>(slot)].ClearMarks();
}

int64_t TakeItemFromBag(uint16_t itemId, int64_t count) {
  if (!PlayerStores || !ThingManage) return 0;
  int64_t taken = 0;
  while (count > 0) {
    const int slot = ThingManage->FindItemSlot(itemId, false);
    if (slot == 0) break;
    TThing& t = PlayerStores->Bag[slot];
    const int n = t.TakeCount(static_cast<int>(std::min<int64_t>(count, kStackLimit)));
    if (n == 0) break;
    if (ItemGrid) ItemGrid->RemoveItem(slot, n);
    if (t.Count == 0) PlayerStores->BagLocks[static_cast<size_t>(slot)].ClearMarks();
    count -= n;
    taken += n;
  }
  return taken;
}
