/*
 * Decodes the server's item messages and applies them to the player's stores, the bag's grid and
 * bank block marks, and to the notices, chat lines and sounds that report them. Each sub-code
 * registered at the end pairs a struct, whose Read takes the fields in wire order, with a handler
 * that receives the filled struct. The stores, grid, item table and managers are shared globals
 * that may be null, so handlers test them before use. A bag change has to reach both the slot and
 * ItemGrid, and where an old item is replaced on expiry its cells or marks are freed while its id
 * and count are still known.
 */
#include "items/ItemMessages.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/MiniGameNeighbours.h"
#include "support/big5_chars.h"
#include "support/big5_literal.h"
#include "support/guarded.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

namespace {

// Wire sizes of one record; each must equal what the matching Read consumes, or RecordCount gives
// a wrong number of records. A small record is 1 + 2 + 1 + 1 + 1 + 1 = 7 bytes, a use record 1 + 2
// + 1 = 4 and a deferred record 2 + 1 = 3.
constexpr size_t kBagRecord = 31;
constexpr size_t kSmallRecord = 7;
constexpr size_t kUseRecord = 4;
constexpr size_t kDeferredRecord = 3;
constexpr int kItemMessagesAllCellPieces = 255;  // more than any grid cell counts
constexpr int32_t kGainNoticeMs = 1300;
constexpr int32_t kDestroyedMs = 1200;
constexpr int32_t kBulkGainMs = 1200;
constexpr int32_t kDeferredMs = 2000;
constexpr int32_t kUsedUpMs = 3000;
constexpr uint8_t kItemMessagesChatSystem = 0;
constexpr uint8_t kChatPlain = 10;
constexpr size_t kOwnerNameBytes = 16;
constexpr uint8_t kTreasureLight = 1;
constexpr uint8_t kRepairKind = 130;
constexpr uint8_t kPetOwnedCategoryExempt = 20;
constexpr uint8_t kPetOwnedKindExemptA = 149;
constexpr uint8_t kPetOwnedKindExemptB = 146;

// The number of whole records of `size` bytes after the sub-code.
size_t RecordCount(const TMessageView& m, size_t size) {
  // The size test keeps an empty message from wrapping the unsigned subtraction. An incomplete
  // last record is dropped: with 31-byte records, 63 bytes give 62 / 31 = 2 records and 60 bytes
  // give 59 / 31 = 1.
  return m.size() > 0 ? (m.size() - 1) / size : 0;
}

void PlayGainSound() {
  Call(ItemNeighbours.PlaySound, std::string(kGainSound));
}

// Mini-games whose own notices the gained item would cover.
bool MiniGameHidesGain() {
  // The value 13 lies between the ranges but is not among them, so a gain is still announced then.
  const uint8_t op = RunningMiniGame();
  return (op >= 6 && op <= 12) || op == 14 || (op >= 19 && op <= 22);
}

// An item that belongs to one of the player's pets arrives with the pet, not as a gain.
bool OwnedByOwnPet(uint16_t itemId) {
  // Without the item table or the player, ownership can't be told, and the gain is announced as
  // usual.
  if (!FItem || !g_Player) return false;
  const uint16_t index = FItem->IndexOfId(itemId);
  if (index == 0) return false;
  const TItemRecord item = FItem->Record(index);
  // An owner of 0 means no owner and must not be compared with pet ids. The exempt category and
  // kinds are announced even when their owner is one of the player's pets.
  if (item.Owner == 0 || item.Category == kPetOwnedCategoryExempt ||
      item.Kind == kPetOwnedKindExemptA || item.Kind == kPetOwnedKindExemptB)
    return false;
  // Pet slots count from 1, and an empty one gives null.
  for (int slot = 1; slot <= kPetSlots; ++slot) {
    const TFollowNpc* pet = g_Player->Pet(slot);
    if (pet && pet->Id == item.Owner) return true;
  }
  return false;
}

std::string ItemMessagesItemName(uint16_t itemId) {
  // Without the item table the name is empty, so callers can still build their text around it.
  return FItem ? FItem->GetName(itemId) : std::string();
}

TItemAttributes SmallAttributes(uint8_t condition, uint8_t attr2, uint8_t attr3) {
  // Attributes the short records don't carry, such as the forge level, keep their default values.
  TItemAttributes a;
  a.Condition = condition;
  a.Attr2 = attr2;
  a.Attr3 = attr3;
  return a;
}

bool ItemMessagesStackable(uint16_t itemId) {
  // Without the item table nothing counts as stackable, so the condition and expiry steps below
  // don't turn the item away on that ground.
  return FItem && FItem->IsStackable(itemId);
}

// --- 23/5 and 23/8: bag records -------------------------------------------------------------

struct TBagRecord {
  uint8_t Slot = 0;
  TItemRecordFields Item;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Item = ReadItemRecord(m, TItemCount::k8);
  }
};

