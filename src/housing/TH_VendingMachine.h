#pragma once
// The vending machine's window: five rows of the machine's goods with their icon, title, a
// description for customers and the unit price. A customer's click opens the buy window; the
// owner's click asks whether to take the goods off sale.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TStallUtensil;
struct TStallGoods;

// One row: empty when the place holds no goods.
struct TTH_VendingItem {
  uint16_t ItemId = 0;
  uint16_t Count = 0;
  int32_t Icon = -1;
  std::string Title;
  std::string Description;
  int32_t Price = 0;
  uint16_t PriceColour = 0x0841;
};

class TTH_VendingmachineForm : public TSe_FixedForm {
 public:
  static constexpr int kPlaces = 5;
  static constexpr int32_t kRowTop = 80;
  static constexpr int32_t kRowPitch = 60;
  static constexpr int32_t kRowHeight = 56;

  TTH_VendingmachineForm();
  // Hides off a house floor; the rows again from the machine's places.
  void Draw() override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;
  void RebuildRows();
  // The goods of place 1..5 of the machine shown (none when the place is empty).
  TStallGoods* PlaceGoods(int place) const;
  bool AllPlacesTaken() const;
  // Row r (0-based): the customer's buy window (not in the own home), the owner's question
  // (only in the own home).
  void BuyRow(int row);
  void AskStopSelling(int row);
  void StopSelling();
  void NoAction() {}

  uint16_t UtensilNumber = 0;
  uint8_t SelectedPlace = 0;
  std::vector<TTH_VendingItem> Rows;
  std::array<TStallUtensil*, kPlaces + 1> Cells{};
};

extern TTH_VendingmachineForm* TH_VendingmachineForm;

// The adjustment of one effect: +n for 0..7, -(n - 8) for 8..15.
int32_t DecodeAdjustNibble(uint8_t nibble);
// The row's description of goods `goods` at `now` (days).
std::string VendingDescription(const TStallGoods& goods, double now);
