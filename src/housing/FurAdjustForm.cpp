/*
 * Builds a small tool window whose buttons work on state held by two managers. Turning and putting
 * away act on the piece selected in UtensilManage, which also holds the tool's toggle and step;
 * the pillar buttons set the mode of PillarManage or replace its map. The handlers keep no copy of
 * that state, and only the step button's caption mirrors it.
 */
#include "housing/FurAdjustForm.h"

#include <memory>
#include <string>

#include "housing/HomeState.h"
#include "housing/PillarManage.h"
#include "housing/UtensilManage.h"
#include "shell/DZ_Loader.h"
#include "support/big5_literal.h"
#include "ui/Notices.h"
#include "ui/picture_button.h"

TRE_FurAdjust* RE_FurAdjust = nullptr;

namespace {

constexpr int32_t kSource = 223;

// Without a click handler the button is still drawn but gets a null event; an empty caption is not
// set at all.
TSe_FixedButton* ModuleButton(TSe_GrBasic& owner, int32_t left, int32_t top,
                              const std::string& caption, TNotifyEvent click = nullptr) {
  TSe_FixedButton* b = MakePictureButton(owner, "btn_Module_1", left, top, 56, 20, click);
  if (!caption.empty()) b->SetCaption(caption);
  return b;
}

}  // namespace

TRE_FurAdjust::TRE_FurAdjust() {
  Name = "TRE_FurAdjust";
  SetPicture("form_module_1", 800 - kWidth, 600 - 260, kWidth, kHeight, true, 0, 0, kSource,
             kSource);
  SetVisible(false);
  SmallClose = MakePictureButton(*this, "Btn_Close_s_1", 133, 26, 18, 18, [this] { Hide(); });
  RotateButton = MakePictureButton(*this, "btn_Rotate_1", 20, 30, 56, 20, [this] { TurnPiece(); });
  GatherButton =
      MakePictureButton(*this, "btn_Gather_1", 20, 50, 56, 20, [this] { PutAwayPiece(); });
  ModeButton = ModuleButton(*this, 20, 90, "模式"_b5, [this] { ToggleMode(); });
  StepButton = ModuleButton(*this, 20, 110, "1", [this] { NextStep(); });
  SendDataButton = ModuleButton(*this, 20, 130, "SendData", [this] { ClearPillars(); });
  ModuleButton(*this, 20, 150, "1");
  ModuleButton(*this, 20, 170, "");
  // These handlers need no window, so they capture nothing and fetch the manager at the time of
  // the click.
  ModuleButton(*this, 76, 110, "None", [] { PillarManage().SetMode(TPillarManage::kNoMode); });
  ModuleButton(*this, 76, 130, "Add", [] { PillarManage().SetMode(TPillarManage::kAddMode); });
  ModuleButton(*this, 76, 150, "Del", [] { PillarManage().SetMode(TPillarManage::kRemoveMode); });
  ModuleButton(*this, 76, 170, "Move", [] { PillarManage().SetMode(TPillarManage::kMoveMode); });
}

TRE_FurAdjust::~TRE_FurAdjust() {
  if (RE_FurAdjust == this) RE_FurAdjust = nullptr;
}

void TRE_FurAdjust::TurnPiece() {
  // The tool closes only when the turn reports success; otherwise it stays open for another try.
  if (UtensilManage.TurnSelected()) Hide();
}

void TRE_FurAdjust::PutAwayPiece() {
  UtensilManage.PutAwaySelected();
  // A full bag still closes the tool; another player's home (its notice) does not.
  if (OnHouseFloor() && InOwnHome()) Hide();
}

void TRE_FurAdjust::ToggleMode() {
  TUtensilManage& m = UtensilManage;
  // Any value from 1 up goes back to 0. Switching on also puts the pillars in move mode, while
  // switching off leaves their mode as it is.
  m.ToolToggle = m.ToolToggle >= 1 ? 0 : 1;
  if (m.ToolToggle == 1) {
    PillarManage().SetMode(TPillarManage::kMoveMode);
    SystemNotice("裝潢模式"_b5, 1500);
  } else {
    SystemNotice("一般模式"_b5, 1500);
  }
}

void TRE_FurAdjust::NextStep() {
  TUtensilManage& m = UtensilManage;
  m.ToolUsed = 1;
  // Steps run 1 to 4 and wrap: 0 gives 1, 3 gives 4, 4 gives 1.
  m.ToolStep = m.ToolStep >= 4 ? 1 : static_cast<uint8_t>(m.ToolStep + 1);
  if (StepButton) StepButton->SetCaption(std::to_string(m.ToolStep));
}

void TRE_FurAdjust::ClearPillars() {
  // The map is built with an explicit length because a literal of zero bytes would end at the
  // first one. Nothing is sent from here.
  PillarManage().RevPillarMap(std::string(TPillarManage::kMapBytes, '\0'));
}

// The loader owns the window; the global only points to it and is reset by the second function.
void InstallFurAdjustForm() {
  SetLoaderMaker("TRE_FurAdjust", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                 auto window = std::make_unique<TRE_FurAdjust>();
                                                 RE_FurAdjust = window.get();
                                                 return window;
                                               },
                                               [] { RE_FurAdjust = nullptr; }});
}