struct TBagList {
  std::vector<TBagRecord> Records;
  void Read(TMessageView& m) {
    const size_t count = RecordCount(m, kBagRecord);
    Records.resize(count);
    for (TBagRecord& r : Records) r.Read(m);
  }
};

void RevBagList(const TMessageContext&, const TBagList& list) {
  if (!PlayerStores) return;
  // Only the listed slots are rewritten; a slot the message doesn't name keeps its contents. A
  // slot number outside the bag skips that record, not the rest of the list.
  for (const TBagRecord& r : list.Records) {
    if (!TThingStore<kBagSlots>::Holds(r.Slot)) continue;
    int slot = r.Slot;
    TThing& thing = PlayerStores->Bag[slot];
    // The slot's whole block goes, whatever count the grid had for it.
    if (ItemGrid) ItemGrid->RemoveItem(slot, kItemMessagesAllCellPieces);
    // The grid is given the number PutListed reports, not the count sent, and nothing is placed
    // when that number is 0. The cells freed above then stay free.
    const int taken = thing.PutListed(r.Item.ItemId, r.Item.Count, r.Item.Attributes);
    if (taken > 0 && ItemGrid) ItemGrid->PlaceItem(r.Item.ItemId, taken, slot);
  }
}

void RevItemAdded(const TMessageContext&, const TBagRecord& r) {
  // Slot 0 is let through as the request without a fixed slot, the same value RevItemGained
  // passes. Any other slot outside the bag drops the whole message, including its sound and the
  // stall refresh.
  if (r.Slot != 0 && !TThingStore<kBagSlots>::Holds(r.Slot)) return;
  AddItemToBag(r.Item.ItemId, r.Item.Count, r.Slot, r.Item.Attributes);
  PlayGainSound();
  Call(ItemNeighbours.RefreshStallBuyer);
}

// --- 23/6 and 23/68: one gained item --------------------------------------------------------

struct TGained {
  TItemRecordFields Item;
  // The count here is 16 bits wide, unlike the 8-bit one in bag records, so the two record kinds
  // can't share a Read.
  void Read(TMessageView& m) { Item = ReadItemRecord(m, TItemCount::k16); }
};

void RevItemGained(const TMessageContext& context, const TGained& gained, bool treasure) {
  const TFCtrl& ctrl = context.Ctrl();
  // The message is ignored while both InGame and EnterTime are 0; either one being set is enough
  // to accept it.
  if (ctrl.InGame == 0 && ctrl.EnterTime == 0) return;
  const TItemRecordFields& item = gained.Item;
  AddItemToBag(item.ItemId, item.Count, 0, item.Attributes);
  // Only the notice and sound are held back for a pet's item or during a covering mini-game; the
  // item has already been added to the bag. Three pieces forged to level 2 read as "得到 3 個 name+2"
  // if the item has an equip slot from 1 to 5.
  if (!OwnedByOwnPet(item.ItemId) && !MiniGameHidesGain()) {
    MidNotice("得到 "_b5 + std::to_string(item.Count) + " 個 "_b5 +
                  GainedItemName(item.ItemId, item.Attributes.ForgeLevel),
              kGainNoticeMs);
    PlayGainSound();
  }
  // The light belongs to 23/68 alone and appears even when the notice was held back.
  if (treasure && g_Player)
    Call(ItemNeighbours.AddTreasureLight, g_Player->PosX, g_Player->PosY, kTreasureLight,
         item.ItemId);
  Call(ItemNeighbours.RefreshStallBuyer);
}

