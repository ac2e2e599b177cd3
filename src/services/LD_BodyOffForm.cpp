/*
 * Runs the window that puts one pet's look on another: arrows pick a pet for each side, each side
 * is confirmed, and the OK question leads to one message to the server. A side is a pet slot
 * paired with the id seen there; SidePet accepts it only while both still match, and Draw clears a
 * side that no longer does. Progress lives in the buttons: a filled side with a hidden confirm
 * button counts as confirmed, and a step on either side hides OK again. The refusal tests run at
 * the confirm and again at OK, because a pet's state can change in between. The pet's look itself
 * is written only in RevLookChanged.
 */
#include "services/LD_BodyOffForm.h"

#include <string>

#include "characters/DZ_HumManage.h"
#include "characters/DZ_Player.h"
#include "characters/MainStatusDraw.h"
#include "characters/PetWindows.h"
#include "graphics/wb_tpu_chin.h"
#include "hud/Se_TalkMsgFormPlus.h"
#include "items/AC_Item.h"
#include "items/ItemNeighbours.h"
#include "items/LookPreviews.h"
#include "items/Se_EquipForm2.h"
#include "items/WindowMarks.h"
#include "net/DZ_Connect.h"
#include "net/MessageMajors.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/se_ImgListBox.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

TLD_BodyOffForm* LD_BodyOffForm = nullptr;

namespace {

constexpr int32_t kLookNoticeMs = 2000;
// These three are offsets from 0 into the raw bytes of an NPC record, read through ByteAt.
constexpr size_t kEligibleByte = 83;
constexpr size_t kGrowKeyByte = 99;
constexpr size_t kBodySizeByte = 56;
// The sides' figures belong to no scene and stand in pose 11; the names in dark grey.
constexpr int32_t kLookFigureObject = -2;
constexpr uint8_t kLookFigurePose = 11;
constexpr uint16_t kLookNameColour = 0x0841;
constexpr int kSideSteps = 5;
// A pet's own look number counts from the first picture of the NPC set.
constexpr int32_t kPetSetFirstPicture = 1000;

// The raw record of an NPC, or an empty view when the table is not loaded, the id is 0 or the id
// is unknown; IndexOfId answers 0 for the last case.
std::string_view LookNpcBytes(uint16_t npcId) {
  if (FNpc == nullptr || npcId == 0) return {};
  const uint16_t index = FNpc->IndexOfId(npcId);
  if (index == 0) return {};
  return FNpc->RecordBytes(index);
}

// A byte past the end of a short record reads as 0. The cast to unsigned keeps values above 127
// from turning negative.
uint8_t ByteAt(std::string_view record, size_t at) {
  return at < record.size() ? static_cast<uint8_t>(record[at]) : uint8_t{0};
}

// Riding is noted on the pet and on the player, and either is enough. The second test compares
// addresses, so `pet` must be the player's own object, not a copy.
bool RiddenPet(const TPlayer& player, const TFollowNpc& pet) {
  return pet.Ridden != 0 || (player.RidingPet != 0 && player.Pet(player.RiddenPetSlot) == &pet);
}

}  // namespace

int32_t LookWindowPetPicture(const TFollowNpc& pet) {
  // Without a borrowed look, a BodyLook of 12 gives picture 1012.
  if (pet.LookNpcId == 0) return int32_t{pet.BodyLook} + kPetSetFirstPicture;
  const uint16_t index = FNpc != nullptr ? FNpc->IndexOfId(pet.LookNpcId) : 0;
  return index != 0 ? int32_t{FNpc->Record(index).PictureNumber} : 0;
}

bool LookTransferEligible(uint16_t npcId) {
  const std::string_view record = LookNpcBytes(npcId);
  return !record.empty() && ByteAt(record, kEligibleByte) == 1 && ByteAt(record, kGrowKeyByte) == 0;
}

