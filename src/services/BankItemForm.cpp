/*
 * Runs the bank window, with the bank's cells on the left and the bag's on the right. Clicks mark
 * items, and the arrow buttons hand the marked sets to BankThingManage; dragging a bank item ends
 * in DropFromBank, which moves it inside the bank or into a bag cell. MovePending in ThingManage
 * blocks clicks while a move is unanswered, and the two pending flags hold back Withdraw until the
 * release hooks clear them. SyncFromBag redraws the cells from the stores, which this window reads
 * but doesn't change item by item.
 */
#include "services/BankItemForm.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "characters/PetMessageNeighbours.h"
#include "hud/MainChecks.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/WindowMarks.h"
#include "items/se_ItemObject.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_DebugMemo.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/NoticeTexts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"

TTH_BankItemForm* TH_BankItemForm = nullptr;

namespace {

constexpr int32_t kBankNoticeMs = 2000;
constexpr uint16_t kBankNotStorableFlag = 0x20;
constexpr uint8_t kBankStoringLockAction = 7;
constexpr uint8_t kBankMaidMajor = 76;
constexpr uint8_t kBankMaidClosed = 250;
// The role DropFromBank expects of a bag cell; the bank's own cells carry kBankCellRole, which is
// how a drop tells the two sides apart.
constexpr uint8_t kBankBagRole = 1;
constexpr int kBankPitch = TRe_ItemGridForm::kPitch;

// Null when the stores don't exist yet or the slot is outside the bank. Code that uses the result
// unchecked must have tested the slot first, with BankHolds or Holds.
const TBankThing* BankSlotAt(int slot) {
  if (PlayerStores == nullptr || !TBankStore::Holds(slot)) return nullptr;
  return &PlayerStores->Bank[slot];
}

// A slot counts as filled only when both its count and its item id are non-zero.
bool BankHolds(int slot) {
  const TBankThing* t = BankSlotAt(slot);
  return t != nullptr && t->Count != 0 && t->ItemId != 0;
}

}  // namespace

TTH_BankItemForm::TTH_BankItemForm() : BankGrid(FItem, kStackLimit, kBankSlots) {
  Name = "TTH_BankItemForm";
  SetVisible(false);
  // Centres the window on an 800 by 600 screen.
  SetPicture("Form_itemBank_1", (800 - kWidth) / 2, (600 - kHeight) / 2, kWidth, kHeight, true, 0,
             0, kWidth, kHeight);
  Width = kWidth;
  Height = kHeight;
  LayoutCells(224, 83);
  for (int slot = 1; slot <= kCells; ++slot) {
    TCY_EquipImage* cell = Cells[static_cast<size_t>(slot)];
    // The press both starts the drag and records the cell. ClickBagCell compares that record on
    // release to tell a click from a drop on another cell.
    cell->OnMouseDown = [this, cell, slot] {
      BeginItemDrag(cell);
      PressBagCell(slot);
    };
    cell->OnMouseUp = [this, slot] { ClickBagCell(slot); };
    cell->OnRightMouseDown = [this, slot] { UnmarkBagCell(slot); };
    cell->OnDblClickTag = nullptr;
  }
  // Slots count from 1, and entry 0 of BankCells stays unused, as in the mark arrays.
  for (int slot = 1; slot <= kBankSlots; ++slot) {
    auto* cell = TSe_GrBasic::Create<TCY_EquipImage>(*this);
    BankCells[static_cast<size_t>(slot)] = cell;
    cell->SetRole(kBankCellRole, 255);
    // DropFromBank reads the slot back from Tag, so it must stay equal to the cell's index.
    cell->Tag = slot;
    // Five cells to a row: slot 7 gives column (7 - 1) % 5 = 1 and row (7 - 1) / 5 = 1.
    cell->SetPosition(20 + kBankPitch * ((slot - 1) % 5), 83 + kBankPitch * ((slot - 1) / 5));
    cell->Width = 32;
    cell->Height = 32;
    cell->ItemId = 0;
    cell->OnMouseDown = [this, slot] { PressBankCell(slot); };
    cell->OnMouseUp = [this, slot] { ClickBankCell(slot); };
    cell->OnRightMouseDown = [this, slot] { UnmarkBankCell(slot); };
  }
  DepositButton = MakePictureButton(*this, "Btn_ArrowL_5", 199, 247, 17, 17, [this] { Deposit(); });
  WithdrawButton =
      MakePictureButton(*this, "Btn_ArrowR_5", 200, 200, 17, 17, [this] { Withdraw(); });
  MakePictureButton(*this, "Btn_Close_1", 179, 437, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 365, 25, 18, 18, [this] { Hide(); });
}

