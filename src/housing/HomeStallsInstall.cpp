/*
 * Joins the selling utensils, vending and capsule machines of a home to the item rules, the goods
 * messages and the connection. A bag item let go over a stall or showcase passes a chain of checks
 * and ends in the price window, which holds the utensil number, the bag slot and the place, and
 * later supplies the request text. Drops on the machines' windows come in through the entries of
 * ItemRuleNeighbours, and server updates reach the windows through HousingLinks. The windows are
 * shared global pointers that may be null, so the entries test them when they are called and not
 * when they are installed.
 */
#include <cstdint>
#include <string>

#include "characters/DZ_Player.h"
#include "housing/EggMachineForms.h"
#include "housing/HL_StallCaseForm.h"
#include "housing/HomeStalls.h"
#include "housing/TH_StallItemInFurForm.h"
#include "housing/TH_VendingMachine.h"
#include "housing/UtensilManage.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "trade/TH_UtensilStallForm.h"
#include "ui/Notices.h"
#include "ui/se_Editor.h"

namespace {

constexpr uint8_t kPriceStallSub = 21;
constexpr uint8_t kPriceVendingSub = 24;
// A mask, not a flag number: item flags 0x06 give 2 and refuse the sale, flags 0x05 give 0 and
// pass.
constexpr uint16_t kDropNoSaleFlag = 0x02;
constexpr int kStallPlaces = 5;
constexpr int kShowcasePlaces = 2;

// Places count from 1 and a link of 0 marks a free one. A showcase asks for two places, so
// Links[1] and Links[2] decide and higher entries are not read.
bool SellingPlacesFull(const TGdUtensil& sprite, int places) {
  for (int p = 1; p <= places; ++p)
    if (sprite.Links[static_cast<size_t>(p)] == 0) return false;
  return true;
}

// Narrows a utensil to the kinds the price window serves here, 1 (stall) and 3 (showcase). An
// empty record, a hidden piece or another kind gives null.
TGdUtensil* SellingUtensil(TGdUtensil* u) {
  if (u == nullptr || u->Number == 0 || u->Shown == 0) return nullptr;
  const int kind = TFItem::GetSellingUtensilKind(static_cast<uint16_t>(u->ItemId));
  return kind == 1 || kind == 3 ? u : nullptr;
}

// The selling utensil under the mouse (kind 1 or 3): the piece the mouse pass found, else the
// one standing on the cell under the mouse; none over anything else.
TGdUtensil* HoveredSellingUtensil() {
  // The first hovered piece settles the answer, whatever its kind: an ordinary piece under the
  // mouse gives null here, and the cell below it is not tried.
  for (int slot = 1; slot <= TUtensilManage::kSlots; ++slot) {
    TGdUtensil& u = UtensilManage.Utensils[static_cast<size_t>(slot)];
    if (u.Number != 0 && u.Shown != 0 && u.Hovered) return SellingUtensil(&u);
  }
  if (g_Player == nullptr || UtensilManage.Grid == nullptr) return nullptr;
  const TRE_FurnitureMng& grid = *UtensilManage.Grid;
  const Point3 cell{grid.HoverCell.x, grid.HoverCell.y, 1};
  // The cell holds a utensil number, not a slot, so FindByNumber has to translate it before
  // Utensils is indexed. A 0 from either step means that no piece was found.
  const uint8_t owner = grid.GetCellOwner(cell, g_Player->HomeFloor);
  const uint16_t slot = owner != 0 ? UtensilManage.FindByNumber(owner) : 0;
  return slot != 0 ? SellingUtensil(&UtensilManage.Utensils[slot]) : nullptr;
}

// An item of 1 x 1 cells passes, one of 1 x 2 or 2 x 1 is too large. An item unknown to the table
// counts as not too large, because its record cannot be read.
bool GoodsLargerThanACell(uint16_t itemId) {
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) return false;
  const TItemRecord r = FItem->Record(FItem->IndexOfId(itemId));
  return r.Width > 1 || r.Height > 1;
}

// The bag item of `slot` to the price window, for `number` in `mode` (and a vending place).
void OpenPriceWindow(uint16_t number, uint8_t slot, uint8_t mode, uint8_t place) {
  // The bag slot is checked before it indexes Bag, whose slots count from 1. The window gets
  // copies of the item id and count as they stand now. Mode and place are written after Show, so
  // these values hold whatever Show does to the two fields.
  TTH_StallItemInFurForm* w = TH_StallItemInFurForm;
  if (w == nullptr || PlayerStores == nullptr || slot < 1 || slot > kBagSlots) return;
  const TThing& thing = PlayerStores->Bag[slot];
  w->UtensilNumber = number;
  w->ItemId = thing.ItemId;
  w->BagSlot = slot;
  w->Count = thing.Count;
  w->Show();
  w->Mode = mode;
  w->GoodsPlace = place;
}