// Only a missing record gives -1; a known record too short to hold the size byte gives 0, which
// still counts as a size.
int NpcBodySize(uint16_t npcId) {
  const std::string_view record = LookNpcBytes(npcId);
  return record.empty() ? -1 : ByteAt(record, kBodySizeByte);
}

// Only the OK and the two confirm buttons are kept in fields, since their visibility is changed
// later. The target's arrows and confirm sit 182 pixels right of the source's, and Draw repeats
// the positions of the three kept buttons for its greyed pictures.
TLD_BodyOffForm::TLD_BodyOffForm() {
  Name = "TLD_BodyOffForm";
  SetVisible(false);
  SetPicture("Form_BodyOff_1", 201, 105, 397, 389, true, 0, 0, 397, 389);
  Width = 397;
  Height = 389;
  MakePictureButton(*this, "Btn_Close_S_1", 347, 26, 18, 18, [this] { Hide(); });
  OkButton = MakePictureButton(*this, "Btn_OK_1", 135, 351, 56, 20, [this] { OkClick(); });
  MakePictureButton(*this, "btn_close_1", 203, 351, 56, 20, [this] { Hide(); });
  MakePictureButton(*this, "Btn_ArrowL_9", 46, 318, 20, 20, [this] { PrevSource(); });
  SourceConfirm =
      MakePictureButton(*this, "Btn_confirm_1", 78, 318, 56, 20, [this] { ConfirmSource(); });
  MakePictureButton(*this, "Btn_ArrowR_9", 146, 318, 20, 20, [this] { NextSource(); });
  MakePictureButton(*this, "Btn_ArrowL_9", 228, 318, 20, 20, [this] { PrevTarget(); });
  TargetConfirm =
      MakePictureButton(*this, "Btn_confirm_1", 260, 318, 56, 20, [this] { ConfirmTarget(); });
  MakePictureButton(*this, "Btn_ArrowR_9", 328, 318, 20, 20, [this] { NextTarget(); });
  SourceElement = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
  SourceElement->SetElement(0, 25, 92, 25, 25, std::string(), 0, false);
  SourceElement->SetVisible(false);
  TargetElement = TSe_GrBasic::Create<TRe_ElementIconPanel>(*this);
  TargetElement->SetElement(0, 208, 92, 25, 25, std::string(), 0, false);
  TargetElement->SetVisible(false);
}

// Bag slots count from 1. A slot outside the bag leaves the window and the remembered item slot as
// they were.
void TLD_BodyOffForm::OpenFromItem(uint8_t bagSlot) {
  if (bagSlot < 1 || bagSlot > kBagSlots) return;
  LookItemSlot = bagSlot;
  Show();
}

// Each opening starts with both sides empty. LookItemSlot is left alone because OpenFromItem sets
// it just before this call.
void TLD_BodyOffForm::Show() {
  TargetPetSlot = SourcePetSlot = 0;
  TargetId = SourceId = 0;
  OkButton->Visible = false;
  SourceConfirm->Visible = false;
  TargetConfirm->Visible = false;
  if (Se_EquipForm2 != nullptr) Se_EquipForm2->Hide();
  TSe_FixedForm::Show();
}

// Moves one side to the next usable pet in the direction of `delta`, trying at most kSideSteps
// slots. The new pet has to be confirmed again, so its confirm button returns and OK goes; the
// other side keeps its own confirmation.
void TLD_BodyOffForm::Step(int32_t& slot, int32_t& shownId, int32_t otherSlot, int delta,
                           TSe_FixedButton* confirm) {
  OkButton->Visible = false;
  const int32_t formerId = shownId;
  shownId = 0;
  int32_t at = slot;
  for (int step = 0; step < kSideSteps && g_Player != nullptr; ++step) {
    // Slots run from 1 to kPetSlots and wrap at both ends. Going back from slot 1 gives -1 before
    // the wrap; C++ keeps that sign in the remainder, so kPetSlots is added to reach the last
    // slot.
    at = ((at - 1 + delta) % kPetSlots + kPetSlots) % kPetSlots + 1;
    const TFollowNpc* pet = g_Player->Pet(at);
    // The same pet can't stand on both sides, and the pet just shown is not picked again.
    if (pet == nullptr || pet->Id == 0 || at == otherSlot || pet->Id == formerId) continue;
    if (!LookTransferEligible(static_cast<uint16_t>(pet->Id))) continue;
    slot = at;
    shownId = pet->Id;
    confirm->Visible = true;
    return;
  }
  // With no other usable pet the side becomes empty, even if the pet it showed is still eligible;
  // a later step can find that pet again because its id is no longer held.
  slot = 0;
  confirm->Visible = false;
}