// Clears the mark on the cell together with its DepositMarks entry. Left alone, the entry would
// still be passed on by the next Deposit with nothing shown as chosen.
void TTH_BankItemForm::ClearBagMarks() {
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    ClearBagMark(slot, kBankChosenState);
    DepositMarks[static_cast<size_t>(slot)] = 0;
  }
}

// Resets only this window's chosen state, so another lock code on a cell survives, while the
// WithdrawMarks entry is cleared in either case.
void TTH_BankItemForm::ClearBankMarks() {
  for (int slot = 1; slot <= kBankSlots; ++slot) {
    uint8_t& state = BankCells[static_cast<size_t>(slot)]->Marks().LockCode;
    if (state == kBankChosenState) state = 0;
    WithdrawMarks[static_cast<size_t>(slot)] = 0;
  }
}

// The window is shown first and taken back if the safety lock holds. It uses the base class's
// Hide, because this class's own Hide would also tell the maid or the event manager that a window
// had closed.
void TTH_BankItemForm::Show() {
  TRe_ItemGridForm::Show();
  if (CheckTradeSafetyLock(kBankStoringLockAction, true, 0)) {
    TRe_ItemGridForm::Hide();
    return;
  }
  ClearBagMarks();
  ClearBankMarks();
}

void TTH_BankItemForm::Hide() {
  // Must be read before the base Hide changes it. The bag marks are cleared even if the window was
  // already hidden, but the closing is reported only when it was really open.
  const bool wasShown = Visible;
  TRe_ItemGridForm::Hide();
  ClearBagMarks();
  if (!wasShown) return;
  // The maid's dialogue is told the window closed; a window of an NPC's talk hands the
  // talk back.
  if (Ask(PetMessageNeighbours.MaidFlag, false)) {
    if (FConnect != nullptr) FConnect->SedMessage(kBankMaidMajor, kBankMaidClosed, 0);
  } else if (EventManage != nullptr) {
    EventManage->RequestEventCheck();
  }
}

// Rebuilds the grid and each bank cell from the store; the chosen marks are not touched here.
void TTH_BankItemForm::SyncFromBag() {
  TRe_ItemGridForm::SyncFromBag();
  // Emptied before the items are placed again; otherwise items that have left the bank would still
  // occupy cells.
  BankGrid.Clear();
  BankGrid.SetItemTable(FItem);
  for (int slot = 1; slot <= kBankSlots; ++slot) {
    TCY_EquipImage& cell = *BankCells[static_cast<size_t>(slot)];
    const TBankThing* thing = BankSlotAt(slot);
    // An empty slot goes back to a single 32 by 32 cell. Without this it would keep the size, hint
    // and picture of the item that was there before.
    if (thing == nullptr || !BankHolds(slot) || FItem == nullptr) {
      cell.ItemId = 0;
      cell.Count = 0;
      cell.PicIndex = -1;
      cell.Hint.clear();
      cell.Name = "ItemImage";
      cell.Width = 32;
      cell.Height = 32;
      continue;
    }
    const TRE_ItemGrid::Size size = BankGrid.GetItemSize(thing->ItemId, FItem);
    // An item spans whole cells less a 2-pixel gap, so one two cells wide measures 2 * kBankPitch
    // - 2.
    cell.Width = size.Width * kBankPitch - 2;
    cell.Height = size.Height * kBankPitch - 2;
    cell.ItemId = thing->ItemId;
    cell.Count = thing->Count;
    // The item's own icon wins; -1 means it has none, and the item table's icon is used.
    cell.PicIndex = thing->IconIndex != -1 ? thing->IconIndex : FItem->GetIconIndex(thing->ItemId);
    cell.Hint = thing->GetName();
    cell.Name = "BankItem";
    cell.Condition = thing->Condition;
    cell.Attr2 = thing->Attr2;
    cell.Attr3 = thing->Attr3;
    cell.Attr7 = thing->Attr7;
    cell.StartTime = thing->StartTime;
    cell.ForgeLevel = thing->ForgeLevel;
    cell.Attr11 = thing->Attr11;
    cell.LookItemId = thing->LookItemId;
    cell.SaddleLevel = thing->SaddleLevel;
    cell.Attr14 = thing->Attr14;
    // A copy is handed over, so that the loop's own slot can't be changed by the placing.
    int at = slot;
    BankGrid.PlaceItem(thing->ItemId, thing->Count, at);
  }
}

