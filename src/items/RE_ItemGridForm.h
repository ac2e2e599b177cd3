#pragma once
// The common base of the windows that show items in a grid of 5 columns by 10 rows: 50 item
// cells on a 34-pixel pitch, the window's occupancy grid, the cells' drag start, the mirror
// of the bag into the window every frame, and the frames drawn around large items. Derived
// windows plug in through the seven virtual operations.
#include <array>
#include <cstdint>
#include <vector>

#include "items/CY_EquipImage.h"
#include "items/RE_ItemGrid.h"
#include "ui/se_UI.h"

class TRe_ItemGridForm : public TSe_FixedForm {
 public:
  static constexpr int kCells = 50;
  static constexpr int kPitch = 34;

  TRe_ItemGridForm();

  // The inherited render, then (unless the cells are warehouse cells) the bag's mirror.
  void Render(TSe_HInputDevice& Input) override;
  // The window's picture, then the frame of every large item of the bag.
  void Draw() override;
  // A drag that started here ends with the window.
  void Hide() override;

  // Moves the 50 cells so that cell 1 lies at (X, Y).
  void LayoutCells(int32_t X, int32_t Y);

  // The seven operations derived windows override.
  virtual void BeginItemDrag(TSe_GrBasic* Sender);
  virtual void CellClick(int32_t Slot);
  virtual void CellPress(int32_t Slot);
  virtual void UseCellItem(int32_t Slot);
  virtual void CellRightClick(int32_t Slot);
  virtual void SyncFromBag();
  virtual void DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target);

  // Whether the window draws no frames and mirrors nothing: the character window in its
  // status-only mode.
  virtual bool StatusOnly() const { return false; }

  // Copies cells 1..50 and the grid from Source.
  void MirrorFrom(const TRe_ItemGridForm& Source);
  // The bag frames the window draws: (cell, frame picture) for each large item.
  struct TFrame {
    int Slot = 0;
    int32_t Picture = -1;
  };
  std::vector<TFrame> BagFrames() const;

  std::array<TCY_EquipImage*, kCells + 1> Cells{};
  int32_t BlockPic = -1;
  TRE_ItemGrid Grid;

 protected:
  bool WarehouseCells() const { return Cells[1]->Role == 11; }
};

// The window whose bag cells every grid window mirrors (the character window); none before
// it is made.
extern TRe_ItemGridForm* BagWindow;
