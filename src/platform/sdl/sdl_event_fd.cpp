/*
 * Finds a window's X11 connection through SDL's window information, with -1 for every other
 * outcome.
 */
#include "platform/sdl/sdl_event_fd.h"

#include <SDL_syswm.h>

namespace platform {

int SdlWindowEventFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL checks this version, so it must be set before the query.
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

}  // namespace platform