// --- 23/7: pieces taken ---------------------------------------------------------------------

struct TTaken {
  uint16_t ItemId = 0;
  uint32_t Count = 0;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    // The signed field is reinterpreted as unsigned, so a wire value of -1 becomes 4294967295
    // pieces.
    Count = static_cast<uint32_t>(m.ReadLong());
  }
};

void RevItemTaken(const TMessageContext&, const TTaken& taken) {
  // The hot keys are told only when at least one piece really left the bag; the stall buyer is
  // refreshed either way.
  if (TakeItemFromBag(taken.ItemId, taken.Count) > 0) Call(ItemNeighbours.HotKeyBagChanged);
  Call(ItemNeighbours.RefreshStallBuyer);
}

// --- 23/26 ----------------------------------------------------------------------------------

struct TDestroyed {
  uint16_t ItemId = 0;
  // Only the value 1 shows the notice. The handler changes no store, so the message is purely a
  // report.
  uint8_t Shown = 0;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    Shown = m.ReadByte();
  }
};

// --- 23/43-49, 60-62: the three stores ------------------------------------------------------

struct TSmallRecord {
  uint8_t Slot = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  uint8_t Condition = 0;
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
};

struct TSmallList {
  std::vector<TSmallRecord> Records;
  void Read(TMessageView& m) {
    // The list is sized from the message length, as the message carries no count of its own.
    Records.resize(RecordCount(m, kSmallRecord));
    for (TSmallRecord& r : Records) {
      r.Slot = m.ReadByte();
      r.ItemId = m.ReadWord();
      r.Count = m.ReadByte();
      r.Condition = m.ReadByte();
      r.Attr2 = m.ReadByte();
      r.Attr3 = m.ReadByte();
    }
  }
};

// 23/44 carries an 8-bit count, 23/48 and 23/60 a 16-bit one of which the low byte counts.
template <bool WideCount>
struct TStoreAdd {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  uint8_t Condition = 0;
  uint8_t Attr2 = 0;
  uint8_t Attr3 = 0;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    // Both bytes of a wide count must be read even though one is kept, or Condition and the fields
    // after it would shift by a byte. A count of 0x0102 becomes 2, and 0x0100 becomes 0.
    Count = WideCount ? static_cast<uint8_t>(m.ReadWord() & 0xFF) : m.ReadByte();
    Condition = m.ReadByte();
    Attr2 = m.ReadByte();
    Attr3 = m.ReadByte();
  }
};

template <size_t N>
void FillStore(TThingStore<N>& store, const TSmallList& list) {
  // Slots not in the list are left as they are, and records for slots the store doesn't have are
  // skipped. Unlike the bag, no grid is updated here.
  for (const TSmallRecord& r : list.Records) {
    if (!store.Holds(r.Slot)) continue;
    store[r.Slot].PutListed(r.ItemId, r.Count, SmallAttributes(r.Condition, r.Attr2, r.Attr3));
  }
}

// The record an extra bag's add takes.
template <bool WideCount>
TItemRecordFields StoreAddRecord(const TStoreAdd<WideCount>& add) {
  return {add.ItemId, add.Count, SmallAttributes(add.Condition, add.Attr2, add.Attr3)};
}

template <size_t N>
void ClearStoreSlot(TThingStore<N>& store, uint8_t slot) {
  // A slot number outside the store is ignored.
  if (store.Holds(slot)) store[slot].Clear();
}

