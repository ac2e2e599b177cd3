/*
 * Runs the owner's showcase window and applies the server's 62/58 message to the player's records,
 * the goods shown in the home and a visitor's buy window. PutGoods, TakeBack and ChangePrice only
 * write a request body into RequestText and call SendCase; the registered builder then puts the
 * variant in front of that text, so the text must be ready first. Records and cells stay as they
 * are until the server's message arrives through ApplyStallCase. Cells are filled from the
 * player's record at Index, while Draw uses the window's own ItemId and Price, so both have to be
 * kept in step.
 */
#include "housing/HL_StallCaseForm.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/HomeStores.h"
#include "housing/TH_StallItemInFurForm.h"
#include "housing/UtensilManage.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "trade/StallParts.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/GameFunctions.h"

THL_StallCaseForm* HL_StallCaseForm = nullptr;

namespace {

constexpr uint8_t kStallCaseSub = 58;
constexpr int kCaseCells = 5;
constexpr uint16_t kCaseNoSaleFlag = 0x02;
constexpr uint8_t kShowcaseKind = 3;

using TShowcaseRecord = TPlayer::TShowcaseRecord;

bool OwnedByPlayer(int32_t id) {
  return g_Player != nullptr && g_Player->Id == id;
}

// Records count from 1. Index 0, which the window holds after Reset, gives null, so callers treat
// it as having no record.
TShowcaseRecord* ShowcaseRecordOf(int index) {
  if (g_Player == nullptr || index < 1 || index > TPlayer::kShowcaseRecords) return nullptr;
  return &g_Player->ShowcaseRecords[static_cast<size_t>(index)];
}

// The item a utensil number names: its sprite's, else its home-grid record's.
uint16_t UtensilItemOf(uint16_t number) {
  TUtensilManage& m = UtensilManage;
  if (const uint16_t slot = m.FindByNumber(number); slot != 0)
    return static_cast<uint16_t>(m.Utensils[slot].ItemId);
  // Slot 0 above means no sprite was found. The grid is asked only for numbers within its slots,
  // and anything else counts as item 0.
  if (m.Grid == nullptr || number < 1 || number > TUtensilManage::kSlots) return 0;
  return static_cast<uint16_t>(m.Grid->Record(number).ItemId);
}

bool IsShowcase(uint16_t number) {
  return TFItem::GetSellingUtensilKind(UtensilItemOf(number)) == kShowcaseKind;
}

void UnlinkPlace(uint16_t number, uint8_t place) {
  TUtensilManage& m = UtensilManage;
  if (place < 1 || place > 10) return;
  if (const uint16_t slot = m.FindByNumber(number); slot != 0) m.Utensils[slot].Links[place] = 0;
}

// The map position is carried over the reset, since assigning a default TStallGoods would wipe it
// along with the goods.
void EmptyShowcaseGoods(int index) {
  TStallGoods& g = UtensilManage.ShowcaseGoods[static_cast<size_t>(index)];
  const int32_t mapX = g.GoodsMapX;
  const int32_t mapY = g.GoodsMapY;
  g = TStallGoods{};
  g.GoodsMapX = mapX;
  g.GoodsMapY = mapY;
}

void SendCase(int32_t variant) {
  if (FConnect != nullptr) FConnect->SedMessage(kHomeMajor, kStallCaseSub, variant);
}

std::string PriceText(int32_t price) {
  return std::to_string(price);
}

// 62/58: kind 1 one record changed (owner, index, the 9-byte record), kind 2 goods sold
// (owner, index, count sold, utensil number); other kinds carry nothing we know.
struct TStallCaseFields {
  uint8_t Kind = 0;
  int32_t Owner = 0;
  uint16_t Index = 0;
  TShowcaseRecord Record;
  uint8_t Sold = 0;
  uint16_t Number = 0;
  // The reads follow the wire order, and the widths differ by kind: the index is one byte in kind
  // 1 and a word in kind 2. Any other kind leaves Index at 0, which ApplyStallCase drops.
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    if (Kind == 1) {
      Owner = m.ReadLong();
      Index = m.ReadByte();
      Record.UtensilNumber = m.ReadByte();
      Record.Place = m.ReadByte();
      Record.ItemId = m.ReadWord();
      Record.Count = m.ReadByte();
      Record.Price = m.ReadLong();
    } else if (Kind == 2) {
      Owner = m.ReadLong();
      Index = m.ReadWord();
      Sold = m.ReadByte();
      Number = m.ReadWord();
    }
  }
};

