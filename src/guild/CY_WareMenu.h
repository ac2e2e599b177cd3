#pragma once
// The castle warehouse window: the 50 warehouse slots on the left and the 50 bag slots on
// the right; the player chooses cells and the arrows send their slot numbers (23/34 into the
// warehouse, 23/35 out of it). The server opens it (23/46); the grids show whatever the item
// lists hold, every frame.
#include <array>
#include <cstdint>
#include <string>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TFConnect;
class TSe_FixedButton;

// One cell: its slot's item and whether the player chose it.
class TCY_WareImage : public TCY_ItemImage {
 public:
  static constexpr uint8_t kWareCell = 8;
  static constexpr uint8_t kBagCell = 9;
  // The bag item's flag that keeps it out of the castle warehouse.
  static constexpr uint16_t kNoCastleWareFlag = 0x20;

  TCY_WareImage();
  // Toggles the choice; a bag item that may not go into the warehouse is refused instead.
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  // The picture and count, then the orange choice overlay.
  void Draw() override;
  // Takes the slot's item (a slot without pieces clears the choice).
  void ShowSlot(const TThing& slot);

  uint8_t Kind = kWareCell;
  uint8_t Slot = 0;
  bool Selected = false;
};

class TCY_WareMenu : public TSe_Form {
 public:
  static constexpr int kCells = 50;
  static constexpr int kColumns = 5;
  static constexpr int32_t kWidth = 440;
  static constexpr int32_t kHeight = 470;
  static constexpr uint32_t kOverlayColour = 0x00016CFF;  // red 255, green 108, blue 1
  static constexpr uint8_t kOverlayAlpha = 120;

  TCY_WareMenu();
  ~TCY_WareMenu() override;

  void Show() override;
  // Both grids from the item lists, then the window's own step.
  void Render(TSe_HInputDevice& Input) override;
  // The skin's colour, passed on to every cell of both grids.
  void SetTextColor(uint16_t Color) override;
  void Toggle();
  void ClearSelections();
  void RefreshGrids();
  // The arrows: the chosen bag slots into the warehouse, the chosen warehouse slots out.
  void PutInClick();
  void TakeOutClick();
  // Either close button: hidden, and the event manager asks for the next step.
  void CloseClick();

  // Cells 0..50 of each grid (cell 0 is hidden).
  std::array<TCY_WareImage*, kCells + 1> WareCells{};
  std::array<TCY_WareImage*, kCells + 1> BagCells{};
  TSe_FixedButton* CloseSmall = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* PutInButton = nullptr;
  TSe_FixedButton* TakeOutButton = nullptr;
  // The slot numbers the next request carries.
  std::string RequestBody;

 private:
  void SendChosen(const std::array<TCY_WareImage*, kCells + 1>& cells, uint8_t sub);
};

extern TCY_WareMenu* CY_WareMenu;

// The loader's maker of the window.
void InstallCastleWareWindow();
// Requests 23/34 and 23/35 and the server's 23/46.
void InstallCastleWareMessages(TFConnect& connect);
