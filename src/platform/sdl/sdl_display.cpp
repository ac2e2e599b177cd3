#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>

#include "platform/loop_wait.h"
#include "platform/sdl/sdl_event_fd.h"
#include "platform/sdl/sdl_frame_rows.h"

namespace platform {

namespace {

std::string SdlError(const char* what) {
  return std::string(what) + ": " + SDL_GetError();
}

// The driver SDL's video runs on, or the reason it cannot start.
bool StartVideo(std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SdlError("SDL video");
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (IsUnseenVideoDriver(driver ? driver : "", SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
    if (error) {
      *error = std::string("SDL video fell back to its ") + driver + " driver";
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

}  // namespace

bool IsUnseenVideoDriver(std::string_view driver, const char* chosen) {
  if (chosen != nullptr && *chosen != '\0') return false;
  return driver == "offscreen" || driver == "dummy";
}

std::unique_ptr<SdlVideoHold> SdlVideoHold::Take(std::string* error) {
  if (!StartVideo(error)) return nullptr;
  return std::unique_ptr<SdlVideoHold>(new SdlVideoHold());
}

SdlVideoHold::~SdlVideoHold() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool IsSoftwareGl(std::string_view renderer) {
  for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (renderer.find(software) != std::string_view::npos) return true;
  }
  return false;
}

namespace {

// The GL renderer's name of an SDL renderer drawing with GL (its context is current once it
// is made), or empty.
std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return {};
  if (std::strncmp(info.name, "opengl", 6) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  auto* getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return {};
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  return name ? reinterpret_cast<const char*>(name) : "";
}

// The renderer the frames take the cheapest way, or null where they go to the window's own
// surface. SDL picks an accelerated renderer first; where that is GL rasterised on the
// processor (no GPU), or where SDL has nothing but its software renderer, the frame is
// written into the window's surface with one conversion, where the GL driver would convert,
// copy and sample it again on its own threads and the software renderer would copy it into a
// texture first. A renderer asked for by name (SDL_RENDER_DRIVER) is kept.
SDL_Renderer* CheapestRenderer(SDL_Window* window) {
  // The window's surface would by default be handed on by SDL to a GL texture of its own (the
  // same GL on the processor, on its eight threads, every frame): it goes to the window as it
  // is. A value set by hand is kept; with a GPU's renderer the surface is never made.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (chosen != nullptr && *chosen != '\0') return renderer;
  if (renderer == nullptr) return nullptr;
  SDL_RendererInfo info;
  const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
                        std::strcmp(info.name, "software") == 0;
  if (!software && !IsSoftwareGl(GlRendererOf(renderer))) return renderer;
  SDL_DestroyRenderer(renderer);
  return nullptr;
}

// Rows closer than this to the last changed ones go in the same rectangle: fewer, larger
// requests to the display server, for a few unchanged rows sent again.
constexpr int kRowGap = 8;

}  // namespace

std::unique_ptr<SdlDisplay> SdlDisplay::Open(const SdlDisplayOptions& options, std::string* error) {
  if (!StartVideo(error)) return nullptr;
  std::unique_ptr<SdlDisplay> display(new SdlDisplay());
  display->fullScreen_ = options.fullScreen;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  } else {
    // On a desktop exactly the frame's size a border would push the frame off the screen.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == kFrameWidth &&
        desktop.h == kFrameHeight) {
      flags |= SDL_WINDOW_BORDERLESS;
    }
  }
  display->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, kFrameWidth, kFrameHeight, flags);
  if (!display->window_) {
    if (error) *error = SdlError("window");
    return nullptr;
  }
  display->eventFd_ = SdlWindowEventFd(display->window_);
  const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  display->renderer_ = CheapestRenderer(display->window_);
  if (display->renderer_ == nullptr) {
    // A renderer asked for by name that SDL cannot make is an error, not the surface.
    if (chosen != nullptr && *chosen != '\0') {
      if (error) *error = SdlError("renderer");
      return nullptr;
    }
    if (SDL_GetWindowSurface(display->window_) == nullptr) {
      if (error) *error = SdlError("window surface");
      return nullptr;
    }
  } else {
    // In the frame's own format: a renderer that takes it copies the rows as they are, one
    // that does not has SDL convert them once on the way in.
    display->texture_ = SDL_CreateTexture(display->renderer_, SDL_PIXELFORMAT_RGB565,
                                          SDL_TEXTUREACCESS_STREAMING, kFrameWidth, kFrameHeight);
    if (!display->texture_) {
      if (error) *error = SdlError("texture");
      return nullptr;
    }
  }
  display->shown_.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0);
  display->forms_ = std::make_unique<SdlModelessForms>();
  display->cursors_ = std::make_unique<SdlCursorBackend>();
  display->Cursors.SetBackend(display->cursors_.get());
  return display;
}

