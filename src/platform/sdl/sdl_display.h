#pragma once
// The display in an SDL2 window: the 800 x 600 RGB565 back surface is shown scaled to the
// window with the aspect kept and nearest-pixel sampling (black bars fill the rest). Full
// screen is the desktop's own full screen: the desktop's mode and colour depth are never
// changed.
//
// A frame costs one conversion at most on its way. With a GPU it is streamed into a texture
// in the frame's own format (else SDL converts once while uploading). Without one (SDL's first
// choice is its software renderer or GL rasterised on the processor) the frame is written
// straight into the window's own surface: the rows that changed since the frame shown, widened
// in one pass, and only those rows go to the window. A frame equal to the one shown is not
// sent again.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/sdl/sdl_modeless.h"

namespace platform {

// Where no display can be reached SDL's video falls back to its offscreen or dummy driver,
// whose windows nobody sees. Such a driver counts only when it was asked for by name
// (SDL_VIDEODRIVER or its hint, `chosen`).
bool IsUnseenVideoDriver(std::string_view driver, const char* chosen);

// SDL's video, held open while it lives. The forms, the desktop query and the game window
// each open and close SDL's video; held from start-up to the end of the run, it stays one
// connection to the display throughout. Without the hold SDL drops the connection between
// them, and a plain X server whose last client leaves resets, refusing the next start
// ("x11 not available") while it does.
class SdlVideoHold {
 public:
  // Held when SDL's video reaches a display a person can see; otherwise null with the
  // reason (SDL's own, or the unseen driver it fell back to).
  static std::unique_ptr<SdlVideoHold> Take(std::string* error);
  ~SdlVideoHold();
  SdlVideoHold(const SdlVideoHold&) = delete;
  SdlVideoHold& operator=(const SdlVideoHold&) = delete;

 private:
  SdlVideoHold() = default;
};

// Whether a GL renderer's name (GL_RENDERER) is a rasteriser running on the processor:
// drawing through it costs more than SDL's own software renderer.
bool IsSoftwareGl(std::string_view renderer);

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
  // The window system's connection where SDL names it (X11); elsewhere the sleep lasts
  // kUnannouncedEventsWaitMs at most. Events already in SDL's queue end it at once.
  static constexpr int kUnannouncedEventsWaitMs = 5;
  void AddEventsTo(LoopWait& wait) const override;
  // A point in window coordinates (as mouse events give them) in frame pixels. Windowed,
  // points on the black bars lie outside the frame, as points outside the window would. In
  // full screen the whole screen is the game's, as in a screen mode of the frame's own size:
  // a point on a bar is taken to the frame's nearest edge, so that the mouse pushed against
  // the screen's side still reaches the frame's edge (edge scrolling of the zoomed view).
  void WindowToFrame(int x, int y, int& frameX, int& frameY) const;

  // Input events for the toolkit's input adapter.
  std::function<void(const SDL_Event&)> EventSink;

  SDL_Window* Window() const { return window_; }
  // The renderer's name ("opengl", "software" asked for by name, ...) as chosen at opening,
  // or "window surface" where frames are written into the window's own surface.
  std::string RendererName() const;
  // Frames sent to the window and frames left out as equal to the one shown; the frame rows
  // written and sent (a frame sent whole counts 600).
  uint64_t FramesSent() const { return sent_; }
  uint64_t FramesUnchanged() const { return unchanged_; }
  uint64_t RowsSent() const { return rowsSent_; }
  // The modeless forms, drawn after each frame in windows of their own.
  SdlModelessForms& Forms() { return *forms_; }

 protected:
  void Present(const uint16_t* pixels) override;

 private:
  SdlDisplay() = default;
  void PresentRendered(const uint16_t* pixels);
  void PresentToSurface(const uint16_t* pixels);

  SDL_Window* window_ = nullptr;
  // Where the window's events arrive; -1 when SDL does not say.
  int eventFd_ = -1;
  // Null where frames go to the window's own surface.
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // The window's surface last written, to know a new one (SDL makes it again after a resize);
  // and where the window is not the frame's size, the frame in the surface's format, which is
  // then stretched into it.
  SDL_Surface* surface_ = nullptr;
  void* surfacePixels_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  SDL_Surface* staging_ = nullptr;
  std::vector<SDL_Rect> rects_;
  bool fullScreen_ = false;
  // The frame last sent, and whether the window must be drawn again all the same (it was
  // uncovered, resized or has shown nothing yet).
  std::vector<uint16_t> shown_;
  bool stale_ = true;
  uint64_t sent_ = 0;
  uint64_t unchanged_ = 0;
  uint64_t rowsSent_ = 0;
  std::unique_ptr<SdlCursorBackend> cursors_;
  std::unique_ptr<SdlModelessForms> forms_;
};

}  // namespace platform
