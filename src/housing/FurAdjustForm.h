#pragma once
// The furniture adjust tool: a staff window with the turn and put-away of the chosen piece
// and the pillar editing modes, a decoration-mode toggle, a step counter and a button that
// clears every pillar locally (nothing is sent). Its state lives in the utensil manager.
#include "ui/se_UI.h"

class TRE_FurAdjust : public TSe_Form {
 public:
  static constexpr int32_t kWidth = 185;
  static constexpr int32_t kHeight = 200;

  TRE_FurAdjust();
  ~TRE_FurAdjust() override;

  // The piece in the manager's `SelectedSlot` turned in place; the window hides once the
  // request went out.
  void TurnPiece();
  // The piece put back into the bag; the window hides in the own home whether or not the
  // bag had room.
  void PutAwayPiece();
  // The decoration-mode toggle: on enters the pillars' move mode.
  void ToggleMode();
  // The step counter 1..4 shown on its button.
  void NextStep();
  // Every pillar of both floors removed locally, as an empty whole layout would.
  void ClearPillars();

  TSe_FixedButton* RotateButton = nullptr;
  TSe_FixedButton* GatherButton = nullptr;
  TSe_FixedButton* ModeButton = nullptr;
  TSe_FixedButton* StepButton = nullptr;
  TSe_FixedButton* SendDataButton = nullptr;
  TSe_FixedButton* SmallClose = nullptr;
};

extern TRE_FurAdjust* RE_FurAdjust;

// The loader's maker of the window.
void InstallFurAdjustForm();
