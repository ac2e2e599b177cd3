/*
 * Shows the mobile shop's goods a page at a time and hands the picked one to a purchase panel that
 * asks for a code. The windows keep little themselves: page, shown flags, goods, picked product
 * and code live in PaidServices. Each Show asks that state first and opens the window only if its
 * flag is set afterwards. PickProduct fills Purchase before the panel opens, and Buy checks it,
 * stores the code and sends.
 */
#include "trade/MobileForms.h"

#include <string>
#include <vector>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/BagOperations.h"
#include "shell/Se_IDPassored.h"
#include "support/big5_literal.h"
#include "trade/PaidServices.h"
#include "trade/PaidWindowParts.h"
#include "ui/Notices.h"

TMoblieForm* MoblieForm = nullptr;
TMobileSub* MobileSub = nullptr;

namespace {

constexpr uint16_t kPaidMobileYellow = 0xFFE0;
constexpr uint16_t kPaidMobileWhite = 0xFFFF;
constexpr int32_t kPaidMobileListLeft = 20;
constexpr int32_t kPaidMobileListTop = 60;
constexpr size_t kPaidMobileCodeMost = 10;
constexpr size_t kPaidMobileNameCut = 23;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The product list

TMoblieForm::TMoblieForm() {
  Name = "TMoblieForm";
  PaidCentre(*this, "Form_mobile", 409, 451);
  PaidButton(*this, "Arrow_L3", 150, 410, 16, 16, [this] { PrevPage(); });
  PaidButton(*this, "Arrow_R3", 240, 410, 16, 16, [this] { NextPage(); });
  PaidButton(*this, "Btn_Close_s_3", 380, 10, 18, 18, [this] { Hide(); });
  PaidButton(*this, "Btn_Close_1", 176, 425, 56, 20, [this] { Hide(); });
}

// The global is cleared only if it still points at this window, so a successor's pointer survives.
TMoblieForm::~TMoblieForm() {
  if (MoblieForm == this) MoblieForm = nullptr;
}

void TMoblieForm::Show() {
  if (PaidServices) PaidServices->ShowMobile();
  if (PaidServices == nullptr || !PaidServices->MobileShown) return;
  TSe_FixedForm::Show();
}

// The page goes back to 0, so a later showing starts on the first page.
void TMoblieForm::Hide() {
  if (PaidServices) {
    PaidServices->MobileShown = false;
    PaidServices->MobilePage = 0;
  }
  TSe_FixedForm::Hide();
}

void TMoblieForm::PrevPage() {
  if (PaidServices && PaidServices->MobilePage > 0) --PaidServices->MobilePage;
}

// Pages count from 0: with 3 pages the last step leads to page 2, as 2 + 1 is no longer below 3.
void TMoblieForm::NextPage() {
  if (PaidServices && PaidServices->MobilePage + 1 < PaidServices->MobilePages())
    ++PaidServices->MobilePage;
}

void TMoblieForm::PickProduct(int row) {
  if (PaidServices == nullptr) return;
  const std::vector<int> rows = PaidServices->MobilePageRows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  // A page row is an index into MobileGoods, not a product. The product goes into Purchase before
  // the panel is shown, because the panel draws from there.
  PaidServices->Purchase = PaidServices->MobileGoods[static_cast<size_t>(rows[row])];
  if (MobileSub) MobileSub->Show();
  Hide();
}

void TMoblieForm::Draw() {
  TSe_FixedForm::Draw();
  if (PaidServices == nullptr) return;
  const TPaidServices& paid = *PaidServices;
  PaidDrawText(*this, 180, 412,
               std::to_string(paid.MobilePage + 1) + " / " + std::to_string(paid.MobilePages()),
               kPaidMobileWhite);
  PaidDrawText(*this, 30, 30, std::to_string(paid.Currency), kPaidMobileYellow);
  PaidDrawText(*this, 230, 30, std::to_string(paid.EventCurrency), kPaidMobileYellow);
  if (FItem == nullptr) return;
  const TPoint at = GetScreenPos();
  int shown = 0;
  for (const int index : paid.MobilePageRows()) {
    if (shown == kMobileRowsPerPage) break;
    const TMobileGoods& goods = paid.MobileGoods[static_cast<size_t>(index)];
    // A product the item table doesn't know is skipped without raising `shown`, so the list has no
    // gap.
    if (FItem->IndexOfId(goods.GoodsId) == 0) continue;
    // Rows are 56 + 3 = 59 pixels apart: the third shown row has y = 60 + 2 * 59 = 178.
    const int32_t y = kPaidMobileListTop + shown * (kRowHeight + kRowGap);
    PaidDrawPicture(PaidItemIcon(goods.GoodsId), at.X + kPaidMobileListLeft, at.Y + y);
    std::string name = FItem->GetName(goods.GoodsId);
    if (goods.Count > 1) name += "(" + std::to_string(goods.Count) + "個)"_b5;
    PaidDrawText(*this, kPaidMobileListLeft + 35, y, name, kPaidMobileWhite);
    PaidDrawText(*this, kPaidMobileListLeft + 292, y, std::to_string(goods.Price),
                 kPaidMobileYellow);
    ++shown;
  }
}

// ---------------------------------------------------------------------------------------------
// The purchase panel

TMobileSub::TMobileSub() {
  Name = "TMobileSub";
  PaidCentre(*this, "panel4", 207, 220);
  Code = PaidField(*this, 40, 120, 128, 16, static_cast<int32_t>(kPaidMobileCodeMost), true);
  Code->SetPicture("Panel26", 40, 120, 128, 16, false, 0, 0, 0, 0);
  // Each change is mirrored into the state, which leaves two copies of the code to wipe.
  Code->OnChange = [this] {
    if (PaidServices) PaidServices->PurchaseCode = Code->Text;
  };
  PaidButton(*this, "btn_ok_1", 30, 185, 56, 20, [this] { Buy(); });
  PaidButton(*this, "Btn_Cancel_1", 120, 185, 56, 20, [this] { Cancel(); });
}

// The typed code is wiped before the window goes away.
TMobileSub::~TMobileSub() {
  WipeEditor(*Code);
  if (MobileSub == this) MobileSub = nullptr;
}

void TMobileSub::Show() {
  if (PaidServices) PaidServices->ShowMobileSub();
  if (PaidServices == nullptr || !PaidServices->MobileSubShown) return;
  TSe_Form::Show();
}

// Both copies of the code are wiped, the state's and the editor's, so it must have been used
// before this call.
void TMobileSub::Hide() {
  if (PaidServices) {
    PaidServices->MobileSubShown = false;
    WipeSecret(PaidServices->PurchaseCode);
  }
  WipeEditor(*Code);
  TSe_Form::Hide();
}

void TMobileSub::Cancel() {
  if (MoblieForm) MoblieForm->Show();
  Hide();
}

// The checks run from the scene to the product to the bag. A fight closes the panel, while an
// incomplete product or a full bag leaves it open with the code still typed.
void TMobileSub::Buy() {
  if (PaidServices == nullptr) return;
  TPaidServices& paid = *PaidServices;
  if (IsFighting(g_Player)) {
    SystemNotice("此場景無法使用拾珍閣功能"_b5, 1200);
    return Hide();
  }
  const TMobileGoods& goods = paid.Purchase;
  if (goods.GoodsId == 0 || goods.Price == 0 || goods.Count == 0) return;
  if (CountFreeBagSlots() == 0) return SystemNotice("物品欄已滿"_b5, 2000);
  // The code is taken from the editor before sending; Hide wipes it, so it has to come last.
  paid.PurchaseCode = Code->Text;
  paid.SendPurchase();
  Hide();
}

void TMobileSub::Draw() {
  TSe_Form::Draw();
  if (PaidServices == nullptr) return;
  const TMobileGoods& goods = PaidServices->Purchase;
  // Without the item table the name stays empty and the label is drawn alone.
  const std::string name = FItem ? FItem->GetName(goods.GoodsId) : std::string();
  PaidDrawText(*this, 20, 20, PaidCut("物品名稱:"_b5 + name, kPaidMobileNameCut),
               kPaidMobileYellow);
  PaidDrawText(*this, 20, 42, "數    量:"_b5 + std::to_string(goods.Count), kPaidMobileYellow);
  PaidDrawText(*this, 20, 64, "需要點數:"_b5 + std::to_string(goods.Price), kPaidMobileYellow);
  PaidDrawText(*this, 20, 98, "請輸入你的驗證碼"_b5, kPaidMobileYellow);
  PaidDrawText(*this, 20, 145, "備註:驗證碼可至拾珍閣"_b5, kPaidMobileYellow);
  PaidDrawText(*this, 20, 163, "手機WAP網頁之首頁查詢"_b5, kPaidMobileYellow);
}
