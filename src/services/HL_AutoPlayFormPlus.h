#pragma once
// The battle-plan window of auto-play: tab 1 the player's plan, tab 2 the battle pet's, tab 3
// an information page. Skills and items are dropped on its nine method keys; a double click
// on a key cycles the basic actions (attack, defend, escape). The window edits its own copy
// of both plans; OK copies them into the player, Cancel or any hide takes the player's back.
#include <array>
#include <cstdint>
#include <string>

#include "characters/AutoPlayState.h"
#include "fight/Se_NPCSkillForm.h"
#include "ui/se_Editor.h"
#include "ui/se_UI.h"

inline constexpr uint8_t kMethodKeyRole = 17;
inline constexpr int kMethodKeys = 9;

// A key of a plan: an icon button holding one skill or item entry.
class THL_MethodKey : public Tse_SkillButton {
 public:
  THL_MethodKey();
  void SetRole(uint8_t role) { Role = role; }

  uint8_t KeyKind = 0;      // 0 empty, 1 item, 2 skill
  uint8_t BasicAction = 0;  // 0 none, 1 attack, 2 defend, 3 escape: the double click's start
  int32_t EntryId = 0;      // the skill or item id the key holds
};

class THL_AutoPlayFormPlus : public TSe_FixedForm {
 public:
  THL_AutoPlayFormPlus();

  void Show() override;
  void Hide() override;
  void Draw() override;

  void SetSkill(int key, int32_t skillId);
  void SetItem(int key, int32_t itemId);
  void LoadFromPlayer();
  void Apply();
  void Revert();
  void ShowTab(int tab);
  void UpdateDirty();
  void SelectTab(int tab);
  void TogglePlanOption(int option);
  void OpenTargetPicker(int entry);
  void OpenHealTargetPicker(int heal);
  void PickTarget(int code);
  void ToggleCompareMode();
  void CycleBasicAction(int key);
  void ClearKey(int key);
  // Whether the entry may go into the key; a refusal shows its notice.
  bool CheckEntry(int key, uint8_t kind, int32_t id);
  bool ShowKey(int key, uint8_t kind, bool clear, const std::string& picture, int32_t id);
  void StoreKey(int key, uint8_t kind, bool clear, int32_t id);
  void ShowPicker(int type);
  void HidePicker(int type);
  // Whether the screen point lies on the open picker or on the button that opened it; any
  // other point closes the picker (false).
  bool PickerHitTest(int32_t x, int32_t y);
  // Where the selection frame goes over the open picker (screen point).
  TPoint PickerFramePoint() const;
  void SetCompareMode(uint8_t mode);
  void ResetPlans();
  // The method key of a drop target, 0 for anything else.
  int KeyOf(const TSe_GrBasic* target) const;

  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
  TSe_FixedButton* OkButton = nullptr;
  std::array<TSe_FixedButton*, 4> TabButtons{};         // 1..3
  std::array<TSe_FixedButton*, 5> TargetButtons{};      // 1..4
  std::array<TSe_FixedButton*, 7> PlanOptionBoxes{};    // 1..6
  std::array<TSe_FixedButton*, 4> HealTargetButtons{};  // 1..3
  std::array<TSe_Editor*, 3> ThresholdFields{};         // 1..2
  TSe_Editor* CompareField = nullptr;
  std::array<THL_MethodKey*, kMethodKeys + 1> MethodKeys{};  // 1..9
  std::array<TSe_FixedButton*, 7> PickerKeys{};              // 1..6
  TSe_FixedButton* CompareButton = nullptr;
  int32_t CurrentTab = 1;
  std::array<TAutoBattlePlan, 2> Plans{};
  uint8_t Changed = 0;
  int32_t LastPlayerId = 0;
  uint8_t PickerOpen = 0;
  int32_t PickerType = 0;
  TPoint PickerAnchor{};
  int32_t PickerOwner = 0;

 private:
  TAutoBattlePlan* CurrentPlan();
  bool PetTab() const { return CurrentTab == 2; }
  void ShowTarget(TSe_FixedButton* button, int code, bool heal);
  void TakeFields();
};

extern THL_AutoPlayFormPlus* HL_AutoPlayFormPlus;

// The loader entry and the drop seams of the method keys.
void InstallAutoPlayFormPlus();
