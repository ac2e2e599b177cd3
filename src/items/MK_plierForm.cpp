/*
 * Runs the removal of an inlaid crystal from a bag item, from the plier's use to the server's
 * answer. Open marks the plier's bag slot, DropItem checks and marks the piece, and OkClick sends
 * the request, whose builder reads the slots and mode from the window. The send must therefore
 * come before ClearCell, since the builder refuses once ChosenSlot is 0. The crystal is erased
 * from the bag item only when the server's reply reaches RevDismantled. Bag marks and slot fields
 * change together, so a mark is released before its slot number is forgotten.
 */
#include "items/MK_plierForm.h"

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
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageFields.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/picture_button.h"

using item_rules::Notice;

// Null while no window exists, so the seams and message callbacks that use it test it first.
TMK_plierForm* MK_plierForm = nullptr;

namespace {

constexpr uint8_t kDismantleRequest = 86;
constexpr uint8_t kDismantled = 143;
constexpr uint8_t kDismantleFailed = 150;
constexpr int32_t kLeft = 200;
constexpr int32_t kTop = 30;
constexpr int32_t kPlierFormWidth = 175;
constexpr int32_t kPlierFormHeight = 183;
// Mode 2 pliers leave crystals above this level byte in place.
constexpr uint8_t kHighCrystalLevel = 25;
constexpr int32_t kButtonWidth = 39;
constexpr int32_t kButtonHeight = 20;
constexpr int32_t kButtonTop = 142;
constexpr const char* kDoneSound = "sound\\wav0152.wav";
const std::string kNoticeFightRepair = "戰鬥中不可修復裝備"_b5;
const std::string kNoticeHighCrystal = "無法拆卸高等魔晶石"_b5;

// 23/143 carries the condition update of 23/140 kind 1: its kind byte, the place, the bag
// slot, the condition.
struct TDismantled {
  uint8_t Place = 0;
  uint8_t Slot = 0;
  int32_t Condition = 0;
  // The kind byte is read and dropped only to move the view on; without that read the other fields
  // would each take the wrong bytes.
  void Read(TMessageView& m) {
    m.ReadByte();
    Place = m.ReadByte();
    Slot = m.ReadByte();
    Condition = m.ReadLong();
  }
};

}  // namespace

TMK_plierForm::TMK_plierForm() {
  Name = "TMK_plierForm";
  SetVisible(false);
  SetPicture("Form_dismantle", kLeft, kTop, kPlierFormWidth, kPlierFormHeight, true, 0, 0,
             kPlierFormWidth, kPlierFormHeight);
  Width = kPlierFormWidth;
  Height = kPlierFormHeight;
  Cell = TSe_GrBasic::Create<TComImage>(*this);
  Cell->Name = "SelectUitem";
  Cell->SetPosition(70, 71);
  Cell->Width = 32;
  Cell->Height = 32;
  OkButton = MakePictureButton(*this, "Btn_OK_2", 37, kButtonTop, kButtonWidth, kButtonHeight,
                               [this] { OkClick(); });
  MakePictureButton(*this, "Btn_Cancel_3", 93, kButtonTop, kButtonWidth, kButtonHeight,
                    [this] { Close(); });
}

// The old plier's mark is released before PlierSlot is overwritten, otherwise a second plier would
// leave the first one's cell marked. A piece already chosen stays in the cell.
void TMK_plierForm::Open(int plierSlot) {
  if (!TThingStore<kBagSlots>::Holds(plierSlot)) return;
  ClearBagMark(PlierSlot, kPlierMark);
  PlierSlot = static_cast<uint8_t>(plierSlot);
  SetBagMark(PlierSlot, kPlierMark);
  if (Se_EquipForm2 != nullptr) Top = Se_EquipForm2->Top;
  Show();
}

