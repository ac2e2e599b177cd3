/*
 * Drives the two windows of the web sale: one moves money and items between the player and the
 * sale slots, the other shows what the site holds and takes it back. Clicks only set marks or
 * check states; a button then gathers them into a pending field and sends a message code, so that
 * field has to be filled before the send. WebSaleBusy in the sale menu is shared by both windows
 * and blocks new requests while it is not 0. The sale menu compares its marks with the player's
 * slots in every rendered frame, while the web list changes when a new list arrives or a cell is
 * clicked. Slots and cells count from 1, and entry 0 of the arrays is unused.
 */
#include "trade/SaleMenus.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/PlayerWork.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "net/DZ_Connect.h"
#include "quests/BK_EventManage.h"
#include "shell/DZ_Agree.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_Editor.h"
#include "ui/ui_display.h"

TCY_SaleMenu* CY_SaleMenu = nullptr;
TCY_SaleNetMenu* CY_SaleNetMenu = nullptr;

namespace {

constexpr uint8_t kSaleMenuItemMajor = 23;
constexpr uint8_t kSaleMenuMoneyMajor = 26;
constexpr uint8_t kSaleLevelAttribute = 40;
// One of these bits is enough to refuse an item; together they make the mask 0x23.
constexpr uint16_t kSaleRefusedFlags = 0x01 | 0x02 | 0x20;
constexpr uint8_t kSaleRefusedCategory = 53;
constexpr int32_t kSaleLeft = 191;
constexpr int32_t kSaleTop = 78;
constexpr int32_t kSaleCellSize = 32;
// The bag cells stand in 10 rows of 5, the sale cells in 2 rows of 5, on 36-pixel steps.
constexpr int32_t kSaleCellStep = 36;
constexpr int32_t kSaleBagLeft = 16;
constexpr int32_t kSaleBagTop = 16;
constexpr int32_t kSaleSlotsLeft = 250;
constexpr int32_t kSaleSlotsTop = 60;
// The web cells: 2 rows of 5, 35 pixels apart, rows 59 apart, each check cell under its web
// cell.
constexpr int32_t kWebLeft = 30;
constexpr int32_t kWebTop = 60;
constexpr int32_t kWebStep = 35;
constexpr int32_t kWebRowStep = 59;
constexpr int32_t kCheckSize = 16;
constexpr int32_t kCheckGap = 36;
// A marked cell's translucent green box, as 0x00BBGGRR.
constexpr uint32_t kSaleMarkColour = 0x0000FF00;
constexpr uint8_t kSaleMarkAlpha = 80;

// A missing picture cache or an unknown picture name draws nothing.
void DrawPictureAt(const char* picture, TPoint at) {
  if (CachePicDB == nullptr) return;
  const int32_t pic = CachePicIndex(picture);
  if (pic >= 0) CachePicDB->DrawPic(pic, at.X, at.Y, true, 0);
}

// The digit filter and the length of 7 keep a typed amount at 9,999,999 or less. The editor starts
// at "0", which TypedAmount reads as no amount.
TSe_Editor* SaleEditor(TSe_GrBasic& owner, int32_t x, int32_t y) {
  auto* editor = TSe_GrBasic::Create<TSe_Editor>(owner);
  editor->SetPosition(x, y);
  editor->SetSize(80, 20);
  editor->SetCharFilter(TSe_Editor::kDigitsOnly);
  editor->SetMaxLength(7);
  editor->SetAlignment(TSe_Editor::kAlignRight);
  editor->SetText("0");
  return editor;
}

// An editor's amount one up or down inside [least, most]; unchanged past a bound.
void SaleStepEditor(TSe_Editor* editor, int delta, int64_t least, int64_t most) {
  if (editor == nullptr) return;
  const int64_t next = TCY_SaleMenu::TypedAmount(editor->Text) + delta;
  // An empty editor counts as 0, so one step down gives -1, falls below the bound and only writes
  // the "0". A step up from empty gives 1.
  if (next < least || next > most) {
    if (editor->Text.empty()) editor->SetText("0");
    return;
  }
  editor->SetText(std::to_string(next));
}

// Passes on just the two codes and a 0, with no amount or slots, so callers store those in
// PendingAmount or Pending first. Without a connection nothing goes out.
void SaleSend(uint8_t major, uint8_t sub) {
  if (FConnect != nullptr) FConnect->SedMessage(major, sub, 0);
}

void SaleDrawAmount(TSe_GrBasic& window, int32_t right, int32_t y, int64_t amount) {
  Twb_MemSur* back = DrawableBackSurface();
  if (back == nullptr) return;
  const TPoint at = window.GetScreenPos();
  const std::string text = std::to_string(amount);
  TTextStyle style;
  style.Foreground = window.TextColor;
  // Right-aligned by reckoning 6 pixels a character: 12345 with right 120 starts at 120 - 30 = 90
  // from the window's left edge.
  DrawText(*back, at.X + right - static_cast<int32_t>(text.size()) * 6, at.Y + y, text, style);
}

}  // namespace

