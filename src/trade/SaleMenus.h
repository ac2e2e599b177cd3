#pragma once
// The web sale's two windows: the sale menu `TCY_SaleMenu` (money between the carried money
// and the sale account, items between the bag and the ten sale slots, the site's management
// and the sending of the sale items) and the web list `TCY_SaleNetMenu` (what the site holds
// for the player, taken back into the game). Players below level 20 are refused, and while
// one web action waits for the server's 23/65 further ones are ignored.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "items/CY_EquipImage.h"
#include "ui/se_UI.h"

class TSe_Editor;
class TCY_SaleMenu;
class TCY_SaleNetMenu;

// A cell of the sale menu: the bag slot (`TCY_SaleBody`, role 1) or the sale slot
// (`TCY_SaleItem`) it shows, refreshed every frame; a press flips the slot's mark and a
// marked cell is drawn under a translucent green box. Nothing is picked up from it.
class TCY_SaleCell : public TCY_ItemImage {
 public:
  TCY_SaleCell(TCY_SaleMenu& menu, int slot);
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override {}
  void Draw() override;
  // The slot's item, count, name and attributes; an empty slot empties the cell.
  void ShowThing(const TThing& thing);
  virtual bool Marked() const = 0;

  TCY_SaleMenu& Menu;
  const int Slot;

 protected:
  virtual void Press() = 0;
};

class TCY_SaleBody : public TCY_SaleCell {
 public:
  TCY_SaleBody(TCY_SaleMenu& menu, int slot);
  bool Marked() const override;

 protected:
  void Press() override;
};

class TCY_SaleItem : public TCY_SaleCell {
 public:
  using TCY_SaleCell::TCY_SaleCell;
  bool Marked() const override;

 protected:
  void Press() override;
};

class TCY_SaleMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 441;
  static constexpr int32_t kHeight = 474;
  static constexpr int kBagCells = 50;
  static constexpr int kSaleCells = 10;
  static constexpr int32_t kAccountMost = 2'000'000'000;
  static constexpr int32_t kCashMost = 99'999'999;
  static constexpr int32_t kLeastLevel = 20;

  TCY_SaleMenu();
  ~TCY_SaleMenu() override;
  // Every frame while shown: marks of used-up slots dropped.
  void Render(TSe_HInputDevice& Input) override;
  void Draw() override;
  // The marks go with the window: a later opening starts with none.
  void Hide() override;

  // The close buttons: both windows hidden, and a waiting event goes on.
  void CloseSale();
  void SendMoneyIn();   // 26/3
  void SendMoneyOut();  // 26/4
  void SendItemsIn();   // 23/40
  void SendItemsOut();  // 23/41
  void OpenManage();    // 23/42
  void SendSale();      // 23/44
  // The marks: a bag cell with an item not for sale is refused.
  void MarkBagCell(int slot);
  void MarkSaleCell(int slot);
  // The marks of slots whose count is 0, or whose item is no longer the one marked, are
  // dropped.
  void RefreshMarks();
  void ClearMarks();
  // The cells shown again from the bag and sale slots (done every frame while shown).
  void RefreshCells();
  // The cells' places in the window: bag cell `slot` 1..50, sale cell `slot` 1..10.
  static TPoint BagCellPlace(int slot);
  static TPoint SaleCellPlace(int slot);
  // The sale-account and cash editors' arrows.
  void AccountUp();
  void AccountDown();
  void CashUp();
  void CashDown();

  // The level and busy gate of the six actions: true when the action may go on.
  static bool ActionAllowed();
  // An editor's amount: digits only, empty 0.
  static int64_t TypedAmount(const std::string& text);

  TSe_Editor* AccountEditor = nullptr;
  TSe_Editor* CashEditor = nullptr;
  std::array<TCY_SaleBody*, kBagCells + 1> BagCells{};
  std::array<TCY_SaleItem*, kSaleCells + 1> SaleCells{};
  std::array<bool, kBagCells + 1> BagMarks{};
  std::array<bool, kSaleCells + 1> SaleMarks{};
  // The item each mark was given to: another item coming into the slot is not chosen.
  std::array<uint16_t, kBagCells + 1> BagMarkItems{};
  std::array<uint16_t, kSaleCells + 1> SaleMarkItems{};
  // What the next request carries: the amount of 26/3 or 26/4, the slot bytes of 23/40, 23/41.
  int32_t PendingAmount = 0;
  std::string Pending;
  // The web action under way (1 items sent to the site, 2 site management opened, 3 items
  // taken from the site) until the server's 23/65; both windows wait for it.
  uint8_t WebSaleBusy = 0;
};

// One web cell of the web list.
struct TWebCell {
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  std::array<uint8_t, 3> Attributes{};
  uint8_t State = 0;  // 0 unchecked, 1 checked, 2 for sale, 3 in competition
};

// A web cell of the web list: the item the site holds, with "icon_ForSale" or "icon_Compete"
// over it while its check cell is in state 2 or 3.
class TCY_WebImage : public TCY_ItemImage {
 public:
  TCY_WebImage(TCY_SaleNetMenu& menu, int cell);
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override {}
  void Draw() override;
  void ShowCell(const TWebCell& cell);

  TCY_SaleNetMenu& Menu;
  const int Cell;
};

// The check cell under a web cell: "icon_Check" while checked, "icon_unCheck" while not,
// no picture for an item for sale or in competition; a press checks or unchecks it.
class TCY_CheckImage : public TSe_Component {
 public:
  TCY_CheckImage(TCY_SaleNetMenu& menu, int cell);
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  // The picture of the cell's state.
  void ShowState(uint8_t state);

  TCY_SaleNetMenu& Menu;
  const int Cell;
};

class TCY_SaleNetMenu : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 234;
  static constexpr int32_t kHeight = 387;
  static constexpr int kCells = 10;
  static constexpr int32_t kAmountMost = 99'999'999;
  enum : uint8_t { kUnchecked = 0, kChecked = 1, kForSale = 2, kCompeting = 3 };

  struct TRecord {
    uint8_t Cell = 0;
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    std::array<uint8_t, 3> Attributes{};
    uint8_t State = 0;
  };

  TCY_SaleNetMenu();
  ~TCY_SaleNetMenu() override;
  void Draw() override;

  // 23/63: the cells filled again and the window shown; a cell outside 1..10 is ignored.
  void RevWebList(int32_t siteMoney, const std::vector<TRecord>& records);
  void ClearCells();
  // A click on the check cell under web cell `cell`.
  void CheckCell(int cell);
  // The take button: 23/43 with the amount and the checked cells.
  void TakeFromWeb();
  void AmountUp();
  void AmountDown();
  // The web and check cells shown again from `Cells`.
  void RefreshCells();
  // The places of web cell `cell` 1..10 and of its check cell.
  static TPoint WebCellPlace(int cell);
  static TPoint CheckCellPlace(int cell);

  TSe_Editor* AmountEditor = nullptr;
  std::array<TCY_WebImage*, kCells + 1> WebImages{};
  std::array<TCY_CheckImage*, kCells + 1> CheckImages{};
  std::array<TWebCell, kCells + 1> Cells{};
  int32_t SiteMoney = 0;
  std::string Pending;
};

extern TCY_SaleMenu* CY_SaleMenu;
extern TCY_SaleNetMenu* CY_SaleNetMenu;
