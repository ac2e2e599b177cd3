#pragma once
// The buyer's window of another player's item stall: the server's 23/33 lists the goods (the
// card first when the owner sells one); the buyer chooses units into five cells, the window
// checks money and bag room and sends the purchase as a whole 23/33.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "items/DZ_Thing.h"
#include "trade/RE_ItemStallForm.h"
#include "ui/se_UI.h"

class TFItem;

class TFConnect;
class TMessageView;
class TRe_ImgListItem;
class TSe_ScrollButton;

// One good of a viewed stall, in the order of its 39-byte entry.
struct TStallGood {
  uint8_t SlotKey = 0;
  uint16_t ItemId = 0;
  uint8_t Count = 0;  // still on offer
  int32_t Price = 0;
  int32_t Check = 0;  // sent back unchanged with a purchase
  TItemAttributes Attributes;
};
inline constexpr size_t kStallGoodBytes = 39;
TStallGood ReadStallGood(TMessageView& m);

// A good's row texts: its name with the refine mark ("+" and the level), and the description
// of up to ten parts (effects, level limit, uses left, condition with a container's content,
// inlay, time left at the date-time `now`, seal resistance, the item's own text), at most 66
// bytes where the item's own text stands alone. Empty for an item the table does not know.
std::string StallGoodName(const TFItem& items, const TStallGood& good);
std::string StallGoodDescription(const TFItem& items, const TStallGood& good, double now);

class TRe_BuyItemStallForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 409;
  static constexpr int32_t kHeight = 525;
  static constexpr int kRecords = 6;
  static constexpr int kChosen = 5;
  static constexpr int kCellLimit = 50;

  TRe_BuyItemStallForm();
  ~TRe_BuyItemStallForm() override;

  // Resets the window (no owner, no goods, no choice), then shows it.
  void Show() override;
  void Draw() override;
  // The row (0-based) whose 56-pixel slot of the goods list holds the screen point, counted
  // from the list's top row; -1 none.
  int RowAt(int32_t x, int32_t y) const;
  // A click in the goods list after a press in it takes the row under the mouse.
  void ListClick();
  // Row `row` with its slot's top-left corner at (x, y): the highlight, the icon with the
  // units on offer, the name, the description and the price.
  void DrawRow(size_t row, int32_t x, int32_t y) const;

  // 23/33: the owner, the card offer and the goods.
  void RevStallGoods(int32_t ownerId, int32_t cardDays, int32_t cardPoints, int32_t cardPrice,
                     uint8_t cardKind, const std::vector<TStallGood>& goods);
  // A click on row `row` (0-based): the count box in the counting cursor, else one unit.
  void RowClick(int row);
  void SelectUnits(int row, int count);
  void ReturnUnits(int cell);
  void Buy();
  // The sum of the chosen units' prices, in 64 bits: eight-digit prices times fifty units
  // leave 32 bits behind.
  int64_t Total() const;

  struct TChosen {
    int Row = -1;  // -1: empty
    int Count = 0;
  };

  int32_t OwnerId = 0;
  std::string OwnerName;
  std::vector<TStallGood> Rows;  // at most six; the card's row first
  // What each row shows: its icon (-1 none), its name and its description.
  struct TRowText {
    int32_t Icon = -1;
    std::string Name;
    std::string Description;
  };
  std::vector<TRowText> RowTexts;
  std::array<TChosen, kChosen + 1> Chosen{};
  std::array<TRe_SelectImage*, kChosen + 1> ChosenCells{};
  // The goods list, a row per record, and its scroll bar: five 56-pixel rows show at a time,
  // so a sixth (the card and five goods) is scrolled to by the bar or the wheel.
  TRe_ImgListItem* GoodsList = nullptr;
  TSe_ScrollButton* GoodsBar = nullptr;
  // The row whose count box is open.
  int CountRow = -1;
  // The row last clicked (drawn marked), and whether a press went down in the list since.
  int SelectedRow = -1;
  bool ListPressed = false;
  // The purchase prepared whole, head included.
  std::string Request;
};

extern TRe_BuyItemStallForm* Re_BuyItemStallForm;

// Request 23/33 (the window's purchase, sent as prepared), server 23/33, and the seams of the
// buyer window: the seller it shows, its closing, and the count box's stall purchase.
void InstallBuyItemStallMessages(TFConnect& connect);
void InstallBuyItemStall();
