#include "trade/RE_BuyItemStallForm.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "characters/DZ_Human.h"
#include "characters/DZ_Player.h"
#include "characters/FigureMessageNeighbours.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/CY_ThrowThingNumMenu.h"
#include "items/RE_ItemGrid.h"
#include "items/RE_ItemGridForm.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_GameGlobals.h"
#include "shell/DZ_Loader.h"
#include "support/ByteStream.h"
#include "support/big5_literal.h"
#include "trade/CY_Trade.h"
#include "trade/CY_TradeMenu.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"

TRe_BuyItemStallForm* Re_BuyItemStallForm = nullptr;

namespace {

constexpr uint8_t kBuyMajor = 23;
constexpr uint8_t kBuySub = 33;
constexpr int32_t kOneUnitPrice = 99999998;  // above it a good is bought one unit at a time
constexpr uint8_t kCountCursorA = 12;
constexpr uint8_t kCountCursorB = 20;
constexpr int32_t kRowHeight = 56;

}  // namespace

TStallGood ReadStallGood(TMessageView& m) {
  TStallGood g;
  TItemAttributes& a = g.Attributes;
  g.SlotKey = m.ReadByte();
  g.ItemId = m.ReadWord();
  g.Count = m.ReadByte();
  a.Condition = m.ReadByte();
  g.Price = m.ReadLong();
  a.Attr2 = m.ReadByte();
  a.Attr3 = m.ReadByte();
  a.Attr8 = m.ReadWord();
  a.StartTime = m.ReadDouble();
  a.ForgeLevel = m.ReadByte();
  a.Attr11 = m.ReadByte();
  a.LookItemId = m.ReadWord();
  a.SaddleLevel = m.ReadByte();
  a.Attr14 = m.ReadByte();
  g.Check = m.ReadLong();
  a.Attr15 = m.ReadWord();
  a.Attr6 = static_cast<uint32_t>(m.ReadLong());
  a.Attr7 = m.ReadWord();
  return g;
}