// Records the pressed cell in one byte, so cell numbers must stay within 255.
void TTH_BankItemForm::PressBagCell(int32_t Tag) {
  if (ThingManage != nullptr) ThingManage->PressedCell = static_cast<uint8_t>(Tag);
}

void TTH_BankItemForm::PressBankCell(int32_t Tag) {
  if (ThingManage != nullptr) ThingManage->PressedCell = static_cast<uint8_t>(Tag);
  if (DragItem == nullptr) return;
  // Replaces the drag's release handler, so that letting go of a bank item ends in DropFromBank
  // with the target under the mouse.
  DragItem->OnRelease = [this](TSe_DragItem& drag, TSe_GrBasic* target) {
    DropFromBank(drag, target);
  };
  DragItem->DropDone = false;
}

namespace {

// The gate of a click: the release on the cell the button went down on, and no move
// waiting for its answer. A refused click forgets the press.
bool BankClickPasses(int32_t slot) {
  if (ThingManage == nullptr) return false;
  // Pressing on cell 3 and releasing on cell 5 fails here, and the press is set to 0, which is no
  // cell's number.
  if (slot != ThingManage->PressedCell || ThingManage->MovePending != 0) {
    ThingManage->PressedCell = 0;
    return false;
  }
  return true;
}

}  // namespace

// Toggles the deposit mark of a bag cell. All the refusals come before the mark is touched, so a
// refused click leaves both the cell and DepositMarks as they were.
void TTH_BankItemForm::ClickBagCell(int32_t Slot) {
  if (!BankClickPasses(Slot)) return;
  const uint16_t itemId = BagItemIdAt(Slot);
  if (itemId == 0 || FItem == nullptr) return;
  if ((FItem->GetFlags(itemId) & kBankNotStorableFlag) != 0)
    return SystemNotice("此物品不得存放"_b5, kBankNoticeMs);
  if (PlayerStores->BagLocks[static_cast<size_t>(Slot)].VehicleCell != 0)
    return SystemNotice("請先將東西收起來，才可以存入！"_b5, kBankNoticeMs);
  if (itemId == kNeverStoredItem) return SystemNotice("此物品不得存放"_b5, kBankNoticeMs);
  // The window's own mark is no lock here: a marked cell is unmarked by the same click.
  if (ThingManage->CheckSlotLocked(Slot, true, kBankChosenState) != 0) return;
  if (!ThingManage->IsSlotFree(Slot)) return SystemNotice(notice::kItemLocked, kBankNoticeMs);
  // Decided before the state changes, since both the cell's mark and the DepositMarks entry follow
  // from it.
  const bool mark = PlayerStores->BagLocks[static_cast<size_t>(Slot)].LockCode != kBankChosenState;
  if (mark)
    SetBagMark(Slot, kBankChosenState);
  else
    ClearBagMark(Slot, kBankChosenState);
  DepositMarks[static_cast<size_t>(Slot)] = mark ? 1 : 0;
}

