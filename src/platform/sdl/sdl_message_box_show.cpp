// Showing the box is the only part that calls into SDL; kept apart from the box's data, so
// that a program that only builds and reads that data does not load SDL's libraries for it.
#include "platform/sdl/sdl_message_box.h"

namespace platform {

int ShowSdlMessageBox(const OrdinaryForm& form) {
  const SdlMessageBox box(form);
  int pressed = -1;
  if (SDL_ShowMessageBox(&box.Data(), &pressed) != 0) return kFormClosed;
  return box.AnswerOf(pressed);
}

}  // namespace platform
