/*
 * Runs the two-button menu of a refill bottle and applies the server's refill results. A right
 * click stores the bag slot and calls Show, which picks the menu type from the item there; the
 * action button then works by that type. MenuSlot and MenuType are the shared state, and Reset
 * clears both when the menu closes because the mouse left or the item does not fit. Pouring only
 * asks ThingManage to move potions; the amounts in the bottle and the player's stores change in
 * RevRefill.
 */
#include "items/RightClickForm.h"

#include <memory>
#include <string>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/CY_EquipImage.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemMessages.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Se_HInput.h"
#include "ui/picture_button.h"

TRightClickForm* RightClickForm = nullptr;

namespace {

constexpr uint8_t kRefillResult = 208;
constexpr int32_t kRightClickFormButtonWidth = 71;
constexpr int32_t kRightClickFormButtonHeight = 20;
constexpr uint16_t kHpBottle = 34298;
constexpr uint16_t kSpBottle = 34299;
// A potion's restore value carries the item table's bias of 100.
constexpr int64_t kRestoreBias = 100;

struct TRefillResult {
  uint8_t Kind = 0;
  uint8_t Place = 0;
  int32_t Amount = 0;
  void Read(TMessageView& m) {
    Kind = m.ReadByte();
    Place = m.ReadByte();
    Amount = m.ReadLong();
  }
};

}  // namespace

TRightClickForm::TRightClickForm() {
  Name = "TRightClickForm";
  SetVisible(false);
  Width = kRightClickFormButtonWidth;
  Height = 2 * kRightClickFormButtonHeight;
  ActionButton = MakePictureButton(*this, "Btn_MagicPutIn_1", 0, 0, kRightClickFormButtonWidth,
                                   kRightClickFormButtonHeight, [this] { PutIn(); });
  CancelButton = MakePictureButton(*this, "Btn_Cancel_5", 0, kRightClickFormButtonHeight,
                                   kRightClickFormButtonWidth, kRightClickFormButtonHeight,
                                   [this] { Hide(); });
}

void TRightClickForm::Show() {
  const TThing* thing = BagThingAt(MenuSlot);
  // This return also guards the cell look-up below, since a slot without a thing never indexes the
  // cells.
  if (thing == nullptr) return;
  uint8_t type = 0;
  if (thing->ItemId == kHpBottle || thing->ItemId == kSpBottle) type = 1;
  if (thing->ItemId == kFuelTankItem) type = 2;
  if (type == 0) {
    Reset();
    Hide();
    return;
  }
  if (Se_EquipForm2 != nullptr) {
    const TCY_EquipImage& cell = *Se_EquipForm2->Cells[MenuSlot];
    Top = cell.Top + Se_EquipForm2->Top;
    // The menu opens 32 pixels right of the cell's left edge, which is the width of a one-place
    // cell.
    Left = cell.Left + Se_EquipForm2->Left + 32;
  }
  SetType(type);
  TSe_FixedForm::Show();
}

void TRightClickForm::Render(TSe_HInputDevice& Input) {
  if (!Visible) return;
  // With Left at 300 the mouse may be anywhere from 268 to 371, so it can travel from the bag cell
  // to the buttons without closing the menu.
  const bool inside = Input.MouseX >= Left - 32 &&
                      Input.MouseX <= Left + kRightClickFormButtonWidth && Input.MouseY >= Top &&
                      Input.MouseY <= Top + 2 * kRightClickFormButtonHeight;
  if (MenuType == 0 || !inside) {
    Reset();
    Hide();
    return;
  }
  TSe_FixedForm::Render(Input);
}

void TRightClickForm::SetType(uint8_t type) {
  // The type is set last on the good path, after the button has its matching picture; type 0 makes
  // the next Render close the menu.
  if (type != 1 && type != 2) {
    MenuType = 0;
    return;
  }
  const char* picture = type == 1 ? "Btn_MagicPutIn_1" : "Btn_StoreFiring_1";
  ActionButton->SetPicture(picture, 0, 0, kRightClickFormButtonWidth, kRightClickFormButtonHeight,
                           true, 0, 0, kRightClickFormButtonWidth, kRightClickFormButtonHeight);
  ActionButton->SetPosition(0, 0);
  CancelButton->SetPosition(0, kRightClickFormButtonHeight);
  MenuType = type;
}

