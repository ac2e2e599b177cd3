#pragma once
// The player's item bank: 50 slots on a grid of 5 columns by 10 rows, mirrored from the
// server. An item covers a width x height block of cells; its anchor slot holds the item and
// every covered cell names the anchor as its owner. `TBankThingManage` finds places and
// applies the bank messages (major 30).
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "items/DZ_Thing.h"

class TFConnect;
class TMessageView;

inline constexpr int kBankSlots = 50;
inline constexpr int kBankColumns = 5;
inline constexpr int kBankRows = 10;

// One bank slot: a bag slot's item and attributes, and the anchor of the block covering it.
class TBankThing : public TThing {
 public:
  TBankThing() = default;
  explicit TBankThing(uint8_t slotNo) : TThing(slotNo) {}
  // Removes up to `n` pieces and answers how many; a slot left empty loses its item and
  // icon. The owner mark is the caller's to clear.
  int Take(int n) { return TakeCount(n); }

  uint8_t OwnerSlot = 0;  // anchor of the block covering this cell; 0 free
};

// The bank record of the messages: id, 8-bit count and the attribute values in the bank's
// order; `longLast` reads the last value as 32 bits (30/4).
TItemRecordFields ReadBankRecord(TMessageView& message, bool longLast);

struct TBankStore {
  TBankStore() {
    for (int n = 0; n <= kBankSlots; ++n)
      Slots[static_cast<size_t>(n)].SlotNo = static_cast<uint8_t>(n);
  }
  static bool Holds(int slot) { return slot >= 1 && slot <= kBankSlots; }
  TBankThing& operator[](int slot) { return Slots[static_cast<size_t>(slot)]; }
  const TBankThing& operator[](int slot) const { return Slots[static_cast<size_t>(slot)]; }
  std::array<TBankThing, kBankSlots + 1> Slots{};
};

class TBankThingManage {
 public:
  // The cells the block of a w x h item anchored at `slot` covers, in the order they are
  // tested; empty when the anchor refuses the block by its place (past the grid's edge, a
  // wide item in the fifth column, a tall one in slots 45..49). Every cell is in 1..50.
  static std::vector<int> BlockCells(int slot, int width, int height);
  // The first slot whose block for the item is free; 0 when none.
  int FindFreeBlock(uint16_t itemId) const;
  // Whether the item's block at `slot` lies in the grid with every cell empty and unowned.
  bool IsBlockFree(int slot, uint16_t itemId) const;
  // The first slot holding the id (with `notFullOnly`, one with fewer than 50); 0 when none.
  int FindItemSlot(uint16_t itemId, bool notFullOnly) const;
  // Empties every slot.
  void ClearAll();
  // Names `slot` the owner of its cell and, for an item larger than 1 x 1, of every cell
  // its block covers (never past slot 50); `owner` 0 frees them.
  void MarkBlock(int slot, uint16_t itemId, uint8_t owner);

  // The bank window's requests. Withdraw (30/1) and deposit (30/2) send the marked slots of
  // a mark array (index 1..50, non-zero marked) once each in increasing order; they send
  // nothing and answer false when no slot is marked. The single moves send their two slots,
  // each 1..50, else nothing: within the bank (30/3), a bag item into a bank cell (30/4) and
  // a bank item into a bag cell (30/5). The two cell moves first check that the item lands
  // (CanDepositToCell, CanWithdrawToCell) and send nothing otherwise.
  bool Withdraw(const std::array<uint8_t, kBankSlots + 1>& bankMarks);
  bool Deposit(const std::array<uint8_t, kBankSlots + 1>& bagMarks);
  bool MoveInBank(int source, int target);
  bool DepositToCell(int bagSlot, int bankCell);
  bool WithdrawToCell(int bankSlot, int bagCell);
  // A bag item (the block covering `bagSlot` in the bag's grid) lands on `bankCell`: onto a
  // stack of the same stackable item below 50, or on an empty cell where its block lies in
  // the bank on cells no slot covers.
  bool CanDepositToCell(int bagSlot, int bankCell) const;
  // A bank item (the block covering `bankSlot`) lands on bag cell `bagCell`: onto a stack of
  // the same stackable item below 50, or where its block lies in the bag on free cells.
  bool CanWithdrawToCell(int bankSlot, int bagCell) const;
  // The bank item covering `slot` (its anchor's), 0 for a free cell; and that anchor.
  uint16_t ItemCovering(int slot) const;
  int AnchorOf(int slot) const;

  // What the requests carry: the slot list of the last 30/1 or 30/2, and the slots of the
  // last move (30/3: from, to; 30/4 and 30/5: to, then the source in `MoveAux`).
  std::string RequestList;
  uint8_t MoveFrom = 0;
  uint8_t MoveTo = 0;
  uint8_t MoveAux = 0;
};

extern TBankThingManage* BankThingManage;

// Puts pieces of an item into the bank, a stackable item onto its stacks first, then into
// free blocks; the first pass goes to `slot` when it is given. A full bank shows its notice
// once. Answers the pieces placed.
int AddItemToBank(uint16_t itemId, int count, const TItemAttributes& attributes, int slot = 0);
// Takes pieces of an item out of the bank, slot after slot; answers the pieces taken.
int RemoveItemFromBank(uint16_t itemId, int count);

// Registers the bank messages 30/1-8 and 30/10, the bank window's opening (29/6) and the
// requests 30/1-5.
void InstallBankMessages(TFConnect& connect);
