/*
 * Keeps track of which cells of a five-column grid are taken by items that may cover several
 * cells. Each cell of a block carries the same owner (the block's top left slot), item and count,
 * so any cell can answer for the whole item. SlotToBlock turns a slot into rows and columns,
 * FitsAt decides how many units a place takes, and PlaceItem and RemoveItem rewrite the block
 * through FillBlock. Sizes and stacking come from the item table; without it no item is known and
 * nothing can be placed.
 */
#include "items/RE_ItemGrid.h"

#include <algorithm>

#include "items/AC_Item.h"

TRE_ItemGrid* ItemGrid = nullptr;

namespace {
constexpr int kColumns = 5;
constexpr uint8_t kSmallCapacity = 25;
}  // namespace

// A capacity other than 25 becomes the full grid. Rows count from 0, so 25 cells end at row 4.
TRE_ItemGrid::TRE_ItemGrid(const TFItem* itemTable, uint8_t stackLimit, uint8_t capacity)
    : Capacity(capacity == kSmallCapacity ? kSmallCapacity : kMaxCells),
      ItemTable(itemTable),
      StackLimit(stackLimit),
      LastRow(capacity == kSmallCapacity ? 4 : 9) {}

void TRE_ItemGrid::Clear() {
  Cells.fill(Cell{});
}

bool TRE_ItemGrid::Known(uint16_t itemId) const {
  return itemId != 0 && ItemTable && ItemTable->IndexOfId(itemId) != 0;
}

TRE_ItemGrid::Size TRE_ItemGrid::GetItemSize(uint16_t itemId, const TFItem* itemTable) const {
  const TFItem* table = itemTable ? itemTable : ItemTable;
  Size size;
  if (!table || itemId == 0) return size;
  const uint16_t index = table->IndexOfId(itemId);
  if (index == 0) return size;
  const TItemRecord record = table->Record(index);
  // A record with a zero side keeps the default size, so a block never comes out empty because of
  // it.
  if (record.Width != 0 && record.Height != 0) size = Size{record.Width, record.Height};
  return size;
}

TRE_ItemGrid::Block TRE_ItemGrid::SlotToBlock(int slot, Size size) {
  Block b;
  // Rows count from 0 and columns from 1: slot 7 with a 2 by 3 item gives rows 1 to 3 and columns
  // 2 to 3.
  b.FirstRow = (slot - 1) / kColumns;
  b.LastRow = b.FirstRow + size.Height - 1;
  b.FirstColumn = slot - kColumns * b.FirstRow;
  b.LastColumn = b.FirstColumn + size.Width - 1;
  return b;
}

bool TRE_ItemGrid::InsideGrid(const Block& b) const {
  return b.FirstColumn >= FirstColumn && b.LastColumn <= LastColumn && b.FirstRow >= FirstRow &&
         b.LastRow <= LastRow;
}

void TRE_ItemGrid::FillBlock(const Block& b, uint8_t owner, uint8_t count, uint16_t itemId) {
  for (int column = b.FirstColumn; column <= b.LastColumn; ++column) {
    for (int row = b.FirstRow; row <= b.LastRow; ++row) {
      const int cell = column + row * kColumns;
      // Only the cell number is checked, so a block too wide for its row would spill into the next
      // one; PlaceItem asks FitsAt first for that reason.
      if (cell < 1 || cell > Capacity) continue;
      Cells[static_cast<size_t>(cell)] = Cell{owner, itemId, count};
    }
  }
}

bool TRE_ItemGrid::IsStackable(uint16_t itemId) const {
  return Known(itemId) && ItemTable->IsStackable(itemId);
}

