#pragma once
// The small organisation windows around the manager: the member list with its row buttons
// and presence choice, the command window of one member, the founding window, the rules
// editor and the alliance window. They keep no organisation data of their own: they read
// the manager's tables and call its requests.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_Memo.h"
#include "ui/se_UI.h"

class TSe_Editor;
class TSe_SelectText;
class TSe_ScrollButton;

// The member list: five rows a page, four buttons a row (tag row x 10 + action).
class TSe_ArmyList : public TSe_FixedForm {
 public:
  static constexpr int32_t kWidth = 300;
  static constexpr int32_t kHeight = 380;
  static constexpr int kRows = 5;
  static constexpr int kRowActions = 4;
  static constexpr int32_t kRowStep = 58;

  TSe_ArmyList();
  ~TSe_ArmyList() override;

  void Show() override;
  void Draw() override;

  void RefreshRows();
  void RefreshIfShown();
  void HideIfShown();
  void RowAction(int row, int action);
  void PageArrow(int step);
  // State button 0 opens the choice; 1..3 choose online, away, busy.
  void StateClick(int button);
  // The table entry of a row of the shown page.
  int EntryOfRow(int row) const { return kRows * ListPage + row; }
  int PageCount() const;

  uint8_t ListPage = 0;
  std::array<bool, kRows> RowOnline{};
  std::array<uint8_t, kRows> RowKind{};
  bool PresenceOpen = false;
  int ChosenRow = -1;
  // Whether the row's second button dismisses (first page) rather than appoints.
  std::array<bool, kRows> DismissButton{};
  std::array<std::array<TSe_FixedButton*, kRowActions>, kRows> RowButtons{};
  std::array<TSe_FixedButton*, 4> StateButtons{};
  TSe_FixedButton* PrevArrow = nullptr;
  TSe_FixedButton* NextArrow = nullptr;
};

// The command window of one member: the command mark and the member kind.
class TSe_ArmyCommand : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 200;
  static constexpr int32_t kHeight = 130;

  TSe_ArmyCommand();
  ~TSe_ArmyCommand() override;

  void OpenFor(int index);
  void HideIfShown();
  void MarkClick();
  void KindClick();

  int CommandMember = 0;
  TSe_FixedButton* MarkButton = nullptr;
  TSe_FixedButton* KindButton = nullptr;
};

// The founding window, shown by the server (39/40).
class TSe_ArmyCreateForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 260;
  static constexpr int32_t kHeight = 140;
  static constexpr int32_t kNameBytes = 14;

  TSe_ArmyCreateForm();
  ~TSe_ArmyCreateForm() override;

  void Show() override;
  void Hide() override;
  void OkClick();

  TSe_Editor* NameEditor = nullptr;
  TSe_FixedButton* OkButton = nullptr;
  TSe_FixedButton* CancelButton = nullptr;
};

// The rules memo: at most 200 characters; typing that reaches the limit says so.
class TCY_ModifyMemo : public TSe_Memo {
 public:
  static constexpr int32_t kMostBytes = 200;
  TCY_ModifyMemo();
  void CharInput(char Ch) override;
};

// The rules editor.
class TSe_ChangeDeclareForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 300;
  static constexpr int32_t kHeight = 260;

  TSe_ChangeDeclareForm();
  ~TSe_ChangeDeclareForm() override;

  void Show() override;
  void OkClick();
  // 39/11: the new rules into the main window and the team panel.
  static void RevRules(const std::string& text);

  TCY_ModifyMemo* Memo = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
};

// The alliance window: the tall layout for the leader (rows clickable, buttons), the short
// one for everybody else.
class TSe_AllyListForm : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 460;
  static constexpr int32_t kHeight = 300;
  static constexpr int32_t kRowHeight = 36;
  static constexpr int32_t kTallList = 180;
  static constexpr int32_t kListLeft = 56;
  static constexpr int32_t kListTop = 70;
  static constexpr int32_t kOnlineX = 416;

  TSe_AllyListForm();
  ~TSe_AllyListForm() override;

  void Show() override;
  void Draw() override;

  void RebuildRows();
  void Refresh();
  void RowClick(int row);
  void HideIfShown();
  bool TallLayout() const { return Tall; }

  // The organisation ids of the rows, in order, and per row whether its leader is online.
  std::vector<int32_t> RowOrgIds;
  std::vector<bool> RowOnline;
  bool Tall = false;
  TSe_SelectText* List = nullptr;
  TSe_ScrollButton* ScrollBar = nullptr;
  TSe_FixedButton* SwitchButton = nullptr;
  TSe_FixedButton* RefreshButton = nullptr;
  TSe_FixedButton* LeaveButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
};

extern TSe_ArmyList* ArmyList;
extern TSe_ArmyCommand* ArmyCommand;
extern TSe_ArmyCreateForm* ArmyCreateForm;
extern TSe_ChangeDeclareForm* ChangeDeclareForm;
extern TSe_AllyListForm* AllyListForm;

// The row text of an alliance entry: "%-14s %-10s %3s %-14s" of the organisation name, the
// alliance state, the member count and the leader name.
std::string AllyRowText(const std::string& orgName, const std::string& state, int members,
                        const std::string& leader);

// The windows' makers for the loader.
void InstallArmyWindows();
// The manager's hide and refresh steps.
void RefreshArmyListIfShown();
void HideArmyMemberWindows();
