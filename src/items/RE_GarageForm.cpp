/*
 * Shows the player's storeroom array in a grid window and asks the server to move items. A request
 * goes from StoreItem, MoveInWarehouse or TakeOut through Destination, which looks for room in the
 * target grid, to Send, which leaves the numbers in the window's fields for the message builder.
 * Those calls leave the array as it is; AddItemAt and RemoveAt change it, together with Grid.
 * While a window is visible, Render rebuilds its cells and Grid from the array, so Grid is a
 * working copy. A smaller window shows the first 25 slots the same way.
 */
#include "items/RE_GarageForm.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Ctrl.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"

TRe_GarageForm* Re_GarageForm = nullptr;
TRe_ThingGrid25Form* Re_ThingGrid25Form = nullptr;

namespace {

constexpr int32_t kDisplayWidth = 800;
constexpr int32_t kDisplayHeight = 600;
constexpr int32_t kGarageWidth = 209;
constexpr int32_t kGarageHeight = 461;
constexpr int32_t kGrid25Height = 287;
constexpr uint8_t kWarehouseRole = 11;
constexpr uint8_t kGrid25Role = 15;
constexpr int kGrid25Cells = 25;
constexpr uint8_t kStoreRequest = 7;
constexpr uint8_t kGarageFormMoveRequest = 8;
constexpr uint8_t kTakeOutRequest = 9;
constexpr int32_t kGarageFormGainNoticeMs = 1500;

// Null until PlayerStores exists, so each caller here tests the result before indexing it.
TThingStore<kBagSlots>* Warehouse() {
  return PlayerStores != nullptr ? &PlayerStores->Storeroom : nullptr;
}

// The cells of `count` slots of the warehouse array, and the grid's places.
void FillCells(TRe_ItemGridForm& window, int count, bool withItems) {
  // The grid is rebuilt from nothing because PlaceItem adds to the count already in a cell:
  // without the clear, a stack of 3 would stand as 6 after the second frame, stack limit
  // permitting.
  window.Grid.Clear();
  TThingStore<kBagSlots>* store = Warehouse();
  if (store == nullptr) return;
  for (int slot = 1; slot <= count; ++slot) {
    const TThing& thing = (*store)[slot];
    TCY_EquipImage& cell = *window.Cells[static_cast<size_t>(slot)];
    int32_t pic = thing.IconIndex;
    if (FItem != nullptr && thing.ItemId != 0 && pic == -1) pic = FItem->GetIconIndex(thing.ItemId);
    cell.PicIndex = thing.ItemId != 0 ? pic : -1;
    if (withItems) {
      cell.ItemId = thing.ItemId;
      cell.Condition = thing.Condition;
      cell.Attr2 = thing.Attr2;
      cell.Attr3 = thing.Attr3;
      cell.Enabled = thing.ItemId != 0 && thing.Count != 0;
    }
    // An item with a count of 0 is treated as empty too: it is not placed in the grid, so its
    // cells stay free for others.
    if (thing.ItemId == 0 || thing.Count == 0) {
      cell.Hint.clear();
      cell.Count = 0;
      cell.Width = 32;
      cell.Height = 32;
      continue;
    }
    const TRE_ItemGrid::Size size = window.Grid.GetItemSize(thing.ItemId);
    // Each grid cell counts 34 pixels, less 2 at the end: an item 2 wide and 3 high gives 66 by
    // 100.
    cell.Width = 34 * std::clamp(size.Width, 1, 5) - 2;
    cell.Height = 34 * std::clamp(size.Height, 1, 10) - 2;
    cell.Hint = thing.GetName();
    cell.ItemId = thing.ItemId;
    cell.Count = thing.Count;
    // PlaceItem takes the slot by reference and may write to it, so it gets a copy and not the
    // loop counter.
    int place = slot;
    window.Grid.PlaceItem(thing.ItemId, thing.Count, place);
  }
}

}  // namespace

// --- the warehouse window ---

