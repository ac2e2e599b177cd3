/*
 * Keeps the client's copy of the item bank and handles its messages in both directions. A gesture
 * of the bank window goes through the manager: a method checks the slots, stores them in the
 * manager's request fields and sends a sub number, and the builder registered for that number
 * writes the bytes from those fields. Incoming messages are decoded into small structs whose
 * handlers change the bank inside PlayerStores. Placing an item is followed by marking its block,
 * and emptying a slot by freeing it, because the search for room reads the owner marks as well as
 * the items.
 */
#include "items/DZ_BankThing.h"

#include <algorithm>

#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"

TBankThingManage* BankThingManage = nullptr;

namespace {

constexpr uint8_t kBankMajor = 30;
constexpr uint8_t kBankWindowOpens = 6;
constexpr size_t kListEntry = 31;  // slot byte and a 30-byte bank record
// However the counts go, the placing loop ends: more rounds than any bank could need.
constexpr int kMaxRounds = 2501;
constexpr int32_t kFullBankMs = 2000;
constexpr uint8_t kBankLockState = 5;

struct TItemSize {
  int Width = 1;
  int Height = 1;
};

// Without the item table, or for an id it doesn't know, the answer stays 1 x 1, so the slot's own
// cell is still tested and marked.
TItemSize SizeOf(uint16_t itemId) {
  TItemSize size;
  if (!FItem || FItem->IndexOfId(itemId) == 0) return size;
  const TItemRecord r = FItem->Record(FItem->IndexOfId(itemId));
  // A size of 0 is a 1 x 1 item, as on the bag grid.
  if (r.Width != 0 && r.Height != 0) size = {r.Width, r.Height};
  return size;
}

// The bank lives inside PlayerStores, so it is looked up again at each use and is null while there
// are no stores. Callers test for null before indexing.
TBankStore* Bank() {
  return PlayerStores ? &PlayerStores->Bank : nullptr;
}

}  // namespace

// The reads follow the wire order and can't be rearranged. With a 16-bit last value the record
// takes 30 bytes, which kListEntry counts on; with `longLast` it takes 32.
TItemRecordFields ReadBankRecord(TMessageView& m, bool longLast) {
  TItemRecordFields r;
  r.ItemId = m.ReadWord();
  r.Count = m.ReadByte();
  TItemAttributes& a = r.Attributes;
  a.Condition = m.ReadByte();
  a.Attr2 = m.ReadByte();
  a.Attr3 = m.ReadByte();
  a.Attr7 = m.ReadWord();
  a.StartTime = m.ReadDouble();
  a.ForgeLevel = m.ReadByte();
  a.Attr11 = m.ReadByte();
  a.LookItemId = m.ReadWord();
  a.SaddleLevel = m.ReadByte();
  a.Attr14 = m.ReadByte();
  a.Attr15 = m.ReadWord();
  a.Attr6 = static_cast<uint32_t>(m.ReadLong());
  // The slot keeps 16 bits of the last value, whichever width the message gives it.
  a.Attr8 = longLast ? static_cast<uint16_t>(m.ReadLong()) : m.ReadWord();
  return r;
}

// Cells come column by column. A 2 x 2 item at slot 7 has c0 = 2 and r0 = 2, which gives 7, 12, 8,
// 13. An empty result means refused, so callers must not read it as a block with nothing in the
// way.
std::vector<int> TBankThingManage::BlockCells(int slot, int width, int height) {
  std::vector<int> cells;
  if (slot < 1 || slot > kBankSlots || width < 1 || height < 1) return cells;
  // Slot 50 divides to row 11, which the row test in the loop would refuse, so its single cell is
  // answered here.
  const bool lastSingle = slot == kBankSlots && width == 1 && height == 1;
  if (lastSingle) return {kBankSlots};
  const int c0 = slot % kBankColumns;  // 0 in the fifth column
  // For the fifth column the row comes out one too high and the column as 0, and the two cancel in
  // the cell formula: slot 10 gives c0 = 0 and r0 = 3, so 5 * 2 + 0 = 10.
  const int r0 = slot / kBankColumns + 1;
  // With c0 = 0 a second column would be counted as column 1 of the next row: from slot 10 it
  // would reach cell 11.
  if (c0 == 0 && width > 1) return cells;
  if (slot / kBankColumns == 9 && height > 1) return cells;
  for (int x = c0; x <= c0 + width - 1; ++x) {
    for (int y = r0; y <= r0 + height - 1; ++y) {
      if (x > kBankColumns || y > kBankRows || x < 0 || y < 0) return {};
      const int cell = kBankColumns * (y - 1) + x;
      // The arithmetic keeps cells in the grid; a cell outside it refuses the block all
      // the same, so that no block ever reaches past the last slot.
      if (cell < 1 || cell > kBankSlots) return {};
      cells.push_back(cell);
    }
  }
  return cells;
}

