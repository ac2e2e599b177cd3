#pragma once
// The descriptor on which a window's events arrive, for a loop that sleeps until there are
// some.
#include <SDL.h>

namespace platform {

// The window system's connection that brings `window`'s events (X11's socket); -1 where
// SDL does not say (another window system, SDL's dummy or offscreen drivers).
int SdlWindowEventFd(SDL_Window* window);

}  // namespace platform
