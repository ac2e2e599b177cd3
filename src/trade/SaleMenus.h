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

#include "ui/se_UI.h"

class TSe_Editor;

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
  // The marks of slots whose count is 0 are dropped.
  void RefreshMarks();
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
  std::array<bool, kBagCells + 1> BagMarks{};
  std::array<bool, kSaleCells + 1> SaleMarks{};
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

  TSe_Editor* AmountEditor = nullptr;
  std::array<TWebCell, kCells + 1> Cells{};
  int32_t SiteMoney = 0;
  std::string Pending;
};

extern TCY_SaleMenu* CY_SaleMenu;
extern TCY_SaleNetMenu* CY_SaleNetMenu;
