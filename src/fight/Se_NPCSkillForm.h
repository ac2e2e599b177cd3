#pragma once
// The skill icon button (an item icon with a disabled state and its notice, a pressed look
// from a four-row strip laid over the icon, and a count) and the small list of the current
// pet's three skills shown during command input.
#include <array>
#include <cstdint>
#include <string>

#include "items/se_ItemObject.h"
#include "ui/se_UI.h"

class Tse_SkillButton : public TSe_ItemImage {
 public:
  Tse_SkillButton();

  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TShiftState Shift, int32_t X, int32_t Y) override;

  // The strip's rows: 0 normal, 1 under the mouse, 2 pressed, 3 disabled.
  int32_t StripPicture = -1;
  uint8_t ButtonState = 0;
  uint8_t HeldDown = 0;
  uint8_t Disabled = 0;
  uint8_t Selected = 0;
  uint16_t SkillId = 0;
};

class TSe_NPCSkillForm : public TSe_FixedForm {
 public:
  static constexpr int kSkills = 3;

  TSe_NPCSkillForm();
  ~TSe_NPCSkillForm() override;

  // Shown only while the player has a current pet, filled with its skills.
  void Show() override;
  void Fill(int petSlot);
  void AddSkill(uint16_t skillId);
  void Clear();
  void PickSkill(int tag);

  std::array<Tse_SkillButton*, kSkills> SkillButtons{};
  int ShownPet = 0;
};

extern TSe_NPCSkillForm* Se_NPCSkillForm;

// The skills a pet may be offered only while it wears one of the four restricting items.
bool IsRestrictedPetSkill(uint16_t skillId);
// The name of a skill id; empty for 0 or an unknown one.
std::string SkillName(uint16_t skillId);
void InstallNpcSkillForm();