void TRightClickForm::PutIn() {
  if (MenuType == 1) {
    PourPotions();
  } else if (MenuType == 2) {
    const TThing* thing = BagThingAt(MenuSlot);
    // The bag may have changed since the menu opened, so the slot is looked at again before it is
    // handed over.
    if (thing != nullptr && thing->ItemId == kFuelTankItem) {
      Call(ItemRuleNeighbours.StoreTankStore, MenuSlot, 0);
    }
    Hide();
  }
}

// Bottle kind 3 takes potions of kind 1 and fills the HP store; kind 4 takes kind 2 and fills the
// SP store. The running sum is only an estimate that decides when to stop sending moves.
void TRightClickForm::PourPotions() {
  const TThing* bottle = BagThingAt(MenuSlot);
  if (bottle == nullptr || FItem == nullptr || g_Player == nullptr) return Hide();
  const int bottleKind = FItem->GetRefillBottleKind(bottle->ItemId);
  if (bottleKind != 3 && bottleKind != 4) return Hide();
  const int potionKind = bottleKind == 3 ? 1 : 2;
  // Summed wide: a store near the top plus many potions stays exact.
  int64_t sum = bottleKind == 3 ? g_Player->HpStore : g_Player->SpStore;
  if (sum > kRefillFull) return item_rules::Notice("填充瓶已滿"_b5, 2000);
  bool poured = false;
  for (int slot = 1; slot <= kBagSlots; ++slot) {
    const TThing& potion = PlayerStores->Bag[slot];
    const int index = potion.ItemId != 0 ? FItem->IndexOfId(potion.ItemId) : 0;
    if (index == 0 || FItem->GetRefillBottleKind(potion.ItemId) != potionKind) continue;
    // Tested before the potion is added, so the last one may overshoot: 1,999,900 plus 800 gives
    // 2,000,700, and the next potion ends the loop.
    if (sum > kRefillFull) break;
    if (ThingManage != nullptr) ThingManage->MoveItem(slot, 1, false, MenuSlot);
    poured = true;
    // A table value of 1100 with 200 in Attr6 adds 1100 - 200 - 100 = 800.
    sum += int64_t{FItem->Record(index).Effect1Value} - int64_t{potion.Attr6} - kRestoreBias;
  }
  if (!poured) {
    item_rules::Notice(bottleKind == 3 ? "身上沒有補血劑"_b5 : "身上沒有補魔劑"_b5, 1200);
  }
  Hide();
}

void TRightClickForm::Reset() {
  MenuType = 0;
  MenuSlot = 0;
}

void RevRefill(uint8_t kind, uint8_t place, int32_t amount) {
  switch (kind) {
    case 1:
      if (TThing* thing = BagThingAt(place)) {
        // The amount is a 32-bit counter: it wraps as the server's does.
        thing->Attr6 += static_cast<uint32_t>(amount);
        Call(ItemNeighbours.PlaySound, std::string(kGainSound));
        if (g_Player != nullptr) g_Player->RefillBusy = false;
      }
      break;
    case 2:
      if (g_Player == nullptr || place < 1 || place > 4) break;
      (place == 1 || place == 3 ? g_Player->HpStore : g_Player->SpStore) = amount;
      if (place <= 2) Call(ItemNeighbours.PlaySound, std::string(kGainSound));
      g_Player->RefillBusy = false;
      break;
    case 3:
      // Overwrites the slot's amount silently and leaves RefillBusy as it is, unlike kind 1.
      if (TThing* thing = BagThingAt(place)) thing->Attr6 = static_cast<uint32_t>(amount);
      break;
    default:
      break;
  }
}

void InstallRefillMenu() {
  SetWindowMaker("TRightClickForm", RightClickForm);
  JoinRefillSeams();
}

void JoinRefillSeams() {
  ItemRuleNeighbours.OpenRefill = [](uint8_t slot) {
    if (RightClickForm == nullptr) return;
    // Show reads MenuSlot to find the item and its cell, so the slot has to be set first.
    RightClickForm->MenuSlot = slot;
    RightClickForm->Show();
  };
}

void InstallRefillMessages(TFConnect& connect) {
  connect.RegisterHandler(
      kItemMajor, kRefillResult,
      Decoded<TRefillResult>([](const TMessageContext&, const TRefillResult& r) {
        RevRefill(r.Kind, r.Place, r.Amount);
      }));
}