// Toggles the withdrawal mark of a filled bank cell. The lock code is what the cell carries and
// WithdrawMarks is what Withdraw passes on, so the two are set together.
void TTH_BankItemForm::ClickBankCell(int32_t Slot) {
  if (!BankClickPasses(Slot)) return;
  if (!TBankStore::Holds(Slot) || !BankHolds(Slot)) return;
  uint8_t& state = BankCells[static_cast<size_t>(Slot)]->Marks().LockCode;
  const bool mark = state != kBankChosenState;
  state = mark ? kBankChosenState : 0;
  WithdrawMarks[static_cast<size_t>(Slot)] = mark ? 1 : 0;
}

// Goes round the click gate, so a mark can be taken off while a move is still waiting; on an
// unmarked cell it changes nothing.
void TTH_BankItemForm::UnmarkBagCell(int32_t Slot) {
  if (!TThingStore<kBagSlots>::Holds(Slot)) return;
  ClearBagMark(Slot, kBankChosenState);
  DepositMarks[static_cast<size_t>(Slot)] = 0;
}

void TTH_BankItemForm::UnmarkBankCell(int32_t Slot) {
  if (!TBankStore::Holds(Slot)) return;
  uint8_t& state = BankCells[static_cast<size_t>(Slot)]->Marks().LockCode;
  if (state == kBankChosenState) state = 0;
  WithdrawMarks[static_cast<size_t>(Slot)] = 0;
}

// BankThingManage returns false when it finds nothing to store, and the player is then asked to
// choose first.
void TTH_BankItemForm::Deposit() {
  if (BankThingManage == nullptr) return;
  if (!BankThingManage->Deposit(DepositMarks)) {
    SystemNotice("請在右側選擇想要儲存的物品"_b5, kBankNoticeMs);
    return;
  }
  // Set only after the request was accepted. Set earlier, a refused deposit would leave Withdraw
  // blocked until ReleaseStoring ran.
  DepositPending = 1;
}

void TTH_BankItemForm::Withdraw() {
  // Silently ignored while either direction is still waiting for its answer, so a second press
  // can't repeat the withdrawal.
  if (WithdrawPending != 0 || DepositPending != 0 || BankThingManage == nullptr) return;
  if (!BankThingManage->Withdraw(WithdrawMarks)) {
    SystemNotice("請在左側選擇想要提領的物品"_b5, kBankNoticeMs);
    if (Form1 != nullptr && Form1->DebugMemo() != nullptr)
      Form1->DebugMemo()->Add("沒有圈選提領物品.."_b5);
    return;
  }
  WithdrawPending = 1;
}

// Reached through the ReleaseBankWithdrawal hook; it frees the button and drops the marks, whose
// items may have left the bank by then.
void TTH_BankItemForm::ReleaseWithdrawal() {
  WithdrawPending = 0;
  ClearBankMarks();
}

void TTH_BankItemForm::ReleaseStoring() {
  DepositPending = 0;
  ClearBagMarks();
}

namespace {

// Any lock code counts, this window's chosen state included, so a marked bank item can't be
// dragged until it is unmarked.
bool BankCellUntouchable(const TCY_EquipImage& cell) {
  return cell.Marks().LockCode != 0 || cell.Marks().AnyBusy();
}

}  // namespace

