#pragma once
// The login screens' helpers: a JPEG page picture of the program folder decoded once and
// drawn on the back surface, and picture-cache pictures drawn by name.
#include <cstdint>
#include <memory>
#include <string>

class TLoginPicture {
 public:
  // Reads and decodes a JPEG file (Windows-style path under the program folder); a missing
  // or bad file leaves the picture empty, which draws nothing.
  void Load(const std::string& path);
  void Free();
  bool Loaded() const { return pixels_ != nullptr; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Onto the back surface when the display can draw.
  void Draw(int32_t x, int32_t y) const;

 private:
  std::unique_ptr<uint16_t[]> pixels_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// A number in the digits of a strip picture (0 to 9 side by side), from (x, y) rightwards.
void DrawNumberStrip(int32_t index, int32_t x, int32_t y, int32_t value);