// --- 23/52, 23/100, 23/101: records in bulk -------------------------------------------------

struct TUseRecord {
  uint8_t First = 0;  // the owner (23/52) or the bag slot (23/100)
  uint16_t ItemId = 0;
  uint8_t Count = 0;
};

struct TUseList {
  std::vector<TUseRecord> Records;
  void Read(TMessageView& m) {
    Records.resize(RecordCount(m, kUseRecord));
    for (TUseRecord& r : Records) {
      r.First = m.ReadByte();
      r.ItemId = m.ReadWord();
      r.Count = m.ReadByte();
    }
  }
};

struct TDeferredList {
  std::vector<TUseRecord> Records;
  void Read(TMessageView& m) {
    Records.resize(RecordCount(m, kDeferredRecord));
    // The record type is shared with the use lists, but First is not on the wire here and stays 0,
    // so handlers must not read it as a slot.
    for (TUseRecord& r : Records) {
      r.ItemId = m.ReadWord();
      r.Count = m.ReadByte();
    }
  }
};

void RevItemsUsed(const TMessageContext&, const TUseList& list) {
  // Each record makes its own chat line, and no store is changed; pieces leave the bag through
  // other messages such as 23/7.
  for (const TUseRecord& r : list.Records) {
    // First is 0 for the player and 1 up to kPetSlots for a pet; higher values are skipped. If
    // there is no player or the pet slot is empty, the line is still written, without a name in
    // front.
    if (r.First > kPetSlots) continue;
    std::string owner;
    if (g_Player) {
      if (r.First == 0) {
        owner = g_Player->Name;
      } else if (const TFollowNpc* pet = g_Player->Pet(r.First)) {
        owner = pet->Name;
      }
    }
    Call(ItemNeighbours.AddChatLine,
         owner + "使用"_b5 + ItemMessagesItemName(r.ItemId) + std::to_string(r.Count) + "個"_b5,
         kChatPlain);
  }
}

void RevItemsGained(const TMessageContext&, const TUseList& list) {
  if (!PlayerStores) return;
  std::string text = "得到"_b5;
  bool any = false;
  // All records are gathered into one notice and one sound, so a long list doesn't replace its own
  // notice again and again.
  for (const TUseRecord& r : list.Records) {
    if (!TThingStore<kBagSlots>::Holds(r.First)) continue;
    int slot = r.First;
    const int taken = PlayerStores->Bag[slot].SetItem(r.ItemId, r.Count, TItemAttributes{});
    if (taken > 0 && ItemGrid) ItemGrid->PlaceItem(r.ItemId, taken, slot);
    text += ItemMessagesItemName(r.ItemId) + std::to_string(r.Count) + "個 "_b5;
    any = true;
  }
  // When no record named a real bag slot, the text holds only its opening word, so neither notice
  // nor sound is given.
  if (!any) return;
  SystemNotice(text, kBulkGainMs);
  PlayGainSound();
}

void RevItemsDeferred(const TMessageContext&, const TDeferredList& list) {
  // The text tells the player that the bag is full and the items will follow the next day, which
  // is why nothing is put in the bag here.
  std::string text = "因物品欄己滿,隔日補發"_b5;
  for (const TUseRecord& r : list.Records)
    text += ItemMessagesItemName(r.ItemId) + std::to_string(r.Count) + "個 "_b5;
  SystemNotice(text, kDeferredMs);
}

// --- 23/140: condition, expiry, reference time ----------------------------------------------

struct TItemState {
  // Selects the layout of the rest: 1 sets a condition, 2 removes an expired item, 3 sets the
  // reference time. Fields that a layout doesn't carry stay 0 or empty, and an unknown value reads
  // nothing more.
  uint8_t K = 0;
  uint8_t Place = 0;
  uint8_t Slot = 0;
  uint8_t Pet = 0;
  uint32_t Value = 0;
  uint16_t NewItemId = 0;
  uint16_t ItemId = 0;
  std::string OwnerName;
  double Time = 0;