// ---- the sale menu's cells ----

TCY_SaleCell::TCY_SaleCell(TCY_SaleMenu& menu, int slot) : Menu(menu), Slot(slot) {
  CanDrag = false;
  Width = kSaleCellSize;
  Height = kSaleCellSize;
  ItemId = 0;
}

// Press is virtual, so the same click marks a bag slot or a sale slot depending on the derived
// cell.
void TCY_SaleCell::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::MouseDown(Shift, X, Y);
  Press();
}

// The box is drawn after the icon so that it lies over it. Marked asks the menu's arrays, so the
// cell keeps no mark of its own that could differ.
void TCY_SaleCell::Draw() {
  TCY_ItemImage::Draw();
  if (!Marked()) return;
  if (Twb_MemSur* surface = DrawableBackSurface()) {
    const TPoint at = GetScreenPos();
    AlphaFillRect(*surface, Bounds(at.X, at.Y, Width, Height), kSaleMarkColour, kSaleMarkAlpha);
  }
}

// An item number of 0 or a count of 0 both mean an empty slot. Hint and count are cleared too, or
// the cell would keep the name of the item that left.
void TCY_SaleCell::ShowThing(const TThing& thing) {
  if (thing.ItemId == 0 || thing.Count == 0) {
    EmptyIcon();
    ItemId = 0;
    Count = 0;
    Hint.clear();
    return;
  }
  ItemId = thing.ItemId;
  Count = thing.Count;
  // Without the item table the cell still takes number and count, with picture -1 and no name.
  PicIndex = FItem != nullptr ? FItem->GetIconIndex(thing.ItemId) : -1;
  Hint = FItem != nullptr ? FItem->GetName(thing.ItemId) : std::string();
  TakeAttributes(AttributesOf(thing));
}

TCY_SaleBody::TCY_SaleBody(TCY_SaleMenu& menu, int slot) : TCY_SaleCell(menu, slot) {
  Role = 1;
  CompareSwitch = 1;
}

bool TCY_SaleBody::Marked() const {
  return Menu.BagMarks[static_cast<size_t>(Slot)];
}

void TCY_SaleBody::Press() {
  Menu.MarkBagCell(Slot);
}

bool TCY_SaleItem::Marked() const {
  return Menu.SaleMarks[static_cast<size_t>(Slot)];
}

void TCY_SaleItem::Press() {
  Menu.MarkSaleCell(Slot);
}

// ---- the sale menu ----

