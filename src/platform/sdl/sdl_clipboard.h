#pragma once
// The desktop's clipboard through SDL2: it holds UTF-8, the game reads and writes Big5.
// Needs SDL's video subsystem to be initialised.
#include "platform/clipboard.h"

namespace platform {

class SdlClipboard final : public Clipboard {
 public:
  // Characters without a Big5 code are dropped.
  std::string GetText() override;
  void SetText(std::string_view text) override;
  void Clear() override;
};

}  // namespace platform
