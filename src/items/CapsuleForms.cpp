/*
 * Runs two windows with one class: a TCapsuleKind constant supplies the picture, cell role, bag
 * mark and request number that tell them apart. OpenWithTool records and marks the tool's slot,
 * DropPiece checks a dragged capsule and records and marks its slot, and Ok sends the request,
 * whose builder reads both slots back from the window. Slot 0 stands for nothing chosen. Closing
 * goes through Hide, which releases both marks and returns both slots to 0.
 */
#include "items/CapsuleForms.h"

#include <functional>
#include <memory>

#include "characters/DZ_Player.h"
#include "items/AC_Item.h"
#include "items/DZ_ThingManage.h"
#include "items/ItemRuleNeighbours.h"
#include "items/ItemRules.h"
#include "items/ItemUseNeighbours.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/picture_button.h"

using item_rules::Notice;

TCapsuleForm* CapsuleForm = nullptr;
TFurnitureCapsuleForm* FurnitureCapsuleForm = nullptr;

namespace {

constexpr int32_t kCapsuleFormsWidth = 243;
constexpr int32_t kCapsuleFormsHeight = 343;
constexpr int32_t kScreenRight = 799;
constexpr int32_t kPushedRight = 780;
constexpr uint8_t kCapsuleFormsVehicleCategory = 39;

constexpr TCapsuleKind kItemCapsule{"Form_Capsulem", "Capsule", 34, 26, 125, false};
constexpr TCapsuleKind kFurnitureCapsule{"Form_Capsulem_2", "FurnitureCapsule", 43, 32, 137, true};

// The tool's slot comes first, then the capsule's.
bool WriteCapsuleRequest(TMessageWriter& m, const TCapsuleForm* window) {
  // Both slots are tested before the first byte is written, so a false result leaves the message
  // untouched.
  if (window == nullptr || window->ToolSlot == 0 || window->CapsuleSlot == 0) return false;
  m.Byte(window->ToolSlot);
  m.Byte(window->CapsuleSlot);
  return true;
}

}  // namespace

TCapsuleForm::TCapsuleForm() : TCapsuleForm(kItemCapsule) {}

TCapsuleForm::TCapsuleForm(const TCapsuleKind& kind) : kind_(kind) {
  Name = kind.Furniture ? "TFurnitureCapsuleForm" : "TCapsuleForm";
  SetVisible(false);
  // The halves centre the window on an 800 by 600 screen: (800 - 243) / 2 gives 278 and (600 -
  // 343) / 2 gives 128.
  SetPicture(kind.Picture, (800 - kCapsuleFormsWidth) / 2, (600 - kCapsuleFormsHeight) / 2,
             kCapsuleFormsWidth, kCapsuleFormsHeight, true, 0, 0, kCapsuleFormsWidth,
             kCapsuleFormsHeight);
  Width = kCapsuleFormsWidth;
  Height = kCapsuleFormsHeight;
  Cell = TSe_GrBasic::Create<TComImage>(*this);
  Cell->Name = kind.CellName;
  Cell->SetRole(kind.CellRole, 255);
  Cell->SetPosition(40, 100);
  Cell->Width = 167;
  Cell->Height = 167;
  Cell->OnRightMouseUp = [this] { RemoveCapsule(); };
  MakePictureButton(*this, "Btn_OK_1", 54, 301, 56, 20, [this] { Ok(); });
  MakePictureButton(*this, "Btn_Cancel_1", 130, 301, 56, 20, [this] { Cancel(); });
  MakePictureButton(*this, "Btn_Close_s_3", kCapsuleFormsWidth - 50, 26, 18, 18,
                    [this] { Cancel(); });
}

TFurnitureCapsuleForm::TFurnitureCapsuleForm() : TCapsuleForm(kFurnitureCapsule) {}

void TCapsuleForm::OpenWithTool(int bagSlot) {
  if (!TThingStore<kBagSlots>::Holds(bagSlot)) return;
  // ToolSlot is the window's only record of the marked cell, so the old mark must go before the
  // number is overwritten; otherwise a second tool would leave the first one marked.
  ClearBagMark(ToolSlot, kind_.Mark);
  ToolSlot = static_cast<uint8_t>(bagSlot);
  SetBagMark(ToolSlot, kind_.Mark);
  if (Se_EquipForm2 != nullptr) {
    Left = Se_EquipForm2->Left + Se_EquipForm2->Width;
    Top = Se_EquipForm2->Top;
    // A window at 577 would end at 577 + 243 = 820, past 799, so the shift is 820 - 780 = 40. Both
    // windows move left by it, which keeps them side by side.
    if (Left + Width > kScreenRight) {
      const int32_t shift = Left + Width - kPushedRight;
      Left -= shift;
      Se_EquipForm2->Left -= shift;
    }
  }
  Show();
}

