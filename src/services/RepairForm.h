#pragma once
// The repair window: a repair tool used from the bag opens it beside the character window; a
// worn equipment piece dragged onto it is repaired on OK (23/84). Both bag cells it holds
// carry the repair mark.
#include <cstdint>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TFConnect;

inline constexpr uint8_t kRepairMark = 11;
inline constexpr uint8_t kRepairToolKind = 130;

// The pieces that no repair restores (the worn-out forms of the high magic box's pieces).
bool IsNeverRepaired(uint16_t itemId);

// Places a service window beside the character window: to its left, or to its right when
// that leaves the screen; at the character window's top.
void PlaceBesideCharacterWindow(TSe_GrBasic& form);
// The same for a wide window: when its right edge passes x 799 it moves left to end at 780,
// and the character window moves left by as much.
void PlaceBesideCharacterWindowOnScreen(TSe_GrBasic& form);

class TMZ_RepairForm : public TSe_FixedForm {
 public:
  TMZ_RepairForm();

  // The tool of a bag slot opens the window (a previous tool's cell is released).
  void OpenWithTool(int bagSlot);
  // A piece dropped from the bag: the refusals in order, then it shows in the cell.
  void DropItem(int bagSlot, uint16_t itemId);
  // OK: 23/84 for a piece that still needs it; the tool stays for the next piece.
  void RepairClick();
  // The cell's right click gives the piece back.
  void ClearItem();
  // Cancel, and the tool's expiry: both cells released, hidden.
  void CloseClick();

  void Show() override;
  void Hide() override;

  TCY_EquipImage* ItemCell = nullptr;
  uint8_t ItemSlot = 0;
  uint8_t ToolSlot = 0;
  uint16_t RepairItemId = 0;

 private:
  void EmptyCell();
  void ReleaseBoth();
};

extern TMZ_RepairForm* MZ_RepairForm;

// The loader entry and the bag's entries the window fills.
void InstallRepairForm();
// 23/84.
void InstallRepairMessages(TFConnect& connect);