// The owner's put of bag slot `source` into capsule place `target`.
void PutIntoCapsuleMachine(int source, int target) {
  // Both numbers are checked as int before they shrink to a byte; unchecked, 257 would turn into
  // place 1. Note the order of the call: AddItem takes the capsule place first and the bag slot
  // second.
  TTH_SellEggMachineForm* w = TH_SellEggMachineForm;
  if (w == nullptr || !w->Visible || source < 1 || source > kBagSlots || target < 1 ||
      target > kCapsulePlaces)
    return;
  w->AddItem(static_cast<uint8_t>(target), static_cast<uint8_t>(source));
}

}  // namespace

// True means that the drop is dealt with, also when a check refused it; false leaves it to the
// caller. The first failing check gives the one notice the player sees, so a visitor who drops a
// no-sale item reads about the item and not about the ownership.
bool HomeStallDrop(uint8_t slot) {
  TGdUtensil* u = HoveredSellingUtensil();
  if (u == nullptr || FItem == nullptr) return false;
  const uint16_t itemId = PlayerStores != nullptr && slot >= 1 && slot <= kBagSlots
                              ? PlayerStores->Bag[slot].ItemId
                              : 0;
  // An empty slot, a slot out of range or absent stores end the drop without a notice.
  if (itemId == 0) return true;
  const int kind = TFItem::GetSellingUtensilKind(static_cast<uint16_t>(u->ItemId));
  if ((FItem->GetFlags(itemId) & kDropNoSaleFlag) != 0) {
    SystemNotice(item_rules::kNoticeNoSale, 2000);
    return true;
  }
  if (!UtensilManage.InOwnHome()) {
    SystemNotice("你不是屋主，不能擺物品上來賣"_b5, 1000);
    return true;
  }
  // The limit follows the kind: a stall is full when links 1 to 5 are all taken, a showcase when
  // links 1 and 2 are.
  if (SellingPlacesFull(*u, kind == 1 ? kStallPlaces : kShowcasePlaces)) {
    SystemNotice(item_rules::kNoticeFull, 1000);
    return true;
  }
  if (GoodsLargerThanACell(itemId)) {
    SystemNotice(item_rules::kNoticeTooLarge, 1000);
    return true;
  }
  if (ThingManage != nullptr) {
    // A nonzero answer ends the drop with no notice from here, unlike the slot that is not free
    // below.
    if (ThingManage->CheckSlotLocked(slot, true, 0) != 0) return true;
    if (!ThingManage->IsSlotFree(slot)) {
      SystemNotice(item_rules::kNoticeLocked, 1000);
      return true;
    }
  }
  if (TFItem::CrystalIndex(itemId) > 0) {
    SystemNotice("此物品不得轉讓"_b5, 2000);
    return true;
  }
  if (TFItem::IsVehicleCapsule(itemId)) {
    SystemNotice("此物品無法存放置"_b5, 2000);
    return true;
  }
  // Stalls and showcases pass place 0, as the drop names no place; vending rows pass theirs
  // through OpenHouseStallEntry.
  OpenPriceWindow(
      u->Number, slot,
      kind == 1 ? TTH_StallItemInFurForm::kStallMode : TTH_StallItemInFurForm::kShowcaseMode, 0);
  return true;
}

void OpenVendingWindow(uint16_t number) {
  if (TH_VendingmachineForm == nullptr) return;
  TH_VendingmachineForm->Show();
  TH_VendingmachineForm->UtensilNumber = number;
}

// The owner's branch comes first and returns, so the team and pause checks hold back customers but
// not the owner, who can still open a paused machine. The number is set before Show, so the window
// already refers to this machine when it appears.
void UseCapsuleMachine(const TGdUtensil& sprite) {
  if (g_Player == nullptr) return;
  if (UtensilManage.InOwnHome()) {
    if (TH_SellEggMachineForm == nullptr) return;
    TH_SellEggMachineForm->UtensilNumber = sprite.Number;
    TH_SellEggMachineForm->Show();
    return;
  }
  // A team member who follows another leader gets nothing.
  if (g_Player->TeamCount != 0 && g_Player->TeamLeaderId != g_Player->Id) return;
  // Either a price of 0 or a state of 0 counts as paused; both must be nonzero for the customer's
  // window to open.
  if (sprite.CapsulePrice == 0 || sprite.CapsuleState == 0)
    return SystemNotice("此轉蛋機暫停使用中"_b5, 2000);
  if (TH_BuyEggMachineForm == nullptr) return;
  TH_BuyEggMachineForm->UtensilNumber = sprite.Number;
  TH_BuyEggMachineForm->Show();
}

