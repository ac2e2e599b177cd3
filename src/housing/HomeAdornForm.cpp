/*
 * Gives the owner buttons that switch the pillar manager between adding, moving and removing. The
 * window keeps no editing state itself: Show and the buttons set the manager's mode, and Hide asks
 * the manager to leave it, after which Close does the actual hiding.
 */
#include "housing/HomeAdornForm.h"

#include <memory>

#include "housing/PillarManage.h"
#include "shell/DZ_Loader.h"
#include "ui/picture_button.h"

TRe_HomeAdornForm* Re_HomeAdornForm = nullptr;

TRe_HomeAdornForm::TRe_HomeAdornForm() {
  Name = "TRe_HomeAdornForm";
  SetPicture("Form_HomeAdorn_1", kLeft, kTop, kSize, kSize, true, 0, 0, kSize, kSize);
  SetVisible(false);
  SmallClose = MakePictureButton(*this, "Btn_Close_s_1", 172, 25, 18, 18, [this] { Hide(); });
  CloseButton = MakePictureButton(*this, "Btn_Close_1", 84, 160, 56, 20, [this] { Hide(); });
  AddButton = MakePictureButton(*this, "Btn_AddNew_1", 84, 70, 56, 20,
                                [] { PillarManage().SetMode(TPillarManage::kAddMode); });
  MoveButton = MakePictureButton(*this, "Btn_Move_1", 84, 100, 56, 20,
                                 [] { PillarManage().SetMode(TPillarManage::kMoveMode); });
  RemoveButton = MakePictureButton(*this, "Btn_Remove_1", 84, 130, 56, 20,
                                   [] { PillarManage().SetMode(TPillarManage::kRemoveMode); });
}

TRe_HomeAdornForm::~TRe_HomeAdornForm() {
  // Cleared only if it still points here, so destroying an old window cannot drop a newer one.
  if (Re_HomeAdornForm == this) Re_HomeAdornForm = nullptr;
}

void TRe_HomeAdornForm::Show() {
  TSe_FixedForm::Show();
  PillarManage().SetMode(TPillarManage::kAddMode);
}

void TRe_HomeAdornForm::Hide() {
  // Not editing (the editing was ended elsewhere): nothing to ask, the window just goes.
  if (PillarManage().Mode == TPillarManage::kNoMode) return Close();
  // The window stays visible at this point; it goes when the manager calls Close.
  PillarManage().SetMode(TPillarManage::kNoMode);
}

void TRe_HomeAdornForm::Close() {
  // Calls the base directly, since this class's Hide would turn to the manager again.
  TSe_FixedForm::Hide();
}

void InstallHomeAdornForm() {
  SetLoaderMaker("TRe_HomeAdornForm", TLoaderMaker{[](const TLoaderSlot&) -> TSe_Owned<> {
                                                     auto window =
                                                         std::make_unique<TRe_HomeAdornForm>();
                                                     // The global only observes the window; ownership
                                                     // passes to the caller with the return, and the
                                                     // second function clears the pointer.
                                                     Re_HomeAdornForm = window.get();
                                                     return window;
                                                   },
                                                   [] { Re_HomeAdornForm = nullptr; }});
}
