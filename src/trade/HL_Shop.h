#pragma once
// Buying from and selling to NPCs: the NPC store (`TRe_NpcStoreForm`: an equipment store, an
// item store or an activity exchange, ten selection cells and the request body of 27/1 or
// 27/4) and the sale window (`TRe_SaleToNpcForm`: the bag's cells, marked for sale, and the
// whole message of 27/2). The server decides every purchase and sale; the windows check the
// money, the need items and what the NPC takes, and show the server's results.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/RE_ItemGridForm.h"
#include "ui/se_RowRecord.h"
#include "ui/se_UI.h"

class TFConnect;
class TMessageView;
struct TExchangeActivity;

// The stat line of a store row: the item's two stat codes and values as "name: +n" entries,
// in modes 1 and 3 the required level of equipment, else the short description.
std::string StoreStatLine(const TItemRecord& item, uint8_t mode);

class TRe_NpcStoreForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 409;
  static constexpr int32_t kHeight = 525;
  static constexpr int kCells = 10;
  static constexpr int kNeedCells = 5;
  // A stack of the item store merges only while it stays below this.
  static constexpr int kMergeBelow = 50;
  // The most goods rows a request's row byte can name.
  static constexpr size_t kMostRows = 255;

  enum : uint8_t { kNoStore = 0, kEquipStore = 1, kItemStore = 2, kExchange = 3 };

  struct TGoods {
    uint16_t ItemId = 0;
    int32_t Price = 0;   // the buy price; 0 in the exchange
    uint8_t Amount = 0;  // pieces per exchange
    uint8_t Cost = 0;    // need items per exchange
    std::string StatLine;
  };
  struct TCell {
    uint16_t ItemId = 0;
    int32_t Count = 0;
    uint8_t Row = 0;  // 1-based goods row; 0 empty
  };

  TRe_NpcStoreForm();
  ~TRe_NpcStoreForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  void SetMode(uint8_t mode);
  void AddGoods(uint16_t itemId);
  void OpenExchange(uint16_t npcId);
  // A click on goods row `row` (0-based) with the mouse state of the click.
  void RowClick(int32_t row, TShiftState shift);
  void AddToSelection(uint16_t itemId, int32_t count);
  void RemoveSelected(int cell);
  void BuyClick();

  uint8_t Mode = kNoStore;
  std::vector<TGoods> Goods;
  std::array<TCell, kCells + 1> Cells{};  // 1..10
  uint8_t Filled = 0;
  // Money in the stores, need items in the exchange; 64 bits so that ten full stacks of a
  // dear item cannot wrap.
  int64_t Total = 0;
  uint8_t CurrentRow = 0;
  bool Pressed = false;
  uint8_t ExchangeRecord = 0;  // 1-based in the exchange table, 0 none
  std::string RequestBody;

  TRe_ImgListItem* List = nullptr;
  std::array<TCY_ItemImage*, kCells + 1> CellImages{};
  std::array<TCY_ItemImage*, kNeedCells + 1> NeedImages{};
  TSe_FixedButton* BuyButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* SmallCloseButton = nullptr;

 private:
  const TExchangeActivity* Activity() const;
  void ResetSelection();
  // Empties the chosen cells, the need cells and the total.
  void ClearChoice();
  void ShowCell(int cell);
  void BuyWithMoney();
  void Exchange();
};

class TRe_SaleToNpcForm : public TRe_ItemGridForm {
 public:
  static constexpr int32_t kWidth = 241;
  static constexpr int32_t kHeight = 505;
  // The use mark a slot marked for sale carries.
  static constexpr uint8_t kSaleMark = 3;

  TRe_SaleToNpcForm();
  ~TRe_SaleToNpcForm() override;

  void Hide() override;
  void Draw() override;
  void CellClick(int32_t Slot) override;
  void CellRightClick(int32_t Slot) override;

  void SetKind(uint8_t kind);
  void CellUnmark(int32_t slot);
  void OkClick();
  // The sum of sell price x count over the marked slots.
  int64_t SaleValue() const;

  uint8_t Kind = 0;  // 0 equipment, 1 other items
  uint8_t Marked = 0;
  std::string Message;  // the whole 27/2, head included

  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* SmallCloseButton = nullptr;

 private:
  // Whether the NPC of this kind takes the item; shows why not.
  bool Accepts(uint16_t itemId) const;
  void UnmarkAll();
};

extern TRe_NpcStoreForm* Re_NpcStoreForm;
extern TRe_SaleToNpcForm* Re_SaleToNpcForm;

// The message family of the NPC shops: requests 27/1, 27/2, 27/4, the server's 27/1..27/5,
// 27/7 and the exchange-activity table 1/13.
void InstallNpcShopMessages(TFConnect& connect);

// The windows' makers, the seams the NPC shops fill and the click on an exchange keeper.
void InstallNpcShops();