void InstallHomeStalls() {
  SetWindowMaker("TTH_StallItemInFurForm", TH_StallItemInFurForm);
  SetWindowMaker("TTH_BuyitemFOrm", TH_BuyitemFOrm);
  SetWindowMaker("TTH_VendingmachineForm", TH_VendingmachineForm);
  SetWindowMaker("TTH_SellEggMachineForm", TH_SellEggMachineForm);
  SetWindowMaker("TTH_BuyEggMachineForm", TH_BuyEggMachineForm);
  SetWindowMaker("THL_StallCaseForm", HL_StallCaseForm);
  InstallHomeStallLinks();

  TItemRuleNeighbours& n = ItemRuleNeighbours;
  // 0 stands for no place while the window is missing or hidden. PutIntoCapsuleMachine refuses a
  // target below 1, so a 0 passed on to it puts nothing in.
  n.CapsuleMachineFreeCell = [] {
    const TTH_SellEggMachineForm* w = TH_SellEggMachineForm;
    return w != nullptr && w->Visible ? w->FirstFreePlace() : 0;
  };
  // Asks for the machine through the owner's window but does not need that window visible. A price
  // above 0 counts as selling; CapsuleState is not looked at.
  n.CapsuleMachineSelling = [] {
    const TTH_SellEggMachineForm* w = TH_SellEggMachineForm;
    const TGdUtensil* m = w != nullptr ? w->Machine() : nullptr;
    return m != nullptr && m->CapsulePrice > 0;
  };
  n.CapsuleMachinePut = PutIntoCapsuleMachine;
  n.StallCaseTake = [](uint8_t slot) {
    if (HL_StallCaseForm != nullptr && HL_StallCaseForm->Visible) HL_StallCaseForm->AddGoods(slot);
  };
  n.VendingWindowTop = [](const TSe_GrBasic* target, int32_t& top) {
    const TTH_VendingmachineForm* w = TH_VendingmachineForm;
    if (w == nullptr || !w->Visible) return false;
    // Climbs from the target through its parents, so a hit on a control inside the window counts
    // like one on the window itself. `top` is written on success and left alone otherwise.
    for (const TSe_GrBasic* p = target; p != nullptr; p = p->Parent) {
      if (p == w) {
        top = w->Top;
        return true;
      }
    }
    return false;
  };
  n.VendingRowsFull = [] {
    return TH_VendingmachineForm != nullptr && TH_VendingmachineForm->AllPlacesTaken();
  };
  n.OpenHouseStallEntry = [](uint8_t slot, int row) {
    const TTH_VendingmachineForm* w = TH_VendingmachineForm;
    if (w == nullptr) return;
    // The row is kept when it lies in 1..kPlaces and is empty: free row 3 gives place 3, taken row
    // 3 gives 0. The range test stands first so that PlaceGoods is not asked for a row outside the
    // list.
    const uint8_t place =
        row >= 1 && row <= TTH_VendingmachineForm::kPlaces && w->PlaceGoods(row) == nullptr
            ? static_cast<uint8_t>(row)
            : 0;
    OpenPriceWindow(w->UtensilNumber, slot, TTH_StallItemInFurForm::kVendingMode, place);
  };
}

void InstallHomeStallLinks() {
  // Number and place must both match, since one utensil can sell several goods.
  HousingLinks.BuyWindowShownFor = [](uint16_t number, uint8_t place) {
    const TTH_BuyitemFOrm* w = TH_BuyitemFOrm;
    return w != nullptr && w->Visible && w->UtensilNumber == number && w->GoodsPlace == place;
  };
  HousingLinks.HideBuyWindow = [] {
    if (TH_BuyitemFOrm != nullptr) TH_BuyitemFOrm->Hide();
  };
  // The windows are checked separately, and a change for machine 15 leaves a window open for
  // machine 12 alone. The owner's window takes the new price and stays open. The customer's is
  // closed with the pause notice, so the customer has to use the machine again and passes the
  // checks of UseCapsuleMachine anew.
  HousingLinks.CapsulePriceChanged = [](uint16_t number, int32_t price) {
    if (TTH_SellEggMachineForm* w = TH_SellEggMachineForm;
        w != nullptr && w->Visible && w->UtensilNumber == number)
      w->PriceBox->SetText(std::to_string(price));
    if (TTH_BuyEggMachineForm* w = TH_BuyEggMachineForm;
        w != nullptr && w->Visible && w->UtensilNumber == number) {
      w->PriceBox->SetText(std::to_string(price));
      SystemNotice("此轉蛋機暫停使用中"_b5, 2000);
      w->Hide();
    }
  };
}

void InstallHomeStallMessages(TFConnect& c) {
  // One builder serves both price requests, as the sub does not alter the bytes. The price window
  // must have its RequestText ready before the message is asked for.
  const auto price = [](TMessageWriter& w, uint8_t, int32_t) {
    if (TH_StallItemInFurForm == nullptr) return false;
    w.Bytes(TH_StallItemInFurForm->RequestText);
    return true;
  };
  c.RegisterBuilder(kHomeMajor, kPriceStallSub, price);
  c.RegisterBuilder(kHomeMajor, kPriceVendingSub, price);
  InstallEggMachineRequests(c);
  InstallStallCaseMessages(c);
}
