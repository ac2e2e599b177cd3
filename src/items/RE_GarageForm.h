#pragma once
// The home warehouse's window: the 50 slots of the player's warehouse array in the item grid
// with warehouse cells. It only asks: every move is a request of major 62, and the server's
// utensil messages call back into it to add or take items; the cells follow the array on
// the next frame. The 25-cell window of the same family over the first 25 slots is made
// with the others and shown by nothing.
#include <cstdint>

#include "items/DZ_Thing.h"
#include "items/RE_ItemGridForm.h"

class TFConnect;

class TRe_GarageForm : public TRe_ItemGridForm {
 public:
  TRe_GarageForm();

  // The base render (no bag mirror for warehouse cells), then the cells from the array.
  void Render(TSe_HInputDevice& Input) override;
  // The base draw, the icon, the frames of the large items.
  void Draw() override;

  virtual void RefreshCells();

  // Bag -> warehouse (62/7), inside the warehouse (62/8), warehouse -> bag (62/9): true when
  // the request went out. With `search` a destination where the units do not fit gives way
  // to its first neighbour where they do; a take-out with no such neighbour still goes to
  // the first destination.
  bool StoreItem(int bagSlot, int warehouseSlot, bool search, int count);
  bool MoveInWarehouse(int fromSlot, int toSlot, bool search, int count);
  bool TakeOut(int warehouseSlot, int bagSlot, bool search, int count);

  // The server puts items into the warehouse (at `slot`, or where they fit when 0) or takes
  // them out; slots outside 1..50 change nothing.
  void AddItemAt(uint16_t itemId, int count, uint8_t notify, const TItemAttributes& attributes,
                 int slot);
  void AddItem(uint16_t itemId, int count, uint8_t notify, const TItemAttributes& attributes);
  void RemoveItem(uint16_t itemId, int count);
  void RemoveAt(int slot, int count);
  // The first slot from `firstSlot` (1 when 0, none above 50) holding the item; 0 when none.
  int FindItemSlot(uint16_t itemId, int firstSlot) const;

  // The frames the window draws over its large items: (slot, frame picture).
  std::vector<TFrame> WarehouseFrames() const;

  int32_t IconPic = -1;
  uint16_t UtensilNumber = 0;
  uint8_t MoveFrom = 0;
  uint8_t MoveTo = 0;
  uint8_t MoveCount = 0;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* SmallClose = nullptr;

 private:
  // Where `count` units of the source's item go: the destination, or with `search` its first
  // neighbour that takes them all; 0 when none.
  int Destination(const TRE_ItemGrid& grid, uint16_t itemId, int to, int count, int ignore,
                  bool search) const;
  bool Send(uint8_t sub, int from, int to, int count);
};

class TRe_ThingGrid25Form : public TRe_ItemGridForm {
 public:
  TRe_ThingGrid25Form();
  void Render(TSe_HInputDevice& Input) override;
  virtual void RefreshCells();
};

extern TRe_GarageForm* Re_GarageForm;
extern TRe_ThingGrid25Form* Re_ThingGrid25Form;

// The windows' makers, the count box's and the drop rules' warehouse entries, and the
// scene entry that hides the warehouse and clears its grid.
void InstallGarageWindows();
// The count box's and the drop rules' warehouse entries.
void JoinGarageSeams();
// Requests 62/7, 8 and 9.
void InstallGarageMessages(TFConnect& connect);
