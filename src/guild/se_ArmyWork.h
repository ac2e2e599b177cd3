#pragma once
// The organisation's work windows: the player's eight work skills with their levels and
// bars, the worker choice with the resource costs of the kind under the mouse, and the
// description of one of the organisation's eleven weapons.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/se_UI.h"

class TSe_SelectText;
class TSe_ScrollButton;

// One row of the duty window: level L, experience X and the totals T(L), T(L + 1).
struct TDutyRow {
  uint32_t Level = 0;
  int64_t Exp = 0;
  int64_t Total = 0;  // T(L)
  int64_t Next = 0;   // T(L + 1)
  // The text "(X - T(L))/(T(L + 1) - T(L))" and the bar's width of 80 pixels (0: no bar).
  std::string Text() const;
  int32_t BarWidth() const;
};

class TSe_ArmyDuty : public TSe_Form {
 public:
  static constexpr int kSkills = 8;
  static constexpr int32_t kWidth = 230;
  static constexpr int32_t kHeight = 400;

  TSe_ArmyDuty();
  ~TSe_ArmyDuty() override;

  void Draw() override;
  // The status window's job button: refused in scene 10701, else shown or hidden.
  void ToggleFromStatus();
  void HideIfShown();
  // Skill s (0..7) as the player's work state gives it now.
  static TDutyRow Row(int skill);
};

class TSe_ArmyRecruit : public TSe_Form {
 public:
  static constexpr int kKinds = 11;
  static constexpr int32_t kWidth = 260;
  static constexpr int32_t kHeight = 300;
  using TCosts = std::array<int32_t, 5>;  // gold, food, ore, wood, cloth

  TSe_ArmyRecruit();
  ~TSe_ArmyRecruit() override;

  void Show() override;
  void Draw() override;
  void RowClick(int row);
  void CloseClick();
  // The resource costs of worker kind 1..11; null for another kind.
  static const TCosts* CostsOf(int kind);
  // The worker NPC of the production job for a hovered row: rows 15..21 give 53005..53011.
  static uint16_t WorkerNpcOfRow(int row);
  // The hovered row of the list, -1 none.
  int HoverRow() const;

  std::string Title;
  std::vector<uint8_t> RowKinds;
  std::vector<std::string> RowPictures;
  TNotifyEvent OnClose;
  std::function<void(int row)> OnPick;
  TSe_SelectText* List = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
};

class TSe_ArmyWeaponInfo : public TSe_Form {
 public:
  static constexpr int kWeapons = 11;
  static constexpr int32_t kWidth = 230;
  static constexpr int32_t kHeight = 330;

  TSe_ArmyWeaponInfo();
  ~TSe_ArmyWeaponInfo() override;

  void OpenOn(int index);
  void Arrow(int step);
  void Draw() override;
  void HideIfShown();
  // The NPC of weapon 1..11: the table holds no ids yet, so every weapon shows nothing.
  static uint16_t WeaponNpc(int index);

  int WeaponIndex = 1;
  uint16_t NpcId = 0;
  std::string WeaponName;
  uint8_t WeaponLevel = 0;
  std::array<uint16_t, 6> Values{};
};

extern TSe_ArmyDuty* ArmyDuty;
extern TSe_ArmyRecruit* ArmyRecruit;
extern TSe_ArmyWeaponInfo* ArmyWeaponInfo;

void InstallArmyWorkWindows();