// The id is compared because another pet may have moved into the slot since the side was stepped.
// A non-null answer also proves that g_Player is set, which StateRefused relies on.
const TFollowNpc* TLD_BodyOffForm::SidePet(int32_t slot, int32_t shownId) const {
  if (g_Player == nullptr || slot == 0) return nullptr;
  const TFollowNpc* pet = g_Player->Pet(slot);
  return pet != nullptr && pet->Id != 0 && pet->Id == shownId ? pet : nullptr;
}

// Shows the notice of the first state that applies and stops there, so a pet that is both ridden
// and following gets only the riding notice. The caller must have a pet from SidePet, as g_Player
// is used unchecked and pets are compared by address.
bool TLD_BodyOffForm::StateRefused(const TFollowNpc& pet) const {
  if (RiddenPet(*g_Player, pet)) {
    SystemNotice("騎乘狀態下不可使用本功能"_b5, kLookNoticeMs);
    return true;
  }
  if (g_Player->CurrentPet() == &pet) {
    SystemNotice("跟隨狀態下不可使用本功能"_b5, kLookNoticeMs);
    return true;
  }
  // The trade answers whether the pet is offered in its open pet trade window.
  if (Ask(ItemNeighbours.PetInTrade, false, pet.Id)) {
    SystemNotice("交易狀態下不可使用本功能"_b5, kLookNoticeMs);
    return true;
  }
  if (pet.StallPrice != 0) {
    SystemNotice("販售狀態下不可使用本功能"_b5, kLookNoticeMs);
    return true;
  }
  return false;
}

// Looks at equipment entries 1 to 6; entry 0 is not examined. Only the giving pet has to be bare,
// so the receiving side never calls this.
bool TLD_BodyOffForm::EquipmentRefused(const TFollowNpc& pet) const {
  for (int slot = 1; slot <= 6; ++slot) {
    if (pet.Equip[static_cast<size_t>(slot)].ItemId != 0) {
      SystemNotice("請先卸下獸寵身上全部的裝備"_b5, kLookNoticeMs);
      return true;
    }
  }
  return false;
}

void TLD_BodyOffForm::ShowOkWhenBothConfirmed() {
  // A hidden confirm button also belongs to an empty side, as right after Show, so both slots must
  // be filled as well.
  if (!SourceConfirm->Visible && !TargetConfirm->Visible && SourcePetSlot != 0 &&
      TargetPetSlot != 0)
    OkButton->Visible = true;
}

void TLD_BodyOffForm::ConfirmTarget() {
  const TFollowNpc* pet = SidePet(TargetPetSlot, TargetId);
  if (pet == nullptr) return SystemNotice("對象不符"_b5, kLookNoticeMs);
  if (StateRefused(*pet)) return;
  TargetConfirm->Visible = false;
  ShowOkWhenBothConfirmed();
}

// Unlike the target, the source is not confirmed by the click itself: its button stays until the
// question about the lost level and strengthening is accepted and SourceConfirmed runs.
void TLD_BodyOffForm::ConfirmSource() {
  const TFollowNpc* pet = SidePet(SourcePetSlot, SourceId);
  if (pet == nullptr) return SystemNotice("對象不符"_b5, kLookNoticeMs);
  if (EquipmentRefused(*pet) || StateRefused(*pet)) return;
  if (GameTalkMsgForm == nullptr) return;
  GameTalkMsgForm->ShowQuestion(
      "作為造型的獸寵, 等級和強化值將在#R使用後消失/#R確定嗎? "_b5, true, false,
      [this] { SourceConfirmed(); }, nullptr);
}