TCY_SaleMenu::TCY_SaleMenu() {
  Name = "TCY_SaleMenu";
  SetVisible(false);
  SetPicture("Form_Sale", kSaleLeft, kSaleTop, kWidth, kHeight, false, 0, 0, 0, 0);
  AccountEditor = SaleEditor(*this, 40, 400);
  CashEditor = SaleEditor(*this, 250, 400);
  MakePictureButton(*this, "Btn_Close_s_1", 410, 14, 18, 18, [this] { CloseSale(); });
  MakePictureButton(
      *this, "Btn_Close_1", (kWidth - 56) / 2, kHeight - 34, 56, 20, [this] { CloseSale(); },
      "[ESC]");
  MakePictureButton(*this, "btn_Bank_Gold_L", 200, 390, 17, 17, [this] { SendMoneyIn(); });
  MakePictureButton(*this, "btn_Bank_Gold_R", 220, 390, 17, 17, [this] { SendMoneyOut(); });
  MakePictureButton(*this, "btn_Bank_Gold_L", 200, 200, 17, 17, [this] { SendItemsIn(); });
  MakePictureButton(*this, "btn_Bank_Gold_R", 220, 200, 17, 17, [this] { SendItemsOut(); });
  MakePictureButton(*this, "arrow_up1", 124, 398, 17, 10, [this] { AccountUp(); });
  MakePictureButton(*this, "arrow_dw1", 124, 410, 17, 10, [this] { AccountDown(); });
  MakePictureButton(*this, "arrow_up1", 334, 398, 17, 10, [this] { CashUp(); });
  MakePictureButton(*this, "arrow_dw1", 334, 410, 17, 10, [this] { CashDown(); });
  // Opening the web list skips ActionAllowed, so neither level nor a running action holds it back
  // here.
  MakePictureButton(*this, "icon_SaleLink", 250, 300, 60, 24, [] {
    if (Form2 != nullptr) Form2->ShowSaleNet();
  });
  MakePictureButton(*this, "icon_SaleManage", 250, 330, 60, 24, [this] { OpenManage(); });
  MakePictureButton(*this, "icon_SendSale", 250, 360, 60, 24, [this] { SendSale(); });
  for (int slot = 1; slot <= kBagCells; ++slot) {
    auto* cell = TSe_GrBasic::Create<TCY_SaleBody>(*this, *this, slot);
    cell->Name = "SaleBody";
    cell->SetPosition(BagCellPlace(slot).X, BagCellPlace(slot).Y);
    BagCells[static_cast<size_t>(slot)] = cell;
  }
  for (int slot = 1; slot <= kSaleCells; ++slot) {
    auto* cell = TSe_GrBasic::Create<TCY_SaleItem>(*this, *this, slot);
    cell->Name = "SaleItem";
    cell->SetPosition(SaleCellPlace(slot).X, SaleCellPlace(slot).Y);
    SaleCells[static_cast<size_t>(slot)] = cell;
  }
}

// Slots run left to right, then down. Slot 7 gives n = 6, column 1 and row 1, so (52, 52); slot 50
// lands at (160, 340).
TPoint TCY_SaleMenu::BagCellPlace(int slot) {
  const int n = slot - 1;
  return {kSaleBagLeft + (n % 5) * kSaleCellStep, kSaleBagTop + (n / 5) * kSaleCellStep};
}

// Same order as the bag: slot 10 gives n = 9, column 4 and row 1, so (394, 96).
TPoint TCY_SaleMenu::SaleCellPlace(int slot) {
  const int n = slot - 1;
  return {kSaleSlotsLeft + (n % 5) * kSaleCellStep, kSaleSlotsTop + (n / 5) * kSaleCellStep};
}

// Without player stores the cells are shown empty through kNone, so no old item stays visible.
void TCY_SaleMenu::RefreshCells() {
  static const TThing kNone;
  for (int slot = 1; slot <= kBagCells; ++slot)
    BagCells[static_cast<size_t>(slot)]->ShowThing(PlayerStores != nullptr ? PlayerStores->Bag[slot]
                                                                           : kNone);
  for (int slot = 1; slot <= kSaleCells; ++slot)
    SaleCells[static_cast<size_t>(slot)]->ShowThing(
        PlayerStores != nullptr ? PlayerStores->WebSale[slot] : kNone);
}

// The global is cleared only if it still points to this window, so another one registered there is
// kept.
TCY_SaleMenu::~TCY_SaleMenu() {
  if (CY_SaleMenu == this) CY_SaleMenu = nullptr;
}

int64_t TCY_SaleMenu::TypedAmount(const std::string& text) {
  int64_t value = 0;
  if (text.empty()) return 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number that fits: "12a" stops early and gives 0, and so does a value
  // too large for 64 bits.
  if (error != std::errc{} || end != text.data() + text.size()) return 0;
  return value;
}

// A low level is answered with a notice, a running action with silence. The function is static, so
// the busy flag comes from the global menu, and without one the answer is false.
bool TCY_SaleMenu::ActionAllowed() {
  if (g_Player == nullptr) return false;
  if (g_Player->GetAttr(kSaleLevelAttribute) < kLeastLevel) {
    SystemNotice("未滿二十級,不可使用該功能"_b5, 2000);
    return false;
  }
  return CY_SaleMenu != nullptr && CY_SaleMenu->WebSaleBusy == 0;
}