// The checks before ClearCell leave an earlier piece in place when they refuse. The id must still
// match the bag's item, so a drag whose source slot has since changed is ignored.
void TMK_plierForm::DropItem(int bagSlot, uint16_t itemId) {
  if (IsFighting(g_Player)) return Notice(kNoticeFightRepair, 1000);
  const TThing* thing = BagThingAt(bagSlot);
  if (thing == nullptr || itemId == 0 || thing->ItemId != itemId || thing->Count == 0) return;
  if (FItem == nullptr || FItem->IndexOfId(itemId) == 0) {
    return Notice(item_rules::kNoticeCannotPlace, 1000);
  }
  if (ThingManage == nullptr || ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(bagSlot)) return Notice(item_rules::kNoticeCannotPlace, 1000);
  // Attr8 holds the inlaid crystal's item id, 0 for none; the same number is used to look up its
  // grade and to find room for it.
  const uint16_t crystal = thing->Attr8;
  if (crystal == 0) return Notice("此物品不需拆卸"_b5, 2000);
  // The piece chosen before gives way; a refused new piece leaves the cell empty rather than
  // showing a piece whose mark is gone.
  ClearCell();
  if (HighCrystalRefused(crystal)) return Notice(kNoticeHighCrystal, 2000);
  ChosenSlot = static_cast<uint8_t>(bagSlot);
  ChosenItem = itemId;
  Cell->ItemId = itemId;
  Cell->Count = thing->Count;
  Cell->Condition = thing->Condition;
  Cell->Tag = bagSlot;
  // An icon index of -1 means the item carries none of its own, so the item table supplies it.
  Cell->PicIndex = thing->IconIndex != -1 ? thing->IconIndex : FItem->GetIconIndex(itemId);
  Cell->Hint = thing->GetName();
  Cell->Marks() = PlayerStores->BagLocks[static_cast<size_t>(bagSlot)];
  Cell->Visible = true;
  SetBagMark(bagSlot, kPlierMark);
}

// Fighting and the crystal are checked again because both can change between the drop and the
// click. A refusal here keeps the piece in the cell; past these checks the sound plays and the
// cell empties even when the bag has no room.
void TMK_plierForm::OkClick() {
  if (ChosenSlot == 0) return;
  if (IsFighting(g_Player)) return Notice(kNoticeFightRepair, 1000);
  const uint16_t crystal = ChosenCrystal();
  if (crystal == 0) return Notice("無鑲嵌的武器或裝備"_b5, 2000);
  if (HighCrystalRefused(crystal)) return Notice(kNoticeHighCrystal, 2000);
  // The crystal comes back as a bag item, so a slot able to take it is required before asking.
  // Without a bag manager the player gets the same notice as for a full bag.
  if (ThingManage != nullptr && ThingManage->FindFreeGridSlot(crystal) != 0) {
    if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kDismantleRequest, 0);
  } else {
    Notice(item_rules::kNoticeNeedFreeCell, 2000);
  }
  Call(ItemNeighbours.PlaySound, std::string(kDoneSound));
  ClearCell();
}

// The mark is cleared first because ChosenSlot is the only record of which bag cell carries it.
void TMK_plierForm::ClearCell() {
  ClearBagMark(ChosenSlot, kPlierMark);
  ChosenSlot = 0;
  ChosenItem = 0;
  EmptyCell();
}

// Works on a hidden window too: the marks are still released and only the hiding is skipped.
// PlierMode keeps its value, which is harmless to the next use because OpenPlier writes the mode
// before opening.
void TMK_plierForm::Close() {
  ClearCell();
  ClearBagMark(PlierSlot, kPlierMark);
  PlierSlot = 0;
  if (Visible) TSe_Form::Hide();
}

void TMK_plierForm::Hide() {
  ClearCell();
  ClearBagMark(PlierSlot, kPlierMark);
  PlierSlot = 0;
  PlierMode = 0;
  TSe_Form::Hide();
}