void TLD_BodyOffForm::SourceConfirmed() {
  SourceConfirm->Visible = false;
  ShowOkWhenBothConfirmed();
}

// Both sides are tested afresh, since a pet may have been mounted, equipped or offered for sale
// after its confirm. The message goes out only when the question is accepted.
void TLD_BodyOffForm::OkClick() {
  const TFollowNpc* target = SidePet(TargetPetSlot, TargetId);
  if (target == nullptr) return SystemNotice("對象不符"_b5, kLookNoticeMs);
  if (StateRefused(*target)) return;
  const TFollowNpc* source = SidePet(SourcePetSlot, SourceId);
  if (source == nullptr) return SystemNotice("對象不符"_b5, kLookNoticeMs);
  if (EquipmentRefused(*source) || StateRefused(*source)) return;
  if (GameTalkMsgForm == nullptr) return;
  const std::string item = FItem != nullptr ? FItem->GetName(BagItemIdAt(LookItemSlot)) : "";
  GameTalkMsgForm->ShowQuestion(
      "確定使用"_b5 + item + "? ", true, false, [this] { SendLookTransfer(); }, nullptr);
}

void TLD_BodyOffForm::SendLookTransfer() {
  if (g_Player == nullptr) return;
  const TFollowNpc* target = g_Player->Pet(TargetPetSlot);
  const TFollowNpc* source = g_Player->Pet(SourcePetSlot);
  if (target == nullptr || source == nullptr || target->Id == 0 || source->Id == 0) return;
  // A giving pet that wears a borrowed look gives that look, of that look's size.
  const uint16_t look =
      source->LookNpcId != 0 ? source->LookNpcId : static_cast<uint16_t>(source->Id);
  const int want = NpcBodySize(static_cast<uint16_t>(target->Id));
  // The negative test is needed because two unknown NPCs would both give -1 and pass as equal
  // sizes.
  if (want < 0 || want != NpcBodySize(look))
    return SystemNotice("體型不合不可使用造型功能"_b5, kLookNoticeMs);
  // Five bytes: the item's bag slot, then the target and source pet slots, each low byte first.
  // Item slot 3, target 2 and source 4 give 3, 2, 0, 4, 0. The text is filled before SedMessage,
  // whose arguments carry none of it.
  TransferText.clear();
  TransferText.push_back(static_cast<char>(LookItemSlot));
  TransferText.push_back(static_cast<char>(TargetPetSlot & 0xFF));
  TransferText.push_back(static_cast<char>((TargetPetSlot >> 8) & 0xFF));
  TransferText.push_back(static_cast<char>(SourcePetSlot & 0xFF));
  TransferText.push_back(static_cast<char>((SourcePetSlot >> 8) & 0xFF));
  if (FConnect != nullptr) FConnect->SedMessage(kItemMajor, kLookTransferSub, 0);
}

void TLD_BodyOffForm::RevLookChanged(uint16_t petId, uint16_t lookNpcId) {
  if (g_Player == nullptr || petId == 0) return;
  TFollowNpc* pet = nullptr;
  for (int slot = 1; slot <= kPetSlots && pet == nullptr; ++slot) {
    TFollowNpc* at = g_Player->Pet(slot);
    if (at != nullptr && at->Id == petId) pet = at;
  }
  if (pet == nullptr) return;
  pet->LookNpcId = lookNpcId;
  // A look of 0 or one missing from the table still replaces LookNpcId, but the pet's LookPattern
  // stays as it was.
  const uint16_t index = FNpc != nullptr && lookNpcId != 0 ? FNpc->IndexOfId(lookNpcId) : 0;
  if (index != 0) {
    const TNpcRecord npc = FNpc->Record(index);
    // Groups count from 1 while LookNumbers counts from 0, so group 1 takes LookNumbers[0] and
    // group 4 takes LookNumbers[3].
    for (int group = 1; group <= 4; ++group)
      THumManage::SeparatePatt(
          pet->LookPattern, static_cast<int32_t>(npc.LookNumbers[static_cast<size_t>(group - 1)]),
          255, group);
  }
  SystemNotice(pet->Name + "造形成功"_b5, kLookNoticeMs);
  Hide();
}

