#pragma once
// The item cell of the bag, equipment and grid windows: the icon with its role in its window,
// its lock and selection marks, the picture rectangle of items larger than one cell and the
// gauges of vehicle items. `TComImage` is the cell of the compound and express windows,
// whose left press does nothing.
#include <array>
#include <cstdint>

#include "items/DZ_ThingManage.h"
#include "items/se_ItemObject.h"

class TCY_ItemImage : public TSe_ItemImage {};

// The grid-frame picture (the loader's table): kind 1 the frame a grid window draws around a
// large item ("2x3Grid"), kind 2 the selection frame of a marked cell ("2x3Grid_2"); -1
// where the picture is missing or the size lies outside 1..5.
int32_t GridFramePic(int kind, int width, int height);

class TCY_EquipImage : public TCY_ItemImage {
 public:
  TCY_EquipImage();

  void SetRole(uint8_t ARole, uint8_t ARole2);
  void ClearMarks();
  // The seven marks: five drawn lock and selection marks, one that is not drawn and the
  // vehicle-cell flag. The character window's bag cells show the bag's own record of their
  // slot (so that the checks work before that window exists); other cells keep their own.
  TBagCellLock& Marks();
  const TBagCellLock& Marks() const;
  bool HasDrawnMark() const { return Marks().AnyBusy(); }

  // Nothing for no item: the icon (a look item's own), its rectangle, the marks' frames, the
  // icon's drawing, then a vehicle's gauges.
  void Draw() override;
  // Where the scene forbids item use both presses only tell so.
  void DblClick() override;
  // The character window's bag cells are neither drawn nor hit while it shows its status
  // only.
  void Render(TSe_HInputDevice& Input) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  // Sets the picture rectangle for the cell's item from the item table.
  void PlaceItemPicture();

  // Set on the character window's bag cells: the marks are the bag's record of the tag.
  bool BagRecordMarks = false;

 private:
  // True (after the notice) in the scene where item cells do nothing.
  bool RefusedHere();
  void DrawGauges(TPoint At);
  TBagCellLock ownMarks_;
};

class TComImage : public TCY_EquipImage {
 public:
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
};
