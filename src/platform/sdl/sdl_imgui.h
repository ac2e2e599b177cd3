#pragma once
// What the ordinary forms' windows share: Dear ImGui's font texture and its triangle lists
// drawn through SDL's own renderer (SDL_RenderGeometry), and the font file the forms use.
#include <SDL.h>
#include <imgui.h>

#include <string>

namespace platform {

// $CLIENT_FORM_FONT, else the default form font (sdl_forms.h).
std::string FormFontFile();

// The current context's font atlas as a texture of `renderer`, made its texture id; null
// when the texture cannot be made.
SDL_Texture* MakeFontTexture(SDL_Renderer* renderer);

// The current context's drawn frame through `renderer`.
void RenderDrawData(SDL_Renderer* renderer, const ImDrawData* data);

// The id of the window an input or window event is for; 0 for other events.
Uint32 EventWindowId(const SDL_Event& event);

}  // namespace platform
