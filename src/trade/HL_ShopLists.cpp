/*
 * Runs four small NPC trade windows: a goods list with answer buttons, a grid that mirrors the bag
 * for selling, and a quantity box for each side. Typed amounts pass through BuyQuantity and
 * SaleQuantity, where 0 means there is nothing to send, and a click that passes its checks ends in
 * ListSend, which sends only a message number. The slot being sold is kept in
 * ThingSaleForm->Selected, which the grid cells and the sale-quantity box both read. The windows
 * are reached through global pointers that may be null, and hiding one resets its quantity to "1".
 */
#include "trade/HL_ShopLists.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string>

#include "characters/FigureNeighbours.h"
#include "characters/PlayerMoney.h"
#include "hud/BK_ImgLists.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "platform/display.h"
#include "quests/BK_EventManage.h"
#include "quests/BK_EventNeighbours.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "trade/BK_Menu.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"

TInterForm* InterForm = nullptr;
TThingBuyQForm* ThingBuyQForm = nullptr;
TThingSaleForm* ThingSaleForm = nullptr;
TThingSaleQForm* ThingSaleQForm = nullptr;

namespace {

constexpr int32_t kMostBought = 1250;
constexpr uint8_t kListShopMajor = 27;

// A whole number typed in a quantity field; -1 for anything else.
int64_t TypedWhole(const std::string& text) {
  // from_chars reports an error for empty text and for a number too large for int64_t, and the end
  // check rejects trailing characters, so "12a" gives -1. A leading minus does parse, so callers
  // test the lower bound themselves.
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && !text.empty() ? value : -1;
}

void ListSend(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kListShopMajor, sub, 0);
}

TSe_Editor* QuantityEditor(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t maxLength) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPicture("editorBG", x, y, 50, 20, true, 0, 0, 50, 20);
  editor->SetCharFilter(TSe_Editor::kDigitsOnly);
  editor->SetMaxLength(maxLength);
  editor->SetText("1");
  return editor;
}

void CentreFixed(TSe_FixedForm& form, const char* picture, int32_t w, int32_t h) {
  form.SetVisible(false);
  form.SetPicture(picture, (platform::kFrameWidth - w) / 2, (platform::kFrameHeight - h) / 2, w, h,
                  false, 0, 0, 0, 0);
}

const TThing* ListBagThing(int slot) {
  // An empty slot has ItemId 0 and comes back as null, just like a slot out of range or an absent
  // bag. The pointer leads into the live bag, so look it up again for each use.
  if (PlayerStores == nullptr || !TThingStore<kBagSlots>::Holds(slot)) return nullptr;
  const TThing& thing = PlayerStores->Bag[slot];
  return thing.ItemId != 0 ? &thing : nullptr;
}

// The item categories the NPC of the running event takes; none without such an NPC.
std::span<const uint8_t> AcceptedCategories() {
  const TRole* role =
      EventManage != nullptr ? EventManage->Role(EventManage->CurrentEventNpc) : nullptr;
  if (role == nullptr) return {};
  // Categories is read from index 1, so a CategoryCount of 3 gives elements 1 to 3 and leaves
  // element 0 out.
  return std::span<const uint8_t>(role->Categories).subspan(1, role->CategoryCount);
}

}  // namespace

bool SaleListShows(uint8_t category, uint16_t flags, std::span<const uint8_t> accepted) {
  // AcceptedCategories also gives an empty list when there is no event NPC, so the whole bag shows
  // then, whatever the items' sale flags.
  if (accepted.empty()) return true;
  return (flags & kItemSaleFlag) == 0 &&
         std::find(accepted.begin(), accepted.end(), category) != accepted.end();
}

int32_t BuyQuantity(const std::string& text) {
  const int64_t v = TypedWhole(text);
  return v >= 1 && v <= kMostBought ? static_cast<int32_t>(v) : 0;
}

std::string BuyQuantityUp(const std::string& text) {
  const int32_t v = BuyQuantity(text);
  // An invalid amount restarts at 1 instead of being clamped: "1249" gives "1250" and "1250"
  // stays, but "1251" counts as 0 and gives "1".
  return std::to_string(v == 0 ? 1 : std::min(v + 1, kMostBought));
}