namespace {

// Whether the item's block at `slot` lies in the grid with every cell empty and unowned.
bool BlockFree(const TBankStore& bank, int slot, uint16_t itemId) {
  const TItemSize size = SizeOf(itemId);
  const std::vector<int> cells = TBankThingManage::BlockCells(slot, size.Width, size.Height);
  // all_of answers true for an empty list, so a refused block has to be ruled out first. Both
  // fields are tested because a cell covered by a neighbour's block has an owner but no item of
  // its own.
  return !cells.empty() && std::all_of(cells.begin(), cells.end(), [&bank](int cell) {
    return bank[cell].ItemId == 0 && bank[cell].OwnerSlot == 0;
  });
}

}  // namespace

// Slots are tried in rising order, so the item goes to the topmost row with room and, within it,
// to the leftmost cell.
int TBankThingManage::FindFreeBlock(uint16_t itemId) const {
  const TBankStore* bank = Bank();
  if (!bank) return 0;
  for (int s = 1; s <= kBankSlots; ++s) {
    if (BlockFree(*bank, s, itemId)) return s;
  }
  return 0;
}

bool TBankThingManage::IsBlockFree(int slot, uint16_t itemId) const {
  const TBankStore* bank = Bank();
  return bank != nullptr && TBankStore::Holds(slot) && BlockFree(*bank, slot, itemId);
}

// Only the slot that holds the item can match; the other cells of its block carry just an owner
// mark. The count is tested too, so a slot with an id but no pieces is passed over.
int TBankThingManage::FindItemSlot(uint16_t itemId, bool notFullOnly) const {
  const TBankStore* bank = Bank();
  if (!bank || itemId == 0) return 0;
  for (int s = 1; s <= kBankSlots; ++s) {
    const TBankThing& t = (*bank)[s];
    if (t.Count == 0 || t.ItemId != itemId) continue;
    if (notFullOnly && t.Count >= kStackLimit) continue;
    return s;
  }
  return 0;
}

void TBankThingManage::ClearAll() {
  TBankStore* bank = Bank();
  if (!bank) return;
  // The owner marks go with the items: a bank emptied with its marks left would refuse
  // every block afterwards.
  for (int s = 1; s <= kBankSlots; ++s) {
    (*bank)[s].Take(kStackLimit);
    (*bank)[s].OwnerSlot = 0;
  }
}

// The item id is needed for the block's size, so a caller that empties a slot must still know
// which item was there. The anchor cell is marked even when the block itself is refused.
void TBankThingManage::MarkBlock(int slot, uint16_t itemId, uint8_t owner) {
  TBankStore* bank = Bank();
  if (!bank || !TBankStore::Holds(slot)) return;
  (*bank)[slot].OwnerSlot = owner;
  const TItemSize size = SizeOf(itemId);
  // Only a block that fits the grid marks its other cells: one the server put where it
  // cannot fit (a wide item in the last column) would otherwise reach into the next row and
  // take the marks of the items there.
  for (const int cell : BlockCells(slot, size.Width, size.Height)) (*bank)[cell].OwnerSlot = owner;
}

