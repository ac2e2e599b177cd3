#pragma once
// The screen cursor table's window side: each frame of an animated cursor becomes an SDL
// colour cursor, made when its number is first shown and switched as its steps come due.
#include <SDL.h>

#include <map>
#include <vector>

#include "platform/cursors.h"

namespace platform {

class SdlCursorBackend final : public CursorBackend {
 public:
  SdlCursorBackend() = default;
  ~SdlCursorBackend() override;
  SdlCursorBackend(const SdlCursorBackend&) = delete;
  SdlCursorBackend& operator=(const SdlCursorBackend&) = delete;

  void Prepare(int32_t Number, const CursorAnimation& Animation) override;
  void Forget(int32_t Number) override;
  // A frame SDL could not make shows the arrow.
  void ShowFrame(int32_t Number, size_t Frame) override;
  void ShowArrow() override;

 private:
  std::map<int32_t, std::vector<SDL_Cursor*>> cursors_;
};

}  // namespace platform
