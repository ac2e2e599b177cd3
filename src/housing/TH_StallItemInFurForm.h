#pragma once
// Selling from a home: the owner's price window for a bag item put on a selling utensil (the
// stall furniture, the vending machine or the showcase), and the visitor's buy window for goods
// on a stall, a vending machine or a showcase. Both only ask; the server's goods messages
// change what lies on the utensils.
#include <cstdint>
#include <string>

#include "ui/se_UI.h"

class TSe_Editor;
struct TStallGoods;

// The price a unit may cost: eight digits.
inline constexpr int32_t kHighestGoodsPrice = 99999999;

class TTH_StallItemInFurForm : public TSe_FixedForm {
 public:
  enum : uint8_t { kStallMode = 0, kVendingMode = 1, kShowcaseMode = 2 };
  enum : uint8_t { kPutGoods = 0, kChangePrice = 1 };

  TTH_StallItemInFurForm();
  // The editor back to "0", mode and sub-mode 0: an opener that needs another mode sets it
  // after showing.
  void Show() override;
  // A negative price is "0" again; off a house floor the window hides.
  void Draw() override;
  void Confirm();
  void PriceDown();
  void PriceUp();
  void SetPrice(int64_t price);
  // The editor's number (0 for an empty or unreadable text).
  int64_t EditorPrice() const;

  uint16_t UtensilNumber = 0;
  uint16_t ItemId = 0;
  uint8_t BagSlot = 0;
  uint8_t Count = 0;
  uint8_t GoodsPlace = 0;
  uint8_t Mode = kStallMode;
  uint8_t SubMode = kPutGoods;
  std::string RequestText;
  TSe_Editor* PriceBox = nullptr;
};

class TTH_BuyitemFOrm : public TSe_FixedForm {
 public:
  enum : uint8_t { kStallMode = 0, kVendingMode = 1, kShowcaseMode = 2 };

  TTH_BuyitemFOrm();
  // The quantity back to "0" and mode 0: an opener that needs another mode sets it after.
  void Show() override;
  // Hides off a house floor; the price, title and count; the quantity clamped; the total.
  void Draw() override;
  void Buy();
  // The quantity as the draw step leaves it: 1 for a unit price above 99,999,998, at most the
  // available count and 50, never below 0.
  int ClampedQuantity() const;
  // Quantity x unit price, in 64 bits (50 x 99,999,998 does not fit 32).
  int64_t Total() const;
  // The goods item this window buys from, by its mode (none for an index outside the table).
  TStallGoods* Goods() const;
  // Opens the window for goods of a stall (mode 0), a vending machine (1) or a showcase (2).
  void OpenFor(const TStallGoods& goods, uint8_t mode);

  std::string Title;
  uint16_t UtensilNumber = 0;
  uint16_t ItemId = 0;
  uint8_t SellerSlot = 0;
  uint8_t Available = 0;
  int32_t UnitPrice = 0;
  uint8_t GoodsPlace = 0;
  uint8_t GoodsNumber = 0;
  uint8_t Mode = kStallMode;
  TSe_Editor* QuantityBox = nullptr;
};

extern TTH_StallItemInFurForm* TH_StallItemInFurForm;
extern TTH_BuyitemFOrm* TH_BuyitemFOrm;

// Positions in a goods item's 50-byte block, counted from 1 (integers little-endian).
inline constexpr int kGoodsWearByte = 4;
inline constexpr int kGoodsReturnedValue = 6;  // sent back with a purchase, never read
inline constexpr int kGoodsUsedAmount = 13;
inline constexpr int kGoodsContentsByte = 21;
inline constexpr int kGoodsInlayByte = 26;
inline constexpr int kGoodsStartTime = 28;
inline constexpr int kGoodsRefineByte = 36;
inline constexpr int kGoodsAdjustByte = 37;
inline constexpr int kGoodsSaddleByte = 40;
uint8_t GoodsByte(const TStallGoods& goods, int position);
uint16_t GoodsWord(const TStallGoods& goods, int position);
int32_t GoodsLong(const TStallGoods& goods, int position);
// The contents item a slot-9 container of kind 2 or 3 shows (0: none).
uint16_t GoodsContents(const TStallGoods& goods);

// The goods' title: the item name with its refine suffix (wearables, saddles, and the same
// for the contents of a container).
std::string GoodsTitle(const TStallGoods& goods);
