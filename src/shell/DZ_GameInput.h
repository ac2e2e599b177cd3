#pragma once
// The display's input adapter onto the main form's handlers: until the loader has finished
// (FormReady) every event is dropped; then each goes to its handler (a key press to the
// form's key handler, which ends with the focused widget), which routes it to the windows
// first and to the world only where no window took it.
#include "platform/sdl/sdl_input.h"

class TFormInput final : public platform::FormInput {
 public:
  void MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void Click() override;
  void DblClick() override;
  void MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void CharInput(uint8_t Ch) override;
};