TRe_BuyItemStallForm::TRe_BuyItemStallForm() {
  Name = "TRe_BuyItemStallForm";
  SetVisible(false);
  SetPicture("Form_BuyItemStall_1", (platform::kFrameWidth - kWidth) / 2,
             (platform::kFrameHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  for (int n = 1; n <= kChosen; ++n) {
    auto* cell = TSe_GrBasic::Create<TRe_SelectImage>(*this);
    cell->Name = "ItemStallSelectedItem";
    cell->SetPosition(85 + 34 * n, 402);
    cell->Width = 32;
    cell->Height = 32;
    cell->Tag = n;
    cell->CanDrag = false;
    ChosenCells[static_cast<size_t>(n)] = cell;
  }
  MakePictureButton(*this, "Btn_Buy_1", 90, 490, 56, 20, [this] { Buy(); });
  MakePictureButton(*this, "Btn_Close_1", 260, 490, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_s_1", 384, 8, 17, 17, [this] { Hide(); });
}

TRe_BuyItemStallForm::~TRe_BuyItemStallForm() {
  if (Re_BuyItemStallForm == this) Re_BuyItemStallForm = nullptr;
}

void TRe_BuyItemStallForm::Show() {
  OwnerId = 0;
  OwnerName.clear();
  Rows.clear();
  for (int n = 1; n <= kChosen; ++n) {
    Chosen[static_cast<size_t>(n)] = TChosen{};
    EmptyImage(*ChosenCells[static_cast<size_t>(n)]);
  }
  CountRow = -1;
  Request.clear();
  TSe_FixedForm::Show();
}

void TRe_BuyItemStallForm::RevStallGoods(int32_t ownerId, int32_t cardDays, int32_t cardPoints,
                                         int32_t cardPrice, uint8_t cardKind,
                                         const std::vector<TStallGood>& goods) {
  Show();
  OwnerId = ownerId;
  if (const TPlayers* owner = SceneFigureOfId(ownerId)) OwnerName = owner->Name;
  if (cardPrice != 0) {
    TStallGood card;
    card.SlotKey = TRe_ItemStallForm::kCardKey;
    card.ItemId = 0xFFFF;
    card.Count = 1;
    card.Price = cardPrice;
    // The card's name stands where an item's name would.
    card.Attributes.Attr7 = static_cast<uint16_t>(cardDays);
    card.Attributes.Attr15 = static_cast<uint16_t>(cardPoints);
    card.Attributes.Attr2 = cardKind;
    Rows.push_back(card);
  }
  for (const TStallGood& good : goods) {
    if (static_cast<int>(Rows.size()) >= kRecords) break;
    // A good the item table does not know leaves one empty row and ends the list.
    if (FItem == nullptr || FItem->IndexOfId(good.ItemId) == 0) {
      Rows.push_back(TStallGood{});
      break;
    }
    Rows.push_back(good);
  }
}

void TRe_BuyItemStallForm::RowClick(int row) {
  if (row < 0 || row >= static_cast<int>(Rows.size()) || Rows[static_cast<size_t>(row)].ItemId == 0)
    return;
  const uint8_t cursor = Form1 != nullptr ? Form1->MouseMode : 0;
  if ((cursor == kCountCursorA || cursor == kCountCursorB) && CY_ThrowThingNumMenu != nullptr) {
    CountRow = row;
    CY_ThrowThingNumMenu->OpenStallPurchase();
    return;
  }
  SelectUnits(row, 1);
}

void TRe_BuyItemStallForm::SelectUnits(int row, int count) {
  if (row < 0 || row >= static_cast<int>(Rows.size()) || count < 1) return;
  TStallGood& good = Rows[static_cast<size_t>(row)];
  if (good.ItemId == 0 || good.Count < count) return;
  if (good.Price > kOneUnitPrice && count > 1) return;
  int cell = 0;
  for (int n = 1; n <= kChosen && cell == 0; ++n)
    if (Chosen[static_cast<size_t>(n)].Row == row) cell = n;
  for (int n = 1; n <= kChosen && cell == 0; ++n)
    if (Chosen[static_cast<size_t>(n)].Row < 0) cell = n;
  if (cell == 0) return;
  TChosen& chosen = Chosen[static_cast<size_t>(cell)];
  const int taken = std::min(kCellLimit - chosen.Count, count);
  if (taken <= 0) return;
  chosen.Row = row;
  chosen.Count += taken;
  good.Count = static_cast<uint8_t>(good.Count - taken);
  TRe_SelectImage& image = *ChosenCells[static_cast<size_t>(cell)];
  if (good.SlotKey == TRe_ItemStallForm::kCardKey) {
    image.ItemId = good.ItemId;
    image.PicIndex = CachePicIndex("icon_Card");
    image.Count = chosen.Count;
  } else {
    ShowItem(image, good.ItemId, chosen.Count, good.Attributes);
    image.Width = 32;
    image.Height = 32;
  }
  image.SlotKey = good.SlotKey;
}

void TRe_BuyItemStallForm::ReturnUnits(int cell) {
  if (cell < 1 || cell > kChosen) return;
  TChosen& chosen = Chosen[static_cast<size_t>(cell)];
  if (chosen.Row >= 0 && chosen.Row < static_cast<int>(Rows.size())) {
    TStallGood& good = Rows[static_cast<size_t>(chosen.Row)];
    good.Count = static_cast<uint8_t>(std::min(255, good.Count + chosen.Count));
  }
  chosen = TChosen{};
  EmptyImage(*ChosenCells[static_cast<size_t>(cell)]);
  ChosenCells[static_cast<size_t>(cell)]->SlotKey = 0;
}

int64_t TRe_BuyItemStallForm::Total() const {
  int64_t total = 0;
  for (int n = 1; n <= kChosen; ++n) {
    const TChosen& chosen = Chosen[static_cast<size_t>(n)];
    if (chosen.Row < 0 || chosen.Row >= static_cast<int>(Rows.size())) continue;
    total += int64_t{chosen.Count} * Rows[static_cast<size_t>(chosen.Row)].Price;
  }
  return total;
}

void TRe_BuyItemStallForm::Buy() {
  Request.clear();
  if (g_Player == nullptr) return;
  if (g_Player->GetAttr(kAttrTotalLevel) < 25) return SystemNotice("玩家等級未滿25級！"_b5, 2000);
  if (TradeMiniGameRuns()) return SystemNotice("目前禁止此功能"_b5, 1200);
  TRE_ItemGrid bag(FItem, 50, 50);
  if (BagWindow != nullptr) BagWindow->Grid.CopyTo(&bag);
  std::string body;
  for (int n = 1; n <= kChosen; ++n) {
    const TChosen& chosen = Chosen[static_cast<size_t>(n)];
    if (chosen.Row < 0 || chosen.Row >= static_cast<int>(Rows.size())) continue;
    const TStallGood& good = Rows[static_cast<size_t>(chosen.Row)];
    const bool card = good.SlotKey == TRe_ItemStallForm::kCardKey;
    if (!card) {
      int slot = 0;
      // Goods that do not fit the bag stop the purchase without a word.
      if (bag.PlaceItem(good.ItemId, chosen.Count, slot) < chosen.Count) return;
    }
    body += static_cast<char>(good.SlotKey);
    body += static_cast<char>(chosen.Count);
    body += static_cast<char>(good.ItemId & 0xFF);
    body += static_cast<char>(good.ItemId >> 8);
    TByteWriter(body).PutI32(card ? 0 : good.Check);
  }
  if (g_Player->Money < Total()) return SystemNotice("身上金錢不足夠"_b5, 1200);
  Request = std::string{static_cast<char>(kBuyMajor), static_cast<char>(kBuySub)};
  TByteWriter(Request).PutI32(OwnerId);
  Request += body;
  if (FConnect != nullptr) FConnect->SedMessage(kBuyMajor, kBuySub, 0);
  Hide();
}

void TRe_BuyItemStallForm::Draw() {
  TSe_FixedForm::Draw();
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = GetScreenPos();
  TTextStyle style;
  if (!OwnerName.empty()) {
    TTextStyle title;
    title.Foreground = 31;
    DrawText(*back, at.X + 50, at.Y + 31, "[" + OwnerName + "] " + "的個人商店"_b5, title);
  }
  for (size_t r = 0; r < Rows.size(); ++r) {
    const TStallGood& good = Rows[r];
    if (good.ItemId == 0) continue;
    const int32_t y = at.Y + 82 + static_cast<int32_t>(r) * kRowHeight;
    const std::string name =
        good.SlotKey == TRe_ItemStallForm::kCardKey
            ? StallCardName(good.Attributes.Attr2, good.Attributes.Attr7, good.Attributes.Attr15)
            : (FItem != nullptr ? FItem->GetName(good.ItemId) : std::string());
    DrawText(*back, at.X + 26 + 35, y + 20, name + " x" + std::to_string(good.Count), style);
    TTextStyle price;
    price.Foreground = MoneyDigitsColor(int64_t{good.Price});
    DrawText(*back, at.X + 26 + 292, y + 20, std::to_string(good.Price), price);
  }
  const std::string total = std::to_string(Total());
  DrawText(*back, at.X + 275 - 8 * static_cast<int32_t>(total.size()), at.Y + 445, total, style);
  const std::string money = std::to_string(g_Player != nullptr ? g_Player->Money : 0);
  DrawText(*back, at.X + 275 - 8 * static_cast<int32_t>(money.size()), at.Y + 467, money, style);
}

namespace {

// 23/33: the owner, the card offer (days and points in the low halves of their fields), then
// whole 39-byte goods; a cut last good is none.
struct TStallGoodsFields {
  int32_t Owner = 0;
  int32_t Days = 0;
  int32_t Points = 0;
  int32_t Price = 0;
  uint8_t Kind = 0;
  std::vector<TStallGood> Goods;
  void Read(TMessageView& m) {
    Owner = m.ReadLong();
    Days = m.ReadLong() & 0xFFFF;
    Points = m.ReadLong() & 0xFFFF;
    Price = m.ReadLong();
    Kind = m.ReadByte();
    if (m.IsShort()) return;
    const std::string_view rest = m.ReadRest();
    for (size_t at = 0; at + kStallGoodBytes <= rest.size(); at += kStallGoodBytes) {
      TMessageView record(rest.substr(at, kStallGoodBytes));
      Goods.push_back(ReadStallGood(record));
    }
  }
};

}  // namespace

void InstallBuyItemStallMessages(TFConnect& connect) {
  // The window prepares the whole purchase; the builder passes its body on.
  connect.RegisterBuilder(kBuyMajor, kBuySub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (Re_BuyItemStallForm == nullptr || Re_BuyItemStallForm->Request.size() < 2) return false;
    m.Bytes(std::string_view(Re_BuyItemStallForm->Request).substr(2));
    return true;
  });
  connect.RegisterHandler(
      kBuyMajor, kBuySub,
      Decoded<TStallGoodsFields>([](const TMessageContext&, const TStallGoodsFields& f) {
        if (Re_BuyItemStallForm != nullptr)
          Re_BuyItemStallForm->RevStallGoods(f.Owner, f.Days, f.Points, f.Price, f.Kind, f.Goods);
      }));
}

void InstallBuyItemStall() {
  SetWindowMaker("TRe_BuyItemStallForm", Re_BuyItemStallForm);
  FigureMessageNeighbours.ItemBuyWindowSeller = []() -> int32_t {
    return Re_BuyItemStallForm != nullptr && Re_BuyItemStallForm->Visible
               ? Re_BuyItemStallForm->OwnerId
               : 0;
  };
  FigureMessageNeighbours.CloseItemBuyWindow = [] {
    if (Re_BuyItemStallForm != nullptr) Re_BuyItemStallForm->Hide();
  };
  ThrowThingNeighbours.StallShown = [] {
    return Re_BuyItemStallForm != nullptr && Re_BuyItemStallForm->Visible;
  };
  ThrowThingNeighbours.StallSelectedCount = []() -> int {
    const TRe_BuyItemStallForm* w = Re_BuyItemStallForm;
    if (w == nullptr || w->CountRow < 0 || w->CountRow >= static_cast<int>(w->Rows.size()))
      return 0;
    return w->Rows[static_cast<size_t>(w->CountRow)].Count;
  };
  ThrowThingNeighbours.StallPurchase = [](int count) {
    if (Re_BuyItemStallForm != nullptr)
      Re_BuyItemStallForm->SelectUnits(Re_BuyItemStallForm->CountRow, count);
  };
}