  void Read(TMessageView& m) {
    K = m.ReadByte();
    switch (K) {
      case 1:
        Place = m.ReadByte();
        Slot = m.ReadByte();
        Value = static_cast<uint32_t>(m.ReadLong());
        // With K 1 the pet byte is present only for pet equipment and comes after the value,
        // whereas K 2 carries it for every place, ahead of the new item id.
        if (Place == kPlacePetEquipment) Pet = m.ReadByte();
        break;
      case 2:
        Place = m.ReadByte();
        Slot = m.ReadByte();
        Pet = m.ReadByte();
        NewItemId = m.ReadWord();
        // For these two places the handler looks in no local store, so the message itself must
        // name the item that expired.
        if (Place == kPlaceOwner || Place == kPlaceFurniture) ItemId = m.ReadWord();
        // The name has no length field and takes all remaining bytes, so it must be read last. It
        // is limited to kOwnerNameBytes.
        if (Place == kPlaceOwner) OwnerName = std::string(CutBig5(m.ReadRest(), kOwnerNameBytes));
        break;
      case 3:
        Time = m.ReadDouble();
        break;
      default:
        break;
    }
  }
};

// Expired pieces may leave a broken item behind: one piece, broken, with no other values.
void PutBrokenItem(TThing& thing, uint16_t newItemId) {
  // Clearing first keeps the expired item's attributes from passing to the broken one. A new id of
  // 0 means nothing is left behind and the slot ends empty.
  thing.Clear();
  if (newItemId == 0) return;
  thing.ItemId = newItemId;
  thing.Count = 1;
  thing.Condition = kBrokenCondition;
  thing.IconIndex = FItem ? FItem->GetIconIndex(newItemId) : -1;
}

void ExpiryLine(const std::string& text) {
  Call(ItemNeighbours.AddChatLine, text, kItemMessagesChatSystem);
}

std::string ExpiredText(std::string_view where, const std::string& name) {
  // The opening bracket comes from `where` and the closing one from here, so each caller's text
  // must end with "[".
  return std::string(where) + name + "]使用期限已到，物品損毀"_b5;
}

bool IsUsedUpItem(uint16_t itemId) {
  return TFItem::IsId34163(itemId) || TFItem::IsId34164(itemId) || TFItem::IsId34168(itemId) ||
         TFItem::IsId34180(itemId) || TFItem::IsId34152(itemId) || TFItem::IsId34155(itemId);
}

void ExpireBagSlot(uint8_t slot, uint16_t newItemId) {
  if (!PlayerStores || !TThingStore<kBagSlots>::Holds(slot)) return;
  TThing& thing = PlayerStores->Bag[slot];
  // A cell of another item's block is no slot of its own: a broken item put there would
  // be in the bag but not in its grid.
  if (thing.ItemId == 0 && ItemGrid && ItemGrid->At(slot).Owner != 0 &&
      ItemGrid->At(slot).Owner != slot)
    return;
  if (thing.ItemId != 0) {
    // A stack is left untouched, and the broken item isn't placed either.
    if (ItemMessagesStackable(thing.ItemId)) return;
    // The name is copied now because the slot is overwritten below. An item can get both chat
    // lines: the expiry line needs a time limit, while the used-up line depends on its kind or id.
    const std::string name = thing.GetName();
    if (FItem && FItem->GetTimeLimit(thing.ItemId) != 0)
      ExpiryLine(ExpiredText("身上攜帶的["_b5, name));
    const bool repairItem = FItem && FItem->GetKind(thing.ItemId) == kRepairKind;
    if (repairItem) Call(ItemNeighbours.RefreshRepairWindow);
    if (TFItem::IsId34152(thing.ItemId) || TFItem::IsId34155(thing.ItemId))
      Call(ItemNeighbours.RefreshPlierWindow);
    if (repairItem || IsUsedUpItem(thing.ItemId)) {
      SystemNotice(name + "損壞消失了"_b5, kUsedUpMs);
      ExpiryLine("身上攜帶的["_b5 + name + "]使用次數已達上限而消失"_b5);
    }
    // The grid has to be cleared before PutBrokenItem, which resets the count that this call
    // passes on.
    if (ItemGrid) ItemGrid->RemoveItem(slot, thing.Count);
  }
  PutBrokenItem(thing, newItemId);
  // The broken item is a single piece and goes to the same slot in the grid, so bag and grid agree
  // again.
  if (newItemId != 0 && ItemGrid) {
    int at = slot;
    ItemGrid->PlaceItem(newItemId, 1, at);
  }
}

