/*
 * Shows the player's value-added slots as a grid, turns drops into move requests and applies the
 * server's answers. A drag started here ends in DropOnGrid, which works out the slot for the
 * block's top left cell and calls TakeOut or MoveInside; these test the fit through Destination
 * and hand the move to Send. The slots in PlayerStores change in the Rev methods, not when a
 * request is sent. Grid is just an occupancy map derived from those slots, so RefreshGrid has to
 * run before a fit is tested against it.
 */
#include "trade/MiniThingGridForm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "items/CY_EquipImage.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRules.h"
#include "items/RE_ItemGrid.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_procedures.h"
#include "ui/ui_display.h"

TRe_MiniThingGridForm* Re_MiniThingGridForm = nullptr;

namespace {

constexpr int32_t kMiniScreenWidth = 800;
constexpr uint8_t kMiniBagRole = 1;
constexpr uint8_t kMiniTakeOutSub = 1;
constexpr uint8_t kMiniMoveSub = 2;
constexpr uint8_t kMiniStoreSub = 3;
// A cell is 32 pixels wide with a 2-pixel gap, so a block of n cells measures 34 * n - 2 pixels:
// 32 for one cell, 66 for two.
constexpr int kMiniPitch = 34;

// Null as long as there are no player stores. Callers test the result first, and a non-null result
// also proves that PlayerStores itself may be used.
TThingStore<kValueAddedSlots>* MiniValueAdded() {
  return PlayerStores != nullptr ? &PlayerStores->ValueAdded : nullptr;
}

// Slots count from 1; 0 is free to mean "no slot", as in the result of Destination.
bool MiniExtraSlot(int slot) {
  return slot >= 1 && slot <= TRe_MiniThingGridForm::kSlots;
}

bool MiniBagSlot(int slot) {
  return slot >= 1 && slot <= kBagSlots;
}

// Takes `count` pieces out of an extra slot; false (nothing taken) unless it holds them all.
bool MiniTakeFromExtra(int slot, int count) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniExtraSlot(slot) || count < 1) return false;
  TThing& t = (*store)[slot];
  // The whole quantity is checked before anything is removed, so a request for 5 from a stack of 3
  // leaves all 3 in place.
  if (t.ItemId == 0 || t.Count < count) return false;
  return t.TakeCount(count) == count;
}

}  // namespace

TRe_MiniThingGridForm::TRe_MiniThingGridForm() {
  Name = "TRe_MiniThingGridForm";
  Grid.Capacity = kSlots;
  Grid.LastRow = 4;
  // The left edge is 800 - 209 = 591, which puts the window flush with the right side of an
  // 800-pixel screen.
  SetPicture("Form_ThingGrid5x5_1", kMiniScreenWidth - kWidth, 100, kWidth, kHeight, false, 0, 0,
             kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  RestrainPic = CachePicIndex("Panel_RestrainBank_1");
  MakePictureButton(*this, "Btn_Close_1", (kWidth - 56) / 2, 254, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 159, 26, 18, 18, [this] { Hide(); });
  // The base form has more cells than this window has slots. Cells 1 to 25 get this window's role,
  // by which DropOnGrid recognises them; the rest are hidden.
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage& cell = *Cells[static_cast<size_t>(slot)];
    if (slot <= kSlots) {
      cell.SetRole(kRole, 255);
    } else {
      cell.Visible = false;
    }
  }
  LayoutCells(19, 74);
  Visible = false;
}

// Without a player the answer is true as well, so storing and moving stay barred until the flag
// can be read.
bool TRe_MiniThingGridForm::TakeOutOnly() {
  return g_Player == nullptr || !g_Player->Effects.ExtraSpaceOn;
}

// The cells are refilled from the slots on each render of a shown window, so the Rev methods need
// not touch the cells themselves.
void TRe_MiniThingGridForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  TRe_ItemGridForm::Render(Input);
  RefreshCells();
}

void TRe_MiniThingGridForm::Hide() {
  TRe_ItemGridForm::Hide();
  if (EventManage != nullptr) EventManage->RequestEventCheck();
}

