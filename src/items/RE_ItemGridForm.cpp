/*
 * Runs a window of 50 item cells in five columns, which shows the bag either directly or as a copy
 * of the bag window's cells. Rendering refreshes that copy unless the cells belong to a warehouse,
 * and drawing then lays frames over items larger than one cell. A press on a cell points the
 * shared drag item at this window, so that its release arrives in DropOnGrid. Single clicks go to
 * the fight or the hot-key bar, right clicks stop activities tied to the item.
 */
#include "items/RE_ItemGridForm.h"

#include "characters/FigureNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemWindowNeighbours.h"
#include "items/PlayerGathering.h"
#include "shell/DZ_Game.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/ui_display.h"

// The window whose cells the others mirror. While it is null, SyncFromBag leaves the cells as they
// are.
TRe_ItemGridForm* BagWindow = nullptr;
TItemWindowNeighbours ItemWindowNeighbours;

namespace {

constexpr uint16_t kCellTextColor = 0x0841;
constexpr uint8_t kRodKind = 107;
constexpr uint8_t kRemoteControlKind = 105;
constexpr uint32_t kCrossServerNoticeMs = 3000;

// Items a click hands to the fight or to the hot-key bar.
bool IsQuickUseItem(uint16_t itemId) {
  if (FItem == nullptr) return false;
  const uint8_t category = FItem->GetCategory(itemId);
  const uint8_t kind = FItem->GetKind(itemId);
  // In category 38 only two kinds qualify; in the categories below any kind does.
  if (category == 38) return kind == 25 || kind == 54;
  return category == 16 || category == 17 || category == 18 || category == 19 || category == 50 ||
         category == 52;
}

}  // namespace

TRe_ItemGridForm::TRe_ItemGridForm() : Grid(FItem, 50, 50) {
  for (int i = 0; i <= kCells; ++i) {
    auto* cell = TSe_GrBasic::Create<TCY_EquipImage>(*this);
    Cells[static_cast<size_t>(i)] = cell;
    cell->SetRole(1, 255);
    // Cell 0 exists only so that slot numbers can index the array directly; it stays hidden and
    // gets no handlers.
    if (i == 0) {
      cell->Visible = false;
      continue;
    }
    cell->Name = "ItemImage";
    cell->Tag = i;
    cell->Width = 32;
    cell->Height = 32;
    cell->SrcW = 32;
    cell->SrcH = 32;
    cell->TextColor = kCellTextColor;
    // The cell pointer is captured by value, since the loop variable is gone when the press comes.
    cell->OnMouseDown = [this, cell] { BeginItemDrag(cell); };
    cell->OnDblClickTag = [this](int32_t slot) { UseCellItem(slot); };
  }
  LayoutCells(0, 0);
  BlockPic = CachePicIndex("Item_Block");
}

// Places the cells row by row from X, Y: slot 7 is column 2 of the second row, one pitch right and
// one down. It also sets the size back to 32, which MirrorFrom may have changed.
void TRe_ItemGridForm::LayoutCells(int32_t X, int32_t Y) {
  for (int slot = 1; slot <= kCells; ++slot) {
    const int column = (slot - 1) % 5 + 1;
    const int row = (slot - 1) / 5;
    TCY_EquipImage& cell = *Cells[static_cast<size_t>(slot)];
    cell.SetPosition(X + (column - 1) * kPitch, Y + row * kPitch);
    cell.Width = 32;
    cell.Height = 32;
  }
}

void TRe_ItemGridForm::SwitchCompareOn() {
  for (int slot = 1; slot <= kCells; ++slot) Cells[static_cast<size_t>(slot)]->CompareSwitch = 1;
}

void TRe_ItemGridForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  TSe_FixedForm::Render(Input);
  // Warehouse cells hold their own contents, which a copy of the bag would overwrite.
  if (!WarehouseCells()) SyncFromBag();
}

std::vector<TRe_ItemGridForm::TFrame> TRe_ItemGridForm::BagFrames() const {
  std::vector<TFrame> frames;
  if (WarehouseCells() || StatusOnly() || PlayerStores == nullptr || FItem == nullptr) {
    return frames;
  }
  for (int slot = 1; slot <= kCells; ++slot) {
    const TThing& thing = PlayerStores->Bag[slot];
    if (thing.ItemId == 0 || thing.Count == 0) continue;
    if (!Cells[static_cast<size_t>(slot)]->Visible) continue;
    const int32_t index = FItem->IndexOfId(thing.ItemId);
    if (index == 0) continue;
    const TItemRecord record = FItem->Record(index);
    const int w = record.Width;
    const int h = record.Height;
    if (w <= 1 && h <= 1) continue;
    // Catches odd sizes that the test above lets through, such as 0 x 2, and those beyond 5 x 5.
    if (w < 1 || w > 5 || h < 1 || h > 5) continue;
    frames.push_back({slot, GridFramePic(1, w, h)});
  }
  return frames;
}