// The web list is closed first, and the event check is requested only once both windows are
// hidden.
void TCY_SaleMenu::CloseSale() {
  if (CY_SaleNetMenu != nullptr) CY_SaleNetMenu->Hide();
  Hide();
  if (EventManage != nullptr) EventManage->RequestEventCheck();
}

// Takes its amount from the cash editor, SendMoneyOut from the account editor. Zero or unreadable
// text sends nothing.
void TCY_SaleMenu::SendMoneyIn() {
  if (!ActionAllowed()) return;
  if (CashEditor->Text.empty()) CashEditor->SetText("0");
  const int64_t amount = TypedAmount(CashEditor->Text);
  if (amount <= 0) return;
  // The cast loses nothing: even kAccountMost, 2,000,000,000, lies below the 32-bit limit of
  // 2,147,483,647.
  PendingAmount = static_cast<int32_t>(amount);
  SaleSend(kSaleMenuMoneyMajor, 3);
  CashEditor->SetText("0");
}

void TCY_SaleMenu::SendMoneyOut() {
  if (!ActionAllowed()) return;
  if (AccountEditor->Text.empty()) AccountEditor->SetText("0");
  const int64_t amount = TypedAmount(AccountEditor->Text);
  if (amount <= 0) return;
  PendingAmount = static_cast<int32_t>(amount);
  SaleSend(kSaleMenuMoneyMajor, 4);
  AccountEditor->SetText("0");
}

void TCY_SaleMenu::SendItemsIn() {
  if (!ActionAllowed()) return;
  // The bag may have changed since the last frame: only what is still marked goes.
  RefreshMarks();
  // Emptied first so slots of an earlier request are not sent again. Marks on slots 3 and 12 give
  // the two bytes 3 and 12. The marks themselves stay until RefreshMarks finds the slot changed or
  // the window is hidden.
  Pending.clear();
  for (int slot = 1; slot <= kBagCells; ++slot)
    if (BagMarks[static_cast<size_t>(slot)]) Pending.push_back(static_cast<char>(slot));
  if (!Pending.empty()) SaleSend(kSaleMenuItemMajor, 40);
}

// Works as SendItemsIn does, with the ten sale slots and their own marks. With nothing marked no
// message goes out.
void TCY_SaleMenu::SendItemsOut() {
  if (!ActionAllowed()) return;
  RefreshMarks();
  Pending.clear();
  for (int slot = 1; slot <= kSaleCells; ++slot)
    if (SaleMarks[static_cast<size_t>(slot)]) Pending.push_back(static_cast<char>(slot));
  if (!Pending.empty()) SaleSend(kSaleMenuItemMajor, 41);
}

void TCY_SaleMenu::OpenManage() {
  if (!ActionAllowed()) return;
  // Set before the send, so a further click already meets the closed gate in ActionAllowed. The
  // money and item moves check this flag but do not set it.
  WebSaleBusy = 2;
  SaleSend(kSaleMenuItemMajor, 42);
}

void TCY_SaleMenu::SendSale() {
  if (!ActionAllowed()) return;
  WebSaleBusy = 1;
  SaleSend(kSaleMenuItemMajor, 44);
}

void TCY_SaleMenu::MarkBagCell(int slot) {
  if (PlayerStores == nullptr || slot < 1 || slot > kBagCells) return;
  const TThing& t = PlayerStores->Bag[slot];
  if (t.ItemId == 0 || t.Count == 0) return;
  // The refusal comes before the flip, so a forbidden item cannot gain a mark. Without the item
  // table this test is skipped.
  if (FItem != nullptr && ((FItem->GetFlags(t.ItemId) & kSaleRefusedFlags) != 0 ||
                           FItem->GetCategory(t.ItemId) == kSaleRefusedCategory))
    return SystemNotice("該物品禁止販賣"_b5, 2000);
  BagMarks[static_cast<size_t>(slot)] = !BagMarks[static_cast<size_t>(slot)];
  // The item number is stored when a mark is removed as well; that does no harm, since
  // RefreshMarks only clears marks and does not set them.
  BagMarkItems[static_cast<size_t>(slot)] = t.ItemId;
}

