#pragma once
// The task window: the player's passed tasks (set marks) and then the tasks in progress
// (counters), ten rows a page, with the selected task's current step text. It follows the
// player's task state through the two changed flags and is rebuilt whole, never row by row.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/se_SelectText.h"
#include "ui/se_UI.h"

class TFMark;
class TPlayerTasks;
class TForm1;

// A select list whose own mouse-wheel scrolling can be switched off.
class Tjo_SelectText : public TSe_SelectText {
 public:
  void WheelDown(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  void WheelUp(TShiftState Shift, TPoint MousePos, bool& Handled) override;
  bool WheelOff = false;
};

// An editor's text read as a decimal number (a sign in front allowed); false for anything
// else, an empty text included.
bool EditorNumber(std::string_view text, int64_t& value);

// The step texts of a progress record's text: "#nn" starts step nn (0..100) and the text up
// to the next "#" is its own; a text not starting with "#" is step 1. False when a "#" is not
// followed by two digits: the steps cut so far stay.
bool CutStepTexts(std::string_view source, std::array<std::string, 101>& steps);

class Tjo_TaskView : public TSe_Form {
 public:
  static constexpr int kPageRows = 10;
  static constexpr uint16_t kPassedColour = 0x528A;
  static constexpr uint16_t kRunningColour = 0x0015;
  static constexpr uint16_t kStepColour = 0x0841;

  Tjo_TaskView();
  ~Tjo_TaskView() override;

  // Rebuilds the lists when the player's counters or marks changed; clears both flags.
  void RefreshIfChanged();
  void Refresh(TPlayerTasks& tasks, const TFMark& table);
  void AddActiveTask(const TFMark& table, int record);
  void SelectTask(int row);
  void UpdateRowIcons();
  // Shown on the last page: the tasks in progress follow the passed ones.
  void Show() override;
  void PageUp();
  void PageDown();
  void ToggleVisible();
  void Draw() override;

  Tjo_SelectText* TaskList = nullptr;
  // One code per row: the task id in decimal and a state digit (3 running, 4 passed).
  std::vector<std::string> Codes;
  std::array<TSe_panel*, kPageRows> RowIcons{};
  std::array<std::string, kPageRows> RowIconNames;
  int Pages = 1;
  int Page = 1;
  std::string PageLabel;
  uint16_t SelectedCounterId = 0;
  uint8_t SelectedCount = 0;
  bool Ended = false;
  TSe_SelectTextPlus* TitleBox = nullptr;
  TSe_SelectTextPlus* StepBox = nullptr;

 private:
  int TopRow() const;
};

extern Tjo_TaskView* jo_TaskView;

// The loader's maker of the window and its frame step.
void InstallTaskWindows();
// Ctrl+M: the task window with a task book in the bag, else a notice.
void SetUpTaskWindows(TForm1& form);
