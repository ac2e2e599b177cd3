/*
 * Builds three windows that start hidden out of pictures, item cells and edit boxes, and composes
 * the question texts of the third. The constructors create their parts as children of the form and
 * keep pointers to the ones needed later, in arrays counted from 1. InstallVenderMenus hands each
 * window's global pointer to the window maker, and a destructor clears that pointer again.
 * SetUpVenderMenus gives the main form's input a test that reads the buyer's pointer at the moment
 * it is asked.
 */
#include "trade/CY_VenderMenu.h"

#include <string>

#include "items/AC_Item.h"
#include "shell/DZ_FormInput.h"
#include "shell/DZ_Game.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"

TCY_VenderMenu* CY_VenderMenu = nullptr;
TCY_BuyVenderMenu* CY_BuyVenderMenu = nullptr;
TCY_BeeMenu* CY_BeeMenu = nullptr;

namespace {

constexpr int32_t kVenderScreenWidth = 800;
constexpr int32_t kVenderScreenHeight = 600;
// A 32-pixel cell plus a 4-pixel gap; the bag cells and the goods column share this step.
constexpr int32_t kVenderPitch = 36;

TSe_Editor* VenderBox(TSe_GrBasic& owner, int32_t x, int32_t y, int32_t w, int32_t maxLength,
                      const std::string& text) {
  auto* box = TSe_GrBasic::Create<TSe_Editor>(owner);
  box->SetPosition(x, y);
  box->SetSize(w, 14);
  box->SetMaxLength(maxLength);
  box->SetText(text);
  return box;
}

}  // namespace

TCY_VenderBody::TCY_VenderBody() {
  SetRole(6, 0);
}

TCY_VenderImage::TCY_VenderImage() {
  SetRole(7, 0);
}

TCY_VenderMenu::TCY_VenderMenu() {
  Name = "TCY_VenderMenu";
  SetVisible(false);
  SetPicture("Form_KeepItemStall_1", (kVenderScreenWidth - kWidth) / 2,
             (kVenderScreenHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  // Cells count from 1, so element 0 stays null and Tag equals the array index. Five go to a row:
  // cell 7 is column 1 of row 1, at x = 180 + 36 = 216 and y = 60 + 36 = 96.
  for (int n = 1; n <= kBagCells; ++n) {
    auto* cell = TSe_GrBasic::Create<TCY_VenderBody>(*this);
    cell->SetPosition(180 + ((n - 1) % 5) * kVenderPitch, 60 + ((n - 1) / 5) * kVenderPitch);
    cell->Width = 32;
    cell->Height = 32;
    cell->Tag = n;
    BagCells[static_cast<size_t>(n)] = cell;
  }
  for (int n = 1; n <= kGoods; ++n) {
    auto* good = TSe_GrBasic::Create<TCY_VenderImage>(*this);
    good->SetPosition(20, 70 + (n - 1) * kVenderPitch);
    good->Width = 32;
    good->Height = 32;
    good->Tag = n;
    Goods[static_cast<size_t>(n)] = good;
    // Each price box sits 10 pixels below the top of its good: good 5 is at y = 214, its price at
    // y = 224.
    TSe_Editor* price = VenderBox(*this, 60, 80 + (n - 1) * kVenderPitch, 90, 7, "0");
    price->SetCharFilter(TSe_Editor::kDigitsOnly);
    Prices[static_cast<size_t>(n)] = price;
  }
  NameBox = VenderBox(*this, 20, 40, 140, 28, "小本生意"_b5);
  for (const char* button :
       {"Arrow_L2", "Arrow_R2", "Btn_ArrowL_5", "Btn_ArrowR_5", "Btn_KeepStall_1",
        "Btn_RevokeStall_1", "Btn_Cancel_1", "Btn_Close_s_1", "btn_VendCard"})
    MakePictureButton(*this, button, 0, 0, 16, 16, [] {})->Visible = false;
}

TCY_VenderMenu::~TCY_VenderMenu() {
  // Only the window the global points to may clear it; destroying another instance must leave the
  // pointer alone.
  if (CY_VenderMenu == this) CY_VenderMenu = nullptr;
}

TCY_SelectText::TCY_SelectText() {
  Name = "TCY_SelectText";
}

TCY_BuyVenderMenu::TCY_BuyVenderMenu() {
  Name = "TCY_BuyVenderMenu";
  SetVisible(false);
  SetPicture("form_BuyQ_Npc", (kVenderScreenWidth - kWidth) / 2,
             (kVenderScreenHeight - kHeight) / 2, kWidth, kHeight, false, 0, 0, 0, 0);
  List = TSe_GrBasic::Create<TCY_SelectText>(*this);
  // Five rows of 34 pixels make 170, so the list ends at y = 210, where the quantity box begins.
  List->SetBounds(20, 40, 400, 5 * TCY_SelectText::kRowHeight);
  QuantityBox = VenderBox(*this, 300, 210, 24, 2, "1");
  QuantityBox->SetCharFilter(TSe_Editor::kDigitsOnly);
  for (const char* button : {"arrow_up1", "arrow_dw1", "btn_Buy", "btn_BuyAll"})
    MakePictureButton(*this, button, 0, 0, 16, 16, [] {})->Visible = false;
  TSe_FixedButton* close = MakePictureButton(*this, "Btn_Close_1", 0, 0, 16, 16, [] {});
  close->SetHint("[ESC]");
  close->Visible = false;
}

TCY_BuyVenderMenu::~TCY_BuyVenderMenu() {
  if (CY_BuyVenderMenu == this) CY_BuyVenderMenu = nullptr;
}

TCY_BeeMenu::TCY_BeeMenu() {
  Name = "TCY_BeeMenu";
  SetVisible(false);
}

TCY_BeeMenu::~TCY_BeeMenu() {
  if (CY_BeeMenu == this) CY_BeeMenu = nullptr;
}

// Days win over points: with 30 days and 50 points only the 30 days are named. With both zero the
// question names no card, just the price.
std::string TCY_BeeMenu::CardQuestion(int32_t price, int32_t days, int32_t points) {
  std::string text = "您確定要用"_b5 + std::to_string(price) + "金"_b5 + "購買"_b5;
  if (days != 0)
    text += "星砂儲值卡"_b5 + std::to_string(days) + "天"_b5;
  else if (points != 0)
    text += "星砂儲值卡"_b5 + std::to_string(points) + "點"_b5;
  return text + ",並立即儲值到您現在這個帳號上!是請按確定,不是請按取消."_b5;
}

std::string TCY_BeeMenu::ItemQuestion(uint16_t itemId) {
  // Without the item table the name stays empty and the question is still built.
  const std::string name = FItem != nullptr ? FItem->GetName(itemId) : std::string();
  return "是否購買"_b5 + name + "一個"_b5;
}

void InstallVenderMenus() {
  SetWindowMaker("TCY_VenderMenu", CY_VenderMenu);
  SetWindowMaker("TCY_BuyVenderMenu", CY_BuyVenderMenu);
  SetWindowMaker("TCY_BeeMenu", CY_BeeMenu);
}

void SetUpVenderMenus(TForm1& form) {
  form.InputHooks.BuyVenderVisible = [] {
    // The null test comes first because the pointer is null until the window is made and again
    // after it is destroyed.
    return CY_BuyVenderMenu != nullptr && CY_BuyVenderMenu->Visible;
  };
}