std::string BuyQuantityDown(const std::string& text) {
  const int32_t v = BuyQuantity(text);
  // "1" steps down to "0", which BuyQuantity refuses, so BuyClick sends nothing until the amount
  // is raised again.
  return v == 0 ? "0" : std::to_string(v - 1);
}

int32_t SaleQuantity(const std::string& text, int slot, int32_t slotCount) {
  // With nothing selected (slot 0) any amount is refused. With slotCount 7, "7" gives 7 and "8"
  // gives 0.
  if (slot < 1 || slot > TThingSaleForm::kCells) return 0;
  const int64_t v = TypedWhole(text);
  return v >= 1 && v <= slotCount ? static_cast<int32_t>(v) : 0;
}

std::string SaleQuantityUp(const std::string& text, int slot, int32_t slotCount) {
  const int32_t v = SaleQuantity(text, slot, slotCount);
  // An amount above the stack is read as 0 and so goes to "1", not to slotCount: with 7 in the
  // slot, "6" gives "7" and "9" gives "1".
  return std::to_string(v == 0 ? 1 : std::min(v + 1, slotCount));
}

std::string SaleQuantityDown(const std::string& text, int slot, int32_t slotCount) {
  const int32_t v = SaleQuantity(text, slot, slotCount);
  return v == 0 ? "0" : std::to_string(v - 1);
}

// ---- the shop list ----

