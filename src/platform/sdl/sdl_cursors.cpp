/*
 * Keeps SDL cursors by cursor number, one slot for each animation frame. Prepare replaces a
 * number's slots and ShowFrame picks one by index, falling back to the arrow. The map owns the
 * cursors until Forget frees them, which the destructor does for every number left.
 */
#include "platform/sdl/sdl_cursors.h"

namespace platform {

namespace {

SDL_Cursor* MakeCursor(const CursorFrame& Frame) {
  if (Frame.Width <= 0 || Frame.Height <= 0 ||
      Frame.Argb.size() != static_cast<size_t>(Frame.Width) * Frame.Height) {
    return nullptr;
  }
  // The surface borrows the frame's pixels, which are only read, hence the const_cast; the cursor
  // gets its own copy, so the surface can be freed at once.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(Frame.Argb.data()), Frame.Width, Frame.Height, 32, Frame.Width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return nullptr;
  SDL_Cursor* cursor = SDL_CreateColorCursor(surface, Frame.HotX, Frame.HotY);
  SDL_FreeSurface(surface);
  return cursor;
}

}  // namespace

SdlCursorBackend::~SdlCursorBackend() {
  ShowArrow();
  while (!cursors_.empty()) Forget(cursors_.begin()->first);
}

void SdlCursorBackend::Prepare(int32_t Number, const CursorAnimation& Animation) {
  Forget(Number);
  std::vector<SDL_Cursor*>& made = cursors_[Number];
  // A frame that failed keeps a null slot, so that later frames stay at their own indexes.
  for (const CursorFrame& frame : Animation.Frames) made.push_back(MakeCursor(frame));
}

void SdlCursorBackend::Forget(int32_t Number) {
  const auto it = cursors_.find(Number);
  if (it == cursors_.end()) return;
  // A cursor in use must not be freed under the window.
  SDL_Cursor* shown = SDL_GetCursor();
  for (SDL_Cursor* cursor : it->second) {
    if (cursor == nullptr) continue;
    if (cursor == shown) ShowArrow();
    SDL_FreeCursor(cursor);
  }
  cursors_.erase(it);
}

void SdlCursorBackend::ShowFrame(int32_t Number, size_t Frame) {
  const auto it = cursors_.find(Number);
  if (it == cursors_.end() || Frame >= it->second.size() || it->second[Frame] == nullptr) {
    ShowArrow();
    return;
  }
  SDL_SetCursor(it->second[Frame]);
}

void SdlCursorBackend::ShowArrow() {
  if (SDL_Cursor* arrow = SDL_GetDefaultCursor()) SDL_SetCursor(arrow);
}

}  // namespace platform
