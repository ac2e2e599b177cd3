#pragma once
// The pillar editing window, opened through the decoration utensil: while it is open the
// owner adds, moves and removes the pillars of the floor (add mode from the start), and
// closing it in any way ends the editing, which may first ask to keep the changes. The
// decoration utensil's number, which heads the request, is kept by the pillar manager.
#include "ui/se_UI.h"

class TRe_HomeAdornForm : public TSe_FixedForm {
 public:
  static constexpr int32_t kLeft = 577;
  static constexpr int32_t kTop = 327;
  static constexpr int32_t kSize = 223;

  TRe_HomeAdornForm();
  ~TRe_HomeAdornForm() override;

  // Shown, then add mode.
  void Show() override;
  // Only the end of the editing: the pillar manager closes the window (at once, or after
  // the owner's answer to its question).
  void Hide() override;
  // Made invisible without ending the editing (the pillar manager's own close).
  void Close();

  TSe_FixedButton* AddButton = nullptr;
  TSe_FixedButton* MoveButton = nullptr;
  TSe_FixedButton* RemoveButton = nullptr;
  TSe_FixedButton* CloseButton = nullptr;
  TSe_FixedButton* SmallClose = nullptr;
};

extern TRe_HomeAdornForm* Re_HomeAdornForm;

// The loader's maker of the window.
void InstallHomeAdornForm();