SdlDisplay::~SdlDisplay() {
  // The cursors go while the window still has them.
  Cursors.SetBackend(nullptr);
  cursors_.reset();
  forms_.reset();
  if (staging_) SDL_FreeSurface(staging_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

bool SdlDisplay::CanDraw() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) == 0;
}

std::string SdlDisplay::RendererName() const {
  if (renderer_ == nullptr) return "window surface";
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || info.name == nullptr) return {};
  return info.name;
}

void SdlDisplay::Present(const uint16_t* pixels) {
  if (renderer_) {
    PresentRendered(pixels);
  } else {
    PresentToSurface(pixels);
  }
  forms_->Draw();
}

void SdlDisplay::PresentRendered(const uint16_t* pixels) {
  // An idle screen repeats its frame: the window already shows it. Comparing costs a small
  // part of sending it again (the upload, the conversion, the window's copy): the rows are
  // compared up to the first that differs and copied from there, one pass over the frame.
  int row = 0;
  while (row < kFrameHeight && std::memcmp(shown_.data() + size_t(row) * kFrameWidth,
                                           pixels + size_t(row) * kFrameWidth, kFramePitch) == 0)
    ++row;
  if (!stale_ && row == kFrameHeight) {
    ++unchanged_;
    return;
  }
  std::memcpy(shown_.data() + size_t(row) * kFrameWidth, pixels + size_t(row) * kFrameWidth,
              size_t(kFrameHeight - row) * kFramePitch);
  SDL_UpdateTexture(texture_, nullptr, pixels, kFramePitch);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const FrameRect fit = FitFrame(width, height);
  const SDL_Rect target{fit.x, fit.y, fit.w, fit.h};
  // Only bars need the black: a frame covering the output leaves nothing of the last one.
  if (fit.x != 0 || fit.y != 0 || fit.w != width || fit.h != height) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  stale_ = false;
  ++sent_;
  rowsSent_ += kFrameHeight;
}

