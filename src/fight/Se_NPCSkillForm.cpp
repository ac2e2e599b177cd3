/*
 * Draws clickable skill icons and runs a three-button list of the current pet's skills. Show takes
 * the player's current pet slot and hands it to Fill, which clears the buttons, reads the pet's
 * NPC record and passes its skill ids to AddSkill. A completed click carries the button's tag to
 * PickSkill, which gives the skill to the fight field and hides the list. ShownPet links the
 * steps: Fill must set it before AddSkill compares the pet's SP with a skill's cost.
 */
#include "fight/Se_NPCSkillForm.h"

#include <algorithm>
#include <memory>

#include "characters/DZ_Player.h"
#include "fight/DZ_Fight.h"
#include "fight/FightNeighbours.h"
#include "graphics/se_BmpCacheAndDraw.h"
#include "graphics/wb_tpu_chin.h"
#include "items/ItemRules.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "support/seam_calls.h"
#include "ui/Notices.h"
#include "ui/Se_HInput.h"
#include "ui/ui_display.h"
#include "world/AC_Npc.h"
#include "world/AC_Skill.h"

TSe_NPCSkillForm* Se_NPCSkillForm = nullptr;

namespace {

constexpr uint16_t kRestricted[] = {10016, 11016, 12016, 13015};
constexpr int kPetItemPlace = 6;

bool WearsRestrictingItem(const THuman& pet) {
  return IsPartnerSkillItem(pet.Equip[kPetItemPlace].ItemId);
}

}  // namespace

bool IsRestrictedPetSkill(uint16_t skillId) {
  return skillId != 0 && std::find(std::begin(kRestricted), std::end(kRestricted), skillId) !=
                             std::end(kRestricted);
}

std::string SkillName(uint16_t skillId) {
  return skillId != 0 && FSkill ? FSkill->GetName(skillId) : std::string();
}

Tse_SkillButton::Tse_SkillButton() {
  HoverFill = false;
}

void Tse_SkillButton::Draw() {
  if (PicIndex == -1 || !CachePicDB) return;
  const TPoint pos = GetScreenPos();
  if (UseSrcRect) {
    CachePicDB->DrawPicRect(PicIndex, pos.X, pos.Y, GetSrcRect(), true);
    if (StripPicture >= 0) {
      // ButtonState picks the row of the strip: with SrcY 0 and SrcH 24, the pressed state 2
      // starts at 48. A StripPicture of -1 leaves the bare icon.
      const int32_t top = SrcY + ButtonState * SrcH;
      CachePicDB->DrawPicRect(StripPicture, pos.X, pos.Y, Bounds(SrcX, top, SrcW, SrcH), true);
    }
  } else {
    CachePicDB->DrawPic(PicIndex, pos.X, pos.Y, true);
  }
  if (Count > 0) {
    if (Twb_MemSur* surface = DrawableBackSurface()) {
      TTextStyle style;
      style.Foreground = TextColor;
      DrawText(*surface, pos.X + 2, pos.Y + 20, std::to_string(Count), style);
    }
  }
}

void Tse_SkillButton::Render(TSe_HInputDevice& Input) {
  TSe_ItemImage::Render(Input);
  // The order is the priority: Selected outranks Disabled, and both outrank the mouse.
  if (Selected != 0) {
    ButtonState = 2;
  } else if (Disabled != 0) {
    ButtonState = 3;
  } else if (!Hovered || IsBlockedByModal()) {
    // Leaving the button cancels the press, so a release after moving off and back no longer
    // counts as a click.
    ButtonState = 0;
    HeldDown = 0;
  } else if (ButtonState != 2) {
    ButtonState = 1;
  }
}

void Tse_SkillButton::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  if (PicIndex == -1) return;
  // A disabled button stops before HeldDown is set, so MouseUp finds no press to complete.
  if (Disabled != 0) {
    SystemNotice("無法使用此特技"_b5, int32_t{2000});
    return;
  }
  TSe_ItemImage::MouseDown(Shift, X, Y);
  if (CanDrag && DragItem && DragItem->Visible && StripPicture >= 0)
    DragItem->PicIndex = StripPicture;
  if (Selected != 0 || IsBlockedByModal() || !HitTest(X, Y)) return;
  HeldDown = 1;
  ButtonState = 2;
}

void Tse_SkillButton::MouseUp(TShiftState Shift, int32_t X, int32_t Y) {
  if (PicIndex == -1 && StripPicture < 0) return;
  if (IsBlockedByModal() || HeldDown == 0) return;
  // The press is ended before the base class handles the release. This button must outlive that
  // call, because its state is still read and written afterwards.
  HeldDown = 0;
  TSe_ItemImage::MouseUp(Shift, X, Y);
  if (Selected == 0 && Disabled == 0) ButtonState = 1;
}

