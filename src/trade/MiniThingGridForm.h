#pragma once
// The paid extra bag's window `TRe_MiniThingGridForm`: the player's 25 value-added slots in a
// 5 x 5 grid. Every move between it and the bag, and inside it, is a request of major 68
// checked here first; only the server's answer of the same sub-code changes the slots. While
// the player's extra-bag flag is clear, items can only be taken out.
#include <cstdint>
#include <vector>

#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_Thing.h"
#include "items/RE_ItemGridForm.h"

class TRe_MiniThingGridForm : public TRe_ItemGridForm {
 public:
  static constexpr int32_t kWidth = 209;
  static constexpr int32_t kHeight = 287;
  static constexpr int kSlots = 25;
  static constexpr uint8_t kRole = 15;
  static constexpr uint8_t kMajor = 68;

  // A record of 68/4: the slot and what it holds.
  struct TContentRecord {
    uint8_t Slot = 0;
    TItemRecordFields Item;
  };

  TRe_MiniThingGridForm();

  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;
  // Hidden, and a waiting event goes on.
  void Hide() override;
  void BeginItemDrag(TSe_GrBasic* Sender) override;
  // A drag out of an extra-bag cell ends here.
  void DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) override;

  // The grid and the 25 cells from the player's slots.
  void RefreshCells() { RefreshGrid(true); }
  void RefreshGrid(bool cells);

  // Bag -> extra bag (68/3), extra bag -> bag (68/1), inside the extra bag (68/2): true when
  // the request went out. With `search`, a target where the quantity does not fit gives way
  // to its first keypad neighbour where it all does.
  bool StoreItem(int bagSlot, int extraSlot, bool search, int count);
  bool TakeOut(int extraSlot, int bagSlot, bool search, int count);
  bool MoveInside(int fromSlot, int toSlot, bool search, int count);

  // The server's answers; a slot outside 1..25 (extra bag) or 1..50 (bag) changes nothing, and
  // a removal that fails adds nothing.
  void RevTakeOut(int extraSlot, int bagSlot, int count);
  void RevMoveInside(int fromSlot, int toSlot, int count);
  void RevPutIn(int bagSlot, int extraSlot, int count);
  void RevContents(const std::vector<TContentRecord>& records);

  // The extra-bag flag: clear, the bag only takes out.
  static bool TakeOutOnly();

  uint8_t MoveFrom = 0;
  uint8_t MoveTo = 0;
  uint8_t MoveCount = 0;
  int32_t RestrainPic = -1;

 private:
  int Destination(const TRE_ItemGrid& grid, uint32_t rows, uint16_t itemId, int to, int count,
                  int ignore, bool search) const;
  bool Send(uint8_t sub, int from, int to, int count);
};

extern TRe_MiniThingGridForm* Re_MiniThingGridForm;

// What an extra-bag slot holds (empty outside 1..25).
TSlotHolding ExtraBagHolding(uint8_t slot);
