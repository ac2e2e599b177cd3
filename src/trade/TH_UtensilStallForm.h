#pragma once
// The utensil stall: the seller offers up to three large items or vehicles of his bag with a
// price each (23/65); the buyer's window shows another player's three utensils (23/133), keeps
// room in a copy of the bag for each one marked, and buys them (23/68).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "items/CY_EquipImage.h"
#include "items/DZ_Thing.h"
#include "ui/se_Editor.h"
#include "ui/se_Memo.h"
#include "ui/se_UI.h"

class TFConnect;
class TForm1;
class TMessageView;

// A stall cell: a 32 x 32 icon, framed over the item's cells while it is marked.
class TStallUtensil : public TCY_EquipImage {
 public:
  void Draw() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;

  bool Marked = false;
};

class TTH_UtensilStallForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 781;
  static constexpr int32_t kHeight = 461;
  static constexpr int kSlots = 3;
  static constexpr int32_t kNameBytes = 28;

  TTH_UtensilStallForm();
  ~TTH_UtensilStallForm() override;

  void Show() override;
  void Draw() override;

  void NextUtensil();
  void PrevUtensil();
  // The bag slot `SelectedBagSlot` in the selection cell and memo (none: cleared).
  void ShowSelectedItem();
  void AddStallUtensil();
  void RemoveStallUtensil();
  void SlotClick(int slot);
  void OpenUtensilStall();
  void RevokeUtensilStall();
  void ClearSlots();
  void Cancel();
  // 23/130: the prices are fixed and the window hides.
  void StallOpened();
  // 23/134: kind 1 an item (id, count, bag slot), 2 the card; the money comes with it.
  void RevUtensilSold(uint8_t kind, uint16_t itemId, uint8_t count, int32_t money, uint8_t slot);

  uint8_t SelectedBagSlot = 0;
  std::array<uint8_t, kSlots + 1> StallSlots{};
  int StallCount = 0;
  int MarkedStallSlot = 0;
  int32_t SoldTotal = 0;
  bool StallOpen = false;
  // The utensils of the opening request: per slot its bag slot and i32 price.
  std::string StallBlock;

  TCY_EquipImage* SelectCell = nullptr;
  TSe_Memo* SelectMemo = nullptr;
  std::array<TStallUtensil*, kSlots + 1> Slots{};
  std::array<TSe_Memo*, kSlots + 1> Memos{};
  std::array<TSe_Editor*, kSlots + 1> Prices{};
  TSe_Editor* NameBox = nullptr;
  TSe_FixedButton* KeepButton = nullptr;
  TSe_FixedButton* RevokeButton = nullptr;

 private:
  bool Busy() const;
  bool OpenRefused();
  void EmptySlot(int slot);
};

// One utensil of a viewed stall (23/133), 15 bytes.
struct TStallUtensilRecord {
  uint8_t Slot = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;
  uint8_t Attr1 = 0;
  int32_t Price = 0;
  uint32_t Attr4 = 0;
  uint16_t Attr5 = 0;
};
inline constexpr size_t kStallUtensilBytes = 15;

class TTH_BuyUtensilForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 655;
  static constexpr int32_t kHeight = 489;
  static constexpr int kSlots = 3;
  static constexpr int kColumns = 5;
  static constexpr int kRows = 10;

  TTH_BuyUtensilForm();
  ~TTH_BuyUtensilForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  // 23/133: the owner and up to three utensils; the window shows them.
  void RevStallGoods(int32_t ownerId, const std::vector<TStallUtensilRecord>& goods);
  void CellClick(int cell);
  void BuyUtensils();
  // Forgets the marks, the reserved room and the bag copy.
  void ClearSlots();
  // Copies the bag's taken cells into the window's bag copy.
  void MarkUsedBagCells();
  // The marked utensils' prices (counts left out), and the cost that is tested (counts in),
  // in 64 bits.
  int64_t MarkedPrices() const;
  int64_t Cost() const;

  struct TCell {
    uint8_t Slot = 0;
    uint16_t ItemId = 0;
    uint8_t Count = 0;
    int32_t Price = 0;
    bool Marked = false;
    int BuyPosition = 0;  // 1..50, the reserved bag position
  };
  int32_t StallOwnerId = 0;
  std::array<TCell, kSlots + 1> Goods{};
  std::array<uint8_t, kColumns * kRows + 1> BagCells{};
  std::array<TStallUtensil*, kSlots + 1> Cells{};
  std::array<TSe_Memo*, kSlots + 1> Memos{};
  std::array<TSe_Editor*, kSlots + 1> Prices{};
  TSe_Editor* TotalBox = nullptr;
  TSe_Editor* MoneyBox = nullptr;
  std::string Skin;
  int Shown = 0;  // the number of utensils the layout is for
  std::string BuyMessage;

 private:
  void EmptyCells();
  bool BlockFree(int position, int w, int h) const;
  void SetBlock(int position, int w, int h, uint8_t value);
};

extern TTH_UtensilStallForm* TH_UtensilStallForm;
extern TTH_BuyUtensilForm* TH_BuyUtensilForm;

void InstallUtensilStallMessages(TFConnect& connect);
void InstallUtensilStall();
void SetUpUtensilStall(TForm1& form);