TSe_NPCSkillForm::TSe_NPCSkillForm() {
  Name = "TSe_NPCSkillForm";
  SetPicture("form_npcSkill", 770, 391, 30, 84, false, 0, 0, 0, 0);
  SetPosition(770, 391);
  SetSize(30, 84);
  const int32_t strip = CachePicDB ? CachePicDB->GetPicIndex("btn_blank2") : -1;
  for (int n = 0; n < kSkills; ++n) {
    Tse_SkillButton* button = TSe_GrBasic::Create<Tse_SkillButton>(*this);
    // Tops are 3, 30 and 57, so three buttons of 27 fill the height of 84. The tag equals the
    // index in SkillButtons, which PickSkill relies on.
    button->SetPosition(3, 3 + 27 * n);
    button->SetSize(27, 27);
    button->StripPicture = strip;
    button->Tag = n;
    button->Role = 0;
    // The list is for clicking: a press must not carry the icon away.
    button->CanDrag = false;
    button->OnMouseUpTag = [this](int32_t tag) { PickSkill(tag); };
    SkillButtons[static_cast<size_t>(n)] = button;
  }
  SetVisible(false);
}

TSe_NPCSkillForm::~TSe_NPCSkillForm() {
  // A form that is not the registered one must leave the global pointer alone.
  if (Se_NPCSkillForm == this) Se_NPCSkillForm = nullptr;
}

void TSe_NPCSkillForm::Show() {
  if (!g_Player || g_Player->CurPetSlot == 0) return;
  TSe_FixedForm::Show();
  Fill(g_Player->CurPetSlot);
}

void TSe_NPCSkillForm::Clear() {
  for (Tse_SkillButton* button : SkillButtons) {
    button->SkillId = 0;
    button->PicIndex = -1;
    button->Disabled = 0;
    button->SetHint("");
  }
}

void TSe_NPCSkillForm::Fill(int petSlot) {
  Clear();
  // Set before any AddSkill call, which looks the pet up again through ShownPet.
  ShownPet = petSlot;
  const TFollowNpc* pet = g_Player ? g_Player->Pet(petSlot) : nullptr;
  if (!pet || !FNpc) return;
  const uint16_t index = FNpc->IndexOfId(static_cast<uint16_t>(pet->Id));
  // Index 0 means no usable record; the list then stays empty, as Clear left it.
  if (index == 0) return;
  for (uint16_t id : FNpc->Record(index).Skills) {
    // Changes the loop's copy of the id, not the NPC record.
    if (IsRestrictedPetSkill(id) && !WearsRestrictingItem(*pet)) id = kPlaceholderSkill;
    AddSkill(id);
  }
}

void TSe_NPCSkillForm::AddSkill(uint16_t skillId) {
  if (skillId == 0) return;
  // SkillId 0 marks a free button. Zero ids were skipped above, so the skills close up without
  // gaps, and a fourth one is dropped.
  const auto free = std::find_if(SkillButtons.begin(), SkillButtons.end(),
                                 [](const Tse_SkillButton* b) { return b->SkillId == 0; });
  if (free == SkillButtons.end()) return;
  Tse_SkillButton& button = **free;
  button.SkillId = skillId;
  button.SetPicture("icon_sk" + std::to_string(skillId) + "s", button.Left, button.Top, 27, 27,
                    true, 0, 0, 24, 24);
  const uint16_t cost = FSkill ? FSkill->GetSpCost(skillId) : 0;
  if (skillId != kPlaceholderSkill)
    button.SetHint(SkillName(skillId) + " SP:" + std::to_string(cost));
  const TFollowNpc* pet = g_Player ? g_Player->Pet(ShownPet) : nullptr;
  // Worked out when the list is filled: at cost 12, SP 11 disables the button and SP 12 does not.
  // Without a pet it stays enabled.
  button.Disabled = pet && pet->SP < cost ? 1 : 0;
}

void TSe_NPCSkillForm::PickSkill(int tag) {
  if (tag >= 0 && tag < kSkills) {
    const Tse_SkillButton& button = *SkillButtons[static_cast<size_t>(tag)];
    if (g_FightField && button.Disabled == 0) g_FightField->ChooseSkill(button.SkillId, 1);
  }
  // The list closes whatever the tag was, even when no skill was chosen.
  Hide();
}

void InstallNpcSkillForm() {
  SetWindowMaker("TSe_NPCSkillForm", Se_NPCSkillForm);
}
