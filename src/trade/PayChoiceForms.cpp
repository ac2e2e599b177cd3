/*
 * Runs two small payment windows on top of the connection and the shared PaidServices state. The
 * channel window turns a button press straight into a message and keeps no state of its own. The
 * cafe window mirrors PaidServices: typing goes into CafeNumber, the buttons call the state's
 * methods, and Sync then shows, hides or wipes the window to match. Code that changes CafeShown or
 * CafeNumber therefore has to be followed by a Sync before the window agrees.
 */
#include "trade/PayChoiceForms.h"

#include <cstdlib>
#include <string>

#include "net/DZ_Connect.h"
#include "support/big5_literal.h"
#include "support/utf8_bridge.h"
#include "trade/PaidServices.h"
#include "trade/PaidWindowParts.h"
#include "ui/Se_HInput.h"

TLU_ChosePayForm* ChosePayForm = nullptr;
TSe_CafeIDForm* CafeIDForm = nullptr;

namespace {

constexpr uint16_t kPaidPayNameColour = 0xFFFF;
constexpr size_t kPaidPayNameMost = 24;

// Without a connection object the request is dropped, with no message to the player.
void PaidPaySend(uint8_t sub) {
  if (FConnect) FConnect->SedMessage(kAccountMajor35, sub, 0);
}

}  // namespace

std::string PaymentServiceName(int service) {
  // Any number other than 1 is treated as the second service. An unset variable and one that
  // converts to nothing both end in the default name.
  const char* setting = service == 1 ? "CLIENT_PAY_SERVICE_1" : "CLIENT_PAY_SERVICE_2";
  const char* value = std::getenv(setting);
  std::string name = value != nullptr ? codepage::Utf8ToBig5(value) : std::string();
  // A name longer than the button holds is cut at a whole character.
  name = PaidCut(name, kPaidPayNameMost);
  if (!name.empty()) return name;
  return service == 1 ? std::string("線上刷卡"_b5) : std::string("電信付款"_b5);
}

// ---------------------------------------------------------------------------------------------
// The payment channels

TLU_ChosePayForm::TLU_ChosePayForm() {
  Name = "TLU_ChosePayForm";
  PaidCentre(*this, "form_ReFill_2", 311, 247);
  for (int service = 1; service <= 2; ++service) {
    TSe_FixedButton* button =
        PaidButton(*this, "btn_PayChannel_" + std::to_string(service), 96, service == 1 ? 84 : 144,
                   110, 40, [this, service] { Choose(service); });
    button->SetHint(PaymentServiceName(service));
    // Stored under the service number itself, so slot 0 stays null and loops over Channels start
    // at 1.
    Channels[static_cast<size_t>(service)] = button;
  }
  PaidButton(*this, "Btn_Close_S_1", 260, 27, 18, 18, [this] {
    Hide();
  })->SetHint(std::string("關閉"_b5));
  PaidButton(*this, "btn_close_1", 122, 212, 56, 20, [this] {
    Hide();
  })->SetHint(std::string("關閉"_b5));
}

TLU_ChosePayForm::~TLU_ChosePayForm() {
  if (ChosePayForm == this) ChosePayForm = nullptr;
}

void TLU_ChosePayForm::Draw() {
  TSe_FixedForm::Draw();
  // The names on the buttons, as the pictures carry none of their own.
  for (int service = 1; service <= 2; ++service) {
    const TSe_FixedButton* button = Channels[static_cast<size_t>(service)];
    const std::string name = PaymentServiceName(service);
    // Centres by bytes at 8 pixels each: an 8-byte name on a 110-wide button is inset (110 - 64) /
    // 2 = 23 pixels.
    const int32_t x = button->Left + (button->Width - static_cast<int32_t>(name.size()) * 8) / 2;
    PaidDrawText(*this, x, button->Top + 12, name, kPaidPayNameColour);
  }
}

void TLU_ChosePayForm::Choose(int service) {
  if (service == 1) PaidPaySend(9);
  if (service == 2) PaidPaySend(10);
}

// ---------------------------------------------------------------------------------------------
// The internet-cafe number

TSe_CafeIDForm::TSe_CafeIDForm() {
  Name = "TSe_CafeIDForm";
  SetVisible(false);
  SetPicture("form_module", 276, 177, 250, 140, false, 0, 0, 0, 0);
  Field = PaidField(*this, 50, 66, 150, 22, 0, false);
  Field->SetMaxLength(16);
  Field->Name = "editorBG";
  Field->OnEnter = [this](uint16_t&, TShiftState) { Confirm(); };
  // Keeps the state in step with the typing; with CafeNumber left empty, the next Sync would wipe
  // the field.
  Field->OnChange = [this] {
    if (PaidServices) PaidServices->CafeNumber = Field->Text;
  };
  PaidButton(*this, "btn_ok_1", 40, 100, 56, 20, [this] { Confirm(); });
  PaidButton(*this, "btn_cancel", 140, 100, 56, 20, [this] { Cancel(); });
}

TSe_CafeIDForm::~TSe_CafeIDForm() {
  if (CafeIDForm == this) CafeIDForm = nullptr;
}

void TSe_CafeIDForm::Show() {
  TSe_Form::Show();
  if (Handler) Handler->InputDevice.SetFocusObject(Field);
}

void TSe_CafeIDForm::Hide() {
  // The flag goes down with the window, whichever way it is closed, or the next Sync would show it
  // again.
  if (PaidServices) {
    PaidServices->CafeNumber.clear();
    PaidServices->CafeShown = false;
  }
  Field->Clear();
  TSe_Form::Hide();
}

void TSe_CafeIDForm::Draw() {
  TSe_Form::Draw();
  PaidDrawText(*this, 50, 44, "請輸入網咖編號"_b5, 0xFFFF);
}

void TSe_CafeIDForm::Confirm() {
  if (PaidServices == nullptr) return;
  // The number is copied before SendCafe is called, and Sync then applies whatever that call did
  // to the flag and the number.
  PaidServices->CafeNumber = Field->Text;
  PaidServices->SendCafe();
  Sync();
}

void TSe_CafeIDForm::Cancel() {
  if (PaidServices) PaidServices->CancelCafe();
  Sync();
}

void TSe_CafeIDForm::Sync() {
  if (PaidServices == nullptr) return;
  // Wiping comes first, so a window about to be shown does not open with text the state has
  // already dropped.
  PaidWipeIfCleared(Field, PaidServices->CafeNumber);
  if (PaidServices->CafeShown && !Visible) Show();
  if (!PaidServices->CafeShown && Visible) Hide();
}
