#pragma once
// The pet career window: a pet whose NPC is a base form of the reborn table (or one a career
// item names) is shown beside the form it will take, with its five stats and the bonus the
// server offers; "rand_pet" asks for another bonus, OK confirms. The server's result turns
// the current pet into its new form, one form of it with the new form's cut-scene and the
// level-up mark after it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/se_UI.h"

class TFConnect;
class THuman;

class TPetCareerForm : public TSe_FixedForm {
 public:
  // The bag cell of the career item in use carries this lock code.
  static constexpr uint8_t kItemMark = 31;

  TPetCareerForm();
  ~TPetCareerForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;

  uint8_t GetCareerPet();
  void SetCareerPet(int slot);
  void SetItemSlot(int slot);
  void Reset();
  void RandClick();
  void OkClick();
  // The request variant of each moment, by the state.
  uint8_t ShowVariant() const;
  uint8_t OkVariant() const;

  // A career item (kind 152 or 173) used on the pet of a pet key: the checks in order, then
  // the item's lock and 23/135; false when refused.
  bool UseCareerItem(uint8_t bagSlot, uint8_t useValueA, uint8_t petKey, uint8_t useValueB);

  // 23/211 by kind.
  void RevBonus(const std::array<uint8_t, 5>& bonus);
  void RevOpen(uint8_t code);
  void RevItemOpen(uint8_t petSlot, uint8_t code);
  void RevReleaseItem();
  void RevLevelUp(int32_t figureId);
  // The pet record of kinds 3 and 9, bytes 12..47 of the message.
  struct TPetRecord {
    uint16_t Str = 0, Con = 0, Int = 0, Wis = 0, Agi = 0;
    uint8_t Level = 0;
    int32_t Exp = 0;
    std::array<uint8_t, 3> SkillLevels{};
    std::array<int32_t, 3> SkillExps{};
    uint8_t Friendliness = 0, Rebirth = 0, RebirthByte = 0, CageState = 0;
    uint16_t EquipItem = 0;
  };
  // Kind 3 (the new form's cut-scene follows) and kind 9 (the window hides); false when the
  // ids do not match the current pet.
  bool RevChangeMovie(int32_t newId, const TPetRecord& record);
  bool RevChangeResult(uint16_t oldId, uint16_t newId, const TPetRecord& record);

  std::unique_ptr<THuman> BeforeFigure;
  std::unique_ptr<THuman> AfterFigure;
  std::array<uint8_t, 5> PreviewBonus{};  // Str, Con, Int, Wis, Agi
  uint8_t CareerPet = 0;
  uint8_t ItemSlot = 0;
  uint8_t UseValueA = 0;
  uint8_t UseValueB = 0;
  uint8_t ItemMode = 0;
  uint8_t PetItemMode = 0;
  // The pet whose stats the rows show (a slot 1..4; 0 none yet).
  uint8_t PreviewSlot = 0;
  uint8_t LastVariant = 0;  // the variant the next 23/123 carries

 private:
  bool Preview();
  void Send(uint8_t variant);
  bool ApplyResult(uint16_t oldId, uint16_t newId, const TPetRecord& record);
};

extern TPetCareerForm* PetCareerForm;

void InstallPetCareerForm();
// Requests 23/123 and 23/135; server 23/211.
void InstallPetCareerMessages(TFConnect& connect);
