/*
 * Presents the gift card part of PaidServices as a window and passes clicks back to it, while the
 * page, selection, shown flag and number of uses live in that shared state. Each action first
 * changes PaidServices and then copies the result onto the controls, through LayoutPage for paging
 * and selecting and through Sync for using, showing and exchanging. Sync decides from CardShown
 * whether the window opens or closes. Draw adds the texts and reads the item ids and counts that
 * LayoutPage stored in the cells, so the layout has to be current before a frame is drawn.
 */
#include "trade/GiftExchangeCardForm.h"

#include <algorithm>
#include <string>

#include "items/AC_Item.h"
#include "support/big5_literal.h"
#include "trade/PaidServices.h"
#include "trade/PaidWindowParts.h"

TGiftExchangeCardForm* GiftExchangeCardForm = nullptr;

namespace {

constexpr uint16_t kPaidGiftText = 0xFFFF;
constexpr uint16_t kPaidGiftUntradable = 0xF800;
constexpr uint16_t kPaidGiftNoTransferFlag = 0x02;
// The name and " (" together are cut at this many bytes.
constexpr size_t kPaidGiftNameCut = 16;

}  // namespace

TGiftExchangeCardForm::TGiftExchangeCardForm() {
  Name = "TGiftExchangeCardForm";
  PaidCentre(*this, "Form_GiftExchange_1", kWidth, kHeight);
  PaidButton(*this, "Btn_Close_S_1", kWidth - 26, 8, 18, 18, [this] { Hide(); });
  PaidButton(*this, "Btn_Close_1", 250, 250, 56, 20, [this] { Hide(); });
  PaidButton(*this, "Btn_GiftExchange_1", 140, 250, 80, 20, [this] { Exchange(); });
  PaidButton(*this, "Btn_ArrowL_5", 300, 215, 16, 16, [this] {
    PrevPage();
  })->SetHint(std::string("上一頁"_b5));
  PaidButton(*this, "Btn_ArrowR_5", 390, 215, 16, 16, [this] {
    NextPage();
  })->SetHint(std::string("下一頁"_b5));
  // Rows count from 1, so element 0 of Cells and Checks stays null and must not be used. The tops
  // step by 34: row 3 lies at 70 + 34 * 2 = 138.
  for (int t = 1; t <= kGiftCardRows; ++t) {
    const int32_t y = kCellTop + kCellStep * (t - 1);
    auto* cell = Create<TCY_ItemImage>(*this);
    cell->SetPicture("", kCellLeft, y, 32, 32, false, 0, 0, 0, 0);
    cell->CanDrag = false;
    cell->SetVisible(false);
    Cells[static_cast<size_t>(t)] = cell;
    // The button reports its row on the page, not the entry's number in the whole list. The box is
    // 16 high and set 8 lower, which centres it on the 32 high cell.
    TSe_FixedButton* check = PaidButton(*this, "btn_UnCheck_1", kCellLeft - 26, y + 8, 16, 16,
                                        [this, t] { SelectEntry(t); });
    check->Tag = t;
    check->SetVisible(false);
    Checks[static_cast<size_t>(t)] = check;
  }
  Uses = PaidField(*this, 330, 185, 30, 16, 3, false);
  Uses->SetCharFilter(TSe_Editor::kDigitsOnly);
  Uses->SetAlignment(TSe_Editor::kAlignRight);
  Uses->Name = "editor";
  Uses->SetText("1");
  // Assigned after the first SetText, so filling in the default 1 cannot write to the shared
  // state.
  Uses->OnChange = [this] {
    if (PaidServices) PaidServices->CardUses = Uses->Text;
  };
}

TGiftExchangeCardForm::~TGiftExchangeCardForm() {
  if (GiftExchangeCardForm == this) GiftExchangeCardForm = nullptr;
}

void TGiftExchangeCardForm::UseCard(int slot, bool serverSays) {
  if (PaidServices == nullptr) return;
  PaidServices->UseCard(slot, serverSays);
  Sync();
}

// Opens nothing by itself: the window appears through Sync, and only if CardShown is set after
// ShowCard.
void TGiftExchangeCardForm::Show() {
  if (PaidServices == nullptr) return;
  PaidServices->ShowCard();
  Sync();
}

void TGiftExchangeCardForm::Hide() {
  // The flag is cleared too, otherwise the next Sync would open the window again.
  if (PaidServices) PaidServices->CardShown = false;
  TSe_Form::Hide();
}