TRe_GarageForm::TRe_GarageForm() {
  Name = "Form_Garage";
  IconPic = CachePicIndex("Icon_WareHouse_1");
  // Centred on the display: (800 - 209) / 2 gives x 295 and (600 - 461) / 2 gives y 69, both
  // rounded down.
  SetPicture("Form_Garage_1", (kDisplayWidth - kGarageWidth) / 2,
             (kDisplayHeight - kGarageHeight) / 2, kGarageWidth, kGarageHeight, false, 0, 0,
             kGarageWidth, kGarageHeight);
  Width = kGarageWidth;
  Height = kGarageHeight;
  PixelHit = true;
  for (int slot = 1; slot <= kCells; ++slot)
    Cells[static_cast<size_t>(slot)]->SetRole(kWarehouseRole, 255);
  LayoutCells(19, 74);
  CloseButton = MakePictureButton(*this, "Btn_Close_1", (kGarageWidth - 56) / 2, 425, 56, 20,
                                  [this] { Hide(); });
  SmallClose = MakePictureButton(*this, "Btn_Close_s_1", 159, 26, 18, 18, [this] { Hide(); });
  Visible = false;
}

void TRe_GarageForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // The base render runs before the refill, so it still works with the cells as the previous frame
  // left them. A hidden window does neither, and its Grid gets no rebuild.
  TRe_ItemGridForm::Render(Input);
  RefreshCells();
}

void TRe_GarageForm::RefreshCells() {
  FillCells(*this, kCells, false);
}

std::vector<TRe_ItemGridForm::TFrame> TRe_GarageForm::WarehouseFrames() const {
  std::vector<TFrame> frames;
  const TThingStore<kBagSlots>* store = Warehouse();
  if (store == nullptr || FItem == nullptr) return frames;
  for (int slot = 1; slot <= kCells; ++slot) {
    const TThing& thing = (*store)[slot];
    if (thing.ItemId == 0 || thing.Count < 1) continue;
    const int32_t index = FItem->IndexOfId(thing.ItemId);
    if (index == 0) continue;
    const TItemRecord record = FItem->Record(index);
    const int w = record.Width;
    const int h = record.Height;
    // Single-cell items need no frame, and a side longer than 5 gets none: 1 by 2 passes, 1 by 6
    // does not.
    if ((w <= 1 && h <= 1) || w < 1 || w > 5 || h < 1 || h > 5) continue;
    frames.push_back({slot, GridFramePic(1, w, h)});
  }
  return frames;
}

void TRe_GarageForm::Draw() {
  TRe_ItemGridForm::Draw();
  const TPoint at = GetScreenPos();
  if (IconPic != -1 && CachePicDB != nullptr)
    CachePicDB->DrawPic(IconPic, at.X + 75, at.Y + 11, true, 0);
  for (const TFrame& frame : WarehouseFrames()) {
    if (frame.Picture == -1 || CachePicDB == nullptr) continue;
    const TPoint cell = Cells[static_cast<size_t>(frame.Slot)]->GetScreenPos();
    CachePicDB->DrawPic(frame.Picture, cell.X, cell.Y, true, 0);
  }
}

int TRe_GarageForm::Destination(const TRE_ItemGrid& grid, uint16_t itemId, int to, int count,
                                int ignore, bool search) const {
  if (itemId == 0 || count < 1) return 0;
  // The units must fit all together; a partial fit counts as a failure. FitsAt gives at most 1 for
  // an item that does not stack, so asking for 2 of those finds no place.
  if (to >= 1 && to <= kCells && grid.FitsAt(to, itemId, count, ignore) == count) return to;
  if (!search) return 0;
  for (int direction = 1; direction <= 9; ++direction) {
    if (direction == 5) continue;
    const int cell = GridNeighbourCell(to, GridLines(1, 10), GridLines(1, 5), direction);
    // A neighbour equal to `to` is passed over, as that place has just failed.
    if (cell < 1 || cell > kCells || cell == to) continue;
    if (grid.FitsAt(cell, itemId, count, ignore) == count) return cell;
  }
  return 0;
}

bool TRe_GarageForm::Send(uint8_t sub, int from, int to, int count) {
  // The message builder reads these fields from the window, so they must be set before SedMessage.
  // Each goes out as one byte; a count of 300 is sent as 255.
  MoveFrom = static_cast<uint8_t>(from);
  MoveTo = static_cast<uint8_t>(to);
  MoveCount = static_cast<uint8_t>(std::clamp(count, 0, 255));
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, sub, 0);
  return true;
}