void TTH_BankItemForm::DropFromBank(TSe_DragItem& Drag, TSe_GrBasic* Target) {
  // A hidden drag item or one without a picture carries nothing, so the release is no drop and
  // only the source is forgotten.
  if (!Drag.Visible || Drag.PicIndex == -1) {
    Drag.Source = nullptr;
    return;
  }
  // Lifts the block on clicks at the drop; MoveInBank sets it again if the move is really asked
  // for.
  if (ThingManage != nullptr) ThingManage->MovePending = 0;
  // Taken before Drag.Source is cleared below, which happens on every path so that a later release
  // can't reuse it.
  auto* source = dynamic_cast<TCY_EquipImage*>(Drag.Source.get());
  auto* cell = dynamic_cast<TCY_EquipImage*>(Target);
  Drag.Source = nullptr;
  if (source == nullptr || cell == nullptr || BankCellUntouchable(*source) ||
      BankCellUntouchable(*cell))
    return;
  const int from = source->Tag;
  // Tells which cell of the item's block the mouse holds: gripped in its second column and first
  // row, dx is 1 and dy is 0.
  int dx = Drag.GrabX / kBankPitch;
  int dy = Drag.GrabY / kBankPitch;
  if (cell->Role == kBankCellRole) {
    // Dropped on another item, the grip no longer matters: the cell hit is itself the target, for
    // a merge or a swap.
    if (BankHolds(cell->Tag) && cell != source) dx = dy = 0;
    int targetCell = cell->Tag;
    if (cell == source) {
      // Released over its own block: the cell of the block under the mouse.
      const TPoint at = source->GetScreenPos();
      const int mouseX = Drag.Left + Drag.GrabX;
      const int mouseY = Drag.Top + Drag.GrabY;
      // For a block starting at slot 7 with the mouse one row down and one column right, this is 7
      // + 5 + 1 = 13.
      targetCell =
          from + 5 * (std::abs(mouseY - at.Y) / kBankPitch) + std::abs(mouseX - at.X) / kBankPitch;
    }
    // Steps back from the cell under the mouse to the block's first cell. With target cell 13 and
    // a grip of dx 1, dy 0 the item goes to 12; an offset as large as the target cell would give
    // slot 0 or less and is refused.
    const int offset = dy * 5 + dx;
    if (targetCell <= offset) return;
    const int target = targetCell - offset;
    // Gripped and released over the same cell of its own block, the item hasn't moved and nothing
    // is asked for.
    if (target == from) return;
    MoveInBank(from, target);
    return;
  }
  if (cell->Role == kBankBagRole && ThingManage != nullptr && ThingManage->IsSlotFree(cell->Tag) &&
      ThingManage->CheckSlotLocked(cell->Tag, false, 0) == 0) {
    // The same step back as in the bank, since the bag also has five cells to a row; a result
    // below 1 is refused.
    if (dx + 5 * dy >= cell->Tag) return;
    WithdrawToCell(from, cell->Tag - 5 * dy - dx);
  }
}

void TTH_BankItemForm::MoveInBank(int Source, int Target) {
  if (BankThingManage == nullptr || !TBankStore::Holds(Source) || !TBankStore::Holds(Target))
    return;
  if (!BankHolds(Source)) return;
  const TBankThing& from = *BankSlotAt(Source);
  const TBankThing& to = *BankSlotAt(Target);
  // A stackable item dropped on its own kind merges. It needs only room in the target stack, so
  // the fitting test is skipped.
  const bool merge = BankHolds(Target) && to.ItemId == from.ItemId && FItem != nullptr &&
                     FItem->IsStackable(from.ItemId);
  if (merge) {
    if (to.Count >= kStackLimit) return;
  } else if (!CanMoveInBank(Source, Target)) {
    return;
  }
  // Set before the request goes out, so that clicks are refused until the answer clears it through
  // ClearBankPending.
  if (ThingManage != nullptr) ThingManage->MovePending = 1;
  BankThingManage->MoveInBank(Source, Target);
}

