#pragma once
// The organisation's two rights windows of the team panel's member page: `TTH_setauthorityForm`
// grants or takes away the rights of the members ticked on the panel and appoints or dismisses
// an officer; `TTH_MYauthorityForm` shows the player's own rights. Only rights 2 (inviting)
// and 5 (the emblem) and the officer place are shown; rights 1, 3 and 4 travel unseen.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/se_UI.h"

class TSe_Editor;
class TSe_FixedButton;
class TSe_panel;

inline constexpr int kRightCount = 5;

class TTH_setauthorityForm : public TSe_Form {
 public:
  TTH_setauthorityForm();

  void Toggle();
  void Show() override;
  void Draw() override;
  void RightClick(int right);  // 1..5
  void OfficerClick();
  void OkClick();

  bool RightBoxShown(int right) const;
  bool OfficerBoxShown() const;

  // Written by the panel's set-authority button before it opens the window: the member
  // entry (1..100) of the one ticked member, or minus the number of ticked members.
  int32_t AuthorityTarget = 0;
  uint8_t OfficerChecked = 0;
  std::array<uint8_t, kRightCount + 1> RightChecked{};  // [1..5]
  int32_t TargetIndex = 0;
  int32_t ChangeCount = 0;
  std::string RightsText;
  TSe_Editor* NameLine = nullptr;
  // The panel's five tick boxes and its ticked count follow the cleared flags.
  std::function<void()> TicksCleared;

 private:
  void SetBox(TSe_FixedButton& box, int32_t left, int32_t top, bool ticked);
  void SetRightBox(int right, bool ticked);
  void SetOfficerBox(bool ticked);
  std::array<TSe_FixedButton*, kRightCount + 1> boxes_{};
  std::array<TPoint, kRightCount + 1> places_{};
  TSe_FixedButton* officer_ = nullptr;
};

class TTH_MYauthorityForm : public TSe_Form {
 public:
  TTH_MYauthorityForm();

  void Toggle();
  void Show() override;

  bool MarkShown(int right) const;
  bool OfficerMarkShown() const;
  TSe_Editor* NameLine = nullptr;

 private:
  std::array<TSe_panel*, kRightCount + 1> marks_{};
  TSe_panel* officer_ = nullptr;
};

extern TTH_setauthorityForm* TH_setauthorityForm;
extern TTH_MYauthorityForm* TH_MYauthorityForm;

// The member entries the panel's checks name: the player leads the organisation.
bool PlayerLeadsOrgan();
// The player's own entry of the member table; 0 when none.
int OwnOrgMemberIndex();
