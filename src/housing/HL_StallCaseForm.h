#pragma once
// The showcase's owner window: one of the player's four showcase records in up to five cells
// of 50 units, with the goods' name and price. A cell click takes its goods back, goods of the
// same kind dropped from the bag are added and the set-up button changes the price. The
// server's showcase message (62/58), for owner and visitors, is applied here too.
#include <array>
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TCY_EquipImage;
class TFConnect;

inline constexpr uint8_t kStallCaseRole = 26;
inline constexpr int kShowcaseCellUnits = 50;
inline constexpr int kShowcaseMostUnits = 250;

class THL_StallCaseForm : public TSe_FixedForm {
 public:
  enum : uint8_t { kAddGoods = 0, kNewGoods = 1 };

  THL_StallCaseForm();
  void Show() override;
  // Hides the price window while it works for the showcase, then the window, then resets.
  void Hide() override;
  void Draw() override;
  void Reset();
  // The record of the window's index split into cells of at most 50 units.
  void FillCells();
  void ClearCell(int cell);
  // `mode` kNewGoods puts new goods at `price` (variant 1); kAddGoods adds goods of the kind
  // shown (variant 2, carrying the number that still fits when the stack would pass 250).
  void PutGoods(uint8_t bagSlot, uint8_t mode, int32_t price);
  void AddGoods(uint8_t bagSlot) { PutGoods(bagSlot, kAddGoods, 0); }
  void TakeBack(int cell);
  // The set-up button: the price window in showcase mode, changing the price.
  void AskPrice();
  // Nothing for the price the record has.
  void ChangePrice(int32_t price);

  uint8_t UtensilNumber = 0;
  uint8_t Index = 0;
  uint16_t ItemId = 0;
  int32_t Price = 0;
  std::string RequestText;
  std::array<TCY_EquipImage*, 6> Cells{};
};

extern THL_StallCaseForm* HL_StallCaseForm;

// The handler of the server's showcase message 62/58 (indexes outside 1..4 change nothing)
// and the request 62/58, variants 1..4, from the window's text.
void InstallStallCaseMessages(TFConnect& connect);
