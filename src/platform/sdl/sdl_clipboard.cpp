/*
 * Converts clipboard text between SDL's UTF-8 and Big5 on each read and write.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

#include "support/utf8_bridge.h"

namespace platform {

std::string SdlClipboard::GetText() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string big5 = codepage::TypedTextToBig5(text);
  // SDL allocated the text, so SDL_free must release it.
  SDL_free(text);
  return big5;
}

void SdlClipboard::SetText(std::string_view text) {
  SDL_SetClipboardText(codepage::Big5ToUtf8(text).c_str());
}

void SdlClipboard::Clear() {
  SDL_SetClipboardText("");
}

}  // namespace platform
