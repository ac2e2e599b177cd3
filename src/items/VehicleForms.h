#pragma once
// The vehicle service windows: the repair window and the fuel tank, which take items from the
// bag, and the three home utensils that keep vehicles (the storage case, the display case and
// the car park). Each only asks the server; its replies fill the cells.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TFConnect;

inline constexpr int kVehicleCaseCells = 4;
inline constexpr int kTankRows = 4;
inline constexpr int kTankColumns = 5;
inline constexpr int kTankCellShare = 50;

// What one cell of a vehicle window shows.
struct TVehicleCellRecord {
  uint16_t ItemId = 0;  // 0 empty
  uint8_t Count = 0;
  int32_t Wear = 0;
  uint16_t Second = 0;
};

// Shows the record in the cell (its icon, name and gauges); an empty record empties it.
void ShowVehicleCell(TCY_EquipImage& cell, const TVehicleCellRecord& record);

class THL_FixTrafficForm : public TSe_FixedForm {
 public:
  THL_FixTrafficForm();

  // A vehicle dropped from the bag: the checks, then it shows in the cell with its cost.
  void PutItem(int bagSlot);
  // OK: the checks, then the timed question.
  void AskRepair();
  // The answer yes: the checks again with the point balance, then 23/95.
  void ConfirmRepair();
  // The cell's left press gives the vehicle back to the bag.
  void TakeBack();
  void Reset();
  // The work windows' close on scene entry: a pending request is given up and the cell
  // emptied, so the bag slot is not held for an answer that will not come.
  void ClearPending();
  // 23/81.
  void RevRepair(uint8_t code, int32_t wear);

  void Show() override;
  void Hide() override;
  void Draw() override;

  // The question's text: the item name held to 14 bytes within a head of 34.
  std::string QuestionText() const;

  TCY_EquipImage* Cell = nullptr;
  uint8_t BagSlot = 0;
  uint8_t Pending = 0;
  std::string CostText;

 private:
  // The item, lock, wear and cost checks; false after the refusal. `own` lets the window's
  // own hold pass the lock test; `wear` adds the check that something needs mending.
  bool Checks(int bagSlot, bool own, bool wear) const;
};

class TStoreTankForm : public TSe_FixedForm {
 public:
  TStoreTankForm();

  // The bag's right-click menu opens the window over a tank's slot.
  void Open(int bagSlot);
  // The tank used from the bag or a hot key: the ridden vehicle takes its fuel.
  void UseTank(int bagSlot);
  // A fuel dropped on the window (tag 0) or on one of its cells.
  void PutItem(int bagSlot, int tag);
  // The cell's right press takes its share of the row back into the bag.
  void TakeOut(int tag);
  // Shows a row over its five cells, or every row for 0.
  void ShowRows(int row);
  void ClearCell(int row, int column);
  void ClearAll();
  // 23/219: rows outside 1..4 and codes other than 1 and 2 change nothing.
  void RevTank(uint8_t code, uint8_t row, uint16_t fuelId, uint8_t count);

  void Show() override;
  void Hide() override;
  void Draw() override;

  TCY_EquipImage* CellAt(int row, int column) const;

  int32_t TankSlot = 0;
  std::string RequestText;

 private:
  bool HoldsTank() const;
  void Send(uint8_t variant, std::string fields);
  std::array<std::array<TCY_EquipImage*, kTankColumns + 1>, kTankRows + 1> cells_{};
};

// The layout the storage case, the display case and the car park share: four 167-pixel cells
// in two columns, the fifth (cell 0) never shown.
class TVehicleCaseForm : public TSe_FixedForm {
 public:
  TCY_EquipImage* CellAt(int cell) const;
  void Draw() override;

  uint16_t UtensilNumber = 0;
  std::string RequestText;
  std::array<TCY_EquipImage*, kVehicleCaseCells + 1> Cells{};

 protected:
  TVehicleCaseForm(const char* className, const char* cellName, uint8_t role);
  // The title picture from the program's default folder, drawn at (x, y) from (0, 0, w, h).
  void SetTitle(const char* picture, int32_t x, int32_t y, int32_t w, int32_t h);
  // The request with the fields after its sub-code.
  void Send(uint8_t major, uint8_t sub, std::string fields);
  void DrawRestrainPanel(uint8_t restrainMode) const;

 private:
  std::string title_;
  int32_t titleX_ = 0, titleY_ = 0, titleW_ = 0, titleH_ = 0;
};

// The vehicles the home utensil keeps (the utensil manager's records for one case): cells
// 1..4, empty until the server names them.
struct TStoredVehicles {
  std::array<TVehicleCellRecord, kVehicleCaseCells + 1> Cells{};
  bool Holds(int cell) const {
    return cell >= 1 && cell <= kVehicleCaseCells && Cells[cell].ItemId != 0;
  }
};

// Sets a stored vehicle from its 50-byte record: the item id in bytes 1..2, the count in byte
// 3; a record too short for them changes nothing. Answers whether it was taken.
bool ReadStoredVehicle(std::string_view record, TVehicleCellRecord& out);

class TUseCarCaseForm : public TVehicleCaseForm {
 public:
  TUseCarCaseForm();

  // Opens the window over a utensil (its number, its item, the restrain mode).
  void Open(uint16_t utensilNumber, uint16_t utensilItem, uint8_t restrainMode);
  int FindFreeSlot() const;
  void PutItem(int bagSlot, int cell);
  void TakeOut(int cell);
  void SetSlotItem(int cell, std::string_view record);
  void ClearSlot(int cell);

  void Show() override;
  void Hide() override;
  void Draw() override;

  uint16_t UtensilItem = 0;
  uint8_t RestrainMode = 0;
  TStoredVehicles Stored;
};

class TUseApronForm : public TVehicleCaseForm {
 public:
  TUseApronForm();

  void Open(uint16_t utensilNumber, uint16_t utensilItem, uint8_t restrainMode);
  void TakeOut(int cell);
  void CancelTakeOut(int cell);
  // The cancel form of 62/49 with `first` in its first field; the pending cell is dropped.
  void SendCancel(uint16_t first);
  void SetSlotItem(int cell, std::string_view record);

  void Show() override;
  void Hide() override;
  void Draw() override;

  uint16_t UtensilItem = 0;
  uint8_t RestrainMode = 0;
  int32_t PendingCell = 0;
  TStoredVehicles Stored;
  // The apron entry's value the server sets (23/144).
  int32_t ApronValue = 0;
};

class TParkForm : public TVehicleCaseForm {
 public:
  TParkForm();

  int FindFreeCell() const;
  void Park(int bagSlot, int cell);
  void TakeOut(int cell);
  // 23/153: the four cells; 23/154: one cell (outside 1..4 nothing).
  void RevList(const std::array<TVehicleCellRecord, kVehicleCaseCells>& records);
  void RevCell(uint8_t cell, const TVehicleCellRecord& record);
  // 23/155.
  void RevResult(uint8_t code, int32_t itemId);
  // 23/156 and every scene entry.
  void ClearSlots();
};

extern THL_FixTrafficForm* HL_FixTrafficForm;
extern TStoreTankForm* StoreTankForm;
extern TUseCarCaseForm* UseCarCaseForm;
extern TUseApronForm* UseApronForm;
extern TParkForm* ParkForm;

// The windows' makers, the drop rules' entries and the scene entry's car-park clear.
void InstallVehicleWindows();
void JoinVehicleWindowSeams();
// Requests 23/92, 93, 95, 134 and 62/47..49; replies 23/81, 153..157 and 219.
void InstallVehicleWindowMessages(TFConnect& connect);
