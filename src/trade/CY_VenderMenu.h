#pragma once
// The older stall windows: an item seller's window, a buyer's window with its goods list and
// its question box. The loader makes them and they stay hidden; nothing in the game opens
// them, so they hold their parts and texts but no behaviour. Walking asks whether the
// buyer's window is up, and the hide-all routine hides it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "items/CY_EquipImage.h"
#include "ui/se_Editor.h"
#include "ui/se_SelectText.h"
#include "ui/se_ShortMsgPanel.h"
#include "ui/se_UI.h"

class TForm1;

// A bag cell of the older seller's window (cell role 6).
class TCY_VenderBody : public TCY_EquipImage {
 public:
  TCY_VenderBody();
};

// A stall cell of the older seller's window (cell role 7).
class TCY_VenderImage : public TCY_EquipImage {
 public:
  TCY_VenderImage();
};

class TCY_VenderMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 377;
  static constexpr int32_t kHeight = 481;
  static constexpr int kBagCells = 50;
  static constexpr int kGoods = 5;
  static constexpr int kSigns = 6;

  TCY_VenderMenu();
  ~TCY_VenderMenu() override;

  std::array<TCY_VenderBody*, kBagCells + 1> BagCells{};
  std::array<TCY_VenderImage*, kGoods + 1> Goods{};
  std::array<TSe_Editor*, kGoods + 1> Prices{};
  TSe_Editor* NameBox = nullptr;
  uint8_t Sign = 1;  // "Stall" + 1..6
};

// The goods list of the older buyer's window: 34-pixel rows with an icon, a name, a second
// text, a line under the name and a price.
class TCY_SelectText : public TSe_SelectText {
 public:
  static constexpr int32_t kRowHeight = 34;

  TCY_SelectText();

  std::vector<std::string> Icons;
  std::vector<std::string> Names;
  std::vector<std::string> Seconds;
  std::vector<std::string> Unders;
  std::vector<std::string> PriceTexts;
};

class TCY_BuyVenderMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 452;
  static constexpr int32_t kHeight = 250;

  TCY_BuyVenderMenu();
  ~TCY_BuyVenderMenu() override;

  struct TRow {
    uint8_t Kind = 0;  // 26: the stored-value card
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    int32_t Price = 0;
  };

  TCY_SelectText* List = nullptr;
  TSe_Editor* QuantityBox = nullptr;
  std::vector<TRow> Rows;
};

// The question box. It stands on the message panel rather than on the talk box: the talk box
// draws a random blink time when it is made, and a box that is never shown must not move the
// random numbers of everything made after it.
class TCY_BeeMenu : public TSe_ShortMsgPanel {
 public:
  TCY_BeeMenu();
  ~TCY_BeeMenu() override;

  // The two questions of the box.
  static std::string CardQuestion(int32_t price, int32_t days, int32_t points);
  static std::string ItemQuestion(uint16_t itemId);
};

extern TCY_VenderMenu* CY_VenderMenu;
extern TCY_BuyVenderMenu* CY_BuyVenderMenu;
extern TCY_BeeMenu* CY_BeeMenu;

void InstallVenderMenus();
// Walking is refused while the older buyer's window is up.
void SetUpVenderMenus(TForm1& form);
