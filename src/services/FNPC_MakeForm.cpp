/*
 * Lets the player choose who makes a recipe's item, himself or one of his partner pets, and gets
 * the making going. Show rebuilds the rows from the pet slots, and a click on a row, or the lack
 * of partners, leads to ChooseMaker. That checks the maker again and takes the first path that
 * fits: a waiting queue, an unfinished making of the same product, or a new making. MakeRecipe has
 * to be set before Show, because without a partner the making is started inside that call.
 */
#include "services/FNPC_MakeForm.h"

#include <algorithm>
#include <string>

#include "characters/DZ_Player.h"
#include "graphics/wb_tpu_chin.h"
#include "housing/ComputerForm.h"
#include "housing/HomeMaking.h"
#include "housing/UtensilManage.h"
#include "hud/Re_MiniPetInfo.h"
#include "items/AC_Compound2.h"
#include "items/LookPreviews.h"
#include "items/MakeThingNeighbours.h"
#include "items/RE_MakeThingForm.h"
#include "net/DZ_Connect.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"

TFNPC_MakeForm* FNPC_MakeForm = nullptr;

namespace {

constexpr int32_t kMakerNoticeMs = 2000;
constexpr int32_t kFullNoticeMs = 3000;
constexpr uint8_t kMakingMajor = 64;
constexpr uint8_t kContinueSub = 2;
constexpr size_t kBeastByte = 83;
constexpr uint16_t kReadyColour = 31;
constexpr uint16_t kWaitingColour = 0xF800;
constexpr int32_t kPanelLeft = 21;
constexpr int32_t kPanelTop = 63;
constexpr int32_t kPanelStep = 37;
// The player's portrait: a figure of no scene over the first panel.
constexpr int32_t kPortraitObject = -1;
constexpr int32_t kPortraitDx = 17;
constexpr int32_t kPortraitDy = -40;

// The NPC table's byte 83 of a pet: 0 a partner, other values a beast; -1 for an NPC the
// table does not know.
int BeastByte(int32_t npcId) {
  // The range is tested before the cast to 16 bits, where a larger id would wrap to another NPC's:
  // 65537 would be looked up as 1.
  if (FNpc == nullptr || npcId <= 0 || npcId > 0xFFFF) return -1;
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(npcId));
  if (index == 0) return -1;
  const std::string_view record = FNpc->RecordBytes(index);
  // A record too short to hold the byte counts as 0, so its pet passes as a partner.
  return kBeastByte < record.size() ? static_cast<uint8_t>(record[kBeastByte]) : 0;
}

// Recipes count from 1. Without the table, or with a number out of range, the product is 0, and
// ChooseMaker skips making records with product 0, so nothing is matched by accident.
uint16_t RecipeProduct(uint16_t recipe) {
  if (FCompound2 == nullptr || recipe == 0 || recipe > FCompound2->Count()) return 0;
  return FCompound2->Record(recipe).Id;
}

}  // namespace

TFNPC_MakeForm::TFNPC_MakeForm() {
  Name = "TFNPC_MakeForm";
  SetVisible(false);
  SetPicture("Form_NPCMake", 550, 70, 247, 289, true, 0, 0, 247, 289);
  Width = 247;
  Height = 289;
  MakePictureButton(*this, "Btn_Close_S_1", 200, 25, 18, 18, [this] { Hide(); });
  MakePictureButton(*this, "Btn_Close_1", 99, 251, 56, 20, [this] { Hide(); });
  // The panels are made once and start hidden; FillMakers shows those of rows with a partner, from
  // row 1 on. Panel 2, for example, lies at y = 37 * 2 + 63 = 137.
  for (int i = 0; i < kRows; ++i) {
    TRe_MiniPetInfo* panel = TSe_GrBasic::Create<TRe_MiniPetInfo>(*this);
    panel->SetPosition(kPanelLeft, kPanelStep * i + kPanelTop);
    panel->LevelStrip = "Pet_Num_Lv_Black_1";
    panel->SetVisible(false);
    Panels[static_cast<size_t>(i)] = panel;
  }
  PlayerFigure = std::make_unique<THuman>(kPortraitObject);
}

TFNPC_MakeForm::~TFNPC_MakeForm() = default;

// The base form is shown first because FillMakers may hide it again at once when it finds no
// partner.
void TFNPC_MakeForm::Show() {
  TSe_FixedForm::Show();
  FillMakers();
}

// Closing the window while QueueState is 1 sets it back to 0, which gives up the waiting queue.
// Steps that must keep the 1 call TSe_FixedForm::Hide directly.
void TFNPC_MakeForm::Hide() {
  TSe_FixedForm::Hide();
  if (g_Player != nullptr && g_Player->QueueState == 1) g_Player->QueueState = 0;
}

