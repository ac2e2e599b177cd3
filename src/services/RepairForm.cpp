/*
 * Runs the repair window, where a tool from the bag is used on one worn piece of equipment, and
 * places windows beside the character window. OpenWithTool notes and marks the tool's slot,
 * DropItem checks a piece and marks its slot, and RepairClick sends the request, whose builder
 * reads RepairItemId, ItemSlot and ToolSlot. Those slot numbers are also the only record of which
 * bag marks to lift, so a mark has to be cleared before its number is overwritten.
 */
#include "services/RepairForm.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "characters/DZ_Player.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemNeighbours.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"

namespace {
void Notice(const std::string& text, int32_t ms) {
  ShowSystemNotice(text, ms);
}
}  // namespace

TMZ_RepairForm* MZ_RepairForm = nullptr;

namespace {

constexpr uint8_t kRepairSub = 84;
constexpr uint8_t kKind149 = 149;
constexpr int32_t kRepairFormWidth = 175;
constexpr int32_t kRepairFormHeight = 183;

const char* const kRepairedSound = "sound\\wav0152.wav";

// Index 0 is the item table's answer for an unknown id. A true result also promises that FItem is
// not null, which RepairPlaceable relies on.
bool RepairKnownItem(uint16_t itemId) {
  return FItem != nullptr && itemId != 0 && FItem->IndexOfId(itemId) != 0;
}

// A piece the window may hold: an equipment piece of a worn slot, without uses, in a free
// bag slot.
bool RepairPlaceable(int bagSlot, uint16_t itemId) {
  if (!RepairKnownItem(itemId) || !TThingStore<kBagSlots>::Holds(bagSlot)) return false;
  if (ThingManage == nullptr || ThingManage->CheckSlotLocked(bagSlot, false, 0) != 0 ||
      !ThingManage->IsSlotFree(bagSlot))
    return false;
  const uint8_t category = FItem->GetCategory(itemId);
  const uint8_t slot = FItem->GetEquipSlot(itemId);
  if (category < 1 || category > 16 || slot < 1 || slot > 6) return false;
  if (FItem->GetUses(itemId) != 0 || FItem->GetKind(itemId) == kKind149) return false;
  return !IsNeverRepaired(BagItemIdAt(bagSlot));
}

// A worn piece: its condition has dropped from new.
bool RepairNeeded(int bagSlot) {
  const TThing* thing = BagThingAt(bagSlot);
  return thing != nullptr && thing->Count != 0 && thing->Condition != 0;
}

}  // namespace

// Checked when a piece is dropped and again at the repair click.
bool IsNeverRepaired(uint16_t itemId) {
  static constexpr uint16_t kWornOut[] = {10062, 11098, 12069, 13064, 14063, 15051, 17066, 18062,
                                          19055, 20039, 21120, 22125, 23105, 24090, 25044};
  return std::find(std::begin(kWornOut), std::end(kWornOut), itemId) != std::end(kWornOut);
}

void PlaceBesideCharacterWindow(TSe_GrBasic& form) {
  if (Se_EquipForm2 == nullptr) return;
  // The left side is preferred. For a form 175 wide, a character window at 300 gives 125; one at
  // 100 would give -75, so the form goes to its right edge instead. Without a character window the
  // form stays where it is.
  int32_t left = Se_EquipForm2->Left - form.Width;
  if (left < 0) left = Se_EquipForm2->Left + Se_EquipForm2->Width;
  form.SetPosition(left, Se_EquipForm2->Top);
}

void PlaceBesideCharacterWindowOnScreen(TSe_GrBasic& form) {
  PlaceBesideCharacterWindow(form);
  if (Se_EquipForm2 == nullptr || form.Left + form.Width <= 799) return;
  // Brings the right edge to 780 and moves both windows by the same amount, so they stay side by
  // side. A form 175 wide at 700 ends at 875: the shift is 95 and it lands at 605.
  const int32_t shift = form.Left + form.Width - 780;
  form.SetPosition(form.Left - shift, form.Top);
  Se_EquipForm2->SetPosition(Se_EquipForm2->Left - shift, Se_EquipForm2->Top);
}

TMZ_RepairForm::TMZ_RepairForm() {
  Name = "TMZ_RepairForm";
  SetVisible(false);
  SetPicture("Form_Repair", 200, 30, kRepairFormWidth, kRepairFormHeight, true, 0, 0,
             kRepairFormWidth, kRepairFormHeight);
  Width = kRepairFormWidth;
  Height = kRepairFormHeight;
  ItemCell = TSe_GrBasic::Create<TCY_EquipImage>(*this);
  ItemCell->Name = "SelectUitem";
  ItemCell->SetPosition(70, 71);
  ItemCell->Width = 32;
  ItemCell->Height = 32;
  ItemCell->CanDrag = false;
  ItemCell->ItemId = 0;
  ItemCell->OnRightMouseDown = [this] { ClearItem(); };
  MakePictureButton(*this, "Btn_OK_2", 37, 142, 39, 20, [this] { RepairClick(); });
  MakePictureButton(*this, "Btn_Cancel_3", 93, 142, 39, 20, [this] { CloseClick(); });
}

// Clears only the picture cell. The slot number, the item id and the bag mark are left to the
// caller.
void TMZ_RepairForm::EmptyCell() {
  ItemCell->ItemId = 0;
  ItemCell->Count = 0;
  ItemCell->Condition = 0;
  ItemCell->PicIndex = -1;
  ItemCell->Hint.clear();
}

void TMZ_RepairForm::ReleaseBoth() {
  RepairItemId = 0;
  EmptyCell();
  // The marks go first, while the two slot numbers still say where they are.
  ClearBagMark(ItemSlot, kRepairMark);
  ClearBagMark(ToolSlot, kRepairMark);
  ItemSlot = 0;
  ToolSlot = 0;
}