TInterForm::TInterForm() {
  Name = "TInterForm";
  CentreFixed(*this, "form_BuyQ_Npc", 452, 250);
  Goods = TSe_GrBasic::Create<TBK_BiImgList>(*this);
  Goods->SetBounds(20, 40, 300, 80);
  Goods->ColumnOffset = 118;
  Goods->WidthAdjust = -70;
  Goods->OnDblClick = [this](int32_t) { GoodsDblClick(); };
  for (int k = 0; k < kAnswers; ++k) {
    // Two rows of five: k = 7 lands at x = 10 + 70 * 2 = 150 in the row at y = 170. The handler
    // captures k by value, so a button keeps its own number after the loop.
    const int32_t x = 10 + 70 * (k % 5);
    const int32_t y = k < 5 ? 130 : 170;
    MakePictureButton(*this, "btn_module_1", x, y, 70, 25, [this, k] { AnswerClick(k); })->Name =
        "B" + std::to_string(k);
  }
  Quantity = QuantityEditor(*this, 370, 130, 4);
  MakePictureButton(*this, "arrow_up1", 422, 128, 12, 10,
                    [this] { Quantity->SetText(BuyQuantityUp(Quantity->Text)); });
  MakePictureButton(*this, "arrow_dw1", 422, 140, 12, 10,
                    [this] { Quantity->SetText(BuyQuantityDown(Quantity->Text)); });
  MakePictureButton(
      *this, "btn_Buy", 370, 170, 56, 20, [this] { BuyClick(); }, "買"_b5);
  MakePictureButton(
      *this, "Btn_Close_1", 370, 210, 56, 20, [this] { CloseClick(); }, "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 452 - 30, 12, 18, 18, [this] { CloseClick(); });
}

TInterForm::~TInterForm() {
  // Clear the global only if it still points here, so that destroying another instance leaves the
  // current window reachable.
  if (InterForm == this) InterForm = nullptr;
}

void TInterForm::AnswerClick(int k) {
  if (EventManage != nullptr) {
    // AnswerCode holds 20 + k (k = 3 gives 23) just while the message is sent, since SedMessage is
    // not handed the answer itself. Keep the order of set, send, clear.
    EventManage->AnswerCode = static_cast<uint8_t>(20 + k);
    if (FConnect) FConnect->SedMessage(20, 9, 0);
    EventManage->AnswerCode = 0;
  }
  Hide();
}

void TInterForm::CloseClick() {
  // The event hears of the close before Hide asks for an event check. Clearing ShopMode below
  // stops BuyClick and GoodsDblClick from sending until it is set again.
  if (EventManage != nullptr) EventManage->AnswerClose();
  Hide();
  if (BK_SendLoverForm) BK_SendLoverForm->Hide();
  if (ThingBuyQForm && ThingBuyQForm->Visible) ThingBuyQForm->Hide();
  Goods->ClearSelection();
  ShopMode = false;
}

void TInterForm::BuyClick() {
  if (ShopMode && BuyQuantity(Quantity->Text) > 0) ListSend(1);
}

void TInterForm::GoodsDblClick() {
  // Unlike BuyClick, a double click asks for the purchase without looking at the quantity field.
  if (ShopMode) ListSend(1);
}

void TInterForm::Hide() {
  TSe_FixedForm::Hide();
  // AnswerClick, CloseClick and the HideInterForm hook all come through here, so none of them has
  // to ask for the event check itself.
  if (EventManage != nullptr) EventManage->RequestEventCheck();
  Quantity->SetText("1");
}

// ---- the buy-quantity box ----

TThingBuyQForm::TThingBuyQForm() {
  Name = "TThingBuyQForm";
  CentreFixed(*this, "form_BuyQuant_Npc", 200, 75);
  Quantity = QuantityEditor(*this, 20, 30, 4);
  MakePictureButton(*this, "arrow_up1", 72, 28, 12, 10,
                    [this] { Quantity->SetText(BuyQuantityUp(Quantity->Text)); });
  MakePictureButton(*this, "arrow_dw1", 72, 40, 12, 10,
                    [this] { Quantity->SetText(BuyQuantityDown(Quantity->Text)); });
  MakePictureButton(*this, "btn_Buy", 120, 30, 56, 20, [this] { BuyClick(); });
}

TThingBuyQForm::~TThingBuyQForm() {
  if (ThingBuyQForm == this) ThingBuyQForm = nullptr;
}

void TThingBuyQForm::Hide() {
  TSe_FixedForm::Hide();
  Slot = 0;
  Quantity->SetText("1");
}

void TThingBuyQForm::BuyClick() {
  if (BuyQuantity(Quantity->Text) > 0) ListSend(1);
}

// ---- the sale window ----

void TFT_ItemImage::DblClick() {
  TCY_ItemImage::DblClick();
  // Acts on the window's Selected slot, not on this cell's own position, and requires only that
  // the bag slot is filled.
  if (ThingSaleForm != nullptr && ListBagThing(ThingSaleForm->Selected) != nullptr) ListSend(2);
}

TThingSaleForm::TThingSaleForm() {
  Name = "TThingSaleForm";
  CentreFixed(*this, "Form_SaleQ_Item", 300, 300);
  for (int k = 1; k <= kCells; ++k) {
    auto* cell = TSe_GrBasic::Create<TFT_ItemImage>(*this);
    // Cells are numbered from 1 like the bag slots, row by row: k = 7 sits at x = 61 + 36 = 97, y
    // = 67 + 36 = 103. Cells[0] stays null.
    cell->SetPicture("1100", 61 + 36 * ((k - 1) % 5), 67 + 36 * ((k - 1) / 5), 32, 32, false, 0, 0,
                     0, 0);
    cell->CanDrag = false;
    cell->OnMouseUp = [this, k] { CellClick(k); };
    Cells[static_cast<size_t>(k)] = cell;
  }
  Quantity = QuantityEditor(*this, 61, 255, 2);
  MakePictureButton(*this, "arrow_up1", 113, 253, 12, 10, [this] {
    Quantity->SetText(SaleQuantityUp(Quantity->Text, Selected, SlotCount(Selected)));
  });
  MakePictureButton(*this, "arrow_dw1", 113, 265, 12, 10, [this] {
    Quantity->SetText(SaleQuantityDown(Quantity->Text, Selected, SlotCount(Selected)));
  });
  MakePictureButton(*this, "btn_Sale", 150, 255, 56, 20, [this] { SellClick(); });
  MakePictureButton(
      *this, "Btn_Close_1", 215, 255, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "Btn_Close_s_1", 300 - 30, 12, 18, 18, [this] { Hide(); });
}

TThingSaleForm::~TThingSaleForm() {
  if (ThingSaleForm == this) ThingSaleForm = nullptr;
}

int32_t TThingSaleForm::SlotCount(int slot) const {
  const TThing* thing = ListBagThing(slot);
  return thing != nullptr ? thing->Count : 0;
}

void TThingSaleForm::Refresh(std::span<const uint8_t> accepted) {
  for (int k = 1; k <= kCells; ++k) {
    TFT_ItemImage& cell = *Cells[static_cast<size_t>(k)];
    const TThing* thing = ListBagThing(k);
    const bool shown =
        thing != nullptr && FItem != nullptr &&
        SaleListShows(FItem->GetCategory(thing->ItemId), FItem->GetFlags(thing->ItemId), accepted);
    if (thing == nullptr && Selected == k) Selected = 0;
    // Past this test both thing and FItem are known to be non-null, because shown requires them.
    if (!shown) {
      cell.ItemId = 0;
      cell.Count = 0;
      cell.SetHint("");
      continue;
    }
    cell.ItemId = thing->ItemId;
    cell.Count = thing->Count;
    const TItemRecord r = FItem->Record(FItem->IndexOfId(thing->ItemId));
    cell.SetHint(r.Name + " " + std::to_string(r.Value118) + "金"_b5);
  }
}

void TThingSaleForm::Render(TSe_HInputDevice& Input) {
  // The bag is read again in each visible pass, so a slot emptied by a sale clears without anyone
  // notifying the window.
  if (Visible) Refresh(AcceptedCategories());
  TSe_FixedForm::Render(Input);
}

void TThingSaleForm::Draw() {
  TSe_FixedForm::Draw();
  // Drawn after the base class so that the highlight lies over the cell. The range test keeps the
  // null Cells[0] out.
  if (Selected >= 1 && Selected <= kCells) {
    const TSe_GrBasic& cell = *Cells[static_cast<size_t>(Selected)];
    const TPoint at = cell.GetScreenPos();
    if (Twb_MemSur* surface = DrawableBackSurface())
      AlphaFillRect(*surface, TRect{at.X, at.Y, at.X + cell.Width, at.Y + cell.Height}, 0xC10101,
                    60);
  }
}

void TThingSaleForm::CellClick(int slot) {
  const TThing* thing = ListBagThing(slot);
  // Slots past kCells are refused because Draw later uses Selected as an index into Cells.
  if (thing == nullptr || slot > kCells) return;
  Selected = slot;
  // Selecting fills in the whole stack, so a sale without editing offers all of it.
  Quantity->SetText(std::to_string(thing->Count));
}

void TThingSaleForm::SellClick() {
  // The slot may have emptied since it was selected, so the bag is looked up again at click time.
  if (Selected == 0 || ListBagThing(Selected) == nullptr) return;
  if (SaleQuantity(Quantity->Text, Selected, SlotCount(Selected)) > 0) ListSend(2);
}

void TThingSaleForm::Hide() {
  TSe_FixedForm::Hide();
  Selected = 0;
  Quantity->SetText("1");
  if (EventManage != nullptr) EventManage->RequestEventCheck();
}

// ---- the sale-quantity box ----

TThingSaleQForm::TThingSaleQForm() {
  Name = "TThingSaleQForm";
  CentreFixed(*this, "form_BuyQuant_Npc", 200, 75);
  Quantity = QuantityEditor(*this, 20, 30, 2);
  MakePictureButton(*this, "btn_Sale", 120, 30, 56, 20, [this] { SellClick(); });
}

TThingSaleQForm::~TThingSaleQForm() {
  if (ThingSaleQForm == this) ThingSaleQForm = nullptr;
}

void TThingSaleQForm::Hide() {
  TSe_FixedForm::Hide();
  Quantity->SetText("1");
  // This box has no slot of its own and sells what ThingSaleForm has selected, so closing it drops
  // that selection too.
  if (ThingSaleForm != nullptr) ThingSaleForm->Selected = 0;
}

void TThingSaleQForm::SellClick() {
  if (ThingSaleForm == nullptr) return;
  const int slot = ThingSaleForm->Selected;
  if (SaleQuantity(Quantity->Text, slot, ThingSaleForm->SlotCount(slot)) > 0) ListSend(2);
}

void InstallShopLists() {
  SetWindowMaker("TInterForm", InterForm);
  SetWindowMaker("TThingBuyQForm", ThingBuyQForm);
  SetWindowMaker("TThingSaleForm", ThingSaleForm);
  SetWindowMaker("TThingSaleQForm", ThingSaleQForm);
  // Both hooks read the InterForm pointer when called, not when installed, so they follow a window
  // made or destroyed later. With none, hiding does nothing and the shown test is false.
  EventNeighbours.HideInterForm = [] {
    if (InterForm) InterForm->Hide();
  };
  MoneyNeighbours.InterFormShown = [] { return InterForm != nullptr && InterForm->Visible; };
}