// An empty bag slot ends the work before any update. The crystal is cleared only if the condition
// update succeeds and the place is the bag, since the item held here was looked up in the bag.
void TMK_plierForm::RevDismantled(uint8_t place, uint8_t slot, int32_t condition) {
  TThing* thing = BagThingAt(slot);
  if (thing == nullptr) return;
  Notice(thing->GetName() + "已拆卸"_b5, 1000);
  if (ApplyItemCondition(place, slot, 0, static_cast<uint32_t>(condition)) && place == kPlaceBag) {
    thing->Attr8 = 0;
  }
}

// Resets only what the cell displays; the bag's lock mark and the chosen slot are ClearCell's
// part.
void TMK_plierForm::EmptyCell() {
  Cell->ItemId = 0;
  Cell->Count = 0;
  Cell->Tag = 0;
  Cell->PicIndex = -1;
  Cell->Hint.clear();
  Cell->ClearMarks();
}

// Reads the bag afresh rather than a value kept from the drop, so a crystal that has gone in the
// meantime counts as none.
uint16_t TMK_plierForm::ChosenCrystal() const {
  const TThing* thing = BagThingAt(ChosenSlot);
  return thing != nullptr && thing->ItemId != 0 ? thing->Attr8 : 0;
}

// Only mode 2 has the limit: grade 25 passes and 26 is refused. Without an item table nothing is
// refused here.
bool TMK_plierForm::HighCrystalRefused(uint16_t crystal) const {
  return PlierMode == 2 && FItem != nullptr && FItem->GetGrade(crystal) > kHighCrystalLevel;
}

void InstallPlierWindow() {
  SetWindowMaker("TMK_plierForm", MK_plierForm);
  JoinPlierSeams();
}

void JoinPlierSeams() {
  ItemUseNeighbours.OpenPlier = [](uint8_t slot, uint8_t mode) {
    if (MK_plierForm == nullptr) return;
    MK_plierForm->PlierMode = mode;
    MK_plierForm->Open(slot);
  };
  // The whole window counts as a target, so a piece needn't be released exactly over the cell.
  ItemRuleNeighbours.IsPlierTarget = [](const TSe_GrBasic* target) {
    return MK_plierForm != nullptr && target != nullptr &&
           (target == MK_plierForm->Cell || target == MK_plierForm);
  };
  ItemRuleNeighbours.PlierTake = [](uint8_t slot, uint16_t itemId) {
    if (MK_plierForm != nullptr) MK_plierForm->DropItem(slot, itemId);
  };
  // A plier about to expire takes the window's state with it.
  ItemNeighbours.RefreshPlierWindow = [] {
    if (MK_plierForm != nullptr) MK_plierForm->Close();
  };
}

void InstallPlierMessages(TFConnect& connect) {
  // The byte order is piece slot, plier slot, mode: a piece in slot 12 with a mode 2 plier in slot
  // 7 writes 12, 7, 2. With no piece chosen the builder returns false and writes nothing.
  connect.RegisterBuilder(kItemMajor, kDismantleRequest, [](TMessageWriter& m, uint8_t, int32_t) {
    if (MK_plierForm == nullptr || MK_plierForm->ChosenSlot == 0) return false;
    m.Byte(MK_plierForm->ChosenSlot);
    m.Byte(MK_plierForm->PlierSlot);
    m.Byte(MK_plierForm->PlierMode);
    return true;
  });
  connect.RegisterHandler(kItemMajor, kDismantled,
                          Decoded<TDismantled>([](const TMessageContext&, const TDismantled& d) {
                            if (MK_plierForm != nullptr) {
                              MK_plierForm->RevDismantled(d.Place, d.Slot, d.Condition);
                            }
                          }));
  // Only a notice is needed, as OkClick emptied the cell when it sent the request and the bag item
  // still has its crystal.
  connect.RegisterHandler(kItemMajor, kDismantleFailed,
                          Decoded<TNoFields>([](const TMessageContext&, const TNoFields&) {
                            Notice("拆卸失敗"_b5, 1000);
                          }));
}