// With `cells` false just the occupancy map is rebuilt, which is what the move checks need; with
// true the cell pictures, sizes and hints follow too. The item table is set first because the size
// lookup below depends on it.
void TRe_MiniThingGridForm::RefreshGrid(bool cells) {
  Grid.SetItemTable(FItem);
  Grid.Clear();
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  for (int slot = 1; slot <= kSlots; ++slot) {
    TCY_EquipImage& cell = *Cells[static_cast<size_t>(slot)];
    // With no store each slot is read as this empty thing, so old pictures are cleared instead of
    // staying on screen.
    const TThing empty;
    const TThing& thing = store != nullptr ? (*store)[slot] : empty;
    if (thing.ItemId == 0 || thing.Count == 0) {
      if (cells) {
        cell.PicIndex = -1;
        cell.ItemId = 0;
        cell.Count = 0;
        cell.Hint.clear();
        // Back to one cell, or a cell that last showed a larger item would keep that item's area.
        cell.Width = 32;
        cell.Height = 32;
      }
      continue;
    }
    const TRE_ItemGrid::Size size = Grid.GetItemSize(thing.ItemId);
    if (cells) {
      int32_t pic = thing.IconIndex;
      // An icon of -1 in the slot means it has none of its own, and the item table's icon is used.
      if (pic == -1 && FItem != nullptr) pic = FItem->GetIconIndex(thing.ItemId);
      cell.PicIndex = pic;
      // The clamp keeps a block between one cell and the full five: a width of 2 gives 34 * 2 - 2
      // = 66 pixels, a width of 0 gives 32, and anything above 5 gives 168.
      cell.Width = kMiniPitch * std::clamp(size.Width, 1, 5) - 2;
      cell.Height = kMiniPitch * std::clamp(size.Height, 1, 5) - 2;
      cell.ItemId = thing.ItemId;
      cell.Count = thing.Count;
      cell.Condition = thing.Condition;
      cell.Attr2 = thing.Attr2;
      cell.Attr3 = thing.Attr3;
      cell.Hint = thing.GetName();
    }
    // PlaceItem gets a copy, so the loop counter stays untouched whatever the call does with its
    // argument.
    int place = slot;
    Grid.PlaceItem(thing.ItemId, thing.Count, place);
  }
}

void TRe_MiniThingGridForm::Draw() {
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  if (Twb_MemSur* back = DrawableBackSurface()) {
    const std::string title = "加值物品欄"_b5;
    TTextStyle style;
    style.Foreground = TextColor;
    // Centred by byte count at 6 pixels a byte: the five Big5 characters are 10 bytes, so the
    // title is taken as 60 pixels wide and starts at (209 - 60) / 2 = 74.
    DrawText(*back, at.X + (Width - static_cast<int32_t>(title.size()) * 6) / 2, at.Y + 12, title,
             style);
  }
  if (CachePicDB == nullptr) return;
  if (TakeOutOnly() && RestrainPic != -1) {
    // The restriction picture is laid from the first cell's corner, after the base form has drawn
    // and before the frames below.
    const TPoint first = Cells[1]->GetScreenPos();
    CachePicDB->DrawPic(RestrainPic, first.X, first.Y, true, 0);
  }
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || FItem == nullptr) return;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const TThing& thing = (*store)[slot];
    if (thing.ItemId == 0 || thing.Count == 0 || !Cells[static_cast<size_t>(slot)]->Visible)
      continue;
    const TRE_ItemGrid::Size size = Grid.GetItemSize(thing.ItemId);
    // A single-cell item needs no frame, and sizes beyond 5 in either direction are skipped.
    if ((size.Width <= 1 && size.Height <= 1) || size.Width > 5 || size.Height > 5) continue;
    const int32_t frame = GridFramePic(1, size.Width, size.Height);
    if (frame == -1) continue;
    const TPoint cell = Cells[static_cast<size_t>(slot)]->GetScreenPos();
    CachePicDB->DrawPic(frame, cell.X, cell.Y, true, 0);
  }
}

// Returns the slot that takes the full `count`, or 0. The wanted slot is tried first and its
// neighbours only with `search`. `ignore` names a slot whose own item does not count as an
// obstacle; 0 ignores nothing.
int TRe_MiniThingGridForm::Destination(const TRE_ItemGrid& grid, uint32_t rows, uint16_t itemId,
                                       int to, int count, int ignore, bool search) const {
  if (itemId == 0 || count < 1) return 0;
  if (grid.FitsAt(to, itemId, count, ignore) == count) return to;
  if (!search) return 0;
  for (int direction = 1; direction <= 9; ++direction) {
    // Direction 5 is the centre of the keypad, the wanted cell itself, which has already failed.
    if (direction == 5) continue;
    const int cell = GridNeighbourCell(to, rows, GridLines(1, 5), direction);
    if (cell == 0) continue;
    if (grid.FitsAt(cell, itemId, count, ignore) == count) return cell;
  }
  return 0;
}

