#pragma once
// The mission-mark box, shown from the developer debug menu: a task id and a count typed in
// decimal, and the buttons that add ("新增標記", 24/1) or delete ("刪除標記", 24/2) that
// mark. Requests 24/1, 24/2, 24/3 and 24/6 read its two editors; the task window's requests
// go through the same two.
#include "ui/se_UI.h"

class TSe_Editor;

class TMissionForm : public TSe_Form {
 public:
  TMissionForm();
  ~TMissionForm() override;

  TSe_Editor* IdEditor = nullptr;
  TSe_Editor* CountEditor = nullptr;
};

extern TMissionForm* MissionForm;

// The loader's maker of the box.
void InstallMissionForm();