// Takes the old state first, then updates the home, then either the owner's record and window or
// the visitor's buy window. The old state is needed because clearing a place and noticing a price
// change both depend on values that are overwritten here.
void RecordChanged(const TStallCaseFields& f) {
  const int n = f.Index;
  const TShowcaseRecord& r = f.Record;
  const bool own = OwnedByPlayer(f.Owner);
  TShowcaseRecord before;
  if (!own) {
    const TStallGoods& g = UtensilManage.ShowcaseGoods[static_cast<size_t>(n)];
    // The record's count is a byte, so a displayed count of 300 is held at 255 instead of wrapping
    // to 44.
    before = {static_cast<uint8_t>(g.UtensilNumber), g.Place, g.GoodsItem,
              static_cast<uint8_t>(std::min<int>(g.GoodsCount, 255)), g.Price};
  } else if (const TShowcaseRecord* mine = ShowcaseRecordOf(n); mine && mine->UtensilNumber != 0) {
    before = *mine;
  }
  if (g_Player != nullptr && IsHomeScene(g_Player->SceneId)) {
    if (r.ItemId != 0) {
      if (IsShowcase(r.UtensilNumber))
        UtensilManage.PlaceShowcaseGoods(static_cast<uint8_t>(n), r.UtensilNumber, r.Place,
                                         r.ItemId, r.Count, r.Price);
    } else {
      // The place to unlink comes from the old state, because the new record describes a case
      // without goods.
      UnlinkPlace(before.UtensilNumber, before.Place);
      EmptyShowcaseGoods(n);
    }
  }
  if (own) {
    if (TShowcaseRecord* mine = ShowcaseRecordOf(n)) *mine = r;
    if (THL_StallCaseForm* w = HL_StallCaseForm) {
      w->Index = static_cast<uint8_t>(n);
      w->ItemId = r.ItemId;
      w->Price = r.Price;
      // An old price of 0 means there were no goods before, so a first placement brings no price
      // notice.
      if (before.Price != 0 && before.Price != r.Price)
        SystemNotice("價格變更為"_b5 + PriceText(r.Price), 1000);
      // FillCells looks the record up by Index, so both the record and Index must be stored by
      // now.
      w->FillCells();
      if (r.Count == 0) w->Hide();
    }
    return;
  }
  TTH_BuyitemFOrm* buy = TH_BuyitemFOrm;
  if (buy == nullptr || !buy->Visible || buy->Mode != TTH_BuyitemFOrm::kShowcaseMode) return;
  if (buy->UtensilNumber == r.UtensilNumber && buy->GoodsPlace == r.Place) {
    // A new price closes the purchase, so the visitor has to open it again to see the price that
    // now holds.
    if (buy->UnitPrice != r.Price) {
      SystemNotice("價格變更為"_b5 + PriceText(r.Price), 1000);
      buy->Hide();
      return;
    }
    if (buy->Available != r.Count && r.Count != 0) {
      SystemNotice("販售數量變更為"_b5 + std::to_string(r.Count), 1000);
      buy->Available = r.Count;
    }
  }
  if (r.Count == 0) {
    SystemNotice("屋主已回收販賣物品"_b5, 1000);
    buy->Hide();
  }
}