// Decides whether a move or swap fits, and may rewrite both arguments to the first cells of the
// blocks they fall in. MoveInBank then sends the rewritten slots, so the call isn't a mere test.
bool TTH_BankItemForm::CanMoveInBank(int& Source, int& Target) {
  if (BankThingManage == nullptr || !TBankStore::Holds(Source) || !TBankStore::Holds(Target))
    return false;
  // AnchorOf gives 0 for a cell that no block covers; the slot itself is then used.
  const int sourceAnchor =
      BankThingManage->AnchorOf(Source) != 0 ? BankThingManage->AnchorOf(Source) : Source;
  if (!BankHolds(sourceAnchor)) return false;
  Source = sourceAnchor;
  const int targetAnchor = BankThingManage->AnchorOf(Target);
  const bool swap = targetAnchor != 0 && targetAnchor != sourceAnchor;
  if (swap && targetAnchor != Target) Target = targetAnchor;
  // Both FitsInBank calls below share these claims. Leftovers from an earlier check would make
  // free cells look taken.
  scratch_.fill(0);
  if (swap) {
    // Only two single-cell items change places.
    const TRE_ItemGrid::Size a = BankGrid.GetItemSize(BankSlotAt(sourceAnchor)->ItemId, FItem);
    const TRE_ItemGrid::Size b = BankGrid.GetItemSize(BankSlotAt(targetAnchor)->ItemId, FItem);
    if (a.Width != 1 || a.Height != 1 || b.Width != 1 || b.Height != 1) return false;
  }
  // The moved item claims its cells first, then the displaced one is tried at the source. Swapping
  // slots 3 and 8, the first call claims 8 for item 3 and the second claims 3 for item 8.
  if (!FitsInBank(Target, targetAnchor, sourceAnchor)) return false;
  return !swap || FitsInBank(Source, sourceAnchor, targetAnchor);
}

// Tests the block of the item at ItemAnchor laid from cell At. Cells owned by OtherAnchor count as
// free, because that item is to leave them.
bool TTH_BankItemForm::FitsInBank(int At, int OtherAnchor, int ItemAnchor) {
  if (!BankHolds(ItemAnchor) || FItem == nullptr) return false;
  const TRE_ItemGrid::Size size = BankGrid.GetItemSize(BankSlotAt(ItemAnchor)->ItemId, FItem);
  const std::vector<int> cells = TBankThingManage::BlockCells(At, size.Width, size.Height);
  if (cells.empty()) return false;
  for (const int c : cells) {
    // The item's own cells are allowed too, so one covering 3 and 4 can shift to 4 and 5.
    const int owner = BankSlotAt(c)->OwnerSlot;
    if (owner != 0 && owner != OtherAnchor && owner != ItemAnchor) return false;
    const uint8_t claimed = scratch_[static_cast<size_t>(c)];
    if (claimed != 0 && claimed != ItemAnchor) return false;
  }
  // Claims are written only once every cell has passed, so a refused block leaves none behind.
  for (const int c : cells) scratch_[static_cast<size_t>(c)] = static_cast<uint8_t>(ItemAnchor);
  return true;
}

void TTH_BankItemForm::DepositToCell(int BagSlot, int BankCell) {
  if (BankThingManage != nullptr) BankThingManage->DepositToCell(BagSlot, BankCell);
}

// Inside this body the parameter BankSlotAt hides the helper function of the same name.
void TTH_BankItemForm::WithdrawToCell(int BankSlotAt, int BagCell) {
  if (BankThingManage != nullptr) BankThingManage->WithdrawToCell(BankSlotAt, BagCell);
}

// Registers the window and fills the hooks other features call. Each hook tests its pointer when
// called, not when installed, so it does nothing while the window or manager doesn't exist.
void InstallBankItemForm() {
  SetWindowMaker("TTH_BankItemForm", TH_BankItemForm);
  ItemNeighbours.ShowItemBankWindow = [] {
    if (TH_BankItemForm != nullptr) TH_BankItemForm->Show();
  };
  ItemNeighbours.ReleaseBankWithdrawal = [] {
    if (TH_BankItemForm != nullptr) TH_BankItemForm->ReleaseWithdrawal();
  };
  ItemNeighbours.ReleaseBankStoring = [] {
    if (TH_BankItemForm != nullptr) TH_BankItemForm->ReleaseStoring();
  };
  // This hook and ClearBankPending set and clear the same flag that BankClickPasses tests, so bank
  // moves begun elsewhere block clicks here as well.
  ItemUseNeighbours.SetBankMoving = [] {
    if (ThingManage != nullptr) ThingManage->MovePending = 1;
  };
  ItemRuleNeighbours.ClearBankPending = [] {
    if (ThingManage != nullptr) ThingManage->MovePending = 0;
  };
}
