#pragma once
// Creating an instance mission: the templates that may be created now (open, not hidden), ten
// to a page by level limit, the settings of the chosen one, and the message box whose OK sends
// the create request (85/3).
#include <cstdint>
#include <string>
#include <vector>

#include "ui/se_UI.h"

struct TCreateDupRow {
  uint16_t SceneId = 0;  // the template scene
  std::string Name;
  std::string LevelText;
  std::string MaxMembersText;
  std::string TimeText;
  std::string OrgText;
  std::string Description;
};

class TCreateDupMisForm : public TSe_Form {
 public:
  static constexpr int kPageRows = 10;
  static constexpr size_t kMaxMessageBytes = 28;

  TCreateDupMisForm();
  ~TCreateDupMisForm() override;

  // Builds the list the first time; hides the message box.
  void Show() override;
  void Hide() override;
  // Every open template not hidden, by level limit (the later registered first among equals).
  void BuildMissionList();
  // After a change of open states: emptied and built again.
  void RebuildMissionList();
  void ShowPage(int page);
  // -1 back, +1 on; nothing while the message box is up.
  void PageStep(int step);
  void RowSelected(int index);
  // The create button: refusals, else the message box.
  void CreateClick();
  void CancelClick();
  void ClearSelection() { Selected = -1; }
  // The message box's OK with its text: refusals, else 85/3.
  void SendCreate(const std::string& text);
  void Draw() override;

  std::vector<TCreateDupRow> FullList;
  std::vector<TCreateDupRow> PageList;
  int Selected = -1;  // row of PageList
  bool Built = false;
  int CurrentPage = 0;
  int PageCount = 0;
};

class TEnterDupMsgForm : public TSe_Form {
 public:
  TEnterDupMsgForm();
  ~TEnterDupMsgForm() override;
  void Show() override;
  // The OK button: the create window sends the text; the box hides.
  void OkClick();
  void CancelClick();

  std::string Text;
};

extern TCreateDupMisForm* CreateDupMisForm;
extern TEnterDupMsgForm* EnterDupMsgForm;

// The loader's makers of both windows and the selection cleared at game entry.
void InstallCreateDupMisForm();
