#pragma once
// The program's own message dialog in the system's message box, for where the client cannot
// draw it over its frames (no display yet, or one that cannot draw): texts in UTF-8, the
// buttons left to right with the dialog's modal results as their ids, Return and Escape on
// the default and cancel buttons, and the warning, error and information marks.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/ordinary_form.h"

namespace platform {

// The message box's data of a question: made without showing anything.
class SdlMessageBox {
 public:
  explicit SdlMessageBox(const OrdinaryForm& form);
  SdlMessageBox(const SdlMessageBox&) = delete;
  SdlMessageBox& operator=(const SdlMessageBox&) = delete;

  // What SDL_ShowMessageBox is given; it points into this object.
  const SDL_MessageBoxData& Data() const { return data_; }
  // The index of the form's button with that id; kFormClosed for any other id (a box
  // closed without a button answers -1).
  int AnswerOf(int buttonId) const;

 private:
  std::string title_;
  std::string message_;
  std::vector<std::string> captions_;
  std::vector<SDL_MessageBoxButtonData> buttons_;
  SDL_MessageBoxData data_{};
};

// Shows the question in the system's message box and waits for its answer: the index of
// the button pressed, kFormClosed when it was closed or cannot be shown.
int ShowSdlMessageBox(const OrdinaryForm& form);

}  // namespace platform
