#pragma once
// The display in an SDL2 window: the 800 x 600 RGB565 back surface is streamed into a
// texture and drawn scaled to the window with the aspect kept and nearest-pixel sampling
// (black bars fill the rest). Full screen is the desktop's own full screen: the desktop's
// mode and colour depth are never changed.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/sdl/sdl_modeless.h"

namespace platform {

// Where no display can be reached SDL's video falls back to its offscreen or dummy driver,
// whose windows nobody sees. Such a driver counts only when it was asked for by name
// (SDL_VIDEODRIVER or its hint, `chosen`).
bool IsUnseenVideoDriver(std::string_view driver, const char* chosen);
// Whether SDL's video reaches a display a person can see; otherwise false with the reason
// (SDL's own, or the unseen driver it fell back to).
bool SdlDisplayReachable(std::string* error);

struct SdlDisplayOptions {
  bool fullScreen = false;
  std::string title;  // UTF-8
};

class SdlDisplay final : public Display {
 public:
  // Opens the window; null with a reason in `error` when SDL's video cannot start.
  static std::unique_ptr<SdlDisplay> Open(const SdlDisplayOptions& options,
                                          std::string* error = nullptr);
  ~SdlDisplay() override;

  bool CanDraw() const override;
  // Turns a quit request, and the game window's close box, into OnCloseRequest; hands the
  // events of the modeless forms' windows to them and every other event, window events
  // included, to EventSink.
  void PumpEvents() override;
  // A point in window coordinates (as mouse events give them) in frame pixels. Windowed,
  // points on the black bars lie outside the frame, as points outside the window would. In
  // full screen the whole screen is the game's, as in a screen mode of the frame's own size:
  // a point on a bar is taken to the frame's nearest edge, so that the mouse pushed against
  // the screen's side still reaches the frame's edge (edge scrolling of the zoomed view).
  void WindowToFrame(int x, int y, int& frameX, int& frameY) const;

  // Input events for the toolkit's input adapter.
  std::function<void(const SDL_Event&)> EventSink;

  SDL_Window* Window() const { return window_; }
  // The modeless forms, drawn after each frame in windows of their own.
  SdlModelessForms& Forms() { return *forms_; }

 protected:
  void Present(const uint16_t* pixels) override;

 private:
  SdlDisplay() = default;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool fullScreen_ = false;
  std::unique_ptr<SdlCursorBackend> cursors_;
  std::unique_ptr<SdlModelessForms> forms_;
};

}  // namespace platform