// A count that falls to or below nothing clears the record instead of wrapping.
void SellFrom(TShowcaseRecord& record, uint8_t sold) {
  // Selling 5 of 20 leaves 15; selling 20 or more of 20 empties the whole record, price and place
  // included.
  if (sold >= record.Count) {
    record = TShowcaseRecord{};
  } else {
    record.Count = static_cast<uint8_t>(record.Count - sold);
  }
}

void GoodsSold(const TStallCaseFields& f) {
  const int n = f.Index;
  const bool own = OwnedByPlayer(f.Owner);
  TShowcaseRecord* mine = own ? ShowcaseRecordOf(n) : nullptr;
  if (g_Player != nullptr && IsHomeScene(g_Player->SceneId)) {
    if (IsShowcase(f.Number)) {
      TStallGoods& g = UtensilManage.ShowcaseGoods[static_cast<size_t>(n)];
      // The displayed goods belong to the home the player stands in, so a sale in another owner's
      // case must not alter them.
      const bool homeOfOwner = UtensilManage.OwnerId == f.Owner;
      if (f.Sold < g.GoodsCount) {
        if (mine != nullptr) SellFrom(*mine, f.Sold);
        if (homeOfOwner) g.GoodsCount = static_cast<uint16_t>(g.GoodsCount - f.Sold);
      } else {
        if (mine != nullptr) *mine = TShowcaseRecord{};
        if (homeOfOwner) {
          // The link goes first, because emptying the goods also wipes the place it is found by.
          UnlinkPlace(f.Number, g.Place);
          EmptyShowcaseGoods(n);
        }
      }
    }
  } else if (mine != nullptr) {
    SellFrom(*mine, f.Sold);
  }
  if (own && HL_StallCaseForm != nullptr && HL_StallCaseForm->UtensilNumber != 0 &&
      HL_StallCaseForm->UtensilNumber == f.Number)
    HL_StallCaseForm->FillCells();
}

void ApplyStallCase(const TMessageContext&, const TStallCaseFields& f) {
  // This is the only range check before the handlers index ShowcaseGoods directly, so it must stay
  // ahead of both.
  if (f.Index < 1 || f.Index > TPlayer::kShowcaseRecords) return;
  if (f.Kind == 1) {
    RecordChanged(f);
  } else if (f.Kind == 2) {
    GoodsSold(f);
  }
}

}  // namespace

// --- the window ----------------------------------------------------------------------------

