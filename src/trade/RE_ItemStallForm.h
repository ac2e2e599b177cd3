#pragma once
// The player's own item stall: up to five goods of the bag with their prices under a stall
// name and a sign picture. The window checks the goods and the rules and asks the server to
// open the stall (23/30); the server's 23/30 opens it, its 23/32 with the own id closes it,
// and 23/34 tells what was sold.
#include <array>
#include <cstdint>
#include <string>

#include "items/CY_EquipImage.h"
#include "items/RE_ItemGridForm.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

class TFConnect;

// A stall cell: its good cannot be dragged away. The slot key names the bag slot of the good
// (99 the card, 0 empty).
class TRe_SelectImage : public TCY_EquipImage {
 public:
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  uint8_t SlotKey = 0;
};

// The sign picture of stall sign number 1..14: odd numbers the left-hand pictures, even ones
// the right-hand ones.
std::string ItemStallSignName(uint8_t number);
// The part of sign `number` (1..14) the stall window's preview shows; empty for another number.
TRect ItemStallSignCrop(uint8_t number);

class TRe_ItemStallForm : public TRe_ItemGridForm {
 public:
  static constexpr int32_t kWidth = 355;
  static constexpr int32_t kHeight = 461;
  static constexpr int kGoods = 5;
  static constexpr uint8_t kCardKey = 99;
  static constexpr size_t kNameBytes = 14;

  TRe_ItemStallForm();
  ~TRe_ItemStallForm() override;

  // Resets the window unless a stall is open, then puts back the name and picture the
  // player last used.
  void Show() override;
  void Draw() override;
  void ResetWindow();
  // A left click on a bag cell adds its good; a right click takes it off again.
  void CellClick(int32_t Slot) override;
  void CellRightClick(int32_t Slot) override;
  void AddToStall(uint8_t slotKey);
  void RemoveFromStall(int cell);
  void OpenStall();
  void CloseStall();
  void Cancel();
  void PrevPicture();
  void NextPicture();
  // Tab in a price box: the focus goes to the next box (wrapping) whose cell holds a good.
  void NextPriceBox();
  // The server opened the stall (23/30) or closed it (23/32 with the own id).
  void StallOpened();
  void PricesUnlocked();
  // 23/34: kind 1 a good (item, count, money, bag slot), kind 2 the card.
  void RevGoodsSold(uint8_t kind, uint16_t itemId, uint8_t count, int32_t money, uint8_t slot);
  // Keeps the cells in step with the bag, every frame.
  void RefreshCells();
  // How many sign pictures the edition offers: 14 in editions 1 and 3, else 12.
  static uint8_t PictureCount();

  std::array<TRe_SelectImage*, kGoods + 1> Goods{};
  std::array<TSe_Editor*, kGoods + 1> Prices{};
  TSe_Editor* NameBox = nullptr;
  TSe_FixedButton* KeepButton = nullptr;
  TSe_FixedButton* RevokeButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CardButton = nullptr;
  uint8_t Picture = 1;
  // The price box that last took a click or Tab: where the Tab order goes on from.
  int PriceBox = 0;
  // The goods of the opening request: per good its bag slot and i32 price.
  std::string GoodsText;
  int32_t Earned = 0;
  // The card held for the stall; its state (2 once the server accepted it) is the player's.
  int32_t CardPrice = 0;
  int32_t CardDays = 0;
  int32_t CardPoints = 0;
  uint8_t CardKind = 0;
  // The card button: the level and online-time rules, then the card box while a cell is
  // free.
  void CardButtonClick();
  // Forgets the held card.
  void DropCard();
  // The name and picture are remembered on the player for the next opening.
  void RememberNameAndPicture();

 private:
  // The preview of the chosen sign: its crop centred on a fixed point of the window.
  static constexpr int32_t kSignCentreX = 84;
  static constexpr int32_t kSignCentreY = 341;
  void DrawSignPreview(TPoint at) const;
  bool OpenRefused() const;
  bool GoodsRefused();
  void ClearCell(int cell);
};

// The name of a stored-value card: kind 0 the game's own, kind 1 an outside brand's; by its
// days, else by its points.
std::string StallCardName(uint8_t kind, int32_t days, int32_t points);

// The box that offers a stored-value card on the item stall (23/39); the server's check
// (23/58) puts the card on the stall.
class TCY_VendeCardMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 400;
  static constexpr int32_t kHeight = 247;
  static constexpr int32_t kLeastPrice = 100;
  static constexpr int32_t kPriceLimit = 100000000;

  TCY_VendeCardMenu();
  ~TCY_VendeCardMenu() override;

  void Submit();
  // 23/58: 1 accepted (days, points, kind), 2..4 refused.
  void RevCardCheck(uint8_t result, int32_t days, int32_t points, uint8_t kind);
  // The typed price; 0 for a box that holds no number.
  int32_t Price() const;

  TSe_Editor* NumberBox = nullptr;
  TSe_Editor* PasswordBox = nullptr;  // shown masked
  TSe_Editor* PriceBox = nullptr;
};

extern TRe_ItemStallForm* Re_ItemStallForm;
extern TCY_VendeCardMenu* CY_VendeCardMenu;

// Requests 23/30 (the window's name, picture and goods), 23/31 and 23/39 (the card box's
// number, password and price), server 23/34 and 23/58, and the seams the item stall fills.
void InstallItemStallMessages(TFConnect& connect);
void InstallItemStall();
