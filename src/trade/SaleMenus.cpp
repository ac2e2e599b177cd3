#include "trade/SaleMenus.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "characters/DZ_Player.h"
#include "characters/PlayerWork.h"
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
constexpr uint16_t kSaleRefusedFlags = 0x01 | 0x02 | 0x20;
constexpr uint8_t kSaleRefusedCategory = 53;
constexpr int32_t kSaleLeft = 191;
constexpr int32_t kSaleTop = 78;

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
  if (next < least || next > most) {
    if (editor->Text.empty()) editor->SetText("0");
    return;
  }
  editor->SetText(std::to_string(next));
}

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
  DrawText(*back, at.X + right - static_cast<int32_t>(text.size()) * 6, at.Y + y, text, style);
}

}  // namespace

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
  MakePictureButton(*this, "icon_SaleLink", 250, 300, 60, 24, [] {
    if (Form2 != nullptr) Form2->ShowSaleNet();
  });
  MakePictureButton(*this, "icon_SaleManage", 250, 330, 60, 24, [this] { OpenManage(); });
  MakePictureButton(*this, "icon_SendSale", 250, 360, 60, 24, [this] { SendSale(); });
}

TCY_SaleMenu::~TCY_SaleMenu() {
  if (CY_SaleMenu == this) CY_SaleMenu = nullptr;
}

int64_t TCY_SaleMenu::TypedAmount(const std::string& text) {
  int64_t value = 0;
  if (text.empty()) return 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return 0;
  return value;
}

bool TCY_SaleMenu::ActionAllowed() {
  if (g_Player == nullptr) return false;
  if (g_Player->GetAttr(kSaleLevelAttribute) < kLeastLevel) {
    SystemNotice("未滿二十級,不可使用該功能"_b5, 2000);
    return false;
  }
  return CY_SaleMenu != nullptr && CY_SaleMenu->WebSaleBusy == 0;
}

void TCY_SaleMenu::CloseSale() {
  if (CY_SaleNetMenu != nullptr) CY_SaleNetMenu->Hide();
  Hide();
  if (EventManage != nullptr) EventManage->RequestEventCheck();
}

void TCY_SaleMenu::SendMoneyIn() {
  if (!ActionAllowed()) return;
  if (CashEditor->Text.empty()) CashEditor->SetText("0");
  const int64_t amount = TypedAmount(CashEditor->Text);
  if (amount <= 0) return;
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
  Pending.clear();
  for (int slot = 1; slot <= kBagCells; ++slot)
    if (BagMarks[static_cast<size_t>(slot)]) Pending.push_back(static_cast<char>(slot));
  if (!Pending.empty()) SaleSend(kSaleMenuItemMajor, 40);
}

void TCY_SaleMenu::SendItemsOut() {
  if (!ActionAllowed()) return;
  Pending.clear();
  for (int slot = 1; slot <= kSaleCells; ++slot)
    if (SaleMarks[static_cast<size_t>(slot)]) Pending.push_back(static_cast<char>(slot));
  if (!Pending.empty()) SaleSend(kSaleMenuItemMajor, 41);
}

void TCY_SaleMenu::OpenManage() {
  if (!ActionAllowed()) return;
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
  if (FItem != nullptr && ((FItem->GetFlags(t.ItemId) & kSaleRefusedFlags) != 0 ||
                           FItem->GetCategory(t.ItemId) == kSaleRefusedCategory))
    return SystemNotice("該物品禁止販賣"_b5, 2000);
  BagMarks[static_cast<size_t>(slot)] = !BagMarks[static_cast<size_t>(slot)];
}

void TCY_SaleMenu::MarkSaleCell(int slot) {
  if (PlayerStores == nullptr || slot < 1 || slot > kSaleCells) return;
  const TThing& t = PlayerStores->WebSale[slot];
  if (t.ItemId == 0 || t.Count == 0) return;
  SaleMarks[static_cast<size_t>(slot)] = !SaleMarks[static_cast<size_t>(slot)];
}

void TCY_SaleMenu::RefreshMarks() {
  for (int slot = 1; slot <= kBagCells; ++slot)
    if (PlayerStores == nullptr || PlayerStores->Bag[slot].Count == 0)
      BagMarks[static_cast<size_t>(slot)] = false;
  for (int slot = 1; slot <= kSaleCells; ++slot)
    if (PlayerStores == nullptr || PlayerStores->WebSale[slot].Count == 0)
      SaleMarks[static_cast<size_t>(slot)] = false;
}

void TCY_SaleMenu::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  RefreshMarks();
  TSe_Form::Render(Input);
}

void TCY_SaleMenu::Draw() {
  TSe_Form::Draw();
  SaleDrawAmount(*this, 120, 380, g_Player != nullptr ? g_Player->Work.SaleCounter : 0);
  SaleDrawAmount(*this, 330, 380, g_Player != nullptr ? g_Player->Money : 0);
}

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
}

TCY_SaleNetMenu::~TCY_SaleNetMenu() {
  if (CY_SaleNetMenu == this) CY_SaleNetMenu = nullptr;
}

void TCY_SaleNetMenu::ClearCells() {
  Cells.fill(TWebCell{});
}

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
    cell.State = r.State == kForSale || r.State == kCompeting ? r.State : kUnchecked;
  }
  Show();
}

void TCY_SaleNetMenu::CheckCell(int cell) {
  if (cell < 1 || cell > kCells) return;
  TWebCell& c = Cells[static_cast<size_t>(cell)];
  if (c.State == kForSale || c.ItemId == 0) return;
  c.State = c.State == kChecked ? kUnchecked : kChecked;
}

void TCY_SaleNetMenu::TakeFromWeb() {
  if (CY_SaleMenu == nullptr || CY_SaleMenu->WebSaleBusy != 0) return;
  if (AmountEditor->Text.empty()) AmountEditor->SetText("0");
  const int64_t amount = TCY_SaleMenu::TypedAmount(AmountEditor->Text);
  TMessageWriter body;
  body.Long(static_cast<int32_t>(amount));
  for (int n = 1; n <= kCells; ++n) {
    TWebCell& c = Cells[static_cast<size_t>(n)];
    if (c.State != kChecked) continue;
    body.Byte(static_cast<uint8_t>(n));
    c.State = kUnchecked;
  }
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

void TCY_SaleNetMenu::Draw() {
  TSe_Form::Draw();
  SaleDrawAmount(*this, 160, 280, SiteMoney);
}
