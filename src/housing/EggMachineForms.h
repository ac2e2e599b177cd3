#pragma once
// The capsule machine's two windows: the owner's, which fills the ten places, sets the price
// of one turn, pauses the sale and takes items back, and the customer's, which pays for one
// turn. Both draw the places and the machine's state each frame from the machine sprite and
// the manager's capsule records; only the server's answers change them.
#include <array>
#include <cstdint>
#include <string>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TSe_Editor;
class TGdUtensil;

inline constexpr uint8_t kCapsulePlaceRole = 12;
inline constexpr int kCapsulePlaces = 10;

// A capsule place: an item cell tagged with its place 1..10.
class TTH_EMItemImage : public TCY_EquipImage {};

// What both windows share: the machine, the ten cells and the price editor.
class TEggMachineForm : public TSe_FixedForm {
 public:
  explicit TEggMachineForm(const char* name);
  // The machine's sprite (none when it is gone from the home).
  TGdUtensil* Machine() const;
  // The capsule record a place names (item id 0 when none): item id and count.
  uint16_t PlaceItem(int place) const;
  int PlaceCount(int place) const;
  // Hides off a house floor; the state and the ten cells from the machine.
  void Draw() override;
  int64_t EditorPrice() const;

  uint16_t UtensilNumber = 0;
  std::string RequestText;
  std::array<TTH_EMItemImage*, kCapsulePlaces + 1> Cells{};
  TSe_Editor* PriceBox = nullptr;

 protected:
  void SkinFor(uint16_t machineItem);
  void FillCell(int place);
};

class TTH_SellEggMachineForm : public TEggMachineForm {
 public:
  TTH_SellEggMachineForm();
  // The machine's picture and its price in the editor.
  void Show() override;
  int FirstFreePlace() const;
  void AddItem(uint8_t place, uint8_t bagSlot);
  void SetPrice();
  void ConfirmPrice();
  void PauseSale();
  void TakeBack(int place);
  void NotifyCancelled();

  uint8_t AddPlace = 0;
  uint8_t AddBagSlot = 0;

 private:
  void SendAddItem();
  void SendTakeBack(uint8_t place);
  bool AllPlacesTaken() const;
};

class TTH_BuyEggMachineForm : public TEggMachineForm {
 public:
  TTH_BuyEggMachineForm();
  // The machine's picture and price (its colour by the number of digits); asks for the
  // machine's places (62/36).
  void Show() override;
  void Turn();
  void ConfirmTurn();
  void NoAction() {}

  int32_t TurnPrice = 0;
};

extern TTH_SellEggMachineForm* TH_SellEggMachineForm;
extern TTH_BuyEggMachineForm* TH_BuyEggMachineForm;

class TFConnect;
// The owner's requests 62/31, 62/32, 62/35 and the customer's 62/36 from the windows' texts,
// and 62/33 from the customer's window.
void InstallEggMachineRequests(TFConnect& connect);