// The message call receives just the major and the sub-code, so the slots and the count are left
// in the three Move fields beforehand. The casts rely on the callers' range checks.
bool TRe_MiniThingGridForm::Send(uint8_t sub, int from, int to, int count) {
  MoveFrom = static_cast<uint8_t>(from);
  MoveTo = static_cast<uint8_t>(to);
  MoveCount = static_cast<uint8_t>(count);
  if (FConnect != nullptr) FConnect->SedMessage(kMajor, sub, 0);
  return true;
}

bool TRe_MiniThingGridForm::StoreItem(int bagSlot, int extraSlot, bool search, int count) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniBagSlot(bagSlot) || !MiniExtraSlot(extraSlot) || count < 1 ||
      count > kStackLimit || TakeOutOnly())
    return false;
  const TThing& from = PlayerStores->Bag[bagSlot];
  // The map may be older than the slots, so it is rebuilt before the fit test.
  RefreshGrid(false);
  const int to = Destination(Grid, GridLines(1, 5), from.ItemId, extraSlot, count, 0, search);
  if (to == 0) return false;
  // The stack limit is tested against the slot Destination chose, which can be a neighbour of the
  // one asked for. An empty bag slot never gets this far, since item 0 yields no destination.
  const TThing& there = (*store)[to];
  if (from.Count < count || there.Count + count > kStackLimit) return false;
  return Send(kMiniStoreSub, bagSlot, to, count);
}

// TakeOutOnly is not asked here, because taking out stays allowed while the flag is clear. The fit
// is tested on the bag window's own grid, with ten lines instead of five.
bool TRe_MiniThingGridForm::TakeOut(int extraSlot, int bagSlot, bool search, int count) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniBagSlot(bagSlot) || !MiniExtraSlot(extraSlot) || count < 1 ||
      count > kStackLimit || ItemGrid == nullptr)
    return false;
  const TThing& from = (*store)[extraSlot];
  const int to = Destination(*ItemGrid, GridLines(1, 10), from.ItemId, bagSlot, count, 0, search);
  if (to == 0) return false;
  if (from.Count < count || PlayerStores->Bag[to].Count + count > kStackLimit) return false;
  return Send(kMiniTakeOutSub, extraSlot, to, count);
}

bool TRe_MiniThingGridForm::MoveInside(int fromSlot, int toSlot, bool search, int count) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniExtraSlot(fromSlot) || !MiniExtraSlot(toSlot) || count < 1 ||
      count > kStackLimit || TakeOutOnly())
    return false;
  const TThing& from = (*store)[fromSlot];
  RefreshGrid(false);
  // The moved item's slot is ignored, so a block may shift onto cells it covers itself: a two-wide
  // item in slot 7 also fills 8 and can still move to 8.
  const int to = Destination(Grid, GridLines(1, 5), from.ItemId, toSlot, count, fromSlot, search);
  if (to == 0 || from.Count < count) return false;
  return Send(kMiniMoveSub, fromSlot, to, count);
}

void TRe_MiniThingGridForm::RevTakeOut(int extraSlot, int bagSlot, int count) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniExtraSlot(extraSlot) || !MiniBagSlot(bagSlot)) return;
  // A copy, not a reference: the item number and attributes are needed after the removal, which
  // may have emptied the slot.
  const TThing source = (*store)[extraSlot];
  if (!MiniTakeFromExtra(extraSlot, count)) return;
  AddItemToBag(source.ItemId, count, bagSlot, AttributesOf(source));
}

void TRe_MiniThingGridForm::RevMoveInside(int fromSlot, int toSlot, int count) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniExtraSlot(fromSlot) || !MiniExtraSlot(toSlot)) return;
  const TThing source = (*store)[fromSlot];
  if (!MiniTakeFromExtra(fromSlot, count)) return;
  (*store)[toSlot].SetItem(source.ItemId, count, AttributesOf(source));
}

void TRe_MiniThingGridForm::RevPutIn(int bagSlot, int extraSlot, int count) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniExtraSlot(extraSlot) || !MiniBagSlot(bagSlot) || count < 1) return;
  const TThing source = PlayerStores->Bag[bagSlot];
  if (source.ItemId == 0 || source.Count < count) return;
  // The bag gives up its pieces first, and the extra slot is filled only if exactly `count` came
  // out.
  if (TakeFromBagSlot(bagSlot, count) != count) return;
  (*store)[extraSlot].SetItem(source.ItemId, count, AttributesOf(source));
}

