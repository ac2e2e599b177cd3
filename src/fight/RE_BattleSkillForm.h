#pragma once
// The in-battle skill picker: the skills the acting fighter knows with their SP cost and
// level, greyed where they cannot be used now, a row of the owner's three most recent
// skills, the description of the skill under the mouse, and a click that makes the skill
// the acting fighter's command (and clicks its target at once where no choice is left).
#include <cstdint>
#include <string>

#include "ui/se_RowRecord.h"
#include "ui/se_UI.h"

class TFightHum;

class TRe_BattleSkillForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 274;
  static constexpr int32_t kHeight = 353;
  static constexpr int32_t kRowHeight = 25;
  static constexpr int32_t kRecentSpacing = 3;
  static constexpr uint16_t kTextColor = 2113;
  // The name and the cost text together fill this many characters.
  static constexpr int kRowChars = 26;

  TRe_BattleSkillForm();
  ~TRe_BattleSkillForm() override;

  void Show() override;
  void Draw() override;
  void ToggleVisible();

  // The main list from the acting fighter: the player's keyed battle skills with their
  // levels and his six learned ones, or a pet's own skills it has learned and its six.
  void Fill();
  // A row of `SkillList` (or of `RecentList`); `row` -1 appends one.
  void AddSkill(uint16_t skillId, int level, int row, bool toRecent);
  void ShowPlayerRecent();
  void ShowPetRecent();
  // The recent row of the acting fighter's owner.
  void ShowRecent();
  // Both lists emptied; the fight manager calls it when it forgets its recent skills (at
  // log-out and on 5/11).
  void Clear();
  void PageUp();
  void PageDown();
  void SkillClick(int row);
  void RecentClick(int row);
  // Every visible row's icon by whether the acting fighter may use it now; hides the window
  // without a field or an acting slot.
  void ProcessRows();
  // The text of a skill row: the name, then the cost right-aligned to `kRowChars`.
  static std::string RowText(uint16_t skillId);
  // Where the description box of a hovered row stands (its top-left corner); false when no
  // row with a known skill is under the mouse.
  bool DescriptionPlace(int32_t displayWidth, TPoint& at, std::string& text);

  int32_t ForbidPic = -1;
  TSe_FixedButton* PageUpButton = nullptr;
  TSe_FixedButton* PageDownButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TRe_ImgListItem* RecentList = nullptr;
  TRe_ImgListItem* SkillList = nullptr;
  uint16_t PlayerTopRow = 0;
  uint16_t PetTopRow = 0;

 private:
  // The fighter kind whose skills the lists show: 1 the player's, 4 a pet's; 0 none.
  uint8_t ActingKind() const;
  void Pick(int row, bool recent);
  void RefreshIcons(TRe_ImgListItem& list);
};

extern TRe_BattleSkillForm* Re_BattleSkillForm;

// Hides the picker when it is shown.
void HideBattleSkillForm();
// The resource loader's maker of the one picker.
void InstallBattleSkillForm();