int TRE_ItemGrid::FitsAt(int slot, uint16_t itemId, int count, int ignoreSlot) const {
  if (!Known(itemId) || slot < 1 || slot > Capacity || count <= 0) return 0;
  const Block b = SlotToBlock(slot, GetItemSize(itemId));
  const bool stackable = IsStackable(itemId);
  for (int column = b.FirstColumn; column <= b.LastColumn; ++column) {
    for (int row = b.FirstRow; row <= b.LastRow; ++row) {
      // Columns are tested before the number is formed, because column 6 of row 0 would give 6,
      // the first cell of the next row.
      if (column < FirstColumn || column > LastColumn || row < FirstRow || row > LastRow) return 0;
      const int number = column + row * kColumns;
      if (number < 1 || number > Capacity) return 0;
      const Cell& cell = Cells[static_cast<size_t>(number)];
      const bool taken = cell.Owner != 0 && (ignoreSlot == 0 || cell.Owner != ignoreSlot);
      if (stackable) {
        if (taken && cell.ItemId != itemId) return 0;
        if (cell.Count >= StackLimit) return 0;
      } else if (taken) {
        return 0;
      }
    }
  }
  if (!stackable) return 1;
  // With a limit of 20 and 15 units in the slot, a request for 10 gets 5.
  const int room = static_cast<int>(StackLimit) - Cells[static_cast<size_t>(slot)].Count;
  return std::max(0, std::min(count, room));
}

int TRE_ItemGrid::FindFreeSlot(uint16_t itemId, int firstSlot) const {
  if (!Known(itemId)) return 0;
  const Size size = GetItemSize(itemId);
  for (int slot = std::max(firstSlot, 1); slot <= Capacity; ++slot) {
    const Block b = SlotToBlock(slot, size);
    if (!InsideGrid(b)) continue;
    bool free = true;
    for (int column = b.FirstColumn; column <= b.LastColumn && free; ++column) {
      for (int row = b.FirstRow; row <= b.LastRow && free; ++row) {
        const int number = column + row * kColumns;
        // Every cell must be without an owner, so a stack with room left does not count here,
        // whereas FindPlaceFor accepts one.
        free = number >= 1 && number <= Capacity && Cells[static_cast<size_t>(number)].Owner == 0;
      }
    }
    if (free) return slot;
  }
  return 0;
}

int TRE_ItemGrid::FindPlaceFor(uint16_t itemId, int count, int firstSlot) const {
  if (!Known(itemId) || count <= 0) return 0;
  const Size size = GetItemSize(itemId);
  // A first slot above the capacity is pulled back to the last slot, whereas FindFreeSlot would
  // find nothing.
  for (int slot = std::clamp(firstSlot, 1, static_cast<int>(Capacity)); slot <= Capacity; ++slot) {
    if (!InsideGrid(SlotToBlock(slot, size))) continue;
    if (FitsAt(slot, itemId, count, 0) == count) return slot;
  }
  return 0;
}

int TRE_ItemGrid::PlaceItem(uint16_t itemId, int count, int& slot) {
  if (slot == 0) slot = FindPlaceFor(itemId, count, 1);
  if (slot == 0 || itemId == 0 || count <= 0) return 0;
  const int n = FitsAt(slot, itemId, count, 0);
  if (n == 0) return 0;
  // FitsAt has capped n by the room left, so the sum stays within the stack limit and fits a byte.
  const uint8_t total = static_cast<uint8_t>(Cells[static_cast<size_t>(slot)].Count + n);
  FillBlock(SlotToBlock(slot, GetItemSize(itemId)), static_cast<uint8_t>(slot), total, itemId);
  return n;
}

bool TRE_ItemGrid::RemoveItem(int slot, int count) {
  if (slot < 1 || slot > Capacity) return false;
  const Cell head = Cells[static_cast<size_t>(slot)];
  // Only the owner's slot is accepted: for a 2 by 2 item at slot 2, a call with slot 7 changes
  // nothing.
  if (head.ItemId == 0 || head.Owner != slot) return false;
  const Block b = SlotToBlock(slot, GetItemSize(head.ItemId));
  if (head.Count > count)
    FillBlock(b, head.Owner, static_cast<uint8_t>(head.Count - count), head.ItemId);
  else
    FillBlock(b, 0, 0, 0);
  return true;
}

bool TRE_ItemGrid::CopyTo(TRE_ItemGrid* other) const {
  if (!other) return false;
  // Copies cells up to this grid's own capacity; cells beyond it and the other grid's limits stay
  // as they were.
  for (int n = 1; n <= Capacity && n <= kMaxCells; ++n)
    other->Cells[static_cast<size_t>(n)] = Cells[static_cast<size_t>(n)];
  return true;
}
