#pragma once
// The small menu a right click on a refill bottle opens beside its bag cell: the action
// button pours the bag's healing (or mana) potions into the bottle one by one, or hands the
// store-firing bottle to the store tank; Cancel, or the mouse leaving the menu, closes it.
// The server's refill results (23/208) keep the bottles' amounts and the player's stores.
#include <cstdint>

#include "ui/se_UI.h"

class TFConnect;

inline constexpr int32_t kRefillFull = 1'999'999;  // a store above this is full

class TRightClickForm : public TSe_FixedForm {
 public:
  TRightClickForm();

  // Opens the menu for `MenuSlot`: a slot outside the bag or another item shows nothing.
  void Show() override;
  // Closes the menu once the mouse leaves it (the bag cell's strip on its left included).
  void Render(TSe_HInputDevice& Input) override;
  // Type 1 refill bottle, 2 store-firing bottle; any other only clears the type.
  void SetType(uint8_t type);
  void PutIn();
  void Reset();

  uint8_t MenuType = 0;
  uint8_t MenuSlot = 0;
  TSe_FixedButton* ActionButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;

 private:
  void PourPotions();
};

extern TRightClickForm* RightClickForm;

// 23/208: kind 1 adds to a bag slot's filled amount, kind 2 sets a store of the player,
// kind 3 sets a slot's amount. Slots outside 1..50 and stores outside 1..4 change nothing.
void RevRefill(uint8_t kind, uint8_t place, int32_t amount);

// The window's maker and the character window's right click on a bottle.
void InstallRefillMenu();
void JoinRefillSeams();
void InstallRefillMessages(TFConnect& connect);