void SdlDisplay::PresentToSurface(const uint16_t* pixels) {
  // SDL makes the surface again after the window's size changed; a new one holds nothing.
  SDL_Surface* window = SDL_GetWindowSurface(window_);
  if (window == nullptr) {
    stale_ = true;
    return;
  }
  if (window != surface_ || window->pixels != surfacePixels_ || window->w != surfaceWidth_ ||
      window->h != surfaceHeight_) {
    surface_ = window;
    surfacePixels_ = window->pixels;
    surfaceWidth_ = window->w;
    surfaceHeight_ = window->h;
    stale_ = true;
  }
  // The frame's own size is written in place; any other is written at the frame's size in the
  // surface's format and stretched from there.
  const bool inPlace = window->w == kFrameWidth && window->h == kFrameHeight;
  SDL_Surface* target = window;
  if (!inPlace) {
    if (staging_ == nullptr || staging_->format->format != window->format->format) {
      if (staging_) SDL_FreeSurface(staging_);
      staging_ = SDL_CreateRGBSurfaceWithFormat(
          0, kFrameWidth, kFrameHeight, window->format->BitsPerPixel, window->format->format);
      if (staging_ == nullptr) {
        stale_ = true;
        return;
      }
      SDL_SetSurfaceBlendMode(staging_, SDL_BLENDMODE_NONE);
      stale_ = true;
    }
    target = staging_;
  }

  // One pass over the frame: each row compared with the one shown, and a row that differs
  // kept, widened into the surface and marked to be sent.
  rects_.clear();
  int rows = 0;
  const auto rowOf = [](auto* frame, int row) {
    return frame + static_cast<size_t>(row) * kFrameWidth;
  };
  for (int row = 0; row < kFrameHeight;) {
    if (!stale_ && std::memcmp(rowOf(shown_.data(), row), rowOf(pixels, row), kFramePitch) == 0) {
      ++row;
      continue;
    }
    int end = row + 1;
    while (end < kFrameHeight &&
           (stale_ || std::memcmp(rowOf(shown_.data(), end), rowOf(pixels, end), kFramePitch) != 0))
      ++end;
    std::memcpy(rowOf(shown_.data(), row), rowOf(pixels, row),
                static_cast<size_t>(end - row) * kFramePitch);
    if (!WriteFrameRows(pixels, row, end - row, target)) {
      stale_ = true;
      return;
    }
    if (!rects_.empty() && row - (rects_.back().y + rects_.back().h) <= kRowGap) {
      rects_.back().h = end - rects_.back().y;
    } else {
      rects_.push_back(SDL_Rect{0, row, kFrameWidth, end - row});
    }
    rows += end - row;
    row = end;
  }
  if (rects_.empty()) {
    ++unchanged_;
    return;
  }

  bool shown = true;
  if (inPlace) {
    shown =
        SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
  } else {
    const FrameRect fit = FitFrame(window->w, window->h);
    SDL_Rect to{fit.x, fit.y, fit.w, fit.h};
    // The bars are black once; later frames cover only the frame's own place.
    if (stale_) shown = SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0)) == 0;
    shown = shown && SDL_BlitScaled(staging_, nullptr, window, &to) == 0;
    const SDL_Rect sent =
        stale_ ? SDL_Rect{0, 0, window->w, window->h} : SDL_Rect{fit.x, fit.y, fit.w, fit.h};
    shown = shown && SDL_UpdateWindowSurfaceRects(window_, &sent, 1) == 0;
  }
  // What did not reach the window goes whole with the next frame.
  stale_ = !shown;
  if (!shown) return;
  ++sent_;
  rowsSent_ += static_cast<uint64_t>(rows);
}

void SdlDisplay::WindowToFrame(int x, int y, int& frameX, int& frameY) const {
  // Mouse events come in window units, which differ from the renderer's pixels on
  // high-density screens.
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  OutputToFrame(FitFrame(width, height), x, y, frameX, frameY);
  if (fullScreen_) {
    frameX = std::clamp(frameX, 0, kFrameWidth - 1);
    frameY = std::clamp(frameY, 0, kFrameHeight - 1);
  }
}

void SdlDisplay::PumpEvents() {
  // One pump a turn (each SDL_PollEvent would pump the window system again), then the
  // events queued by it; those a handler pushes meanwhile wait for the next turn, which
  // then does not sleep.
  SDL_PumpEvents();
  int left = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event event;
  while (left-- > 0 &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    // Closing the only window, and SIGINT or SIGTERM, arrive as SDL_QUIT.
    if (event.type == SDL_QUIT) {
      if (OnCloseRequest) OnCloseRequest();
      continue;
    }
    if (forms_->HandleEvent(event)) continue;
    // Uncovered, resized, restored or its renderer reset: the window's contents are gone or
    // of another size, so the next frame is drawn whether or not it changed.
    if ((event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(window_)) ||
        event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
      stale_ = true;
    }
    // SDL quits when its last window closes; while a form's window is open, closing the
    // game's window is the close request.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
        event.window.windowID == SDL_GetWindowID(window_) && forms_->WindowCount() > 0) {
      if (OnCloseRequest) OnCloseRequest();
      continue;
    }
    // Window events go on too: the input adapter forgets held keys and buttons when the
    // window loses the focus. Size changes need nothing here, as Present fits each frame.
    if (EventSink) EventSink(event);
  }
}

void SdlDisplay::AddEventsTo(LoopWait& wait) const {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) {
    wait.Limit(0);
  } else if (eventFd_ >= 0) {
    wait.Watch(eventFd_, POLLIN);
  } else {
    wait.Limit(kUnannouncedEventsWaitMs);
  }
}

}  // namespace platform
