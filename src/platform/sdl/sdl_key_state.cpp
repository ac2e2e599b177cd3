// The held-key query asks SDL's keyboard state; kept apart from the event adapter, which only
// reads the events it is handed, so that a program that feeds the adapter events (the tests'
// form harness) does not load SDL's libraries for it.
#include <cstdint>

#include "platform/sdl/sdl_input.h"

namespace platform {

bool SdlKeyHeld(uint16_t VirtualKey) {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (state == nullptr || VirtualKey == 0) return false;
  SDL_Keysym key{};
  key.mod = static_cast<uint16_t>(SDL_GetModState());
  for (int sc = 0; sc < count; ++sc) {
    if (state[sc] == 0) continue;
    key.scancode = static_cast<SDL_Scancode>(sc);
    key.sym = SDL_GetKeyFromScancode(key.scancode);
    if (VirtualKeyOf(key) == VirtualKey) return true;
  }
  return false;
}

}  // namespace platform
