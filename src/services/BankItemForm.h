#pragma once
// The item bank window: the bank's 50 cells on the left, a copy of the bag's on the right,
// each a 5 x 10 grid where an item covers a block of its size. Items are marked on either
// side and deposited or withdrawn all at once with the arrows, or dragged one by one between
// the grids and within the bank. The bank itself (its slots and messages) is the bank
// manager's; the window sends through it and shows its slots every frame.
#include <array>
#include <cstdint>

#include "items/CY_EquipImage.h"
#include "items/DZ_BankThing.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_ItemGridForm.h"
#include "ui/se_UI.h"

class TSe_DragItem;

// The cell state that marks a cell chosen for the bank (drawn by the cell).
inline constexpr uint8_t kBankChosenState = 5;
inline constexpr uint8_t kBankCellRole = 38;

class TTH_BankItemForm : public TRe_ItemGridForm {
 public:
  static constexpr int32_t kWidth = 421;
  static constexpr int32_t kHeight = 481;

  TTH_BankItemForm();

  // Refused (and hidden again) while the trade safety lock covers storing; else every mark
  // of both sides is cleared.
  void Show() override;
  // The bag side's marks are cleared; then the maid's closing request when her dialogue
  // opened the window, else the event check.
  void Hide() override;
  // The bag side from the character window, then the bank side from the bank's slots.
  void SyncFromBag() override;

  // The press-and-release gate: a click marks only the cell it was pressed on.
  void PressBagCell(int32_t Tag);
  void PressBankCell(int32_t Tag);
  // A click toggles the cell's mark, after the bag side's refusals.
  void ClickBagCell(int32_t Slot);
  void ClickBankCell(int32_t Slot);
  void UnmarkBagCell(int32_t Slot);
  void UnmarkBankCell(int32_t Slot);

  // The arrows: every marked bag slot into the bank (30/2), every marked bank slot out
  // (30/1).
  void Deposit();
  void Withdraw();

  // The release of a drag that started on a bank cell.
  void DropFromBank(TSe_DragItem& Drag, TSe_GrBasic* Target);
  // A bank item onto another bank cell: a merge onto the same stackable item below 50, or a
  // move (a swap of two single-cell items) where CanMoveInBank allows it (30/3).
  void MoveInBank(int Source, int Target);
  // Replaces Source and Target by their anchors and answers whether the source item (and,
  // for a swap, the target item) fits where it goes.
  bool CanMoveInBank(int& Source, int& Target);
  // The block of the item anchored at ItemAnchor, placed at At, lies in the bank on cells
  // that are free or covered by OtherAnchor or ItemAnchor and not yet claimed by another
  // item of the same move; its cells are claimed for ItemAnchor.
  bool FitsInBank(int At, int OtherAnchor, int ItemAnchor);
  // One bag item into a bank cell (30/4), one bank item into a bag cell (30/5), each only
  // where it lands.
  void DepositToCell(int BagSlot, int BankCell);
  void WithdrawToCell(int BankSlot, int BagCell);

  std::array<TCY_EquipImage*, kBankSlots + 1> BankCells{};
  std::array<uint8_t, kBankSlots + 1> DepositMarks{};
  std::array<uint8_t, kBankSlots + 1> WithdrawMarks{};
  TSe_FixedButton* DepositButton = nullptr;
  TSe_FixedButton* WithdrawButton = nullptr;
  TRE_ItemGrid BankGrid;
  uint8_t WithdrawPending = 0;
  uint8_t DepositPending = 0;

  // 30/6 and 30/7: the pending flag of each side ends and its marks go.
  void ReleaseWithdrawal();
  void ReleaseStoring();

 private:
  void ClearBagMarks();
  void ClearBankMarks();
  std::array<uint8_t, kBankSlots + 1> scratch_{};
};

extern TTH_BankItemForm* TH_BankItemForm;

// The loader's entry and the entries of the items folder the window fills.
void InstallBankItemForm();