template <size_t N>
void ExpireStoreSlot(TThingStore<N>& store, uint8_t slot, uint16_t newItemId,
                     std::string_view where) {
  if (!store.Holds(slot)) return;
  TThing& thing = store[slot];
  // An empty slot gives no chat line but can still receive the broken item. The name must be taken
  // before the slot is cleared.
  if (thing.ItemId != 0) ExpiryLine(ExpiredText(where, thing.GetName()));
  PutBrokenItem(thing, newItemId);
}

// The bank's slot: its block's cells freed with the item, the broken item's taken. A cell
// another item's block covers is no slot of its own, and a broken item whose block would
// reach over other items' cells keeps to its own cell, so no item loses its marks.
void ExpireBankSlot(uint8_t slot, uint16_t newItemId) {
  if (!PlayerStores || !TBankStore::Holds(slot)) return;
  TBankThing& thing = PlayerStores->Bank[slot];
  // An empty cell with a different, nonzero OwnerSlot is covered by another item's block. If slot
  // 6 is empty and its OwnerSlot is 5, an expiry for slot 6 is ignored.
  if (thing.ItemId == 0 && thing.OwnerSlot != 0 && thing.OwnerSlot != slot) return;
  if (thing.ItemId != 0) {
    ExpiryLine(ExpiredText("存放於道具寄存員的["_b5, thing.GetName()));
    // Marking with 0 frees the block. It needs the old item id to know which cells those are, so
    // it must come before Clear.
    if (BankThingManage) BankThingManage->MarkBlock(slot, thing.ItemId, 0);
  }
  thing.Clear();
  thing.OwnerSlot = 0;
  // The room is tested only after the old block is freed, so the expired item's own marks can't
  // stand in the way of its replacement.
  const bool fits = BankThingManage && BankThingManage->IsBlockFree(slot, newItemId);
  PutBrokenItem(thing, newItemId);
  if (newItemId == 0) return;
  if (fits) {
    BankThingManage->MarkBlock(slot, newItemId, slot);
  } else {
    // Without room for the whole block, or without the bank manager, only this cell is marked:
    // slot 5 gets OwnerSlot 5 and its neighbours keep their marks.
    thing.OwnerSlot = slot;
  }
}

void RemoveExpiredItems(const TItemState& s) {
  switch (s.Place) {
    case kPlaceBag:
      ExpireBagSlot(s.Slot, s.NewItemId);
      break;
    case kPlaceStoreroom:
      if (PlayerStores)
        ExpireStoreSlot(PlayerStores->Storeroom, s.Slot, s.NewItemId, "儲藏室的["_b5);
      break;
    case kPlaceValueAdded:
      if (PlayerStores)
        ExpireStoreSlot(PlayerStores->ValueAdded, s.Slot, s.NewItemId, "存放於加值空間中的["_b5);
      break;
    case kPlaceOwner:
      // Only the chat line is written for an item worn by the named owner, and likewise for
      // furniture below; no local slot changes.
      ExpiryLine(ExpiredText(s.OwnerName + "身上裝備的["_b5, ItemMessagesItemName(s.ItemId)));
      break;
    case kPlaceFurniture:
      ExpiryLine(ExpiredText("家具內存放的["_b5, ItemMessagesItemName(s.ItemId)));
      break;
    case kPlaceBank:
      ExpireBankSlot(s.Slot, s.NewItemId);
      break;
    case kPlacePetEquipment:
      // The pet number is checked only for pet equipment. The places below share the call and pass
      // Pet on as it was read.
      if (s.Pet < 1 || s.Pet > kPetSlots) break;
      [[fallthrough]];
    case kPlaceEquipment:
    case kPlaceCompanion:
      if (ThingManage) Call(ThingManage->ExpirePlace, s.Place, s.Slot, s.Pet, s.NewItemId);
      break;
    default:
      break;
  }
}