namespace {

// These numbers belong to outgoing requests. Incoming messages use the same major and overlapping
// numbers with other meanings: 2 sent is a deposit, 2 received adds an item.
constexpr uint8_t kWithdrawRequest = 1;
constexpr uint8_t kDepositRequest = 2;
constexpr uint8_t kMoveInBankRequest = 3;
constexpr uint8_t kDepositToCellRequest = 4;
constexpr uint8_t kWithdrawToCellRequest = 5;

void SendBank(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kBankMajor, sub, 0);
}

// Each marked slot becomes one character whose value is the slot number, not a digit. Index 0 of
// the marks is skipped, as slots start at 1.
std::string MarkedSlots(const std::array<uint8_t, kBankSlots + 1>& marks) {
  std::string list;
  for (int slot = 1; slot <= kBankSlots; ++slot)
    if (marks[static_cast<size_t>(slot)] != 0) list += static_cast<char>(slot);
  return list;
}

}  // namespace

bool TBankThingManage::Withdraw(const std::array<uint8_t, kBankSlots + 1>& bankMarks) {
  std::string list = MarkedSlots(bankMarks);
  if (list.empty()) return false;
  // The list is stored before the send because WriteList takes it from the manager, not from the
  // call. When nothing is marked, the list of the last request stays as it was.
  RequestList = std::move(list);
  SendBank(kWithdrawRequest);
  return true;
}

bool TBankThingManage::Deposit(const std::array<uint8_t, kBankSlots + 1>& bagMarks) {
  std::string list = MarkedSlots(bagMarks);
  if (list.empty()) return false;
  RequestList = std::move(list);
  SendBank(kDepositRequest);
  return true;
}

// Only the two ranges are checked here, not whether the source holds anything or the target has
// room.
bool TBankThingManage::MoveInBank(int source, int target) {
  if (!TBankStore::Holds(source) || !TBankStore::Holds(target)) return false;
  MoveFrom = static_cast<uint8_t>(source);
  MoveTo = static_cast<uint8_t>(target);
  SendBank(kMoveInBankRequest);
  return true;
}

// An owner mark outside 1..50 is treated like a free cell, so a non-zero answer can be used as an
// index at once.
int TBankThingManage::AnchorOf(int slot) const {
  const TBankStore* bank = Bank();
  if (!bank || !TBankStore::Holds(slot)) return 0;
  const int anchor = (*bank)[slot].OwnerSlot;
  return TBankStore::Holds(anchor) ? anchor : 0;
}

// With a 2 x 2 item anchored at slot 7, cell 13 has owner 7, so asking for 13 answers the item of
// slot 7. The bank needs no second null test: AnchorOf answers 0 without one.
uint16_t TBankThingManage::ItemCovering(int slot) const {
  const int anchor = AnchorOf(slot);
  if (anchor == 0) return 0;
  const TBankThing& t = (*Bank())[anchor];
  return t.Count != 0 ? t.ItemId : 0;
}

bool TBankThingManage::CanDepositToCell(int bagSlot, int bankCell) const {
  const TBankStore* bank = Bank();
  if (!bank || !ItemGrid || !PlayerStores || !TThingStore<kBagSlots>::Holds(bagSlot) ||
      !TBankStore::Holds(bankCell))
    return false;
  // The bag slot may be any cell of a larger item; the grid leads to the cell that holds the
  // piece, and the tests below use that one.
  const int bagHead = ItemGrid->At(bagSlot).Owner;
  if (!TThingStore<kBagSlots>::Holds(bagHead)) return false;
  const TThing& bagThing = PlayerStores->Bag[bagHead];
  if (bagThing.Count == 0 || bagThing.ItemId == 0) return false;
  // Only an anchor holds an item, so stacking works on the anchor cell. Another cell of the same
  // stack's block falls through to BlockFree, which refuses it by its owner mark.
  const TBankThing& there = (*bank)[bankCell];
  if (there.Count != 0 && there.ItemId != 0) {
    return there.ItemId == bagThing.ItemId && FItem && FItem->IsStackable(there.ItemId) &&
           there.Count < kStackLimit;
  }
  return BlockFree(*bank, bankCell, bagThing.ItemId);
}

