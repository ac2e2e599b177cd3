#pragma once
// The ordinary forms in windows of their own: Dear ImGui over SDL2, its triangle lists
// drawn with SDL_RenderGeometry. Texts are shown with a CJK TrueType font.
#include <string>

#include "platform/ordinary_form.h"

namespace platform {

// The font the forms' texts are shown with: $CLIENT_FORM_FONT, else the free CJK font the
// bitmap fonts are rendered from. Without it the forms still work, with ImGui's own font.
inline constexpr const char* kFormFontEnv = "CLIENT_FORM_FONT";
inline constexpr const char* kDefaultFormFont = "/usr/share/fonts/truetype/arphic/uming.ttc";

// Runs `form` in a window until it is answered (the answerer the windowed program
// installs); a question of the message dialog goes to the system's message box instead.
// Returns kFormClosed at once when no window can be made.
int ShowSdlForm(OrdinaryForm& form);

// The desktop's mode as SDL reports it (800 x 600, 60 Hz, 16 bits when it cannot).
DesktopMode SdlDesktopMode();

}  // namespace platform