bool TCapsuleForm::Accepts(uint16_t itemId) const {
  if (FItem == nullptr || itemId == 0) return false;
  const int index = FItem->IndexOfId(itemId);
  // Index 0 means the table does not know the item, and an item without a linked item has nothing
  // to turn into.
  if (index == 0 || FItem->Record(index).LinkedItem == 0) return false;
  if (kind_.Furniture) return FItem->IsFurnitureItem(itemId);
  return FItem->GetCategory(itemId) == kCapsuleFormsVehicleCategory &&
         !TFItem::IsVehicleCapsule(itemId);
}

void TCapsuleForm::DropPiece(int bagSlot, uint16_t itemId) {
  if (IsFighting(g_Player)) return Notice("戰鬥中不可修復裝備"_b5, 1000);
  const TThing* thing = BagThingAt(bagSlot);
  // The cell must still hold the item that was dragged, as the drop passes its id separately from
  // the slot.
  if (thing == nullptr || thing->Count == 0 || thing->ItemId != itemId) return;
  if (ThingManage == nullptr || ThingManage->CheckSlotLocked(bagSlot, true, 0) != 0) return;
  if (!ThingManage->IsSlotFree(bagSlot) || !Accepts(itemId)) {
    return Notice(item_rules::kNoticeCannotPlace, 1000);
  }
  // Dropping a second capsule replaces the first, whose mark is released while CapsuleSlot still
  // names it.
  ClearBagMark(CapsuleSlot, kind_.Mark);
  CapsuleSlot = static_cast<uint8_t>(bagSlot);
  SetBagMark(CapsuleSlot, kind_.Mark);
  Cell->ItemId = itemId;
  Cell->Count = thing->Count;
  Cell->Condition = thing->Condition;
  Cell->Attr2 = thing->Attr2;
  Cell->Attr3 = thing->Attr3;
  Cell->Tag = bagSlot;
  // The piece's own icon wins; -1 means it has none and the item table's icon is used. FItem is
  // not null here because Accepts has already refused that case.
  Cell->PicIndex = thing->IconIndex != -1 ? thing->IconIndex : FItem->GetIconIndex(itemId);
  Cell->Hint = thing->GetName();
  Cell->PlaceItemPicture();
}

void TCapsuleForm::Ok() {
  if (ToolSlot == 0 || CapsuleSlot == 0) return;
  if (IsFighting(g_Player)) return Notice(item_rules::kNoticeFightMayNot, 1000);
  if (ThingManage == nullptr || ThingManage->CountFreeSlots() < 1) {
    return Notice("身上欄位不足一格，無法使用"_b5, 1000);
  }
  // The request must go out before Hide, which zeroes the two slots its builder reads.
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kind_.Request, 0);
  Hide();
}

void TCapsuleForm::Cancel() {
  Hide();
}

void TCapsuleForm::RemoveCapsule() {
  ClearBagMark(CapsuleSlot, kind_.Mark);
  CapsuleSlot = 0;
  EmptyCell();
}

// Ok and Cancel both end here, so this is the one place that undoes the bag marks for both slots.
void TCapsuleForm::Hide() {
  RemoveCapsule();
  ClearBagMark(ToolSlot, kind_.Mark);
  ToolSlot = 0;
  TSe_FixedForm::Hide();
}

void TCapsuleForm::EmptyCell() {
  Cell->ItemId = 0;
  Cell->Count = 0;
  Cell->Tag = 0;
  Cell->PicIndex = -1;
  Cell->Hint.clear();
}

void InstallCapsuleWindows() {
  SetWindowMaker("TCapsuleForm", CapsuleForm);
  SetWindowMaker("TFurnitureCapsuleForm", FurnitureCapsuleForm);
  JoinCapsuleSeams();
}

void JoinCapsuleSeams() {
  // The window pointer is looked up on each call and not captured, so the entries can be joined
  // before the windows exist and do nothing until then.
  ItemUseNeighbours.OpenCapsule = [](uint8_t slot) {
    if (CapsuleForm != nullptr) CapsuleForm->OpenWithTool(slot);
  };
  ItemUseNeighbours.OpenFurnitureCapsule = [](uint8_t slot) {
    if (FurnitureCapsuleForm != nullptr) FurnitureCapsuleForm->OpenWithTool(slot);
  };
  ItemRuleNeighbours.ItemCapsuleTake = [](uint8_t slot, uint16_t itemId) {
    if (CapsuleForm != nullptr) CapsuleForm->DropPiece(slot, itemId);
  };
  ItemRuleNeighbours.FurnitureCapsuleTake = [](uint8_t slot, uint16_t itemId) {
    if (FurnitureCapsuleForm != nullptr) FurnitureCapsuleForm->DropPiece(slot, itemId);
  };
}

void InstallCapsuleMessages(TFConnect& connect) {
  // Each request has its own builder tied to its own window, so the slots of one capsule window
  // cannot end up in the other's request.
  connect.RegisterBuilder(
      kItemMajor, kItemCapsule.Request,
      [](TMessageWriter& m, uint8_t, int32_t) { return WriteCapsuleRequest(m, CapsuleForm); });
  connect.RegisterBuilder(kItemMajor, kFurnitureCapsule.Request,
                          [](TMessageWriter& m, uint8_t, int32_t) {
                            return WriteCapsuleRequest(m, FurnitureCapsuleForm);
                          });
}
