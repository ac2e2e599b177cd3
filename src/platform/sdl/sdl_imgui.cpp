/*
 * Puts what Dear ImGui draws on the screen through an SDL renderer. MakeFontTexture has to come
 * first, with the context current and its fonts added, because it stores the texture's pointer as
 * the atlas's id; RenderDrawData later gets that pointer back from the draw commands and casts it
 * to an SDL texture.
 */
#include "platform/sdl/sdl_imgui.h"

#include <cstddef>
#include <cstdlib>

#include "platform/sdl/sdl_forms.h"

namespace platform {

std::string FormFontFile() {
  // A variable set to an empty text counts as unset. The file is not opened here, so the path
  // returned may not exist.
  const char* file = std::getenv(kFormFontEnv);
  return file && *file ? file : kDefaultFormFont;
}

SDL_Texture* MakeFontTexture(SDL_Renderer* renderer) {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Builds the atlas if that has not happened yet; the pixels remain the atlas's own.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  io.Fonts->SetTexID(static_cast<ImTextureID>(texture));
  return texture;
}

void RenderDrawData(SDL_Renderer* renderer, const ImDrawData* data) {
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* vertices = list->VtxBuffer.Data;
    const ImDrawIdx* indexes = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) continue;
      const ImVec2 origin = data->DisplayPos;
      // ClipRect holds left, top, right and bottom, while SDL wants a size: 100, 50, 300, 90
      // becomes 200 x 40.
      const SDL_Rect clip{static_cast<int>(cmd.ClipRect.x - origin.x),
                          static_cast<int>(cmd.ClipRect.y - origin.y),
                          static_cast<int>(cmd.ClipRect.z - cmd.ClipRect.x),
                          static_cast<int>(cmd.ClipRect.w - cmd.ClipRect.y)};
      if (clip.w <= 0 || clip.h <= 0) continue;
      SDL_RenderSetClipRect(renderer, &clip);
      // The command's indexes count from VtxOffset, so the vertex pointer moves by it and the
      // vertex count below shrinks by as much.
      const ImDrawVert* first = vertices + cmd.VtxOffset;
      const auto* bytes = reinterpret_cast<const char*>(first);
      SDL_RenderGeometryRaw(
          renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
          reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, pos)), sizeof(ImDrawVert),
          reinterpret_cast<const SDL_Color*>(bytes + offsetof(ImDrawVert, col)), sizeof(ImDrawVert),
          reinterpret_cast<const float*>(bytes + offsetof(ImDrawVert, uv)), sizeof(ImDrawVert),
          list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset), indexes + cmd.IdxOffset,
          static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
    }
  }
  // Lifts the last command's clip, which would otherwise cut whatever is drawn next.
  SDL_RenderSetClipRect(renderer, nullptr);
}

Uint32 EventWindowId(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID;
    case SDL_TEXTEDITING:
      return event.edit.windowID;
    case SDL_TEXTINPUT:
      return event.text.windowID;
    case SDL_MOUSEMOTION:
      return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return event.button.windowID;
    case SDL_MOUSEWHEEL:
      return event.wheel.windowID;
    default:
      // SDL gives no window the id 0.
      return 0;
  }
}

}  // namespace platform
