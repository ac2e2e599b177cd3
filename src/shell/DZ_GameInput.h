#pragma once
// The main form's input handlers as the display's input adapter calls them. Until the loader
// has finished (FormReady) every event is dropped. The mouse objects learn the point and the
// held button first; until the world takes input, every event then goes to the windows
// through the input router, and a press that no window takes goes nowhere. Esc first closes
// the top closable window.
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
