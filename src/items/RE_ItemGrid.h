#pragma once
// Which cells of an item grid an item takes up: 5 columns by 10 rows (5 by 5 for the small
// kind), cell number = column + 5 x row, columns 1..5 and rows from 0, so that cells and
// slots share one numbering. An item covers the width x height block (from the item table)
// named by its top-left cell, its head slot; a small stackable item shares its one cell up
// to the stack limit. The grid only keeps count: it draws and sends nothing.
#include <array>
#include <cstddef>
#include <cstdint>

class TFItem;

class TRE_ItemGrid {
 public:
  struct Cell {
    uint8_t Owner = 0;  // head slot of the block that covers the cell; 0 free
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    bool operator==(const Cell&) const = default;
  };
  struct Block {
    int FirstColumn = 0;
    int LastColumn = 0;
    int FirstRow = 0;
    int LastRow = 0;
  };
  struct Size {
    int Width = 1;
    int Height = 1;
  };

  static constexpr int kMaxCells = 50;

  // `capacity` 25 makes the small kind; anything else the 50-cell one.
  TRE_ItemGrid(const TFItem* itemTable, uint8_t stackLimit, uint8_t capacity);

  void Clear();
  void SetItemTable(const TFItem* itemTable) { ItemTable = itemTable; }
  // Width and height in cells; 1 x 1 for an unknown id or a size of 0.
  Size GetItemSize(uint16_t itemId, const TFItem* itemTable = nullptr) const;
  static Block SlotToBlock(int slot, Size size);
  void FillBlock(const Block& block, uint8_t owner, uint8_t count, uint16_t itemId);
  bool IsStackable(uint16_t itemId) const;
  // How many of `count` units go into the block at `slot`; 0 when it does not fit. The cells
  // of the block headed by `ignoreSlot` count as free (a move inside the grid).
  int FitsAt(int slot, uint16_t itemId, int count, int ignoreSlot) const;
  // The first slot from `firstSlot` on whose whole block is free; 0 when none or the id is
  // unknown.
  int FindFreeSlot(uint16_t itemId, int firstSlot = 1) const;
  // The first slot from `firstSlot` on where all `count` units fit; 0 when none.
  int FindPlaceFor(uint16_t itemId, int count, int firstSlot) const;
  // Places units at `slot` (found first when 0) and answers how many were placed.
  int PlaceItem(uint16_t itemId, int count, int& slot);
  // Takes units out of the block headed by `slot`; false when it holds nothing or is no head.
  bool RemoveItem(int slot, int count);
  bool CopyTo(TRE_ItemGrid* other) const;

  const Cell& At(int cell) const { return Cells[static_cast<size_t>(InRange(cell) ? cell : 0)]; }
  static bool InRange(int cell) { return cell >= 0 && cell <= kMaxCells; }

  uint8_t Capacity = 50;
  std::array<Cell, kMaxCells + 1> Cells{};
  const TFItem* ItemTable = nullptr;
  uint8_t StackLimit = 50;
  uint8_t FirstColumn = 1;
  uint8_t LastColumn = 5;
  uint8_t FirstRow = 0;
  uint8_t LastRow = 9;

 private:
  bool Known(uint16_t itemId) const;
  bool InsideGrid(const Block& block) const;
};

// The bag's grid, made by the loader; the bag, its windows and its requests share it.
extern TRE_ItemGrid* ItemGrid;
