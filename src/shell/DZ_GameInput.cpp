#include "shell/DZ_GameInput.h"

#include "shell/DZ_Game.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/se_UI.h"

namespace {

constexpr uint16_t VK_ESCAPE = 0x1B;

// What the player does while the main form's loader works goes nowhere.
bool Ready() {
  return InputDevice && (!Form1 || Form1->FormReady == 1);
}

}  // namespace

void TFormInput::MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (!Ready()) return;
  MouseObjectsPressed(X, Y, Shift);
  InputDevice->MouseDown(Button, Shift, X, Y, false);
}

void TFormInput::MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (!Ready()) return;
  InputDevice->MouseUp(Button, Shift, X, Y);
  MouseObjectsReleased(Shift);
}

void TFormInput::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (!Ready()) return;
  MouseObjectsMoved(X, Y);
  InputDevice->MouseMove(Shift, X, Y);
}

void TFormInput::Click() {
  if (Ready()) InputDevice->Click();
}

void TFormInput::DblClick() {
  if (Ready()) InputDevice->DblClick();
}

void TFormInput::MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) {
  if (Ready()) InputDevice->Wheel(Up, Shift, MousePos);
}

void TFormInput::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Esc closes the top closable window; the focused widget still gets the key after it.
  if (!Ready()) return;
  // An open message dialog takes Esc itself.
  if (Key == VK_ESCAPE && UIHandler && ModalInput == nullptr) UIHandler->CloseTopWindow();
  InputDevice->KeyDown(Key, Shift);
}

void TFormInput::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Ready()) InputDevice->KeyUp(Key, Shift);
}

void TFormInput::CharInput(uint8_t Ch) {
  if (Ready()) InputDevice->CharInput(Ch);
}