void TGiftExchangeCardForm::LayoutPage() {
  if (PaidServices == nullptr) return;
  const TPaidServices& paid = *PaidServices;
  for (int t = 1; t <= kGiftCardRows; ++t) {
    TCY_ItemImage* cell = Cells[static_cast<size_t>(t)];
    TSe_FixedButton* check = Checks[static_cast<size_t>(t)];
    // Number of the entry across all pages, from 1. With four rows, row 3 of page 2 is (2 - 1) * 4
    // + 3 = 7, stored at index 6. A page of 0 gives numbers below 1, which hides the rows.
    const int e = (paid.CardPage - 1) * kGiftCardRows + t;
    const bool shown = e >= 1 && e <= static_cast<int>(paid.Card.Entries.size());
    check->SetPicture(shown && paid.CardSelection == e ? "btn_Check_1" : "btn_UnCheck_1",
                      check->Left, check->Top, 16, 16, false, 0, 0, 0, 0);
    cell->SetVisible(shown);
    check->SetVisible(shown);
    // A hidden cell keeps the item of an earlier page, which is why Draw tests Visible before it
    // reads one.
    if (!shown) continue;
    const TGiftItemEntry& entry = paid.Card.Entries[static_cast<size_t>(e - 1)];
    cell->ItemId = entry.ItemId;
    cell->Count = entry.Quantity;
    cell->PicIndex =
        FItem && FItem->IndexOfId(entry.ItemId) != 0 ? FItem->GetIconIndex(entry.ItemId) : -1;
  }
}

void TGiftExchangeCardForm::PrevPage() {
  if (PaidServices) PaidServices->PrevPage();
  LayoutPage();
}

void TGiftExchangeCardForm::NextPage() {
  if (PaidServices) PaidServices->NextPage();
  LayoutPage();
}

void TGiftExchangeCardForm::SelectEntry(int tag) {
  if (PaidServices) PaidServices->SelectEntry(tag);
  LayoutPage();
}

void TGiftExchangeCardForm::Exchange() {
  if (PaidServices == nullptr) return;
  // Taken from the field once more, so that the exchange works with the number on screen.
  PaidServices->CardUses = Uses->Text;
  PaidServices->Exchange();
  Sync();
}

void TGiftExchangeCardForm::Sync() {
  if (PaidServices == nullptr) return;
  const TPaidServices& paid = *PaidServices;
  if (Uses->Text != paid.CardUses) Uses->SetText(paid.CardUses);
  if (paid.CardShown) {
    LayoutPage();
    // The base method is called directly because this class's Show would run ShowCard and Sync
    // again.
    if (!Visible) TSe_Form::Show();
  } else if (Visible) {
    TSe_Form::Hide();
  }
}

void TGiftExchangeCardForm::Draw() {
  TSe_Form::Draw();
  if (PaidServices == nullptr || FItem == nullptr) return;
  const TPaidServices& paid = *PaidServices;
  const TPoint at = GetScreenPos();
  PaidDrawPicture("Icon_ExchangeMark_1", at.X + 250, at.Y + 185);
  PaidDrawPicture("Icon_MakeThingInfo_MakeQuant_2", at.X + 270, at.Y + 185);
  const std::string card = FItem->GetName(paid.Card.CardId);
  // Centres the name by counting 8 pixels a byte: 10 bytes start at (447 - 80) / 2 = 183.
  PaidDrawText(*this, (Width - static_cast<int32_t>(card.size()) * 8) / 2, 30, card, kPaidGiftText);
  const int pages = std::max(paid.CardPages(), 1);
  PaidDrawText(*this, 330, 216, std::to_string(paid.CardPage) + " / " + std::to_string(pages),
               kPaidGiftText);
  for (int t = 1; t <= kGiftCardRows; ++t) {
    const TCY_ItemImage* cell = Cells[static_cast<size_t>(t)];
    if (!cell->Visible) continue;
    const int32_t y = cell->Top + 8;
    std::string name = FItem->GetName(cell->ItemId);
    // The count is added after the cut, so a long name cannot push it out. A name of 14 bytes just
    // fits with the two bytes of the bracket.
    if (cell->Count >= 2)
      name = PaidCut(name + " (", kPaidGiftNameCut) + std::to_string(cell->Count) + "個)"_b5;
    PaidDrawText(*this, kCellLeft + 40, y, name, kPaidGiftText);
    if (FItem->GetFlags(cell->ItemId) & kPaidGiftNoTransferFlag)
      PaidDrawTextRight(*this, kWidth - 30, y, "不可轉讓"_b5, kPaidGiftUntradable);
  }
}
