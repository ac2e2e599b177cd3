/*
 * Turns an ordinary form into the data SDL's message box reads, and turns the button id SDL
 * reports back into the index of the form's button. The pointers in that data lead into strings
 * and vectors this object owns, so those are filled first and must not change afterwards.
 */
#include "platform/sdl/sdl_message_box.h"

namespace platform {

SdlMessageBox::SdlMessageBox(const OrdinaryForm& form) : title_(form.caption) {
  for (size_t i = 0; i < form.memoLines.size(); ++i) {
    if (i > 0) message_ += '\n';
    message_ += form.memoLines[i];
  }
  // The captions are complete before the next loop takes c_str() pointers from them; a caption
  // added later could move the strings and leave button entries pointing at freed memory.
  captions_.reserve(form.buttons.size());
  for (const FormButton& button : form.buttons) captions_.push_back(button.caption);
  for (size_t i = 0; i < form.buttons.size(); ++i) {
    Uint32 flags = 0;
    if (static_cast<int>(i) == form.defaultButton) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (static_cast<int>(i) == form.cancelButton) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    buttons_.push_back({flags, form.buttons[i].id, captions_[i].c_str()});
  }
  switch (form.icon) {
    case FormIcon::kWarning:
      data_.flags = SDL_MESSAGEBOX_WARNING;
      break;
    case FormIcon::kError:
      data_.flags = SDL_MESSAGEBOX_ERROR;
      break;
    case FormIcon::kInformation:
      data_.flags = SDL_MESSAGEBOX_INFORMATION;
      break;
    default:
      data_.flags = 0;
      break;
  }
  data_.flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data_.window = nullptr;
  data_.title = title_.c_str();
  data_.message = message_.c_str();
  data_.numbuttons = static_cast<int>(buttons_.size());
  data_.buttons = buttons_.data();
  data_.colorScheme = nullptr;
}

int SdlMessageBox::AnswerOf(int buttonId) const {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i].buttonid == buttonId) return static_cast<int>(i);
  }
  return kFormClosed;
}

}  // namespace platform