// An already empty side is left untouched. Losing a pet also hides OK, because the pair it was
// offered for is no longer whole.
void TLD_BodyOffForm::DropLostSide(int32_t& slot, int32_t& shownId, TSe_FixedButton* confirm) {
  if (slot == 0 || SidePet(slot, shownId) != nullptr) return;
  slot = 0;
  shownId = 0;
  confirm->Visible = false;
  OkButton->Visible = false;
}

void TLD_BodyOffForm::Draw() {
  // Lost sides go first, so nothing below draws a pet that has left its slot. Both element panels
  // are then hidden, and DrawPet turns one on again only for a pet it really draws.
  DropLostSide(TargetPetSlot, TargetId, TargetConfirm);
  DropLostSide(SourcePetSlot, SourceId, SourceConfirm);
  SourceElement->SetVisible(false);
  TargetElement->SetVisible(false);
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  // The greyed button shows where a confirm or the OK button is hidden.
  const int32_t greyed = CachePicIndex("Btn_confirm_1_g");
  DrawCachePicture(greyed, at.X + 78, at.Y + 318);
  DrawCachePicture(greyed, at.X + 260, at.Y + 318);
  DrawCachePicture(greyed, at.X + 135, at.Y + 351);
  if (const TFollowNpc* target = SidePet(TargetPetSlot, TargetId); target != nullptr) {
    DrawPet(*target, {at.X + 287, at.Y + 240}, *TargetElement);
    if (target->LookNpcId != 0) DrawLookChangedMark(at.X + 291, at.Y + 95);
  }
  if (const TFollowNpc* source = SidePet(SourcePetSlot, SourceId); source != nullptr) {
    DrawPet(*source, {at.X + 105, at.Y + 240}, *SourceElement);
    if (source->LookNpcId != 0) DrawLookChangedMark(at.X + 110, at.Y + 95);
  }
}

void TLD_BodyOffForm::DrawPet(const TFollowNpc& pet, TPoint spot, TRe_ElementIconPanel& element) {
  // Leaving here keeps the side's element panel hidden, as Draw has just switched it off.
  if (!LookTransferEligible(static_cast<uint16_t>(pet.Id))) return;
  // The figure wears the borrowed look when it has one.
  THuman figure(kLookFigureObject);
  // The figure is a temporary built for this one drawing, so the borrowed id never touches the pet
  // itself. Name, level, HP and element below still come from the real pet.
  figure.Id = pet.LookNpcId != 0 ? pet.LookNpcId : pet.Id;
  figure.BodyLook = pet.BodyLook;
  figure.PosX = figure.ScreenX = spot.X;
  figure.PosY = figure.ScreenY = spot.Y;
  figure.SetPose(kLookFigurePose);
  DrawPetSetLook(figure, LookWindowPetPicture(pet));
  if (Twb_MemSur* surface = DrawableBackSurface(); surface != nullptr) {
    TTextStyle style;
    style.Foreground = kLookNameColour;
    DrawText(*surface, spot.X - 80, spot.Y + 5, pet.Name, style);
  }
  main_status::DrawLevelNumber(pet.Level, TPoint{spot.X - 48, spot.Y + 22});
  main_status::DrawHpBar(pet.MaxHP, pet.HP, TPoint{spot.X - 50, spot.Y + 40});
  element.SetElement(pet.Element, -1, -1, -1, -1, std::string(), 0, false);
  element.SetVisible(true);
}