void TMZ_RepairForm::OpenWithTool(int bagSlot) {
  if (!TThingStore<kBagSlots>::Holds(bagSlot)) return;
  // The mark of an earlier tool is lifted before ToolSlot takes the new number. Show leaves
  // ToolSlot alone, so the value set here survives the opening.
  SetBagMark(ToolSlot, 0);
  ToolSlot = static_cast<uint8_t>(bagSlot);
  SetBagMark(ToolSlot, kRepairMark);
  PlaceBesideCharacterWindow(*this);
  Show();
}

// A refused drop changes nothing: the earlier piece keeps its cell and its mark until the new one
// has passed the checks.
void TMZ_RepairForm::DropItem(int bagSlot, uint16_t itemId) {
  if (IsFightingOrWatching(g_Player)) return Notice("戰鬥中不可修復裝備"_b5, 1000);
  if (ThingManage == nullptr || PlayerStores == nullptr) return;
  bool inBag = false;
  for (int s = 1; s <= kBagSlots && !inBag; ++s) inBag = BagItemIdAt(s) == itemId && itemId != 0;
  if (!inBag) return;
  if (!RepairPlaceable(bagSlot, itemId)) return Notice("此物無法放置"_b5, 1000);
  if (!RepairNeeded(bagSlot)) return Notice("此物品不需要修復"_b5, 2000);
  // Uses the old ItemSlot, so it has to come before the new number is stored.
  SetBagMark(ItemSlot, 0);
  EmptyCell();
  ItemSlot = static_cast<uint8_t>(bagSlot);
  // RepairNeeded has just shown that this slot holds a thing.
  const TThing& thing = *BagThingAt(bagSlot);
  ItemCell->ItemId = thing.ItemId;
  ItemCell->Count = thing.Count;
  ItemCell->Condition = thing.Condition;
  ItemCell->ForgeLevel = thing.ForgeLevel;
  ItemCell->Hint = thing.GetName();
  // An own icon of -1 falls back to the item table's icon.
  ItemCell->PicIndex = thing.IconIndex != -1 ? thing.IconIndex : FItem->GetIconIndex(thing.ItemId);
  SetBagMark(ItemSlot, kRepairMark);
  RepairItemId = itemId;
}

void TMZ_RepairForm::RepairClick() {
  if (ItemSlot == 0) return;
  if (IsFightingOrWatching(g_Player)) return Notice("戰鬥中不可修復裝備"_b5, 1000);
  // Asked again because the bag may have changed since the piece was dropped.
  if (!RepairNeeded(ItemSlot) || IsNeverRepaired(BagItemIdAt(ItemSlot))) return;
  // Sending, then the notice, then ClearItem: the builder needs RepairItemId and ItemSlot, and the
  // notice takes the name from the slot. With ItemSlot already 0 the builder would refuse.
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kRepairSub, 0);
  Notice(BagThingAt(ItemSlot)->GetName() + "已修復"_b5, 1000);
  Call(ItemNeighbours.PlaySound, std::string(kRepairedSound));
  ClearItem();
}

// Lets go of the piece but keeps the tool and its mark, so another piece can be dropped without
// opening the window again.
void TMZ_RepairForm::ClearItem() {
  RepairItemId = 0;
  EmptyCell();
  ClearBagMark(ItemSlot, kRepairMark);
  ItemSlot = 0;
}

void TMZ_RepairForm::CloseClick() {
  ReleaseBoth();
  Hide();
}

// Starts with an empty cell but does not reset ToolSlot, which OpenWithTool has set just before.
void TMZ_RepairForm::Show() {
  ItemSlot = 0;
  RepairItemId = 0;
  EmptyCell();
  TSe_FixedForm::Show();
}

void TMZ_RepairForm::Hide() {
  // Done here so that hiding the window by any route through Hide lifts the marks from the bag.
  ReleaseBoth();
  TSe_FixedForm::Hide();
}

void InstallRepairForm() {
  SetWindowMaker("TMZ_RepairForm", MZ_RepairForm);
  ItemUseNeighbours.UseRepair = [](uint8_t slot) {
    if (MZ_RepairForm != nullptr) MZ_RepairForm->OpenWithTool(slot);
  };
  // A refresh closes the open window instead of updating it, which releases both slots and their
  // marks.
  ItemNeighbours.RefreshRepairWindow = [] {
    if (MZ_RepairForm != nullptr && MZ_RepairForm->Visible) MZ_RepairForm->CloseClick();
  };
  ItemRuleNeighbours.IsRepairTarget = [](const TSe_GrBasic* target) {
    // Accepts the window and its direct children, so a drop on the cell counts too.
    return MZ_RepairForm != nullptr && target != nullptr &&
           (target == MZ_RepairForm || target->Parent == MZ_RepairForm);
  };
  ItemRuleNeighbours.RepairTake = [](uint8_t slot, uint16_t itemId) {
    if (MZ_RepairForm != nullptr) MZ_RepairForm->DropItem(slot, itemId);
  };
}

void InstallRepairMessages(TFConnect& connect) {
  // Layout: the item id as a word, then the piece's slot and the tool's slot as bytes. With no
  // piece in the window nothing is written.
  connect.RegisterBuilder(kItemMajor, kRepairSub, [](TMessageWriter& m, uint8_t, int32_t) {
    if (MZ_RepairForm == nullptr || MZ_RepairForm->ItemSlot == 0) return false;
    m.Word(MZ_RepairForm->RepairItemId);
    m.Byte(MZ_RepairForm->ItemSlot);
    m.Byte(MZ_RepairForm->ToolSlot);
    return true;
  });
}
