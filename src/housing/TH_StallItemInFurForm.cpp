/*
 * Runs two house windows: one where a player sets the price of goods to put out, and one where a
 * player buys a piece from a seller's list. Both work in one of three modes (stall, vending,
 * showcase), and Show resets the mode to stall, so the real mode has to be set after Show. Typed
 * numbers go through one parser and are range-checked before use. A request is first written as a
 * text into a shared field, then a message carrying just its sub number is sent. The helpers
 * between them decode the goods' data block and build the title shown to the buyer.
 */
#include "housing/TH_StallItemInFurForm.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HL_StallCaseForm.h"
#include "housing/HomeState.h"
#include "housing/HomeStores.h"
#include "housing/UtensilManage.h"
#include "hud/MainChecks.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/RE_ItemGrid.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "trade/StallParts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

TTH_StallItemInFurForm* TH_StallItemInFurForm = nullptr;
TTH_BuyitemFOrm* TH_BuyitemFOrm = nullptr;

namespace {

constexpr uint8_t kStallPutSub = 21;
constexpr uint8_t kStallBuySub = 23;
constexpr uint8_t kVendingPutSub = 24;
constexpr uint8_t kVendingBuySub = 26;
constexpr uint8_t kShowcaseBuySub = 59;
constexpr uint8_t kBuyLevelAttribute = 40;
// The notice in Buy spells out 25 by itself, so the two have to change together.
constexpr int32_t kBuyLowestLevel = 25;
constexpr int32_t kOneOnlyPrice = 99999998;
constexpr int kMostBought = 50;
constexpr uint8_t kContentsSlot = 9;
constexpr uint8_t kSaddleSlot = 6;

// Centres a window on an 800 by 600 screen with integer halves: 209 by 87 lands at 295, 256.
void SkinCentred(TSe_FixedForm& form, const char* picture, int32_t w, int32_t h) {
  form.SetPicture(picture, (800 - w) / 2, (600 - h) / 2, w, h, true, 0, 0, w, h);
  form.Width = w;
  form.Height = h;
}

bool OnAHouseFloor() {
  return g_Player != nullptr && IsHomeScene(g_Player->SceneId) && OnHouseFloor();
}

// The message carries no request data, so callers store the text in its field before calling this.
void SendStall(uint8_t sub) {
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, sub, 0);
}

