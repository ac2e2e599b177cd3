#pragma once
// The skill window: the skills of the player or of one of the player's pets in five tabs,
// the chosen skill's description, level and experience, the learn buttons of a pet's
// unlearned skills, the use of a skill (on a figure of the map, or as the acting fighter's
// command), skills dragged to the hot keys, and the player's element skill tree.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "ui/se_RowRecord.h"
#include "ui/se_UI.h"

class TFConnect;
class TForm1;
class TSe_DragItem;
class TSe_ScrollButton;
class THuman;

class TRe_SkillForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 290;
  static constexpr int32_t kHeight = 459;
  static constexpr int kTabs = 5;
  static constexpr int kLearnButtons = 8;
  // Row entries 1..500 (entry r + 1 is list row r); a longer list stops there.
  static constexpr int kRowEntries = 501;
  // Only rows 0..255 can be used.
  static constexpr int kLastUsableRow = 255;
  static constexpr int kTreePlaces = 18;

  struct TRowEntry {
    uint16_t SkillId = 0;
    uint8_t Level = 0;
  };
  struct TTreePlace {
    bool Learned = false;
    int32_t Icon = -1;  // -1 none
    int32_t IconWidth = 0;
    int32_t IconHeight = 0;
    TPoint Pos;
    uint16_t SkillId = 0;
    std::string Requirement;
  };
  // What the window writes over its skin, from its corner.
  struct TPlacedText {
    int32_t X = 0;
    int32_t Y = 0;
    std::string Text;
    int32_t Wrap = 0;
    bool operator==(const TPlacedText&) const = default;
  };
  struct TPlacedPicture {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Picture = -1;
    bool operator==(const TPlacedPicture&) const = default;
  };

  TRe_SkillForm();
  ~TRe_SkillForm() override;

  void Show() override;
  void Hide() override;
  void Draw() override;
  void Render(TSe_HInputDevice& Input) override;

  void ResetFigure();
  void FillSkillList(int tab);
  void AddSkillRow(uint16_t skillId, uint8_t level);
  void UseSkill(int32_t row);
  void CastOnTarget(uint8_t targetKind, int32_t targetId, int32_t ownerId);
  void CancelSkillTarget();
  void UpdateLearnButtons();
  void LearnSkill(int32_t row);
  // -1 the previous figure, +1 the next one.
  void SwitchFigure(int step);
  void SelectTab(int tab);
  void MarkTab(int tab);
  void BeginDrag();
  void DropSkill(TSe_DragItem& drag, TSe_GrBasic* target);
  void FillSkillTree();

  // The shown figure: the player, or the pet of the figure key while it is one of his.
  THuman* FigureHuman() const;
  // The pet of the figure key; null for the player or a key no pet has.
  class TFollowNpc* FigurePet() const;
  // The texts and pictures of the current Draw, from the window's corner.
  std::vector<TPlacedText> Texts() const;
  std::vector<TPlacedPicture> Pictures() const;
  // The experience text of a skill level of the shown figure ("達上限" at the maximum).
  std::string PercentText(uint16_t skillId, uint8_t level, int32_t experience) const;

  // The skill-target state.
  bool Targeting() const { return ChosenSkill != 0; }

  std::array<TSe_FixedButton*, kTabs + 1> TabButtons{};
  std::array<TSe_FixedButton*, kLearnButtons + 1> LearnButtons{};
  TRe_ImgListItem* SkillList = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_FixedButton* ScrollUp = nullptr;
  TSe_FixedButton* ScrollDown = nullptr;
  TSe_FixedButton* PrevFigure = nullptr;
  TSe_FixedButton* NextFigure = nullptr;
  std::array<TRowEntry, kRowEntries> Rows{};
  uint16_t RowCount = 0;
  uint8_t Figure = 0;
  std::array<uint16_t, kTabs + 1> SavedTop{};
  std::array<int32_t, 6> WeaponPics{};
  uint16_t ChosenSkill = 0;
  uint8_t Caster = 0;
  uint8_t TargetKind = 0;
  int32_t TargetId = 0;
  int32_t TargetOwner = 0;
  uint8_t Tab = 1;
  std::string LearnRequest;
  std::array<TTreePlace, kTreePlaces + 1> Tree{};
  int32_t HoverPlace = 0;

 private:
  void SaveTop();
  void ScrollToSaved();
  int32_t FirstVisibleRow() const;
  bool UseOutsideFight(uint16_t skillId);
  void UseInFight(uint16_t skillId);
  void Refuse(const std::string& text) const;
  void DrawTreeTexts(std::vector<TPlacedText>& texts) const;
};

extern TRe_SkillForm* Re_SkillForm;

// Skill effect kinds as the window sorts them into tabs: rows of the player pass the tab's
// filter (`petNpcSkill`: one of a pet's three NPC skills, whose tab 3 stops at kind 19).
bool SkillPassesTab(int tab, uint16_t skillId, uint8_t effectKind, bool sixIdsRule,
                    bool petNpcSkill);
// The skill tree: place k (1..18) of element e (1..4): its skill id and its requirement text.
uint16_t TreeSkillId(int element, int place);
std::string TreeRequirement(int element, int place);

void InstallSkillForm();
void InstallSkillFormMessages(TFConnect& connect);
void SetUpSkillForm(TForm1& form);
