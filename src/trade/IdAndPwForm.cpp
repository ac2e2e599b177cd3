/*
 * Runs a window for an account name and a password, whose values live in PaidServices as well as
 * in two edit fields. Each edit is copied across at once, submitting or moving to the next field
 * passes control to PaidServices, and Sync then brings the fields and the window's visibility in
 * line with the result. Hiding or destroying the window wipes the stored values.
 */
#include "trade/IdAndPwForm.h"

#include "trade/PaidServices.h"
#include "trade/PaidWindowParts.h"
#include "ui/Se_HInput.h"

TRe_IdAndPwForm* Re_IdAndPwForm = nullptr;

TRe_IdAndPwForm::TRe_IdAndPwForm() {
  Name = "TRe_IdAndPwForm";
  PaidCentre(*this, "Form_ReFill_1", kWidth, kHeight);
  PaidButton(*this, "Btn_Cancel_1", 166, 204, 56, 20, [this] { Hide(); });
  PaidButton(*this, "Btn_Close_s_1", 262, 26, 18, 18, [this] { Hide(); });
  PaidButton(*this, "Btn_Ok_1", 78, 204, 56, 20, [this] { Submit(); });
  for (uint8_t tag = 1; tag <= 2; ++tag) {
    TSe_Editor* field = PaidField(*this, 146, tag == 1 ? 97 : 141, 136, 14,
                                  static_cast<int32_t>(kTopUpFieldMost), tag == 2);
    if (tag == 1) field->Name = "IDField";
    field->Tag = tag;
    field->OnEnter = [this](uint16_t&, TShiftState) { NextField(); };
    field->OnMouseUp = [this, tag] { SetStep(tag); };
    // Captures the pointer and the tag by value, as both loop variables are gone when the handler
    // runs.
    field->OnChange = [field, tag] {
      if (PaidServices == nullptr) return;
      (tag == 1 ? PaidServices->RefillAccount : PaidServices->RefillPassword) = field->Text;
    };
    Fields[tag] = field;
  }
}

TRe_IdAndPwForm::~TRe_IdAndPwForm() {
  if (PaidServices) {
    WipeSecret(PaidServices->RefillAccount);
    WipeSecret(PaidServices->RefillPassword);
  }
  for (size_t tag = 1; tag <= 2; ++tag) PaidWipeIfCleared(Fields[tag], {});
  // The global is cleared only if it still names this window, so a newer one keeps its pointer.
  if (Re_IdAndPwForm == this) Re_IdAndPwForm = nullptr;
}

void TRe_IdAndPwForm::Hide() {
  if (PaidServices) {
    WipeSecret(PaidServices->RefillAccount);
    WipeSecret(PaidServices->RefillPassword);
    // Must go false along with the window; otherwise the next Sync would find it hidden and show
    // it again.
    PaidServices->RefillShown = false;
    PaidServices->RefillStep = 0;
  }
  for (size_t tag = 1; tag <= 2; ++tag) PaidWipeIfCleared(Fields[tag], {});
  TSe_FixedForm::Hide();
}

void TRe_IdAndPwForm::Draw() {
  TSe_FixedForm::Draw();
  const TPoint at = GetScreenPos();
  PaidDrawPicture("Icon_Exchange_1", at.X + 110, at.Y + 55);
  PaidDrawPicture("Icon_Exchange_2", at.X + 40, at.Y + 95);
  PaidDrawPicture("Icon_Exchange_3", at.X + 40, at.Y + 139);
}

void TRe_IdAndPwForm::Pull() {
  if (PaidServices == nullptr) return;
  PaidServices->RefillAccount = Fields[1]->Text;
  PaidServices->RefillPassword = Fields[2]->Text;
}

void TRe_IdAndPwForm::Submit() {
  if (PaidServices == nullptr) return;
  Pull();
  PaidServices->SubmitRefill();
  Sync();
}

void TRe_IdAndPwForm::NextField() {
  if (PaidServices == nullptr) return;
  Pull();
  PaidServices->NextRefillField();
  Sync();
  // Sync may have hidden the window, and the focus must not go to a field of a hidden one.
  if (Visible) FocusStep();
}

void TRe_IdAndPwForm::SetStep(uint8_t tag) {
  if (PaidServices == nullptr || (tag != 1 && tag != 2)) return;
  PaidServices->RefillStep = tag;
  FocusStep();
}

void TRe_IdAndPwForm::FocusStep() {
  if (PaidServices == nullptr || Handler == nullptr) return;
  const uint8_t step = PaidServices->RefillStep;
  if (step == 1 || step == 2) Handler->InputDevice.SetFocusObject(Fields[step]);
}

// Each field is compared with its stored value first, then the window follows RefillShown. Hide
// does not call Sync, so the two cannot loop.
void TRe_IdAndPwForm::Sync() {
  if (PaidServices == nullptr) return;
  const TPaidServices& paid = *PaidServices;
  PaidWipeIfCleared(Fields[1], paid.RefillAccount);
  PaidWipeIfCleared(Fields[2], paid.RefillPassword);
  if (paid.RefillShown && !Visible) {
    TSe_FixedForm::Show();
  } else if (!paid.RefillShown && Visible) {
    Hide();
  }
}
