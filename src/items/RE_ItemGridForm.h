#pragma once
// The common base of the windows that show items in a grid of 5 columns by 10 rows: 50 item
// cells on a 34-pixel pitch, the window's occupancy grid, the cells' drag start, the mirror
// of the bag into the window every frame, and the frames drawn around large items. Derived
// windows plug in through the seven virtual operations.
#include <array>
#include <cstdint>
#include <vector>

#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/RE_ItemGrid.h"
#include "ui/se_UI.h"

class THuman;
class TFConnect;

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
  // Hovering an item of the 50 cells compares it with the worn piece of its slot.
  void SwitchCompareOn();

  // The seven operations derived windows override.
  virtual void BeginItemDrag(TSe_GrBasic* Sender);
  virtual void CellClick(int32_t Slot);
  virtual void CellPress(int32_t Slot);
  virtual void UseCellItem(int32_t Slot);
  virtual void CellRightClick(int32_t Slot);
  virtual void SyncFromBag();
  virtual void DropOnGrid(TSe_DragItem& Drag, TSe_GrBasic* Target);

  // The item-use rules' parts: the pages' figure and its page (the player unless the
  // window shows a pet), the ability forgetting's choices, the O-X choice and the timed use.
  virtual uint8_t UsePage() const { return 0; }
  virtual const THuman* UseFigure() const;
  virtual bool PetTradeLocked() const { return false; }
  void ForgetPlayerAbility(int Choice);
  void ChoosePetForget(int Choice);
  void ChoosePetAdd(int Choice);
  void AskOXChoice(int32_t Slot);
  void SendTimedUse();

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

 private:
  // The drop rules by what lies under the mouse: a cell, another widget, the world.
  void DropOnCell(TSe_DragItem& Drag, TCY_EquipImage& Source, TCY_EquipImage& Target);
  void DropOnWidget(TSe_DragItem& Drag, TCY_EquipImage& Source, TSe_GrBasic& Target);
  void DropOnWorld(TCY_EquipImage& Source);
  void UseFamily(int32_t Slot, const TThing& Thing, const TItemRecord& Record);
  void DefaultUse(int32_t Slot, uint16_t Id);
  void AskForget(int32_t Slot, int Kind);
  bool FuelFits(uint16_t Vehicle, uint16_t Fuel) const;
  bool TentRefused(uint16_t Id) const;
};

// The window whose bag cells every grid window mirrors (the character window); none before
// it is made.
extern TRe_ItemGridForm* BagWindow;

// Registers the item-use rules' requests: 23/74, 75, 76, 83, 85, 108, 119, 120, 128, 136,
// 181, 32/4, 62/34 and 62/50.
void InstallItemUseRuleMessages(TFConnect& connect);