// The bank slot may be any cell of the item's block, but a stack in the bag is found only if
// `bagCell` itself holds it. One piece of room is enough: a stack of 49 is accepted.
bool TBankThingManage::CanWithdrawToCell(int bankSlot, int bagCell) const {
  if (!ItemGrid || !PlayerStores || !TThingStore<kBagSlots>::Holds(bagCell)) return false;
  const uint16_t itemId = ItemCovering(bankSlot);
  if (itemId == 0) return false;
  const TThing& there = PlayerStores->Bag[bagCell];
  if (there.Count != 0 && there.ItemId != 0) {
    return there.ItemId == itemId && FItem && FItem->IsStackable(itemId) &&
           there.Count < kStackLimit;
  }
  return ItemGrid->FitsAt(bagCell, itemId, 1, 0) > 0;
}

bool TBankThingManage::DepositToCell(int bagSlot, int bankCell) {
  if (!CanDepositToCell(bagSlot, bankCell)) return false;
  // The slot goes out as the caller gave it, not as the head cell found by the check.
  MoveAux = static_cast<uint8_t>(bagSlot);
  MoveTo = static_cast<uint8_t>(bankCell);
  SendBank(kDepositToCellRequest);
  return true;
}

bool TBankThingManage::WithdrawToCell(int bankSlot, int bagCell) {
  if (!CanWithdrawToCell(bankSlot, bagCell)) return false;
  MoveAux = static_cast<uint8_t>(bankSlot);
  MoveTo = static_cast<uint8_t>(bagCell);
  SendBank(kWithdrawToCellRequest);
  return true;
}

// Each round picks one slot, fills it and lowers `count`: if the first slot takes 10 of 30, the
// next round looks for a place for 20. The answer can be below `count` when the bank fills up, and
// what was placed by then stays.
int AddItemToBank(uint16_t itemId, int count, const TItemAttributes& attributes, int slot) {
  TBankStore* bank = Bank();
  if (!bank || !BankThingManage || itemId == 0) return 0;
  const bool stackable = FItem && FItem->IsStackable(itemId);
  int placed = 0;
  for (int round = 0; round < kMaxRounds && count > 0; ++round) {
    int at = 0;
    // An empty preferred slot takes the item only where its whole block is free: a block
    // reaching over another item would take that item's cells.
    if (round == 0 && TBankStore::Holds(slot) &&
        ((*bank)[slot].Count != 0 || BlockFree(*bank, slot, itemId)))
      at = slot;
    // A non-stackable item skips this search, so each round gives it a new block. Stacks come
    // before free blocks so that cells aren't used up while a stack still has room.
    if (at == 0 && stackable) at = BankThingManage->FindItemSlot(itemId, true);
    if (at == 0) at = BankThingManage->FindFreeBlock(itemId);
    if (at == 0) {
      SystemNotice("錢莊物品己達上限,無法再新增"_b5, kFullBankMs);
      break;
    }
    const int taken = (*bank)[at].SetItem(itemId, count, attributes);
    // The preferred slot may hold another item: the rest goes the usual way.
    if (taken == 0) {
      // The next round no longer tries the preferred slot, so going on can't repeat the same
      // refusal. A refusal anywhere else ends the loop, since the search would find that slot
      // again.
      if (at == slot && round == 0) continue;
      break;
    }
    // Adding to an existing stack writes the same marks once more, which changes nothing.
    BankThingManage->MarkBlock(at, itemId, static_cast<uint8_t>(at));
    count -= taken;
    placed += taken;
  }
  return placed;
}