bool TRe_GarageForm::StoreItem(int bagSlot, int warehouseSlot, bool search, int count) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(bagSlot)) return false;
  const uint16_t itemId = PlayerStores->Bag[bagSlot].ItemId;
  // An empty bag slot has item 0, for which Destination returns 0, so no request goes out.
  const int to = Destination(Grid, itemId, warehouseSlot, count, 0, search);
  return to != 0 && Send(kStoreRequest, bagSlot, to, count);
}

bool TRe_GarageForm::MoveInWarehouse(int fromSlot, int toSlot, bool search, int count) {
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(fromSlot)) return false;
  const uint16_t itemId = PlayerStores->Storeroom[fromSlot].ItemId;
  // The source slot is ignored so that an item's own cells do not block it: a 2 by 2 item that
  // does not stack, moving from slot 1 to slot 2, overlaps itself in cells 2 and 7.
  const int to = Destination(Grid, itemId, toSlot, count, fromSlot, search);
  return to != 0 && Send(kGarageFormMoveRequest, fromSlot, to, count);
}

bool TRe_GarageForm::TakeOut(int warehouseSlot, int bagSlot, bool search, int count) {
  // The bag slot is checked as well because it may be sent unchanged when no place is found.
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(warehouseSlot) ||
      BagWindow == nullptr || !TThingStore<kBagSlots>::Holds(bagSlot)) {
    return false;
  }
  const uint16_t itemId = PlayerStores->Storeroom[warehouseSlot].ItemId;
  // A destination of 0 does not stop a take-out, unlike the other two moves, so an empty source
  // has to be turned away here.
  if (itemId == 0) return false;
  const int to = Destination(BagWindow->Grid, itemId, bagSlot, count, 0, search);
  // The server judges a take-out that finds no place itself.
  return Send(kTakeOutRequest, warehouseSlot, to != 0 ? to : bagSlot, count);
}

void TRe_GarageForm::AddItemAt(uint16_t itemId, int count, uint8_t notify,
                               const TItemAttributes& attributes, int slot) {
  TThingStore<kBagSlots>* store = Warehouse();
  if (store == nullptr || slot < 0 || slot > kCells) return;
  // Slot 0 asks for the first wholly free block; an existing stack of the item is not topped up
  // this way.
  if (slot == 0) slot = Grid.FindFreeSlot(itemId);
  if (slot == 0) return;
  // The grid must accept all the units before the array is written, so a refused item leaves the
  // array as it was.
  if (Grid.PlaceItem(itemId, count, slot) != count) return;
  (*store)[slot].SetItem(itemId, count, attributes);
  if (notify == 1 && FItem != nullptr) {
    SystemNotice("得到 "_b5 + std::to_string(count) + " 個 "_b5 + FItem->GetName(itemId),
                 kGarageFormGainNoticeMs);
  }
}

void TRe_GarageForm::AddItem(uint16_t itemId, int count, uint8_t notify,
                             const TItemAttributes& attributes) {
  AddItemAt(itemId, count, notify, attributes, 0);
}

void TRe_GarageForm::RemoveItem(uint16_t itemId, int count) {
  // Works on the first slot holding the item; a count larger than that stack is not carried on to
  // another.
  const int slot = FindItemSlot(itemId, 1);
  if (slot != 0) RemoveAt(slot, count);
}

void TRe_GarageForm::RemoveAt(int slot, int count) {
  TThingStore<kBagSlots>* store = Warehouse();
  if (store == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return;
  // Lowering the grid along with the array lets a following AddItemAt find the freed cells even
  // while the window is hidden and Render rebuilds nothing.
  Grid.RemoveItem(slot, count);
  (*store)[slot].TakeCount(count);
}

int TRe_GarageForm::FindItemSlot(uint16_t itemId, int firstSlot) const {
  const TThingStore<kBagSlots>* store = Warehouse();
  if (store == nullptr || firstSlot > kCells) return 0;
  for (int slot = std::max(firstSlot, 1); slot <= kCells; ++slot) {
    if ((*store)[slot].ItemId == itemId && (*store)[slot].Count != 0) return slot;
  }
  return 0;
}

// --- the 25-cell window ---

TRe_ThingGrid25Form::TRe_ThingGrid25Form() {
  Name = "Form_ThingGrid5x5";
  // FitsAt and FindFreeSlot refuse a block with a cell number above Capacity: an item 2 high at
  // slot 21 is turned down because its second row needs cell 26.
  Grid.Capacity = kGrid25Cells;
  SetPicture("Form_ThingGrid5x5_1", kDisplayWidth - kGarageWidth, 100, kGarageWidth, kGrid25Height,
             false, 0, 0, kGarageWidth, kGrid25Height);
  Width = kGarageWidth;
  Height = kGrid25Height;
  PixelHit = false;
  MakePictureButton(*this, "Btn_Close_1", (kGarageWidth - 56) / 2, 254, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 159, 26, 18, 18, [this] { Hide(); });
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage& cell = *Cells[static_cast<size_t>(slot)];
    if (slot <= kGrid25Cells) {
      cell.SetRole(kGrid25Role, 255);
    } else {
      // The cells past 25 exist in the base form and are only hidden; FillCells does not reach
      // them here.
      cell.Visible = false;
    }
  }
  LayoutCells(19, 74);
  Visible = false;
}

