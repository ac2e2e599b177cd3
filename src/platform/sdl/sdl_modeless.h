#pragma once
// The modeless ordinary forms (platform::ModelessForm) beside the game: every shown form in
// a window of its own, drawn with Dear ImGui once a frame, its clicks and typing fed back to
// the form's model through the same calls a test makes. The form's texts are the game's
// Big5 bytes: they are shown as UTF-8, and what is typed into an edit goes back as Big5.
#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ordinary_form.h"

namespace platform {

// A form text as the window shows it: a byte or pair that is no Big5 character shows as
// U+FFFD.
std::string FormTextShown(std::string_view big5);
// Text typed into an edit as the form keeps it: a character without a Big5 code is dropped.
std::string FormTextTyped(std::string_view utf8);

class SdlModelessForms {
 public:
  SdlModelessForms();
  ~SdlModelessForms();
  SdlModelessForms(const SdlModelessForms&) = delete;
  SdlModelessForms& operator=(const SdlModelessForms&) = delete;

  // Takes an event of one of the forms' windows (true); any other event is left for the
  // game's window (false). The close box hides the form.
  bool HandleEvent(const SDL_Event& event);
  // One frame: a window opens for every registered form that is shown and closes for one
  // hidden or gone; each window draws its form, then what was done in it reaches the model.
  void Draw();

  size_t WindowCount() const { return windows_.size(); }
  // The window showing `form`; null when it has none.
  SDL_Window* WindowOf(const ModelessForm* form) const;
  // Where the control at `index` was drawn in its window's last frame, in window
  // coordinates; false when it was not drawn (hidden, on another page, no window).
  bool DrawnRect(const ModelessForm* form, int index, FormRect& rect) const;

 private:
  class Window;
  std::vector<std::unique_ptr<Window>> windows_;
  // The forms whose window could not be made, not tried again until they are hidden.
  std::vector<const ModelessForm*> failed_;
  bool video_ = false;
  bool drawing_ = false;
};

}  // namespace platform
