#pragma once
// The mission-mark box, shown from the developer debug menu: a task id and a count typed in
// decimal, and the buttons that add ("新增標記", 24/1) or delete ("刪除標記", 24/2) that
// mark. Requests 24/1, 24/2, 24/3 and 24/6 read its two editors; the task window's requests
// go through the same two.
#include <cstdint>

#include "ui/se_UI.h"

class TSe_Editor;

class TMissionForm : public TSe_Form {
 public:
  TMissionForm();
  ~TMissionForm() override;

  // Each change of a field counts up when the field holds a valid value and down (not below
  // 0) when not; the buttons send whatever the fields hold.
  void CountEdit(bool valid);

  TSe_Editor* IdEditor = nullptr;
  TSe_Editor* CountEditor = nullptr;
  int32_t ValidEdits = 0;
};

extern TMissionForm* MissionForm;

// The loader's maker of the box.
void InstallMissionForm();