// Taking 70 from slots with 50 and 30 pieces empties the first and frees its block, then takes 20
// from the second, which keeps 10 and its marks. If the bank holds fewer than asked, the answer is
// what was there.
int RemoveItemFromBank(uint16_t itemId, int count) {
  TBankStore* bank = Bank();
  if (!bank || !BankThingManage || itemId == 0) return 0;
  int taken = 0;
  for (int round = 0; round < kMaxRounds && count > 0; ++round) {
    const int at = BankThingManage->FindItemSlot(itemId, false);
    if (at == 0) break;
    const int n = (*bank)[at].Take(count);
    if (n == 0) break;
    if ((*bank)[at].Count == 0) BankThingManage->MarkBlock(at, itemId, 0);
    count -= n;
    taken += n;
  }
  return taken;
}

namespace {

// A message of 63 bytes is the sub byte and two entries of 31; one of 70 bytes also gives two. The
// size is tested for 0 first because subtracting 1 from an unsigned 0 would give a huge count.
struct TBankList {
  struct TEntry {
    uint8_t Slot = 0;
    TItemRecordFields Item;
  };
  std::vector<TEntry> Entries;
  void Read(TMessageView& m) {
    // Entries after the sub byte; a trailing part shorter than an entry is left unread.
    Entries.resize(m.size() > 0 ? (m.size() - 1) / kListEntry : 0);
    for (TEntry& e : Entries) {
      e.Slot = m.ReadByte();
      e.Item = ReadBankRecord(m, false);
    }
  }
};

struct TBankRecord {
  TItemRecordFields Item;
  void Read(TMessageView& m) { Item = ReadBankRecord(m, false); }
};

struct TBankTaken {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    ItemId = m.ReadWord();
    Count = m.ReadByte();
  }
};

// This is the one message whose record ends in a 32-bit value, hence `true` for `longLast`;
// reading it as 16 bits would leave two bytes unread.
struct TBankSlotSet {
  uint8_t Slot = 0;
  TItemRecordFields Item;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Item = ReadBankRecord(m, true);
  }
};

struct TBankSlotTaken {
  uint8_t Slot = 0;
  uint8_t Count = 0;
  void Read(TMessageView& m) {
    Slot = m.ReadByte();
    Count = m.ReadByte();
  }
};

struct TBankPlaced {
  TItemRecordFields Item;
  uint8_t Preferred = 0;
  void Read(TMessageView& m) {
    Item = ReadBankRecord(m, false);
    Preferred = m.ReadByte();
  }
};

// The list is laid over what is there: slots it doesn't name keep their contents, and emptying the
// bank is left to message 30/8. Entries with a slot outside 1..50 are skipped one by one, without
// dropping the rest.
void RevBankList(const TMessageContext&, const TBankList& list) {
  TBankStore* bank = Bank();
  if (!bank || !BankThingManage) return;
  for (const TBankList::TEntry& e : list.Entries) {
    if (!TBankStore::Holds(e.Slot)) continue;
    if ((*bank)[e.Slot].SetItem(e.Item.ItemId, e.Item.Count, e.Item.Attributes) > 0)
      BankThingManage->MarkBlock(e.Slot, e.Item.ItemId, e.Slot);
  }
}

// The message names the slot, so the item goes there and no other place is searched, unlike in
// AddItemToBank.
void RevBankSlotSet(const TMessageContext&, const TBankSlotSet& s) {
  TBankStore* bank = Bank();
  if (!bank || !BankThingManage || !TBankStore::Holds(s.Slot)) return;
  const int taken = (*bank)[s.Slot].SetItem(s.Item.ItemId, s.Item.Count, s.Item.Attributes);
  if (taken > 0 && taken >= s.Item.Count) BankThingManage->MarkBlock(s.Slot, s.Item.ItemId, s.Slot);
}

void RevBankSlotTaken(const TMessageContext&, const TBankSlotTaken& s) {
  TBankStore* bank = Bank();
  if (!bank || !BankThingManage || !TBankStore::Holds(s.Slot)) return;
  TBankThing& t = (*bank)[s.Slot];
  const uint16_t itemId = t.ItemId;  // read before the take empties the slot
  if (itemId == 0 || t.Count == 0) return;
  const int taken = t.Take(s.Count);
  // The block is freed only once its slot is empty: taking 5 of 20 leaves 15 and the marks, taking
  // all 20 frees the cells.
  if (taken < s.Count || t.Count != 0) return;
  BankThingManage->MarkBlock(s.Slot, itemId, 0);
}