// RowCount starts at 1 because row 0 is the player. Empty keys and beasts take no row, so partners
// on keys 1 and 4 become rows 1 and 2. The list stops at kRows, which leaves room for four
// partners.
void TFNPC_MakeForm::FillMakers() {
  MakerPetIds.fill(0);
  MakerSlots.fill(0);
  RowCount = 1;
  for (TRe_MiniPetInfo* panel : Panels) panel->SetVisible(false);
  for (int key = 1; key <= kPetSlots && g_Player != nullptr && RowCount < kRows; ++key) {
    const int slot = g_Player->PetSlotByKey(key);
    const TFollowNpc* pet = slot != 0 ? g_Player->Pet(slot) : nullptr;
    if (pet == nullptr || pet->Id == 0) continue;
    const int beast = BeastByte(pet->Id);
    if (beast < 0) break;
    if (beast != 0) continue;
    MakerPetIds[static_cast<size_t>(RowCount)] = pet->Id;
    MakerSlots[static_cast<size_t>(RowCount)] = slot;
    TRe_MiniPetInfo* panel = Panels[static_cast<size_t>(RowCount)];
    panel->Source = 0;
    panel->Index = static_cast<uint8_t>(slot);
    panel->SetVisible(true);
    ++RowCount;
  }
  if (RowCount > 1) return;
  // No partner: the player makes the item without a question.
  TSe_FixedForm::Hide();
  // The base class hid the window, so a QueueState of 1 is still there for ChooseMaker to see;
  // this form's own Hide would have cleared it and the queue would be passed over.
  ChooseMaker(0);
}

// Returns true, after a notice, for a pet that is out as the current one, is ridden or is a
// mercenary; the first reason found is the one shown. g_Player must not be null, which ChooseMaker
// has tested.
bool TFNPC_MakeForm::PartnerRefused(int slot, const TFollowNpc& pet) const {
  if (g_Player->CurPetSlot == slot) {
    SystemNotice("寵物出戰中！"_b5, kMakerNoticeMs);
    return true;
  }
  if (pet.Ridden != 0 || (g_Player->RidingPet != 0 && g_Player->RiddenPetSlot == slot)) {
    SystemNotice("寵物騎乘中！"_b5, kMakerNoticeMs);
    return true;
  }
  if (FNpc != nullptr && FNpc->GetMercenary(static_cast<uint16_t>(pet.Id)) != 0) {
    SystemNotice("傭兵無法進行製作"_b5, kMakerNoticeMs);
    return true;
  }
  return false;
}

// The refusals come before the maker fields are written, so a refused attempt leaves the former
// maker in place and the window open.
void TFNPC_MakeForm::ContinueMaking(int slot, int32_t id) {
  TPlayer& p = *g_Player;
  if (!p.WorkbenchBitsDone) p.CollectHomeUtensilFlags();
  if (p.MakingSlot != 0) return SystemNotice("一次只能做一個物品"_b5, kMakerNoticeMs);
  // This holds back only the player as maker, when he is in a team led by someone else; a partner
  // has a slot other than 0 and passes.
  if (slot == 0 && p.TeamLeaderId != 0 && p.TeamLeaderId != p.Id)
    return SystemNotice("無法進行製作"_b5, kMakerNoticeMs);
  p.MakerPetSlot = slot;
  p.MakerPartnerId = id;
  // Utensil slots count from 1; a selection outside 1..kSlots gives the number 0 instead of
  // reading past the array.
  const uint16_t selected = UtensilManage.SelectedSlot;
  UtensilManage.MakingUtensil = selected >= 1 && selected <= TUtensilManage::kSlots
                                    ? UtensilManage.Utensils[static_cast<size_t>(selected)].Number
                                    : 0;
  if (FConnect != nullptr) FConnect->SedMessage(kMakingMajor, kContinueSub, 0);
  // The number is set only for the length of the send, so it does not linger into a later message.
  UtensilManage.MakingUtensil = 0;
  Hide();
}

void TFNPC_MakeForm::ChooseMaker(int row) {
  if (g_Player == nullptr || row < 0 || row >= RowCount) return;
  TPlayer& p = *g_Player;
  int slot = 0;
  int32_t id = 0;
  if (row > 0) {
    slot = MakerSlots[static_cast<size_t>(row)];
    id = MakerPetIds[static_cast<size_t>(row)];
    const TFollowNpc* pet = p.Pet(slot);
    // A partner that left since the list was made is no maker, nor is the player in its place.
    if (pet == nullptr || pet->Id != id) return;
    if (PartnerRefused(slot, *pet)) return;
  }
  // A waiting queue takes the maker before any recipe is looked at. QueueState is 2 by the time
  // the windows close, so a Hide of this form no longer resets it.
  if (p.QueueState == 1) {
    StartNextQueued(slot, id);
    p.QueueState = 2;
    TSe_FixedForm::Hide();
    if (H_ComputerForm != nullptr) H_ComputerForm->Hide();
    return;
  }
  const uint16_t product = RecipeProduct(MakeRecipe);
  // A record of the same product that is not active is continued rather than started anew; the
  // first match wins.
  for (int r = 1; r <= TUtensilManage::kMakingRecords; ++r) {
    const THomeMakingRecord& record = UtensilManage.MakingRecords[static_cast<size_t>(r)];
    if (record.Product == 0 || record.Active != 0 || record.Product != product) continue;
    return ContinueMaking(slot, id);
  }
  if (RE_MakeThingInfoForm == nullptr) return;
  // StartNewMaking takes no maker, so the choice is put into the player's fields before the call,
  // and the former values are kept for a refusal.
  const int32_t formerSlot = p.MakerPetSlot;
  const int32_t formerId = p.MakerPartnerId;
  p.MakerPetSlot = slot;
  p.MakerPartnerId = id;
  p.MakingRequestPending = 1;
  if (RE_MakeThingInfoForm->StartNewMaking()) {
    // The window closes only for a recipe that takes time; with Minutes 0 it stays open for
    // another choice.
    if (FCompound2 != nullptr && MakeRecipe >= 1 && MakeRecipe <= FCompound2->Count() &&
        FCompound2->Record(MakeRecipe).Minutes != 0)
      TSe_FixedForm::Hide();
    return;
  }
  // Refused: nothing was asked, so nothing is awaited and the maker stays as it was.
  p.MakerPetSlot = formerSlot;
  p.MakerPartnerId = formerId;
  p.MakingRequestPending = 0;
  if (!RE_MakeThingInfoForm->Visible) TSe_FixedForm::Hide();
}