void TRe_ThingGrid25Form::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  TRe_ItemGridForm::Render(Input);
  RefreshCells();
}

void TRe_ThingGrid25Form::RefreshCells() {
  // True also copies condition and attributes into the cells and sets their enabled flag, which
  // the warehouse window does without.
  FillCells(*this, kGrid25Cells, true);
}

// --- joining the program ---

void InstallGarageMessages(TFConnect& connect) {
  for (const uint8_t sub : {kStoreRequest, kGarageFormMoveRequest, kTakeOutRequest}) {
    // One builder serves all three requests; the sub-code alone tells whether the two slots belong
    // to the bag or the warehouse. The order of the writes is the message's layout.
    connect.RegisterBuilder(kHomeMajor, sub, [](TMessageWriter& m, uint8_t, int32_t) {
      if (Re_GarageForm == nullptr) return false;
      m.Byte(Re_GarageForm->MoveFrom);
      m.Byte(Re_GarageForm->MoveTo);
      m.Byte(Re_GarageForm->MoveCount);
      m.Word(Re_GarageForm->UtensilNumber);
      return true;
    });
  }
}

void InstallGarageWindows() {
  // The maker hands ownership to its caller and keeps a plain pointer in the global; the second
  // callback clears that pointer, which the null checks elsewhere rely on.
  SetLoaderMaker("TRe_GarageForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                  auto window = std::make_unique<TRe_GarageForm>();
                                                  Re_GarageForm = window.get();
                                                  return window;
                                                },
                                                [] { Re_GarageForm = nullptr; }});
  SetLoaderMaker("TRe_ThingGrid25Form", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                       auto window =
                                                           std::make_unique<TRe_ThingGrid25Form>();
                                                       Re_ThingGrid25Form = window.get();
                                                       return window;
                                                     },
                                                     [] { Re_ThingGrid25Form = nullptr; }});
  JoinGarageSeams();
  // A new scene starts with the warehouse hidden and its grid empty.
  FlowSteps.EnterScene.Add(TEnterSceneStep::kSkillAndItemWindows, [] {
    if (Re_GarageForm == nullptr) return;
    Re_GarageForm->Hide();
    // A hidden window does not rebuild its grid, so without this the previous scene's marks would
    // still block places.
    Re_GarageForm->Grid.Clear();
  });
}

void JoinGarageSeams() {
  // These entries look up the stores and the window when called, so they can be joined before the
  // window is made and still work after it is replaced.
  ThrowThingNeighbours.WarehouseSlot = [](uint8_t slot) {
    if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return TSlotHolding{};
    const TThing& thing = PlayerStores->Storeroom[slot];
    return TSlotHolding{thing.ItemId, thing.Count};
  };
  // A drop moves one unit with a place search; the count box moves what was entered.
  ThrowThingNeighbours.WarehouseStore = [](uint8_t source, uint8_t target, int count) {
    if (Re_GarageForm != nullptr) Re_GarageForm->StoreItem(source, target, true, count);
  };
  ThrowThingNeighbours.WarehouseMove = [](uint8_t source, uint8_t target, int count) {
    if (Re_GarageForm != nullptr) Re_GarageForm->MoveInWarehouse(source, target, true, count);
  };
  ThrowThingNeighbours.WarehouseTakeOut = [](uint8_t source, uint8_t target, int count) {
    if (Re_GarageForm != nullptr) Re_GarageForm->TakeOut(source, target, true, count);
  };
}
