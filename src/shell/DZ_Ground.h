#pragma once
// The login background: pic\LogPic1.jpg with the login logo at the screen's right edge,
// drawn by the login screens' frame step.
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/draw_target.h"

class TGround {
 public:
  // Loads the background pictures; a missing or unreadable one is one log line and is not
  // drawn.
  TGround();

  // Draws the background on `back` when `canDraw`, then the logo once the picture cache
  // knows it (looked up again at every draw until then).
  void Draw(const TDrawTarget& back, bool canDraw);
  int PictureCount() const { return static_cast<int>(pictures_.size()); }

  int32_t X = 0;
  int32_t Y = 0;
  int32_t PictureNumber = 0;
  int32_t LogoIndex = -1;

 private:
  struct TPicture {
    std::unique_ptr<uint16_t[]> pixels;
    int32_t width = 0;
    int32_t height = 0;
  };
  std::vector<TPicture> pictures_;
};

// The login background while the login screens are up; null otherwise.
extern TGround* Ground;