// Empty text, a stray character or a number grown too long reads as 0; a leading minus is
// accepted. The size test runs before each further digit, which keeps the sum far from overflow
// but lets the result exceed kHighestGoodsPrice by one digit, so callers still check the upper
// bound.
int64_t EditorNumber(const TSe_Editor* box) {
  if (box == nullptr || box->Text.empty()) return 0;
  const bool negative = box->Text[0] == '-';
  int64_t value = 0;
  for (size_t i = negative ? 1 : 0; i < box->Text.size(); ++i) {
    const char c = box->Text[i];
    if (c < '0' || c > '9' || value > kHighestGoodsPrice) return 0;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

bool HasFreeShowcaseRecord() {
  if (g_Player == nullptr) return false;
  // Records count from 1; entry 0 is not looked at. An ItemId of 0 marks a free record.
  for (int i = 1; i <= TPlayer::kShowcaseRecords; ++i)
    if (g_Player->ShowcaseRecords[static_cast<size_t>(i)].ItemId == 0) return true;
  return false;
}

// The refine suffix of one item: "+" and the refine level for wearables, "+" and the saddle
// level for saddles.
std::string RefineSuffix(uint16_t item, uint8_t refine, uint8_t saddle) {
  if (FItem == nullptr || item == 0) return {};
  const uint8_t slot = FItem->GetEquipSlot(item);
  if (slot >= 1 && slot <= 5 && refine > 0) return "+" + std::to_string(refine);
  if (slot == kSaddleSlot && TFItem::GetSaddleKind(item) != 0 && saddle > 0)
    return "+" + std::to_string(saddle);
  return {};
}

}  // namespace

// Positions count from 1, so position 1 is Block[0]. Anything outside the block reads as 0, which
// lets short or empty blocks be decoded without a length check by the caller.
uint8_t GoodsByte(const TStallGoods& goods, int position) {
  const size_t at = static_cast<size_t>(position - 1);
  return position >= 1 && at < goods.Block.size() ? static_cast<uint8_t>(goods.Block[at]) : 0;
}

// Low byte first: bytes 0x34, 0x12 give 0x1234.
uint16_t GoodsWord(const TStallGoods& goods, int position) {
  return static_cast<uint16_t>(GoodsByte(goods, position) | GoodsByte(goods, position + 1) << 8);
}

// Two words, low word first, joined as unsigned so that the shift never touches a sign bit; four
// bytes of 0xFF come out as -1.
int32_t GoodsLong(const TStallGoods& goods, int position) {
  return static_cast<int32_t>(static_cast<uint32_t>(GoodsWord(goods, position)) |
                              static_cast<uint32_t>(GoodsWord(goods, position + 2)) << 16);
}

// The contents word counts only for goods of equip slot 9 with kind 2 or 3; for other goods the
// result is 0, whatever the block holds there.
uint16_t GoodsContents(const TStallGoods& goods) {
  if (FItem == nullptr || goods.GoodsItem == 0) return 0;
  const uint8_t kind = FItem->GetKind(goods.GoodsItem);
  if (FItem->GetEquipSlot(goods.GoodsItem) != kContentsSlot || (kind != 2 && kind != 3)) return 0;
  return GoodsWord(goods, kGoodsContentsByte);
}

std::string GoodsTitle(const TStallGoods& goods) {
  if (FItem == nullptr || goods.GoodsItem == 0) return {};
  const uint8_t refine = GoodsByte(goods, kGoodsRefineByte);
  const uint8_t saddle = GoodsByte(goods, kGoodsSaddleByte);
  std::string title =
      FItem->GetName(goods.GoodsItem) + RefineSuffix(goods.GoodsItem, refine, saddle);
  // The contents add only their suffix, not their name, and are judged by the same refine and
  // saddle bytes as the goods themselves.
  if (const uint16_t contents = GoodsContents(goods); contents != 0)
    title += RefineSuffix(contents, refine, saddle);
  return title;
}

// --- the price window ----------------------------------------------------------------------

TTH_StallItemInFurForm::TTH_StallItemInFurForm() {
  Name = "TTH_StallItemInFurForm";
  SetVisible(false);
  SkinCentred(*this, "Form_setPrice_1", 209, 87);
  PriceBox = MakeStallPriceBox(*this, 58, 33, 92, false);
  MakePictureButton(*this, "Btn_ArrowL_5", 38, 31, 16, 18, [this] { PriceDown(); });
  MakePictureButton(*this, "Btn_ArrowR_5", 155, 31, 16, 18, [this] { PriceUp(); });
  MakePictureButton(*this, "Btn_confirm_1", 38, 58, 56, 20, [this] { Confirm(); });
  MakePictureButton(*this, "Btn_Cancel_1", 115, 58, 56, 20, [this] { Hide(); });
}

// Price and modes start afresh on each opening, so an opener that wants another mode sets it after
// this call.
void TTH_StallItemInFurForm::Show() {
  TSe_FixedForm::Show();
  PriceBox->SetText("0");
  Mode = kStallMode;
  SubMode = kPutGoods;
}

void TTH_StallItemInFurForm::Draw() {
  if (!OnAHouseFloor()) return Hide();
  // PriceDown can step from 0 to -1; the next draw puts the box back to 0 here.
  if (EditorPrice() < 0) PriceBox->SetText("0");
  TSe_FixedForm::Draw();
}

int64_t TTH_StallItemInFurForm::EditorPrice() const {
  return EditorNumber(PriceBox);
}

void TTH_StallItemInFurForm::SetPrice(int64_t price) {
  PriceBox->SetText(std::to_string(price));
}

void TTH_StallItemInFurForm::PriceDown() {
  SetPrice(EditorPrice() - 1);
}

void TTH_StallItemInFurForm::PriceUp() {
  const int64_t price = EditorPrice();
  if (price < kHighestGoodsPrice) SetPrice(price + 1);
}

// A refusal returns with the window still open so that the player can correct it; a finished
// request hides it.
void TTH_StallItemInFurForm::Confirm() {
  const int64_t price = EditorPrice();
  if (price <= 0 || price > kHighestGoodsPrice)
    return SystemNotice("賣價輸入錯誤，請重新輸入"_b5, 1000);
  const auto p = static_cast<int32_t>(price);
  TMessageWriter w;
  // The fields shared by the stall and vending requests; vending appends its place below. The
  // showcase branch does not use this text and hands the price to the showcase window.
  w.Word(UtensilNumber).Word(ItemId).Byte(BagSlot).Byte(Count).Long(p);
  switch (Mode) {
    case kStallMode:
      if (ThingManage != nullptr && ThingManage->CheckSlotLocked(BagSlot, true, 0) != 0) return;
      if (CheckTradeSafetyLock(kLockTrade, true, 0)) return;
      if (ThingManage != nullptr && !ThingManage->IsSlotFree(BagSlot))
        return SystemNotice("物品鎖定中,無法執行操作"_b5, 2000);
      RequestText = w.Take();
      SendStall(kStallPutSub);
      return Hide();
    case kVendingMode:
      if (CheckTradeSafetyLock(kLockTrade, true, 0)) return;
      w.Byte(GoodsPlace);
      RequestText = w.Take();
      SendStall(kVendingPutSub);
      return Hide();
    case kShowcaseMode:
      if (SubMode == kPutGoods) {
        // Without an item table the category is 0, which is refused like any category other than
        // 23 and 32.
        const uint8_t category = FItem != nullptr ? FItem->GetCategory(ItemId) : 0;
        if (category != 23 && category != 32) return SystemNotice("此物品無法存放置"_b5, 1000);
        if (CheckTradeSafetyLock(kLockTrade, true, 0)) return;
        if (!HasFreeShowcaseRecord()) return SystemNotice("你沒有足夠的空間可以販售了！"_b5, 1000);
        if (THL_StallCaseForm* box = HL_StallCaseForm) {
          box->UtensilNumber = static_cast<uint8_t>(UtensilNumber);
          box->PutGoods(BagSlot, THL_StallCaseForm::kNewGoods, p);
          box->Show();
        }
        return Hide();
      }
      if (SubMode == kChangePrice && HL_StallCaseForm != nullptr) HL_StallCaseForm->ChangePrice(p);
      return Hide();
    default:
      return Hide();
  }
}

// --- the buy window ------------------------------------------------------------------------

TTH_BuyitemFOrm::TTH_BuyitemFOrm() {
  Name = "TTH_BuyitemFOrm";
  SetVisible(false);
  SkinCentred(*this, "Form_BuyItemInHome_1", 223, 223);
  QuantityBox = MakeStallPriceBox(*this, 92, 114, 60, false);
  QuantityBox->SetMaxLength(3);
  MakePictureButton(*this, "Btn_Close_S_1", 195, 8, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_OK_2", 42, 188, 56, 20, [this] { Buy(); });
  MakePictureButton(*this, "Btn_Close_2", 125, 188, 56, 20, [this] { Hide(); });
}

void TTH_BuyitemFOrm::Show() {
  TSe_FixedForm::Show();
  QuantityBox->SetText("0");
  Mode = kStallMode;
}

// The limits apply in turn: 80 typed with 60 available becomes 60, then 50. At a unit price above
// 99999998 at most one can be bought. Negative or unreadable input gives 0.
int TTH_BuyitemFOrm::ClampedQuantity() const {
  int64_t q = EditorNumber(QuantityBox);
  if (UnitPrice > kOneOnlyPrice && q > 1) q = 1;
  if (q > Available) q = Available;
  if (q > kMostBought) q = kMostBought;
  if (q <= 0) q = 0;
  return static_cast<int>(q);
}

// Multiplied in 64 bits, since 50 pieces at 99999998 make 4999999900, more than 32 bits hold.
int64_t TTH_BuyitemFOrm::Total() const {
  return static_cast<int64_t>(ClampedQuantity()) * UnitPrice;
}

void TTH_BuyitemFOrm::Draw() {
  if (!OnAHouseFloor()) return Hide();
  const int quantity = ClampedQuantity();
  // Writes the clamped number back into the box, so an empty box turns to "0" and "007" to "7";
  // the text is left alone when it already matches.
  if (std::to_string(quantity) != QuantityBox->Text) QuantityBox->SetText(std::to_string(quantity));
  TSe_FixedForm::Draw();
  if (UIDisplay.BackSurface == nullptr) return;
  TTextStyle style;
  style.WrapWidth = 200;
  style.Foreground = PriceColour(UnitPrice);
  DrawText(*UIDisplay.BackSurface, Left + 107, Top + 70, std::to_string(UnitPrice), style);
  style.Foreground = 0x0841;
  DrawText(*UIDisplay.BackSurface, Left + 25, Top + 50, Title, style);
  DrawText(*UIDisplay.BackSurface, Left + 92, Top + 92, std::to_string(Available), style);
  DrawText(*UIDisplay.BackSurface, Left + 108, Top + 159, std::to_string(Total()), style);
}

// Returns a pointer into the mode's shared list, not a copy. Number 0 and numbers past the end
// give null.
TStallGoods* TTH_BuyitemFOrm::Goods() const {
  TUtensilManage& m = UtensilManage;
  const size_t n = GoodsNumber;
  switch (Mode) {
    case kStallMode:
      return n >= 1 && n < m.StallGoods.size() ? &m.StallGoods[n] : nullptr;
    case kVendingMode:
      return n >= 1 && n < m.VendingGoods.size() ? &m.VendingGoods[n] : nullptr;
    case kShowcaseMode:
      return n >= 1 && n < m.ShowcaseGoods.size() ? &m.ShowcaseGoods[n] : nullptr;
    default:
      return nullptr;
  }
}

void TTH_BuyitemFOrm::OpenFor(const TStallGoods& goods, uint8_t mode) {
  Title = GoodsTitle(goods);
  UtensilNumber = goods.UtensilNumber;
  ItemId = goods.GoodsItem;
  SellerSlot = goods.SellerSlot;
  // Capped before narrowing to a byte: 300 shows as 255 instead of wrapping to 44.
  Available = static_cast<uint8_t>(std::min<int>(goods.GoodsCount, 255));
  UnitPrice = goods.Price;
  GoodsPlace = goods.Place;
  GoodsNumber = static_cast<uint8_t>(goods.GoodsIndex);
  Show();
  // Has to follow Show, which would set the mode back to stall.
  Mode = mode;
}

void TTH_BuyitemFOrm::Buy() {
  if (g_Player == nullptr) return;
  if (g_Player->GetAttr(kBuyLevelAttribute) < kBuyLowestLevel)
    return SystemNotice("玩家等級未滿25級！"_b5, 2000);
  if (Mode > kShowcaseMode) return Hide();
  // Looked up again at purchase, since the window keeps only copied values; if the number no
  // longer falls inside the list, the window just closes.
  const TStallGoods* g = Goods();
  if (g == nullptr) return Hide();
  // A missing item grid counts as a full bag.
  if (g->GoodsItem != 0 && (ItemGrid == nullptr || ItemGrid->FindFreeSlot(g->GoodsItem) == 0))
    return SystemNotice("物品欄已滿"_b5, 2000);
  const int quantity = ClampedQuantity();
  if (g_Player->Money < Total()) return SystemNotice("金錢不足"_b5, 2000);
  TMessageWriter w;
  w.Long(UtensilManage.OwnerId).Word(GoodsNumber).Byte(static_cast<uint8_t>(quantity));
  // The showcase request ends with the price; the other two end with the first word of the block
  // and a long taken from it.
  if (Mode == kShowcaseMode) {
    w.Long(g->Price);
  } else {
    w.Word(GoodsWord(*g, 1)).Long(GoodsLong(*g, kGoodsReturnedValue));
  }
  UtensilManage.PendingText = w.Take();
  SendStall(Mode == kStallMode     ? kStallBuySub
            : Mode == kVendingMode ? kVendingBuySub
                                   : kShowcaseBuySub);
  Hide();
}