void TCY_SaleMenu::MarkSaleCell(int slot) {
  if (PlayerStores == nullptr || slot < 1 || slot > kSaleCells) return;
  const TThing& t = PlayerStores->WebSale[slot];
  if (t.ItemId == 0 || t.Count == 0) return;
  SaleMarks[static_cast<size_t>(slot)] = !SaleMarks[static_cast<size_t>(slot)];
  SaleMarkItems[static_cast<size_t>(slot)] = t.ItemId;
}

namespace {

// A smaller count keeps the mark as long as something is left; a different item loses it even if
// the slot was never seen empty.
bool MarkStillHolds(const TThing& thing, uint16_t markedItem) {
  return thing.Count != 0 && thing.ItemId == markedItem;
}

}  // namespace

// Called each rendered frame and again just before items are sent. If slot 4 was marked with one
// item and now holds another, its mark is dropped and the newcomer is not sent. Without player
// stores every mark goes.
void TCY_SaleMenu::RefreshMarks() {
  static const TThing kNone;
  for (int slot = 1; slot <= kBagCells; ++slot) {
    const auto i = static_cast<size_t>(slot);
    if (!MarkStillHolds(PlayerStores != nullptr ? PlayerStores->Bag[slot] : kNone, BagMarkItems[i]))
      BagMarks[i] = false;
  }
  for (int slot = 1; slot <= kSaleCells; ++slot) {
    const auto i = static_cast<size_t>(slot);
    if (!MarkStillHolds(PlayerStores != nullptr ? PlayerStores->WebSale[slot] : kNone,
                        SaleMarkItems[i]))
      SaleMarks[i] = false;
  }
}

void TCY_SaleMenu::ClearMarks() {
  BagMarks.fill(false);
  SaleMarks.fill(false);
  BagMarkItems.fill(0);
  SaleMarkItems.fill(0);
}

void TCY_SaleMenu::Hide() {
  TSe_Form::Hide();
  ClearMarks();
}

// Marks are checked before the cells are refilled and drawn, so a slot that changed hands is not
// drawn with the old item's mark.
void TCY_SaleMenu::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  RefreshMarks();
  RefreshCells();
  TSe_Form::Render(Input);
}

// The totals above the two editors are read from the player on each draw, and show 0 while there
// is no player.
void TCY_SaleMenu::Draw() {
  TSe_Form::Draw();
  SaleDrawAmount(*this, 120, 380, g_Player != nullptr ? g_Player->Work.SaleCounter : 0);
  SaleDrawAmount(*this, 330, 380, g_Player != nullptr ? g_Player->Money : 0);
}

// The arrows stop at 0 and at the account's own upper bound; the cash arrows below use the smaller
// kCashMost.
void TCY_SaleMenu::AccountUp() {
  SaleStepEditor(AccountEditor, 1, 0, kAccountMost);
}
void TCY_SaleMenu::AccountDown() {
  SaleStepEditor(AccountEditor, -1, 0, kAccountMost);
}
void TCY_SaleMenu::CashUp() {
  SaleStepEditor(CashEditor, 1, 0, kCashMost);
}
void TCY_SaleMenu::CashDown() {
  SaleStepEditor(CashEditor, -1, 0, kCashMost);
}

// ---- the web list's cells ----

TCY_WebImage::TCY_WebImage(TCY_SaleNetMenu& menu, int cell) : Menu(menu), Cell(cell) {
  CanDrag = false;
  Width = kSaleCellSize;
  Height = kSaleCellSize;
  ItemId = 0;
}

// A press on the picture changes no state here; checking is done on the check cell below it.
void TCY_WebImage::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::MouseDown(Shift, X, Y);
}

// Only item number 0 empties the cell, so unlike a sale menu cell an item with count 0 is still
// shown. The three attribute bytes go to Condition, Attr2 and Attr3 in that order.
void TCY_WebImage::ShowCell(const TWebCell& cell) {
  if (cell.ItemId == 0) {
    EmptyIcon();
    ItemId = 0;
    Count = 0;
    Hint.clear();
    return;
  }
  ItemId = cell.ItemId;
  Count = cell.Count;
  PicIndex = FItem != nullptr ? FItem->GetIconIndex(cell.ItemId) : -1;
  Hint = FItem != nullptr ? FItem->GetName(cell.ItemId) : std::string();
  Condition = cell.Attributes[0];
  Attr2 = cell.Attributes[1];
  Attr3 = cell.Attributes[2];
}

