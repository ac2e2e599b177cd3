#pragma once
// A road test's hands: SDL's events, as the window hands them to the display's input
// adapter, at the widgets' own places, each step followed by the fixture's frames. The
// fixture `Fixture` gives `Frame()` and the adapter `sdl` (and befriends this class).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/sdl/sdl_input.h"
#include "ui/se_SelectText.h"
#include "ui/ui_display.h"

namespace road_test {

inline TPoint Middle(const TRect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

inline TPoint Middle(const TSe_GrBasic* widget) {
  return Middle(widget->GetScreenRect());
}

// The middle of a list's row.
inline TPoint RowPoint(const TSe_SelectText* list, int row) {
  const TRect r = list->GetScreenRect();
  return {
      (r.Left + r.Right) / 2,
      r.Top + static_cast<int32_t>((row - list->TopIndex) * list->Pitch()) + list->RowHeight / 2};
}

template <class Fixture>
class TRoadInput {
 protected:
  void Move(TPoint at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = at.X;
    e.motion.y = at.Y;
    Self().sdl.HandleEvent(e);
  }
  void Button(bool down, TPoint at, uint8_t clicks, uint8_t button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = clicks;
    e.button.x = at.X;
    e.button.y = at.Y;
    Self().sdl.HandleEvent(e);
  }
  // `beforePress` runs between the move's frame and the press.
  void Click(TPoint at, const std::function<void()>& beforePress = {}) {
    Move(at);
    Self().Frame();
    if (beforePress) beforePress();
    Button(true, at, 1);
    Button(false, at, 1);
    Self().Frame();
  }
  void Click(const TSe_GrBasic* widget) { Click(Middle(widget)); }
  void DoubleClick(TPoint at) {
    Move(at);
    Self().Frame();
    for (uint8_t clicks = 1; clicks <= 2; ++clicks) {
      Button(true, at, clicks);
      Button(false, at, clicks);
    }
    Self().Frame();
  }
  void Type(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    ASSERT_LT(utf8.size(), sizeof e.text.text);
    utf8.copy(e.text.text, utf8.size());
    Self().sdl.HandleEvent(e);
  }
  // A key pressed for one frame; SDL's keyboard state holds it meanwhile.
  void Press(SDL_Scancode code, uint16_t virtualKey, SDL_Keycode sym = SDLK_UNKNOWN,
             uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    platform::SetKeyHeld(virtualKey, true);
    Self().sdl.HandleEvent(e);
    Self().Frame();
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    platform::SetKeyHeld(virtualKey, false);
    Self().sdl.HandleEvent(e);
    Self().Frame();
  }
  void Enter() { Press(SDL_SCANCODE_RETURN, 0x0D); }

  // Frames until `done` holds, at most `frames` of them; whether it holds.
  bool RunUntil(const std::function<bool()>& done, int frames = 1000) {
    for (int i = 0; i < frames && !done(); ++i) Self().Frame();
    return done();
  }

 private:
  Fixture& Self() { return static_cast<Fixture&>(*this); }
};

}  // namespace road_test