// The store type itself is the parameter, so the bank, whose slots are TBankThing, can share this
// with the plain stores.
template <typename Store>
bool SetStoreCondition(Store& store, uint8_t slot, uint8_t condition) {
  if (!store.Holds(slot)) return false;
  TThing& thing = store[slot];
  // Condition is set only on a slot holding an item that doesn't stack. An empty slot or a stack
  // answers false and stays unchanged.
  if (thing.ItemId == 0 || thing.Count == 0 || ItemMessagesStackable(thing.ItemId)) return false;
  thing.Condition = condition;
  return true;
}

bool SetItemCondition(const TItemState& s) {
  return ApplyItemCondition(s.Place, s.Slot, s.Pet, s.Value);
}

void RevItemState(const TMessageContext&, const TItemState& s) {
  Guarded("RevItemState", [&] {
    switch (s.K) {
      case 1:
        SetItemCondition(s);
        break;
      case 2:
        RemoveExpiredItems(s);
        break;
      case 3:
        // The server's time replaces the stored reference as it is, with no conversion.
        if (PlayerStores) PlayerStores->ServerTimeRef = s.Time;
        break;
      default:
        break;
    }
  });
}

}  // namespace

bool ApplyItemCondition(uint8_t place, uint8_t slot, uint8_t pet, uint32_t value) {
  // The value is capped while still 32 bits wide, since a plain cast would turn 256 into 0.
  // Anything above kBrokenCondition becomes kBrokenCondition.
  const uint8_t condition = static_cast<uint8_t>(std::min<uint32_t>(value, kBrokenCondition));
  switch (place) {
    case kPlaceBag:
      return PlayerStores && SetStoreCondition(PlayerStores->Bag, slot, condition);
    case kPlaceStoreroom:
      return PlayerStores && SetStoreCondition(PlayerStores->Storeroom, slot, condition);
    case kPlaceValueAdded:
      return PlayerStores && SetStoreCondition(PlayerStores->ValueAdded, slot, condition);
    case kPlaceBank:
      return PlayerStores && SetStoreCondition(PlayerStores->Bank, slot, condition);
    case kPlacePetEquipment:
      // Pet equipment needs a pet number from 1 to kPetSlots and then takes the same path as the
      // player's own equipment, where the number isn't checked.
      if (pet < 1 || pet > kPetSlots) return false;
      [[fallthrough]];
    case kPlaceEquipment:
      // The entry is tested here so that true means the request was passed on. It doesn't tell
      // whether an item there took the condition, unlike the answer for the stores.
      if (!ThingManage || !ThingManage->SetPlaceCondition) return false;
      Call(ThingManage->SetPlaceCondition, place, slot, pet, condition);
      return true;
    default:
      return false;
  }
}

std::string GainedItemName(uint16_t itemId, uint8_t forgeLevel) {
  std::string name = ItemMessagesItemName(itemId);
  const uint8_t slot = FItem ? FItem->GetEquipSlot(itemId) : 0;
  // Only equip slots 1 to 5 show a forge level, and level 0 adds nothing. An item for slot 1 at
  // level 3 reads "name+3", while one for slot 6 keeps its plain name. Without the item table the
  // slot counts as 0.
  if (slot >= 1 && slot <= 5 && forgeLevel != 0) name += "+" + std::to_string(forgeLevel);
  return name;
}