void TCY_WebImage::Draw() {
  TCY_ItemImage::Draw();
  // The state is read from the menu's Cells at draw time, so the overlay follows a change without
  // another ShowCell.
  const uint8_t state = Menu.Cells[static_cast<size_t>(Cell)].State;
  if (state == TCY_SaleNetMenu::kForSale) DrawPictureAt("icon_ForSale", GetScreenPos());
  if (state == TCY_SaleNetMenu::kCompeting) DrawPictureAt("icon_Compete", GetScreenPos());
}

TCY_CheckImage::TCY_CheckImage(TCY_SaleNetMenu& menu, int cell) : Menu(menu), Cell(cell) {
  ShowState(TCY_SaleNetMenu::kUnchecked);
}

void TCY_CheckImage::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_Component::MouseDown(Shift, X, Y);
  Menu.CheckCell(Cell);
}

void TCY_CheckImage::ShowState(uint8_t state) {
  const TPoint at = TCY_SaleNetMenu::CheckCellPlace(Cell);
  if (state == TCY_SaleNetMenu::kForSale || state == TCY_SaleNetMenu::kCompeting) {
    PicIndex = -1;
  } else {
    SetPicture(state == TCY_SaleNetMenu::kChecked ? "icon_Check" : "icon_unCheck", at.X, at.Y,
               kCheckSize, kCheckSize, false, 0, 0, 0, 0);
  }
  // Place and size are set in both cases, because the branch without a picture sets neither and
  // the cell would otherwise have no defined area.
  SetPosition(at.X, at.Y);
  SetSize(kCheckSize, kCheckSize);
}

// ---- the web list ----

TCY_SaleNetMenu::TCY_SaleNetMenu() {
  Name = "TCY_SaleNetMenu";
  SetVisible(false);
  SetPicture("Form_SaleNet", kSaleLeft, kSaleTop, kWidth, kHeight, false, 0, 0, 0, 0);
  AmountEditor = SaleEditor(*this, 80, 300);
  MakePictureButton(*this, "Btn_Close_s_1", 200, 14, 18, 18, [this] { Hide(); });
  MakePictureButton(
      *this, "Btn_Close_1", (kWidth - 56) / 2, kHeight - 34, 56, 20, [this] { Hide(); }, "[ESC]");
  MakePictureButton(*this, "arrow_up1", 164, 298, 17, 10, [this] { AmountUp(); });
  MakePictureButton(*this, "arrow_dw1", 164, 310, 17, 10, [this] { AmountDown(); });
  MakePictureButton(*this, "icon_Get", 90, 330, 60, 24, [this] { TakeFromWeb(); });
  // A check cell needs no SetPosition here: its constructor calls ShowState, which places it from
  // the cell number.
  for (int cell = 1; cell <= kCells; ++cell) {
    auto* web = TSe_GrBasic::Create<TCY_WebImage>(*this, *this, cell);
    web->Name = "WebImage";
    web->SetPosition(WebCellPlace(cell).X, WebCellPlace(cell).Y);
    WebImages[static_cast<size_t>(cell)] = web;
    auto* check = TSe_GrBasic::Create<TCY_CheckImage>(*this, *this, cell);
    check->Name = "CheckImage";
    CheckImages[static_cast<size_t>(cell)] = check;
  }
}

// Five cells to a row: cell 6 gives n = 5, column 0 and row 1, so (30, 119).
TPoint TCY_SaleNetMenu::WebCellPlace(int cell) {
  const int n = cell - 1;
  return {kWebLeft + (n % 5) * kWebStep, kWebTop + (n / 5) * kWebRowStep};
}

// Centred under the 32-pixel web cell by (32 - 16) / 2 = 8 pixels, so cell 6 has its check cell at
// (38, 155).
TPoint TCY_SaleNetMenu::CheckCellPlace(int cell) {
  const TPoint web = WebCellPlace(cell);
  return {web.X + (kSaleCellSize - kCheckSize) / 2, web.Y + kCheckGap};
}