// The bag's cells that the bank window locked return to normal.
void ReleaseBagCells() {
  if (!PlayerStores) return;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    TBagCellLock& lock = PlayerStores->BagLocks[static_cast<size_t>(slot)];
    // Only this lock code is lifted; a cell locked with another code stays locked.
    if (lock.LockCode == kBankLockState) lock.LockCode = 0;
  }
}

// A request of the bank manager's fields; nothing without the manager, nor for an empty list.
TMessageBuilder FromBankManage(
    std::function<bool(TMessageWriter&, const TBankThingManage&)> write) {
  // The manager is looked up when a message is built, not when the builder is registered, so it
  // may be created or replaced after InstallBankMessages has run.
  return [write = std::move(write)](TMessageWriter& m, uint8_t, int32_t) {
    return BankThingManage != nullptr && write(m, *BankThingManage);
  };
}

bool WriteList(TMessageWriter& m, const TBankThingManage& b) {
  if (b.RequestList.empty()) return false;
  for (const char slot : b.RequestList) m.Byte(static_cast<uint8_t>(slot));
  return true;
}

}  // namespace

void InstallBankMessages(TFConnect& connect) {
  const auto on = [&connect](uint8_t sub, TMessageHandler handler) {
    connect.RegisterHandler(kBankMajor, sub, std::move(handler));
  };
  const auto build = [&connect](uint8_t sub, TMessageBuilder builder) {
    connect.RegisterBuilder(kBankMajor, sub, std::move(builder));
  };
  build(kWithdrawRequest, FromBankManage(WriteList));
  build(kDepositRequest, FromBankManage(WriteList));
  build(kMoveInBankRequest, FromBankManage([](TMessageWriter& m, const TBankThingManage& b) {
          m.Byte(b.MoveFrom).Byte(b.MoveTo);
          return true;
        }));
  // The cell moves write the target first and the source second, the reverse of the move within
  // the bank.
  const auto toThenAux = [](TMessageWriter& m, const TBankThingManage& b) {
    m.Byte(b.MoveTo).Byte(b.MoveAux);
    return true;
  };
  build(kDepositToCellRequest, FromBankManage(toThenAux));
  build(kWithdrawToCellRequest, FromBankManage(toThenAux));
  // The opening of the window comes under another major, so it can't go through `on`, which is
  // bound to kBankMajor.
  connect.RegisterHandler(kBankMoneyMajor, kBankWindowOpens,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            Call(ItemNeighbours.ShowItemBankWindow);
                          }));
  on(1, Decoded<TBankList>(RevBankList));
  // This message names no slot, so AddItemToBank chooses the place itself.
  on(2, Decoded<TBankRecord>([](const TMessageContext&, const TBankRecord& r) {
       AddItemToBank(r.Item.ItemId, r.Item.Count, r.Item.Attributes);
     }));
  on(3, Decoded<TBankTaken>([](const TMessageContext&, const TBankTaken& t) {
       RemoveItemFromBank(t.ItemId, t.Count);
     }));
  on(4, Decoded<TBankSlotSet>(RevBankSlotSet));
  on(5, Decoded<TBankSlotTaken>(RevBankSlotTaken));
  on(6, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
       Call(ItemNeighbours.ReleaseBankWithdrawal);
     }));
  on(7, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
       Call(ItemNeighbours.ReleaseBankStoring);
       ReleaseBagCells();
     }));
  on(8, Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
       if (BankThingManage) BankThingManage->ClearAll();
     }));
  // A preferred slot of 0 is outside the bank's range, so the item is then placed as if none had
  // been given.
  on(10, Decoded<TBankPlaced>([](const TMessageContext&, const TBankPlaced& p) {
       AddItemToBank(p.Item.ItemId, p.Item.Count, p.Item.Attributes, p.Preferred);
     }));
}