void InstallItemMessages(TFConnect& connect) {
  // The reference to the connection is used only during this function; it is the handlers that are
  // handed over and kept for later messages.
  const auto on = [&connect](uint8_t sub, TMessageHandler handler) {
    connect.RegisterHandler(kItemMajor, sub, std::move(handler));
  };
  on(5, Decoded<TBagList>(RevBagList));
  // 23/6 and 23/68 have the same layout and handler; the flag alone decides whether the treasure
  // light is shown.
  on(6, Decoded<TGained>(
            [](const TMessageContext& c, const TGained& g) { RevItemGained(c, g, false); }));
  on(68, Decoded<TGained>(
             [](const TMessageContext& c, const TGained& g) { RevItemGained(c, g, true); }));
  on(7, Decoded<TTaken>(RevItemTaken));
  on(8, Decoded<TBagRecord>(RevItemAdded));
  on(26, Decoded<TDestroyed>([](const TMessageContext&, const TDestroyed& d) {
       if (d.Shown == 1) SystemNotice(ItemMessagesItemName(d.ItemId) + "消滅了"_b5, kDestroyedMs);
     }));
  for (const uint8_t sub : {uint8_t{15}, uint8_t{36}})
    on(sub, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) { PlayGainSound(); }));
  // The empty handler accepts 23/50 without any effect.
  on(50, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {}));

  // 23/43, 47 and 61 fill CastleWare, SecondWare and WebSale from a list, and 23/45, 49 and 62
  // clear one slot of the same stores in that order. Without PlayerStores these messages have no
  // effect.
  on(43, Decoded<TSmallList>([](const TMessageContext&, const TSmallList& l) {
       if (PlayerStores) FillStore(PlayerStores->CastleWare, l);
     }));
  on(47, Decoded<TSmallList>([](const TMessageContext&, const TSmallList& l) {
       if (PlayerStores) FillStore(PlayerStores->SecondWare, l);
     }));
  on(61, Decoded<TSmallList>([](const TMessageContext&, const TSmallList& l) {
       if (PlayerStores) FillStore(PlayerStores->WebSale, l);
     }));
  // Only 23/44 uses the narrow count. Registering it with the wide layout would consume the
  // condition byte as part of the count.
  on(44, Decoded<TStoreAdd<false>>([](const TMessageContext&, const TStoreAdd<false>& a) {
       AddItemToExtraBag(StoreAddRecord(a));
     }));
  on(48, Decoded<TStoreAdd<true>>([](const TMessageContext&, const TStoreAdd<true>& a) {
       AddItemToSecondExtraBag(StoreAddRecord(a));
     }));
  on(60, Decoded<TStoreAdd<true>>([](const TMessageContext&, const TStoreAdd<true>& a) {
       AddItemToThirdExtraBag(StoreAddRecord(a));
     }));
  on(45, Decoded<TByteField>([](const TMessageContext&, const TByteField& s) {
       if (PlayerStores) ClearStoreSlot(PlayerStores->CastleWare, s.Value);
     }));
  on(49, Decoded<TByteField>([](const TMessageContext&, const TByteField& s) {
       if (PlayerStores) ClearStoreSlot(PlayerStores->SecondWare, s.Value);
     }));
  on(62, Decoded<TByteField>([](const TMessageContext&, const TByteField& s) {
       if (PlayerStores) ClearStoreSlot(PlayerStores->WebSale, s.Value);
     }));

  on(52, Decoded<TUseList>(RevItemsUsed));
  // 23/52 and 23/100 share a layout but not the meaning of its first byte, which is an owner for
  // RevItemsUsed and a bag slot for RevItemsGained.
  on(100, Decoded<TUseList>(RevItemsGained));
  on(101, Decoded<TDeferredList>(RevItemsDeferred));
  on(140, Decoded<TItemState>(RevItemState));
}