THL_StallCaseForm::THL_StallCaseForm() {
  Name = "THL_StallCaseForm";
  SetVisible(false);
  constexpr int32_t w = 232;
  constexpr int32_t h = 181;
  // Centred on an 800 by 600 screen, which puts the corner at 284, 209.
  SetPicture("Form_StallCase_1", (800 - w) / 2, (600 - h) / 2, w, h, true, 0, 0, w, h);
  Width = w;
  Height = h;
  for (int i = 1; i <= kCaseCells; ++i) {
    // Cells stand 34 apart, at 32, 66, 100, 134 and 168. Element 0 of Cells stays null, so loops
    // start at 1.
    auto* cell = MakeItemCell<TCY_EquipImage>(*this, "StallCase", 34 * i - 2, 105, i);
    cell->Width = 30;
    cell->Height = 30;
    cell->SetRole(kStallCaseRole, 255);
    cell->ItemId = 0;
    cell->Count = 0;
    cell->PicIndex = -1;
    cell->OnMouseDownTag = [this](int32_t tag) { TakeBack(tag); };
    Cells[static_cast<size_t>(i)] = cell;
  }
  MakePictureButton(
      *this, "Btn_Close_s_1", 200, 8, 18, 18, [this] { Hide(); }, "[ESC]");
  MakePictureButton(
      *this, "btn_close_1", 130, 150, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(
      *this, "Btn_setup_1", 46, 150, 56, 20, [this] { AskPrice(); }, "[ESC]");
}

// Index must be set before this call, as the cells are filled from it.
void THL_StallCaseForm::Show() {
  FillCells();
  TSe_FixedForm::Show();
}

void THL_StallCaseForm::Hide() {
  if (TTH_StallItemInFurForm* price = TH_StallItemInFurForm;
      price != nullptr && price->Visible && price->Mode == TTH_StallItemInFurForm::kShowcaseMode)
    price->Hide();
  TSe_FixedForm::Hide();
  Reset();
}

// With UtensilNumber back at 0, PutGoods, TakeBack, AskPrice and ChangePrice all turn away. The
// player's own record is not touched.
void THL_StallCaseForm::Reset() {
  UtensilNumber = 0;
  Index = 0;
  ItemId = 0;
  Price = 0;
  RequestText.clear();
  for (int i = 1; i <= kCaseCells; ++i) ClearCell(i);
}

void THL_StallCaseForm::ClearCell(int cell) {
  if (cell < 1 || cell > kCaseCells) return;
  TCY_EquipImage& c = *Cells[static_cast<size_t>(cell)];
  c.ItemId = 0;
  c.Count = 0;
  c.PicIndex = -1;
  c.Hint.clear();
}

// All cells are cleared first so that a smaller stack leaves no old units behind. A count of 120
// fills cells with 50, 50 and 20 and leaves two empty.
void THL_StallCaseForm::FillCells() {
  for (int i = 1; i <= kCaseCells; ++i) ClearCell(i);
  const TShowcaseRecord* r = ShowcaseRecordOf(Index);
  if (r == nullptr || r->ItemId == 0) return;
  int left = r->Count;
  for (int i = 1; i <= kCaseCells && left > 0; ++i) {
    TCY_EquipImage& c = *Cells[static_cast<size_t>(i)];
    c.ItemId = r->ItemId;
    c.Count = std::min(left, kShowcaseCellUnits);
    left -= c.Count;
    if (FItem != nullptr) {
      c.Hint = FItem->GetName(r->ItemId);
      c.PicIndex = FItem->GetIconIndex(r->ItemId);
      c.PlaceItemPicture();
    }
  }
}

void THL_StallCaseForm::Draw() {
  TSe_FixedForm::Draw();
  if (UIDisplay.BackSurface == nullptr || ItemId == 0 || FItem == nullptr) return;
  TTextStyle style;
  style.WrapWidth = 230;
  style.Foreground = 0x0841;
  DrawText(*UIDisplay.BackSurface, Left + 62, Top + 61, FItem->GetName(ItemId), style);
  style.Foreground = PriceColour(Price);
  DrawText(*UIDisplay.BackSurface, Left + 60, Top + 81, std::to_string(Price), style);
}

// The checks run from the slot to the item to its locks, and a request is composed only after all
// of them pass. The bag is not changed here.
void THL_StallCaseForm::PutGoods(uint8_t bagSlot, uint8_t mode, int32_t price) {
  if (bagSlot < 1 || bagSlot > kBagSlots || PlayerStores == nullptr || UtensilNumber == 0) return;
  const TThing& thing = PlayerStores->Bag[bagSlot];
  if (thing.ItemId == 0 || thing.Count == 0 || FItem == nullptr) return;
  const uint8_t category = FItem->GetCategory(thing.ItemId);
  if (category != 23 && category != 32) return SystemNotice("此物品無法存放置"_b5, 1000);
  if ((FItem->GetFlags(thing.ItemId) & kCaseNoSaleFlag) != 0 || thing.Attr14 == 1)
    return SystemNotice("此物品不可快遞"_b5, 2000);
  if (ThingManage != nullptr) {
    if (ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
    if (!ThingManage->IsSlotFree(bagSlot)) return SystemNotice("物品鎖定中,無法執行操作"_b5, 1000);
  }
  TMessageWriter w;
  if (mode == kNewGoods) {
    if (price < 1 || price > kHighestGoodsPrice) return;
    // New goods are sent without an index; the window gets it from the server's record message.
    w.Byte(UtensilNumber).Byte(bagSlot).Long(price);
    RequestText = w.Take();
    SendCase(1);
    return;
  }
  // Adding needs goods already on show, and a price or index of 0 means there are none.
  if (Price == 0 || Index == 0) return;
  if (thing.ItemId != ItemId) return SystemNotice("非同種類物品不可置入"_b5, 1000);
  w.Byte(UtensilNumber).Byte(bagSlot).Byte(Index);
  const TShowcaseRecord* r = ShowcaseRecordOf(Index);
  const int held = r != nullptr ? r->Count : 0;
  if (held + thing.Count > kShowcaseMostUnits) {
    // A full case takes nothing more.
    if (held >= kShowcaseMostUnits) return;
    // With 230 held and 30 in the bag slot the sum is 260, so the extra byte says 20. At exactly
    // 250 or less no byte is added, and the whole stack is meant.
    w.Byte(static_cast<uint8_t>(kShowcaseMostUnits - held));
  }
  RequestText = w.Take();
  SendCase(2);
}

// Asks for the units of the clicked cell alone: the third cell of a 120 stack asks for 20.
void THL_StallCaseForm::TakeBack(int cell) {
  if (UtensilNumber == 0 || Index == 0 || cell < 1 || cell > kCaseCells) return;
  const TCY_EquipImage& c = *Cells[static_cast<size_t>(cell)];
  if (c.ItemId == 0 || c.ItemId == 65535 || c.Count <= 0) return;
  if (ThingManage == nullptr || ThingManage->FindFreeGridSlot(c.ItemId) == 0)
    return SystemNotice("物品欄沒有足夠的空間可供回收"_b5, 1000);
  TMessageWriter w;
  w.Byte(UtensilNumber).Byte(Index).Byte(static_cast<uint8_t>(c.Count));
  RequestText = w.Take();
  SendCase(3);
}

void THL_StallCaseForm::AskPrice() {
  if (UtensilNumber == 0 || Index == 0 || ItemId == 0) return;
  TTH_StallItemInFurForm* price = TH_StallItemInFurForm;
  if (price == nullptr) return;
  price->UtensilNumber = UtensilNumber;
  price->ItemId = ItemId;
  price->BagSlot = 0;
  price->Show();
  // Mode, submode and price are set after Show, so nothing Show sets up can replace them.
  price->Mode = TTH_StallItemInFurForm::kShowcaseMode;
  price->SubMode = TTH_StallItemInFurForm::kChangePrice;
  price->SetPrice(Price);
}

void THL_StallCaseForm::ChangePrice(int32_t price) {
  const TShowcaseRecord* r = ShowcaseRecordOf(Index);
  // The record's price counts while it has goods; otherwise the window's own price is compared.
  const int32_t now = r != nullptr && r->ItemId != 0 ? r->Price : Price;
  if (price == now || UtensilNumber == 0 || Index == 0) return;
  TMessageWriter w;
  w.Byte(UtensilNumber).Byte(Index).Long(price);
  RequestText = w.Take();
  SendCase(4);
}

// --- the message and the request -------------------------------------------------------------

void InstallStallCaseMessages(TFConnect& c) {
  c.RegisterHandler(kHomeMajor, kStallCaseSub, Decoded<TStallCaseFields>(ApplyStallCase));
  // Variant 1 puts new goods, 2 adds to them, 3 takes some back and 4 changes the price. Without
  // the window there is no text to send, so the builder refuses.
  c.RegisterBuilder(kHomeMajor, kStallCaseSub, [](TMessageWriter& w, uint8_t, int32_t variant) {
    if (variant < 1 || variant > 4 || HL_StallCaseForm == nullptr) return false;
    w.Byte(static_cast<uint8_t>(variant)).Bytes(HL_StallCaseForm->RequestText);
    return true;
  });
}