void TCY_SaleNetMenu::RefreshCells() {
  for (int cell = 1; cell <= kCells; ++cell) {
    const TWebCell& c = Cells[static_cast<size_t>(cell)];
    if (WebImages[static_cast<size_t>(cell)] != nullptr)
      WebImages[static_cast<size_t>(cell)]->ShowCell(c);
    if (CheckImages[static_cast<size_t>(cell)] != nullptr)
      CheckImages[static_cast<size_t>(cell)]->ShowState(c.State);
  }
}

TCY_SaleNetMenu::~TCY_SaleNetMenu() {
  if (CY_SaleNetMenu == this) CY_SaleNetMenu = nullptr;
}

// Refreshes the images as well, so the data and what the window shows are emptied together.
void TCY_SaleNetMenu::ClearCells() {
  Cells.fill(TWebCell{});
  RefreshCells();
}

// The old list is cleared first, so a cell without a record ends up empty. If two records name the
// same cell, the later one wins; one with item number 0 changes only the state and keeps the item
// already there.
void TCY_SaleNetMenu::RevWebList(int32_t siteMoney, const std::vector<TRecord>& records) {
  ClearCells();
  SiteMoney = siteMoney;
  for (const TRecord& r : records) {
    if (r.Cell < 1 || r.Cell > kCells) continue;
    TWebCell& cell = Cells[r.Cell];
    if (r.ItemId != 0) {
      cell.ItemId = r.ItemId;
      cell.Count = r.Count;
      cell.Attributes = r.Attributes;
    }
    // Other values, including kChecked, become kUnchecked, so a new list starts without a checked
    // cell.
    cell.State = r.State == kForSale || r.State == kCompeting ? r.State : kUnchecked;
  }
  RefreshCells();
  Show();
}

// An empty cell or one for sale keeps its state. Only this cell's check image is redrawn, since no
// other cell changes.
void TCY_SaleNetMenu::CheckCell(int cell) {
  if (cell < 1 || cell > kCells) return;
  TWebCell& c = Cells[static_cast<size_t>(cell)];
  if (c.State == kForSale || c.ItemId == 0) return;
  c.State = c.State == kChecked ? kUnchecked : kChecked;
  if (CheckImages[static_cast<size_t>(cell)] != nullptr)
    CheckImages[static_cast<size_t>(cell)]->ShowState(c.State);
}

// Needs the sale menu even though the button is in this window, because the busy flag lives there.
void TCY_SaleNetMenu::TakeFromWeb() {
  if (CY_SaleMenu == nullptr || CY_SaleMenu->WebSaleBusy != 0) return;
  if (AmountEditor->Text.empty()) AmountEditor->SetText("0");
  const int64_t amount = TCY_SaleMenu::TypedAmount(AmountEditor->Text);
  TMessageWriter body;
  // The body is the amount as a Long, then one byte for each checked cell: 500 with cells 2 and 7
  // checked gives 500, 2, 7. No count is written.
  body.Long(static_cast<int32_t>(amount));
  for (int n = 1; n <= kCells; ++n) {
    TWebCell& c = Cells[static_cast<size_t>(n)];
    if (c.State != kChecked) continue;
    body.Byte(static_cast<uint8_t>(n));
    // Unchecked as soon as it is written, so the same choice is not carried into the next request.
    c.State = kUnchecked;
    if (CheckImages[static_cast<size_t>(n)] != nullptr)
      CheckImages[static_cast<size_t>(n)]->ShowState(c.State);
  }
  // Body and busy flag are both in place before the message code goes out.
  Pending = body.bytes();
  CY_SaleMenu->WebSaleBusy = 3;
  SaleSend(kSaleMenuItemMajor, 43);
  AmountEditor->SetText("0");
}

void TCY_SaleNetMenu::AmountUp() {
  SaleStepEditor(AmountEditor, 1, 0, kAmountMost - 1);
}
void TCY_SaleNetMenu::AmountDown() {
  SaleStepEditor(AmountEditor, -1, 1, kAmountMost);
}

// SiteMoney is the amount that came with the last list; taking money does not lower it here, so it
// stays until RevWebList sets a new one.
void TCY_SaleNetMenu::Draw() {
  TSe_Form::Draw();
  SaleDrawAmount(*this, 160, 280, SiteMoney);
}