void TRe_MiniThingGridForm::RevContents(const std::vector<TContentRecord>& records) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr) return;
  // The records are the full contents: slots they don't name end up empty. The map is cleared as
  // well and gets its items back at the next RefreshGrid.
  for (int slot = 1; slot <= kSlots; ++slot) (*store)[slot].Clear();
  Grid.Clear();
  for (const TContentRecord& r : records) {
    if (!MiniExtraSlot(r.Slot)) continue;
    (*store)[r.Slot].PutListed(r.Item.ItemId, r.Item.Count, r.Item.Attributes);
  }
}

void TRe_MiniThingGridForm::BeginItemDrag(TSe_GrBasic*) {
  if (DragItem == nullptr) return;
  // The release handler is set at the start of each drag, so a drag begun in this window ends in
  // its DropOnGrid.
  DragItem->OnRelease = [this](TSe_DragItem& drag, TSe_GrBasic* target) {
    DropOnGrid(drag, target);
  };
  DragItem->DropDone = false;
}

void TRe_MiniThingGridForm::DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target) {
  auto* source = dynamic_cast<TCY_EquipImage*>(Drag.Source.get());
  auto* cell = dynamic_cast<TCY_EquipImage*>(Target);
  // The source cell was read above because the drag lets go of it here, before the early returns,
  // so a refused drop leaves no source behind either.
  Drag.Source = nullptr;
  if (Drag.PicIndex == -1 || !Drag.Visible || source == nullptr || source->Role != kRole ||
      cell == nullptr)
    return;
  const int from = source->Tag;
  const int to = cell->Tag;
  const uint16_t itemId = source->ItemId;
  // The grab point tells which cell of the block the mouse holds. Grabbed at (40, 70), gx is 1, gy
  // is 2 and the offset is 11; dropped on slot 13, the block's first cell belongs in slot 2.
  const int gx = Drag.GrabX / kMiniPitch;
  const int gy = Drag.GrabY / kMiniPitch;
  const int offset = 5 * gy + gx;
  if (cell->Role == kMiniBagRole) {
    if (PlayerStores == nullptr || !MiniBagSlot(to)) return;
    const TThing& there = PlayerStores->Bag[to];
    if (there.Count != 0 && there.ItemId != itemId) return;
    // In split mode the quantity menu takes over with the raw drop slot; otherwise a drop moves
    // one piece.
    if (item_rules::SplitMode()) {
      if (CY_ThrowThingNumMenu != nullptr)
        CY_ThrowThingNumMenu->OpenExtraBagTakeOut(static_cast<uint8_t>(from),
                                                  static_cast<uint8_t>(to));
      return;
    }
    // The block's first cell must be slot 1 or later: dropped on slot 3 with an offset of 5,
    // nothing is asked for.
    if (to >= offset + 1) TakeOut(from, to - offset, true, 1);
    return;
  }
  if (cell->Role != kRole) return;
  // Tested after the bag branch, so that dragging out to the bag still works in this state.
  if (TakeOutOnly()) return SystemNotice("此物品欄目前僅有取出的功能"_b5, 2000);
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniExtraSlot(to)) return;
  if ((*store)[to].Count != 0 && (*store)[to].ItemId != itemId) return;
  if (item_rules::SplitMode()) {
    if (CY_ThrowThingNumMenu != nullptr)
      CY_ThrowThingNumMenu->OpenExtraBagMove(static_cast<uint8_t>(from), static_cast<uint8_t>(to));
    return;
  }
  int target = to;
  if (cell == source) {
    // Dropped on its own block: the cell under the mouse, in 34-pixel steps from the cell.
    const TPoint at = cell->GetScreenPos();
    const int32_t mx = Drag.Left + Drag.GrabX;
    const int32_t my = Drag.Top + Drag.GrabY;
    if (mx < at.X || my < at.Y) return;
    // With the mouse 70 pixels right of the cell's left edge and on its first row, 70 / 34 = 2, so
    // a block in slot 6 gives target 8.
    target = from + 5 * ((my - at.Y) / kMiniPitch) + (mx - at.X) / kMiniPitch;
  }
  const int head = target - offset;
  if (head < 1 || head == from || !MiniExtraSlot(head)) return;
  RefreshGrid(false);
  // The exact slot must take the piece, so MoveInside finds its fit there before its neighbour
  // search comes into play.
  if (Grid.FitsAt(head, itemId, 1, from) < 1) return;
  MoveInside(from, head, true, 1);
}

// ---- the item windows' entries ----

TSlotHolding ExtraBagHolding(uint8_t slot) {
  TThingStore<kValueAddedSlots>* store = MiniValueAdded();
  if (store == nullptr || !MiniExtraSlot(slot)) return {};
  return {(*store)[slot].ItemId, (*store)[slot].Count};
}