// Turns the click into a row by its distance from the list's top: y = 70 gives 70 / 33 = row 2.
// Negative y is refused first, since division rounds towards zero and -5 would otherwise pick row
// 0.
void TFNPC_MakeForm::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TSe_FixedForm::MouseDown(Shift, X, Y);
  const TPoint at = GetScreenPos();
  const int32_t x = X - at.X - kListLeft;
  const int32_t y = Y - at.Y - kListTop;
  if (x < 0 || x >= kListWidth || y < 0) return;
  const int row = y / kRowHeight;
  if (row < RowCount) ChooseMaker(row);
}

void TFNPC_MakeForm::Draw() {
  TSe_FixedForm::Draw();
  if (UIDisplay.BackSurface == nullptr || g_Player == nullptr) return;
  const TPoint at = GetScreenPos();
  DrawPlayerPortrait(at);
  TTextStyle style;
  style.Foreground = kReadyColour;
  // Panel i lies at (21, 37 i + 63).
  DrawText(*UIDisplay.BackSurface, at.X + 21 + 38, at.Y + 63 - 28, g_Player->Name, style);
  for (int row = 1; row < RowCount; ++row) {
    // The pet is looked up again on each draw, so a row whose pet has left or been replaced shows
    // no name.
    const TFollowNpc* pet = g_Player->Pet(MakerSlots[static_cast<size_t>(row)]);
    if (pet == nullptr || pet->Id != MakerPetIds[static_cast<size_t>(row)]) continue;
    style.Foreground = pet->MakingIdle == 1 ? kReadyColour : kWaitingColour;
    DrawText(*UIDisplay.BackSurface, at.X + 21 + 38, at.Y + 37 * row + 63 + 10, pet->Name, style);
  }
}

void TakeOwnBody(THuman& portrait, const THuman& player) {
  if (player.TransformNpcId == 0) return;
  // The portrait shows the player as himself: his own body and his own hair and skin digits
  // (3..8 of the pattern) rather than the transform's.
  portrait.TransformNpcId = 0;
  portrait.BodyType = player.KeptBodyType;
  // Copies six entries, indices 2 to 7; the rest of the pattern stays as Assign left it.
  std::copy(player.LookPattern2.begin() + 2, player.LookPattern2.begin() + 8,
            portrait.LookPattern.begin() + 2);
}

void TFNPC_MakeForm::DrawPlayerPortrait(TPoint at) {
  // Assign copies the player afresh on each draw, so the mount, body and position changes must
  // follow it or they would be overwritten. They touch only the portrait, not the player.
  PlayerFigure->Assign(*g_Player);
  PlayerFigure->OnMount = 0;
  TakeOwnBody(*PlayerFigure, *g_Player);
  PlayerFigure->PosX = PlayerFigure->ScreenX = at.X + kPanelLeft + kPortraitDx;
  PlayerFigure->PosY = PlayerFigure->ScreenY = at.Y + kPanelTop + kPortraitDy;
  PlayerFigure->SetPose(0);
  DrawLookPortrait(*PlayerFigure);
}

void InstallPartnerMaking() {
  SetWindowMaker("TFNPC_MakeForm", FNPC_MakeForm);
  // The hooks read FNPC_MakeForm when they are called, so they can be installed before the window
  // exists and do nothing until then.
  MakeThingNeighbours.SetPartnerRecipe = [](uint16_t recipe) {
    if (FNPC_MakeForm != nullptr) FNPC_MakeForm->MakeRecipe = recipe;
  };
  MakeThingNeighbours.ShowPartnerMaking = [] {
    if (FNPC_MakeForm != nullptr) FNPC_MakeForm->Show();
  };
  HomeMakingNeighbours.ShowPartnerCrafting = [] {
    if (FNPC_MakeForm != nullptr) FNPC_MakeForm->Show();
  };
  HomeMakingNeighbours.HidePartnerCrafting = [] {
    if (FNPC_MakeForm != nullptr) FNPC_MakeForm->Hide();
  };
}
