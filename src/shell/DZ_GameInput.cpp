#include "shell/DZ_GameInput.h"

#include "shell/DZ_Game.h"
#include "ui/Se_HInput.h"
#include "ui/jo_Cursor.h"
#include "ui/se_UI.h"

namespace {

constexpr uint16_t VK_ESCAPE = 0x1B;

}  // namespace

void TFormInput::MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  MouseObjectsPressed(X, Y, Shift);
  if (InputDevice) InputDevice->MouseDown(Button, Shift, X, Y, false);
}

void TFormInput::MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) {
  if (InputDevice) InputDevice->MouseUp(Button, Shift, X, Y);
  MouseObjectsReleased(Shift);
}

void TFormInput::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  MouseObjectsMoved(X, Y);
  if (InputDevice) InputDevice->MouseMove(Shift, X, Y);
}

void TFormInput::Click() {
  if (InputDevice) InputDevice->Click();
}

void TFormInput::DblClick() {
  if (InputDevice) InputDevice->DblClick();
}

void TFormInput::MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) {
  if (InputDevice) InputDevice->Wheel(Up, Shift, MousePos);
}

void TFormInput::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Esc closes the top closable window; the focused widget still gets the key after it.
  if (Key == VK_ESCAPE && UIHandler) UIHandler->CloseTopWindow();
  if (InputDevice) InputDevice->KeyDown(Key, Shift);
}

void TFormInput::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (InputDevice) InputDevice->KeyUp(Key, Shift);
}

void TFormInput::CharInput(uint8_t Ch) {
  if (InputDevice) InputDevice->CharInput(Ch);
}
