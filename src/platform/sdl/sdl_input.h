#pragma once
// SDL2 input events as the main form receives them on the original platform: mouse presses,
// releases, moves, clicks and double clicks, wheel turns, key presses and releases with
// Windows virtual-key codes, and typed characters as Big5 bytes, with the shift sets of the
// toolkit (shift 1, alt 2, control 4, left 8, right 16, middle 32).
//
// What the platform fixes and the adapter keeps:
// - A press includes the pressed button's bit in its shift set, a release no longer has the
//   released one. A move carries the buttons held.
// - A left press and release over the display give the click before the release, and the
//   second press of a double click gives the double click, then the press; no click follows
//   the release of a double click.
// - Every key press is delivered once (repeats of a held key as further presses). Typed
//   characters come from the text input; the control characters the game reads (backspace 8,
//   tab 9, enter 13, escape 27 and Ctrl+V 22) are made from the key presses, and no other
//   control character is delivered. Text typed with the left Alt key held (Alt+1, Alt+S: the
//   game's hot keys) is no character either; the right Alt key may be the layout's AltGr.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/se_UI.h"

namespace platform {

// The main form's input handlers.
class FormInput {
 public:
  virtual ~FormInput() = default;
  // Button: 0 left, 1 right, 2 middle. X and Y on the 800 x 600 display.
  virtual void MouseDown(int Button, TShiftState Shift, int32_t X, int32_t Y) = 0;
  virtual void MouseUp(int Button, TShiftState Shift, int32_t X, int32_t Y) = 0;
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) = 0;
  virtual void Click() = 0;
  virtual void DblClick() = 0;
  // One notch of the wheel, at the mouse position.
  virtual void MouseWheel(bool Up, TShiftState Shift, TPoint MousePos) = 0;
  virtual void KeyDown(uint16_t& Key, TShiftState Shift) = 0;
  virtual void KeyUp(uint16_t& Key, TShiftState Shift) = 0;
  // One byte of typed text; a double-byte character arrives lead byte first.
  virtual void CharInput(uint8_t Ch) = 0;
};

// The Windows virtual-key code of a key, 0 for keys the game cannot name. With num lock off
// the keypad's digit keys are the navigation keys they are labelled with.
uint16_t VirtualKeyOf(const SDL_Keysym& Key);

// SDL's button number as the display's: 0 left, 1 right, 2 middle; -1 for the others.
int SdlButtonIndex(uint8_t sdlButton);

// Whether a key of that virtual-key code is held now, from SDL's keyboard state (the query
// the SDL window gives platform::KeyHeld).
bool SdlKeyHeld(uint16_t VirtualKey);

class SdlInputAdapter {
 public:
  using PointMapper = std::function<TPoint(int32_t X, int32_t Y)>;

  explicit SdlInputAdapter(FormInput& Form) : form_(Form) {}

  // Maps window coordinates to the display's 800 x 600 (the display sets it when it scales).
  void SetPointMapper(PointMapper Mapper) { mapper_ = std::move(Mapper); }

  // Hands one event on; false when it is no input event.
  bool HandleEvent(const SDL_Event& Event);

 private:
  TPoint Map(int32_t X, int32_t Y) const;
  TShiftState Shift() const { return static_cast<TShiftState>(modifiers_ | buttons_); }
  void SetModifiers(uint16_t SdlMod);
  void KeyPress(const SDL_KeyboardEvent& Event);
  void TextInput(std::string_view Utf8);

  FormInput& form_;
  PointMapper mapper_;
  TShiftState modifiers_ = 0;
  TShiftState buttons_ = 0;
  TPoint mouse_;
  // A single left press is waiting for its release to make a click.
  bool clickPending_ = false;
  // The left Alt key is held without Ctrl: what it types are system characters.
  bool systemKeys_ = false;
};

}  // namespace platform
