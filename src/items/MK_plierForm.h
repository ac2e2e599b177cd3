#pragma once
// The plier window: a piece of equipment with an inlaid crystal is dropped into its one cell
// and OK asks the server to take the crystal out into the bag. The piece's and the plier's
// bag cells carry the window's lock mark while they are in use, so nothing else moves them.
#include <cstdint>

#include "ui/se_UI.h"

class TComImage;
class TFConnect;

inline constexpr uint8_t kPlierMark = 13;

class TMK_plierForm : public TSe_Form {
 public:
  TMK_plierForm();

  // The bag's use of a plier item: the plier's slot takes the mark; the window opens beside
  // the character window. Slots outside 1..50 open nothing.
  void Open(int plierSlot);
  // A bag piece dropped on the cell: the checks, then the piece shows in the cell.
  void DropItem(int bagSlot, uint16_t itemId);
  // Sends 23/86 when the bag has room for the crystal; either way the cell empties.
  void OkClick();
  // Cancel and the plier's expiry: everything cleared, the window hidden.
  void Close();
  // The cell given up: the chosen piece's mark cleared and the cell emptied.
  void ClearCell();
  void Hide() override;
  // 23/143: the piece named by the bag slot lost its crystal (the condition update of the
  // same bytes applies first).
  void RevDismantled(uint8_t place, uint8_t slot, int32_t condition);

  uint8_t ChosenSlot = 0;
  uint8_t PlierSlot = 0;
  uint8_t PlierMode = 0;
  uint16_t ChosenItem = 0;
  TComImage* Cell = nullptr;
  TSe_FixedButton* OkButton = nullptr;

 private:
  void EmptyCell();
  // The crystal inlaid in the chosen piece (0: none or no piece).
  uint16_t ChosenCrystal() const;
  bool HighCrystalRefused(uint16_t crystal) const;
};

extern TMK_plierForm* MK_plierForm;

// The window's maker and the entries it fills: the bag's plier use, the drop rules' plier
// target, the refresh before an expiry.
void InstallPlierWindow();
void JoinPlierSeams();
// Request 23/86; server 23/143 and 23/150.
void InstallPlierMessages(TFConnect& connect);