void TRe_ItemGridForm::Draw() {
  // The cells are drawn first so that the frames lie on top of them.
  TSe_FixedForm::Draw();
  for (const TFrame& frame : BagFrames()) {
    if (frame.Picture == -1 || CachePicDB == nullptr) continue;
    const TPoint at = Cells[static_cast<size_t>(frame.Slot)]->GetScreenPos();
    CachePicDB->DrawPic(frame.Picture, at.X, at.Y, true, 0);
  }
}

void TRe_ItemGridForm::Hide() {
  TSe_FixedForm::Hide();
  // An item picked up from this window must not stay on the mouse once the window is gone.
  if (DragItem != nullptr) DragItem->CancelIfFrom(this);
}

void TRe_ItemGridForm::BeginItemDrag(TSe_GrBasic*) {
  if (DragItem == nullptr) return;
  // The drag item is shared, so each press replaces the handler and the release goes to the window
  // pressed last.
  DragItem->OnRelease = [this](TSe_DragItem& drag, TSe_GrBasic* target) {
    DropOnGrid(drag, target);
  };
  DragItem->DropDone = false;
}

void TRe_ItemGridForm::CellClick(int32_t Slot) {
  if (Slot < 1 || Slot > kCells) return;
  const uint16_t itemId = Cells[static_cast<size_t>(Slot)]->ItemId;
  if (!IsQuickUseItem(itemId)) return;
  if (Ask(FigureNeighbours.InBattle, false)) {
    // Looked up by id in the bag rather than taken from the clicked cell; 0 means that the bag has
    // none, and the click does nothing.
    const int bagSlot = ThingManage != nullptr ? ThingManage->FindItemSlot(itemId, false) : 0;
    if (bagSlot != 0) Call(ItemWindowNeighbours.FightUseItem, itemId, bagSlot);
    return;
  }
  if (Form1 != nullptr) Form1->SetupMouse(TForm1::kHoldingMouseMode);
  Call(ItemWindowNeighbours.HotKeyHoldItem, itemId);
}

void TRe_ItemGridForm::CellPress(int32_t) {}

void TRe_ItemGridForm::CellRightClick(int32_t Slot) {
  // The slot range is checked before the bag is indexed with it.
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(Slot) || FItem == nullptr) return;
  const uint16_t itemId = PlayerStores->Bag[Slot].ItemId;
  const uint8_t kind = FItem->GetKind(itemId);
  if (kind == kRodKind) StopFishingWithRod();
  if (kind == kRemoteControlKind) Call(ItemWindowNeighbours.StopAutoPlayWith, Slot);
  if (itemId == kCharmMagnetItem) {
    if (Ask(ItemWindowNeighbours.CrossServerLine, false)) {
      SystemNotice("zu伺服器無法使用該物品"_b5, kCrossServerNoticeMs);
    } else {
      Call(ItemWindowNeighbours.StopMagnet);
    }
  }
}

// Copies cells 1 to 50 field by field, leaving handlers and positions alone. Hints are emptied in
// the compound form, and visibility is not taken from a source that shows only the status.
void TRe_ItemGridForm::MirrorFrom(const TRe_ItemGridForm& Source) {
  const bool keepHints = Name != "TRe_CompoundForm";
  const bool copyVisible = !Source.StatusOnly();
  for (int i = 1; i <= kCells; ++i) {
    const TCY_EquipImage& from = *Source.Cells[static_cast<size_t>(i)];
    TCY_EquipImage& to = *Cells[static_cast<size_t>(i)];
    to.PicIndex = from.PicIndex;
    to.Hint = keepHints ? from.Hint : std::string();
    to.ItemId = from.ItemId;
    to.Condition = from.Condition;
    to.Attr2 = from.Attr2;
    to.Attr3 = from.Attr3;
    to.Attr7 = from.Attr7;
    to.StartTime = from.StartTime;
    to.ForgeLevel = from.ForgeLevel;
    to.Attr11 = from.Attr11;
    to.LookItemId = from.LookItemId;
    to.SaddleLevel = from.SaddleLevel;
    to.Attr14 = from.Attr14;
    to.VehicleWear = from.VehicleWear;
    to.VehicleFuel = from.VehicleFuel;
    to.Count = from.Count;
    to.Marks() = from.Marks();
    to.SrcX = from.SrcX;
    to.SrcY = from.SrcY;
    to.SrcW = from.SrcW;
    to.SrcH = from.SrcH;
    to.UseSrcRect = from.UseSrcRect;
    to.Width = from.Width;
    to.Height = from.Height;
    if (copyVisible) to.Visible = from.Visible;
  }
  // The occupancy grid has to follow the cells, or place searches would work on an older layout.
  Source.Grid.CopyTo(&Grid);
}

void TRe_ItemGridForm::SyncFromBag() {
  // The test against itself also ends the recursion: without it the bag window would call this
  // method on itself for ever.
  if (BagWindow == nullptr || BagWindow == this) return;
  // The character window refreshes its cells only while it is drawn: a window that mirrors
  // them refreshes them first, or it would show (and act on) the bag as it was when the
  // character window was last open.
  BagWindow->SyncFromBag();
  MirrorFrom(*BagWindow);
}
